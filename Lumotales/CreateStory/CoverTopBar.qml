import QtQuick
import Lumotales

// The strip over the top of the Create Story screens: nearly invisible and taking the taps
// on its empty parts, with the background-music toggle at its leading end and a round
// button (closing by default) at its trailing end, each only when asked for.
Item {
    id: root

    property bool showsMusicButton: false
    property bool showsTrailingButton: true
    property string trailingIcon: "xmark"
    property string trailingName: qsTr("Close")
    property string trailingObjectName: "closeButton"

    signal trailingClicked()

    implicitHeight: 40 + 30

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.01)
    }
    MouseArea {
        anchors.fill: parent
        onWheel: wheel => wheel.accepted = true
    }

    BGMusicButton {
        id: music
        objectName: "musicButton"
        anchors.left: parent.left
        anchors.leftMargin: 30
        anchors.verticalCenter: parent.verticalCenter
        visible: root.showsMusicButton
        activeFocusOnTab: visible
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: musicOn
        Accessible.name: qsTr("Background music")
        Accessible.onPressAction: music.clicked()
        Keys.onReturnPressed: music.clicked()
        Keys.onEnterPressed: music.clicked()
        Keys.onSpacePressed: music.clicked()

        FocusFrame { radius: width / 2 }
    }

    ToolbarButton {
        id: trailing
        objectName: root.trailingObjectName
        anchors.right: parent.right
        anchors.rightMargin: 30
        anchors.verticalCenter: parent.verticalCenter
        // Comes and goes with the keyboard, easing like a heavy spring.
        opacity: root.showsTrailingButton ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        iconString: root.trailingIcon
        iconColor: Qt.rgba(1, 1, 1, 0.8)
        iconSize: TextStyle.callout
        iconWeight: Font.DemiBold
        iconPadding: 11
        bgWidth: 40
        bgColor: Qt.rgba(ColorResource.textDarkBlue.r, ColorResource.textDarkBlue.g, ColorResource.textDarkBlue.b, 0.9)
        activeFocusOnTab: root.showsTrailingButton
        Accessible.role: Accessible.Button
        Accessible.name: root.trailingName
        Accessible.onPressAction: root.trailingClicked()
        Keys.onReturnPressed: root.trailingClicked()
        Keys.onEnterPressed: root.trailingClicked()
        Keys.onSpacePressed: root.trailingClicked()
        onClicked: root.trailingClicked()

        FocusFrame { radius: width / 2 }
    }
}
