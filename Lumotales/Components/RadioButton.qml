import QtQuick
import Lumotales

// A filled or empty circle followed by a caption; the circle keeps its room either way.
Row {
    id: root

    property bool isSelected: false
    property string text
    property int textSize: TextStyle.subheadline
    property int textWeight: Font.Normal
    property color textColor: "white"

    signal clicked()

    readonly property size circleBox: TextStyle.symbolBox(textSize, TextStyle.large)

    spacing: 5

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: root.circleBox.width
        height: root.circleBox.width
        name: root.isSelected ? "circle.fill" : "circle"
        color: root.textColor
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: root.textColor
        font: TextStyle.font(root.textSize, root.textWeight)
        textFormat: Text.PlainText
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
