import QtQuick
import QtQuick.Layouts
import Lumotales

// The password-reset screen: explains the mail, takes the e-mail address (the user model's
// field), sends the reset link and confirms a sent mail; "Okay" on the confirmation and the
// close button lead back to the log-in form. Starts afresh each time it is shown.
Item {
    id: root
    objectName: "resetPasswordView"

    signal authScreenRequested(int screen)

    readonly property alias passwordReset: resetState
    readonly property alias toastAlert: toast

    ResetPasswordState { id: resetState }

    AuthFormFrame {
        anchors.fill: parent
        topPadding: 70
        spacing: 45

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7.5
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Reset Password"
                color: ColorResource.textYellow
                font: TextStyle.font(TextStyle.title, Font.Bold)
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: "An email with a link to reset your password will be send to your email."
                color: ColorResource.textGray
                font: TextStyle.font(TextStyle.subheadline, Font.Normal)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
            }
        }

        TintedImage {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 180
            Layout.preferredHeight: naturalSize.width > 0 ? 180 * naturalSize.height / naturalSize.width : 0
            source: ImageResource.url(ImageResource.notiImageMail)
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 14

            FormField {
                objectName: "emailField"
                Layout.fillWidth: true
                placeholder: "Enter your email"
                imageResource: ImageResource.emailIcon
                text: resetState.email
                onTextEdited: text => resetState.email = text
                input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            }
            GradientButton {
                objectName: "sendResetLinkButton"
                Layout.fillWidth: true
                text: "Send reset link"
                onClicked: {
                    Keyboard.dismiss()
                    resetState.sendResetLink()
                }
            }
        }
    }

    // The top bar: nearly invisible, with the close button at its trailing end.
    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: closeButton.height + 30

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, 0.01)
        }
        ToolbarButton {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.rightMargin: 30
            anchors.verticalCenter: parent.verticalCenter
            iconString: "xmark"
            iconColor: Qt.rgba(1, 1, 1, 0.8)
            iconSize: TextStyle.callout
            iconWeight: Font.DemiBold
            iconPadding: 11
            bgWidth: 40
            bgColor: Qt.rgba(ColorResource.textDarkBlue.r, ColorResource.textDarkBlue.g, ColorResource.textDarkBlue.b, 0.9)
            onClicked: {
                Keyboard.dismiss()
                root.authScreenRequested(AuthScreen.signin)
            }
        }
    }

    SystemAlert {
        id: toast
        shown: resetState.alert.shown
        title: resetState.alert.title
        onAcknowledged: {
            if (resetState.acknowledgeToast()) {
                Keyboard.dismiss()
                root.authScreenRequested(AuthScreen.signin)
            }
        }
    }
}
