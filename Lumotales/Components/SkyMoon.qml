import QtQuick
import Lumotales

// The background's moon, placed in this item's area clear of the `keepClear` items (a
// screen's headings, fields and groups); hidden when no spot is free. Put it where it should
// move with the content, for example inside a scrolling view.
Item {
    id: root

    // Items the moon never sits behind.
    property alias keepClear: placement.keepClear
    // How far down the item (a part of its height) the moon's top may go.
    property real lowestTop: 0.45
    readonly property rect moonRect: placement.rect
    readonly property bool shown: placement.shown
    readonly property bool settled: placement.settled

    MoonPlacement {
        id: placement
        area: root
        lowestTop: root.lowestTop
    }

    TintedImage {
        objectName: "moon"
        visible: placement.shown
        x: placement.rect.x
        y: placement.rect.y
        width: placement.rect.width
        height: placement.rect.height
        source: ImageResource.url("main-BG-moon")
    }
}
