import QtQuick
import Lumotales

// A story's cover in a rounded square: the picture filling the square (cropped), a ring
// while it loads, or the book symbol when there is no picture or it could not be loaded.
Item {
    id: root

    // Empty: no picture, the placeholder shows.
    property url source
    property real radius: 15

    readonly property bool isLoaded: picture.status === Image.Ready

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0.5, 0.5, 0.5, 0.1)
        antialiasing: true
    }

    // Loads the picture; the canvas draws it inside the rounded corners.
    Image {
        id: picture
        visible: false
        source: root.source
        asynchronous: true
        cache: true
        onStatusChanged: canvas.requestPaint()
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        visible: root.isLoaded
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!root.isLoaded || width <= 0 || height <= 0)
                return
            const r = Math.min(root.radius, width / 2, height / 2)
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, r, r)
            ctx.clip()
            // Cropped to the square's proportions, centred.
            const iw = picture.implicitWidth, ih = picture.implicitHeight
            const scale = Math.max(width / iw, height / ih)
            const sw = width / scale, sh = height / scale
            ctx.drawImage(picture, (iw - sw) / 2, (ih - sh) / 2, sw, sh, 0, 0, width, height)
        }
    }

    LoadingIndicator {
        anchors.centerIn: parent
        size: Math.min(44, root.width / 3)
        color: "white"
        isLoading: picture.status === Image.Loading
        visible: isLoading
    }

    SymbolIcon {
        anchors.fill: parent
        anchors.margins: 50
        visible: root.source.toString() === "" || picture.status === Image.Error
        name: "magazine.fill"
        color: Qt.rgba(0.5, 0.5, 0.5, 0.7)
    }
}
