#include "AccountFormFields.h"

AccountFormFields::AccountFormFields(QObject *parent)
    : QObject(parent)
{
}

void AccountFormFields::setName(const QString &value)
{
    m_name = value;
    Q_EMIT nameChanged();
}

void AccountFormFields::setEmail(const QString &value)
{
    m_email = value;
    Q_EMIT emailChanged();
}

void AccountFormFields::setPassword(const QString &value)
{
    m_password = value;
    Q_EMIT passwordChanged();
}

void AccountFormFields::setConfirmPassword(const QString &value)
{
    m_confirmPassword = value;
    Q_EMIT confirmPasswordChanged();
}

void AccountFormFields::clear()
{
    setName(QString());
    setEmail(QString());
    setPassword(QString());
    setConfirmPassword(QString());
}
