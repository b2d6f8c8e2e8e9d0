import QtQuick
import Lumotales

// Presents a model's alert in a popup: `isPresented` follows the alert, and a popup that
// clears it acknowledges the alert.
QtObject {
    id: root

    required property AlertState alert
    property bool isPresented: false

    readonly property bool shown: alert ? alert.shown : false
    onShownChanged: isPresented = shown
    onIsPresentedChanged: if (!isPresented && alert && alert.shown) alert.acknowledge()
    Component.onCompleted: isPresented = shown
}
