#include "SelectedChild.h"

#include "Models/RecordVariant.h"
#include "UserVM.h"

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
        connect(userVM, &UserVM::selectedChildAccountIdChanged, this, &SelectedChild::update);
    }
    update();
}

std::optional<ChildAccount> SelectedChild::find(const std::optional<UserAccount> &user, const QString &selectedId)
{
    if (!user || !user->children)
        return std::nullopt;
    for (const ChildAccount &child : *user->children) {
        if (child.id && *child.id == selectedId)
            return child;
    }
    return std::nullopt;
}

QVariant SelectedChild::childVariant() const
{
    return m_child ? QVariant(codec::toVariantMap(*m_child)) : QVariant();
}

void SelectedChild::update()
{
    std::optional<ChildAccount> child =
        m_userVM ? find(m_userVM->currentUser(), m_userVM->selectedChildAccountId()) : std::nullopt;
    if (child == m_child)
        return;
    m_child = std::move(child);
    Q_EMIT childChanged();
}
