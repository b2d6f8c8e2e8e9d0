import QtQuick
import Lumotales

// An embedded web page for one https address, fixed when the view is made. Nothing of the
// app is exposed to the page, and nothing but https leaves it (NativeWebView). The reload
// button (and reload()) loads the original address again, also after following links inside
// the page. A page that could not be loaded says so and offers to try again. Escape asks its
// owner to close it (closeRequested).
Item {
    id: root

    // The page to show; only an https address loads, and a later change is not followed.
    property url url
    // Shows the floating reload button.
    property bool showsReloadButton: true
    // What the screen lays over the page (a bar's buttons): the moon of the failure message
    // keeps clear of it.
    property list<Item> keepClear

    readonly property url pageAddress: _pageAddress
    // The view's type comes with the web engine, after the first page is asked for, so the
    // QML tools cannot know it here.
    // qmllint disable type
    readonly property url currentUrl: loader.item ? loader.item.url : ""
    readonly property bool loading: loader.item ? loader.item.loading : false
    // qmllint enable type

    property url _pageAddress

    // Escape inside the page; the screen that shows it closes it.
    signal closeRequested()

    Keys.onEscapePressed: event => {
        event.accepted = true
        root.closeRequested()
    }

    Component.onCompleted: {
        _pageAddress = WebPagePolicy.pageAddress(url)
        // The web engine loads with the first page shown, not with the app.
        if (String(_pageAddress) !== "" && WebEngine.prepare())
            loader.setSource(Qt.resolvedUrl("NativeWebView.qml"), { url: _pageAddress })
    }

    function reload() {
        var view = loader.item
        if (!view || String(_pageAddress) === "")
            return
        // qmllint disable type
        if (String(view.url) === String(_pageAddress))
            view.reload()
        else
            view.url = _pageAddress
        // qmllint enable type
    }

    WebPageLoad { id: pageLoad; objectName: "pageLoad" }

    Loader {
        id: loader
        anchors.fill: parent
        // The engine's own error page stays hidden behind the message.
        visible: !pageLoad.showsFailure
    }

    Connections {
        target: loader.item
        function onLoadingChanged(loadingInfo) {
            pageLoad.report(loadingInfo.status, loadingInfo.url, loadingInfo.errorString)
        }
    }

    LoadingIndicator {
        anchors.centerIn: parent
        visible: root.loading && !pageLoad.showsFailure
        isLoading: visible
        size: 50
        color: ColorResource.textYellow
    }

    // Offline, or the server did not answer: what happened, and a way to try again.
    Item {
        objectName: "loadFailure"
        anchors.fill: parent
        visible: pageLoad.showsFailure

        Background {
            anchors.fill: parent
            keepClear: {
                let items = [failureColumn]
                for (let i = 0; i < root.keepClear.length; ++i)
                    items.push(root.keepClear[i])
                return items
            }
            // The stars keep clear of what the screen lays over the page as well.
            starsScope: root.parent
        }

        Column {
            id: failureColumn
            anchors.centerIn: parent
            width: Math.min(parent.width - 60, 420)
            spacing: 20

            Text {
                objectName: "failureTitle"
                width: parent.width
                text: pageLoad.failureTitle
                color: ColorResource.textYellow
                font: TextStyle.font(TextStyle.title2, Font.Bold)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                objectName: "failureMessage"
                width: parent.width
                text: pageLoad.failureMessage
                color: ColorResource.textGray
                font: TextStyle.font(TextStyle.body, Font.Medium)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            GradientButton {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                maxWidth: -1
                text: pageLoad.retryTitle
                isLoading: pageLoad.retrying
                onClicked: root.reload()
            }
        }
    }

    ToolbarButton {
        objectName: "reloadButton"
        visible: root.showsReloadButton && String(root._pageAddress) !== "" && !pageLoad.showsFailure
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        iconString: "arrow.clockwise"
        onClicked: root.reload()
    }
}
