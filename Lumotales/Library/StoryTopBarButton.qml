import QtQuick
import Lumotales

// A round button of the reading screen's top bar, reachable with Tab and pressed with Enter
// or Space. `accessibleName` names it for assistive technology.
ToolbarButton {
    id: root

    property string accessibleName

    iconSize: TextStyle.callout
    iconWeight: Font.DemiBold
    bgWidth: 40
    bgColor: Qt.rgba(ColorResource.textDarkBlue.r, ColorResource.textDarkBlue.g, ColorResource.textDarkBlue.b, 0.9)
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    FocusFrame { radius: width / 2 }
}
