import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Window
import Lumotales

// The scrolling frame of the sign-in screens: the background, and a vertical scroll view
// whose content is one centred column, at most a readable width wide. Dragging the content
// pulls the keyboard away; a control reached with Tab scrolls into view. The moon moves with
// the content and never sits behind the column's groups or the `keepClear` items.
Item {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing
    property real topPadding: 60
    property real bottomPadding: 25
    property real sidePadding: 30
    // Items outside the column that the moon keeps clear of as well (a top bar).
    property list<Item> keepClear

    Background {
        anchors.fill: parent
        showsMoon: false
        // The stars keep clear of what the screen lays over the frame as well (a top bar).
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
            id: moon
            width: flickable.contentWidth
            height: flickable.contentHeight
            keepClear: {
                let items = []
                for (let i = 0; i < column.children.length; ++i)
                    items.push(column.children[i])
                for (let j = 0; j < root.keepClear.length; ++j)
                    items.push(root.keepClear[j])
                return items
            }
        }

        ColumnLayout {
            id: column
            width: Math.min(flickable.width - 2 * root.sidePadding, TextStyle.readableWidth)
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

    // Scrolls so that `item` (inside the column) is in view, with a margin.
    function ensureVisible(item) {
        if (!item)
            return
        var r = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height)
        var margin = 20
        var top = flickable.contentY
        var bottom = top + flickable.height
        if (r.y - margin < top)
            flickable.contentY = Math.max(0, r.y - margin)
        else if (r.y + r.height + margin > bottom)
            flickable.contentY = Math.min(flickable.contentHeight - flickable.height, r.y + r.height + margin - flickable.height)
    }

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            var item = root.Window.activeFocusItem
            for (var p = item; p; p = p.parent) {
                if (p === column) {
                    root.ensureVisible(item)
                    return
                }
            }
        }
    }
}
