import QtQuick
import Lumotales

// The placeholder of an empty list: a large symbol above a centred message.
Column {
    id: root

    property string iconString: "moon.stars.fill"
    property string text

    // Distance between the symbol and the message.
    spacing: 40

    SymbolIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(200, root.width > 0 ? root.width : 200)
        height: width
        name: root.iconString
        color: Qt.rgba(ColorResource.textGray.r, ColorResource.textGray.g, ColorResource.textGray.b, 0.4)
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width > 0 ? root.width : implicitWidth
        text: root.text
        // Full strength: at half strength the message would not be legible on the sky.
        color: ColorResource.textGray
        font: TextStyle.font(TextStyle.body, Font.Medium)
        wrapMode: Text.Wrap
        maximumLineCount: 6
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
    }
}
