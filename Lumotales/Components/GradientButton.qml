import QtQuick
import QtQuick.Layouts
import Lumotales

// The label of every primary action: text with an optional picture or symbol on a rounded
// gradient plate with a soft shadow, or a spinner while loading. Emits clicked() on a tap,
// Space, Enter or Return.
PlainButton {
    id: root

    property int textSize: TextStyle.body
    property int textWeight: Font.DemiBold
    property string imageResource
    property string iconString
    property int imageSize: TextStyle.title3
    property color textColor: ColorResource.textDarkBlue
    property color g1Color: ColorResource.buttonBlueG1
    property color g2Color: ColorResource.buttonBlueG2
    property real vPadding: 10
    property real hPadding: 15
    // Greatest width of the plate; negative means no limit from here (the plate hugs its
    // content), Infinity fills the width offered.
    property real maxWidth: Infinity
    property real cornerRadius: 5
    property color shadowColor: KitColors.plateShadow
    property bool isLoading: false
    // Letter case of the label (Font.MixedCase keeps the text as given).
    property int capitalization: Font.MixedCase

    readonly property bool hasImage: imageResource !== ""
    readonly property bool hasSymbol: !hasImage && iconString !== ""
    readonly property size iconBox: TextStyle.symbolBox(imageSize, TextStyle.medium)
    readonly property real naturalWidth: ((hasImage || hasSymbol) ? iconBox.width + spacing : 0) + label.implicitWidth + 2 * hPadding
    readonly property real plateWidth: maxWidth < 0 ? Math.min(width, naturalWidth) : Math.min(width, maxWidth)

    spacing: 10
    implicitWidth: naturalWidth
    implicitHeight: Math.max(content.implicitHeight, iconBox.height) + 2 * vPadding
    Layout.fillWidth: maxWidth > naturalWidth
    Layout.maximumWidth: maxWidth < 0 ? naturalWidth : maxWidth

    focusFrame: Qt.rect(plate.x, plate.y, plate.width, plate.height)
    focusRadius: cornerRadius
    Accessible.name: text
    Accessible.description: isLoading ? qsTr("Busy") : ""

    Plate {
        id: plate
        width: root.plateWidth
        height: root.height
        anchors.horizontalCenter: parent.horizontalCenter
        useGradient: true
        gradientStart: root.g1Color
        gradientEnd: root.g2Color
        cornerRadius: root.cornerRadius
        shadowColor: root.shadowColor
        opacity: root.down ? KitColors.pressedOpacity : 1
    }

    Row {
        id: content
        anchors.centerIn: plate
        spacing: root.spacing
        opacity: root.isLoading ? 0 : 1

        Item {
            visible: root.hasImage || root.hasSymbol
            width: root.iconBox.width
            height: root.iconBox.height
            anchors.verticalCenter: parent.verticalCenter

            TintedImage {
                anchors.fill: parent
                visible: root.hasImage
                source: ImageResource.url(root.imageResource)
                tint: root.textColor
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
            anchors.verticalCenter: parent.verticalCenter
            readonly property real room: root.plateWidth - 2 * root.hPadding
                                         - ((root.hasImage || root.hasSymbol) ? root.iconBox.width + root.spacing : 0)
            width: Math.min(implicitWidth, Math.max(0, room))
            text: root.text
            color: root.textColor
            font: TextStyle.font(root.textSize, root.textWeight, root.capitalization)
            horizontalAlignment: Text.AlignHCenter
            // Long labels wrap, words too long for a line break anywhere, and a label never
            // grows past a few lines.
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }

    LoadingIndicator {
        anchors.centerIn: plate
        visible: root.isLoading
        isLoading: root.isLoading
        size: 20
        color: root.textColor
    }
}
