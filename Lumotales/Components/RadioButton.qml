import QtQuick
import Lumotales

// A filled or empty circle followed by a caption; the circle keeps its room either way. The
// screen changes the selection in onClicked. A caption too long for the width offered is
// cut short.
PlainButton {
    id: root

    property bool isSelected: false
    property int textSize: TextStyle.subheadline
    property int textWeight: Font.Normal
    property color textColor: KitColors.onSky

    readonly property size circleBox: TextStyle.symbolBox(textSize, TextStyle.large)

    spacing: 5
    implicitWidth: circle.width + spacing + caption.implicitWidth
    implicitHeight: row.implicitHeight
    focusRadius: height / 2
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: isSelected

    Row {
        id: row
        spacing: root.spacing
        opacity: root.down ? KitColors.pressedOpacity : 1

        SymbolIcon {
            id: circle
            objectName: "circle"
            anchors.verticalCenter: parent.verticalCenter
            width: root.circleBox.width
            height: root.circleBox.width
            name: root.isSelected ? "circle.fill" : "circle"
            color: root.textColor
        }

        Text {
            id: caption
            objectName: "caption"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - circle.width - root.spacing))
            text: root.text
            color: root.textColor
            font: TextStyle.font(root.textSize, root.textWeight)
            maximumLineCount: 1
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
