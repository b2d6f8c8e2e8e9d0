import QtQuick
import QtQuick.Layouts
import Lumotales

// The sign-up form: name, e-mail, password and its confirmation (its SignUpForm),
// "Sign Up", Apple and Google, and a link to the log-in form. Every button and link is
// disabled while an operation runs.
AuthFormFrame {
    id: root
    objectName: "signupView"
    spacing: 25

    signal authScreenRequested(int screen)

    // The form's fields (shared with the other sign-in screens), checks and "Sign Up".
    readonly property SignUpForm form: SignUpForm {}

    ColumnLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 22
        spacing: 7.5
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Sign up"
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.title, Font.Bold)
            textFormat: Text.PlainText
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14

        FormField {
            objectName: "nameField"
            Layout.fillWidth: true
            placeholder: "Enter your name"
            iconString: "person"
            text: root.form.name
            onTextEdited: text => root.form.name = text
            input.inputMethodHints: Qt.ImhNoAutoUppercase
        }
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
        PasswordField {
            objectName: "confirmPasswordField"
            Layout.fillWidth: true
            placeholder: "Confirm your password"
            imageResource: ImageResource.passwordIcon
            text: root.form.confirmPassword
            onTextEdited: text => root.form.confirmPassword = text
            input.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        }
        GradientButton {
            objectName: "signUpButton"
            Layout.fillWidth: true
            enabled: !UserVM.isLoading
            opacity: enabled ? 1 : 0.5
            text: "Sign Up"
            onClicked: {
                Keyboard.dismiss()
                root.form.submit()
            }
        }
    }

    OtherSignInMethods {
        Layout.fillWidth: true
    }

    AuthLinkLabel {
        objectName: "loginLink"
        Layout.fillWidth: true
        Layout.topMargin: 56
        enabled: !UserVM.isLoading
        lead: "Already have an account?  "
        emphasis: "**Login**"
        onClicked: root.authScreenRequested(AuthScreen.signin)
    }
}
