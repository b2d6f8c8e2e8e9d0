import QtQuick
import QtTest
import Lumotales

// The moon's `settled` turns false as soon as a change asks for a new place, so whatever binds
// to it never takes an old place for the screen as it is now.
Item {
    id: window
    width: 400
    height: 600

    Component {
        id: skyComponent
        Item {
            property alias sky: sky
            property alias block: block
            property alias cover: cover
            width: 400
            height: 600
            SkyMoon {
                id: sky
                anchors.fill: parent
                keepClear: [block, cover]
            }
            Rectangle { id: block; x: 0; y: 300; width: 100; height: 40 }
            // Hidden where the moon goes first, the trailing top corner.
            Rectangle { id: cover; visible: false; x: parent.width - width; width: 150; height: 150 }
        }
    }

    TestCase {
        name: "SkyMoon"
        when: windowShown

        function overlaps(rect, item) {
            return rect.x < item.x + item.width && item.x < rect.x + rect.width && rect.y < item.y + item.height
                   && item.y < rect.y + rect.height
        }

        function meets(rect, item) { return item.visible && overlaps(rect, item) }

        function test_aChangeUnsettlesTheMoonAtOnce_data() {
            return [
                { tag: "a kept item moves onto it",
                  change: function(s) { s.block.x = s.sky.moonRect.x; s.block.y = s.sky.moonRect.y } },
                { tag: "a kept item grows over it", change: function(s) { s.block.y = 0; s.block.width = s.width } },
                { tag: "a hidden item over it shows", change: function(s) { s.cover.visible = true } },
                { tag: "its area narrows", change: function(s) { s.width = 160 } },
                { tag: "its lowest top changes", change: function(s) { s.sky.lowestTop = 0.2 } }
            ]
        }

        function test_aChangeUnsettlesTheMoonAtOnce(data) {
            var scene = createTemporaryObject(skyComponent, window)
            verify(scene)
            var sky = scene.sky
            tryVerify(function() { return sky.settled && sky.shown }, 3000, "the moon is placed")
            verify(overlaps(sky.moonRect, scene.cover), "the hidden item lies where the moon is")
            data.change(scene)
            verify(!sky.settled, "a new place is waited for")
            tryVerify(function() { return sky.settled }, 3000, "the moon is placed again")
            var moon = sky.moonRect
            verify(!sky.shown || (moon.x + moon.width <= scene.width && !meets(moon, scene.block)
                                  && !meets(moon, scene.cover)),
                   "the new place is clear: " + JSON.stringify(moon))
        }
    }
}
