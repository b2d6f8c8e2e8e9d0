#include "TintedImage.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QtMath>
#include <QSvgRenderer>

namespace {
QString localPath(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return u':' + url.path();
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.toString();
}

bool isSvg(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

QRectF placed(const QSizeF &natural, const QSizeF &box, TintedImage::FillMode mode)
{
    if (natural.isEmpty())
        return QRectF(QPointF(0, 0), box);
    QSizeF s = natural.scaled(box, mode == TintedImage::Crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return QRectF(QPointF((box.width() - s.width()) / 2, (box.height() - s.height()) / 2), s);
}
} // namespace

TintedImage::TintedImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void TintedImage::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_natural = {};
    const QString path = localPath(source);
    if (!source.isEmpty() && QFile::exists(path)) {
        if (isSvg(path)) {
            QSvgRenderer svg(path);
            if (svg.isValid())
                m_natural = svg.viewBoxF().size();
        } else {
            m_natural = QImageReader(path).size();
        }
    }
    Q_EMIT sourceChanged();
    update();
}

void TintedImage::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    Q_EMIT tintChanged();
    update();
}

void TintedImage::setFillMode(FillMode mode)
{
    if (m_fillMode == mode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    update();
}

QSizeF TintedImage::naturalSize() const
{
    return m_natural.isEmpty() ? QSizeF(1, 1) : m_natural;
}

bool TintedImage::isEmpty() const
{
    return m_natural.isEmpty();
}

QImage TintedImage::render(const QUrl &source, const QSize &size, FillMode mode, const QColor &tint)
{
    if (size.isEmpty())
        return {};
    const QString path = localPath(source);
    if (source.isEmpty() || !QFile::exists(path))
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setClipRect(QRect(QPoint(0, 0), size));
    if (isSvg(path)) {
        QSvgRenderer svg(path);
        if (!svg.isValid())
            return {};
        svg.setAspectRatioMode(Qt::IgnoreAspectRatio);
        svg.render(&p, placed(svg.viewBoxF().size(), size, mode));
    } else {
        QImageReader reader(path);
        const QImage img = reader.read();
        if (img.isNull())
            return {};
        p.drawImage(placed(img.size(), size, mode), img);
    }
    if (tint.isValid() && tint.alpha() > 0) {
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRect(QPoint(0, 0), size), tint);
    }
    return out;
}

QImage TintedImage::rendered(const QSize &size) const
{
    return render(m_source, size, m_fillMode, m_tint);
}

void TintedImage::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize px(qCeil(width() * dpr), qCeil(height() * dpr));
    QImage img = rendered(px);
    if (img.isNull())
        return;
    img.setDevicePixelRatio(dpr);
    painter->drawImage(QPointF(0, 0), img);
}
