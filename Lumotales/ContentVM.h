#pragma once

#include "Models/RecordListModel.h"
#include "Models/Records.h"
#include "platform/cloud/Firestore.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

using StoryListModel = RecordModel<Story>;
using CategoryListModel = RecordModel<Category>;

// The app-wide content model: keeps the category list, the public story library and the
// signed-in user's My Stories current through live document listeners. Only the listeners'
// handlers write the documents; every assignment notifies.
//
// QML reads the three lists as item models (RecordListModel: a role per record field), which
// follow each listener answer row by row; a screen that filters or sorts puts a proxy model
// over them. Screens name stories by id, and MyStoriesVM finds them here.
class ContentVM : public QObject
{
    Q_OBJECT

    Q_PROPERTY(RecordListModel *categories READ categoriesModel CONSTANT)
    Q_PROPERTY(RecordListModel *publicStories READ publicStoriesModel CONSTANT)
    Q_PROPERTY(RecordListModel *myStories READ myStoriesModel CONSTANT)
    Q_PROPERTY(bool isLoadingCategories READ isLoadingCategories NOTIFY isLoadingCategoriesChanged)
    Q_PROPERTY(bool isLoadingStories READ isLoadingStories NOTIFY isLoadingStoriesChanged)
    Q_PROPERTY(bool isLoadingMyStories READ isLoadingMyStories NOTIFY isLoadingMyStoriesChanged)

public:
    using Completion = std::function<void(bool success)>;

    explicit ContentVM(QObject *parent = nullptr);
    ~ContentVM() override;

    // The app-owned instance (QML's singleton "ContentVM").
    static ContentVM *shared();
    static void setShared(ContentVM *model);

    const std::optional<CategoryGroup> &categoryGroup() const { return m_categoryGroup; }
    const std::optional<StoryGroup> &storiesGroup() const { return m_storiesGroup; }
    const std::optional<StoryGroup> &myStoriesGroup() const { return m_myStoriesGroup; }

    QList<Category> categories() const;
    QList<Story> publicStories() const;
    QList<Story> myStories() const;

    // The lists as item models; each follows its document, row by row.
    CategoryListModel *categoriesModel() const { return m_categoriesModel; }
    StoryListModel *publicStoriesModel() const { return m_publicStoriesModel; }
    StoryListModel *myStoriesModel() const { return m_myStoriesModel; }

    // The first story with this id in the public library, or in My Stories.
    std::optional<Story> publicStory(const QString &id) const { return m_publicStoriesModel->find(id); }
    std::optional<Story> myStory(const QString &id) const { return m_myStoriesModel->find(id); }

    bool isLoadingCategories() const { return m_isLoadingCategories; }
    bool isLoadingStories() const { return m_isLoadingStories; }
    bool isLoadingMyStories() const { return m_isLoadingMyStories; }

    // Each starter replaces an earlier registration of its listener and returns at once; the
    // completion is called on every answer: true after a document (or none), false after an
    // error.
    void listenCategories(Completion completion);
    void listenPublicStories(Completion completion);
    // `uid`: the signed-in account's document id. An empty one (or one that names no single
    // document) starts nothing: the running My Stories listener stops, its document is
    // forgotten, and the completion gets false once.
    void listenMyStories(const QString &uid, Completion completion);

    // Stops the My Stories listener and forgets its document: the signed-out account's
    // stories are never shown to the next one.
    void forgetMyStories();

    Q_INVOKABLE void listenCategories() { listenCategories(Completion()); }
    Q_INVOKABLE void listenPublicStories() { listenPublicStories(Completion()); }
    Q_INVOKABLE void listenMyStories(const QString &uid) { listenMyStories(uid, Completion()); }

Q_SIGNALS:
    void categoryGroupChanged();
    void storiesGroupChanged();
    void myStoriesGroupChanged();
    void isLoadingCategoriesChanged();
    void isLoadingStoriesChanged();
    void isLoadingMyStoriesChanged();

private:
    // One listened document: its registration, and a count of registrations so that an
    // answer of a replaced one is never applied.
    struct Listener
    {
        cloud::ListenerHandle handle;
        quint64 generation = 0;
    };

    template<class Group>
    void listen(const QString &path, Listener &listener, std::optional<Group> ContentVM::*group,
                void (ContentVM::*groupChanged)(), void (ContentVM::*setLoading)(bool), const char *label,
                Completion completion);

    void setIsLoadingCategories(bool value);
    void setIsLoadingStories(bool value);
    void setIsLoadingMyStories(bool value);

    std::optional<CategoryGroup> m_categoryGroup;
    std::optional<StoryGroup> m_storiesGroup;
    std::optional<StoryGroup> m_myStoriesGroup;
    bool m_isLoadingCategories = false;
    bool m_isLoadingStories = false;
    bool m_isLoadingMyStories = false;
    Listener m_categoriesListener;
    Listener m_storiesListener;
    Listener m_myStoriesListener;
    CategoryListModel *m_categoriesModel;
    StoryListModel *m_publicStoriesModel;
    StoryListModel *m_myStoriesModel;
};
