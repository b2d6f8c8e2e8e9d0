import QtQuick
import Lumotales

// FormField with masked entry.
EntryRow {
    secure: true
}
