import QtQuick
import Lumotales

// The home screen's tab bar at the bottom of a phone-sized page, one bar per selected tab.
GalleryPage {
    id: page
    title: "Tab bar"
    height: 720

    Repeater {
        model: 4

        Column {
            required property int index
            width: parent.width
            spacing: 6

            Text {
                text: TabBarItems.title(index) + " selected"
                color: KitColors.onSky
                font: TextStyle.font(TextStyle.footnote, Font.Medium)
            }
            // Each bar reads the shared selection; this one's is fixed.
            Item {
                x: -24
                width: page.width
                height: bar.implicitHeight
                TabBar {
                    id: bar
                    width: parent.width
                    height: implicitHeight
                    selectedTab: index
                }
            }
        }
    }
}
