import QtQuick
import Lumotales

GalleryPage {
    title: "Empty state"
    Item { width: 1; height: 60 }
    EmptyStateView { width: parent.width; iconString: "moon.stars.fill"; text: "No any my stories"; spacing: 40 }
}
