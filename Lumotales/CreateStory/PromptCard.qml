pragma ComponentBehavior: Bound
import QtQuick
import Lumotales

// The prompt card: the label naming what the story is about, the field that grows as the
// text wraps, and, while the field holds nothing but blanks, the suggestions.
Item {
    id: root

    // StyledText made by the owner (the child's name in it escaped), and the same, plain.
    property string label
    property string accessibleLabel
    property string text
    property bool showsSuggestions: true
    property SuggestionListModel suggestions

    // Every change the user makes; the owner writes it back.
    signal textEdited(string text)
    signal suggestionTapped(string suggestionId)

    // Puts the cursor at the end of the field.
    function focusAtEnd() {
        field.cursorPosition = field.length
        field.forceActiveFocus(Qt.MouseFocusReason)
    }

    implicitHeight: column.height + 20
    implicitWidth: 280

    Plate {
        anchors.fill: parent
        fillColor: KitColors.fieldPlate
        cornerRadius: 5
        shadowColor: KitColors.plateShadow
    }

    // A click anywhere on the card that the field, its text or a suggestion doesn't take puts
    // the cursor at the end of the field.
    MouseArea {
        objectName: "cardArea"
        anchors.fill: parent
        onClicked: root.focusAtEnd()
    }

    // Positioners, not layouts: wrapped texts get their height from their width.
    Column {
        id: column
        x: 15
        y: 10
        width: parent.width - 30
        spacing: 7

        Text {
            objectName: "promptLabel"
            width: parent.width
            ScriptText.text: root.label
            textFormat: Text.StyledText
            // Dimmed only as far as it stays legible on the lightest sky.
            color: KitColors.onSky
            opacity: 0.85
            ScriptText.font: TextStyle.font(TextStyle.body, Font.Normal)
            wrapMode: Text.Wrap
        }

        Item {
            width: parent.width
            height: Math.max(field.implicitHeight, 2 * metrics.height)

            FontMetrics {
                id: metrics
                font: field.font
            }

            TextEdit {
                id: field
                objectName: "promptField"
                anchors.left: parent.left
                anchors.right: parent.right
                text: root.text
                color: KitColors.fieldText
                font: TextStyle.fontFor(text, TextStyle.body, Font.Normal)
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                selectionColor: Qt.rgba(1, 1, 1, 0.3)
                textFormat: TextEdit.PlainText
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: root.accessibleLabel
                Accessible.description: qsTr("Enter some context here")
                onTextChanged: if (text !== root.text) root.textEdited(text)
                // Tab moves on instead of typing a tab.
                Keys.onTabPressed: event => {
                    var next = nextItemInFocusChain(true)
                    if (next)
                        next.forceActiveFocus(Qt.TabFocusReason)
                }
                Keys.onBacktabPressed: event => {
                    var previous = nextItemInFocusChain(false)
                    if (previous)
                        previous.forceActiveFocus(Qt.BacktabFocusReason)
                }

                Text {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    visible: field.text.length === 0 && !field.preeditText
                    text: qsTr("Enter some context here")
                    color: KitColors.placeholder
                    font: field.font
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }

        Column {
            objectName: "suggestions"
            width: parent.width
            topPadding: 5
            spacing: 10
            visible: opacity > 0
            opacity: root.showsSuggestions ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

            Text {
                objectName: "suggestionsHeading"
                width: parent.width
                text: qsTr("Suggestions")
                color: Qt.rgba(1, 1, 1, 0.85)
                font: TextStyle.font(TextStyle.subheadline, Font.DemiBold)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Repeater {
                id: suggestionRows
                objectName: "suggestionRows"
                model: root.suggestions

                PlainButton {
                    id: suggestion
                    required property int index
                    required property string suggestionId
                    required property string promptSuffix

                    objectName: "suggestion" + index
                    width: parent.width
                    implicitHeight: suggestionText.implicitHeight
                    enabled: root.showsSuggestions
                    text: promptSuffix
                    // Each new draw fades in.
                    NumberAnimation on opacity { from: 0; to: 1; duration: 250 }
                    // Typing goes on after the suggestion: the tapped row hides with the others.
                    onClicked: {
                        root.suggestionTapped(suggestionId)
                        root.focusAtEnd()
                    }

                    Text {
                        id: suggestionText
                        anchors.left: parent.left
                        anchors.right: parent.right
                        text: qsTr("\u2022 %1").arg(suggestion.promptSuffix)
                        color: ColorResource.textYellow
                        opacity: suggestion.down ? KitColors.pressedOpacity : 1
                        font: TextStyle.font(TextStyle.body, Font.Normal)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    // The focus ring of the field.
    FocusRing {
        anchors.fill: parent
        visible: field.activeFocus
        radius: 5
    }
}
