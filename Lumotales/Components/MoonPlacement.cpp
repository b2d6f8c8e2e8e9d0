#include "MoonPlacement.h"

#include <QSet>

const QList<qreal> &MoonPlacement::sizes()
{
    static const QList<qreal> list{128, 104, 80, 64, 48};
    return list;
}

QRectF MoonPlacement::place(const QSizeF &areaSize, const QList<QRectF> &keepClear, qreal lowestTop)
{
    const auto clear = [&](const QRectF &spot) {
        const QRectF around = spot.adjusted(-clearance, -clearance, clearance, clearance);
        for (const QRectF &r : keepClear) {
            if (r.intersects(around))
                return false;
        }
        return true;
    };
    for (qreal size : sizes()) {
        if (size + 2 * edgeInset > areaSize.width())
            continue;
        const qreal lowest =
            std::max(edgeInset, std::min(areaSize.height() * lowestTop, areaSize.height() - edgeInset) - size);
        if (size + edgeInset > areaSize.height())
            continue;
        // From the top down in steps, and the lowest spot itself.
        QList<qreal> tops;
        for (qreal y = edgeInset; y < lowest; y += scanStep)
            tops.append(y);
        tops.append(lowest);
        const qreal trailing = areaSize.width() - edgeInset - size;
        for (qreal x : {trailing, edgeInset}) {
            for (qreal y : std::as_const(tops)) {
                const QRectF spot(x, y, size, size);
                if (clear(spot))
                    return spot;
            }
        }
        // Both sides taken (a bar's buttons in the corners, a heading between them): a spot
        // between them, as high and as far to the trailing side as there is one.
        for (qreal y : std::as_const(tops)) {
            for (qreal x = trailing - innerStep; x > edgeInset; x -= innerStep) {
                const QRectF spot(x, y, size, size);
                if (clear(spot))
                    return spot;
            }
        }
    }
    return {};
}

MoonPlacement::MoonPlacement(QObject *parent)
    : QObject(parent)
{
}

void MoonPlacement::setLowestTop(qreal lowestTop)
{
    if (qFuzzyCompare(m_lowestTop, lowestTop))
        return;
    m_lowestTop = lowestTop;
    schedule();
    emit lowestTopChanged();
}

void MoonPlacement::setArea(QQuickItem *area)
{
    if (m_area == area)
        return;
    m_area = area;
    track();
    emit areaChanged();
}

QQmlListProperty<QQuickItem> MoonPlacement::keepClear()
{
    return QQmlListProperty<QQuickItem>(this, nullptr, &MoonPlacement::appendKept, &MoonPlacement::countKept,
                                        &MoonPlacement::keptAt, &MoonPlacement::clearKept);
}

// QML sets the list by clearing it and appending each item, so the items are watched once,
// when the moon is placed next; an item that is gone counts as none.
void MoonPlacement::appendKept(QQmlListProperty<QQuickItem> *list, QQuickItem *item)
{
    auto *self = static_cast<MoonPlacement *>(list->object);
    self->m_items.append(item);
    self->m_watchesItems = false;
    self->schedule();
    emit self->keepClearChanged();
}

qsizetype MoonPlacement::countKept(QQmlListProperty<QQuickItem> *list)
{
    return static_cast<MoonPlacement *>(list->object)->m_items.size();
}

QQuickItem *MoonPlacement::keptAt(QQmlListProperty<QQuickItem> *list, qsizetype index)
{
    return static_cast<MoonPlacement *>(list->object)->m_items.value(index).data();
}

void MoonPlacement::clearKept(QQmlListProperty<QQuickItem> *list)
{
    auto *self = static_cast<MoonPlacement *>(list->object);
    self->m_items.clear();
    self->m_watchesItems = false;
    self->schedule();
    emit self->keepClearChanged();
}

void MoonPlacement::track()
{
    watchItems();
    schedule();
}

void MoonPlacement::watchItems()
{
    m_watchesItems = true;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_area) {
        m_connections << connect(m_area, &QQuickItem::widthChanged, this, &MoonPlacement::schedule)
                      << connect(m_area, &QQuickItem::heightChanged, this, &MoonPlacement::schedule);
    }
    // Each item and every parent up to the area: a move of any of them moves the item.
    QSet<QQuickItem *> watched;
    for (const QPointer<QQuickItem> &kept : std::as_const(m_items)) {
        for (QQuickItem *item = kept.data(); item && item != m_area; item = item->parentItem()) {
            if (watched.contains(item))
                break;
            watched.insert(item);
            // A text keeps its box and changes its lines.
            if (item->metaObject()->indexOfSignal("contentSizeChanged()") >= 0)
                m_connections << connect(item, SIGNAL(contentSizeChanged()), this, SLOT(schedule()));
            m_connections << connect(item, &QQuickItem::xChanged, this, &MoonPlacement::schedule)
                          << connect(item, &QQuickItem::yChanged, this, &MoonPlacement::schedule)
                          << connect(item, &QQuickItem::widthChanged, this, &MoonPlacement::schedule)
                          << connect(item, &QQuickItem::heightChanged, this, &MoonPlacement::schedule)
                          << connect(item, &QQuickItem::visibleChanged, this, &MoonPlacement::schedule)
                          << connect(item, &QQuickItem::parentChanged, this, &MoonPlacement::track)
                          << connect(item, &QObject::destroyed, this, &MoonPlacement::track, Qt::QueuedConnection);
        }
    }
}

void MoonPlacement::schedule()
{
    if (m_pending)
        return;
    const bool wasSettled = settled();
    m_pending = true;
    QMetaObject::invokeMethod(this, &MoonPlacement::update, Qt::QueuedConnection);
    if (wasSettled)
        emit settledChanged();
}

void MoonPlacement::update()
{
    const bool wasSettled = settled();
    m_pending = false;
    m_placed = true;
    if (!m_watchesItems)
        watchItems();
    QRectF spot;
    if (m_area) {
        QList<QRectF> rects;
        for (const QPointer<QQuickItem> &item : std::as_const(m_items)) {
            if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
                continue;
            // Of a Text, the text as laid out (a centred title leaves room at its sides).
            const QRectF box = item->inherits("QQuickText") ? item->boundingRect()
                                                            : QRectF(0, 0, item->width(), item->height());
            if (!box.isEmpty())
                rects.append(item->mapRectToItem(m_area, box));
        }
        spot = place(m_area->size(), rects, m_lowestTop);
    }
    if (spot != m_rect) {
        m_rect = spot;
        emit rectChanged();
    }
    if (settled() != wasSettled)
        emit settledChanged();
}
