import QtQuick
import Lumotales

GalleryPage {
    title: "Toolbar buttons"
    Row {
        spacing: 14
        ToolbarButton { iconString: "xmark" }
        ToolbarButton { iconString: "keyboard.chevron.compact.down" }
        ToolbarButton { text: "A+"; iconColor: ColorResource.textYellow; iconPadding: 5 }
        ToolbarButton { text: "A-"; iconColor: Qt.rgba(ColorResource.textYellow.r, ColorResource.textYellow.g, ColorResource.textYellow.b, 0.4); iconPadding: 5 }
        ToolbarButton { imageResource: ImageResource.musicIcon; iconPadding: 9; iconWeight: Font.Normal }
        ToolbarButton { imageResource: ImageResource.musicSlashedIcon; iconPadding: 9 }
    }
    Row {
        spacing: 14
        ToolbarButton { iconString: "xmark"; iconColor: Qt.rgba(1, 1, 1, 0.7); bgWidth: 45; bgColor: "transparent" }
        ToolbarButton { iconString: "xmark"; iconColor: Qt.rgba(1, 1, 1, 0.6); bgWidth: 42; bgColor: "transparent"; iconSize: TextStyle.footnote }
        ToolbarButton { text: "A much longer label" ; iconPadding: 5 }
        ToolbarButton {}
    }
    Row {
        spacing: 14
        ToolbarButton {
            id: focusedButton
            iconString: "xmark"
            // Focused once the page is shown, as Tab would.
            Timer { running: true; interval: 0; onTriggered: focusedButton.forceActiveFocus(Qt.TabFocusReason) }
        }
        ToolbarButton { iconString: "xmark"; enabled: false }
    }
}
