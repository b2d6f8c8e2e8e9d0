import QtQuick
import Lumotales

// The entry row behind FormField and PasswordField.
Item {
    id: root

    property alias text: input.text
    property string placeholder
    property int textSize: TextStyle.subheadline
    property int textWeight: Font.Normal
    property string imageResource
    property string iconString
    property int imageSize: TextStyle.title3
    property color textColor: "white"
    property color bgColor: Qt.rgba(1, 1, 1, 0.15)
    property real vPadding: 10
    property real hPadding: 15
    property real cornerRadius: 5
    property color shadowColor: Qt.rgba(0, 0, 0, 0.175)
    property bool secure: false
    readonly property alias input: input

    // Emitted for every change the user makes; write the text back to its owner here.
    signal textEdited(string text)

    readonly property bool hasImage: imageResource !== ""
    readonly property bool hasSymbol: !hasImage && iconString !== ""
    readonly property size sizerBox: TextStyle.symbolBox(imageSize, TextStyle.medium)
    readonly property size iconBox: hasImage ? sizerBox : TextStyle.symbolBox(imageSize, TextStyle.small)

    implicitWidth: 280
    implicitHeight: Math.max(sizerBox.height, input.implicitHeight) + 2 * vPadding

    Plate {
        anchors.fill: parent
        fillColor: root.bgColor
        cornerRadius: root.cornerRadius
        shadowColor: root.shadowColor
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

    TextInput {
        id: input
        anchors.left: icon.visible ? icon.right : parent.left
        anchors.leftMargin: icon.visible ? 10 : root.hPadding
        anchors.right: parent.right
        anchors.rightMargin: root.hPadding
        anchors.verticalCenter: parent.verticalCenter
        color: root.textColor
        font: TextStyle.font(root.textSize, root.textWeight)
        echoMode: root.secure ? TextInput.Password : TextInput.Normal
        passwordCharacter: "\u2022"
        selectByMouse: true
        selectionColor: Qt.rgba(1, 1, 1, 0.3)
        clip: true
        onTextEdited: root.textEdited(text)

        Text {
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text.length === 0
            text: root.placeholder
            color: root.textColor
            opacity: 0.45
            font: input.font
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }

    // A tap anywhere on the row focuses the entry.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: input.forceActiveFocus()
    }
}
