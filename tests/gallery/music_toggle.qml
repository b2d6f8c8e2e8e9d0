import QtQuick
import Lumotales

Item {
    width: 195
    height: 160
    Background { anchors.fill: parent }
    Column {
        anchors.centerIn: parent
        spacing: 14
        BGMusicButton { objectName: "musicButton"; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: BackgroundMusicPlayerVM.isBackgroundMusicEnabled ? "Music on" : "Music off"
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.headline, Font.DemiBold)
        }
    }
}
