#pragma once

#include "TintedImage.h"

// A picture cut to the circle inscribed in the item, centred: nothing of it is drawn outside
// the circle, whatever the picture holds there. Child and account pictures use it.
class CirclePicture : public TintedImage
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CirclePicture(QQuickItem *parent = nullptr);

protected:
    // The picture with everything outside its circle made transparent; the circle's edge is
    // antialiased.
    QImage rendered(const QSize &size) const override;
};
