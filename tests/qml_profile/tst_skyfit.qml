import QtQuick
import QtTest
import Lumotales
import LumotalesTest

// The background's moon and stars on the Profile tab and the account screens at several
// window sizes: the moon meets no text or control, and no star, sparkle or far light sits on
// one, the buttons of the bar laid over the tab's content included.
Item {
    id: window
    width: 1280
    height: 1024

    Component { id: profileTab; ProfileTab {} }
    Component { id: namePage; ProfileEditNameView {} }
    Component { id: emailPage; ProfileEditEmailView {} }
    Component { id: passwordPage; ProfileEditPasswordView {} }
    Component { id: manageChildrenPage; ProfileManageChildrenView {} }

    WindowTestCase {
        name: "ProfileSkyFit"

        function initTestCase() {
            verify(TestWorld.signIn([child("C1", "Mia", 1, 1)], { selectedId: "C1", fields: { name: "Sam" } }),
                   "signed in")
        }

        function sizes() {
            return [
                { tag: "smallest window", width: 320, height: 560 },
                { tag: "phone", width: 390, height: 844 },
                { tag: "tall phone", width: 430, height: 932 },
                { tag: "tablet", width: 768, height: 1024 },
                { tag: "landscape", width: 1024, height: 600 },
                { tag: "wide", width: 1280, height: 800 }
            ]
        }

        // The screens, each with the button of the bar over its content and the sizes where it
        // has no room for the moon.
        function screens() {
            var phones = ["smallest window", "phone", "tall phone"]
            return [
                { name: "Profile", component: profileTab, overlay: "musicButton", noRoom: [] },
                { name: "name", component: namePage, overlay: "closeButton", noRoom: ["smallest window"] },
                { name: "e-mail address", component: emailPage, overlay: "closeButton", noRoom: phones },
                { name: "password", component: passwordPage, overlay: "closeButton", noRoom: phones },
                { name: "Manage Children", component: manageChildrenPage, overlay: "closeButton",
                  noRoom: ["smallest window"] }
            ]
        }

        function test_moonAndStarsKeepClear_data() {
            var list = []
            var all = sizes()
            var kinds = screens()
            for (var i = 0; i < kinds.length; ++i)
                for (var j = 0; j < all.length; ++j)
                    list.push({ tag: kinds[i].name + ", " + all[j].tag, component: kinds[i].component,
                                overlay: kinds[i].overlay, width: all[j].width, height: all[j].height,
                                moon: kinds[i].noRoom.indexOf(all[j].tag) < 0 })
            return list
        }

        function test_moonAndStarsKeepClear(data) {
            var root = createTemporaryObject(data.component, window, { width: data.width, height: data.height })
            verify(root)
            var moon = findChild(root, "moon")
            verify(moon, "the screen has the moon")
            // Layouts settle and the moon finds its place; the stars find theirs each frame. The
            // content lies at the top: the bar's band of sky is away, and its button lies
            // straight over the screen's sky. The moon is judged once it is placed for the
            // screen as it is then; where there is room, it shows.
            waitForNoProblem(function() {
                var items = ScreenItems.skyReadables(root)
                if (items.length < 2)
                    return "the screen has no texts and controls yet"
                if (!items.some(function(entry) { return entry.item.objectName === data.overlay }))
                    return data.overlay + " is not kept clear of"
                return ScreenItems.moonConflict(root, moon, items, data.moon)
            })
            verify(!findChild(root, "skyBand").visible, "the band of sky is away")

            var stars = ScreenItems.mainStars(root)
            verify(stars, "the screen has the stars")
            waitForNoProblem(function() { return stars.shownCount > 3 ? "" : "stars out: " + stars.shownCount })
            // The stars are placed again on the next frames if anything still moved.
            waitForNoProblem(function() { return ScreenItems.starConflict(root, stars) })
        }
    }
}
