import QtQuick
import QtQuick.Layouts
import Lumotales

// The capsule of the selected child in the tab headers: picture, name and a down chevron.
// `child` is the selected child's map of stored fields, or null; without a child it shows
// the first picture and "Switch Child". It only draws: the tab's button around it opens the
// child picker.
Item {
    id: root

    property var child
    property real imageHeight: 45
    property color bgColor: KitColors.cardPlate
    property real vPadding: 10
    property real hPadding: 10
    property color shadowColor: Qt.rgba(0, 0, 0, 0.175)

    readonly property string name: ChildLabels.selectedName(child)
    readonly property size chevronBox: TextStyle.symbolBox(TextStyle.body, TextStyle.small)

    implicitWidth: content.implicitWidth + 2.5 * hPadding
    implicitHeight: imageHeight + 2 * vPadding

    Accessible.role: Accessible.Button
    Accessible.name: name

    Plate {
        anchors.fill: parent
        fillColor: root.bgColor
        cornerRadius: height / 2
        shadowColor: root.shadowColor
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: root.hPadding
        anchors.right: parent.right
        anchors.rightMargin: 1.5 * root.hPadding
        anchors.verticalCenter: parent.verticalCenter
        height: root.imageHeight
        spacing: 10

        CirclePicture {
            objectName: "picture"
            Layout.preferredWidth: root.imageHeight
            Layout.preferredHeight: root.imageHeight
            source: ImageResource.url(ChildLabels.picture(root.child))
        }
        Text {
            objectName: "nameText"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            ScriptText.text: root.name
            color: "white"
            ScriptText.font: TextStyle.font(TextStyle.body, Font.Medium)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(TextStyle.size(TextStyle.body) * 0.85)
            maximumLineCount: 1
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        SymbolIcon {
            Layout.preferredWidth: root.chevronBox.width
            Layout.preferredHeight: root.chevronBox.height
            name: "chevron.down"
            color: "white"
        }
    }
}
