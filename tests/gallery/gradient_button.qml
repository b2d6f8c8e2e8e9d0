import QtQuick
import Lumotales

GalleryPage {
    title: "Buttons"
    GradientButton { width: parent.width; text: "Login" }
    GradientButton { width: parent.width; text: "Generate Story"; isLoading: true }
    GradientButton {
        width: parent.width; text: "Sign in with Apple"; imageResource: ImageResource.appleIcon
        textColor: "white"; g1Color: "black"; g2Color: "black"; shadowColor: Qt.rgba(0, 0, 0, 0.1)
    }
    GradientButton {
        width: parent.width; text: "Sign in with Google"; imageResource: ImageResource.googleIcon
        textColor: "white"; g1Color: ColorResource.buttonGoogleG1; g2Color: ColorResource.buttonGoogleG2
    }
    GradientButton { width: parent.width; text: "Add a Child"; iconString: "plus"; imageSize: TextStyle.caption }
    GradientButton {
        width: parent.width; text: "Delete"; textSize: TextStyle.subheadline; textWeight: Font.Medium
        textColor: "white"; g1Color: ColorResource.buttonRedG1; g2Color: ColorResource.buttonRedG2
    }
    GradientButton {
        width: parent.width; text: "Download More Apps by Us"; textSize: TextStyle.subheadline
        iconString: "square.and.arrow.down"; imageSize: TextStyle.subheadline
        g1Color: ColorResource.textYellow; g2Color: "#FFCC00"
    }
    Row {
        spacing: 20
        anchors.horizontalCenter: parent.horizontalCenter
        GradientButton { text: "Next"; maxWidth: -1 }
        // Reached with Tab: the focus ring.
        GradientButton {
            id: focused
            text: "Focused"; maxWidth: -1
            // Focused once the page is shown, as Tab would.
            Timer { running: true; interval: 0; onTriggered: focused.forceActiveFocus(Qt.TabFocusReason) }
        }
        GradientButton { text: "Disabled"; maxWidth: -1; enabled: false }
    }
}
