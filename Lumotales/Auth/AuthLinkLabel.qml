import QtQuick
import Lumotales

// A link of the sign-in forms: a plain lead-in and an emphasised text side by side, each on
// one line, drawn tighter rather than wrapped when the row is too narrow.
Item {
    id: root

    property string lead
    property string emphasis
    property color leadColor: ColorResource.textGray
    property color emphasisColor: ColorResource.textYellow
    readonly property alias leadText: leadText
    readonly property alias emphasisText: emphasisText

    signal clicked()

    readonly property font baseFont: TextStyle.font(TextStyle.subheadline, Font.Normal)
    readonly property real naturalWidth: leadSizer.implicitWidth + emphasisSizer.implicitWidth
    readonly property int glyphs: Math.max(1, InlineText.plain(lead).length + InlineText.plain(emphasis).length)
    // Negative letter spacing that makes the row fit, at most one pixel per glyph; in the
    // font's steps of 1/64, rounded towards tighter.
    readonly property real tightening: width > 0 && naturalWidth > width
                                       ? Math.max(-1, Math.floor((width - naturalWidth) / glyphs * 64) / 64) : 0

    implicitWidth: naturalWidth
    implicitHeight: row.implicitHeight
    opacity: !enabled ? 0.5 : tap.pressed ? 0.6 : 1

    Text { id: leadSizer; visible: false; text: leadText.text; textFormat: Text.StyledText; font: root.baseFont }
    Text { id: emphasisSizer; visible: false; text: emphasisText.text; textFormat: Text.StyledText; font: root.baseFont }

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Text {
            id: leadText
            text: InlineText.styled(root.lead)
            textFormat: Text.StyledText
            color: root.leadColor
            font.family: root.baseFont.family
            font.pixelSize: root.baseFont.pixelSize
            font.weight: root.baseFont.weight
            font.letterSpacing: root.tightening
            maximumLineCount: 1
        }
        Text {
            id: emphasisText
            text: InlineText.styled(root.emphasis)
            textFormat: Text.StyledText
            color: root.emphasisColor
            font.family: root.baseFont.family
            font.pixelSize: root.baseFont.pixelSize
            font.weight: root.baseFont.weight
            font.letterSpacing: root.tightening
            maximumLineCount: 1
        }
    }

    TapHandler {
        id: tap
        onTapped: root.clicked()
    }
}
