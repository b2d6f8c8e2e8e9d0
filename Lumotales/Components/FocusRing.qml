import QtQuick
import Lumotales

// The keyboard focus around a control: a dark inner and a yellow outer line, so that one of
// them stands out on the night sky, the popup card and the light bottom card alike.
Item {
    id: root

    property real radius: 5

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: root.radius + 4
        color: "transparent"
        border.width: 2
        border.color: KitColors.focusRingOuter
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: root.radius + 2
        color: "transparent"
        border.width: 2
        border.color: KitColors.focusRingInner
        antialiasing: true
    }
}
