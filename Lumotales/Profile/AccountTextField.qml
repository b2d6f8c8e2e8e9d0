import QtQuick
import Lumotales

// A text field of the account screens, in their shared look. `label` names it for
// assistive technology.
FormField {
    property string label

    textSize: TextStyle.subheadline
    textWeight: Font.Normal
    imageResource: ImageResource.emailIcon
    imageSize: TextStyle.title3
    textColor: "white"
    bgColor: Qt.rgba(1, 1, 1, 0.15)
    vPadding: 10
    hPadding: 15
    cornerRadius: 5
    shadowColor: Qt.rgba(0, 0, 0, 0.175)
    input.Accessible.name: label
}
