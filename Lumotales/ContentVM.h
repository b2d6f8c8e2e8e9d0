#pragma once

#include "Models/Records.h"
#include "platform/cloud/Firestore.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>


// The app-wide content model: keeps the category list, the public story library and the
// signed-in user's My Stories current through live document listeners. Only the listeners'
// handlers write the documents; every assignment notifies.
class ContentVM : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantList categories READ categoriesVariant NOTIFY categoryGroupChanged)
    Q_PROPERTY(QVariantList publicStories READ publicStoriesVariant NOTIFY storiesGroupChanged)
    Q_PROPERTY(QVariantList myStories READ myStoriesVariant NOTIFY myStoriesGroupChanged)
    // The My Stories document as a map (null when there is none): what a screen hands to
    // MyStoriesVM as its current list.
    Q_PROPERTY(QVariant myStoriesGroup READ myStoriesGroupVariant NOTIFY myStoriesGroupChanged)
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

    bool isLoadingCategories() const { return m_isLoadingCategories; }
    bool isLoadingStories() const { return m_isLoadingStories; }
    bool isLoadingMyStories() const { return m_isLoadingMyStories; }

    // Each starter replaces an earlier registration of its listener and returns at once; the
    // completion is called on every answer: true after a document (or none), false after an
    // error.
    void listenCategories(Completion completion);
    void listenPublicStories(Completion completion);
    // `uid`: the signed-in account's document id; not started for an empty one.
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

    QVariantList categoriesVariant() const;
    QVariantList publicStoriesVariant() const;
    QVariantList myStoriesVariant() const;
    QVariant myStoriesGroupVariant() const;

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
};
