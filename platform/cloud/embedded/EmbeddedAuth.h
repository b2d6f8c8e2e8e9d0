#pragma once

// Authentication of the embedded backend: accounts in a SQLite file with Argon2id password
// hashes (libsodium), the signed-in session kept across restarts, and the mails the service
// sends written to an outbox folder, one file each, carrying a one-time action code. The
// codes are stored only as hashes; applying one (checkActionCode, applyActionCode,
// confirmPasswordReset) is what `lumotales --data-dir DIR --apply-action-code CODE` does, the
// command each mail gives.
//
// Sign in with Apple and Google is refused: this backend cannot check such tokens.
//
// While someone is signed in, commits of other connections to the store (another instance,
// or `--apply-action-code`) are noticed as they happen (a file watcher; PRAGMA data_version
// decides whether anything was committed), and accountChangedElsewhere() tells when the
// signed-in account's stored state is no longer what this client last loaded.

#include "SqliteDb.h"
#include "platform/cloud/Auth.h"

#include <QThreadPool>

namespace cloud::embedded {

class StoreWatcher;

class EmbeddedAuth : public Auth
{
    Q_OBJECT

public:
    EmbeddedAuth(const QString &databaseFile, const QString &outboxFolder, QObject *parent = nullptr);
    ~EmbeddedAuth() override;

    // The store's schema, one step per version.
    static const SqliteDb::Schema &schema();
    static int schemaVersion() { return int(schema().size()); }

    bool isOpen() const { return m_db.isOpen(); }
    // Why the store could not be opened.
    std::optional<StoreProblem> openProblem() const { return m_db.openProblem(); }

    QString outboxFolder() const { return m_outbox; }
    // The program the mails' commands name ("lumotales" unless set): the app sets its own
    // path, so that a command copied from a mail runs as written.
    void setCommandProgram(const QString &program) { m_commandProgram = program; }
    // The command that applies `code` to this backend's data folder.
    QString actionCodeCommand(const QString &code) const;

    std::optional<User> currentUser() const override { return m_user; }

    void createUser(const QString &email, const QString &password, AuthResultCallback completion) override;
    void signIn(const QString &email, const QString &password, AuthResultCallback completion) override;
    void signIn(const AuthCredential &credential, AuthResultCallback completion) override;
    std::optional<Error> signOut() override;
    void sendPasswordReset(const QString &email, AuthErrorCallback completion) override;
    void reload(const User &user, AuthErrorCallback completion) override;
    void sendEmailVerification(const User &user, AuthErrorCallback completion) override;
    void sendEmailVerificationBeforeUpdatingEmail(const User &user, const QString &newEmail,
                                                  AuthErrorCallback completion) override;
    void reauthenticate(const User &user, const AuthCredential &credential, AuthResultCallback completion) override;
    void updatePassword(const User &user, const QString &newPassword, AuthErrorCallback completion) override;
    void deleteUser(const User &user, AuthErrorCallback completion) override;

    // What an action code does, found without using it.
    struct ActionCodeInfo
    {
        enum class Operation { verifyEmail, passwordReset, verifyAndChangeEmail };
        Operation operation = Operation::verifyEmail;
        QString email;    // the account's address when the code was made
        QString newEmail; // verifyAndChangeEmail: the address the account changes to
    };
    std::optional<ActionCodeInfo> checkActionCode(const QString &code, Error *error);
    // Completes a verification or an e-mail change; the code is used up.
    bool applyActionCode(const QString &code, Error *error);
    // Sets a new password with a reset code; the code is used up and every session of the
    // account ends.
    bool confirmPasswordReset(const QString &code, const QString &newPassword, Error *error);

    // Sensitive operations (password update, e-mail change, deletion) need a sign-in or
    // re-authentication at most this long ago.
    static constexpr qint64 recentLoginMsecs = 5 * 60 * 1000;

    // Tests only: Argon2id at libsodium's minimum cost, so a suite can create many accounts
    // quickly. Hashes stay salted Argon2id and verify the same way.
    void useMinimumHashCostForTests() { m_minimumHashCost = true; }
    // How many times other connections' commits were looked for.
    int otherConnectionChecks() const { return m_otherConnectionChecks; }

    // Waits for the password hashing in progress; its answer then waits in the event
    // queue. Whether there was any.
    bool waitForBackgroundWork();

    static bool isValidEmail(const QString &email);
    static bool isStrongEnough(const QString &password);

private:
    struct Account
    {
        QString uid;
        QString email;
        QByteArray passwordHash;
        bool emailVerified = false;
        QString displayName;
        QStringList providers;
        qint64 generation = 0;
    };

    void post(std::function<void()> work);
    // Hashing and checking run on a worker thread; the answer comes back on this object's thread.
    void hashPassword(const QString &password, std::function<void(QByteArray hash)> done);
    void verifyPassword(const QString &password, const QByteArray &hash, std::function<void(bool ok)> done);

    std::optional<Account> accountByUid(const QString &uid, Error *error);
    std::optional<Account> accountByEmail(const QString &email, Error *error);
    std::optional<Account> readAccount(SqliteStatement &stmt, Error *error);
    // The account of the signed-in session for `user`, or an error (17021 when the account
    // is gone or its sessions were revoked; the session then ends).
    std::optional<Account> requireSession(const User &user, Error *error);
    // Whether the data folder's stored session is this one of `uid`; none on a read error.
    std::optional<bool> isStoredSession(const QString &uid, Error *error);
    bool isRecentLogin() const;
    void startSession(const Account &account);
    void endSession();
    void loadSession();
    User userFrom(const Account &account) const;
    // Listens for other connections' commits while someone is signed in.
    void updateWatching();
    void checkOtherConnections();
    // Whether the stored account or session of the signed-in user differs from what this
    // client last loaded; false when the store can't be read.
    bool storedAccountDiffers();

    QString makeActionCode(ActionCodeInfo::Operation operation, const Account &account, const QString &newEmail,
                           Error *error);
    bool writeMail(const QString &to, const QString &subject, const QString &body, Error *error);
    void sendCodeMail(ActionCodeInfo::Operation operation, const Account &account, const QString &to,
                      const QString &newEmail, AuthErrorCallback completion);

    SqliteDb m_db;
    QString m_outbox;
    QString m_commandProgram = QStringLiteral("lumotales");
    std::optional<User> m_user;
    qint64 m_sessionGeneration = 0;
    qint64 m_authTime = 0;
    bool m_minimumHashCost = false;
    StoreWatcher *m_watcher = nullptr;
    qint64 m_dataVersion = -1;
    int m_otherConnectionChecks = 0;
    QThreadPool m_pool;
};

} // namespace cloud::embedded
