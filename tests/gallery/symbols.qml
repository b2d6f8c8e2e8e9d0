import QtQuick
import Lumotales

GalleryPage {
    title: "Symbols and text styles"
    spacing: 10
    Flow {
        width: parent.width
        spacing: 12
        Repeater {
            model: ["xmark", "moon.stars.fill", "person", "square.and.arrow.down", "plus", "magazine.fill",
                    "circle.fill", "circle", "questionmark.circle", "keyboard.chevron.compact.down", "checkmark",
                    "pencil.circle.fill", "play.circle.fill", "pause.circle.fill", "gobackward.15", "goforward.15",
                    "chevron.down", "arrow.clockwise", "doc.on.doc", "safari"]
            SymbolIcon { required property string modelData; width: 30; height: 30; name: modelData; color: "white" }
        }
    }
    Repeater {
        model: [["largeTitle", TextStyle.largeTitle], ["title", TextStyle.title], ["title2", TextStyle.title2],
                ["title3", TextStyle.title3], ["headline", TextStyle.headline], ["body", TextStyle.body],
                ["callout", TextStyle.callout], ["subheadline", TextStyle.subheadline], ["footnote", TextStyle.footnote],
                ["caption", TextStyle.caption], ["caption2", TextStyle.caption2]]
        Text {
            required property var modelData
            text: modelData[0] + " " + TextStyle.size(modelData[1]) + (modelData[1] === TextStyle.body ? "  \uD83C\uDDEC\uD83C\uDDE7 \uD83C\uDDEA\uD83C\uDDF8 \uD83C\uDDEF\uD83C\uDDF5" : "")
            color: "white"
            font: TextStyle.font(modelData[1], modelData[1] === TextStyle.headline ? Font.DemiBold : Font.Normal)
        }
    }
}
