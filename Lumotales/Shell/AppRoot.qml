import QtQuick
import Lumotales

// The window's content: what start-up found wrong with the data folder, or the app. A focus
// scope, so that the keyboard reaches the view it shows.
FocusScope {
    id: root
    objectName: "appRoot"

    readonly property Item screen: loader.item as Item

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: StartupCheck.hasProblem ? startupErrorView : contentView
    }

    Component { id: startupErrorView; StartupErrorView {} }
    Component { id: contentView; ContentView {} }
}
