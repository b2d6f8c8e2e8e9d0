#pragma once

// The identity providers behind Sign in with Apple and Google Sign-In. A provider runs its
// interactive sign-in over a window and answers once, later than the call, on the main
// thread, with the tokens the authentication service needs or with an error.

#include "cloud/CloudError.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace SignInProviderError {
inline constexpr const char *domain = "LumotalesSignInProviderErrorDomain";
enum : int {
    NotAvailable = 1, // no such provider on this device
    Canceled = 1001,  // the user closed the sign-in
    Failed = 1004,
};
} // namespace SignInProviderError

// What a provider hands back.
struct SignInProviderResult
{
    std::optional<cloud::Error> error;
    // Apple: the identity token as issued (expected UTF-8); Google: the ID token.
    std::optional<QByteArray> identityToken;
    // Google only.
    std::optional<QString> accessToken;
    // Apple: the full name, formatted, when the user shared it; Google: the profile name.
    std::optional<QString> profileName;
};

using SignInProviderCompletion = std::function<void(const SignInProviderResult &result)>;

class AppleSignInProvider : public QObject
{
    Q_OBJECT

public:
    enum class Scope { fullName, email };

    struct Request
    {
        QWindow *presenter = nullptr;
        QList<Scope> scopes;
        QString hashedNonce; // SHA-256 of the raw nonce, lower-case hex
    };

    using QObject::QObject;
    virtual void signIn(const Request &request, SignInProviderCompletion completion) = 0;
};

class GoogleSignInProvider : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void signIn(QWindow *presenter, SignInProviderCompletion completion) = 0;
};

// The process-wide providers. Without an installed one, the desktop providers answer that
// the sign-in is not available on this device.
namespace SignInProviders {
AppleSignInProvider *apple();
GoogleSignInProvider *google();
void setApple(std::unique_ptr<AppleSignInProvider> provider);
void setGoogle(std::unique_ptr<GoogleSignInProvider> provider);
} // namespace SignInProviders
