import QtQuick
import QtQuick.Layouts
import Lumotales

// The landing screen of the sign-in area: title, logo and greeting over the background, and
// a bottom card with Apple, Google, sign-up and a link to the log-in form. Its controls stay
// enabled; the container's loading overlay lies over them while an operation runs.
Item {
    id: root
    objectName: "homeAuthView"

    signal authScreenRequested(int screen)

    Background { anchors.fill: parent }

    ColumnLayout {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: card.top
        anchors.topMargin: 30
        anchors.bottomMargin: 20
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        spacing: 30

        Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }
        AppTitle { Layout.alignment: Qt.AlignHCenter }
        TintedImage {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(200, top.width)
            Layout.preferredHeight: naturalSize.width > 0 ? Layout.preferredWidth * naturalSize.height / naturalSize.width : 0
            Layout.maximumHeight: Math.max(0, top.height - 200)
            source: ImageResource.url(ImageResource.lumoLogo)
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: top.width
            text: "Let’s Start…"
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.title, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }

    Item {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: cardColumn.implicitHeight + 35 + 25

        BottomCardBackground { anchors.fill: parent }

        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.topMargin: 35
            anchors.bottomMargin: 25
            anchors.leftMargin: 30
            anchors.rightMargin: 30
            spacing: 12.5

            GradientButton {
                objectName: "appleButton"
                Layout.fillWidth: true
                text: "Sign in with Apple"
                imageResource: ImageResource.appleIcon
                textColor: "white"; g1Color: "black"; g2Color: "black"
                shadowColor: Qt.rgba(0, 0, 0, 0.1)
                onClicked: UserVM.signInWithApple()
            }
            GradientButton {
                objectName: "googleButton"
                Layout.fillWidth: true
                text: "Sign in with Google"
                imageResource: ImageResource.googleIcon
                textColor: "white"; g1Color: ColorResource.buttonGoogleG1; g2Color: ColorResource.buttonGoogleG2
                shadowColor: Qt.rgba(0, 0, 0, 0.1)
                onClicked: UserVM.signInWithGoogle()
            }
            GradientButton {
                objectName: "signUpButton"
                Layout.fillWidth: true
                text: "Sign Up"
                capitalization: Font.AllUppercase
                textColor: ColorResource.textDarkBlue; g1Color: ColorResource.buttonBlueG1; g2Color: ColorResource.buttonBlueG2
                shadowColor: Qt.rgba(0, 0, 0, 0.1)
                onClicked: root.authScreenRequested(AuthScreen.signup)
            }
            Text {
                id: loginLink
                objectName: "loginLink"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: cardColumn.width
                topPadding: 5
                readonly property string key: "Already have an account? **Login**"
                text: InlineText.styled(key)
                textFormat: Text.StyledText
                color: ColorResource.textDarkBlue
                font: TextStyle.font(TextStyle.subheadline, Font.Normal)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                opacity: loginTap.pressed ? 0.6 : 1
                TapHandler {
                    id: loginTap
                    onTapped: root.authScreenRequested(AuthScreen.signin)
                }
            }
        }
    }
}
