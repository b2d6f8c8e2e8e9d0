import QtQuick
import Lumotales

// A menu row of the Profile tab: the kit's profile row in the tab's look.
ProfileItem {
    textSize: TextStyle.subheadline
    textWeight: Font.Normal
    imageSize: TextStyle.title3
    textColor: "white"
    bgColor: Qt.rgba(1, 1, 1, 0.15)
    vPadding: 10
    hPadding: 15
    cornerRadius: 5
    shadowColor: Qt.rgba(0, 0, 0, 0.175)
}
