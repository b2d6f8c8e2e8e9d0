import QtQuick
import Lumotales

Item {
    width: 390
    height: 844
    BlankView { anchors.fill: parent; showLoadingIndicator: true }
}
