import QtQuick
import Lumotales

GalleryPage {
    id: page
    title: "Confetti"
    property int trigger: 0
    Text {
        width: parent.width
        text: "Narration is ready!"
        horizontalAlignment: Text.AlignHCenter
        color: "white"
        font: TextStyle.font(TextStyle.title3, Font.Medium)
    }
    ConfettiCannon {
        objectName: "cannon"
        parent: page
        anchors.centerIn: parent
        width: 0
        height: 0
        trigger: page.trigger
    }
}
