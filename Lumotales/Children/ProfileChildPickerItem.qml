import QtQuick
import QtQuick.Layouts
import Lumotales

// The Profile tab's card of the selected child: picture, name and a "Switch" capsule at
// the trailing edge. `child` is the selected child's map of stored fields, or null; without
// a child it shows the first picture and "Switch Child". It only draws: the tab's link
// around it opens the child picker.
Item {
    id: root

    property var child
    property real imageHeight: 45
    property color bgColor: KitColors.cardPlate
    property real vPadding: 10
    property real hPadding: 15
    property real cornerRadius: 5
    property color shadowColor: Qt.rgba(0, 0, 0, 0.175)

    readonly property string name: ChildLabels.selectedName(child)

    implicitWidth: 320
    implicitHeight: imageHeight + 2 * vPadding

    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + qsTr("Switch")

    Plate {
        anchors.fill: parent
        fillColor: root.bgColor
        cornerRadius: root.cornerRadius
        shadowColor: root.shadowColor
    }

    RowLayout {
        anchors.left: parent.left
        anchors.leftMargin: root.hPadding
        anchors.right: parent.right
        anchors.rightMargin: root.hPadding
        anchors.verticalCenter: parent.verticalCenter
        height: root.imageHeight
        spacing: 15

        CirclePicture {
            objectName: "picture"
            Layout.preferredWidth: root.imageHeight
            Layout.preferredHeight: root.imageHeight
            source: ImageResource.url(ChildLabels.picture(root.child))
        }
        Text {
            objectName: "nameText"
            Layout.fillWidth: true
            ScriptText.text: root.name
            color: "white"
            ScriptText.font: TextStyle.font(TextStyle.body, Font.Medium)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(TextStyle.size(TextStyle.body) * 0.85)
            maximumLineCount: 1
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Item {
            Layout.preferredWidth: switchLabel.implicitWidth + 20
            Layout.preferredHeight: switchLabel.implicitHeight + 10
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.15)
            }
            Text {
                id: switchLabel
                anchors.centerIn: parent
                text: qsTr("Switch")
                color: "white"
                font: TextStyle.font(TextStyle.footnote, Font.DemiBold)
                textFormat: Text.PlainText
            }
        }
    }
}
