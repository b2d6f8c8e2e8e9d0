import QtQuick
import Lumotales

// Texts far longer than their room: every one wraps or is cut short inside the page.
GalleryPage {
    id: page
    title: "Long texts"
    spacing: 12

    readonly property string name: "Maximiliana-Josephine".repeat(240)
    readonly property string words: "A bedtime story about a very sleepy dragon ".repeat(120)

    GradientButton { width: parent.width; text: page.words }
    GradientButton { width: parent.width; text: page.name }
    FormField { width: parent.width; iconString: "person"; text: page.name }
    ProfileItem { width: parent.width; text: page.name; imageResource: ImageResource.profilePic3 }
    ProfileItem { width: parent.width; text: page.words }
    RadioButton { width: parent.width; text: page.name; isSelected: true }
    BottomBarButton { name: page.name; imageResource: ImageResource.tabiconProfile; width: 90 }
}
