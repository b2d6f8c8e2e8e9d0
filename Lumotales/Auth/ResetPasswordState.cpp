#include "ResetPasswordState.h"

#include "UserVM.h"

ResetPasswordState::ResetPasswordState(QObject *parent)
    : ResetPasswordState(UserVM::shared(), parent)
{
}

ResetPasswordState::ResetPasswordState(UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_userVM(userVM)
{
}

QString ResetPasswordState::sentMessage()
{
    return QStringLiteral("Password reset email has been sent to your email!");
}

void ResetPasswordState::setShowToastAlert(bool value)
{
    if (m_showToastAlert == value)
        return;
    m_showToastAlert = value;
    Q_EMIT showToastAlertChanged();
}

void ResetPasswordState::sendResetLink()
{
    if (!m_userVM)
        return;
    QPointer<ResetPasswordState> self(this);
    m_userVM->resetPassword([self](bool sent) {
        if (self)
            self->handleResetResult(sent);
    });
}

void ResetPasswordState::handleResetResult(bool sent)
{
    // A refusal is already in the user model's alert.
    if (!sent)
        return;
    if (m_toastMessage != sentMessage()) {
        m_toastMessage = sentMessage();
        Q_EMIT toastMessageChanged();
    }
    if (!m_toastShouldDismissAfterDone) {
        m_toastShouldDismissAfterDone = true;
        Q_EMIT toastShouldDismissAfterDoneChanged();
    }
    setShowToastAlert(true);
}

bool ResetPasswordState::acknowledgeToast()
{
    setShowToastAlert(false);
    return m_toastShouldDismissAfterDone;
}
