/*
 * Holds one Apple and one Google provider for the process, each in an owning slot filled with a
 * desktop provider on first use. The desktop ones ignore the request and answer with a
 * NotAvailable error through answerLater().
 */
#include "SignInProviders.h"

#include <QTimer>

namespace {

cloud::Error notAvailable(const QString &what)
{
    return {QString::fromLatin1(SignInProviderError::domain), SignInProviderError::NotAvailable,
            what + QStringLiteral(" is not available on this device.")};
}

void answerLater(QObject *context, SignInProviderCompletion completion, const cloud::Error &error)
{
    // The zero timer runs the completion from the event loop, so the answer comes after signIn()
    // has returned. The provider is the context: if it is destroyed before then, the completion is
    // not called.
    QTimer::singleShot(0, context, [completion = std::move(completion), error] {
        SignInProviderResult result;
        result.error = error;
        completion(result);
    });
}

class DesktopAppleSignIn final : public AppleSignInProvider
{
public:
    void signIn(const Request &, SignInProviderCompletion completion) override
    {
        answerLater(this, std::move(completion), notAvailable(QStringLiteral("Sign in with Apple")));
    }
};

class DesktopGoogleSignIn final : public GoogleSignInProvider
{
public:
    void signIn(QWindow *, SignInProviderCompletion completion) override
    {
        answerLater(this, std::move(completion), notAvailable(QStringLiteral("Sign in with Google")));
    }
};

std::unique_ptr<AppleSignInProvider> &appleSlot()
{
    static std::unique_ptr<AppleSignInProvider> provider;
    return provider;
}

std::unique_ptr<GoogleSignInProvider> &googleSlot()
{
    static std::unique_ptr<GoogleSignInProvider> provider;
    return provider;
}

} // namespace

namespace SignInProviders {

AppleSignInProvider *apple()
{
    auto &slot = appleSlot();
    // An empty slot is filled again, so after setApple(nullptr) the next call brings back the
    // desktop provider.
    if (!slot)
        slot = std::make_unique<DesktopAppleSignIn>();
    return slot.get();
}

GoogleSignInProvider *google()
{
    auto &slot = googleSlot();
    if (!slot)
        slot = std::make_unique<DesktopGoogleSignIn>();
    return slot.get();
}

void setApple(std::unique_ptr<AppleSignInProvider> provider)
{
    // This destroys the previous provider, so pointers obtained earlier from apple() must no
    // longer be used.
    appleSlot() = std::move(provider);
}

void setGoogle(std::unique_ptr<GoogleSignInProvider> provider)
{
    googleSlot() = std::move(provider);
}

} // namespace SignInProviders
