import QtQuick
import Lumotales

Item {
    width: 390
    height: 844
    ChildVM { id: vm; profilePic: BuiltInProfilePic.profilePic3 }
    ChildProfilePicPicker {
        anchors.fill: parent
        childVM: vm
    }
}
