import QtQuick
import Lumotales

// One page dot: a 16 by 8 capsule for the current page, else an 8 by 8 circle.
Item {
    id: root

    property bool isCurrentPage: false

    implicitWidth: PageIndicatorLayout.dotWidth(isCurrentPage)
    implicitHeight: PageIndicatorLayout.dotHeight(isCurrentPage)
    width: implicitWidth
    height: implicitHeight

    SoftShadow {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.1)
        cornerRadius: height / 2
        blur: 1
        offsetY: 1
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: ColorResource.pageIndicator
        antialiasing: true
    }
}
