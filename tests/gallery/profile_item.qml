import QtQuick
import Lumotales

GalleryPage {
    title: "Profile rows"
    spacing: 12
    ProfileSectionHeader { width: parent.width; title: "Children's Profiles" }
    ProfileItem { width: parent.width; text: "Manage Children"; imageResource: ImageResource.profilePic2 }
    ProfileSectionHeader { width: parent.width; title: "Your Account" }
    ProfileItem { width: parent.width; text: "Change Email" }
    ProfileItem { width: parent.width; text: "Change Password" }
    ProfileItem { width: parent.width; text: "Delete Account" }
    ProfileSectionHeader { width: parent.width; title: "Other" }
    ProfileItem { width: parent.width; text: "Rate on App Store"; iconString: "star.fill" }
    ProfileItem { width: parent.width; text: "Share the App"; iconString: "square.and.arrow.up" }
    ProfileItem { width: parent.width; text: "A row whose label is long enough to wrap onto a second line stays leading-aligned" }
    ProfileSectionHeader { width: parent.width; title: "Enter your password to verify"; textSize: TextStyle.subheadline }
}
