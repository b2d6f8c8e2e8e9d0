import QtQuick
import Lumotales

// An empty full-size screen over the background, optionally with the activity indicator.
Item {
    id: root

    property bool showLoadingIndicator: false

    Background {
        anchors.fill: parent
    }

    LoadingIndicator {
        anchors.centerIn: parent
        visible: root.showLoadingIndicator
        isLoading: true
        size: 50
        color: ColorResource.textYellow
    }
}
