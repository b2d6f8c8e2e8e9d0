import QtQuick
import QtTest
import Lumotales
import LumotalesTest

// A parent's first evening with the app, from the first start to the deleted account, in the
// window's root on a fresh data folder: each step goes through the screens by the mouse and
// the keyboard and checks what the parent sees, and what got stored where it matters. The
// steps run in the order of their names, each on the state the one before left.
Item {
    id: window
    width: 390
    height: 844

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        focus: true
        sourceComponent: AppRoot { focus: true }
    }

    SignalSpy { id: loadingScreenSpy; signalName: "visibleChanged" }

    WindowTestCase {
        id: testCase
        name: "EndToEnd"
        appContent: appLoader.item ? appLoader.item.screen : null

        readonly property string parentName: "Sam"
        readonly property string email: "sam.parent@example.com"
        readonly property string password: "bedtime42"
        readonly property string childName: "Mia"

        // The steps done so far; a step needs the one before it.
        property int stepsDone: 0
        property string uid: ""
        property string createdStoryId: ""

        function step(number) {
            verify(stepsDone === number - 1, "step " + (number - 1) + " finished before step " + number)
        }
        function done(number) { stepsDone = number }

        function cleanupTestCase() {
            appLoader.active = false
        }

        // --- finding what is on screen

        function home() { return waitForSignedInScreen("homeView") }

        // The page on top of the home stack once it has stopped moving.
        function topPage(name) {
            var stack = control(home(), "homeStack")
            tryVerify(function() { return !stack.busy && stack.currentItem && stack.currentItem.objectName === name },
                      5000, name + " is on top of the home stack")
            return stack.currentItem
        }

        function waitForHomeRoot() {
            var stack = control(home(), "homeStack")
            tryVerify(function() { return !stack.busy && stack.depth === 1 }, 5000, "home shows its tab again")
        }

        function selectTab(buttonName, screenName) {
            var h = home()
            mouseClick(waitForControl(findChild(h, "tabBar"), buttonName))
            tryVerify(function() { return h.tabScreen && h.tabScreen.objectName === screenName }, 3000,
                      screenName + " is shown")
            verify(waitForControl(findChild(h, "tabBar"), buttonName).isSelected)
            return h.tabScreen
        }

        // --- doing what a parent does

        function logInThroughTheScreens() {
            mouseClick(waitForControl(waitForAuthScreen("homeAuthView"), "loginLink"))
            var signIn = waitForAuthScreen("signInView")
            typeInto(waitForControl(signIn, "emailField"), email)
            typeInto(waitForControl(signIn, "passwordField"), password)
            mouseClick(waitForControl(signIn, "loginButton"))
            return signIn
        }

        // --- the evening

        // The first start shows the six onboarding pages with the intro tune; the last one
        // leads to the sign-in screens.
        function test_01_onboarding() {
            compare(UserDefaults.isOnboardingCompleted, false, "a fresh start")
            appLoader.active = true
            var pager = waitForRootScreen("onboardingView")
            tryVerify(function() { return TestPlayers.introOpenings() === 1 && TestPlayers.introPlaying() }, 3000,
                      "the intro tune plays")
            for (var i = 0; i < 6; ++i) {
                tryVerify(function() {
                    var button = findChild(pager.page, "onboardingButton")
                    return !pager.moving && button !== null && button.enabled
                }, 5000, "page " + i + " has settled")
                compare(control(pager, "onboardingPager").currentPage, i)
                compare(pager.page.objectName, "onboardingView" + i)
                verify(findChild(pager.page, "texts").title.length > 0, "page " + i + " has its title")
                var button = waitForControl(pager.page, "onboardingButton")
                // The mouse on some pages, Enter on the focused button on the others.
                if (i % 2 === 1) {
                    verify(button.activeFocus, "the page's button has the focus")
                    keyClick(Qt.Key_Return)
                } else {
                    mouseClick(button)
                }
                if (i < 5)
                    compare(control(pager, "onboardingPager").currentPage, i + 1)
            }
            compare(UserDefaults.isOnboardingCompleted, true)
            var landing = waitForAuthScreen("homeAuthView")
            compare(waitForControl(landing, "signUpButton").text, "Sign Up")
            done(1)
        }

        // Sign up with name, address and password: the verification screen with the address.
        function test_02_signUp() {
            step(2)
            mouseClick(waitForControl(waitForAuthScreen("homeAuthView"), "signUpButton"))
            var signUp = waitForAuthScreen("signupView")
            typeInto(waitForControl(signUp, "nameField"), parentName)
            // Tab leads on from field to field.
            var fields = ["emailField", "passwordField", "confirmPasswordField"]
            var texts = [email, password, password]
            for (var i = 0; i < fields.length; ++i) {
                keyClick(Qt.Key_Tab)
                compare(focusName(), fields[i])
                type(texts[i])
            }
            compare(control(signUp, "emailField").text, email)
            mouseClick(waitForControl(signUp, "signUpButton"))

            var verification = waitForSignedInScreen("emailVerificationView")
            compare(waitForControl(verification, "emailAddress").text, email)
            uid = TestWorld.signedInUid()
            verify(uid !== "", "signed in")
            tryCompare(UserVM, "hasCurrentUser", true, 5000)
            compare(TestWorld.documentText("users/" + uid, "name"), parentName)
            compare(TestWorld.documentText("users/" + uid, "email"), email)
            done(2)
        }

        // The verification mail's code applied outside the app; back in the app the account
        // check lets the parent on, to the child picker.
        function test_03_verifyWithTheOutboxCode() {
            step(3)
            var verification = waitForSignedInScreen("emailVerificationView")
            var mails = TestWorld.mailCount()
            mouseClick(waitForControl(verification, "sendVerificationButton"))
            tryCompare(control(verification, "accountAlert"), "opened", true, 5000)
            compare(control(verification, "accountAlert").title, "Verification email sent successfully!")
            mouseClick(control(verification, "accountAlert").okayButton)
            tryCompare(control(verification, "accountAlert"), "visible", false)
            compare(TestWorld.mailCount(), mails + 1)
            var mail = TestWorld.lastMail()
            compare(mail.to, email)
            compare(mail.subject, "Verify your email for Lumotales")
            verify(mail.code !== "", "the mail carries its code")

            // Applied from the terminal, the window moves on by itself.
            compare(TestWorld.applyActionCode(mail.code), 0)
            var picker = waitForSignedInScreen("childPickerView")
            compare(picker.cameFrom, Enums.ChildPickerCameFrom.Auth)
            compare(waitForControl(picker, "title").text, "Choose a Child Profile")
            done(3)
        }

        // "Add a Child" on the picker: the new child is selected and home appears, with the
        // one-time what's-new page over it.
        function test_04_addAChildFromThePicker() {
            step(4)
            var picker = waitForSignedInScreen("childPickerView")
            mouseClick(waitForControl(picker, "addChildButton"))
            tryVerify(function() { return findChild(picker, "addFormCover").item !== null }, 3000, "the child form opens")
            var form = findChild(picker, "addFormCover").item
            tryVerify(function() { return form.childVM.networkMonitor.isConnected }, 3000, "the form is online")
            compare(waitForControl(form, "heading").text, "Add a Child")
            typeInto(waitForControl(form, "nameField"), childName)
            mouseClick(waitForControl(form, "genderGirl"))
            mouseClick(waitForControl(form, "saveButton"))

            var h = home()
            verify(UserDefaults.selectedChildAccountId !== "", "the new child is selected")
            var children = UserVM.currentUser.children
            compare(children.length, 1)
            compare(children[0].name, childName)
            compare(children[0].id, UserDefaults.selectedChildAccountId)

            var cover = waitForControl(h, "whatsNewCover")
            tryVerify(function() { return cover.item !== null }, 3000, "what's new covers home")
            mouseClick(waitForControl(cover.item, "gotItButton"))
            tryVerify(function() { return cover.item === null }, 3000, "what's new closes")
            compare(UserDefaults.showWhatsNewScreenV2o0, false)
            compare(UserVM.navigation.selectedTab, Enums.TabBarTab.StoryLibrary)
            done(4)
        }

        // The Story Library: a category of the sample library, then a story in it.
        function test_05_openACategoryAndAStory() {
            step(5)
            var h = home()
            tryVerify(function() { return h.tabScreen && h.tabScreen.objectName === "storyLibraryTab" }, 3000)
            var tab = h.tabScreen
            tryCompare(findChild(tab, "categoryGrid"), "count", 4, 10000)
            var card = waitForControl(tab, "categoryCard0")
            compare(card.name, "Animal Friends")
            mouseClick(card)

            var category = topPage("categoryDetailView")
            compare(waitForControl(category, "categoryName").text, "Animal Friends")
            tryCompare(findChild(category, "storyList"), "count", 3, 5000)
            var row = waitForControl(category, "storyRow0")
            compare(row.name, "The Sleepy Bear")
            mouseClick(row)

            var reading = topPage("storyDetailView")
            tryCompare(waitForControl(reading, "title"), "text", "The Sleepy Bear", 5000)
            verify(waitForControl(reading, "storyText").text.length > 0, "the story's text is shown")
            compare(control(home(), "homeStack").depth, 3)
            done(5)
        }

        // Save the story for the child: the toast names the child and the button turns into
        // Remove; then back to the library.
        function test_06_saveTheStory() {
            step(6)
            var reading = topPage("storyDetailView")
            tryVerify(function() { return findChild(reading, "detail").networkMonitor.isConnected }, 3000, "the screen is online")
            var save = waitForControl(reading, "saveButton")
            compare(save.name, "Save Story")
            mouseClick(save)
            waitForPopup(findChild(reading, "toastPopup"), "Added to My Stories of " + childName)
            tryCompare(save, "name", "Remove Story", 5000)
            closePopup(findChild(reading, "toastPopup"))
            tryVerify(function() { return TestWorld.storedStoryIds(uid).length === 1 }, 5000, "the story is stored")

            mouseClick(waitForControl(reading, "closeButton"))
            var category = topPage("categoryDetailView")
            mouseClick(findChild(category, "headerBar").closeButton)
            waitForHomeRoot()
            done(6)
        }

        // My Stories lists the saved story for the child.
        function test_07_myStoriesShowsIt() {
            step(7)
            var tab = selectTab("myStoriesTabButton", "myStoriesTab")
            tryCompare(findChild(tab, "storyList"), "count", 1, 5000)
            compare(waitForControl(tab, "storyRow0").name, "The Sleepy Bear")
            compare(waitForControl(tab, "heading").childButton.child.name, childName)
            done(7)
        }

        // Create Story: a prompt for the child, sent to the story backend; the new story opens
        // on the home stack over My Stories.
        function test_08_createAStory() {
            step(8)
            var tab = selectTab("createStoryTabButton", "storyGeneratorTab")
            tryVerify(function() { return StoryGeneratorVM.networkMonitor.isConnected }, 3000, "online")
            compare(findChild(tab, "controller").promptLabelText, "Create a story about a girl named " + childName + " who...")
            typeInto(findChild(tab, "promptField"), "loves the moon.")
            verify(!findChild(tab, "loadingCover").visible)
            loadingScreenSpy.target = findChild(tab, "loadingCover")
            loadingScreenSpy.clear()
            mouseClick(waitForControl(tab, "generateButton"))

            var reading = topPage("storyDetailView")
            tryCompare(UserVM.navigation, "selectedTab", Enums.TabBarTab.MyStories, 15000)
            compare(loadingScreenSpy.count, 2, "the loading screen came and went")
            compare(TestWorld.storyPrompts(), ["Create a story about a girl named " + childName + " who loves the moon."])
            compare(UserVM.navigation.navPathCount, 1)
            var story = UserVM.navigation.navPathElement(0).story
            createdStoryId = story.id
            compare(reading.navPathIndex, 0)
            tryCompare(waitForControl(reading, "title"), "text", story.name, 5000)
            verify(story.name.length > 0, "the story has a title")
            verify(waitForControl(reading, "storyText").text.length > 0, "the story's text is shown")
            compare(TestWorld.storedStoryIds(uid).indexOf(createdStoryId) >= 0, true, "the new story is stored")
            done(8)
        }

        // The new story offers narration; generating it asks the backend, fires the confetti
        // and offers Read Aloud.
        function test_09_generateTheNarration() {
            step(9)
            var reading = topPage("storyDetailView")
            compare(findChild(reading, "detail").actionBar, StoryDetailState.NarrationOffer)
            var offer = waitForControl(reading, "generateAudioButton")
            verify(offer.visible)
            var confetti = UserVM.confettiTrigger
            mouseClick(offer)
            verify(findChild(reading, "detail").isGeneratingAudio, "narration is being made")
            verify(waitForControl(reading, "generatingText").visible)
            tryCompare(findChild(reading, "detail"), "actionBar", StoryDetailState.StoryActions, 30000)
            compare(TestWorld.narrationRequests(), 1)
            compare(UserVM.confettiTrigger, confetti + 1)
            verify(waitForControl(reading, "readAloudButton").visible, "Read Aloud is offered")
            verify(findChild(reading, "detail").generatedAudioURLString !== "")
            done(9)
        }

        // Read Aloud plays the new narration; closing the player stops it, closing the story
        // shows My Stories with both stories.
        function test_10_playTheNarration() {
            step(10)
            var reading = topPage("storyDetailView")
            mouseClick(waitForControl(reading, "readAloudButton"))
            tryVerify(function() { return findChild(reading, "audioPlayerCover").item !== null && findChild(reading, "audioPlayerCover").item.player !== null },
                      3000, "the player screen is shown")
            var cover = findChild(reading, "audioPlayerCover").item
            compare(waitForControl(cover.player, "title").text, waitForControl(reading, "title").text)
            tryCompare(findChild(reading, "detail").audioPlayerVM, "isPlaying", true, 5000)
            var player = TestPlayers.latestNarrationPlayer()
            compare(player.url, findChild(reading, "detail").generatedAudioURLString)
            verify(player.playing, "the narration plays")

            mouseClick(waitForControl(cover.player, "closeButton"))
            tryVerify(function() { return findChild(reading, "audioPlayerCover").item === null }, 3000, "the player closes")
            tryCompare(findChild(reading, "detail").audioPlayerVM, "isPlaying", false, 3000)
            verify(!TestPlayers.latestNarrationPlayer().playing, "the narration stopped")

            // Escape closes the story.
            keyClick(Qt.Key_Escape)
            waitForHomeRoot()
            compare(UserVM.navigation.navPathCount, 0)
            var tab = home().tabScreen
            compare(tab.objectName, "myStoriesTab")
            tryCompare(findChild(tab, "storyList"), "count", 2, 5000)
            done(10)
        }

        // Profile: change the parent's name; the card shows it and the account stores it.
        function test_11_changeTheName() {
            step(11)
            var tab = selectTab("profileTabButton", "profileTab")
            tryCompare(waitForControl(tab, "cardName"), "text", parentName, 5000)
            compare(waitForControl(tab, "cardEmail").text, email)
            clickInFlickable(tab.contentFlickable, waitForControl(tab, "changeNameRow"))
            var page = topPage("profileEditNameView")
            tryVerify(function() { return page.profileVM.networkMonitor.isConnected }, 3000, "the page is online")
            var field = waitForControl(page, "nameField")
            compare(field.text, parentName)
            typeInto(field, "Samantha")
            keyClick(Qt.Key_Return)
            waitForPopup(findChild(page, "alertPopup"), "Name changed successfully")
            closePopup(findChild(page, "alertPopup"))
            waitForHomeRoot()
            tryCompare(waitForControl(home().tabScreen, "cardName"), "text", "Samantha", 5000)
            compare(TestWorld.documentText("users/" + uid, "name"), "Samantha")
            done(11)
        }

        // Log Out, confirmed: the sign-in screens.
        function test_12_logOut() {
            step(12)
            var tab = home().tabScreen
            compare(tab.objectName, "profileTab")
            clickInFlickable(tab.contentFlickable, waitForControl(tab, "logOutButton"))
            waitForPopup(findChild(tab, "logoutPopup"), "Log Out")
            mouseClick(waitForControl(findChild(tab, "logoutPopup").card, "destructiveButton"))
            waitForAuthScreen("homeAuthView")
            compare(UserVM.hasCurrentUser, false)
            compare(TestWorld.signedInUid(), "")
            done(12)
        }

        // Log in again: the child is chosen anew, and the stories are still there.
        function test_13_logIn() {
            step(13)
            logInThroughTheScreens()
            var picker = waitForSignedInScreen("childPickerView")
            compare(TestWorld.signedInUid(), uid)
            var row = waitForControl(picker, "childRow0")
            compare(row.name, childName)
            mouseClick(row)
            home()
            verify(waitForControl(home(), "whatsNewCover").item === null, "what's new only once")
            var tab = selectTab("myStoriesTabButton", "myStoriesTab")
            tryCompare(findChild(tab, "storyList"), "count", 2, 5000)
            compare(waitForControl(tab, "heading").childButton.child.name, childName)
            done(13)
        }

        // Delete the account with its password: the sign-in screens, and none of the
        // account's documents and files is left, also a file no story names; the address no
        // longer logs in.
        function test_14_deleteTheAccount() {
            step(14)
            verify(TestWorld.documentExists("users/" + uid))
            verify(TestWorld.documentExists("myStories/" + uid))
            compare(TestWorld.storedFileCount(uid), 2, "the new story's cover and narration are stored")
            verify(TestWorld.plantFile("customGeneratedStories/images/" + uid + "/lost-child/lost.jpeg"))
            compare(TestWorld.storedFileCount(uid), 3)
            var tab = selectTab("profileTabButton", "profileTab")
            clickInFlickable(tab.contentFlickable, waitForControl(tab, "deleteAccountRow"))
            var page = topPage("profileDeleteAccountView")
            tryVerify(function() { return page.profileVM.networkMonitor.isConnected }, 3000, "the page is online")
            typeInto(waitForControl(page, "currentPasswordField"), password)
            mouseClick(waitForControl(page, "deleteButton"))
            waitForPopup(findChild(page, "confirmationPopup"), "Delete Account")
            mouseClick(waitForControl(findChild(page, "confirmationPopup").card, "destructiveButton"))

            waitForAuthScreen("homeAuthView")
            compare(UserVM.hasCurrentUser, false)
            compare(UserDefaults.selectedChildAccountId, "")
            verify(!TestWorld.documentExists("users/" + uid), "the account's document is gone")
            verify(!TestWorld.documentExists("myStories/" + uid), "the account's stories are gone")
            compare(TestWorld.storedEntryCount(uid), 0, "the account's files and folders are gone")

            // The login screen refuses the address and stays.
            var signIn = logInThroughTheScreens()
            var auth = rootScreen()
            tryCompare(control(auth, "accountAlert"), "opened", true, 5000)
            compare(control(auth, "accountAlert").title, "Error")
            mouseClick(control(auth, "accountAlert").okayButton)
            tryCompare(control(auth, "accountAlert"), "visible", false)
            compare(auth.currentScreen, signIn)
            compare(rootScreen().objectName, "authView")
            verify(!TestWorld.logIn(email, password), "the account service has no such account")
            compare(UserVM.hasCurrentUser, false)
            done(14)
        }
    }
}
