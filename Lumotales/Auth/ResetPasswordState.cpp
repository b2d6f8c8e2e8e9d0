#include "ResetPasswordState.h"

#include "Auth/AccountFormFields.h"
#include "UserVM.h"

#include <QPointer>

ResetPasswordState::ResetPasswordState(QObject *parent)
    : ResetPasswordState(UserVM::shared(), parent)
{
}

ResetPasswordState::ResetPasswordState(UserVM *userVM, QObject *parent)
    : AccountForm(AccountForms::Form::resetPassword, userVM, parent)
    , m_alert(new AlertState(this))
{
    if (AccountFormFields *f = fields())
        connect(f, &AccountFormFields::emailChanged, this, &ResetPasswordState::emailChanged);
}

QString ResetPasswordState::sentMessage()
{
    return QStringLiteral("Password reset email has been sent to your email!");
}

QString ResetPasswordState::email() const
{
    return field(&AccountFormFields::email);
}

void ResetPasswordState::setEmail(const QString &value)
{
    setField(&AccountFormFields::setEmail, value);
}

void ResetPasswordState::sendResetLink(std::function<void(bool)> completion)
{
    QPointer<ResetPasswordState> self(this);
    auto finish = [self, completion = std::move(completion)](bool sent) {
        if (self)
            self->handleResetResult(sent);
        if (completion)
            completion(sent);
    };
    if (!userVM() || !validate())
        return finish(false);
    userVM()->resetPassword(email(), std::move(finish));
}

void ResetPasswordState::handleResetResult(bool sent)
{
    // A refusal is already in the user model's alert.
    if (!sent)
        return;
    if (!m_toastShouldDismissAfterDone) {
        m_toastShouldDismissAfterDone = true;
        Q_EMIT toastShouldDismissAfterDoneChanged();
    }
    m_alert->raise(sentMessage(), QString());
}

bool ResetPasswordState::acknowledgeToast()
{
    m_alert->acknowledge();
    return m_toastShouldDismissAfterDone;
}
