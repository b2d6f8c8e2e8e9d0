#include "CirclePicture.h"

#include <QPainter>

#include <algorithm>

namespace {

// `image` with everything outside the circle inscribed in it made transparent.
QImage cutToCircle(QImage image)
{
    if (image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize size = image.size();
    const qreal side = std::min(size.width(), size.height());
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    }
    // The mask covers the whole image, so whatever lies outside the circle goes.
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
    return image;
}

} // namespace

CirclePicture::CirclePicture(QQuickItem *parent)
    : TintedImage(parent)
{
}

QImage CirclePicture::rendered(const QSize &size) const
{
    return cutToCircle(TintedImage::rendered(size));
}
