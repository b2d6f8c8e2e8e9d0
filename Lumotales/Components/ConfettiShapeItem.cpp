#include "ConfettiShapeItem.h"

#include <QPainter>

ConfettiShapeItem::ConfettiShapeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ConfettiShapeItem::setShape(const QString &shape)
{
    if (m_shape == shape)
        return;
    m_shape = shape;
    Q_EMIT shapeChanged();
    update();
}

void ConfettiShapeItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void ConfettiShapeItem::paint(QPainter *painter)
{
    const auto shape = ConfettiType::shapeFromName(m_shape);
    if (!shape)
        return;
    QPainterPath path = ConfettiShapes::outline(*shape, QRectF(0, 0, width(), height()));
    path.setFillRule(Qt::WindingFill);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, m_color);
}
