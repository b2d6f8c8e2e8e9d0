import QtQuick
import Lumotales

// Wraps a screen's content (its children) and covers it with LoadingIndicatorOverlay while
// `isLoading` is set.
Item {
    id: root

    default property alias content: holder.data
    property bool isLoading: false
    property color color: ColorResource.textYellow
    property color backgroundColor: KitColors.backdrop

    Item {
        id: holder
        anchors.fill: parent
    }

    LoadingIndicatorOverlay {
        anchors.fill: parent
        isLoading: root.isLoading
        color: root.color
        backgroundColor: root.backgroundColor
    }
}
