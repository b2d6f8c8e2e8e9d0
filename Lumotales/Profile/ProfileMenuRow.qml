import QtQuick
import Lumotales

// A menu row of the Profile tab: the kit's profile row in the tab's look, reachable with
// Tab and run with Enter or Space.
ProfileItem {
    id: row

    textSize: TextStyle.subheadline
    textWeight: Font.Normal
    imageSize: TextStyle.title3
    textColor: "white"
    bgColor: Qt.rgba(1, 1, 1, 0.15)
    vPadding: 10
    hPadding: 15
    cornerRadius: 5
    shadowColor: Qt.rgba(0, 0, 0, 0.175)

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: row.clicked()
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    Keys.onSpacePressed: row.clicked()

    FocusFrame {}
}
