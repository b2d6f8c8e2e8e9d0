#pragma once

#include "ContentVM.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class StorySelection;
class UserVM;

// A category's story list screen: which category it shows (an element of the home path,
// or a category of the library named by its id), the public stories of that category in
// the library's order (StoryLists::storiesOfCategory), the empty state, the story-request
// mail and the other-apps page.
class CategoryDetail : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // A category of the library by id; null or undefined for a category without one.
    Q_PROPERTY(QVariant categoryId READ categoryIdValue WRITE setCategoryIdValue NOTIFY categoryChanged)
    // With an index of the home path (0 or more), the category of that path element.
    Q_PROPERTY(int navPathIndex READ navPathIndex WRITE setNavPathIndex NOTIFY categoryChanged)
    // The category's name; empty without one.
    Q_PROPERTY(QString name READ name NOTIFY categoryChanged)
    Q_PROPERTY(RecordListModel *stories READ storiesModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // No story of the category and the library not loading: "No any stories".
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY showsEmptyStateChanged)
    // The mail that asks for more stories of the category; empty when it cannot be built.
    Q_PROPERTY(QUrl storyRequestMailURL READ storyRequestMailURL NOTIFY categoryChanged)

public:
    // Works with the app's shared content and user models.
    explicit CategoryDetail(QObject *parent = nullptr);
    CategoryDetail(ContentVM *contentVM, UserVM *userVM, QObject *parent = nullptr);

    const Category &category() const { return m_category; }
    QVariant categoryIdValue() const;
    void setCategoryIdValue(const QVariant &value);
    int navPathIndex() const { return m_navPathIndex; }
    void setNavPathIndex(int index);
    QString name() const { return m_category.name.value_or(QString()); }
    StoryListModel *stories() const;
    RecordListModel *storiesModel() const { return stories(); }
    int count() const;
    bool showsEmptyState() const { return m_showsEmptyState; }
    QUrl storyRequestMailURL() const;

    // "Download More Apps by Us": flips the app-wide flag that presents the other-apps page.
    Q_INVOKABLE void toggleRecommendedApps();

Q_SIGNALS:
    void categoryChanged();
    void countChanged();
    void showsEmptyStateChanged();

private:
    void resolveCategory();
    void updateEmptyState();

    QPointer<ContentVM> m_contentVM;
    QPointer<UserVM> m_userVM;
    std::optional<QString> m_categoryId;
    int m_navPathIndex = -1;
    Category m_category;
    StorySelection *m_selection;
    bool m_showsEmptyState = false;
};
