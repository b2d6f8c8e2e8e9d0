import QtQuick
import Lumotales

// The skip symbol: a turning arrow with the seconds inside.
Item {
    property alias name: arrow.name

    SymbolIcon {
        id: arrow
        anchors.fill: parent
        color: "white"
    }
    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: parent.height * 0.04
        text: "15"
        color: "white"
        font.family: TextStyle.family
        font.pixelSize: Math.max(1, parent.height * 0.26)
        font.bold: true
    }
}
