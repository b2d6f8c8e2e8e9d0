import QtQuick
import Lumotales

// A rounded plate with a soft shadow: a solid fill, or a gradient along `gradientAxis`.
Item {
    id: root

    property color fillColor: "transparent"
    property bool useGradient: false
    property color gradientStart
    property color gradientEnd
    property int gradientAxis: Gradient.Horizontal
    property real cornerRadius: 5
    property color shadowColor: Qt.rgba(0, 0, 0, 0.175)
    property real shadowBlur: 5
    property real shadowOffsetX: 0
    property real shadowOffsetY: 4

    SoftShadow {
        anchors.fill: parent
        color: root.shadowColor
        cornerRadius: root.cornerRadius
        blur: root.shadowBlur
        offsetX: root.shadowOffsetX
        offsetY: root.shadowOffsetY
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.useGradient
        radius: root.cornerRadius
        color: root.fillColor
        antialiasing: true
    }

    Rectangle {
        anchors.fill: parent
        visible: root.useGradient
        radius: root.cornerRadius
        antialiasing: true
        gradient: Gradient {
            orientation: root.gradientAxis
            GradientStop { position: 0; color: root.gradientStart }
            GradientStop { position: 1; color: root.gradientEnd }
        }
    }
}
