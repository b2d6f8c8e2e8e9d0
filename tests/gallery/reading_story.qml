import QtQuick
import Lumotales

// The reading screen as the home stack shows it; the test opens it on a story.
Item {
    width: 390
    height: 844

    readonly property alias view: view

    StoryDetailView {
        id: view
        anchors.fill: parent
    }
}
