import QtQuick
import Lumotales

// The full-screen picture behind a screen: "main-BG" unless another is given, filling the
// whole area (safe areas included) with its proportions kept and the overhang cut off.
Item {
    id: root

    property string imageResource

    clip: true

    Rectangle {
        anchors.fill: parent
        color: ColorResource.textDarkBlue
        opacity: 0
    }

    TintedImage {
        anchors.fill: parent
        fillMode: TintedImage.Crop
        source: ImageResource.url(root.imageResource !== "" ? root.imageResource : ImageResource.mainBG)
    }
}
