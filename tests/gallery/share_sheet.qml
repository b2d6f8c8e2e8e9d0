import QtQuick
import Lumotales

Item {
    id: page
    width: 390
    height: 844
    property bool showShare: true
    GalleryPage { anchors.fill: parent; title: "Share" }
    ShareSheet {
        presentedTarget: page
        presentedProperty: "showShare"
        items: ["The Sleepy Little Star", "https://lumotales.example/story/sleepy-star"]
    }
}
