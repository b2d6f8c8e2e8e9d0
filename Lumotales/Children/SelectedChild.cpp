/*
 * Caches the selected child, so that a change of account or selection leads to one fresh lookup
 * and listeners are told only when the resulting record differs.
 */
#include "SelectedChild.h"

#include "Models/RecordVariant.h"
#include "UserVM.h"
#include "platform/UserDefaults.h"

SelectedChild::SelectedChild(QObject *parent)
    : SelectedChild(UserVM::shared(), parent)
{
}

SelectedChild::SelectedChild(UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_userVM(userVM)
{
    if (userVM) {
        connect(userVM, &UserVM::currentUserChanged, this, &SelectedChild::update);
        connect(UserDefaults::shared(), &UserDefaults::selectedChildAccountIdChanged, this, &SelectedChild::update);
    }
    update();
}

QVariant SelectedChild::childVariant() const
{
    return m_child ? QVariant(codec::toVariantMap(*m_child)) : QVariant();
}

void SelectedChild::update()
{
    // The QPointer turns null once the user model is destroyed, so a later update clears the
    // child.
    std::optional<ChildAccount> child =
        m_userVM ? m_userVM->childAccount(m_userVM->selectedChildAccountId()) : std::nullopt;
    if (child == m_child)
        return;
    m_child = std::move(child);
    Q_EMIT childChanged();
}
