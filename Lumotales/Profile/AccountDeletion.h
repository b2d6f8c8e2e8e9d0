#pragma once

#include "platform/cloud/CloudError.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AccountDeletionEvents : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void unfinishedChanged();
};

// Deletes the signed-in account `uid` after its user proved who they are. The steps, each
// of which counts as done when what it deletes is gone already:
// 1. the account is marked as being deleted (the stored setting deletingAccountId), so that
//    a deletion cut short shows as unfinished from then on, also after a restart;
// 2. every file the app stored for the account: its folders of created-story covers and
//    narrations, whole, with whatever is in them (named by a story or not, of any kind);
// 3. myStories/<uid>, then users/<uid>;
// 4. last the authentication user, while still signed in; then the mark goes.
// The account model stops listening to users/<uid> first. The first failure stops the run:
// the account model listens again, the mark stays, and the error is reported; a new run for
// the same account goes through every step again and finishes the job. On success the
// session is over and the stored user details are cleared.
//
// The run owns itself and goes on when the screen that started it goes away; it completes
// exactly once, on the main thread, with none on success.
class AccountDeletion : public QObject
{
    Q_OBJECT

public:
    // Tells when isUnfinished() may answer otherwise though the stored mark stayed as it
    // was: a run of this process ended.
    static AccountDeletionEvents *events();

    using Completion = std::function<void(const std::optional<cloud::Error> &error)>;

    // What the app's account model does as the run goes: stop listening to the account's
    // document when the run starts, listen again after a failure while still signed in, and
    // forget the account on success. Each may be empty.
    struct AccountModel
    {
        std::function<void()> stopListening;
        std::function<void()> listenAgain;
        std::function<void()> forget;
    };

    static void start(const QString &uid, AccountModel accountModel, Completion completion);

    // Whether the signed-in account's deletion began on this data folder and did not
    // finish. A run of this process keeps the answer it found when it started until it
    // ends, so what the app shows does not change under it.
    static bool isUnfinished();
    // The failure that ended the last run of this process for the signed-in account, once;
    // none after a success or when it was taken already.
    static std::optional<cloud::Error> takeLastFailure();

private:
    AccountDeletion(const QString &uid, AccountModel accountModel, Completion completion);

    void mark();
    void deleteFiles();
    void deleteDocument(const QString &collection, std::function<void()> next);
    void deleteAuthenticationUser();
    void fail(const cloud::Error &error);
    void succeed();
    bool isSignedIn() const;

    QString m_uid;
    AccountModel m_accountModel;
    Completion m_completion;
};
