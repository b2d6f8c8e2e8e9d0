import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumotales

// Shown in place of the app when start-up found a problem with the data folder: what is
// wrong, where, and what to do. Its texts can be selected and copied; nothing on disk is
// changed. Escape quits; so does Enter, unless a button has the focus (after a click or Tab):
// Enter presses that button.
Item {
    id: root
    objectName: "startupErrorView"
    focus: true

    Keys.onEscapePressed: Qt.quit()
    Keys.onReturnPressed: Qt.quit()
    Keys.onEnterPressed: Qt.quit()

    Background { anchors.fill: parent }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 80
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            width: Math.min(flickable.width - 60, 520)
            x: (flickable.width - width) / 2
            y: 40
            spacing: 20

            TintedImage {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(160, column.width)
                Layout.preferredHeight: naturalSize.width > 0 ? Layout.preferredWidth * naturalSize.height / naturalSize.width : 0
                source: ImageResource.url(ImageResource.notiImageSad)
            }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: StartupCheck.title
                color: ColorResource.textYellow
                font: TextStyle.font(TextStyle.title2, Font.Bold)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TextEdit {
                objectName: "message"
                Layout.fillWidth: true
                // Breaks between words; a path breaks only where it can't fit on a line.
                text: WholeWords.keptWhole(StartupCheck.message)
                color: "white"
                font: TextStyle.font(TextStyle.body, Font.DemiBold)
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                activeFocusOnTab: false
                Accessible.role: Accessible.StaticText
                Accessible.name: StartupCheck.message
            }
            TextEdit {
                objectName: "advice"
                Layout.fillWidth: true
                text: WholeWords.keptWhole(StartupCheck.advice)
                color: "white"
                font: TextStyle.font(TextStyle.callout, Font.Normal)
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                activeFocusOnTab: false
                Accessible.role: Accessible.StaticText
                Accessible.name: StartupCheck.advice
            }
            GradientButton {
                objectName: "copyPathButton"
                Layout.fillWidth: true
                Layout.topMargin: 10
                text: qsTr("Copy Path")
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: StartupCheck.copyPath()
            }
            GradientButton {
                objectName: "quitButton"
                Layout.fillWidth: true
                text: qsTr("Quit")
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: Qt.quit()
            }
        }
    }
}
