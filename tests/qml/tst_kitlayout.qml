import QtQuick
import QtTest
import Lumotales

Item {
    id: root
    width: 390
    height: 600

    PageIndicator { id: dots; currentPage: 3; totalPages: 5; dotSpacing: 5 }
    GradientButton { id: plain; y: 50; text: "Login"; maxWidth: -1 }
    GradientButton { id: withImage; y: 100; text: "Login"; maxWidth: -1; imageResource: ImageResource.appleIcon; iconString: "plus" }
    GradientButton { id: loading; y: 150; width: 300; text: "Generate Story"; isLoading: true }
    ToolbarButton { id: toolbar; y: 200; text: "A+"; iconString: "xmark" }
    FormField { id: field; y: 250; width: 300; placeholder: "Enter your email" }
    FormField { id: fieldWithImage; y: 300; width: 300; imageResource: ImageResource.emailIcon }
    PasswordField { id: password; y: 350; width: 300; text: "secret" }
    RadioButton { id: radioOn; y: 400; text: "Boy"; isSelected: true }
    RadioButton { id: radioOff; y: 430; text: "Boy"; isSelected: false }
    LoadingIndicator { id: idle; y: 460; isLoading: false; size: 50 }
    EmptyStateView { id: empty; y: 0; width: 300; text: "No any stories"; visible: false }

    // Texts of 5,000 characters, with and without spaces.
    readonly property string longName: "Maximiliana".repeat(455)
    readonly property string longWords: "A very sleepy dragon ".repeat(240)
    Column {
        id: longTexts
        y: 500
        width: 300
        visible: false
        GradientButton { id: longButton; width: 300; text: root.longName }
        GradientButton { id: longWordsButton; width: 300; text: root.longWords }
        ProfileItem { id: longRow; width: 300; text: root.longWords }
        RadioButton { id: longRadio; width: 300; text: root.longName }
        FormField { id: longField; width: 300; text: root.longName }
        EmptyStateView { id: longEmpty; width: 300; text: root.longWords; spacing: 10 }
    }
    SystemAlert { id: longAlert; title: root.longWords; message: root.longWords }

    TestCase {
        name: "KitLayout"
        when: windowShown

        function test_pageDots_data() {
            return [
                { tag: "3 of 5", current: 3, total: 5, width: 68, capsules: 1 },
                { tag: "0 of 5", current: 0, total: 5, width: 60, capsules: 0 },
                { tag: "6 of 5", current: 6, total: 5, width: 60, capsules: 0 },
                { tag: "1 of 1", current: 1, total: 1, width: 16, capsules: 1 }
            ]
        }

        function test_pageDots(data) {
            dots.currentPage = data.current
            dots.totalPages = data.total
            waitForRendering(dots)
            compare(dots.width, data.width)
            var capsules = 0
            for (var i = 0; i < dots.children.length; ++i) {
                var d = dots.children[i]
                if (d.isCurrentPage === undefined)
                    continue
                compare(d.width, d.isCurrentPage ? 16 : 8)
                compare(d.height, 8)
                if (d.isCurrentPage) ++capsules
            }
            compare(capsules, data.capsules)
        }

        function test_buttonHeightDoesNotDependOnTheIcon() {
            compare(plain.height, withImage.height)
            verify(withImage.hasImage)
            verify(!withImage.hasSymbol) // the picture wins over the symbol
            verify(withImage.width > plain.width)
        }

        function test_loadingKeepsThePlate() {
            var before = loading.height
            loading.isLoading = false
            compare(loading.height, before)
            loading.isLoading = true
        }

        function test_toolbarTextComesFirst() {
            compare(toolbar.contentKind, "text")
            toolbar.text = ""
            compare(toolbar.contentKind, "symbol")
            toolbar.iconString = ""
            compare(toolbar.contentKind, "none")
            compare(toolbar.width, 40)
        }

        function test_fieldsKeepTheirHeightAndMask() {
            compare(field.height, fieldWithImage.height)
            compare(password.input.echoMode, TextInput.Password)
            compare(field.input.echoMode, TextInput.Normal)
        }

        function test_tapOnTheRowFocusesTheEntry() {
            mouseClick(field, field.width - 5, field.height / 2)
            verify(field.input.activeFocus)
            keyClick(Qt.Key_A)
            compare(field.text, "a")
        }

        function test_radioReservesTheCircle() {
            compare(radioOn.width, radioOff.width)
            // The caption follows the circle, whole.
            var circle = findChild(radioOn, "circle")
            var caption = findChild(radioOn, "caption")
            verify(caption.mapToItem(radioOn, 0, 0).x >= circle.mapToItem(radioOn, 0, 0).x + circle.width)
            compare(caption.width, caption.implicitWidth)
        }

        // Nothing grows past its width, and nothing grows without bound.
        function test_longTextsStayInside() {
            longTexts.visible = true
            var items = [longButton, longWordsButton, longRow, longRadio, longField, longEmpty]
            for (var i = 0; i < items.length; ++i) {
                verify(items[i].implicitHeight < 400, "item " + i + " is " + items[i].implicitHeight + " high")
                var r = items[i].childrenRect
                verify(r.x >= 0 && r.x + r.width <= 300.5, "item " + i + " runs past its width: " + (r.x + r.width))
            }
            longTexts.visible = false
            longAlert.shown = true
            tryCompare(longAlert, "opened", true)
            verify(longAlert.height <= root.height, "the alert fits the window")
            verify(longAlert.width <= root.width)
            longAlert.shown = false
            tryCompare(longAlert, "visible", false)
        }

        function test_idleIndicatorKeepsItsSquare() {
            compare(idle.width, 50)
            compare(idle.height, 50)
        }
    }
}
