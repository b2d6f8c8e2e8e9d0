import QtQuick
import Lumotales

// One picture of the picture picker: the built-in picture `profilePic`, with a white ring
// when it is the form's current picture. Emits clicked() on a tap, Enter or Space.
Item {
    id: root

    property bool isSelected: false
    property int profilePic: BuiltInProfilePic.profilePic1

    signal clicked()

    implicitWidth: 140
    implicitHeight: 140

    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: qsTr("Picture %1").arg(profilePic + 1)
    Accessible.checkable: true
    Accessible.checked: isSelected
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    CirclePicture {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        source: ImageResource.url(BuiltInProfilePic.imageResource(root.profilePic))
        opacity: tap.pressed ? 0.8 : 1
    }

    Rectangle {
        objectName: "selectionRing"
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height)
        height: width
        radius: width / 2
        color: "transparent"
        border.color: "white"
        border.width: 4
        opacity: root.isSelected ? 1 : 0
    }

    FocusFrame { radius: width / 2 }

    TapHandler {
        id: tap
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }
}
