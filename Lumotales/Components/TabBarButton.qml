import QtQuick
import Lumotales

// One tab-bar item: the tab's picture and title.
BottomBarButton {
    property int tab: Enums.TabBarTab.storyLibrary

    name: TabBarItems.title(tab)
    imageResource: TabBarItems.imageResource(tab)
}
