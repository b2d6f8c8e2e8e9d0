#pragma once

#include "ContentVM.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class UserVM;

// The Story Library tab's state: the library's categories in stored order, whether the tab
// shows its empty state, the category-request mail and the other-apps page.
class StoryLibrary : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(RecordListModel *categories READ categoriesModel CONSTANT)
    // No category and the library not loading: "No any categories".
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY showsEmptyStateChanged)
    // The mail that asks for a new category; empty when it cannot be built.
    Q_PROPERTY(QUrl categoryRequestMailURL READ categoryRequestMailURL CONSTANT)

public:
    // Works with the app's shared content and user models.
    explicit StoryLibrary(QObject *parent = nullptr);
    StoryLibrary(ContentVM *contentVM, UserVM *userVM, QObject *parent = nullptr);

    RecordListModel *categoriesModel() const;
    bool showsEmptyState() const { return m_showsEmptyState; }
    QUrl categoryRequestMailURL() const;

    // "Download More Apps by Us": flips the app-wide flag that presents the other-apps page.
    Q_INVOKABLE void toggleRecommendedApps();

Q_SIGNALS:
    void showsEmptyStateChanged();

private:
    void updateEmptyState();

    QPointer<ContentVM> m_contentVM;
    QPointer<UserVM> m_userVM;
    bool m_showsEmptyState = false;
};
