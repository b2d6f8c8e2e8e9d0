import QtQuick
import Lumotales

// The background-music toggle: shows the stored setting and inverts it on each tap. The
// music player follows the setting by itself.
ToolbarButton {
    id: root

    readonly property bool musicOn: BackgroundMusicPlayerVM.isBackgroundMusicEnabled

    imageResource: musicOn ? ImageResource.musicIcon : ImageResource.musicSlashedIcon
    iconColor: KitColors.roundButtonIcon
    iconSize: TextStyle.callout
    iconWeight: Font.Normal
    iconPadding: 9
    bgWidth: 40

    Accessible.name: qsTr("Background music")
    Accessible.checkable: true
    Accessible.checked: musicOn

    onClicked: BackgroundMusicPlayerVM.isBackgroundMusicEnabled = !BackgroundMusicPlayerVM.isBackgroundMusicEnabled
}
