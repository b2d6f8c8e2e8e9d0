import QtQuick
import Lumotales

GalleryPage {
    title: "Radio buttons"
    ProfileSectionHeader { width: parent.width; title: "Gender" }
    Row {
        spacing: 30
        RadioButton { text: "Boy"; isSelected: true }
        RadioButton {
            id: focusedRadio
            text: "Girl"; isSelected: false
            // Focused once the page is shown, as Tab would.
            Timer { running: true; interval: 0; onTriggered: focusedRadio.forceActiveFocus(Qt.TabFocusReason) }
        }
    }
    Column {
        spacing: 12
        RadioButton { text: "Selected at body size"; isSelected: true; textSize: TextStyle.body }
        RadioButton { text: "Not selected at body size"; isSelected: false; textSize: TextStyle.body; textColor: ColorResource.textYellow }
    }
}
