#include "HomeStack.h"

#include "Shell/HomeNavigation.h"

#include <algorithm>

HomeStack::Step HomeStack::followPath(const QList<int> &entries, int pathCount)
{
    Step step;
    int pathPages = 0;
    for (const int entry : entries) {
        if (entry != linkEntry && (entry >= pathCount || entry != pathPages))
            break;
        if (entry != linkEntry)
            ++pathPages;
        ++step.keep;
    }
    for (int index = pathPages; index < pathCount; ++index)
        step.push.append(index);
    return step;
}

HomeStack::Dismissal HomeStack::dismiss(const QList<int> &entries, int position)
{
    Dismissal result;
    if (position < 0 || position >= entries.size()) {
        result.keep = int(entries.size());
        return result;
    }
    result.keep = position;
    int firstDropped = -1;
    for (qsizetype i = position; i < entries.size(); ++i) {
        if (entries.at(i) != linkEntry && (firstDropped < 0 || entries.at(i) < firstDropped))
            firstDropped = entries.at(i);
    }
    result.truncateTo = firstDropped;
    return result;
}

HomeStack::HomeStack(QObject *parent)
    : QObject(parent)
{
}

void HomeStack::setNavigation(HomeNavigation *navigation)
{
    if (m_navigation == navigation)
        return;
    m_navigation = navigation;
    Q_EMIT navigationChanged();
}

void HomeStack::setEntries(const QList<int> &entries)
{
    if (entries == m_entries)
        return;
    m_entries = entries;
    Q_EMIT entriesChanged();
}

QVariantMap HomeStack::followPath()
{
    const Step step = followPath(m_entries, m_navigation ? m_navigation->navPathCount() : 0);
    QList<int> next = m_entries.mid(0, step.keep);
    next.append(step.push);
    setEntries(next);
    QVariantList push;
    for (const int index : step.push)
        push.append(index);
    return {{QStringLiteral("keep"), step.keep}, {QStringLiteral("push"), push}};
}

int HomeStack::pushLink()
{
    setEntries(m_entries + QList<int>{linkEntry});
    return int(m_entries.size()) - 1;
}

int HomeStack::dismiss(int position)
{
    const Dismissal dismissal = dismiss(m_entries, position);
    setEntries(m_entries.mid(0, dismissal.keep));
    // The path's change finds the entries in step already.
    if (dismissal.truncateTo >= 0 && m_navigation)
        m_navigation->truncateNavPath(dismissal.truncateTo);
    return dismissal.keep;
}
