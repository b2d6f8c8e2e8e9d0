import QtQuick
import Lumotales

ProfileEditPasswordView {
    width: 390
    height: 844
}
