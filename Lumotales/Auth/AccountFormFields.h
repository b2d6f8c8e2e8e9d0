#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the user typed into the sign-in screens: one set of texts that the log-in and sign-up
// forms and the password-reset screen share, so an address typed on one is filled in on the
// others. Owned by the user model, which puts a name received from Apple or Google here,
// creates a new account's document with the name found here, and clears everything at
// sign-out. The form objects (SignInForm, SignUpForm, ResetPasswordState) read and write it.
class AccountFormFields : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The user model owns the form fields.")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY confirmPasswordChanged)

public:
    explicit AccountFormFields(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &value);
    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    QString confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString &value);

    // Empties all four.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void nameChanged();
    void emailChanged();
    void passwordChanged();
    void confirmPasswordChanged();

private:
    QString m_name;
    QString m_email;
    QString m_password;
    QString m_confirmPassword;
};
