import QtQuick
import QtTest
import Lumotales
import LumotalesTest

// The Create Story tab as a parent uses it, in a window, against the embedded backend and
// the story backend double: writing a prompt and creating a story, the loading screen, the
// generator's popup, the daily-limit screen, the language picker and the child picker; and
// the loading screen on its own, driven by a scripted engine.
Item {
    id: window
    width: 390
    height: 844

    Component {
        id: tabComponent
        StoryGeneratorTab { anchors.fill: parent }
    }
    Component {
        id: loadingComponent
        StoryGeneratorLoadingView { anchors.fill: parent }
    }
    Component {
        id: sizedLoadingComponent
        StoryGeneratorLoadingView {}
    }

    WindowTestCase {
        name: "CreateStoryFlows"

        function init() {
            TestWorld.resetStoryCreation()
            UserDefaults.selectedChildAccountId = ""
        }

        // A tab for a signed-in parent with Mia (a girl) and Leo, Mia selected.
        function openTab() {
            verify(TestWorld.signIn([child("C1", "Mia", 1, 1), child("C2", "Leo", 0, 4)]))
            UserDefaults.selectedChildAccountId = "C1"
            var tab = createTemporaryObject(tabComponent, window)
            verify(tab)
            tryVerify(function() { return StoryGeneratorVM.networkMonitor.isConnected }, 2000, "online")
            return tab
        }

        // The rows on screen now (rows of an earlier draw may still await deletion).
        function suggestionRow(tab, i) {
            return control(tab, "suggestionRows").itemAt(i)
        }
        function suggestionIds(tab) {
            var ids = []
            for (var i = 0; i < control(tab, "suggestionRows").count; ++i)
                ids.push(suggestionRow(tab, i).suggestionId)
            return ids
        }

        function test_writeAPromptAndGenerate() {
            var tab = openTab()
            compare(control(tab, "title").text, "Create Story")
            compare(findChild(tab, "controller").personalizeLabelText, "Personalize this story to Mia")
            compare(findChild(tab, "controller").promptLabelText, "Create a story about a girl named Mia who...")
            compare(control(tab, "languageName").text, "English")
            verify(!control(tab, "keyboardButton").visible, "no keyboard on a desktop")
            var suggestions = control(tab, "suggestions")
            verify(suggestions.visible)
            compare(findChild(tab, "controller").suggestions.count, 3)

            typeInto(findChild(tab, "promptField"), "loves the moon.", 10, 10)
            compare(StoryGeneratorVM.storyPrompt, "loves the moon.")
            tryVerify(function() { return !suggestions.visible }, 2000, "the suggestions go")

            mouseClick(control(tab, "generateButton"))
            tryCompare(UserVM.navigation, "selectedTab", Enums.TabBarTab.MyStories, 15000)
            compare(UserVM.navigation.navPathCount, 1)
            var element = UserVM.navigation.navPathElement(0)
            compare(element.kind, "story")
            compare(element.cameFrom, Enums.StoryCameFrom.MyStories)
            compare(element.story.childId, "C1")
            compare(TestWorld.storedStoryIds(), [element.story.id])
            compare(TestWorld.storyPrompts(), ["Create a story about a girl named Mia who loves the moon."])
            compare(UserDefaults.dailyStoryGenCount, 1)
            compare(UserDefaults.alltimeStoryGenCount, 1)
            compare(UserDefaults.lastStoryGenDate, "2026-03-01")
            compare(StoryGeneratorVM.storyPrompt, "")
            tryVerify(function() { return !findChild(tab, "loadingCover").visible }, 2000, "the loading screen closed")
            verify(!popupCard(findChild(tab, "alertPopup")).visible, "a story that came back raises no popup")
        }

        // Keyboard only: Tab to the field, type, Tab on to the button, Enter.
        function test_keyboardOnly() {
            var tab = openTab()
            tab.forceActiveFocus()
            var field = findChild(tab, "promptField")
            tabTo(field, 8)
            keyClick("o"); keyClick("w"); keyClick("l"); keyClick("s")
            var button = control(tab, "generateButton")
            tabTo(button, 8)
            keyClick(Qt.Key_Return)
            tryCompare(UserVM.navigation, "selectedTab", Enums.TabBarTab.MyStories, 15000)
            compare(TestWorld.storyPrompts(), ["Create a story about a girl named Mia who owls"])
        }

        // While a request runs the loading screen stays whatever the user presses, shows the
        // steps, and the button starts nothing.
        function test_loadingScreenCannotBeClosed() {
            var tab = openTab()
            TestWorld.holdUploads(true)
            StoryGeneratorVM.storyPrompt = "finds a secret door."
            mouseClick(control(tab, "generateButton"))
            tryVerify(function() { return TestWorld.hasHeldUpload() }, 10000, "the cover is being uploaded")
            tryVerify(function() { return findChild(tab, "loadingCover").visible && findChild(tab, "loadingCover").item !== null })
            var loading = findChild(tab, "loadingCover").item
            tryCompare(control(loading, "stepLabel"), "text", "Saving Cover Image")
            verify(control(loading, "jokeQuestion").text.length > 0)
            verify(!control(tab, "generateButton").enabled)

            keyClick(Qt.Key_Escape)
            keyClick(Qt.Key_Back)
            mouseClick(window, 5, window.height - 5)
            mouseClick(window, window.width / 2, window.height / 2)
            wait(100)
            verify(findChild(tab, "loadingCover").visible, "the loading screen stays")
            verify(findChild(tab, "controller").showsLoadingScreen)
            compare(TestWorld.storyPrompts().length, 1)

            TestWorld.releaseUploads()
            tryVerify(function() { return !findChild(tab, "loadingCover").visible }, 10000, "the loading screen closes at the end")
            tryCompare(UserVM.navigation, "selectedTab", Enums.TabBarTab.MyStories, 5000)
        }

        // A failed request: the generator's popup shows over the tab once the loading screen
        // has gone; the prompt and the counters stay.
        function test_failurePopupAfterTheLoadingScreen() {
            var tab = openTab()
            TestWorld.failStories(true)
            StoryGeneratorVM.storyPrompt = "a dinosaur who loves to paint."
            UserDefaults.lastStoryGenDate = "2026-03-01"
            UserDefaults.dailyStoryGenCount = 4
            mouseClick(control(tab, "generateButton"))
            waitForPopup(findChild(tab, "alertPopup"), "Something went wrong", 10000)
            verify(!findChild(tab, "loadingCover").visible)
            compare(findChild(tab, "alertPopup").subtitle, "Failed to generate the story. Please try again later.")
            compare(StoryGeneratorVM.storyPrompt, "a dinosaur who loves to paint.")
            compare(UserDefaults.dailyStoryGenCount, 4)
            compare(UserVM.navigation.selectedTab, Enums.TabBarTab.StoryLibrary)
            closePopup(findChild(tab, "alertPopup"))
            verify(!StoryGeneratorVM.alert.shown)
        }

        // At ten stories today the tap opens the daily-limit screen; closing it is no new
        // visit of the tab: the suggestions and a freshly chosen language stay.
        function test_dailyLimitScreen() {
            var tab = openTab()
            UserDefaults.lastStoryGenDate = "2026-03-01"
            UserDefaults.dailyStoryGenCount = 10
            UserDefaults.alltimeStoryGenCount = 25
            StoryGeneratorVM.storyPrompt = "one more"
            StoryGeneratorVM.language = Enums.StoryLanguage.French
            var before = suggestionIds(tab)

            mouseClick(control(tab, "generateButton"))
            tryVerify(function() { return findChild(tab, "dailyLimitCover").visible && findChild(tab, "dailyLimitCover").item !== null })
            var limit = findChild(tab, "dailyLimitCover").item
            compare(control(limit, "title").text, "Daily Limit Reached.")
            compare(control(limit, "advice").text, "Please try creating a story tomorrow.")
            verify(!findChild(tab, "loadingCover").visible)
            mouseClick(control(limit, "closeButton"))
            tryVerify(function() { return !findChild(tab, "dailyLimitCover").visible })
            compare(TestWorld.storyPrompts().length, 0)
            compare(UserDefaults.dailyStoryGenCount, 10)
            compare(UserDefaults.alltimeStoryGenCount, 25)
            compare(suggestionIds(tab), before)
            compare(StoryGeneratorVM.language, Enums.StoryLanguage.French)
            compare(control(tab, "languageName").text, "Français")

            // Escape closes it too.
            mouseClick(control(tab, "generateButton"))
            tryVerify(function() { return findChild(tab, "dailyLimitCover").item !== null })
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return !findChild(tab, "dailyLimitCover").visible })
        }

        function test_languagePicker() {
            var tab = openTab()
            compare(StoryGeneratorVM.language, Enums.StoryLanguage.English)
            mouseClick(control(tab, "languageRow"))
            tryVerify(function() { return findChild(tab, "languagePickerCover").item !== null })
            var picker = findChild(tab, "languagePickerCover").item
            compare(control(picker, "heading").text, "Change Language")
            verify(control(picker, "languageRow0").isSelected)
            verify(!control(picker, "languageRow1").isSelected)

            mouseClick(control(picker, "languageRow1"))
            compare(StoryGeneratorVM.language, Enums.StoryLanguage.Spanish)
            tryVerify(function() { return !findChild(tab, "languagePickerCover").visible }, 5000, "the picker closes on the answer")
            compare(TestWorld.accountField("storyLanguageKey"), 1)
            compare(TestWorld.accountField("storyLanguageCode"), "es")
            compare(TestWorld.accountField("storyLanguageName"), "Spanish")
            compare(control(tab, "languageName").text, "Español")

            // The account now marks Spanish.
            mouseClick(control(tab, "languageRow"))
            tryVerify(function() { return findChild(tab, "languagePickerCover").item !== null })
            tryVerify(function() { return control(findChild(tab, "languagePickerCover").item, "languageRow1").isSelected })
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return !findChild(tab, "languagePickerCover").visible })
            compare(StoryGeneratorVM.language, Enums.StoryLanguage.Spanish, "closing is not a new visit")
        }

        // A picker closed while the account is being written: its late answer does not close
        // the picker opened after it.
        function test_lateLanguageAnswerLeavesTheNextPickerOpen() {
            var tab = openTab()
            TestWorld.holdUpdates(true)
            mouseClick(control(tab, "languageRow"))
            tryVerify(function() { return findChild(tab, "languagePickerCover").item !== null })
            var first = findChild(tab, "languagePickerCover").item
            mouseClick(control(first, "languageRow5"))
            compare(StoryGeneratorVM.language, Enums.StoryLanguage.French)
            verify(findChild(first, "picker").isLoading)
            verify(!control(first, "languageRow6").enabled, "the rows wait for the answer")
            verify(TestWorld.hasHeldUpdate())
            mouseClick(control(first, "closeButton"))
            tryVerify(function() { return !findChild(tab, "languagePickerCover").visible })

            mouseClick(control(tab, "languageRow"))
            tryVerify(function() { return findChild(tab, "languagePickerCover").item !== null })
            var second = findChild(tab, "languagePickerCover").item
            verify(second !== first)
            TestWorld.releaseUpdates()
            tryVerify(function() { return !TestWorld.hasHeldUpdate() })
            wait(200)
            verify(findChild(tab, "languagePickerCover").visible, "the second picker stays open")
            verify(!findChild(second, "picker").isLoading)
            tryVerify(function() { return TestWorld.accountField("storyLanguageCode") === "fr" })
            mouseClick(control(second, "closeButton"))
            tryVerify(function() { return !findChild(tab, "languagePickerCover").visible })
        }

        function test_childPickerAndSwitch() {
            var tab = openTab()
            compare(control(tab, "childButton").Accessible.name, "Child: Mia")
            mouseClick(control(tab, "childButton"))
            tryVerify(function() { return findChild(tab, "childPickerCover").item !== null })
            var picker = findChild(tab, "childPickerCover").item
            compare(picker.cameFrom, Enums.ChildPickerCameFrom.Profile)
            tryCompare(findChild(picker, "picker").children, "count", 2, 5000)
            mouseClick(control(picker, "childRow1"))
            tryVerify(function() { return !findChild(tab, "childPickerCover").visible })
            compare(UserDefaults.selectedChildAccountId, "C2")
            compare(findChild(tab, "controller").promptLabelText, "Create a story about a boy named Leo who...")
            compare(control(tab, "childButton").Accessible.name, "Child: Leo")

            // The switch: off draws from the other list, and the labels follow.
            var before = suggestionIds(tab)
            mouseClick(control(tab, "switchTrack"))
            verify(!StoryGeneratorVM.isStoryPersonalizedToChild)
            compare(findChild(tab, "controller").promptLabelText, "Create a story about...")
            verify(suggestionIds(tab).every(function(id) { return before.indexOf(id) < 0 }))
            // A suggestion replaces the prompt.
            var first = suggestionRow(tab, 0)
            // The new rows are placed on a later frame.
            tryVerify(function() {
                return suggestionRow(tab, 1).y > first.y + first.height / 2 && suggestionRow(tab, 2).y > suggestionRow(tab, 1).y
            }, 2000, "the rows are placed")
            mouseClick(first)
            compare(StoryGeneratorVM.storyPrompt, first.promptSuffix)
            compare(findChild(tab, "promptField").text, first.promptSuffix)
        }

        // Where on the prompt card a click lands, in the card's coordinates: on the first line
        // of its label, on the strips and gaps around the field and the suggestions, or on its
        // margins.
        function cardPoint(tab, where) {
            var card = control(tab, "promptCard")
            var label = control(tab, "promptLabel")
            var field = control(tab, "promptField")
            var fieldArea = field.parent
            var heading = control(tab, "suggestionsHeading")
            switch (where) {
            case "first line":
                return label.mapToItem(card, 10, 8)
            case "strip above the suggestions": {
                var top = fieldArea.mapToItem(card, 0, fieldArea.height).y
                var bottom = heading.mapToItem(card, 0, 0).y
                verify(bottom - top >= 4, "a strip between the field and the heading")
                return Qt.point(card.width / 2, (top + bottom) / 2)
            }
            case "suggestions heading":
                return heading.mapToItem(card, 10, heading.height / 2)
            case "between two suggestions": {
                var first = suggestionRow(tab, 0)
                var second = suggestionRow(tab, 1)
                var end = first.mapToItem(card, 0, first.height).y
                var start = second.mapToItem(card, 0, 0).y
                verify(start - end >= 4, "a gap between the suggestions")
                return Qt.point(card.width / 2, (end + start) / 2)
            }
            case "below the field's text":
                verify(field.height < fieldArea.height - 4, "the field's area reaches below its text")
                return fieldArea.mapToItem(card, fieldArea.width / 2, fieldArea.height - 2)
            case "left margin":
                return Qt.point(5, card.height / 2)
            case "bottom margin":
                return Qt.point(card.width / 2, card.height - 4)
            }
            fail("no place " + where)
        }

        // A click on the card, wherever no suggestion is, puts the cursor at the end of the
        // field, also right after a click on the switch: what is typed next, spaces included,
        // goes to the end of the prompt and the switch stays as the click left it.
        function test_clickOnThePromptCardTypesAtTheEnd_data() {
            return ["first line", "strip above the suggestions", "suggestions heading", "between two suggestions",
                    "below the field's text", "left margin", "bottom margin"].map(function(where) { return { tag: where } })
        }

        function test_clickOnThePromptCardTypesAtTheEnd(data) {
            var tab = openTab()
            var field = findChild(tab, "promptField")
            // Blanks only: the suggestions stay.
            StoryGeneratorVM.storyPrompt = "  "
            field.cursorPosition = 0
            verify(control(tab, "suggestions").visible)

            mouseClick(control(tab, "switchTrack"))
            verify(!StoryGeneratorVM.isStoryPersonalizedToChild)
            verify(!field.activeFocus)
            // The new suggestions are placed on a later frame.
            tryVerify(function() {
                var rows = control(tab, "suggestionRows")
                return rows.count === 3 && suggestionRow(tab, 1).y > suggestionRow(tab, 0).y + suggestionRow(tab, 0).height
                        && suggestionRow(tab, 2).y > suggestionRow(tab, 1).y
            }, 2000, "the rows are placed")

            var point = cardPoint(tab, data.tag)
            mouseClick(control(tab, "promptCard"), point.x, point.y)
            verify(field.activeFocus, "the field takes the focus")
            compare(field.cursorPosition, 2, "the cursor is at the end")
            type(" owl")
            compare(field.text, "   owl")
            compare(StoryGeneratorVM.storyPrompt, "   owl")
            compare(field.cursorPosition, 6)
            verify(!StoryGeneratorVM.isStoryPersonalizedToChild, "the spaces leave the switch alone")
        }

        // With a prompt written (no suggestions), a click on the label after the switch puts
        // the cursor after the prompt's last word; a click in the text puts it where clicked.
        function test_clickOnTheLabelAfterTheSwitchTypesAfterThePrompt() {
            var tab = openTab()
            var field = findChild(tab, "promptField")
            StoryGeneratorVM.storyPrompt = "loves the moon"
            field.cursorPosition = 0
            tryVerify(function() { return !control(tab, "suggestions").visible }, 2000, "the suggestions go")

            mouseClick(control(tab, "switchTrack"))
            verify(!StoryGeneratorVM.isStoryPersonalizedToChild)
            var point = cardPoint(tab, "first line")
            mouseClick(control(tab, "promptCard"), point.x, point.y)
            verify(field.activeFocus)
            type(" and the stars")
            compare(StoryGeneratorVM.storyPrompt, "loves the moon and the stars")
            verify(!StoryGeneratorVM.isStoryPersonalizedToChild)

            // In the text itself the click still places the cursor.
            var start = field.positionToRectangle(0)
            mouseClick(field, start.x + 1, start.y + start.height / 2)
            compare(field.cursorPosition, 0)
            type("X")
            compare(StoryGeneratorVM.storyPrompt, "Xloves the moon and the stars")
        }

        // A suggestion taken by a tap, or reached with Tab and taken with Space or Enter: what
        // is typed next goes on after its text, and the switch stays as it was.
        function test_typingAfterASuggestionContinuesIt_data() {
            return [{ tag: "tap" }, { tag: "Space", key: Qt.Key_Space }, { tag: "Enter", key: Qt.Key_Return }]
        }

        function test_typingAfterASuggestionContinuesIt(data) {
            var tab = openTab()
            var field = findChild(tab, "promptField")
            verify(control(tab, "suggestions").visible)
            var second = suggestionRow(tab, 1)
            tryVerify(function() { return second.y > suggestionRow(tab, 0).y + suggestionRow(tab, 0).height / 2 },
                      2000, "the rows are placed")
            var suffix = second.promptSuffix
            if (data.key === undefined) {
                mouseClick(second)
            } else {
                tab.forceActiveFocus()
                tabTo(second)
                keyClick(data.key)
            }
            compare(StoryGeneratorVM.storyPrompt, suffix)
            tryVerify(function() { return !control(tab, "suggestions").visible }, 2000, "the suggestions go")
            verify(field.activeFocus, "the field has the keyboard")
            compare(field.cursorPosition, suffix.length, "the cursor is at the end")
            type(" and sings")
            compare(StoryGeneratorVM.storyPrompt, suffix + " and sings")
            verify(StoryGeneratorVM.isStoryPersonalizedToChild, "the switch is left alone")
        }

        // The loading screen on its own, following the steps it is given.
        function test_loadingScreenSteps() {
            var view = createTemporaryObject(loadingComponent, window, { loadingType: 0, hasLoadingType: false })
            verify(view)
            compare(control(view, "warning").text, "IMPORTANT - Do not close this screen.")
            verify(!control(view, "stepSection").visible)
            verify(control(view, "jokeSection").visible)
            verify(control(view, "activityIndicator").visible)

            var labels = ["Generating Story", "Generating Cover Image", "Saving Cover Image", "Saving The Story"]
            var bar = control(view, "progressBar")
            var fill = control(view, "progressFill")
            var loading = control(view, "loadingState")
            view.hasLoadingType = true
            for (var step = 0; step < 4; ++step) {
                view.loadingType = step
                compare(control(view, "stepLabel").text, labels[step])
                compare(loading.progressValue, step + 1)
                tryVerify(function() { return Math.abs(fill.width - bar.width * (step + 1) / 5) < 0.5 }, 2000,
                          "the bar shows " + (step + 1) + " of 5")
            }
            verify(fill.width < bar.width, "never full")

            // A new joke every interval, never the same twice in a row.
            var shown = [loading.jokeId]
            loading.jokeInterval = 25
            loading.jokeChanged.connect(function() { shown.push(loading.jokeId) })
            tryVerify(function() { return shown.length >= 8 }, 5000)
            for (var i = 1; i < shown.length; ++i)
                verify(shown[i] !== shown[i - 1], "no joke follows itself")
            compare(control(view, "jokeQuestion").text, loading.jokeQuestion)
        }

        // Whatever the joke's length, the step, the progress bar and the indicator keep their
        // place, and the joke its room: the longest joke's.
        function test_loadingScreenStaysStillWhateverTheJoke_data() {
            return [
                { tag: "smallest window", width: 320, height: 560 },
                { tag: "phone", width: 390, height: 844 }
            ]
        }

        function test_loadingScreenStaysStillWhateverTheJoke(data) {
            var view = createTemporaryObject(sizedLoadingComponent, window,
                                             { width: data.width, height: data.height, loadingType: 1, hasLoadingType: true })
            verify(view)
            var loading = control(view, "loadingState")
            var jokeSection = control(view, "jokeSection")
            var question = control(view, "jokeQuestion")
            var answer = control(view, "jokeAnswer")
            var names = ["stepLabel", "progressBar", "activityIndicator"]
            var places = function() {
                return names.map(function(name) { return control(view, name).mapToItem(view, 0, 0).y })
            }

            var lines = {}
            var first = null
            // Each appearance draws a joke at random; enough of them show every joke.
            for (var n = 0; n < 400 && Object.keys(lines).length < loading.jokes.length; ++n) {
                loading.appear()
                waitForItemPolished(jokeSection)
                waitForItemPolished(jokeSection.parent)
                lines[loading.jokeId] = question.lineCount + answer.lineCount
                var jokeEnd = answer.mapToItem(view, 0, answer.height).y
                var roomEnd = jokeSection.mapToItem(view, 0, jokeSection.height).y
                verify(jokeEnd <= roomEnd + 0.5, "the joke fits its room: it ends at " + jokeEnd + ", the room at " + roomEnd)
                var now = places()
                if (first === null)
                    first = now
                for (var i = 0; i < names.length; ++i)
                    fuzzyCompare(now[i], first[i], 0.5, names[i] + " stays put with joke " + loading.jokeId)
            }
            var counts = Object.keys(lines).map(function(id) { return lines[id] })
            compare(counts.length, loading.jokes.length, "every joke shown")
            verify(Math.max.apply(null, counts) >= 3, "a joke takes three lines or more: " + counts)
            verify(Math.max.apply(null, counts) > Math.min.apply(null, counts), "jokes of different lengths: " + counts)
        }
    }
}
