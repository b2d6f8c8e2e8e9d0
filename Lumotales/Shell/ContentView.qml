import QtQuick
import Lumotales

// Root of the window's content: a blank loading screen until the account is loaded, the
// sign-in screens while nobody is signed in, else the signed-in root (RootRoute decides).
Item {
    id: root
    objectName: "contentView"

    readonly property Item screen: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: RootRoute.area === RootRoute.signedIn ? loggedInUserView
                       : RootRoute.area === RootRoute.signIn ? authView : loadingView
    }

    Component { id: loadingView; BlankView { objectName: "loadingView"; showLoadingIndicator: true } }
    Component { id: authView; AuthView { authScreen: AuthScreen.home } }
    Component { id: loggedInUserView; LoggedInUserView {} }
}
