import QtQuick
import Lumotales

// A system symbol (by name) scaled to fit its box, in one colour.
Item {
    id: root

    property string name
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24

    Text {
        anchors.centerIn: parent
        width: parent.width
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: SymbolGlyphs.glyph(root.name)
        color: root.color
        font.family: SymbolGlyphs.fontFamily
        // The icon font draws its symbols inside 20 of every 24 units of the em square.
        font.pixelSize: Math.max(1, Math.min(root.width, root.height) * 1.2)
        textFormat: Text.PlainText
    }
}
