import QtQuick
import Lumotales

// A ring around its parent while the parent has the keyboard focus.
Rectangle {
    anchors.fill: parent
    anchors.margins: -4
    radius: 8
    color: "transparent"
    border.color: ColorResource.textYellow
    border.width: 2
    visible: parent && parent.activeFocus
}
