import QtQuick
import QtTest
import Lumotales

Item {
    width: 200
    height: 200

    BGMusicButton { id: button }

    TestCase {
        name: "BGMusicButton"
        when: windowShown

        function test_eachTapInvertsTheSettingOnce() {
            UserDefaults.isBackgroundMusicEnabled = true
            var writes = 0
            var counter = function() { ++writes }
            UserDefaults.isBackgroundMusicEnabledChanged.connect(counter)
            compare(button.imageResource, ImageResource.musicIcon)
            mouseClick(button)
            compare(UserDefaults.isBackgroundMusicEnabled, false)
            compare(writes, 1)
            compare(button.imageResource, ImageResource.musicSlashedIcon)
            mouseClick(button)
            compare(UserDefaults.isBackgroundMusicEnabled, true)
            compare(writes, 2)
            compare(button.imageResource, ImageResource.musicIcon)
            UserDefaults.isBackgroundMusicEnabledChanged.disconnect(counter)
        }
    }
}
