import QtQuick
import Lumotales

// A menu row of the profile screen: a leading text with an optional picture or symbol on
// the rounded, shadowed plate of the entry rows. Grows in height when the text wraps, up to
// `maximumLineCount` lines; a longer text is cut short.
PlainButton {
    id: root

    property int textSize: TextStyle.subheadline
    property int textWeight: Font.Normal
    property string imageResource
    property string iconString
    property int imageSize: TextStyle.title3
    property color textColor: KitColors.onSky
    property color bgColor: KitColors.fieldPlate
    property real vPadding: 10
    property real hPadding: 15
    property real cornerRadius: 5
    property color shadowColor: KitColors.plateShadow
    property int maximumLineCount: 4

    readonly property bool hasImage: imageResource !== ""
    readonly property bool hasSymbol: !hasImage && iconString !== ""
    readonly property size sizerBox: TextStyle.symbolBox(imageSize, TextStyle.medium)
    readonly property size iconBox: hasImage ? sizerBox : TextStyle.symbolBox(imageSize, TextStyle.small)

    implicitWidth: 280
    implicitHeight: Math.max(sizerBox.height, label.implicitHeight) + 2 * vPadding
    focusRadius: cornerRadius

    Plate {
        anchors.fill: parent
        fillColor: root.bgColor
        cornerRadius: root.cornerRadius
        shadowColor: root.shadowColor
        opacity: root.down ? 0.8 : 1
    }

    Item {
        id: icon
        visible: root.hasImage || root.hasSymbol
        x: root.hPadding
        anchors.verticalCenter: parent.verticalCenter
        width: root.iconBox.width
        height: root.iconBox.height

        TintedImage {
            anchors.fill: parent
            visible: root.hasImage
            source: visible ? ImageResource.url(root.imageResource) : ""
        }
        SymbolIcon {
            anchors.fill: parent
            visible: root.hasSymbol
            name: root.iconString
            color: root.textColor
        }
    }

    Text {
        id: label
        anchors.left: icon.visible ? icon.right : parent.left
        anchors.leftMargin: icon.visible ? 10 : root.hPadding
        anchors.right: parent.right
        anchors.rightMargin: root.hPadding
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: root.textColor
        font: TextStyle.font(root.textSize, root.textWeight)
        wrapMode: Text.Wrap
        maximumLineCount: root.maximumLineCount
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
    }
}
