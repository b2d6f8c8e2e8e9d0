import QtQuick
import Lumotales

// One piece in flight: flies out along its drawn direction, then falls and fades. The fall
// starts during the explosion and adds to it, as do the two opacity changes.
Item {
    id: root

    property ConfettiConfig config
    readonly property var flight: config ? config.drawPiece() : ({})

    property real explodeX: 0
    property real explodeY: 0
    property real fallY: 0
    property real explodeOpacity: 0
    property real fadeOpacity: 0

    x: explodeX
    y: explodeY + fallY
    opacity: Math.max(0, Math.min(1, explodeOpacity + fadeOpacity))

    ConfettiAnimationView {
        anchors.centerIn: parent
        config: root.config
        flight: root.flight
    }

    ParallelAnimation {
        running: root.config !== null
        NumberAnimation {
            target: root; property: "explodeX"; to: root.flight.x
            duration: root.flight.explosionTime * 1000
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.1, 0.8, 0, 1, 1, 1]
        }
        NumberAnimation {
            target: root; property: "explodeY"; to: root.flight.y
            duration: root.flight.explosionTime * 1000
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.1, 0.8, 0, 1, 1, 1]
        }
        NumberAnimation {
            target: root; property: "explodeOpacity"; to: root.config ? root.config.opacity : 0
            duration: root.flight.explosionTime * 1000
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.1, 0.8, 0, 1, 1, 1]
        }
        SequentialAnimation {
            PauseAnimation { duration: root.config ? root.config.explosionAnimationDuration * 100 : 0 }
            ParallelAnimation {
                NumberAnimation {
                    target: root; property: "fallY"; to: root.config ? root.config.rainHeight : 0
                    duration: root.config ? root.config.rainAnimationDuration * 1000 : 0
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.12, 0, 0.39, 0, 1, 1]
                }
                NumberAnimation {
                    target: root; property: "fadeOpacity"
                    to: root.config && root.config.fadesOut ? -root.config.opacity : 0
                    duration: root.config ? root.config.rainAnimationDuration * 1000 : 0
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.12, 0, 0.39, 0, 1, 1]
                }
            }
        }
    }
}
