import QtQuick
import Lumotales

// The narration presenter for a story without a usable narration address.
Item {
    width: 390
    height: 844

    AudioPlayerVM { id: model }

    StoryAudioPlayer {
        anchors.fill: parent
        audioPlayerVM: model
        title: "The Moon Boat"
        storyImageURL: ""
        storyAudioURL: ""
        generatedAudioUrlString: ""
    }
}
