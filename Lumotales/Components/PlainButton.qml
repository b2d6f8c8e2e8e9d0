import QtQuick
import QtQuick.Templates as T
import Lumotales

// A button around content of its own, and the base of the kit's buttons: it takes the focus
// by Tab or a click, Space, Enter and Return activate it, it shows a focus ring while focused
// from the keyboard, fades while disabled and dims while pressed. Its accessible name is its
// `text` unless set.
T.AbstractButton {
    id: control

    // Where the focus ring goes, in the control's coordinates; the whole control by default.
    property rect focusFrame: Qt.rect(0, 0, width, height)
    property real focusRadius: 5
    property bool showsFocusRing: true

    focusPolicy: Qt.StrongFocus
    hoverEnabled: false
    opacity: enabled ? 1 : KitColors.disabledOpacity

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true

    function activate(event) {
        if (event.isAutoRepeat)
            return
        event.accepted = true
        control.clicked()
    }

    Keys.onReturnPressed: event => activate(event)
    Keys.onEnterPressed: event => activate(event)

    FocusRing {
        objectName: "focusRing"
        z: 100
        visible: control.visualFocus && control.showsFocusRing
        x: control.focusFrame.x
        y: control.focusFrame.y
        width: control.focusFrame.width
        height: control.focusFrame.height
        radius: control.focusRadius
    }
}
