import QtQuick
import Lumotales

// A leading section title that takes the full width offered.
Text {
    property string title
    property int textSize: TextStyle.body
    property int textWeight: Font.Medium
    property color textColor: KitColors.onSky

    text: title
    color: textColor
    font: TextStyle.font(textSize, textWeight)
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText
}
