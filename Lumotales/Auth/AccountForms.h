#pragma once

#include <QString>

#include <optional>

// Checks of the sign-in, sign-up and password-reset forms, and the text rules they share.
namespace AccountForms {

// Removes leading and trailing blanks: the Unicode space separators and the horizontal
// tab. Line breaks stay.
QString trimmed(const QString &text);

// Number of user-perceived characters (grapheme clusters).
qsizetype characterCount(const QString &text);

// True when some part of `text` looks like an e-mail address (unanchored search).
bool containsEmailAddress(const QString &text);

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
