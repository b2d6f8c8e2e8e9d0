import QtQuick
import Lumotales

ProfileTab {
    width: 390
    height: 844
}
