import QtQuick
import QtTest
import LumotalesTest
import Lumotales

// Every sign-in screen at several window sizes: the background's moon meets no text, field
// or control, no star sits on one, nothing runs past the window's sides, the texts of the
// landing screen stay above its card, and on a wide window the content keeps a readable
// width.
Item {
    id: window
    width: 1280
    height: 1024

    Component {
        id: authComponent
        AuthView {}
    }
    Component {
        id: verificationComponent
        EmailVerificationView {}
    }

    WindowTestCase {
        name: "ScreenFit"

        function init() {
            UserVM.clearFormFields()
            UserVM.alert.acknowledge()
        }

        function sizes() {
            return [
                { tag: "smallest window", width: 320, height: 560, moon: false },
                { tag: "phone", width: 390, height: 844, moon: true },
                { tag: "tall phone", width: 430, height: 932, moon: true },
                { tag: "tablet", width: 768, height: 1024, moon: true },
                { tag: "landscape", width: 1024, height: 600, moon: false },
                { tag: "wide", width: 1280, height: 800, moon: true }
            ]
        }

        function screenRows() {
            var screens = [
                { name: "landing", screen: Enums.AuthScreen.Home },
                { name: "sign-in", screen: Enums.AuthScreen.Signin },
                { name: "sign-up", screen: Enums.AuthScreen.Signup },
                { name: "password reset", screen: Enums.AuthScreen.ResetPassword },
                { name: "verification", screen: -1 }
            ]
            var rows = []
            var all = sizes()
            for (var i = 0; i < screens.length; ++i)
                for (var j = 0; j < all.length; ++j)
                    rows.push({ tag: screens[i].name + ", " + all[j].tag, screen: screens[i].screen,
                                width: all[j].width, height: all[j].height, moon: all[j].moon })
            return rows
        }

        function show(data) {
            var root
            if (data.screen < 0) {
                root = createTemporaryObject(verificationComponent, window, { width: data.width, height: data.height })
            } else {
                root = createTemporaryObject(authComponent, window,
                                             { width: data.width, height: data.height, authScreen: data.screen })
            }
            verify(root)
            // Layouts settle and the moon finds its place after them.
            waitForRendering(root)
            wait(50)
            return root
        }

        function isControl(item) { return item.focusPolicy !== undefined }

        // Visible texts, entries and controls under `item`, with their rectangles in `root`.
        function readablesOf(item, root) {
            return ScreenItems.readables(item, root, function(c) {
                return (ScreenItems.isText(c) || isControl(c)) && c.width > 0 && c.height > 0
            })
        }

        function test_moonNeverMeetsTextAndNothingRunsPastTheSides_data() { return screenRows() }

        function test_moonNeverMeetsTextAndNothingRunsPastTheSides(data) {
            var root = show(data)
            var screen = data.screen < 0 ? root : root.currentScreen
            var items = readablesOf(screen, root)
            verify(items.length > 4, "the screen has texts and controls")

            var moon = findChild(screen, "moon")
            verify(moon, "the screen has the moon")
            // Where there is room, the moon is there; where there is none, it hides.
            if (data.moon)
                tryVerify(function() { return moon.visible }, 3000, "the moon finds a place")
            waitForNoProblem(function() { return ScreenItems.moonConflict(root, moon, readablesOf(screen, root)) })
            for (var j = 0; j < items.length; ++j) {
                var r = items[j].box
                verify(r.x >= -0.5 && r.x + r.width <= data.width + 0.5,
                       ScreenItems.describe(items[j].item) + " runs past the sides: " + r.x + " to " + (r.x + r.width))
            }
        }

        // No star, sparkle or far light sits on a text or control of the screen, a bar's button
        // laid over the screen's content included.
        function test_starsKeepClear_data() { return screenRows() }

        function test_starsKeepClear(data) {
            var root = show(data)
            var screen = data.screen < 0 ? root : root.currentScreen
            var stars = ScreenItems.mainStars(screen)
            verify(stars, "the screen has the stars")
            waitForNoProblem(function() { return stars.shownCount > 3 ? "" : "stars out: " + stars.shownCount })
            // The stars are placed again on the next frames if anything still moved.
            waitForNoProblem(function() { return ScreenItems.starConflict(screen, stars) }, 3000, "no star on a text or control")
        }

        function test_landingTextsStayAboveTheCard_data() { return sizes() }

        function test_landingTextsStayAboveTheCard(data) {
            var root = show({ screen: Enums.AuthScreen.Home, width: data.width, height: data.height })
            var home = root.currentScreen
            var homeCard = control(home, "authCard")
            var card = homeCard.mapToItem(root, 0, 0, homeCard.width, homeCard.height)
            var items = readablesOf(home, root)
            var above = 0
            for (var i = 0; i < items.length; ++i) {
                var inCard = false
                for (var p = items[i].item; p; p = p.parent)
                    if (p === homeCard) inCard = true
                if (inCard)
                    continue
                ++above
                verify(items[i].box.y + items[i].box.height <= card.y + 0.5,
                       ScreenItems.describe(items[i].item) + " runs under the card")
            }
            verify(above >= 3, "title, subtitle and greeting")
        }

        function test_contentKeepsAReadableWidth_data() {
            return [
                { tag: "sign-in", screen: Enums.AuthScreen.Signin, control: "emailField" },
                { tag: "sign-up", screen: Enums.AuthScreen.Signup, control: "nameField" },
                { tag: "password reset", screen: Enums.AuthScreen.ResetPassword, control: "emailField" },
                { tag: "landing", screen: Enums.AuthScreen.Home, control: "signUpButton" }
            ]
        }

        function test_contentKeepsAReadableWidth(data) {
            var root = show({ screen: data.screen, width: 1280, height: 800 })
            var control = findChild(root.currentScreen, data.control)
            verify(control)
            verify(control.width <= TextStyle.readableWidth + 0.5, "at most a readable width: " + control.width)
            verify(control.width >= TextStyle.readableWidth - 0.5, "and all of it")
            var centre = control.mapToItem(root, control.width / 2, 0).x
            fuzzyCompare(centre, 640, 1)
        }
    }
}
