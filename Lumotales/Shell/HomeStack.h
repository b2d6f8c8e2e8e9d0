#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HomeNavigation;

// Keeps the pages pushed on the home screen's stack in step with the navigation path. Each
// page above the stack's root is either the page of a path element (its index in the path)
// or a page opened by a link (-1), which never enters the path. The path leads: a longer path
// pushes the pages of its new elements, a shorter one pops its dropped elements' pages and
// whatever lies above them. A page that closes pops itself and what lies above it, and when
// that takes path pages the path is cut back to the first of them; the path's change then
// finds the stack already in step, so the two never chase each other.
class HomeStack : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(HomeNavigation *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(QList<int> entries READ entries NOTIFY entriesChanged)

public:
    static constexpr int linkEntry = -1;

    // How to bring a stack to the path: keep the first `keep` pages, then push the pages of
    // the path elements in `push`, in order.
    struct Step
    {
        int keep = 0;
        QList<int> push;
        bool operator==(const Step &) const = default;
    };
    static Step followPath(const QList<int> &entries, int pathCount);

    // What closing the page at `position` (0: the first page above the root) does: keep the
    // pages below it, and cut the path back to `truncateTo` elements (-1: the path stays).
    struct Dismissal
    {
        int keep = 0;
        int truncateTo = -1;
        bool operator==(const Dismissal &) const = default;
    };
    static Dismissal dismiss(const QList<int> &entries, int position);

    explicit HomeStack(QObject *parent = nullptr);

    HomeNavigation *navigation() const { return m_navigation; }
    void setNavigation(HomeNavigation *navigation);
    const QList<int> &entries() const { return m_entries; }

    // Brings the entries to the path and answers {"keep": n, "push": [indices]} for the view
    // to do the same with its pages.
    Q_INVOKABLE QVariantMap followPath();
    // A link page goes on top; answers its position.
    Q_INVOKABLE int pushLink();
    // The page at `position` closed: the entries lose it and what lies above it, the path is
    // cut back when path pages went; answers how many pages stay.
    Q_INVOKABLE int dismiss(int position);

Q_SIGNALS:
    void navigationChanged();
    void entriesChanged();

private:
    void setEntries(const QList<int> &entries);

    QPointer<HomeNavigation> m_navigation;
    QList<int> m_entries;
};
