import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Lumotales

// The Profile tab: the user card, the selected child (opening the child picker over the
// window) and Manage Children, the account rows, the app's links, "Log Out" with its
// confirmation, and the version. Pages open on the home navigation stack through
// UserVM.navigation.openLink(); the tab takes no inputs.
FocusScope {
    id: root
    objectName: "profileTab"

    readonly property Flickable contentFlickable: frame.flickable

    focus: true

    ProfileTabModel {
        id: tab
        objectName: "profileTabModel"
    }
    SelectedChild { id: selected }

    component SectionHeader: ProfileSectionHeader {
        Layout.fillWidth: true
        textSize: TextStyle.body
        textWeight: Font.Medium
        textColor: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: title
    }

    PopupAlert {
        id: logoutPopup
        objectName: "logoutPopup"
        presentedTarget: tab
        presentedProperty: "showLogoutConfirmation"
        type: Enums.PopupAlertType.Sad
        title: qsTr("Log Out")
        subtitle: qsTr("Are you sure you want to log out from this account?")
        destructiveButtonText: qsTr("Log Out")
        doneButtonText: qsTr("Done")
        cancelButtonText: qsTr("Cancel")
        destructiveButtonAction: function() { tab.logOut() }
    }

    PopupAlert {
        id: linkAlertPopup
        objectName: "linkAlertPopup"
        alert: tab.alert
        destructiveButtonText: qsTr("Delete")
        doneButtonText: qsTr("Done")
        cancelButtonText: qsTr("Cancel")
    }

    // Over the content, but first in the keyboard's order.
    MusicBar {
        id: musicBar
        objectName: "musicBar"
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        overContent: !frame.flickable.atYBeginning
    }

    ChildScreenFrame {
        id: frame
        anchors.fill: parent
        focus: true
        showsCloseButton: false
        keepClear: [musicBar.musicButton]
        bottomPadding: 40
        spacing: 25

        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: qsTr("Profile")
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.title, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // The user card.
        Item {
            objectName: "userCard"
            Layout.fillWidth: true
            implicitHeight: Math.max(55, cardText.implicitHeight) + 30

            Plate {
                anchors.fill: parent
                fillColor: Qt.rgba(1, 1, 1, 0.15)
                cornerRadius: 5
                shadowColor: Qt.rgba(0, 0, 0, 0.175)
            }

            RowLayout {
                anchors.fill: parent
                anchors.margins: 15
                spacing: 15

                CirclePicture {
                    Layout.preferredWidth: 55
                    Layout.preferredHeight: 55
                    Layout.alignment: Qt.AlignVCenter
                    source: ImageResource.url(ImageResource.profilePic0)
                    Accessible.ignored: true
                }
                ColumnLayout {
                    id: cardText
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 5

                    // Without a name, the text is the link to the name screen.
                    PlainButton {
                        id: nameLink
                        objectName: "cardName"
                        Layout.fillWidth: true
                        implicitHeight: nameText.implicitHeight
                        text: tab.cardName
                        focusPolicy: tab.hasName ? Qt.NoFocus : Qt.StrongFocus
                        Accessible.role: tab.hasName ? Accessible.StaticText : Accessible.Link
                        Accessible.focusable: !tab.hasName
                        onClicked: tab.cardNameClicked()

                        Text {
                            id: nameText
                            width: parent.width
                            ScriptText.text: nameLink.text
                            color: tab.hasName ? "white" : KitColors.linkOnPlate
                            opacity: nameLink.down && !tab.hasName ? KitColors.pressedOpacity : 1
                            ScriptText.font: {
                                var f = TextStyle.font(TextStyle.subheadline, Font.Medium)
                                f.underline = !tab.hasName
                                return f
                            }
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                        }
                    }
                    Text {
                        objectName: "cardEmail"
                        Layout.fillWidth: true
                        visible: tab.email !== ""
                        text: tab.email
                        color: KitColors.secondaryOnPlate
                        font: TextStyle.font(TextStyle.caption2, Font.Normal)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "childrenSection"
            Layout.fillWidth: true
            spacing: 14

            SectionHeader { title: qsTr("Children's Profiles") }

            // The selected child's card, opening the child picker.
            PlainButton {
                id: childCard
                objectName: "selectedChildCard"
                Layout.fillWidth: true
                implicitHeight: childItem.implicitHeight
                text: childItem.name
                focusRadius: 5
                Accessible.name: childItem.Accessible.name
                onClicked: tab.showChildPicker = true

                readonly property string name: childItem.name

                ProfileChildPickerItem {
                    id: childItem
                    anchors.fill: parent
                    child: selected.child
                    imageHeight: 45
                    bgColor: KitColors.cardPlate
                    vPadding: 10
                    hPadding: 15
                    cornerRadius: 5
                    shadowColor: Qt.rgba(0, 0, 0, 0.175)
                    opacity: childCard.down ? 0.8 : 1
                    // The button around it carries the name.
                    Accessible.ignored: true
                }
            }

            ProfileMenuRow {
                objectName: "manageChildrenRow"
                Layout.fillWidth: true
                text: qsTr("Manage Children")
                onClicked: tab.openManageChildren()
            }
        }

        ColumnLayout {
            objectName: "accountSection"
            Layout.fillWidth: true
            spacing: 14

            SectionHeader { title: qsTr("Your Account") }

            // (Unbound: see the child picker below.)
            // qmllint disable unqualified
            Repeater {
                model: tab.accountRows

                ProfileMenuRow {
                    required property string key
                    required property int row
                    required text
                    objectName: key + "Row"
                    Layout.fillWidth: true
                    onClicked: tab.activate(row)
                }
            }
            // qmllint enable unqualified
        }

        ColumnLayout {
            objectName: "otherSection"
            Layout.fillWidth: true
            spacing: 14

            SectionHeader { title: qsTr("Other") }

            // qmllint disable unqualified
            Repeater {
                model: tab.otherRows

                ProfileMenuRow {
                    required property string key
                    required property int row
                    required text
                    objectName: key + "Row"
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Link
                    onClicked: tab.activate(row)
                }
            }
            // qmllint enable unqualified
        }

        AccountButton {
            objectName: "logOutButton"
            Layout.topMargin: 10
            destructive: true
            text: qsTr("Log Out")
            textSize: TextStyle.subheadline
            textWeight: Font.Medium
            enabled: tab.canLogOut
            onClicked: tab.requestLogOut()
        }

        Text {
            objectName: "versionText"
            Layout.fillWidth: true
            visible: text !== ""
            text: tab.versionText
            color: ColorResource.textGray
            font: TextStyle.font(TextStyle.caption, Font.Normal)
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }

    ShareSheet {
        id: share
        objectName: "shareAppSheet"
        presentedTarget: tab
        presentedProperty: "showShareSheet"
        items: tab.shareItems
    }

    // The child picker, over the whole window.
    T.Popup {
        id: pickerCover
        objectName: "childPickerCover"
        parent: T.Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: false
        focus: true
        closePolicy: T.Popup.NoAutoClose
        background: null
        visible: tab.showChildPicker

        readonly property Item picker: contentItem ? (contentItem as Loader).item as Item : null

        contentItem: Loader {
            active: tab.showChildPicker
            focus: true
            // A Loader of Qt 6.4 can't make a bound component, so this file's components read
            // its ids unbound.
            // qmllint disable unqualified
            sourceComponent: ChildPickerView {
                cameFrom: Enums.ChildPickerCameFrom.Profile
                onDismissRequested: tab.showChildPicker = false
            }
            // qmllint enable unqualified
        }
    }
}
