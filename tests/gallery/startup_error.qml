import QtQuick
import Lumotales

StartupErrorView {
    width: 390
    height: 844
}
