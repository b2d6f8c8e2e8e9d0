import QtQuick
import QtQuick.Layouts
import Lumotales

// The button of every onboarding page: the full width of the card, its text in capitals.
GradientButton {
    objectName: "onboardingButton"
    Layout.fillWidth: true
    capitalization: Font.AllUppercase
    textSize: TextStyle.body
    textWeight: Font.DemiBold
    imageSize: TextStyle.title3
    textColor: ColorResource.textDarkBlue
    g1Color: ColorResource.buttonBlueG1
    g2Color: ColorResource.buttonBlueG2
    spacing: 10
    vPadding: 10
    hPadding: 15
    maxWidth: Infinity
    cornerRadius: 5
    shadowColor: KitColors.lightShadow
    isLoading: false
}
