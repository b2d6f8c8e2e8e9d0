import QtQuick
import Lumotales

// The page of the maker's other apps over the whole window: the web page of
// OutgoingLinks.recommendedAppsURL with the close button at the top trailing corner. Close
// (or Escape) emits dismissRequested(); the presenter closes the page and clears
// UserVM.showRecommendedApps.
//
// The page is shown only over https, with nothing of the app exposed to it; the web engine
// refuses addresses whose certificate it cannot verify. Nothing but https leaves the page: a
// navigation elsewhere is refused before it is sent and the showcase stays (WebView). Offline
// the page says it could not be loaded and offers to try again.
FocusScope {
    id: root
    objectName: "recommendedAppsView"

    signal dismissRequested()

    focus: true
    Keys.onEscapePressed: root.dismissRequested()

    Rectangle {
        anchors.fill: parent
        color: ColorResource.textDarkBlue
    }

    WebView {
        id: web
        objectName: "web"
        anchors.fill: parent
        url: OutgoingLinks.recommendedAppsURL
        showsReloadButton: true
        keepClear: [headerBar.closeButton]
    }

    LibraryHeaderBar {
        id: headerBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        showsMusicButton: false
        showsCloseButton: true
        // The page stays usable under the band; only the button takes taps.
        blocksInput: false
        onCloseClicked: root.dismissRequested()
    }
}
