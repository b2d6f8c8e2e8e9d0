import QtQuick
import Lumotales

// A round icon button: a short text, a picture or a system symbol in a filled circle. Its
// accessible name is the text, else the symbol's meaning ("Close" for "xmark"); set
// Accessible.name where neither says what it does.
PlainButton {
    id: root

    property string imageResource
    property string iconString
    property color iconColor: KitColors.roundButtonIcon
    // Kept for the callers' configurations; the drawing does not depend on it.
    property int iconSize: TextStyle.callout
    property int iconWeight: Font.DemiBold
    property real iconPadding: 11
    property real bgWidth: 40
    property color bgColor: KitColors.roundButtonPlate

    readonly property string contentKind: text !== "" ? "text" : imageResource !== "" ? "image"
                                        : iconString !== "" ? "symbol" : "none"

    implicitWidth: bgWidth
    implicitHeight: bgWidth
    focusFrame: Qt.rect(circle.x, circle.y, circle.width, circle.height)
    focusRadius: bgWidth / 2
    Accessible.name: text !== "" ? text : SymbolGlyphs.accessibleName(iconString)

    Rectangle {
        id: circle
        anchors.centerIn: parent
        width: root.bgWidth
        height: root.bgWidth
        radius: width / 2
        color: root.bgColor
        antialiasing: true
        opacity: root.down ? 0.7 : 1

        Item {
            id: slot
            anchors.fill: parent
            anchors.margins: root.iconPadding
            clip: true

            Text {
                anchors.fill: parent
                visible: root.contentKind === "text"
                text: root.text
                color: root.iconColor
                font: TextStyle.font(TextStyle.title3, Font.Bold)
                fontSizeMode: Text.Fit
                minimumPixelSize: Math.max(1, Math.round(TextStyle.size(TextStyle.title3) * 0.2))
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 1
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            TintedImage {
                anchors.fill: parent
                visible: root.contentKind === "image"
                source: visible ? ImageResource.url(root.imageResource) : ""
                tint: root.iconColor
            }
            SymbolIcon {
                anchors.fill: parent
                visible: root.contentKind === "symbol"
                name: root.iconString
                color: root.iconColor
            }
        }
    }
}
