#pragma once

#include "Children/ChildListModel.h"
#include "Models/Enums.h"
#include "Models/Records.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class UserVM;

// The child picker's state and actions: the account's children with the selected one
// marked, choosing a child, and choosing the child just added through the form it
// presents. Opened from the signed-in root (`auth`) it never closes itself: the root
// replaces it once a child is selected. Opened from a tab (`profile`, `myStories`) it asks
// its presenter to close it through dismissRequested().
class ChildPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int cameFrom READ cameFromValue WRITE setCameFromValue NOTIFY cameFromChanged)
    Q_PROPERTY(QString title READ title NOTIFY cameFromChanged)
    Q_PROPERTY(bool showsCloseButton READ showsCloseButton NOTIFY cameFromChanged)
    Q_PROPERTY(ChildListModel *children READ children CONSTANT)
    // Presents the child form for a new child.
    Q_PROPERTY(bool showAddForm READ showAddForm WRITE setShowAddForm NOTIFY showAddFormChanged)

public:
    // Works with the app's shared user model.
    explicit ChildPicker(QObject *parent = nullptr);
    explicit ChildPicker(UserVM *userVM, QObject *parent = nullptr);

    ChildPickerCameFrom cameFrom() const { return m_cameFrom; }
    void setCameFrom(ChildPickerCameFrom value);
    int cameFromValue() const { return int(m_cameFrom); }
    void setCameFromValue(int value) { setCameFrom(ChildPickerCameFrom(value)); }
    QString title() const;
    bool showsCloseButton() const { return m_cameFrom != ChildPickerCameFrom::auth; }
    ChildListModel *children() const { return m_children; }
    bool showAddForm() const { return m_showAddForm; }
    void setShowAddForm(bool value);

    // A child's row: stores its id (empty for a child without one) as the selection.
    Q_INVOKABLE void selectChild(const QString &childId);
    // The form added `child`: it becomes the selection and the Story Library the tab.
    void childAdded(const std::optional<ChildAccount> &child);
    Q_INVOKABLE void childAdded(const QString &childId);

Q_SIGNALS:
    void cameFromChanged();
    void showAddFormChanged();
    // The picker is done: its presenter closes it (pops it or closes its cover).
    void dismissRequested();

private:
    QPointer<UserVM> m_userVM;
    ChildListModel *m_children;
    ChildPickerCameFrom m_cameFrom = ChildPickerCameFrom::auth;
    bool m_showAddForm = false;
};

// The Manage Children screen's texts and list: every child of the account, none marked.
class ManageChildren : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(ChildListModel *children READ children CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)

public:
    // Works with the app's shared user model.
    explicit ManageChildren(QObject *parent = nullptr);
    explicit ManageChildren(UserVM *userVM, QObject *parent = nullptr);

    ChildListModel *children() const { return m_children; }
    QString subtitle() const;

Q_SIGNALS:
    void subtitleChanged();

private:
    ChildListModel *m_children;
};
