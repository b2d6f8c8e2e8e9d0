import QtQuick
import Lumotales

// The narration player as the story screen presents it: over the screen, with the story's
// own player model. The test sets the addresses, then presents it.
Item {
    width: 390
    height: 844

    property url coverURL
    property url narrationURL
    readonly property AudioPlayerVM player: model

    function present() { cover.active = true }

    AudioPlayerVM { id: model }

    Loader {
        id: cover
        anchors.fill: parent
        active: false
        sourceComponent: AudioPlayerView {
            audioPlayerVM: model
            title: "The Sleepy Bear Who Said Goodnight to the Whole Forest"
            imageURL: coverURL
            audioURL: narrationURL
            onClosed: cover.active = false
        }
    }
}
