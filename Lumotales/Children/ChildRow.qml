import QtQuick
import QtQuick.Layouts
import Lumotales

// The card of one child: picture, name (when it has one) over the gender label, and a
// checkmark when it is the selected child. `child` is the child's map of stored fields.
// Emits clicked() on a tap, Enter or Space.
Item {
    id: root

    property var child
    property bool isSelected: false
    property real imageHeight: 65
    property color bgColor: KitColors.cardPlate
    property real vPadding: 15
    property real hPadding: 15
    property real cornerRadius: 5
    property color shadowColor: Qt.rgba(0, 0, 0, 0.175)

    signal clicked()

    readonly property string name: ChildLabels.rowName(child)
    readonly property string genderLabel: ChildLabels.genderLabel(child)
    readonly property size checkBox: TextStyle.symbolBox(TextStyle.body, TextStyle.large)

    implicitWidth: 320
    implicitHeight: Math.max(imageHeight, labels.implicitHeight) + 2 * vPadding

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: (name !== "" ? name + ", " : "") + genderLabel + (isSelected ? ", " + qsTr("selected") : "")
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    Plate {
        anchors.fill: parent
        fillColor: root.bgColor
        cornerRadius: root.cornerRadius
        shadowColor: root.shadowColor
        opacity: tap.pressed ? 0.8 : 1
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: root.hPadding
        anchors.rightMargin: root.hPadding
        anchors.topMargin: root.vPadding
        anchors.bottomMargin: root.vPadding
        spacing: 15

        CirclePicture {
            objectName: "picture"
            Layout.preferredWidth: root.imageHeight
            Layout.preferredHeight: root.imageHeight
            Layout.alignment: Qt.AlignVCenter
            source: ImageResource.url(ChildLabels.picture(root.child))
        }

        ColumnLayout {
            id: labels
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 5

            Text {
                objectName: "nameText"
                Layout.fillWidth: true
                visible: root.name !== ""
                ScriptText.text: root.name
                color: "white"
                ScriptText.font: TextStyle.font(TextStyle.body, Font.Medium)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                objectName: "genderText"
                Layout.fillWidth: true
                text: root.genderLabel
                color: "white"
                font: TextStyle.font(TextStyle.caption, Font.Normal)
                maximumLineCount: 1
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }

        SymbolIcon {
            objectName: "checkmark"
            visible: root.isSelected
            Layout.preferredWidth: root.checkBox.width
            Layout.preferredHeight: root.checkBox.height
            Layout.alignment: Qt.AlignVCenter
            name: "checkmark"
            color: "white"
        }
    }

    FocusFrame { radius: root.cornerRadius + 3 }

    TapHandler {
        id: tap
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
