import QtQuick
import Lumotales

ProfileEditNameView {
    width: 390
    height: 844
}
