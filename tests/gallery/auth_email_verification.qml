import QtQuick
import Lumotales

EmailVerificationView {
    width: 390
    height: 844
}
