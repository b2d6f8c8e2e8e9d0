import QtQuick
import QtTest
import Lumotales
import LumotalesTest

// Start-up on each data folder the app cannot use, through the window's root.
Item {
    id: window
    width: 390
    height: 844

    Component {
        id: rootComponent
        AppRoot { anchors.fill: parent }
    }

    TextMetrics { id: metrics }

    WindowTestCase {
        name: "StartupScreen"

        function showRoot() {
            var root = createTemporaryObject(rootComponent, window)
            verify(root)
            return root
        }

        // The words of `edit` that a line break cuts though they would fit on a line of their
        // own, or that begin on a line with room left for nothing of them before the cut.
        function wordsCutNeedlessly(edit) {
            var text = edit.text
            var blank = /\s/
            metrics.font = edit.font
            var lineOf = function(i) { return edit.positionToRectangle(i).y }
            var cut = []
            for (var i = 1; i < text.length; ++i) {
                if (lineOf(i) <= lineOf(i - 1) || blank.test(text[i - 1]))
                    continue
                var start = i
                while (start > 0 && !blank.test(text[start - 1]))
                    --start
                var end = i
                while (end < text.length && !blank.test(text[end]))
                    ++end
                var word = text.substring(start, end).replace(/\u2060/g, "")
                metrics.text = word
                var startsItsLine = start === 0 || lineOf(start) > lineOf(start - 1)
                if (metrics.advanceWidth <= edit.width || !startsItsLine)
                    cut.push(word)
            }
            return cut
        }

        function test_badFolder_data() {
            return StartupFixture.names().map(function(name) { return { tag: name, name: name } })
        }

        function test_badFolder(data) {
            var culprit = StartupFixture.start(data.name)
            verify(StartupCheck.hasProblem)
            var root = showRoot()
            tryVerify(function() { return root.screen && root.screen.objectName === "startupErrorView" })
            var view = root.screen
            var title = findChild(view, "title")
            var message = findChild(view, "message")
            var advice = findChild(view, "advice")
            compare(title.text, StartupCheck.title)
            // Shown as they are, with nothing but joiners that keep words whole added.
            compare(message.text.replace(/\u2060/g, ""), StartupCheck.message)
            compare(advice.text.replace(/\u2060/g, ""), StartupCheck.advice)
            verify(StartupCheck.message.indexOf(culprit) >= 0, StartupCheck.message)
            verify(StartupCheck.advice.indexOf("--data-dir") >= 0, StartupCheck.advice)
            // The texts wrap inside the window between words; a long path breaks only where it
            // can't fit on a line.
            verify(message.width <= window.width && message.contentWidth <= message.width + 1)
            verify(advice.contentWidth <= advice.width + 1)
            compare(wordsCutNeedlessly(message), [])
            compare(wordsCutNeedlessly(advice), [])
            compare(message.Accessible.name, StartupCheck.message)
            compare(advice.Accessible.name, StartupCheck.advice)
            // On X11, text selected with the mouse is offered as the selection: the text itself.
            if (StartupFixture.hasSelection()) {
                tryVerify(function() { return message.height >= message.contentHeight }, 3000,
                          "the layout gives the text its lines")
                var start = message.positionToRectangle(message.text.indexOf("/"))
                var y = start.y + start.height / 2
                mousePress(message, start.x + 1, y)
                mouseMove(message, message.width / 2, y)
                mouseMove(message, message.width - 1, y)
                mouseRelease(message, message.width - 1, y)
                verify(message.selectedText.indexOf("\u2060") >= 0, "the selection holds joiners on the screen")
                compare(StartupFixture.selectionText(), message.selectedText.replace(/\u2060/g, ""))
                message.deselect()
            }
            // A copy of the text is the text itself.
            message.selectAll()
            message.copy()
            compare(StartupFixture.clipboardText(), StartupCheck.message)
            message.deselect()
            // The path can be taken along. (A click soon after the last case's, at the same
            // place, would be a double click.)
            wait(Qt.styleHints.mouseDoubleClickInterval + 50)
            mouseClick(findChild(view, "copyPathButton"))
            compare(StartupFixture.clipboardText(), culprit)
            verify(StartupFixture.unchanged(), "the file or folder is as it was")
        }

        function test_goodFolderShowsTheApp() {
            verify(StartupFixture.startWithAGoodFolder())
            verify(!StartupCheck.hasProblem)
            var root = showRoot()
            tryVerify(function() { return root.screen && root.screen.objectName === "contentView" })
        }
    }
}
