import QtQuick
import Lumotales

// The loading screen at the cover step of a request.
StoryGeneratorLoadingView {
    width: 390
    height: 844
    generator: QtObject {
        property int loadingType: 1
        property bool hasLoadingType: true
    }
}
