import QtQuick
import QtQuick.Layouts
import Lumotales

// The log-in form: e-mail and password (its SignInForm), "Login", the way to the
// password reset, Apple and Google, and a link to the sign-up form. Every button and link is
// disabled while an operation runs.
AuthFormFrame {
    id: root
    objectName: "signInView"
    spacing: 60

    signal authScreenRequested(int screen)

    // The form's fields (shared with the other sign-in screens), checks and "Login".
    readonly property SignInForm form: SignInForm {}

    ColumnLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 5
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Welcome!"
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.title, Font.Bold)
            textFormat: Text.PlainText
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Log in to continue."
            color: ColorResource.textGray
            font: TextStyle.font(TextStyle.body, Font.Normal)
            textFormat: Text.PlainText
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14

        FormField {
            objectName: "emailField"
            Layout.fillWidth: true
            placeholder: "Enter your email"
            imageResource: ImageResource.emailIcon
            text: root.form.email
            onTextEdited: text => root.form.email = text
            input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        }
        PasswordField {
            objectName: "passwordField"
            Layout.fillWidth: true
            placeholder: "Enter your password"
            imageResource: ImageResource.passwordIcon
            text: root.form.password
            onTextEdited: text => root.form.password = text
            input.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        }
        GradientButton {
            objectName: "loginButton"
            Layout.fillWidth: true
            enabled: !UserVM.isLoading
            opacity: enabled ? 1 : 0.5
            text: "Login"
            onClicked: {
                Keyboard.dismiss()
                root.form.submit()
            }
        }
        Text {
            objectName: "forgotPasswordLink"
            Layout.alignment: Qt.AlignHCenter
            enabled: !UserVM.isLoading
            opacity: !enabled ? 0.5 : forgotTap.pressed ? 0.6 : 1
            text: "Forgot Password?"
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.subheadline, Font.Normal)
            textFormat: Text.PlainText
            TapHandler {
                id: forgotTap
                onTapped: root.authScreenRequested(AuthScreen.resetPassword)
            }
        }
    }

    OtherSignInMethods {
        Layout.fillWidth: true
    }

    AuthLinkLabel {
        objectName: "signUpLink"
        Layout.fillWidth: true
        Layout.topMargin: 20
        enabled: !UserVM.isLoading
        lead: "Don't’ have an account?  "
        emphasis: "**Sign Up**"
        onClicked: root.authScreenRequested(AuthScreen.signup)
    }
}
