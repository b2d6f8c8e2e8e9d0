import QtQuick
import Lumotales

GalleryPage {
    title: "Radio buttons"
    ProfileSectionHeader { width: parent.width; title: "Gender" }
    Row {
        spacing: 30
        RadioButton { text: "Boy"; isSelected: true }
        RadioButton { text: "Girl"; isSelected: false }
    }
    Column {
        spacing: 12
        RadioButton { text: "Selected at body size"; isSelected: true; textSize: TextStyle.body }
        RadioButton { text: "Not selected at body size"; isSelected: false; textSize: TextStyle.body; textColor: ColorResource.textYellow }
    }
}
