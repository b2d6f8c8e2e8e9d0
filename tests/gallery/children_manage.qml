import QtQuick
import Lumotales

ProfileManageChildrenView {
    width: 390
    height: 844
}
