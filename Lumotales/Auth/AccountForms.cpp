#include "AccountForms.h"

#include <QList>


namespace AccountForms {

namespace {

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

enum Rule { nameEmpty, emailEmpty, emailInvalid, passwordEmpty, passwordShort, passwordsMismatch };

RuleFailure failure(Rule rule)
{
    switch (rule) {
    case nameEmpty:
        return {QStringLiteral("Name cannot be empty"), QStringLiteral("Please enter your name.")};
    case emailEmpty:
        return {QStringLiteral("Email cannot be empty"), QStringLiteral("Please enter your email address.")};
    case emailInvalid:
        return {QStringLiteral("Invalid Email"), QStringLiteral("Please enter a valid email.")};
    case passwordEmpty:
        return {QStringLiteral("Password cannot be empty"), QStringLiteral("Please enter a password.")};
    case passwordShort:
        return {QStringLiteral("Invalid Password"), QStringLiteral("Password must be at least %1 characters long.")
                                                        .arg(AccountRules::minimumPasswordLength)};
    case passwordsMismatch:
        return {QStringLiteral("Mismatching Passwords"),
                QStringLiteral("Passwords are not matching.\nPlease make sure both Password and Confirm Password are the same.")};
    }
    return {};
}

bool fails(Rule rule, const Fields &f)
{
    switch (rule) {
    case nameEmpty:
        return trimmed(f.name).isEmpty();
    case emailEmpty:
        return trimmed(f.email).isEmpty();
    case emailInvalid:
        return !containsEmailAddress(trimmed(f.email));
    case passwordEmpty:
        return f.password.isEmpty();
    case passwordShort:
        return !AccountRules::isLongEnoughPassword(f.password);
    case passwordsMismatch:
        return f.password != f.confirmPassword;
    }
    return false;
}

} // namespace

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<RuleFailure> check(Form form, const Fields &fields)
{
    static const QList<Rule> signUp{nameEmpty, emailEmpty, emailInvalid, passwordEmpty, passwordShort, passwordsMismatch};
    static const QList<Rule> login{emailEmpty, emailInvalid, passwordEmpty, passwordShort};
    static const QList<Rule> reset{emailEmpty, emailInvalid};
    const QList<Rule> &rules = form == Form::signUp ? signUp : form == Form::login ? login : reset;
    for (Rule rule : rules) {
        if (fails(rule, fields))
            return failure(rule);
    }
    return std::nullopt;
}

} // namespace AccountForms
