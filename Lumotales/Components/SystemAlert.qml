import QtQuick
import QtQuick.Templates as T
import Lumotales

// The plain modal alert: a title, an optional message and one "Okay" button. Shown while
// `shown` is true; "Okay" (or Escape) emits acknowledged(), on which the owner clears its flag
// and does whatever "Okay" should do.
T.Dialog {
    id: alert
    objectName: "systemAlert"

    property bool shown: false
    property string message
    readonly property alias okayButton: okay

    signal acknowledged()

    parent: T.Overlay.overlay
    visible: shown
    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.NoAutoClose
    padding: 0

    readonly property real screenWidth: parent ? parent.width : 0
    readonly property real screenHeight: parent ? parent.height : 0

    width: Math.min(300, screenWidth - 60)
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    x: Math.round((screenWidth - width) / 2)
    y: Math.round((screenHeight - height) / 2)

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1.12; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        radius: 16
        antialiasing: true
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        gradient: Gradient {
            GradientStop { position: 0; color: ColorResource.popupCardG1 }
            GradientStop { position: 1; color: ColorResource.popupCardG2 }
        }
    }

    contentItem: Column {
        spacing: 0

        Column {
            width: parent.width
            topPadding: 22
            bottomPadding: 20
            leftPadding: 18
            rightPadding: 18
            spacing: 6

            Text {
                objectName: "alertTitle"
                width: parent.width - parent.leftPadding - parent.rightPadding
                visible: text !== ""
                text: alert.title
                color: "white"
                font: TextStyle.font(TextStyle.headline, Font.Bold)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                objectName: "alertMessage"
                width: parent.width - parent.leftPadding - parent.rightPadding
                visible: text !== ""
                text: alert.message
                color: ColorResource.textGray
                font: TextStyle.font(TextStyle.footnote, Font.Normal)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.1
                textFormat: Text.PlainText
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.15)
        }

        Item {
            id: okay
            objectName: "okayButton"
            width: parent.width
            height: 48
            focus: true

            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: 0
                radius: 16
                color: "white"
                opacity: okayArea.pressed ? 0.08 : 0
            }
            Text {
                anchors.centerIn: parent
                text: "Okay"
                color: ColorResource.textYellow
                font: TextStyle.font(TextStyle.body, Font.DemiBold)
                textFormat: Text.PlainText
            }
            // Takes the press for itself, so nothing under the alert sees the tap.
            MouseArea {
                id: okayArea
                anchors.fill: parent
                onClicked: alert.acknowledged()
            }
            Keys.onEscapePressed: alert.acknowledged()
            Keys.onReturnPressed: alert.acknowledged()
            Keys.onEnterPressed: alert.acknowledged()
        }
    }
}
