import QtQuick
import Lumotales

// "Download More Apps by Us": asks for the page of the maker's other apps.
GradientButton {
    id: root
    objectName: "moreAppsButton"

    text: qsTr("Download More Apps by Us")
    textSize: TextStyle.subheadline
    textWeight: Font.DemiBold
    iconString: "square.and.arrow.down"
    imageSize: TextStyle.subheadline
    textColor: ColorResource.textDarkBlue
    g1Color: ColorResource.textYellow
    // The system yellow.
    g2Color: "#ffcc00"
    spacing: 10
    vPadding: 10
    hPadding: 15
    maxWidth: Infinity
    cornerRadius: 5
    shadowColor: Qt.rgba(0, 0, 0, 0.175)
    isLoading: false

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    FocusOutline {}
}
