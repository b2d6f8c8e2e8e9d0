import QtQuick
import Lumotales

// The selected child's capsule (tab headers) and card (Profile tab): the gallery's selected
// child, no child, and a child with a very long name.
GalleryPage {
    id: page
    title: "Selected child"
    spacing: 22

    SelectedChild { id: selected }

    readonly property var longNamed: ({ "id": "L", "name": "Maximiliana Alexandrina Evangelina Theodora Wilhelmina Bartholomew-Fitzgerald Rose", "genderKey": 1, "profilePicKey": 5 })

    ChildPickerButton { child: selected.child }
    ChildPickerButton { child: null }
    ChildPickerButton { child: page.longNamed; width: Math.min(implicitWidth, parent.width) }

    ProfileChildPickerItem { width: parent.width; child: selected.child }
    ProfileChildPickerItem { width: parent.width; child: null }
    ProfileChildPickerItem { width: parent.width; child: page.longNamed }
}
