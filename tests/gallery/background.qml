import QtQuick
import Lumotales

Item {
    width: 390
    height: 844
    Background { anchors.fill: parent; imageResource: ImageResource.onboardingImg1 }
    BottomCardBackground {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 300
        Column {
            anchors.centerIn: parent
            width: parent.width - 60
            spacing: 20
            Text {
                width: parent.width
                text: "Bedtime stories, made with love"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: ColorResource.textYellow
                font: TextStyle.font(TextStyle.title2, Font.Bold)
            }
            PageIndicator { anchors.horizontalCenter: parent.horizontalCenter; currentPage: 1; totalPages: 5; dotSpacing: 5 }
            GradientButton { width: parent.width; text: "NEXT"; shadowColor: Qt.rgba(0, 0, 0, 0.1) }
        }
    }
}
