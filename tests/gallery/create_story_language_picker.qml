import QtQuick
import Lumotales

StoryLanguagePicker {
    width: 390
    height: 844
}
