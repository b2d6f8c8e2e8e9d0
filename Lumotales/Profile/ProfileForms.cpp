#include "ProfileForms.h"

#include "Auth/AccountForms.h"
#include "platform/AccountRules.h"

namespace ProfileForms {

namespace {

Failure titleOnly(const QString &title)
{
    return {title, QString()};
}

bool isShort(const QString &password)
{
    return !AccountRules::isLongEnoughPassword(password);
}

} // namespace

QString storedName(const QString &typed)
{
    return AccountForms::trimmed(typed);
}

QString sentAddress(const QString &typed)
{
    return typed.trimmed();
}

bool isEmailAddress(const QString &text)
{
    // The app's address pattern, matched against the whole text.
    return AccountRules::isEmailAddress(text);
}

Failure offline()
{
    return {QStringLiteral("No Internet"), QStringLiteral("Please make sure you're connected to the internet and try again.")};
}

std::optional<Failure> checkName(const QString &name)
{
    const QString stored = storedName(name);
    if (stored.isEmpty())
        return titleOnly(QStringLiteral("Name cannot be empty"));
    if (AccountForms::characterCount(stored) > maxNameLength)
        return Failure{QStringLiteral("Name is too long"),
                       QStringLiteral("Please keep your name to %1 characters or fewer.").arg(maxNameLength)};
    return std::nullopt;
}

std::optional<Failure> checkChangeEmail(const QString &currentPassword, const QString &email)
{
    if (currentPassword.isEmpty())
        return titleOnly(QStringLiteral("Enter your password verify this change"));
    if (isShort(currentPassword))
        return titleOnly(QStringLiteral("Password must be at least 6 characters long"));
    const QString address = sentAddress(email);
    if (address.isEmpty())
        return titleOnly(QStringLiteral("New email address cannot be empty"));
    if (!isEmailAddress(address))
        return titleOnly(QStringLiteral("Please enter a valid email address"));
    return std::nullopt;
}

std::optional<Failure> checkChangePassword(const QString &currentPassword, const QString &password,
                                           const QString &confirmPassword)
{
    if (currentPassword.isEmpty())
        return titleOnly(QStringLiteral("Enter your current password verify this change"));
    if (isShort(currentPassword))
        return titleOnly(QStringLiteral("Current password must be at least 6 characters long"));
    if (password.isEmpty())
        return titleOnly(QStringLiteral("New Password cannot be empty"));
    if (isShort(password))
        return titleOnly(QStringLiteral("New Password must be at least 6 characters long"));
    if (password != confirmPassword)
        return Failure{QStringLiteral("Passwords are not matching"),
                       QStringLiteral("Please make sure both New Password and Confirm Password are the same")};
    return std::nullopt;
}

std::optional<Failure> checkDeleteAccount(bool needsPassword, const QString &currentPassword)
{
    if (needsPassword && currentPassword.isEmpty())
        return titleOnly(QStringLiteral("Enter your current password verify the account deletion"));
    return std::nullopt;
}

} // namespace ProfileForms
