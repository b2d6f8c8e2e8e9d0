#include "StoryLibrary.h"

#include "Auth/Validators.h"
#include "UserVM.h"

StoryLibrary::StoryLibrary(QObject *parent)
    : StoryLibrary(ContentVM::shared(), UserVM::shared(), parent)
{
}

StoryLibrary::StoryLibrary(ContentVM *contentVM, UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_contentVM(contentVM)
    , m_userVM(userVM)
{
    if (contentVM) {
        connect(contentVM->categoriesModel(), &RecordListModel::countChanged, this, &StoryLibrary::updateEmptyState);
        connect(contentVM, &ContentVM::isLoadingCategoriesChanged, this, &StoryLibrary::updateEmptyState);
    }
    updateEmptyState();
}

RecordListModel *StoryLibrary::categoriesModel() const
{
    return m_contentVM ? m_contentVM->categoriesModel() : nullptr;
}

QUrl StoryLibrary::categoryRequestMailURL() const
{
    return Validators::newCategoryRequestMailURL();
}

void StoryLibrary::toggleRecommendedApps()
{
    if (m_userVM)
        m_userVM->setShowRecommendedApps(!m_userVM->showRecommendedApps());
}

void StoryLibrary::updateEmptyState()
{
    const bool empty = m_contentVM && m_contentVM->categoriesModel()->count() == 0 && !m_contentVM->isLoadingCategories();
    if (empty == m_showsEmptyState)
        return;
    m_showsEmptyState = empty;
    Q_EMIT showsEmptyStateChanged();
}
