import QtQuick
import Lumotales

// A ring around its parent while the parent has the keyboard focus.
Rectangle {
    property real cornerRadius: 5

    anchors.fill: parent
    anchors.margins: -4
    radius: cornerRadius + 4
    color: "transparent"
    border.color: ColorResource.textYellow
    border.width: 2
    antialiasing: true
    visible: parent && parent.activeFocus
}
