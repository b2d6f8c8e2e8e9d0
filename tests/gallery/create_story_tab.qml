import QtQuick
import Lumotales

StoryGeneratorTab {
    width: 390
    height: 844
}
