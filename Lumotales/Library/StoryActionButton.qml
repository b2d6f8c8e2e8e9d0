import QtQuick
import Lumotales

// One button of the reading screen's action bar: a picture above its caption, reachable
// with Tab and pressed with Enter or Space; dimmed and deaf while disabled.
BottomBarButton {
    id: root

    activeFocusOnTab: true
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    FocusFrame {}
}
