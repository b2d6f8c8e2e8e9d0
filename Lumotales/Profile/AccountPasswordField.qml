import QtQuick
import Lumotales

// A password field of the account screens, in their shared look. `label` names it for
// assistive technology.
PasswordField {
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
    input.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    input.Accessible.name: label
}
