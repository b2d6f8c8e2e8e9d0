#pragma once

#include "ContentVM.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SelectedChild;
class StorySelection;
class UserVM;

// The My Stories tab's list: the stories of the selected child, newest first
// (StoryLists::myStoriesOfChild), worked out again whenever My Stories, the account or the
// stored child selection changes; and whether the tab shows its empty state.
class MyStoriesList : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(RecordListModel *stories READ storiesModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The selected child's id; empty without one.
    Q_PROPERTY(QString childId READ childId NOTIFY childIdChanged)
    // Nothing to show and My Stories not loading: "No any my stories".
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY showsEmptyStateChanged)

public:
    // Follows the app's shared content and user models.
    explicit MyStoriesList(QObject *parent = nullptr);
    MyStoriesList(ContentVM *contentVM, UserVM *userVM, QObject *parent = nullptr);

    StoryListModel *stories() const;
    RecordListModel *storiesModel() const { return stories(); }
    int count() const;
    QString childId() const;
    bool showsEmptyState() const { return m_showsEmptyState; }

Q_SIGNALS:
    void countChanged();
    void childIdChanged();
    void showsEmptyStateChanged();

private:
    void childChanged();
    void updateEmptyState();

    QPointer<ContentVM> m_contentVM;
    SelectedChild *m_selectedChild;
    StorySelection *m_selection;
    std::optional<QString> m_childId;
    bool m_showsEmptyState = false;
};
