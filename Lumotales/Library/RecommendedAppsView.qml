import QtQuick
import Lumotales

// The page of the maker's other apps over the whole window: the web page of
// OutgoingLinks.recommendedAppsURL with the close button at the top trailing corner. Close
// (or Escape) emits dismissRequested(); the presenter closes the page and clears
// UserVM.showRecommendedApps.
//
// The page is shown only over https, with nothing of the app exposed to it; the web engine
// refuses addresses whose certificate it cannot verify. A link inside the page that leaves
// https is not followed: the page goes back to the showcase.
FocusScope {
    id: root
    objectName: "recommendedAppsView"

    signal dismissRequested()

    readonly property alias web: web
    readonly property alias closeButton: headerBar.closeButton

    focus: true
    Keys.onEscapePressed: root.dismissRequested()

    Rectangle {
        anchors.fill: parent
        color: ColorResource.textDarkBlue
    }

    WebView {
        id: web
        anchors.fill: parent
        url: OutgoingLinks.recommendedAppsURL
        showsReloadButton: true
    }

    // Stops whatever the page starts to load that is not an https address.
    Connections {
        target: web.webView
        ignoreUnknownSignals: true
        function onLoadingChanged(loadRequest) {
            // 0: the load has started.
            if (loadRequest.status === 0 && !WebPagePolicy.allowed(loadRequest.url)) {
                web.webView.stop()
                web.reload()
            }
        }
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
