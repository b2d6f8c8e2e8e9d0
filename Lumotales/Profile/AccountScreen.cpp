#include "AccountScreen.h"

#include "ProfileVM.h"
#include "Services/AlertState.h"
#include "UserVM.h"

AccountScreen::AccountScreen(QObject *parent)
    : AccountScreen(UserVM::shared(), parent)
{
}

AccountScreen::AccountScreen(UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_userVM(userVM)
    , m_profileVM(new ProfileVM(this))
{
    connect(m_profileVM->alert(), &AlertState::acknowledged, this, &AccountScreen::alertClosed);
}

void AccountScreen::setKind(Kind value)
{
    if (m_kind == value)
        return;
    m_kind = value;
    Q_EMIT kindChanged();
}

void AccountScreen::setShowAccountDeleteConfirmation(bool value)
{
    if (m_showAccountDeleteConfirmation == value)
        return;
    m_showAccountDeleteConfirmation = value;
    Q_EMIT showAccountDeleteConfirmationChanged();
}

void AccountScreen::open()
{
    switch (m_kind) {
    case ChangeName:
        m_profileVM->loadCurrentName();
        break;
    case ChangeEmail:
        m_profileVM->loadCurrentEmail();
        break;
    case ChangePassword:
    case DeleteAccount:
        break;
    }
}

void AccountScreen::close()
{
    m_profileVM->resetForm();
}

void AccountScreen::save()
{
    switch (m_kind) {
    case ChangeName:
        m_profileVM->updateName();
        break;
    case ChangeEmail:
        m_profileVM->changeEmail();
        break;
    case ChangePassword:
        m_profileVM->changePassword();
        break;
    case DeleteAccount:
        setShowAccountDeleteConfirmation(!m_showAccountDeleteConfirmation);
        break;
    }
}

void AccountScreen::confirmDeletion()
{
    setShowAccountDeleteConfirmation(false);
    if (m_kind != DeleteAccount || !m_userVM || !m_userVM->currentUser())
        return;
    // The model clears the stored user details itself once the account is gone; it reports
    // through deleteAccountFinished().
    m_profileVM->deleteAccount(m_userVM->currentUser()->id.value_or(QString()));
}

void AccountScreen::alertClosed()
{
    if (m_profileVM->alertDismissViewOnDone())
        Q_EMIT dismissRequested();
}
