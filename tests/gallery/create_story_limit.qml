import QtQuick
import Lumotales

StoryGenDailyLimitReachedView {
    width: 390
    height: 844
}
