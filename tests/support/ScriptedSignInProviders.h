#pragma once

// Scripted Apple and Google providers for tests: they keep each request and answer only
// when the test says so (and as often as it says so).

#include "platform/SignInProviders.h"

#include <QList>

class ScriptedAppleSignIn final : public AppleSignInProvider
{
public:
    QList<Request> requests;
    SignInProviderCompletion pending;

    void signIn(const Request &request, SignInProviderCompletion completion) override
    {
        requests.append(request);
        pending = std::move(completion);
    }

    // Answers the last request; may be called again to repeat the answer.
    void answer(const SignInProviderResult &result)
    {
        if (pending)
            pending(result);
    }
};

class ScriptedGoogleSignIn final : public GoogleSignInProvider
{
public:
    QList<QWindow *> presenters;
    SignInProviderCompletion pending;

    void signIn(QWindow *presenter, SignInProviderCompletion completion) override
    {
        presenters.append(presenter);
        pending = std::move(completion);
    }

    void answer(const SignInProviderResult &result)
    {
        if (pending)
            pending(result);
    }
};

inline SignInProviderResult providerTokens(const QByteArray &identityToken, const std::optional<QString> &accessToken,
                                           const std::optional<QString> &profileName)
{
    SignInProviderResult r;
    r.identityToken = identityToken;
    r.accessToken = accessToken;
    r.profileName = profileName;
    return r;
}

inline SignInProviderResult providerError(int code, const QString &description)
{
    SignInProviderResult r;
    r.error = cloud::Error{QString::fromLatin1(SignInProviderError::domain), code, description};
    return r;
}
