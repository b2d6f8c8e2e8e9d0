import QtQuick
import Lumotales

// Stands in for the home screen: the account's greeting and a way to log out.
LoadingIndicatorOverlayModifier {
    id: root
    objectName: "signedInPlaceholder"
    isLoading: UserVM.isLoading

    Background {
        anchors.fill: parent
        keepClear: [content]
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(parent.width - 60, TextStyle.readableWidth)
        spacing: 25

        AppTitle { anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "greeting"
            width: parent.width
            text: RootRoute.greeting
            color: KitColors.onSky
            font: TextStyle.font(TextStyle.title2, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            // A very long name wraps onto a few lines and is then cut short.
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        GradientButton {
            objectName: "logOutButton"
            width: parent.width
            enabled: !UserVM.isLoading
            text: qsTr("Log out")
            onClicked: UserVM.signOut()
        }
    }
}
