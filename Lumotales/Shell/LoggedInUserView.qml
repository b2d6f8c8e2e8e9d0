import QtQuick
import Lumotales

// The signed-in root: the e-mail verification screen for an unverified account, a blank
// loading screen while the account check runs, else the signed-in area. It runs the account
// check when shown and each time the app returns to the foreground.
Item {
    id: root
    objectName: "loggedInUserView"

    readonly property Item screen: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: RootRoute.screen === RootRoute.verification ? verificationView
                       : RootRoute.screen === RootRoute.verifying ? verifyingView : signedInView
    }

    Connections {
        target: AppLifecycle
        function onReturnedToForeground() { UserVM.checkAccountVerificationAndEmailChanges() }
    }

    Component.onCompleted: UserVM.checkAccountVerificationAndEmailChanges()

    Component { id: verificationView; EmailVerificationView {} }
    Component { id: verifyingView; BlankView { objectName: "verifyingView"; showLoadingIndicator: true } }
    Component { id: signedInView; SignedInPlaceholder {} }
}
