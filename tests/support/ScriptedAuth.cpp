#include "ScriptedAuth.h"

#include <QTimer>

void ScriptedAuth::setCurrentUser(const std::optional<cloud::User> &user)
{
    m_user = user;
    Q_EMIT currentUserChanged();
}

void ScriptedAuth::setNextError(Operation operation, const cloud::Error &error)
{
    m_answers[operation].enqueue(Answer{error, std::nullopt});
}

void ScriptedAuth::setNextResult(Operation operation, const cloud::AuthDataResult &result)
{
    m_answers[operation].enqueue(Answer{std::nullopt, result});
}

void ScriptedAuth::releaseAnswers()
{
    const QList<std::function<void()>> pending = std::exchange(m_pending, {});
    for (const auto &answer : pending)
        answer();
}

int ScriptedAuth::callCount(Operation operation) const
{
    return int(std::count_if(m_calls.cbegin(), m_calls.cend(), [&](const Call &c) { return c.operation == operation; }));
}

ScriptedAuth::Answer ScriptedAuth::takeAnswer(Operation operation)
{
    auto it = m_answers.find(operation);
    if (it == m_answers.end() || it->isEmpty())
        return {};
    return it->dequeue();
}

void ScriptedAuth::answerLater(std::function<void()> answer)
{
    if (m_hold)
        m_pending.append(std::move(answer));
    else
        QTimer::singleShot(0, this, std::move(answer));
}

cloud::User ScriptedAuth::userFor(const QString &email, const QStringList &providers)
{
    if (m_user && !email.isEmpty() && m_user->email == email)
        return *m_user;
    cloud::User user;
    user.uid = QStringLiteral("scripted-uid-%1").arg(m_nextUid++);
    if (!email.isEmpty())
        user.email = email;
    user.providerIDs = providers;
    return user;
}

void ScriptedAuth::resultCall(Call call, cloud::AuthResultCallback completion,
                              std::function<cloud::AuthDataResult()> defaultEffect)
{
    m_calls.append(call);
    const Answer answer = takeAnswer(call.operation);
    answerLater([this, answer, completion = std::move(completion), defaultEffect = std::move(defaultEffect)] {
        if (answer.error) {
            if (completion)
                completion(std::nullopt, answer.error);
            return;
        }
        cloud::AuthDataResult result = answer.result ? *answer.result : defaultEffect();
        if (completion)
            completion(result, std::nullopt);
    });
}

void ScriptedAuth::errorCall(Call call, cloud::AuthErrorCallback completion, std::function<void()> defaultEffect)
{
    m_calls.append(call);
    const Answer answer = takeAnswer(call.operation);
    answerLater([answer, completion = std::move(completion), defaultEffect = std::move(defaultEffect)] {
        if (!answer.error && defaultEffect)
            defaultEffect();
        if (completion)
            completion(answer.error);
    });
}

void ScriptedAuth::createUser(const QString &email, const QString &password, cloud::AuthResultCallback completion)
{
    Call call{Operation::createUser, email, password, {}, {}, {}};
    resultCall(call, std::move(completion), [this, email] {
        cloud::User user = userFor({}, {QStringLiteral("password")});
        user.email = email;
        setCurrentUser(user);
        return cloud::AuthDataResult{user, true};
    });
}

void ScriptedAuth::signIn(const QString &email, const QString &password, cloud::AuthResultCallback completion)
{
    Call call{Operation::signIn, email, password, {}, {}, {}};
    resultCall(call, std::move(completion), [this, email] {
        setCurrentUser(userFor(email, {QStringLiteral("password")}));
        return cloud::AuthDataResult{*m_user, false};
    });
}

void ScriptedAuth::signIn(const cloud::AuthCredential &credential, cloud::AuthResultCallback completion)
{
    Call call{Operation::signInWithCredential, credential.email, credential.password, credential, {}, {}};
    resultCall(call, std::move(completion), [this, credential] {
        setCurrentUser(userFor(credential.email, {credential.providerID}));
        return cloud::AuthDataResult{*m_user, false};
    });
}

std::optional<cloud::Error> ScriptedAuth::signOut()
{
    if (m_signOutError)
        return m_signOutError;
    setCurrentUser(std::nullopt);
    return std::nullopt;
}

void ScriptedAuth::sendPasswordReset(const QString &email, cloud::AuthErrorCallback completion)
{
    errorCall(Call{Operation::sendPasswordReset, email, {}, {}, {}, {}}, std::move(completion));
}

void ScriptedAuth::reload(const cloud::User &user, cloud::AuthErrorCallback completion)
{
    errorCall(Call{Operation::reload, {}, {}, {}, {}, user.uid}, std::move(completion));
}

void ScriptedAuth::sendEmailVerification(const cloud::User &user, cloud::AuthErrorCallback completion)
{
    errorCall(Call{Operation::sendEmailVerification, {}, {}, {}, {}, user.uid}, std::move(completion));
}

void ScriptedAuth::sendEmailVerificationBeforeUpdatingEmail(const cloud::User &user, const QString &newEmail,
                                                            cloud::AuthErrorCallback completion)
{
    errorCall(Call{Operation::sendEmailVerificationBeforeUpdatingEmail, {}, {}, {}, newEmail, user.uid},
              std::move(completion));
}

void ScriptedAuth::reauthenticate(const cloud::User &user, const cloud::AuthCredential &credential,
                                  cloud::AuthResultCallback completion)
{
    Call call{Operation::reauthenticate, credential.email, credential.password, credential, {}, user.uid};
    resultCall(call, std::move(completion), [user] { return cloud::AuthDataResult{user, false}; });
}

void ScriptedAuth::updatePassword(const cloud::User &user, const QString &newPassword,
                                  cloud::AuthErrorCallback completion)
{
    errorCall(Call{Operation::updatePassword, {}, newPassword, {}, {}, user.uid}, std::move(completion));
}

void ScriptedAuth::deleteUser(const cloud::User &user, cloud::AuthErrorCallback completion)
{
    errorCall(Call{Operation::deleteUser, {}, {}, {}, {}, user.uid}, std::move(completion),
              [this] { setCurrentUser(std::nullopt); });
}
