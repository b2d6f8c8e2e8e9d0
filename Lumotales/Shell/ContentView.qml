import QtQuick

// Root of the window's content.
Item {
    id: root

    Text {
        anchors.centerIn: parent
        text: "Lumotales"
        color: "#FFD86B"
        font.pixelSize: 34
        font.bold: true
    }
}
