import QtQuick
import Lumotales

// A one-line text entry on a rounded, shadowed plate with an optional picture or symbol.
// Bind `text` to the owner's value and write it back in onTextEdited.
EntryRow {
    secure: false
}
