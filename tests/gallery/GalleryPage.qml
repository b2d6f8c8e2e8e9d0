import QtQuick
import Lumotales

// A phone-sized page over the app's background with a title.
Item {
    id: page
    width: 390
    height: 844

    property string title
    default property alias body: column.data
    property alias spacing: column.spacing

    Background {
        anchors.fill: parent
        keepClear: [column]
    }

    Column {
        id: column
        x: 24
        y: 64
        width: parent.width - 48
        spacing: 18

        Text {
            width: parent.width
            text: page.title
            color: ColorResource.textYellow
            font: TextStyle.font(TextStyle.title, Font.Bold)
        }
    }
}
