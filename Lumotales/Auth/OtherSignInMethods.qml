import QtQuick
import QtQuick.Layouts
import Lumotales

// "Or login with" and the Apple and Google buttons of the two forms.
ColumnLayout {
    id: root
    spacing: 14

    Text {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Or login with")
        color: ColorResource.textGray
        font: TextStyle.font(TextStyle.subheadline, Font.Normal)
        textFormat: Text.PlainText
    }
    GradientButton {
        objectName: "appleButton"
        Layout.fillWidth: true
        enabled: !UserVM.isLoading
        text: qsTr("Sign in with Apple")
        imageResource: ImageResource.appleIcon
        textColor: "black"; g1Color: "white"; g2Color: "white"
        onClicked: UserVM.signInWithApple()
    }
    GradientButton {
        objectName: "googleButton"
        Layout.fillWidth: true
        enabled: !UserVM.isLoading
        text: qsTr("Sign in with Google")
        imageResource: ImageResource.googleIcon
        textColor: "white"; g1Color: ColorResource.buttonGoogleG1; g2Color: ColorResource.buttonGoogleG2
        onClicked: UserVM.signInWithGoogle()
    }
}
