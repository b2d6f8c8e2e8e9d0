import QtQuick
import Lumotales

// The tab header's button of the selected child: the child capsule; a tap (or Enter,
// Return, Space) emits clicked(), and the tab opens the child picker.
Item {
    id: root

    // The selected child's map of stored fields, or null.
    property var child

    signal clicked()

    implicitWidth: capsule.implicitWidth
    implicitHeight: capsule.implicitHeight

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Switch child, %1").arg(capsule.name)
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    ChildPickerButton {
        id: capsule
        objectName: "childCapsule"
        anchors.fill: parent
        child: root.child
        imageHeight: 45
        bgColor: Qt.rgba(1, 1, 1, 0.175)
        vPadding: 10
        hPadding: 10
        shadowColor: Qt.rgba(0, 0, 0, 0.175)
        opacity: tap.pressed ? 0.75 : 1
    }

    FocusOutline { cornerRadius: root.height / 2 }

    TapHandler {
        id: tap
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
