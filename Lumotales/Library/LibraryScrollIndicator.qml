import QtQuick
import QtQuick.Templates as T

// The thin scroll indicator of the library lists, shown while they move.
T.ScrollIndicator {
    id: indicator
    padding: 2
    contentItem: Rectangle {
        implicitWidth: 3
        implicitHeight: 3
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.5)
        opacity: indicator.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
