import QtQuick
import Lumotales

GalleryPage {
    title: "Fields"
    ProfileSectionHeader { width: parent.width; title: "Email" }
    FormField { width: parent.width; placeholder: "Enter your email"; imageResource: ImageResource.emailIcon }
    FormField { width: parent.width; placeholder: "Enter your email"; imageResource: ImageResource.emailIcon; text: "parent@example.com" }
    ProfileSectionHeader { width: parent.width; title: "Password" }
    PasswordField { width: parent.width; placeholder: "Enter your password"; imageResource: ImageResource.passwordIcon; text: "secret123" }
    PasswordField { width: parent.width; placeholder: "Confirm your password"; imageResource: ImageResource.passwordIcon }
    ProfileSectionHeader { width: parent.width; title: "New Name" }
    FormField { width: parent.width; placeholder: "Enter your name"; iconString: "person" }
    FormField { width: parent.width; placeholder: "Enter Name"; text: "Mia" }
    ProfileSectionHeader { width: parent.width; title: "Being edited, and disabled" }
    EmailField {
        width: parent.width
        text: "a.very.long.address.that.keeps.going.and.going@bedtime-stories.example.com"
        Component.onCompleted: input.forceActiveFocus(Qt.TabFocusReason)
    }
    FormField { width: parent.width; placeholder: "Enter your name"; iconString: "person"; enabled: false }
}
