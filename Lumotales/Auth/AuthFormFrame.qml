import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Lumotales

// The scrolling frame of the sign-in screens: the background, and a vertical scroll view
// whose content is one centred column. Dragging the content pulls the keyboard away.
Item {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing
    property real topPadding: 60
    property real bottomPadding: 25
    property real sidePadding: 30
    readonly property alias flickable: flickable

    Background { anchors.fill: parent }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + root.topPadding + root.bottomPadding)
        boundsBehavior: Flickable.DragOverBounds
        onMovementStarted: if (dragging) Keyboard.dismiss()

        ColumnLayout {
            id: column
            x: root.sidePadding
            y: root.topPadding
            width: flickable.width - 2 * root.sidePadding
        }

        T.ScrollIndicator.vertical: T.ScrollIndicator {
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
    }
}
