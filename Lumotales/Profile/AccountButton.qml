import QtQuick
import QtQuick.Layouts
import Lumotales

// The action button of the account screens and of the Profile tab: blue, or red for the
// destructive ones.
GradientButton {
    property bool destructive: false

    Layout.fillWidth: true
    textSize: TextStyle.body
    textWeight: Font.DemiBold
    imageSize: TextStyle.title3
    textColor: destructive ? "white" : ColorResource.textDarkBlue
    g1Color: destructive ? ColorResource.buttonRedG1 : ColorResource.buttonBlueG1
    g2Color: destructive ? ColorResource.buttonRedG2 : ColorResource.buttonBlueG2
    spacing: 10
    vPadding: 10
    hPadding: 15
    maxWidth: Infinity
    cornerRadius: 5
    shadowColor: Qt.rgba(0, 0, 0, 0.175)
    isLoading: false
}
