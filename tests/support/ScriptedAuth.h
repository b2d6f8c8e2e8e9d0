#pragma once

// An authentication client whose answers a test sets. Every call is recorded; its answer
// is the next one the test queued for that operation, else success with the operation's
// usual effect (sign-up and sign-in make the user current, deletion signs out). Answers
// come on the main thread after the call returns, or when the test releases them.

#include "platform/cloud/Auth.h"

#include <QHash>
#include <QList>
#include <QQueue>

#include <functional>

class ScriptedAuth : public cloud::Auth
{
    Q_OBJECT

public:
    enum class Operation {
        createUser,
        signIn,               // e-mail and password
        signInWithCredential, // any credential
        sendPasswordReset,
        reload,
        sendEmailVerification,
        sendEmailVerificationBeforeUpdatingEmail,
        reauthenticate,
        updatePassword,
        deleteUser,
    };

    struct Call
    {
        Operation operation;
        QString email;    // createUser, signIn, sendPasswordReset
        QString password; // createUser, signIn, updatePassword (new password)
        cloud::AuthCredential credential; // signInWithCredential, reauthenticate
        QString newEmail; // sendEmailVerificationBeforeUpdatingEmail
        QString uid;      // operations on a user: that user's uid
    };

    using cloud::Auth::Auth;

    void setCurrentUser(const std::optional<cloud::User> &user);

    // Queues the next answer of `operation`.
    void setNextError(Operation operation, const cloud::Error &error);
    void setNextResult(Operation operation, const cloud::AuthDataResult &result);
    void setSignOutError(const std::optional<cloud::Error> &error) { m_signOutError = error; }

    // While held, answers wait until releaseAnswers().
    void setHoldAnswers(bool hold) { m_hold = hold; }
    int pendingAnswers() const { return int(m_pending.size()); }
    void releaseAnswers();

    const QList<Call> &calls() const { return m_calls; }
    int callCount(Operation operation) const;
    void clearCalls() { m_calls.clear(); }

    std::optional<cloud::User> currentUser() const override { return m_user; }
    void createUser(const QString &email, const QString &password, cloud::AuthResultCallback completion) override;
    void signIn(const QString &email, const QString &password, cloud::AuthResultCallback completion) override;
    void signIn(const cloud::AuthCredential &credential, cloud::AuthResultCallback completion) override;
    std::optional<cloud::Error> signOut() override;
    void sendPasswordReset(const QString &email, cloud::AuthErrorCallback completion) override;
    void reload(const cloud::User &user, cloud::AuthErrorCallback completion) override;
    void sendEmailVerification(const cloud::User &user, cloud::AuthErrorCallback completion) override;
    void sendEmailVerificationBeforeUpdatingEmail(const cloud::User &user, const QString &newEmail,
                                                  cloud::AuthErrorCallback completion) override;
    void reauthenticate(const cloud::User &user, const cloud::AuthCredential &credential,
                        cloud::AuthResultCallback completion) override;
    void updatePassword(const cloud::User &user, const QString &newPassword,
                        cloud::AuthErrorCallback completion) override;
    void deleteUser(const cloud::User &user, cloud::AuthErrorCallback completion) override;

private:
    struct Answer
    {
        std::optional<cloud::Error> error;
        std::optional<cloud::AuthDataResult> result;
    };

    Answer takeAnswer(Operation operation);
    void answerLater(std::function<void()> answer);
    cloud::User userFor(const QString &email, const QStringList &providers);
    void resultCall(Call call, cloud::AuthResultCallback completion,
                    std::function<cloud::AuthDataResult()> defaultEffect);
    void errorCall(Call call, cloud::AuthErrorCallback completion, std::function<void()> defaultEffect = {});

    std::optional<cloud::User> m_user;
    std::optional<cloud::Error> m_signOutError;
    QHash<Operation, QQueue<Answer>> m_answers;
    QList<Call> m_calls;
    bool m_hold = false;
    QList<std::function<void()>> m_pending;
    int m_nextUid = 1;
};
