import QtQuick
import QtQuick.Layouts
import Lumotales

// Asks a signed-in user to verify the e-mail address: the address, "Log out" and "Send
// Verification Link"; both buttons are disabled while an operation runs. It keeps no state.
Item {
    id: root
    objectName: "emailVerificationView"

    readonly property alias alert: alert

    Background { anchors.fill: parent }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        anchors.topMargin: 40
        anchors.bottomMargin: 40
        spacing: 25

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Verify Your Email"
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.title, Font.Bold)
            textFormat: Text.PlainText
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }
        TintedImage {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(200, column.width)
            Layout.preferredHeight: naturalSize.width > 0 ? Layout.preferredWidth * naturalSize.height / naturalSize.width : 0
            source: ImageResource.url(ImageResource.notiImageMail)
        }
        Text {
            objectName: "emailAddress"
            Layout.fillWidth: true
            visible: UserVM.signedInEmail !== ""
            text: UserVM.signedInEmail
            color: "white"
            font: TextStyle.font(TextStyle.body, Font.DemiBold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            textFormat: Text.PlainText
        }
        Item {
            objectName: "logOutButton"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: logOutText.implicitWidth + 40
            implicitHeight: logOutText.implicitHeight + 10
            enabled: !UserVM.isLoading
            opacity: !enabled ? 0.5 : logOutTap.pressed ? 0.6 : 1

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.15)
            }
            Text {
                id: logOutText
                anchors.centerIn: parent
                text: "Log out"
                color: "white"
                font: TextStyle.font(TextStyle.footnote, Font.DemiBold)
                textFormat: Text.PlainText
            }
            TapHandler {
                id: logOutTap
                onTapped: UserVM.signOut()
            }
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }
        GradientButton {
            objectName: "sendVerificationButton"
            Layout.fillWidth: true
            enabled: !UserVM.isLoading
            opacity: enabled ? 1 : 0.5
            text: "Send Verification Link"
            onClicked: UserVM.sendEmailVerification()
        }
    }

    SystemAlert {
        id: alert
        shown: UserVM.alert.shown
        title: UserVM.alert.title
        message: UserVM.alert.message
        onAcknowledged: UserVM.alert.acknowledge()
    }
}
