import QtQuick
import Lumotales

// A picture above a small caption; outlined in white when selected (the outline keeps its
// place when hidden, so nothing moves).
PlainButton {
    id: root

    property string name
    property string imageResource
    property bool isSelected: false

    text: name
    implicitWidth: Math.max(frame.width, caption.implicitWidth)
    implicitHeight: column.implicitHeight
    focusFrame: Qt.rect(column.x + frame.x, frame.y, frame.width, frame.height)
    Accessible.selected: isSelected

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        opacity: root.down ? KitColors.pressedOpacity : 1

        Item {
            id: frame
            anchors.horizontalCenter: parent.horizontalCenter
            width: 65
            height: 61.225

            TintedImage {
                anchors.fill: parent
                source: ImageResource.url(root.imageResource)
            }
            Rectangle {
                anchors.fill: parent
                radius: 5
                color: "transparent"
                border.width: 2
                border.color: "white"
                opacity: root.isSelected ? 1 : 0
                antialiasing: true
            }
        }

        Text {
            id: caption
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, Math.max(root.width, frame.width))
            text: root.name
            color: KitColors.onSky
            font: TextStyle.font(TextStyle.caption2, Font.Medium)
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
        }
    }
}
