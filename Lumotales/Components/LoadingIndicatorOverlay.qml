import QtQuick
import Lumotales

// While loading: a backdrop over the whole area, with the activity indicator in its centre,
// taking every touch. Otherwise nothing at all.
Item {
    id: root

    property bool isLoading: false
    property color color: ColorResource.textYellow
    property color backgroundColor: Qt.rgba(0, 0, 0, 0.4)

    visible: isLoading

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.isLoading
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    LoadingIndicator {
        anchors.centerIn: parent
        isLoading: true
        size: 50
        color: root.color
    }
}
