import QtQuick
import QtQuick.Layouts
import Lumotales

// The child form, for a new child (add) or to change or delete one (edit): picture, name,
// gender, "Add Child" / "Save", and in edit mode "Delete" with a confirmation. The picture
// opens the picture picker over the form. Successes show a toast whose closing ends the
// form; failures show the model's alert and keep the form as typed.
//
// The presenter sets the inputs when it creates the form and closes the form on
// dismissRequested(). A presenter that takes the new child (the child picker) sets
// reportsAddedChild and handles childAdded(childId); the form then closes without a toast.
FocusScope {
    id: root
    objectName: "addChildView"

    property int formType: Enums.FormType.Add
    // The child being edited: its id, and its place in the account's list (for a child
    // without an id).
    property string childId
    property int childIndex: -1
    property bool reportsAddedChild: false

    signal dismissRequested()
    signal childAdded(string childId)

    readonly property ChildVM childVM: form.childVM

    focus: true
    // Escape leaves the picture picker, else the form.
    Keys.onEscapePressed: {
        if (form.showProfilePicPicker)
            form.showProfilePicPicker = false
        else
            root.dismissRequested()
    }

    ChildForm {
        id: form
        objectName: "form"
        formType: root.formType
        childId: root.childId
        childIndex: root.childIndex
        reportsAddedChild: root.reportsAddedChild
        onDismissRequested: root.dismissRequested()
        onChildAdded: childId => root.childAdded(childId)
    }

    Component.onCompleted: form.open()
    Component.onDestruction: form.close()

    function save() {
        Keyboard.dismiss()
        form.save()
    }

    PopupAlert {
        id: confirmation
        objectName: "confirmationPopup"
        presentedTarget: form
        presentedProperty: "showRemoveConfirmation"
        type: Enums.PopupAlertType.Sad
        title: qsTr("Delete Child")
        subtitle: qsTr("Are you sure you want delete this child?")
        destructiveButtonText: qsTr("Delete")
        doneButtonText: qsTr("Done")
        cancelButtonText: qsTr("Cancel")
        destructiveButtonAction: function() { form.confirmDelete() }
    }

    PopupAlert {
        id: toast
        objectName: "toastPopup"
        presentedTarget: form
        presentedProperty: "showToastAlert"
        type: form.toastType
        title: form.toastTitle
        subtitle: form.toastSubtitle
        destructiveButtonText: qsTr("Delete")
        doneButtonText: qsTr("Done")
        cancelButtonText: qsTr("Cancel")
        closeButtonAction: function() { form.toastClosed() }
    }

    PopupAlert {
        id: alertPopup
        objectName: "alertPopup"
        alert: root.childVM.alert
        destructiveButtonText: qsTr("Delete")
        doneButtonText: qsTr("Done")
        cancelButtonText: qsTr("Cancel")
    }

    ChildScreenFrame {
        id: frame
        anchors.fill: parent
        focus: !form.showProfilePicPicker
        spacing: 25
        onCloseClicked: root.dismissRequested()

        Text {
            objectName: "heading"
            Layout.fillWidth: true
            Layout.bottomMargin: 11
            text: form.heading
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.title, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item {
            id: pictureButton
            objectName: "pictureButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 140
            Layout.preferredHeight: 140
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Change picture")
            Accessible.onPressAction: form.showProfilePicPicker = true
            Keys.onReturnPressed: form.showProfilePicPicker = true
            Keys.onEnterPressed: form.showProfilePicPicker = true
            Keys.onSpacePressed: form.showProfilePicPicker = true

            CirclePicture {
                objectName: "picture"
                anchors.fill: parent
                source: ImageResource.url(BuiltInProfilePic.imageResource(root.childVM.profilePic))
                opacity: pictureTap.pressed ? 0.8 : 1
            }

            // The edit badge: a dark pencil on a light disc, over the bottom
            // leading corner.
            Item {
                x: 5
                y: parent.height - height - 5
                width: 30
                height: 30
                Rectangle {
                    anchors.centerIn: parent
                    width: 31
                    height: 31
                    radius: width / 2
                    color: Qt.rgba(ColorResource.textDarkBlue.r, ColorResource.textDarkBlue.g,
                                   ColorResource.textDarkBlue.b, 0.8)
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    radius: width / 2
                    color: ColorResource.textDarkBlue
                }
                SymbolIcon {
                    anchors.fill: parent
                    name: "pencil.circle.fill"
                    color: ColorResource.textGray
                }
            }

            FocusFrame { radius: width / 2 }

            TapHandler {
                id: pictureTap
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: form.showProfilePicPicker = true
            }
        }

        FormField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            placeholder: qsTr("Enter Name")
            textSize: TextStyle.subheadline
            textWeight: Font.Normal
            iconString: "person"
            imageSize: TextStyle.title3
            textColor: "white"
            bgColor: Qt.rgba(1, 1, 1, 0.15)
            vPadding: 10
            hPadding: 15
            cornerRadius: 5
            shadowColor: Qt.rgba(0, 0, 0, 0.175)
            text: root.childVM.name
            onTextEdited: text => root.childVM.name = text
            input.focus: true
            input.inputMethodHints: Qt.ImhNoPredictiveText
            input.Accessible.name: qsTr("Name")

            Connections {
                target: nameField.input
                function onAccepted() { root.save() }
            }
        }

        Row {
            objectName: "genderRow"
            Layout.alignment: Qt.AlignLeft
            spacing: 35

            // (Unbound: see the picture picker below.)
            // qmllint disable unqualified
            Repeater {
                model: ChildLabels.genders

                RadioButton {
                    id: radio
                    required property int modelData
                    objectName: "gender" + ChildLabels.genderName(modelData)
                    isSelected: root.childVM.gender === modelData
                    text: ChildLabels.genderName(modelData)
                    textSize: TextStyle.subheadline
                    textWeight: Font.Normal
                    textColor: "white"
                    onClicked: root.childVM.gender = modelData
                }
            }
            // qmllint enable unqualified
        }

        GradientButton {
            id: saveButton
            objectName: "saveButton"
            Layout.fillWidth: true
            text: form.saveButtonText
            textSize: TextStyle.body
            textWeight: Font.DemiBold
            imageSize: TextStyle.title3
            textColor: ColorResource.textDarkBlue
            g1Color: ColorResource.buttonBlueG1
            g2Color: ColorResource.buttonBlueG2
            spacing: 10
            vPadding: 10
            hPadding: 15
            maxWidth: Infinity
            cornerRadius: 5
            shadowColor: Qt.rgba(0, 0, 0, 0.175)
            onClicked: root.save()
        }

        GradientButton {
            id: deleteButton
            objectName: "deleteButton"
            Layout.fillWidth: true
            visible: form.showsDeleteButton
            text: qsTr("Delete")
            textSize: TextStyle.subheadline
            textWeight: Font.Medium
            imageSize: TextStyle.title3
            textColor: "white"
            g1Color: ColorResource.buttonRedG1
            g2Color: ColorResource.buttonRedG2
            spacing: 10
            vPadding: 10
            hPadding: 15
            maxWidth: Infinity
            cornerRadius: 5
            shadowColor: Qt.rgba(0, 0, 0, 0.175)
            onClicked: form.showRemoveConfirmation = true
        }
    }

    LoadingIndicatorOverlay {
        anchors.fill: parent
        isLoading: root.childVM.isLoading
    }

    // The picture picker, over the whole form.
    Loader {
        id: picturePicker
        objectName: "picturePickerCover"
        anchors.fill: parent
        active: form.showProfilePicPicker
        focus: active
        // A Loader of Qt 6.4 can't make a bound component, so this file's components read
        // its ids unbound.
        // qmllint disable unqualified
        sourceComponent: ChildProfilePicPicker {
            childVM: root.childVM
            onPicked: pic => form.pickProfilePic(pic)
            onDismissRequested: form.showProfilePicPicker = false
        }
        // qmllint enable unqualified
    }
}
