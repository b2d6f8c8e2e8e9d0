import QtQuick
import Lumotales

GalleryPage {
    title: "Page dots"
    spacing: 26
    Repeater {
        model: 5
        PageIndicator {
            required property int index
            anchors.horizontalCenter: parent.horizontalCenter
            currentPage: index + 1
            totalPages: 5
            dotSpacing: 5
        }
    }
    PageIndicator { anchors.horizontalCenter: parent.horizontalCenter; currentPage: 0; totalPages: 5; dotSpacing: 5 }
    PageIndicator { anchors.horizontalCenter: parent.horizontalCenter; currentPage: 1; totalPages: 1; dotSpacing: 5 }
}
