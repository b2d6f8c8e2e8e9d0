#pragma once

#include "platform/cloud/CloudError.h"
#include "platform/cloud/Value.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Deletes the signed-in account `uid` after its user proved who they are, in an order that
// never leaves data without its account: first the account model stops listening to
// users/<uid>; then, while still signed in, the files of the account's created stories,
// myStories/<uid> and users/<uid>; last the authentication user. The first failure stops
// the chain, the account model listens again and the error is reported. On success the
// session is over and the stored user details are cleared.
//
// The run owns itself and goes on when the screen that started it goes away; it completes
// exactly once, on the main thread, with none on success.
class AccountDeletion : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const std::optional<cloud::Error> &error)>;

    static void start(const QString &uid, Completion completion);

    // The addresses of the cover and narration files of the created stories stored in a
    // My Stories document (read leniently: a story that does not decode still names its files).
    static QStringList createdStoryFiles(const cloud::Map &myStories);
    // Whether a stored object path lies in the account's own folders of created stories.
    static bool isAccountFile(const QString &path, const QString &uid);

private:
    AccountDeletion(const QString &uid, Completion completion);

    void readFiles();
    void deleteNextFile();
    void deleteDocument(const QString &collection, std::function<void()> next);
    void deleteAuthenticationUser();
    void fail(const cloud::Error &error);
    void succeed();
    bool isSignedIn() const;

    QString m_uid;
    Completion m_completion;
    QStringList m_files;
};
