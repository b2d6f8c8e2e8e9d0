#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Where the background's moon goes in `area`: at the largest of its sizes and the first spot
// along the top of the area, trailing side first, then leading side, then between them, at
// which it meets none of the `keepClear` items (headings, fields, controls, whole groups of a
// screen); hidden when no spot is free. Follows the items as they move, resize, show or hide.
class MoonPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(QQmlListProperty<QQuickItem> keepClear READ keepClear NOTIFY keepClearChanged)
    // How far down the area (a part of its height) the moon's top may go.
    Q_PROPERTY(qreal lowestTop READ lowestTop WRITE setLowestTop NOTIFY lowestTopChanged)
    // The moon's picture box in the area's coordinates; empty while it is hidden.
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY rectChanged)
    // Placed for the items as they are now: no placement waits for a change to pass.
    Q_PROPERTY(bool settled READ settled NOTIFY settledChanged)

public:
    // Picture sizes tried, largest first (the crescent takes the middle of its halo).
    static const QList<qreal> &sizes();
    static constexpr qreal edgeInset = 8;
    // Room left between the moon's picture and anything kept clear.
    static constexpr qreal clearance = 8;
    static constexpr qreal scanStep = 4;
    // Step between the spots tried away from the sides.
    static constexpr qreal innerStep = 16;
    // The moon stays in the upper part of a screen; a heading block of its own may hold it
    // anywhere (1).
    static constexpr qreal defaultLowestTop = 0.45;

    // The spot for an area of `areaSize` with `keepClear` rectangles; empty when none is free.
    static QRectF place(const QSizeF &areaSize, const QList<QRectF> &keepClear,
                        qreal lowestTop = defaultLowestTop);

    explicit MoonPlacement(QObject *parent = nullptr);

    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *area);
    QQmlListProperty<QQuickItem> keepClear();
    qreal lowestTop() const { return m_lowestTop; }
    void setLowestTop(qreal lowestTop);
    QRectF rect() const { return m_rect; }
    bool shown() const { return !m_rect.isEmpty(); }
    bool settled() const { return m_placed && !m_pending; }

    // Places the moon now rather than after the pending geometry changes.
    Q_INVOKABLE void update();

Q_SIGNALS:
    void areaChanged();
    void keepClearChanged();
    void lowestTopChanged();
    void rectChanged();
    void settledChanged();

private Q_SLOTS:
    void schedule();

private:
    // Watches the area and every kept item, and places the moon again.
    void track();
    void watchItems();

    static void appendKept(QQmlListProperty<QQuickItem> *list, QQuickItem *item);
    static qsizetype countKept(QQmlListProperty<QQuickItem> *list);
    static QQuickItem *keptAt(QQmlListProperty<QQuickItem> *list, qsizetype index);
    static void clearKept(QQmlListProperty<QQuickItem> *list);

    QPointer<QQuickItem> m_area;
    QList<QPointer<QQuickItem>> m_items;
    QList<QMetaObject::Connection> m_connections;
    QRectF m_rect;
    qreal m_lowestTop = defaultLowestTop;
    bool m_pending = false;
    bool m_placed = false;
    bool m_watchesItems = true;
};
