import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Lumotales

// The frame of the child screens: the background, a vertical scroll view holding one
// centred column, and, when the screen can be closed, the close bar over its top. Dragging
// the content pulls the keyboard away; Escape closes. The moon moves with the content and
// keeps clear of the column's groups and the close button.
FocusScope {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing
    property real topPadding: 60
    property real bottomPadding: 25
    property real sidePadding: 30
    // Widest the column gets on a large window.
    property real maxContentWidth: 560
    property bool showsCloseButton: true
    // Items over the content (a bar's buttons) that the moon keeps clear of as well.
    property var keepClear: []
    readonly property alias flickable: flickable

    signal closeClicked()

    Keys.onEscapePressed: event => {
        if (root.showsCloseButton) {
            root.closeClicked()
            event.accepted = true
        }
    }

    Background {
        anchors.fill: parent
        showsMoon: false
        // The stars keep clear of what the screen lays over the frame as well (a tab's bar).
        starsScope: root.parent
    }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + root.topPadding + root.bottomPadding)
        boundsBehavior: Flickable.DragOverBounds
        onMovementStarted: if (dragging) Keyboard.dismiss()

        SkyMoon {
            width: flickable.contentWidth
            height: flickable.contentHeight
            keepClear: {
                let items = []
                for (let i = 0; i < column.children.length; ++i)
                    items.push(column.children[i])
                items = items.concat(root.keepClear)
                return root.showsCloseButton ? items.concat([closeBar.closeButton]) : items
            }
        }

        ColumnLayout {
            id: column
            width: Math.min(flickable.width - 2 * root.sidePadding, root.maxContentWidth)
            x: Math.round((flickable.width - width) / 2)
            y: root.topPadding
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

    CloseBar {
        id: closeBar
        objectName: "closeBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: root.showsCloseButton
        overContent: !flickable.atYBeginning
        onCloseClicked: root.closeClicked()
    }
}
