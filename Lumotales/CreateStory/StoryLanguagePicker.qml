import QtQuick
import Lumotales

// The story-language picker: the 16 languages with the account's marked. A tap on one sets
// the story's language at once, stores it in the account and, when the account answers,
// asks the presenter to close the picker; until then the languages are disabled. The close
// button (or Escape) always closes it.
FocusScope {
    id: root
    objectName: "storyLanguagePicker"

    signal dismissRequested()

    readonly property alias picker: picker

    focus: true
    Keys.onEscapePressed: picker.close()
    Keys.onBackPressed: picker.close()

    Accessible.role: Accessible.Dialog
    Accessible.name: heading.text

    StoryLanguagePickerState {
        id: picker
        onDismissRequested: root.dismissRequested()
    }

    Background { anchors.fill: parent }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 70 + 25
        boundsBehavior: Flickable.DragOverBounds
        onMovementStarted: if (dragging) Keyboard.dismiss()

        // Positioners, not layouts: wrapped texts get their height from their width.
        Column {
            id: column
            width: Math.min(flickable.width - 60, 560)
            x: Math.round((flickable.width - width) / 2)
            y: 70
            spacing: 14

            Column {
                width: parent.width
                bottomPadding: 16
                spacing: 5

                Text {
                    id: heading
                    objectName: "heading"
                    width: parent.width
                    text: qsTr("Change Language")
                    color: ColorResource.textYellow
                    font: TextStyle.font(TextStyle.title, Font.Bold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: qsTr("Select the language you want the story to be generated")
                    color: ColorResource.textGray
                    font: TextStyle.font(TextStyle.body, Font.Normal)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }
            }

            Repeater {
                objectName: "languageRows"
                model: picker.languages

                StoryLanguageRow {
                    id: row
                    required property int index
                    required property int languageKey
                    required flag
                    required nativeName
                    required englishName
                    required isSelected

                    objectName: "languageRow" + index
                    width: parent.width
                    enabled: !picker.isLoading
                    opacity: enabled ? 1 : 0.6
                    emojiSize: 35
                    bgColor: Qt.rgba(1, 1, 1, tap.pressed ? 0.25 : 0.175)
                    vPadding: 15
                    hPadding: 15
                    cornerRadius: 5
                    shadowColor: Qt.rgba(0, 0, 0, 0.175)

                    function choose() { picker.selectLanguage(languageKey) }

                    activeFocusOnTab: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.checkable: true
                    Accessible.checked: isSelected
                    Accessible.name: nativeName === englishName ? nativeName : nativeName + ", " + englishName
                    Accessible.onPressAction: choose()
                    Keys.onReturnPressed: choose()
                    Keys.onEnterPressed: choose()
                    Keys.onSpacePressed: choose()

                    TapHandler {
                        id: tap
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: row.choose()
                    }
                    FocusFrame {}
                }
            }
        }
    }

    CoverTopBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        onTrailingClicked: picker.close()
    }
}
