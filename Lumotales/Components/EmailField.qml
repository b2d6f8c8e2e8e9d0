import QtQuick
import Lumotales

// The e-mail row of the forms: the e-mail icon, the e-mail keyboard, no automatic capitals
// and no word suggestions.
FormField {
    placeholder: qsTr("Enter your email")
    imageResource: ImageResource.emailIcon
    input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
}
