#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class UserVM;

// The password-reset screen's own state: the confirmation alert after a sent mail and
// whether its "Okay" leads back to the sign-in form. One per screen, dropped with it; an
// answer that arrives after the screen went away is ignored.
class ResetPasswordState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool showToastAlert READ showToastAlert WRITE setShowToastAlert NOTIFY showToastAlertChanged)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY toastMessageChanged)
    Q_PROPERTY(bool toastShouldDismissAfterDone READ toastShouldDismissAfterDone NOTIFY toastShouldDismissAfterDoneChanged)

public:
    // Works with the app's shared user model.
    explicit ResetPasswordState(QObject *parent = nullptr);
    explicit ResetPasswordState(UserVM *userVM, QObject *parent = nullptr);

    static QString sentMessage();

    bool showToastAlert() const { return m_showToastAlert; }
    void setShowToastAlert(bool value);
    QString toastMessage() const { return m_toastMessage; }
    bool toastShouldDismissAfterDone() const { return m_toastShouldDismissAfterDone; }

    // Asks the user model to mail the reset link to its e-mail field.
    Q_INVOKABLE void sendResetLink();
    // The user model's answer: true when the mail was sent.
    void handleResetResult(bool sent);
    // "Okay" on the confirmation alert: closes it; true when the screen should go back to
    // the sign-in form.
    Q_INVOKABLE bool acknowledgeToast();

Q_SIGNALS:
    void showToastAlertChanged();
    void toastMessageChanged();
    void toastShouldDismissAfterDoneChanged();

private:
    QPointer<UserVM> m_userVM;
    bool m_showToastAlert = false;
    QString m_toastMessage;
    bool m_toastShouldDismissAfterDone = false;
};
