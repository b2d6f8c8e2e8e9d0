import QtQuick
import Lumotales

ProfileEditEmailView {
    width: 390
    height: 844
}
