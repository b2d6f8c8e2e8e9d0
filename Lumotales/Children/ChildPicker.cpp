#include "ChildPicker.h"

#include "UserVM.h"

ChildPicker::ChildPicker(QObject *parent)
    : ChildPicker(UserVM::shared(), parent)
{
}

ChildPicker::ChildPicker(UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_userVM(userVM)
    , m_children(new ChildListModel(userVM, this))
{
}

void ChildPicker::setCameFrom(ChildPickerCameFrom value)
{
    if (m_cameFrom == value)
        return;
    m_cameFrom = value;
    Q_EMIT cameFromChanged();
}

QString ChildPicker::title() const
{
    return m_cameFrom == ChildPickerCameFrom::auth ? tr("Choose a Child Profile") : tr("Switch to a different child");
}

void ChildPicker::setShowAddForm(bool value)
{
    if (m_showAddForm == value)
        return;
    m_showAddForm = value;
    Q_EMIT showAddFormChanged();
}

void ChildPicker::selectChild(const QString &childId)
{
    if (m_userVM)
        m_userVM->setSelectedChildAccountId(childId);
    if (m_cameFrom != ChildPickerCameFrom::auth)
        Q_EMIT dismissRequested();
}

void ChildPicker::childAdded(const std::optional<ChildAccount> &child)
{
    if (!child)
        return;
    childAdded(child->id.value_or(QString()));
}

void ChildPicker::childAdded(const QString &childId)
{
    // Writing the selection or closing may take the picker away (the signed-in root replaces
    // it); the tab is set all the same.
    const QPointer<UserVM> userVM = m_userVM;
    const bool closes = m_cameFrom != ChildPickerCameFrom::auth;
    QPointer<ChildPicker> self(this);
    if (userVM)
        userVM->setSelectedChildAccountId(childId);
    if (self && closes)
        Q_EMIT dismissRequested();
    if (userVM)
        userVM->setSelectedTab(TabBarTab::storyLibrary);
}

ManageChildren::ManageChildren(QObject *parent)
    : ManageChildren(UserVM::shared(), parent)
{
}

ManageChildren::ManageChildren(UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_children(new ChildListModel(userVM, this))
{
    m_children->setMarksSelection(false);
    connect(m_children, &ChildListModel::countChanged, this, &ManageChildren::subtitleChanged);
}

QString ManageChildren::subtitle() const
{
    return m_children->count() > 0
        ? tr("Tap on a child to edit or delete.")
        : tr("With child profiles, you can manage stories separately for each of your children.");
}
