import QtQuick
import Lumotales

StoryLibraryTab {
    width: 390
    height: 844
}
