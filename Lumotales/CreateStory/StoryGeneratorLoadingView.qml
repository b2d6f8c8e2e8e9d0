import QtQuick
import QtQuick.Layouts
import Lumotales

// Covers the app while a new story is being created: a request not to leave, the step
// running with a progress bar, an activity indicator and a joke that changes every ten
// seconds. It has no close control: Escape and Back do nothing while it shows, and its
// presenter removes it when the request ends.
FocusScope {
    id: root
    objectName: "storyGeneratorLoadingView"

    // The step shown: the app's story generator's unless set (tests and the gallery set it).
    property int loadingType: StoryGeneratorVM.loadingType
    property bool hasLoadingType: StoryGeneratorVM.hasLoadingType

    focus: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            event.accepted = true
    }

    Accessible.role: Accessible.Dialog
    Accessible.name: warning.text

    // The joke's lines.
    component JokeText: Text {
        color: ColorResource.textYellow
        font: TextStyle.font(TextStyle.title2, Font.Medium)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }

    // A joke's question over its answer; its height counts while it is hidden too.
    component JokeLines: Item {
        id: lines

        property alias question: questionText.text
        property alias answer: answerText.text
        // The texts' names (the shown joke's, not those of the unseen ones).
        property alias questionName: questionText.objectName
        property alias answerName: answerText.objectName

        implicitHeight: answerText.y + answerText.implicitHeight

        JokeText {
            id: questionText
            width: lines.width
        }
        JokeText {
            id: answerText
            y: questionText.implicitHeight + 15
            width: lines.width
        }
    }

    StoryGenLoadingState {
        id: loading
        objectName: "loadingState"
        loadingType: root.loadingType
        hasLoadingType: root.hasLoadingType
    }
    Component.onCompleted: loading.appear()
    Component.onDestruction: loading.disappear()

    Background {
        anchors.fill: parent
        keepClear: [warning, stepSection, indicator, jokeSection, topBar.musicButton]
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 120 + 40)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 40
            y: 120
            width: flickable.width - 80
            height: flickable.contentHeight - 120 - 40
            spacing: 0

            Text {
                id: warning
                objectName: "warning"
                Layout.fillWidth: true
                text: qsTr("IMPORTANT - Do not close this screen.")
                color: "white"
                font: TextStyle.font(TextStyle.body, Font.Bold)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }

            ColumnLayout {
                id: stepSection
                objectName: "stepSection"
                Layout.fillWidth: true
                visible: loading.hasLoadingType
                spacing: 15

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Generating your story, please wait!")
                        color: "white"
                        font: TextStyle.font(TextStyle.body, Font.Bold)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("this will only take a few seconds.")
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font: TextStyle.font(TextStyle.subheadline, Font.Normal)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                    }
                }

                // The progress bar: the step's place plus one, out of five.
                Item {
                    id: progressBar
                    objectName: "progressBar"
                    Layout.fillWidth: true
                    implicitHeight: 4
                    readonly property real fraction: loading.progressValue / loading.progressTotal
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: qsTr("Progress")
                    Accessible.description: qsTr("Step %1 of %2").arg(loading.progressValue).arg(loading.progressTotal)

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.3)
                    }
                    Rectangle {
                        objectName: "progressFill"
                        height: parent.height
                        radius: height / 2
                        color: ColorResource.seek
                        width: parent.width * progressBar.fraction
                        Behavior on width { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }
                    }
                }

                Text {
                    objectName: "stepLabel"
                    Layout.fillWidth: true
                    text: loading.stepLabel
                    color: ColorResource.textYellow
                    font: TextStyle.font(TextStyle.body, Font.DemiBold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }

            LoadingIndicator {
                id: indicator
                objectName: "activityIndicator"
                Layout.alignment: Qt.AlignHCenter
                isLoading: true
                size: 50
                color: ColorResource.textYellow
                Accessible.role: Accessible.Animation
                Accessible.name: qsTr("Working")
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }

            ColumnLayout {
                id: jokeSection
                objectName: "jokeSection"
                Layout.fillWidth: true
                visible: loading.hasJoke
                spacing: 15

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Here's something to make you laugh") + "\n" + qsTr("while you wait...")
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font: TextStyle.font(TextStyle.subheadline, Font.Normal)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }
                // The room of the longest joke at this width: the steps and the indicator above
                // stay where they are whatever the joke.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: jokeRoom.tallest

                    JokeLines {
                        width: parent.width
                        question: loading.jokeQuestion
                        answer: loading.jokeAnswer
                        questionName: "jokeQuestion"
                        answerName: "jokeAnswer"
                    }
                }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 0 }
        }
    }

    // Every joke laid out at the joke's width, unseen, for the height of the longest.
    Item {
        id: jokeRoom
        visible: false
        width: jokeSection.width

        readonly property real tallest: {
            let height = 0
            for (let i = 0; i < measures.count; ++i) {
                const joke = measures.itemAt(i)
                if (joke)
                    height = Math.max(height, joke.implicitHeight)
            }
            return height
        }

        Repeater {
            id: measures
            model: loading.jokes

            JokeLines {
                required property var modelData
                width: parent ? parent.width : 0
                question: modelData.question
                answer: modelData.answer
            }
        }
    }

    CoverTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        showsMusicButton: true
        showsTrailingButton: false
    }
}
