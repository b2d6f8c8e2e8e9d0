import QtQuick
import Lumotales

// The band over the top of a tab: nearly invisible, taking the taps on its empty parts,
// with the background-music toggle at its leading end.
Item {
    id: root

    implicitHeight: musicButton.height + 30

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.01)
    }
    MouseArea {
        anchors.fill: parent
        onWheel: wheel => wheel.accepted = true
    }

    BGMusicButton {
        id: musicButton
        objectName: "musicButton"
        anchors.left: parent.left
        anchors.leftMargin: 30
        anchors.verticalCenter: parent.verticalCenter
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: musicOn ? qsTr("Turn the music off") : qsTr("Turn the music on")
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onSpacePressed: clicked()

        FocusFrame { radius: width / 2 }
    }
}
