#include "RoundPicture.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>

RoundPicture::RoundPicture(QQuickItem *parent)
    : TintedImage(parent)
{
}

QImage RoundPicture::cutToCircle(QImage image)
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

void RoundPicture::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize px(qCeil(width() * dpr), qCeil(height() * dpr));
    QImage img = cutToCircle(TintedImage::render(source(), px, fillMode(), tint()));
    if (img.isNull())
        return;
    img.setDevicePixelRatio(dpr);
    painter->drawImage(QPointF(0, 0), img);
}
