#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QSGTextureProvider;

// Draws the picture of another item (an Image, usually hidden) filling this item with its
// proportions kept, cut off where it overhangs, inside a rectangle with rounded corners.
// One textured node, no offscreen layer: cheap in long lists. The software renderer has no
// textured shapes, so there the corners stay square.
class RoundedPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    // An item that provides a texture (an Image); hidden or not.
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Which corners are rounded.
    Q_PROPERTY(Corners corners READ corners WRITE setCorners NOTIFY cornersChanged)

public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };
    Q_DECLARE_FLAGS(Corners, Corner)
    Q_FLAG(Corners)

    explicit RoundedPicture(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    Corners corners() const { return m_corners; }
    void setCorners(Corners corners);

    // The part of a picture of `pictureSize` that fills `box` with the proportions kept and
    // centred: the crop, in the picture's coordinates.
    static QRectF cropRect(const QSizeF &pictureSize, const QSizeF &box);
    // The outline of a rectangle of `size` with the given corners rounded by `radius`, each
    // corner an arc of `segments` steps, clockwise from the top left.
    static QList<QPointF> outline(const QSizeF &size, qreal radius, Corners corners, int segments);

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void cornersChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<QQuickItem> m_source;
    QPointer<QSGTextureProvider> m_provider; // render thread
    qreal m_radius = 0;
    Corners m_corners = AllCorners;
    bool m_shapeDirty = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RoundedPicture::Corners)
