import QtQuick
import Lumotales

// The card behind a row of a list: a rounded plate with the lists' soft shadow.
Plate {
    shadowBlur: 5
    shadowOffsetX: 0
    shadowOffsetY: 4
}
