#pragma once

#include "platform/AccountRules.h"

#include <QString>

#include <optional>

// Checks of the sign-in, sign-up and password-reset forms. The e-mail pattern and the
// password length are the account rules (platform/AccountRules.h), which the embedded account
// service enforces too.
namespace AccountForms {

// Removes leading and trailing blanks: the Unicode space separators and the horizontal
// tab. Line breaks stay.
QString trimmed(const QString &text);

// Number of user-perceived characters (grapheme clusters).
using AccountRules::characterCount;

// True when some part of `text` looks like an e-mail address (unanchored search).
using AccountRules::containsEmailAddress;

struct RuleFailure
{
    QString title;
    QString message;
    friend bool operator==(const RuleFailure &, const RuleFailure &) = default;
};

enum class Form { signUp, login, resetPassword };

struct Fields
{
    QString name;
    QString email;
    QString password;
    QString confirmPassword;
};

// The first rule of `form` that the fields fail, or none when all pass. Name and e-mail
// are checked trimmed; the password and its confirmation as typed.
std::optional<RuleFailure> check(Form form, const Fields &fields);

} // namespace AccountForms
