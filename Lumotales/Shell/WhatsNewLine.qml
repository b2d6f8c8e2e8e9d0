import QtQuick
import QtQuick.Layouts
import Lumotales

// One centred line of the what's-new page; it wraps on a narrow window.
Text {
    property int textStyle: TextStyle.body
    property int weight: Font.Normal

    Layout.fillWidth: true
    color: KitColors.onSky
    font: TextStyle.font(textStyle, weight)
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
