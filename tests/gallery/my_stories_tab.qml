import QtQuick
import Lumotales

MyStoriesTab {
    width: 390
    height: 844
}
