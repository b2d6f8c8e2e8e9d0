#include "RoundedPicture.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>

#include <cmath>

namespace {

// The node of each renderer, told apart by a type of its own.
class ShapeNode : public QSGGeometryNode
{
public:
    ShapeNode()
        : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
        setOpaqueMaterial(&m_opaqueMaterial);
        m_material.setFiltering(QSGTexture::Linear);
        m_opaqueMaterial.setFiltering(QSGTexture::Linear);
    }

    void setTexture(QSGTexture *texture)
    {
        if (m_material.texture() == texture)
            return;
        m_material.setTexture(texture);
        m_opaqueMaterial.setTexture(texture);
        markDirty(DirtyMaterial);
    }

    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    QSGOpaqueTextureMaterial m_opaqueMaterial;
};

bool softwareRenderer(const QQuickWindow *window)
{
    return window && window->rendererInterface()
        && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

RoundedPicture::RoundedPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void RoundedPicture::setSource(QQuickItem *source)
{
    if (m_source == source)
        return;
    m_source = source;
    update();
    Q_EMIT sourceChanged();
}

void RoundedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    m_shapeDirty = true;
    update();
    Q_EMIT radiusChanged();
}

void RoundedPicture::setCorners(Corners corners)
{
    if (m_corners == corners)
        return;
    m_corners = corners;
    m_shapeDirty = true;
    update();
    Q_EMIT cornersChanged();
}

void RoundedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_shapeDirty = true;
        update();
    }
}

QRectF RoundedPicture::cropRect(const QSizeF &pictureSize, const QSizeF &box)
{
    if (pictureSize.isEmpty() || box.isEmpty())
        return {};
    const qreal scale = std::max(box.width() / pictureSize.width(), box.height() / pictureSize.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((pictureSize.width() - shown.width()) / 2, (pictureSize.height() - shown.height()) / 2),
                  shown);
}

QList<QPointF> RoundedPicture::outline(const QSizeF &size, qreal radius, Corners corners, int segments)
{
    const qreal w = size.width(), h = size.height();
    const qreal r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    QList<QPointF> points;
    // Each corner: its centre and the angle its arc starts at (clockwise, y down).
    struct Arc
    {
        Corner corner;
        QPointF point;
        QPointF centre;
        qreal start;
    };
    const Arc arcs[] = {{TopLeft, {0, 0}, {r, r}, M_PI},
                        {TopRight, {w, 0}, {w - r, r}, 1.5 * M_PI},
                        {BottomRight, {w, h}, {w - r, h - r}, 0},
                        {BottomLeft, {0, h}, {r, h - r}, 0.5 * M_PI}};
    for (const Arc &arc : arcs) {
        if (r <= 0 || !corners.testFlag(arc.corner)) {
            points.append(arc.point);
            continue;
        }
        for (int i = 0; i <= segments; ++i) {
            const qreal angle = arc.start + (M_PI / 2) * i / segments;
            points.append(arc.centre + QPointF(r * std::cos(angle), r * std::sin(angle)));
        }
    }
    return points;
}

QSGNode *RoundedPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider =
        m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    if (provider != m_provider) {
        if (m_provider)
            disconnect(m_provider, nullptr, this, nullptr);
        m_provider = provider;
        if (provider)
            connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update, Qt::QueuedConnection);
        m_shapeDirty = true;
    }
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    const QSizeF box = size();
    if (!texture || texture->textureSize().isEmpty() || box.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    const QRectF crop = cropRect(texture->textureSize(), box);

    if (softwareRenderer(window())) {
        auto *node = static_cast<QSGImageNode *>(oldNode);
        if (!node)
            node = window()->createImageNode();
        node->setTexture(texture);
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
        node->setRect(QRectF(QPointF(0, 0), box));
        node->setSourceRect(crop);
        return node;
    }

    auto *node = static_cast<ShapeNode *>(oldNode);
    if (!node) {
        node = new ShapeNode;
        m_shapeDirty = true;
    }
    if (node->m_material.texture() != texture)
        m_shapeDirty = true; // another texture may sit elsewhere in an atlas
    node->setTexture(texture);
    if (m_shapeDirty) {
        m_shapeDirty = false;
        const QList<QPointF> points = outline(box, m_radius, m_corners, 8);
        const QRectF sub = texture->normalizedTextureSubRect();
        const QSizeF picture = texture->textureSize();
        auto texturePoint = [&](const QPointF &p) {
            const qreal u = (crop.x() + p.x() / box.width() * crop.width()) / picture.width();
            const qreal v = (crop.y() + p.y() / box.height() * crop.height()) / picture.height();
            return QPointF(sub.x() + u * sub.width(), sub.y() + v * sub.height());
        };
        // A fan of triangles around the centre.
        const QPointF centre(box.width() / 2, box.height() / 2);
        const int n = int(points.size());
        node->m_geometry.allocate(3 * n);
        QSGGeometry::TexturedPoint2D *v = node->m_geometry.vertexDataAsTexturedPoint2D();
        auto put = [&](const QPointF &p) {
            const QPointF t = texturePoint(p);
            (v++)->set(float(p.x()), float(p.y()), float(t.x()), float(t.y()));
        };
        for (int i = 0; i < n; ++i) {
            put(centre);
            put(points.at(i));
            put(points.at((i + 1) % n));
        }
        node->markDirty(QSGNode::DirtyGeometry);
    }
    return node;
}
