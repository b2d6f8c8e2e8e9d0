#include "MyStoriesList.h"

#include "Children/SelectedChild.h"
#include "Library/StoryLists.h"
#include "Library/StorySelection.h"
#include "UserVM.h"

MyStoriesList::MyStoriesList(QObject *parent)
    : MyStoriesList(ContentVM::shared(), UserVM::shared(), parent)
{
}

MyStoriesList::MyStoriesList(ContentVM *contentVM, UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_contentVM(contentVM)
    , m_selectedChild(new SelectedChild(userVM, this))
{
    if (m_selectedChild->child())
        m_childId = m_selectedChild->child()->id;
    m_selection = new StorySelection(contentVM ? contentVM->myStoriesModel() : nullptr,
                                     [this](const QList<Story> &stories) {
                                         return StoryLists::myStoriesOfChild(stories, m_childId);
                                     },
                                     this);
    connect(m_selectedChild, &SelectedChild::childChanged, this, &MyStoriesList::childChanged);
    connect(stories(), &RecordListModel::countChanged, this, [this] {
        Q_EMIT countChanged();
        updateEmptyState();
    });
    if (contentVM)
        connect(contentVM, &ContentVM::isLoadingMyStoriesChanged, this, &MyStoriesList::updateEmptyState);
    updateEmptyState();
}

StoryListModel *MyStoriesList::stories() const
{
    return m_selection->model();
}

int MyStoriesList::count() const
{
    return stories()->count();
}

QString MyStoriesList::childId() const
{
    return m_childId.value_or(QString());
}

void MyStoriesList::childChanged()
{
    const std::optional<ChildAccount> &child = m_selectedChild->child();
    std::optional<QString> id = child ? child->id : std::nullopt;
    if (id == m_childId)
        return;
    m_childId = std::move(id);
    m_selection->refresh();
    Q_EMIT childIdChanged();
}

void MyStoriesList::updateEmptyState()
{
    const bool loading = m_contentVM && m_contentVM->isLoadingMyStories();
    const bool empty = count() == 0 && !loading;
    if (empty == m_showsEmptyState)
        return;
    m_showsEmptyState = empty;
    Q_EMIT showsEmptyStateChanged();
}
