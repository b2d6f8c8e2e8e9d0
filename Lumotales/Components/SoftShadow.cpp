#include "SoftShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// One horizontal and one vertical box-blur pass of radius r over the alpha channel.
void boxBlur(std::vector<int> &a, int w, int h, int r)
{
    if (r <= 0)
        return;
    std::vector<int> tmp(a.size());
    const int div = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        int sum = 0;
        for (int x = -r; x <= r; ++x)
            sum += a[y * w + std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            tmp[y * w + x] = sum / div;
            sum += a[y * w + std::min(x + r + 1, w - 1)] - a[y * w + std::max(x - r, 0)];
        }
    }
    for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int y = -r; y <= r; ++y)
            sum += tmp[std::clamp(y, 0, h - 1) * w + x];
        for (int y = 0; y < h; ++y) {
            a[y * w + x] = sum / div;
            sum += tmp[std::min(y + r + 1, h - 1) * w + x] - tmp[std::max(y - r, 0) * w + x];
        }
    }
}
} // namespace

SoftShadow::SoftShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SoftShadow::changed, this, &SoftShadow::refresh);
    connect(this, &QQuickItem::widthChanged, this, &SoftShadow::refresh);
    connect(this, &QQuickItem::heightChanged, this, &SoftShadow::refresh);
}

#define LUMO_SETTER(Name, member, Type)                                                                                \
    void SoftShadow::Name(Type v)                                                                                      \
    {                                                                                                                  \
        if (member == v)                                                                                               \
            return;                                                                                                    \
        member = v;                                                                                                    \
        Q_EMIT changed();                                                                                              \
    }
LUMO_SETTER(setColor, m_color, const QColor &)
LUMO_SETTER(setCornerRadius, m_cornerRadius, qreal)
LUMO_SETTER(setBlur, m_blur, qreal)
LUMO_SETTER(setOffsetX, m_offsetX, qreal)
LUMO_SETTER(setOffsetY, m_offsetY, qreal)
#undef LUMO_SETTER

void SoftShadow::refresh()
{
    update();
}

int SoftShadow::marginFor(qreal blur)
{
    return 3 * boxRadiusFor(blur);
}

int SoftShadow::boxRadiusFor(qreal blur)
{
    return std::max(1, qRound(blur / 2.0));
}

QRectF SoftShadow::boundingRect() const
{
    const qreal m = marginFor(m_blur);
    return QRectF(m_offsetX - m, m_offsetY - m, width() + 2 * m, height() + 2 * m);
}

QImage SoftShadow::blurredMask(const QSize &size, qreal cornerRadius, qreal blurRadius)
{
    const int blur = marginFor(blurRadius);
    const int w = size.width() + 2 * blur, h = size.height() + 2 * blur;
    if (w <= 0 || h <= 0)
        return {};
    QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(blur, blur, size.width(), size.height()), cornerRadius, cornerRadius);
    }
    std::vector<int> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    // Three box passes approximate a gaussian.
    const int r = boxRadiusFor(blurRadius);
    for (int i = 0; i < 3; ++i)
        boxBlur(alpha, w, h, r);
    QImage out(w, h, QImage::Format_Alpha8);
    for (int y = 0; y < h; ++y) {
        uchar *line = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = uchar(alpha[size_t(y) * w + x]);
    }
    return out;
}

void SoftShadow::paint(QPainter *painter)
{
    const QSize size(qRound(width()), qRound(height()));
    const int blur = marginFor(m_blur);
    if (size.isEmpty() || m_color.alpha() == 0)
        return;
    if (m_cache.isNull() || m_cacheSize != size || m_cacheRadius != m_cornerRadius || m_cacheBlur != m_blur) {
        m_cache = blurredMask(size, m_cornerRadius, m_blur);
        m_cacheSize = size;
        m_cacheRadius = m_cornerRadius;
        m_cacheBlur = m_blur;
    }
    QImage tinted(m_cache.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(m_color);
    {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, m_cache);
    }
    painter->drawImage(QPointF(m_offsetX - blur, m_offsetY - blur), tinted);
}
