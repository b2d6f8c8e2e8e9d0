import QtQuick
import Lumotales

RecommendedAppsView {
    width: 390
    height: 844
}
