import QtQuick
import QtTest

// A test case of screens in a window, with the helpers the window tests share: finding a
// control by its objectName, typing into a field, waiting for a screen, popups, the keyboard
// focus, and a child's stored fields.
TestCase {
    when: windowShown

    // The window root's ContentView, whose screens the waiting helpers below follow.
    property Item appContent: null

    // The control named `name` under `parent`; the test fails without one.
    function control(parent, name) {
        var found = findChild(parent, name)
        verify(found, name + " exists")
        return found
    }

    // The control named `name` under `parent` once it appears (within `timeout` ms).
    function waitForControl(parent, name, timeout) {
        tryVerify(function() { return findChild(parent, name) !== null }, timeout || 3000, name + " is on screen")
        return findChild(parent, name)
    }

    // Calls `check` until it answers "" (all is well), for up to `timeout` ms (3000 without
    // it); fails with what it answered last, after `what` when given.
    function waitForNoProblem(check, timeout, what) {
        var deadline = Date.now() + (timeout || 3000)
        var problem = check()
        while (problem !== "" && Date.now() < deadline) {
            wait(50)
            problem = check()
        }
        verify(problem === "", what ? what + ": " + problem : problem)
    }

    // Types `text` key by key where the focus is.
    function type(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // Clicks a field (at `x`, `y` when given), waits for its entry to take the focus, selects
    // what it holds and types `text` over it (an empty text deletes it).
    function typeInto(field, text, x, y) {
        if (x === undefined)
            mouseClick(field)
        else
            mouseClick(field, x, y)
        var input = field.input !== undefined ? field.input : field
        tryVerify(function() { return input.activeFocus }, 1000, "the field takes the focus")
        input.selectAll()
        if (text === "")
            keyClick(Qt.Key_Delete)
        type(text)
    }

    // Waits until `current()` returns an item named `name`, which it returns.
    function waitForScreen(current, name, timeout) {
        tryVerify(function() {
            var screen = current()
            return screen !== null && screen !== undefined && screen.objectName === name
        }, timeout || 5000, "shows " + name)
        return current()
    }

    // The screen the window's root shows: onboarding, the sign-in screens or the signed-in root.
    function rootScreen() {
        return appContent ? appContent.screen : null
    }

    function waitForRootScreen(name, timeout) {
        return waitForScreen(rootScreen, name, timeout)
    }

    // The screen the signed-in root shows; null while the window's root shows another.
    function signedInScreen() {
        var root = rootScreen()
        return root && root.objectName === "loggedInUserView" ? root.screen : null
    }

    // Signing in may take a while on a busy machine.
    function waitForSignedInScreen(name, timeout) {
        return waitForScreen(signedInScreen, name, timeout || 10000)
    }

    // The sign-in screen named `name` once it shows and has stopped moving.
    function waitForAuthScreen(name, timeout) {
        var auth = waitForRootScreen("authView")
        tryVerify(function() {
            return auth.currentScreen && auth.currentScreen.objectName === name && !findChild(auth, "authStack").busy
        }, timeout || 3000, "the sign-in screens show " + name)
        return auth.currentScreen
    }

    // The popup of a PopupAlert, which opens and closes ("popupAlert"; its card is popup.card).
    function popupCard(popup) {
        return control(popup, "popupAlert")
    }

    // Waits until the PopupAlert `popup` is open, and checks its title when one is given.
    function waitForPopup(popup, title, timeout) {
        tryCompare(popupCard(popup), "opened", true, timeout || 5000)
        if (title !== undefined)
            compare(popup.title, title)
    }

    // Closes a PopupAlert with its close control and waits until it has gone; a success's popup
    // may take its screen along.
    function closePopup(popup) {
        var card = popupCard(popup)
        mouseClick(waitForControl(popup.card, "closeButton"))
        tryVerify(function() { return !card || !card.visible }, 5000, "the popup closes")
    }

    // Scrolls `flickable` until `item` is in view, then clicks it.
    function clickInFlickable(flickable, item) {
        var at = item.mapToItem(flickable.contentItem, 0, 0)
        flickable.contentY = Math.max(0, Math.min(at.y - 120, flickable.contentHeight - flickable.height))
        mouseClick(item)
    }

    // The name of the control that holds the keyboard focus: the nearest name from the focused
    // item up (a field's entry counts as its row); "" without one.
    function focusName() {
        for (var item = Window.activeFocusItem; item; item = item.parent) {
            if (item.objectName !== "")
                return item.objectName
        }
        return ""
    }

    // The names (see focusName) of the items that `count` presses of Tab, or of `key`, reach
    // from the focus, or from `start` when given (which takes the focus first).
    function tabOrder(count, start, key) {
        if (start)
            start.forceActiveFocus()
        var names = []
        for (var i = 0; i < count; ++i) {
            keyClick(key || Qt.Key_Tab)
            names.push(focusName())
        }
        return names
    }

    // Presses Tab until `target` has the focus: an item, or a name as focusName() gives it.
    // Fails when `limit` presses (20 without it) do not get there.
    function tabTo(target, limit) {
        var named = typeof target === "string"
        for (var i = 0; i < (limit || 20); ++i) {
            keyClick(Qt.Key_Tab)
            if (named ? focusName() === target : target.activeFocus)
                return
        }
        fail("Tab never reaches " + (named ? target : target.objectName || target))
    }

    // A child as an account document stores it.
    function child(id, name, genderKey, picKey) {
        return { "id": id, "name": name, "genderKey": genderKey, "profilePicKey": picKey }
    }
}
