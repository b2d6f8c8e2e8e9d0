import QtQuick
import QtQuick.Controls
import QtTest
import Lumotales
import LumotalesTest

// The Profile tab and the account screens as a parent uses them, in a window, against the
// embedded backend: the tab on a navigation stack that pushes the page each link asks for
// and pops it when the page is done, as the home screen does.
Item {
    id: window
    width: 390
    height: 844

    Component { id: manageChildrenPage; ProfileManageChildrenView {} }
    Component { id: namePage; ProfileEditNameView {} }
    Component { id: emailPage; ProfileEditEmailView {} }
    Component { id: passwordPage; ProfileEditPasswordView {} }
    Component { id: deletePage; ProfileDeleteAccountView {} }
    Component { id: contentView; ContentView { anchors.fill: parent } }

    Component {
        id: homeStack
        StackView {
            id: stack
            anchors.fill: parent
            focus: true
            initialItem: ProfileTab {}

            Connections {
                target: UserVM.navigation
                function onLinkRequested(page, inputs) {
                    var pages = {}
                    pages[HomeNavigation.ManageChildren] = manageChildrenPage
                    pages[HomeNavigation.ChangeName] = namePage
                    pages[HomeNavigation.ChangeEmail] = emailPage
                    pages[HomeNavigation.ChangePassword] = passwordPage
                    pages[HomeNavigation.DeleteAccount] = deletePage
                    var item = stack.push(pages[page], {}, StackView.Immediate)
                    item.dismissRequested.connect(function() { stack.pop(StackView.Immediate) })
                }
            }
        }
    }

    WindowTestCase {
        name: "ProfileFlows"

        property var stack: null
        property var tab: null
        property string email: ""

        function init() {
            TestWorld.setOnline(true)
            TestWorld.setLinksOpen(true)
            TestWorld.clearOpenedLinks()
            tryCompare(UserVM, "isLoading", false, 3000)
        }

        // Signs an account in and shows the tab on the home stack.
        function openTab(fields) {
            email = TestWorld.signInWithFields(fields)
            verify(email !== "", "signed in")
            stack = createTemporaryObject(homeStack, window)
            verify(stack)
            tab = stack.currentItem
            compare(tab.objectName, "profileTab")
        }

        function findItem(parent, matches) {
            for (var i = 0; i < parent.children.length; ++i) {
                var item = parent.children[i]
                if (matches(item))
                    return item
                var inner = findItem(item, matches)
                if (inner)
                    return inner
            }
            return null
        }

        function visibleRows(sectionName) {
            var section = control(tab, sectionName)
            var keys = []
            for (var i = 0; i < section.children.length; ++i) {
                var item = section.children[i]
                if (item.visible && item.objectName.length > 3 && item.objectName.slice(-3) === "Row")
                    keys.push(item.objectName)
            }
            return keys
        }

        // Opens a row's page and waits until its model is online.
        function openPage(rowName, pageName) {
            clickInTab(control(tab, rowName))
            tryVerify(function() { return stack.currentItem.objectName === pageName }, 2000, pageName + " is pushed")
            var page = stack.currentItem
            if (page.profileVM)
                tryVerify(function() { return page.profileVM.networkMonitor.isConnected }, 2000, "the page is online")
            return page
        }

        // Scrolls the tab until `item` is in view, then clicks it.
        function clickInTab(item) {
            clickInFlickable(tab.contentFlickable, item)
        }

        function test_accountRowsFollowTheProvider_data() {
            var allRows = ["changeNameRow", "changeEmailRow", "changePasswordRow", "deleteAccountRow"]
            var someRows = ["changeNameRow", "deleteAccountRow"]
            return [
                { tag: "e-mail and password", fields: { providerKey: 1, name: "Sam" }, rows: allRows },
                { tag: "Sign in with Apple", fields: { providerKey: 2, name: "Sam" }, rows: someRows },
                { tag: "Google Sign-In", fields: { providerKey: 3, name: "Sam" }, rows: someRows },
                { tag: "no provider", fields: { name: "Sam" }, rows: someRows },
                { tag: "no name", fields: { providerKey: 1 },
                  rows: ["enterNameRow", "changeEmailRow", "changePasswordRow", "deleteAccountRow"] },
            ]
        }

        function test_accountRowsFollowTheProvider(data) {
            openTab(data.fields)
            compare(visibleRows("accountSection"), data.rows)
            var named = data.fields.name !== undefined
            compare(control(tab, "cardName").text, named ? "Sam" : "Enter Your Name")
            compare(control(tab, data.rows[0]).text, named ? "Change Name" : "Enter Your Name")
            // The address is the signed-in user's, whatever the document holds.
            compare(control(tab, "cardEmail").text, email)
            verify(control(tab, "cardEmail").visible)
            compare(visibleRows("otherSection"),
                    ["rateAppRow", "shareAppRow", "termsOfUseRow", "privacyPolicyRow", "contactUsRow"])
            verify(/^Version .+/.test(control(tab, "versionText").text))
            compare(control(tab, "title").text, "Profile")
        }

        // Scrolled, the rows pass under a band of sky behind the music button, not through the
        // button; at rest the moon keeps clear of it.
        function test_scrolledRowsPassUnderTheMusicButtonsSky() {
            openTab({ providerKey: 1, name: "Sam" })
            var bar = control(tab, "musicBar")
            var band = control(bar, "skyBand")
            var moon = findChild(tab, "moon")
            var button
            waitForNoProblem(function() {
                button = bar.musicButton.mapToItem(tab, 0, 0, bar.musicButton.width, bar.musicButton.height)
                return ScreenItems.moonConflict(tab, moon, [{ item: bar.musicButton, rect: button }], true)
            }, 3000, "the moon, placed, keeps clear of the music button")
            verify(!bar.overContent)
            compare(band.opacity, 0)

            var flickable = tab.contentFlickable
            var row = control(tab, "changeNameRow")
            flickable.contentY = row.mapToItem(flickable.contentItem, 0, 0).y - 10
            var r = row.mapToItem(tab, 0, 0, row.width, row.height)
            verify(r.y < button.y + button.height && r.y + r.height > button.y, "the row lies under the button")
            tryCompare(band, "opacity", 1, 2000)
            var b = band.mapToItem(tab, 0, 0, band.width, band.height)
            verify(b.y <= r.y && b.y + b.height >= button.y + button.height, "the band covers the row behind the button")
            // Drawn over the row: beside the button, where the row's plate lies, only sky shows.
            var picture = grabImage(tab)
            var y = Math.round(button.y + button.height / 2)
            var sky = picture.pixel(5, y)
            var overRow = picture.pixel(Math.round(r.x + r.width - 30), y)
            verify(Math.abs(sky.r - overRow.r) < 0.03 && Math.abs(sky.g - overRow.g) < 0.03
                   && Math.abs(sky.b - overRow.b) < 0.03, "sky " + sky + ", over the row " + overRow)
            flickable.contentY = 0
            tryCompare(band, "opacity", 0, 2000)
        }

        function test_changeNameUpdatesTheCard() {
            openTab({ providerKey: 1, name: "Sam" })
            var page = openPage("changeNameRow", "profileEditNameView")
            var field = control(page, "nameField")
            compare(field.text, "Sam", "the field starts with the account's name")

            typeInto(field, "   ")
            mouseClick(control(page, "saveButton"))
            waitForPopup(findChild(page, "alertPopup"), "Name cannot be empty")
            compare(findChild(page, "alertPopup").subtitle, "")
            closePopup(findChild(page, "alertPopup"))
            compare(stack.currentItem, page, "a refusal keeps the screen")

            typeInto(field, "  Ann  ")
            keyClick(Qt.Key_Return)
            waitForPopup(findChild(page, "alertPopup"), "Name changed successfully")
            compare(TestWorld.accountField("name"), "Ann", "stored without the blanks")
            compare(field.text, "  Ann  ", "the field keeps what was typed")
            closePopup(findChild(page, "alertPopup"))
            tryVerify(function() { return stack.currentItem === tab }, 2000, "closing the popup closes the screen")
            tryCompare(control(tab, "cardName"), "text", "Ann", 5000)
            compare(control(tab, "changeNameRow").text, "Change Name")
        }

        function test_enterYourNameOpensTheNameScreen() {
            openTab({ providerKey: 2 })
            var link = control(tab, "cardName")
            compare(link.text, "Enter Your Name")
            mouseClick(link)
            tryVerify(function() { return stack.currentItem.objectName === "profileEditNameView" })
            compare(control(stack.currentItem, "nameField").text, "")
            // The close button and Escape both close it.
            mouseClick(control(stack.currentItem, "closeButton"))
            tryVerify(function() { return stack.currentItem === tab })
            var page = openPage("enterNameRow", "profileEditNameView")
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return stack.currentItem === tab })
        }

        function test_changeEmailSendsTheVerificationMail() {
            openTab({ providerKey: 1, name: "Sam" })
            var page = openPage("changeEmailRow", "profileEditEmailView")
            compare(control(page, "emailField").text, email, "the field starts with the signed-in address")
            compare(control(page, "currentPasswordField").text, "")
            var mails = TestWorld.mailCount()

            // A wrong password is refused by the service; nothing is sent.
            typeInto(control(page, "currentPasswordField"), "wrongpass")
            typeInto(control(page, "emailField"), "new.parent@example.com")
            mouseClick(control(page, "saveButton"))
            waitForPopup(findChild(page, "alertPopup"), "Error")
            verify(findChild(page, "alertPopup").subtitle !== "")
            closePopup(findChild(page, "alertPopup"))
            compare(stack.currentItem, page)
            compare(TestWorld.mailCount(), mails)
            compare(page.profileVM.email, "new.parent@example.com")
            compare(control(page, "currentPasswordField").text, "wrongpass", "the typed password stays")

            typeInto(control(page, "currentPasswordField"), "bedtime42")
            mouseClick(control(page, "saveButton"))
            verify(!control(page, "saveButton").enabled, "Save is disabled while the request runs")
            waitForPopup(findChild(page, "alertPopup"), "Requested to change the Email")
            compare(findChild(page, "alertPopup").subtitle,
                    "You will receive an email to verify this email change.\n\n"
                    + "Please check the inbox of the new email address you've provided.\n\n"
                    + "You will have to log in to this app again once you have verified this email change.")
            compare(TestWorld.mailCount(), mails + 1)
            compare(TestWorld.lastMail().to, "new.parent@example.com")
            closePopup(findChild(page, "alertPopup"))
            tryVerify(function() { return stack.currentItem === tab }, 2000, "closing the popup closes the screen")
            // The address changes only once the mail's link is followed.
            compare(control(tab, "cardEmail").text, email)
        }

        function test_changePasswordThenLogInWithIt() {
            openTab({ providerKey: 1, name: "Sam" })
            var page = openPage("changePasswordRow", "profileEditPasswordView")
            var current = control(page, "currentPasswordField")
            var next = control(page, "passwordField")
            var confirm = control(page, "confirmPasswordField")
            compare([current.text, next.text, confirm.text], ["", "", ""])

            typeInto(current, "bedtime42")
            typeInto(next, "moonlight7")
            typeInto(confirm, "Moonlight7")
            mouseClick(control(page, "saveButton"))
            waitForPopup(findChild(page, "alertPopup"), "Passwords are not matching")
            compare(findChild(page, "alertPopup").subtitle, "Please make sure both New Password and Confirm Password are the same")
            closePopup(findChild(page, "alertPopup"))
            compare(stack.currentItem, page)
            compare([current.text, next.text, confirm.text], ["bedtime42", "moonlight7", "Moonlight7"],
                    "the screen keeps all three values")
            compare([page.profileVM.currentPassword, page.profileVM.password, page.profileVM.confirmPassword],
                    ["bedtime42", "moonlight7", "Moonlight7"])

            // Only the confirmation is typed again.
            typeInto(confirm, "moonlight7")
            keyClick(Qt.Key_Return)
            waitForPopup(findChild(page, "alertPopup"), "Password changed successfully")
            closePopup(findChild(page, "alertPopup"))
            tryVerify(function() { return stack.currentItem === tab }, 2000, "closing the popup closes the screen")

            verify(!TestWorld.logIn(email, "bedtime42"), "the old password is refused")
            verify(TestWorld.logIn(email, "moonlight7"), "the new password logs in")
        }

        function test_logOutAfterConfirmation() {
            openTab({ providerKey: 1, name: "Sam", children: [child("C1", "Mia", 1, 2)] })
            UserDefaults.selectedChildAccountId = "C1"
            var button = control(tab, "logOutButton")

            // Closing the confirmation changes nothing.
            clickInTab(button)
            waitForPopup(findChild(tab, "logoutPopup"), "Log Out")
            compare(findChild(tab, "logoutPopup").subtitle, "Are you sure you want to log out from this account?")
            closePopup(findChild(tab, "logoutPopup"))
            wait(50)
            verify(!UserVM.isLoading)
            verify(UserVM.hasCurrentUser)

            clickInTab(button)
            waitForPopup(findChild(tab, "logoutPopup"))
            mouseClick(control(findChild(tab, "logoutPopup").card, "destructiveButton"))
            tryCompare(popupCard(findChild(tab, "logoutPopup")), "visible", false)
            tryCompare(UserVM, "isLoading", true)
            verify(!button.enabled, "Log Out does not react while signing out")
            clickInTab(button)
            verify(!findChild(tab, "logoutPopup").isPresented)

            tryCompare(UserVM, "hasCurrentUser", false, 3000)
            compare(UserDefaults.selectedChildAccountId, "")
            compare(UserVM.navigation.selectedTab, 0)
            tryCompare(RootRoute, "area", RootRoute.signIn)
            var root = createTemporaryObject(contentView, window)
            tryVerify(function() { return root.screen && root.screen.objectName === "authView" }, 2000,
                      "the root shows the sign-in screens")
        }

        function test_deleteAccount() {
            openTab({ providerKey: 1, name: "Sam", children: [child("C1", "Mia", 1, 2)] })
            UserDefaults.selectedChildAccountId = "C1"
            verify(TestWorld.writeStories([{ "id": "S1", "childId": "C1" }]))
            var uid = TestWorld.uid()
            var page = openPage("deleteAccountRow", "profileDeleteAccountView")
            compare(control(page, "title").text, "Delete Account")
            compare(control(page, "subtitle").text, "Delete your Lumotales account.")
            verify(control(page, "passwordHeader").visible)
            verify(control(page, "currentPasswordField").visible)

            // Without the password: the model's popup, and the screen stays.
            mouseClick(control(page, "deleteButton"))
            waitForPopup(findChild(page, "confirmationPopup"), "Delete Account")
            compare(findChild(page, "confirmationPopup").subtitle, "Are you sure you want to delete your account?")
            mouseClick(control(findChild(page, "confirmationPopup").card, "destructiveButton"))
            waitForPopup(findChild(page, "alertPopup"), "Enter your current password verify the account deletion")
            verify(!page.profileVM.isLoading)
            closePopup(findChild(page, "alertPopup"))
            compare(stack.currentItem, page)

            // Closing the confirmation deletes nothing.
            typeInto(control(page, "currentPasswordField"), "bedtime42")
            mouseClick(control(page, "deleteButton"))
            waitForPopup(findChild(page, "confirmationPopup"))
            closePopup(findChild(page, "confirmationPopup"))
            wait(50)
            verify(UserVM.hasCurrentUser)
            compare(page.profileVM.currentPassword, "bedtime42")

            mouseClick(control(page, "deleteButton"))
            waitForPopup(findChild(page, "confirmationPopup"))
            mouseClick(control(findChild(page, "confirmationPopup").card, "destructiveButton"))
            tryCompare(UserVM, "hasCurrentUser", false, 10000)
            verify(!popupCard(findChild(page, "alertPopup")).visible, "a successful deletion shows no popup")
            compare(UserDefaults.selectedChildAccountId, "")
            tryCompare(RootRoute, "area", RootRoute.signIn)
            verify(!TestWorld.documentExists("users/" + uid))
            verify(!TestWorld.documentExists("myStories/" + uid))
            verify(!TestWorld.logIn(email, "bedtime42"), "the account is gone")
        }

        // A deletion cut short after the account's documents went, a file left: the window
        // shows only the screen that finishes it, which cannot be closed; a failed run there
        // says why; logging out and in again comes back to it with that error, and Delete
        // Account there removes what is left.
        function test_unfinishedDeletionIsFinishedOnItsOwnScreen() {
            email = TestWorld.signInWithFields({ providerKey: 1, name: "Sam", children: [child("C1", "Mia", 1, 2)] })
            verify(email !== "", "signed in")
            UserDefaults.selectedChildAccountId = "C1"
            var uid = TestWorld.uid()
            var folder = "customGeneratedStories/images/" + uid
            verify(TestWorld.plantFile(folder + "/C1/lost.jpeg"))
            verify(TestWorld.deleteDocument("myStories/" + uid))
            verify(TestWorld.deleteDocument("users/" + uid))
            UserDefaults.deletingAccountId = uid
            verify(UserVM.hasUnfinishedAccountDeletion)
            tryCompare(RootRoute, "screen", RootRoute.accountDeletion)

            var root = createTemporaryObject(contentView, window)
            var page = null
            tryVerify(function() { page = findChild(root, "unfinishedAccountDeletionView"); return page !== null },
                      3000, "the window shows the unfinished deletion")
            compare(control(page, "title").text, "Delete Account")
            compare(control(page, "subtitle").text, "Deleting your Lumotales account was not finished, so part of it "
                    + "may be gone already. Delete it again to remove the rest.")
            verify(control(page, "currentPasswordField").visible)
            verify(!findChild(findChild(findChild(page, "accountFrame"), "frame"), "closeBar").visible, "there is nothing to go back to")
            keyClick(Qt.Key_Escape)
            compare(RootRoute.screen, RootRoute.accountDeletion)

            // A run that fails keeps the screen and says why.
            tryVerify(function() { return page.profileVM.networkMonitor.isConnected }, 2000, "the page is online")
            TestWorld.failFileStore(true)
            typeInto(control(page, "currentPasswordField"), "bedtime42")
            mouseClick(control(page, "deleteButton"))
            waitForPopup(findChild(page, "confirmationPopup"), "Delete Account")
            mouseClick(control(findChild(page, "confirmationPopup").card, "destructiveButton"))
            waitForPopup(findChild(page, "alertPopup"), "Error")
            compare(findChild(page, "alertPopup").subtitle, "The file store could not be read.")
            closePopup(findChild(page, "alertPopup"))
            compare(RootRoute.screen, RootRoute.accountDeletion)
            verify(TestWorld.storeEntryExists(folder + "/C1/lost.jpeg"))
            TestWorld.failFileStore(false)

            // Logged out and in again, the account is still shown as being deleted, with the
            // error that stopped the last run.
            mouseClick(control(page, "logOutButton"))
            tryCompare(RootRoute, "area", RootRoute.signIn, 3000)
            compare(UserDefaults.deletingAccountId, uid)
            verify(TestWorld.logIn(email, "bedtime42"))
            tryCompare(RootRoute, "screen", RootRoute.accountDeletion)
            tryVerify(function() { page = findChild(root, "unfinishedAccountDeletionView"); return page !== null },
                      3000, "the window shows the unfinished deletion again")
            verify(!TestWorld.documentExists("users/" + uid), "signing in made no new document")
            waitForPopup(findChild(page, "alertPopup"), "Error")
            compare(findChild(page, "alertPopup").subtitle, "The file store could not be read.")
            closePopup(findChild(page, "alertPopup"))
            tryVerify(function() { return page.profileVM.networkMonitor.isConnected }, 2000, "the page is online")

            typeInto(control(page, "currentPasswordField"), "bedtime42")
            mouseClick(control(page, "deleteButton"))
            waitForPopup(findChild(page, "confirmationPopup"), "Delete Account")
            mouseClick(control(findChild(page, "confirmationPopup").card, "destructiveButton"))
            tryCompare(RootRoute, "area", RootRoute.signIn, 10000)
            tryVerify(function() { return root.screen && root.screen.objectName === "authView" }, 2000,
                      "the root shows the sign-in screens")
            compare(UserDefaults.deletingAccountId, "")
            verify(!TestWorld.storeEntryExists(folder), "the account's files are gone")
            verify(!TestWorld.logIn(email, "bedtime42"), "the account is gone")
        }

        function test_deleteAsksForThePasswordOnlyWhenItProvesTheAccount_data() {
            return [
                { tag: "Sign in with Apple", fields: { providerKey: 2 }, asks: false },
                { tag: "Google Sign-In", fields: { providerKey: 3 }, asks: false },
                { tag: "e-mail and password", fields: { providerKey: 1 }, asks: true },
            ]
        }

        function test_deleteAsksForThePasswordOnlyWhenItProvesTheAccount(data) {
            openTab(data.fields)
            var page = openPage("deleteAccountRow", "profileDeleteAccountView")
            compare(control(page, "passwordHeader").visible, data.asks)
            compare(control(page, "currentPasswordField").visible, data.asks)
            verify(control(page, "deleteButton").visible)
        }

        function test_selectedChildCardOpensThePicker() {
            openTab({ providerKey: 1, name: "Sam", children: [child("C1", "Mia", 1, 2), child("C2", "Leo", 1, 4)] })
            UserDefaults.selectedChildAccountId = "C1"
            var card = control(tab, "selectedChildCard")
            tryCompare(card, "name", "Mia")

            mouseClick(card)
            tryCompare(findChild(tab, "childPickerCover"), "opened", true)
            var picker = findChild(tab, "childPickerCover").picker
            verify(picker)
            compare(picker.cameFrom, Enums.ChildPickerCameFrom.Profile)
            compare(picker.width, window.width, "the picker covers the window")
            mouseClick(control(picker, "childRow1"))
            tryCompare(findChild(tab, "childPickerCover"), "visible", false)
            compare(UserDefaults.selectedChildAccountId, "C2")
            tryCompare(card, "name", "Leo")

            // Keyboard: the card opens it, Escape closes it.
            card.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(findChild(tab, "childPickerCover"), "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(findChild(tab, "childPickerCover"), "visible", false)
            compare(UserDefaults.selectedChildAccountId, "C2")

            // A stored id of no child shows the card without one.
            UserDefaults.selectedChildAccountId = "gone"
            tryCompare(card, "name", "Switch Child")
        }

        function test_keyboardOrder() {
            openTab({ providerKey: 1, children: [child("C1", "Mia", 1, 2)] })
            var expected = ["musicButton", "cardName", "selectedChildCard", "manageChildrenRow", "enterNameRow",
                            "changeEmailRow", "changePasswordRow", "deleteAccountRow", "rateAppRow", "shareAppRow",
                            "termsOfUseRow", "privacyPolicyRow", "contactUsRow", "logOutButton"]
            compare(tabOrder(expected.length, tab), expected)
            // Enter on the card's link opens the name screen.
            control(tab, "cardName").forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem.objectName === "profileEditNameView" })
        }

        function test_manageChildrenIsPushed() {
            openTab({ providerKey: 1, name: "Sam" })
            clickInTab(control(tab, "manageChildrenRow"))
            tryVerify(function() { return stack.currentItem.objectName === "profileManageChildrenView" })
            mouseClick(control(stack.currentItem, "closeButton"))
            tryVerify(function() { return stack.currentItem === tab })
        }

        function test_linksGoToTheSystem() {
            openTab({ providerKey: 1, name: "Sam" })
            clickInTab(control(tab, "rateAppRow"))
            clickInTab(control(tab, "termsOfUseRow"))
            clickInTab(control(tab, "privacyPolicyRow"))
            // Keyboard: Enter on a focused row.
            control(tab, "contactUsRow").forceActiveFocus()
            keyClick(Qt.Key_Return)
            var opened = TestWorld.openedLinks()
            compare(opened.length, 4)
            verify(/^itms-apps:\/\/.*action=write-review$/.test(opened[0]), opened[0])
            verify(/\/pages\/legal\/terms-of-use\/$/.test(opened[1]), opened[1])
            verify(/\/pages\/legal\/privacy-policy\/$/.test(opened[2]), opened[2])
            verify(/^mailto:.*subject=Contact(%20| )-(%20| )Lumotales/.test(opened[3]), opened[3])

            // Sharing opens the share sheet with the store page, and opens no link.
            clickInTab(control(tab, "shareAppRow"))
            tryCompare(findChild(tab, "shareSheet"), "opened", true)
            var share = control(tab, "shareAppSheet")
            compare(share.items.length, 1)
            verify(/^https:\/\/.*\/app\/id/.test(share.items[0].toString()))
            compare(TestWorld.openedLinks().length, 4)
            // A tap outside the sheet closes it, and so does its close button.
            mouseClick(window, window.width / 2, 40)
            tryCompare(findChild(tab, "shareSheet"), "visible", false)
            tryCompare(control(tab, "profileTabModel"), "showShareSheet", false)
            clickInTab(control(tab, "shareAppRow"))
            tryCompare(findChild(tab, "shareSheet"), "opened", true)
            var closeButton = findItem(findChild(tab, "shareSheet").contentItem, function(item) { return item.iconString === "xmark" })
            verify(closeButton, "the sheet has a close button")
            mouseClick(closeButton)
            tryCompare(findChild(tab, "shareSheet"), "visible", false)
            tryCompare(control(tab, "profileTabModel"), "showShareSheet", false)

            // A link nothing on the device opens says so.
            TestWorld.setLinksOpen(false)
            clickInTab(control(tab, "termsOfUseRow"))
            waitForPopup(findChild(tab, "linkAlertPopup"), "Couldn't open the link")
            closePopup(findChild(tab, "linkAlertPopup"))
            verify(!control(tab, "profileTabModel").alert.shown)
        }

        function test_offlineSaveKeepsTheScreen() {
            openTab({ providerKey: 1, name: "Sam" })
            TestWorld.setOnline(false)
            mouseClick(control(tab, "changeNameRow"))
            tryVerify(function() { return stack.currentItem.objectName === "profileEditNameView" })
            var page = stack.currentItem
            wait(50)
            mouseClick(control(page, "saveButton"))
            waitForPopup(findChild(page, "alertPopup"), "No Internet")
            compare(findChild(page, "alertPopup").subtitle, "Please make sure you're connected to the internet and try again.")
            closePopup(findChild(page, "alertPopup"))
            compare(stack.currentItem, page)
            compare(TestWorld.accountField("name"), "Sam")
        }
    }
}
