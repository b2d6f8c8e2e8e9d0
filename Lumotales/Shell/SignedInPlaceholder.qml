import QtQuick
import Lumotales

// Stands in for the home screen: the account's greeting and a way to log out.
LoadingIndicatorOverlayModifier {
    id: root
    objectName: "signedInPlaceholder"
    isLoading: UserVM.isLoading

    Background { anchors.fill: parent }

    Column {
        anchors.centerIn: parent
        width: parent.width - 60
        spacing: 25

        AppTitle { anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "greeting"
            width: parent.width
            text: RootRoute.greeting
            color: "white"
            font: TextStyle.font(TextStyle.title2, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
        GradientButton {
            objectName: "logOutButton"
            width: parent.width
            enabled: !UserVM.isLoading
            text: "Log out"
            onClicked: UserVM.signOut()
        }
    }
}
