import QtQuick
import Lumotales

// The two-line product title.
Column {
    spacing: 7.5

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Lumotales")
        color: ColorResource.textYellow
        font: TextStyle.font(TextStyle.largeTitle, Font.Bold)
        textFormat: Text.PlainText
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("By Lumo")
        color: KitColors.onSky
        font: TextStyle.font(TextStyle.title2, Font.Bold)
        textFormat: Text.PlainText
    }
}
