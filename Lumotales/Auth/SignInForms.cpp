#include "SignInForms.h"

#include "Auth/AccountFormFields.h"
#include "Services/Logging.h"
#include "UserVM.h"

// ------------------------------------------------------------------------------ AccountForm

AccountForm::AccountForm(AccountForms::Form kind, UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_userVM(userVM)
{
}

AccountFormFields *AccountForm::fields() const
{
    return m_userVM ? m_userVM->formFields() : nullptr;
}

QString AccountForm::field(QString (AccountFormFields::*getter)() const) const
{
    const AccountFormFields *f = fields();
    return f ? (f->*getter)() : QString();
}

void AccountForm::setField(void (AccountFormFields::*setter)(const QString &), const QString &value)
{
    if (AccountFormFields *f = fields())
        (f->*setter)(value);
}

bool AccountForm::validate()
{
    const AccountFormFields *f = fields();
    if (!f)
        return false;
    const std::optional<AccountForms::RuleFailure> failure =
        AccountForms::check(m_kind, {f->name(), f->email(), f->password(), f->confirmPassword()});
    if (failure)
        m_userVM->alert()->raise(failure->title, failure->message);
    return !failure;
}

// ------------------------------------------------------------------------------- SignInForm

SignInForm::SignInForm(QObject *parent)
    : SignInForm(UserVM::shared(), parent)
{
}

SignInForm::SignInForm(UserVM *userVM, QObject *parent)
    : AccountForm(AccountForms::Form::login, userVM, parent)
{
    if (AccountFormFields *f = fields()) {
        connect(f, &AccountFormFields::emailChanged, this, &SignInForm::emailChanged);
        connect(f, &AccountFormFields::passwordChanged, this, &SignInForm::passwordChanged);
    }
}

QString SignInForm::email() const { return field(&AccountFormFields::email); }
void SignInForm::setEmail(const QString &value) { setField(&AccountFormFields::setEmail, value); }
QString SignInForm::password() const { return field(&AccountFormFields::password); }
void SignInForm::setPassword(const QString &value) { setField(&AccountFormFields::setPassword, value); }

void SignInForm::submit()
{
    if (!validate()) {
        qCInfo(lcAuth).noquote() << QStringLiteral("User Login - Failed: Front-end Validation Failed");
        return;
    }
    userVM()->login(email(), password());
}

// ------------------------------------------------------------------------------- SignUpForm

SignUpForm::SignUpForm(QObject *parent)
    : SignUpForm(UserVM::shared(), parent)
{
}

SignUpForm::SignUpForm(UserVM *userVM, QObject *parent)
    : AccountForm(AccountForms::Form::signUp, userVM, parent)
{
    if (AccountFormFields *f = fields()) {
        connect(f, &AccountFormFields::nameChanged, this, &SignUpForm::nameChanged);
        connect(f, &AccountFormFields::emailChanged, this, &SignUpForm::emailChanged);
        connect(f, &AccountFormFields::passwordChanged, this, &SignUpForm::passwordChanged);
        connect(f, &AccountFormFields::confirmPasswordChanged, this, &SignUpForm::confirmPasswordChanged);
    }
}

QString SignUpForm::name() const { return field(&AccountFormFields::name); }
void SignUpForm::setName(const QString &value) { setField(&AccountFormFields::setName, value); }
QString SignUpForm::email() const { return field(&AccountFormFields::email); }
void SignUpForm::setEmail(const QString &value) { setField(&AccountFormFields::setEmail, value); }
QString SignUpForm::password() const { return field(&AccountFormFields::password); }
void SignUpForm::setPassword(const QString &value) { setField(&AccountFormFields::setPassword, value); }
QString SignUpForm::confirmPassword() const { return field(&AccountFormFields::confirmPassword); }
void SignUpForm::setConfirmPassword(const QString &value) { setField(&AccountFormFields::setConfirmPassword, value); }

void SignUpForm::submit()
{
    if (!validate()) {
        qCInfo(lcAuth).noquote() << QStringLiteral("Create New User - Failed: Front-end Validation Failed");
        return;
    }
    userVM()->createNewUser(name(), email(), password());
}
