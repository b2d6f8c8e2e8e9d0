import QtQuick
import Lumotales

HomeView {
    width: 390
    height: 844
}
