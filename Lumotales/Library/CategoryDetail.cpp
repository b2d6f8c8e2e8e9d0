#include "CategoryDetail.h"

#include "Auth/Validators.h"
#include "Library/StoryLists.h"
#include "Library/StorySelection.h"
#include "Shell/HomeNavigation.h"
#include "UserVM.h"

CategoryDetail::CategoryDetail(QObject *parent)
    : CategoryDetail(ContentVM::shared(), UserVM::shared(), parent)
{
}

CategoryDetail::CategoryDetail(ContentVM *contentVM, UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_contentVM(contentVM)
    , m_userVM(userVM)
{
    m_selection = new StorySelection(contentVM ? contentVM->publicStoriesModel() : nullptr,
                                     [this](const QList<Story> &stories) {
                                         return StoryLists::storiesOfCategory(stories, m_category.id);
                                     },
                                     this);
    connect(stories(), &RecordListModel::countChanged, this, [this] {
        Q_EMIT countChanged();
        updateEmptyState();
    });
    if (contentVM) {
        connect(contentVM, &ContentVM::isLoadingStoriesChanged, this, &CategoryDetail::updateEmptyState);
        // A category opened by its id shows its stored name as it changes.
        connect(contentVM, &ContentVM::categoryGroupChanged, this, [this] {
            if (m_navPathIndex < 0)
                resolveCategory();
        });
    }
    resolveCategory();
}

QVariant CategoryDetail::categoryIdValue() const
{
    return m_categoryId ? QVariant(*m_categoryId) : QVariant();
}

void CategoryDetail::setCategoryIdValue(const QVariant &value)
{
    std::optional<QString> id;
    if (value.typeId() == QMetaType::QString)
        id = value.toString();
    if (id == m_categoryId)
        return;
    m_categoryId = std::move(id);
    resolveCategory();
}

void CategoryDetail::setNavPathIndex(int index)
{
    index = qMax(-1, index);
    if (index == m_navPathIndex)
        return;
    m_navPathIndex = index;
    resolveCategory();
}

void CategoryDetail::resolveCategory()
{
    Category category;
    bool found = false;
    if (m_navPathIndex >= 0) {
        HomeNavigation *navigation = m_userVM ? m_userVM->navigation() : nullptr;
        if (navigation && m_navPathIndex < navigation->navPathCount()) {
            if (const auto *destination = navigation->navPath().at(m_navPathIndex).categoryDestination()) {
                category = destination->category;
                found = true;
            }
        }
    } else if (m_contentVM) {
        const QList<Category> categories = m_contentVM->categories();
        for (const Category &candidate : categories) {
            if (StoryLists::sameText(candidate.id, m_categoryId)) {
                category = candidate;
                found = true;
                break;
            }
        }
    }
    // A category that is not (or no longer) in the library keeps its id: its stories show.
    if (!found && m_navPathIndex < 0)
        category.id = m_categoryId;
    const bool idChanged = category.id != m_category.id;
    const bool changed = !(category == m_category);
    m_category = std::move(category);
    if (idChanged)
        m_selection->refresh();
    if (changed || idChanged)
        Q_EMIT categoryChanged();
    updateEmptyState();
}

StoryListModel *CategoryDetail::stories() const
{
    return m_selection->model();
}

int CategoryDetail::count() const
{
    return stories()->count();
}

QUrl CategoryDetail::storyRequestMailURL() const
{
    return Validators::newStoryRequestMailURL(m_category);
}

void CategoryDetail::toggleRecommendedApps()
{
    if (m_userVM)
        m_userVM->setShowRecommendedApps(!m_userVM->showRecommendedApps());
}

void CategoryDetail::updateEmptyState()
{
    const bool loading = m_contentVM && m_contentVM->isLoadingStories();
    const bool empty = count() == 0 && !loading;
    if (empty == m_showsEmptyState)
        return;
    m_showsEmptyState = empty;
    Q_EMIT showsEmptyStateChanged();
}
