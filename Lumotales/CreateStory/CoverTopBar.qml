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

    readonly property alias musicButton: music
    readonly property alias trailingButton: trailing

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
        enabled: root.showsTrailingButton
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        iconString: root.trailingIcon
        iconSize: TextStyle.callout
        iconWeight: Font.DemiBold
        iconPadding: 11
        bgWidth: 40
        Accessible.name: root.trailingName
        onClicked: root.trailingClicked()
    }
}
