import QtQuick
import Lumotales

// The test sets the category.
CategoryDetailView {
    width: 390
    height: 844
}
