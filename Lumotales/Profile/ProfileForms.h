#pragma once

#include <QString>

#include <optional>

// Checks of the account screens (name, e-mail change, password change, account deletion)
// and the text rules they apply. Each check gives the first rule that fails, or none.
namespace ProfileForms {

struct Failure
{
    QString title;
    QString message;
    friend bool operator==(const Failure &, const Failure &) = default;
};

// Longest display name, in characters as the user sees them, after trimming.
inline constexpr int maxNameLength = 100;

// The name as stored: spaces and tabs trimmed at both ends.
QString storedName(const QString &typed);
// The address as sent: all white space trimmed at both ends, line breaks included.
QString sentAddress(const QString &typed);
// True when the whole text is one e-mail address.
bool isEmailAddress(const QString &text);

Failure offline();

std::optional<Failure> checkName(const QString &name);
std::optional<Failure> checkChangeEmail(const QString &currentPassword, const QString &email);
std::optional<Failure> checkChangePassword(const QString &currentPassword, const QString &password,
                                           const QString &confirmPassword);
// `needsPassword`: the deletion proves the user's identity by password.
std::optional<Failure> checkDeleteAccount(bool needsPassword, const QString &currentPassword);

} // namespace ProfileForms
