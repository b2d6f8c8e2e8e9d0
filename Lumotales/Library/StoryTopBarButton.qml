import QtQuick
import Lumotales

// A round button of the reading screen's top bar: the kit's button with the bar's plate.
ToolbarButton {
    iconSize: TextStyle.callout
    iconWeight: Font.DemiBold
    bgWidth: 40
    bgColor: Qt.rgba(ColorResource.textDarkBlue.r, ColorResource.textDarkBlue.g, ColorResource.textDarkBlue.b, 0.9)
}
