pragma Singleton
import QtQuick

// What a screen shows where, for the window tests that check layouts at several window sizes:
// its texts, fields and controls, and their rectangles.
QtObject {
    function isText(item) {
        return item.textFormat !== undefined || item.cursorPosition !== undefined
    }

    // A Text's rectangle is its text as laid out; a field's and a control's their box.
    function boxOf(item, root) {
        if (item.textFormat !== undefined && item.contentWidth !== undefined) {
            var align = item.effectiveHorizontalAlignment
            var x = align === Text.AlignRight ? item.width - item.contentWidth
                  : align === Text.AlignHCenter ? (item.width - item.contentWidth) / 2 : 0
            var y = item.verticalAlignment === Text.AlignVCenter ? (item.height - item.contentHeight) / 2
                  : item.verticalAlignment === Text.AlignBottom ? item.height - item.contentHeight : 0
            return item.mapToItem(root, x, y, item.contentWidth, item.contentHeight)
        }
        return item.mapToItem(root, 0, 0, item.width, item.height)
    }

    // The visible items under `item` that `accepts` takes (none under a hidden or transparent
    // one), each with its rectangle in `root` (`rect`, see boxOf) and its box there (`box`).
    function readables(item, root, accepts, list) {
        list = list || []
        for (var i = 0; i < item.children.length; ++i) {
            var c = item.children[i]
            if (!c.visible || c.opacity === 0)
                continue
            if (accepts(c))
                list.push({ item: c, rect: boxOf(c, root), box: c.mapToItem(root, 0, 0, c.width, c.height) })
            readables(c, root, accepts, list)
        }
        return list
    }

    // A control as the background's stars take one: it takes the keyboard, or taps.
    function isControl(item) {
        if (item.focusPolicy !== undefined || item.activeFocusOnTab)
            return true
        for (var i = 0; i < item.resources.length; ++i)
            if (String(item.resources[i]).indexOf("TapHandler") === 0)
                return true
        return false
    }

    // The visible texts, fields and controls on the screen `root` (what the background's moon
    // and stars keep clear of), with their rectangles in it.
    function skyReadables(root) {
        return readables(root, root, function(c) {
            if (!isText(c) && !(isControl(c) && c.width > 0 && c.height > 0))
                return false
            var r = boxOf(c, root)
            return r.width > 0 && r.height > 0
        })
    }

    // The stars of the screen's background under `item` (not those of a bar's band of sky).
    function mainStars(item) {
        for (var i = 0; i < item.children.length; ++i) {
            var c = item.children[i]
            if (c.objectName === "skyBand")
                continue
            if (c.objectName === "stars")
                return c
            var found = mainStars(c)
            if (found)
                return found
        }
        return null
    }

    // The first of the shown `stars` that meets a text or control of the screen `root`, or "".
    function starConflict(root, stars) {
        var items = skyReadables(root)
        var boxes = stars.shownBoxes()
        for (var s = 0; s < boxes.length; ++s) {
            var b = stars.mapToItem(root, boxes[s].x, boxes[s].y, boxes[s].width, boxes[s].height)
            for (var k = 0; k < items.length; ++k)
                if (intersects(b, items[k].rect))
                    return "a star at " + Math.round(b.x) + "," + Math.round(b.y) + " meets " + describe(items[k].item)
        }
        return ""
    }

    // What the `moon` meets among `items` (entries of readables()), or "": a moon placed for
    // the screen as it is now, hidden (unless it `mustShow`) or of a real size that meets
    // nothing.
    function moonConflict(root, moon, items, mustShow) {
        if (!moon.parent.settled)
            return "the moon waits for its place"
        if (!moon.visible)
            return mustShow ? "the moon finds no place" : ""
        var m = moon.mapToItem(root, 0, 0, moon.width, moon.height)
        if (m.width < 48)
            return "a moon " + Math.round(m.width) + " px wide"
        for (var i = 0; i < items.length; ++i)
            if (intersects(m, items[i].rect))
                return "the moon at " + box(m) + " meets " + describe(items[i].item) + " at " + box(items[i].rect)
        return ""
    }

    // A rectangle as a failure gives it: "x,y wxh".
    function box(r) {
        return Math.round(r.x) + "," + Math.round(r.y) + " " + Math.round(r.width) + "x" + Math.round(r.height)
    }

    function intersects(a, b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
    }

    // An item as a failure names it.
    function describe(item) {
        var name = item.objectName || (item.text === undefined ? "" : String(item.text).trim())
        return (name || item.toString()).substring(0, 40)
    }
}
