import QtQuick
import Lumotales

// The bottom card of the onboarding pages and the landing screen: top corners rounded by
// 15, bottom corners square, a vertical gradient; lay it out to the bottom edge of the screen.
Item {
    id: root

    clip: true

    Rectangle {
        // Taller by the radius so that the bottom corners fall outside and stay square.
        width: parent.width
        height: parent.height + radius
        radius: 15
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: ColorResource.bottomCardG1 }
            GradientStop {
                position: root.height > 0 ? root.height / (root.height + 15) : 1
                color: ColorResource.bottomCardG2
            }
        }
    }
}
