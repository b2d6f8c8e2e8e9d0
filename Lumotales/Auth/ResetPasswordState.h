#pragma once

#include "Auth/SignInForms.h"
#include "Services/AlertState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class UserVM;

// The password-reset screen's form and state: the e-mail field (shared with the sign-in forms),
// its check, the confirmation alert after a sent mail and whether its "Okay" leads back to the
// sign-in form. One per screen, dropped with it; an answer that arrives after the screen went
// away is ignored.
class ResetPasswordState : public AccountForm
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    // The confirmation: shown with sentMessage() as its title once the mail was sent.
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)
    Q_PROPERTY(bool toastShouldDismissAfterDone READ toastShouldDismissAfterDone NOTIFY toastShouldDismissAfterDoneChanged)

public:
    // Works with the app's shared user model.
    explicit ResetPasswordState(QObject *parent = nullptr);
    explicit ResetPasswordState(UserVM *userVM, QObject *parent = nullptr);

    static QString sentMessage();

    QString email() const;
    void setEmail(const QString &value);
    AlertState *alert() const { return m_alert; }
    bool toastShouldDismissAfterDone() const { return m_toastShouldDismissAfterDone; }

    // Checks the form, then asks the user model to mail the reset link to the address. The
    // completion is called once: false after a failed check (its alert is the user model's)
    // or a refusal, true once the mail was sent.
    void sendResetLink(std::function<void(bool sent)> completion);
    Q_INVOKABLE void sendResetLink() { sendResetLink(nullptr); }
    // The answer: true when the mail was sent.
    void handleResetResult(bool sent);
    // "Okay" on the confirmation alert: acknowledges it; true when the screen should go back
    // to the sign-in form.
    Q_INVOKABLE bool acknowledgeToast();

Q_SIGNALS:
    void emailChanged();
    void toastShouldDismissAfterDoneChanged();

private:
    AlertState *m_alert;
    bool m_toastShouldDismissAfterDone = false;
};
