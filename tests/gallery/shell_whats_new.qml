import QtQuick
import Lumotales

WhatsNewView {
    width: 390
    height: 844
}
