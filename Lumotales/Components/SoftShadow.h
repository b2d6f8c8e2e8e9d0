#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A blurred rounded-rectangle shadow. Lay it over the plate it belongs to (same geometry)
// and below it in z; it draws outside its own bounds by `blur` plus the offset.
class SoftShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY changed)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY changed)

public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal r);
    qreal blur() const { return m_blur; }
    void setBlur(qreal b);
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal x);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal y);

    void paint(QPainter *painter) override;
    QRectF boundingRect() const override;
    QRectF clipRect() const override { return boundingRect(); }

    // A rounded-rectangle mask of `size`, blurred by about `blur`, with a margin of marginFor(blur).
    static QImage blurredMask(const QSize &size, qreal cornerRadius, qreal blur);
    static int marginFor(qreal blur);
    static int boxRadiusFor(qreal blur);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QColor m_color = QColor(0, 0, 0, 45);
    qreal m_cornerRadius = 0;
    qreal m_blur = 5;
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;
    QImage m_cache;
    QSize m_cacheSize;
    qreal m_cacheRadius = -1;
    qreal m_cacheBlur = -1;
};
