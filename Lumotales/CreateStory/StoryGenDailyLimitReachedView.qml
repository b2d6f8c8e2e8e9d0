import QtQuick
import QtQuick.Layouts
import Lumotales

// Today's allowance of created stories is used up: a sad picture, a title, one line of
// advice and a close button (or Escape), which asks the presenter to close the screen.
FocusScope {
    id: root
    objectName: "storyGenDailyLimitReachedView"

    signal dismissRequested()

    focus: true
    Keys.onEscapePressed: root.dismissRequested()
    Keys.onBackPressed: root.dismissRequested()

    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    Background {
        anchors.fill: parent
        keepClear: [picture, title, advice, topBar.trailingButton]
    }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 60 + 40)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 30
            y: Math.max(60, (flickable.height - implicitHeight) / 2)
            width: flickable.width - 60
            spacing: 30

            Image {
                id: picture
                objectName: "picture"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(250, column.width)
                Layout.preferredHeight: implicitWidth > 0 ? Layout.preferredWidth * implicitHeight / implicitWidth : 0
                source: ImageResource.url(ImageResource.notiImageSad)
                sourceSize.width: 500
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.ignored: true
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10

                Text {
                    id: title
                    objectName: "title"
                    Layout.fillWidth: true
                    text: qsTr("Daily Limit Reached.")
                    color: ColorResource.textYellow
                    font: TextStyle.font(TextStyle.title, Font.Bold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    id: advice
                    objectName: "advice"
                    Layout.fillWidth: true
                    text: qsTr("Please try creating a story tomorrow.")
                    color: "white"
                    font: TextStyle.font(TextStyle.body, Font.Medium)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }
            }
        }
    }

    CoverTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        onTrailingClicked: root.dismissRequested()
    }
}
