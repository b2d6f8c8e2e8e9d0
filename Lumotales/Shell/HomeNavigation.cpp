#include "HomeNavigation.h"

#include "Models/RecordVariant.h"

HomeNavigation::HomeNavigation(QObject *parent)
    : QObject(parent)
{
}

void HomeNavigation::setSelectedTab(TabBarTab value)
{
    m_selectedTab = value;
    Q_EMIT selectedTabChanged();
}

void HomeNavigation::setNavPath(const QList<NavPath> &value)
{
    m_navPath = value;
    Q_EMIT navPathChanged();
}

void HomeNavigation::appendNavPath(const NavPath &element)
{
    m_navPath.append(element);
    Q_EMIT navPathChanged();
}

QVariantList HomeNavigation::pathElements() const
{
    QVariantList list;
    list.reserve(m_navPath.size());
    for (int i = 0; i < navPathCount(); ++i)
        list.append(navPathElement(i));
    return list;
}

QVariantMap HomeNavigation::navPathElement(int index) const
{
    if (index < 0 || index >= navPathCount())
        return {};
    const NavPath &element = m_navPath.at(index);
    QVariantMap map;
    if (const auto *story = element.storyDestination()) {
        map.insert(QStringLiteral("kind"), QStringLiteral("story"));
        map.insert(QStringLiteral("story"), codec::toVariantMap(story->story));
        map.insert(QStringLiteral("cameFrom"), QVariant::fromValue(story->cameFrom));
    } else if (const auto *category = element.categoryDestination()) {
        map.insert(QStringLiteral("kind"), QStringLiteral("category"));
        map.insert(QStringLiteral("category"), codec::toVariantMap(category->category));
    }
    return map;
}

void HomeNavigation::truncateNavPath(int count)
{
    if (count < 0 || count >= navPathCount())
        return;
    m_navPath.erase(m_navPath.begin() + count, m_navPath.end());
    Q_EMIT navPathChanged();
}

void HomeNavigation::reset()
{
    setSelectedTab(TabBarTab::storyLibrary);
    setNavPath({});
}

void HomeNavigation::openLink(LinkPage page, const QVariantMap &inputs)
{
    Q_EMIT linkRequested(page, inputs);
}
