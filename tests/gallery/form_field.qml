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
}
