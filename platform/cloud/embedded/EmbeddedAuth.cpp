#include "EmbeddedAuth.h"

#include "StoreWatcher.h"
#include "platform/AccountRules.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include <sodium.h>

namespace cloud::embedded {

namespace {

// `word` as a POSIX shell reads it back: as it is when it holds nothing the shell treats
// specially, otherwise in single quotes.
QString shellWord(const QString &word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=@%+,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

using Op = EmbeddedAuth::ActionCodeInfo::Operation;

Error authError(int code, const QString &description)
{
    return Error{QString::fromLatin1(AuthErrorCode::domain), code, description};
}

Error invalidEmail()
{
    return authError(AuthErrorCode::InvalidEmail, QStringLiteral("The email address is badly formatted."));
}
Error weakPassword()
{
    return authError(AuthErrorCode::WeakPassword, QStringLiteral("The password must be %1 characters long or more.")
                                                       .arg(AccountRules::minimumPasswordLength));
}
Error emailInUse()
{
    return authError(AuthErrorCode::EmailAlreadyInUse,
                     QStringLiteral("The email address is already in use by another account."));
}
Error userNotFound()
{
    return authError(AuthErrorCode::UserNotFound,
                     QStringLiteral("There is no user record corresponding to this identifier. The user may have "
                                    "been deleted."));
}
Error wrongPassword()
{
    return authError(AuthErrorCode::WrongPassword,
                     QStringLiteral("The password is invalid or the user does not have a password."));
}
Error tokenExpired()
{
    return authError(AuthErrorCode::UserTokenExpired,
                     QStringLiteral("The user's credential is no longer valid. The user must sign in again."));
}
Error userMismatch()
{
    return authError(AuthErrorCode::UserMismatch,
                     QStringLiteral("The supplied credentials do not correspond to the previously signed in user."));
}
Error requiresRecentLogin()
{
    return authError(AuthErrorCode::RequiresRecentLogin,
                     QStringLiteral("This operation is sensitive and requires recent authentication. Log in again "
                                    "before retrying this request."));
}
Error invalidActionCode()
{
    return authError(AuthErrorCode::InvalidActionCode,
                     QStringLiteral("The action code is invalid. This can happen if the code is malformed, expired, "
                                    "or has already been used."));
}
Error internalError(const QString &detail)
{
    return authError(AuthErrorCode::InternalError,
                     QStringLiteral("An internal error has occurred, print and inspect the error details for more "
                                    "information. (%1)")
                         .arg(detail));
}
Error providerNotAvailable(const QString &providerID)
{
    const QString name = providerID == u"apple.com" ? QStringLiteral("Sign in with Apple")
                         : providerID == u"google.com" ? QStringLiteral("Google Sign-In")
                                                       : QStringLiteral("This sign-in method");
    return authError(AuthErrorCode::OperationNotAllowed,
                     QStringLiteral("%1 is not available with this app's local account service, which cannot check "
                                    "the provider's sign-in tokens. Please sign in with your email address and "
                                    "password.")
                         .arg(name));
}

QString randomText(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]));
    return out;
}

QByteArray codeHash(const QString &code)
{
    return QCryptographicHash::hash(code.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString operationName(Op operation)
{
    switch (operation) {
    case Op::verifyEmail:
        return QStringLiteral("verifyEmail");
    case Op::passwordReset:
        return QStringLiteral("resetPassword");
    case Op::verifyAndChangeEmail:
        return QStringLiteral("verifyAndChangeEmail");
    }
    return {};
}

std::optional<Op> operationFromName(const QString &name)
{
    for (Op op : {Op::verifyEmail, Op::passwordReset, Op::verifyAndChangeEmail}) {
        if (operationName(op) == name)
            return op;
    }
    return std::nullopt;
}

qint64 codeLifetimeMsecs(Op operation)
{
    return operation == Op::verifyEmail ? qint64(3) * 24 * 3600 * 1000 : qint64(3600) * 1000;
}

// Callers may pass no completion.
AuthResultCallback orNothing(AuthResultCallback c)
{
    return c ? c : [](const auto &, const auto &) {};
}
AuthErrorCallback orNothing(AuthErrorCallback c)
{
    return c ? c : [](const auto &) {};
}

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
}

// A salted Argon2id hash in libsodium's string form (algorithm, cost and salt included).
QByteArray hashSecret(const QByteArray &secret, bool minimumCost)
{
    char out[crypto_pwhash_STRBYTES];
    const auto ops = minimumCost ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = minimumCost ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, secret.constData(), quint64(secret.size()), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QByteArray(out);
}

} // namespace

bool EmbeddedAuth::isValidEmail(const QString &email)
{
    return AccountRules::isEmailAddress(email);
}

bool EmbeddedAuth::isStrongEnough(const QString &password)
{
    return AccountRules::isLongEnoughPassword(password);
}

EmbeddedAuth::EmbeddedAuth(const QString &databaseFile, const QString &outboxFolder, QObject *parent)
    : Auth(parent), m_outbox(outboxFolder)
{
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
    m_pool.setMaxThreadCount(2);
    if (!m_db.open(databaseFile, schema()))
        qWarning("Local account store could not be opened: %s", qPrintable(m_db.lastError()));
    loadSession();
    m_watcher = new StoreWatcher(databaseFile, this);
    connect(m_watcher, &StoreWatcher::mayHaveChanged, this, &EmbeddedAuth::checkOtherConnections);
    connect(this, &Auth::currentUserChanged, this, &EmbeddedAuth::updateWatching);
    updateWatching();
}

const SqliteDb::Schema &EmbeddedAuth::schema()
{
    static const SqliteDb::Schema steps{
        // 1: accounts, the signed-in session of this data folder, action codes (hashed).
        "CREATE TABLE IF NOT EXISTS accounts("
        " uid TEXT PRIMARY KEY NOT NULL,"
        " email TEXT UNIQUE COLLATE NOCASE,"
        " passwordHash TEXT,"
        " emailVerified INTEGER NOT NULL DEFAULT 0,"
        " displayName TEXT,"
        " providers TEXT NOT NULL,"
        " createdAt INTEGER NOT NULL,"
        " generation INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS session("
        " slot INTEGER PRIMARY KEY CHECK (slot = 1),"
        " uid TEXT NOT NULL,"
        " generation INTEGER NOT NULL,"
        " authTime INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS actionCodes("
        " codeHash TEXT PRIMARY KEY NOT NULL,"
        " operation TEXT NOT NULL,"
        " uid TEXT NOT NULL,"
        " email TEXT NOT NULL,"
        " newEmail TEXT,"
        " expiresAt INTEGER NOT NULL);",
    };
    return steps;
}

EmbeddedAuth::~EmbeddedAuth()
{
    // Hash jobs post back to this object; let them finish before it goes.
    m_pool.waitForDone();
}

bool EmbeddedAuth::waitForBackgroundWork()
{
    const bool busy = m_pool.activeThreadCount() > 0;
    m_pool.waitForDone();
    return busy;
}

void EmbeddedAuth::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void EmbeddedAuth::hashPassword(const QString &password, std::function<void(QByteArray)> done)
{
    QByteArray secret = password.toUtf8();
    const bool minimum = m_minimumHashCost;
    m_pool.start([this, secret, minimum, done = std::move(done)]() mutable {
        const QByteArray hash = hashSecret(secret, minimum);
        wipe(secret);
        QMetaObject::invokeMethod(this, [done = std::move(done), hash] { done(hash); }, Qt::QueuedConnection);
    });
    wipe(secret);
}

void EmbeddedAuth::verifyPassword(const QString &password, const QByteArray &hash, std::function<void(bool)> done)
{
    QByteArray secret = password.toUtf8();
    m_pool.start([this, secret, hash, done = std::move(done)]() mutable {
        const bool ok = !hash.isEmpty()
                        && crypto_pwhash_str_verify(hash.constData(), secret.constData(), quint64(secret.size())) == 0;
        wipe(secret);
        QMetaObject::invokeMethod(this, [done = std::move(done), ok] { done(ok); }, Qt::QueuedConnection);
    });
    wipe(secret);
}

// ---- accounts and the session

std::optional<EmbeddedAuth::Account> EmbeddedAuth::readAccount(SqliteStatement &stmt, Error *error)
{
    if (!stmt.isValid()) {
        *error = internalError(m_db.lastError());
        return std::nullopt;
    }
    if (!stmt.step()) {
        *error = stmt.isDone() ? userNotFound() : internalError(m_db.lastError());
        return std::nullopt;
    }
    Account a;
    a.uid = stmt.columnText(0);
    a.email = stmt.columnText(1);
    a.passwordHash = stmt.columnBytes(2);
    a.emailVerified = stmt.columnInt(3) != 0;
    a.displayName = stmt.columnText(4);
    a.providers = stmt.columnText(5).split(u',', Qt::SkipEmptyParts);
    a.generation = stmt.columnInt(6);
    return a;
}

std::optional<EmbeddedAuth::Account> EmbeddedAuth::accountByUid(const QString &uid, Error *error)
{
    SqliteStatement stmt = m_db.prepare("SELECT uid, email, passwordHash, emailVerified, displayName, providers,"
                                        " generation FROM accounts WHERE uid = ?1");
    stmt.bind(1, uid);
    return readAccount(stmt, error);
}

std::optional<EmbeddedAuth::Account> EmbeddedAuth::accountByEmail(const QString &email, Error *error)
{
    SqliteStatement stmt = m_db.prepare("SELECT uid, email, passwordHash, emailVerified, displayName, providers,"
                                        " generation FROM accounts WHERE email = ?1");
    stmt.bind(1, email.toLower());
    return readAccount(stmt, error);
}

User EmbeddedAuth::userFrom(const Account &account) const
{
    User user;
    user.uid = account.uid;
    if (!account.email.isEmpty())
        user.email = account.email;
    user.isEmailVerified = account.emailVerified;
    if (!account.displayName.isEmpty())
        user.displayName = account.displayName;
    user.providerIDs = account.providers;
    return user;
}

void EmbeddedAuth::loadSession()
{
    SqliteStatement stmt = m_db.prepare("SELECT uid, generation, authTime FROM session WHERE slot = 1");
    if (!stmt.step())
        return;
    const QString uid = stmt.columnText(0);
    const qint64 generation = stmt.columnInt(1);
    const qint64 authTime = stmt.columnInt(2);
    Error error;
    const std::optional<Account> account = accountByUid(uid, &error);
    if (!account && error.code != AuthErrorCode::UserNotFound)
        return; // unreadable now: signed out for this run, the stored session stays
    if (!account || account->generation != generation) {
        SqliteStatement drop = m_db.prepare("DELETE FROM session WHERE slot = 1 AND uid = ?1 AND generation = ?2");
        drop.bind(1, uid).bind(2, generation);
        drop.exec();
        return;
    }
    m_user = userFrom(*account);
    m_sessionGeneration = generation;
    m_authTime = authTime;
}

void EmbeddedAuth::startSession(const Account &account)
{
    m_user = userFrom(account);
    m_sessionGeneration = account.generation;
    m_authTime = QDateTime::currentMSecsSinceEpoch();
    SqliteStatement stmt = m_db.prepare(
        "INSERT INTO session(slot, uid, generation, authTime) VALUES(1, ?1, ?2, ?3)"
        " ON CONFLICT(slot) DO UPDATE SET uid = excluded.uid, generation = excluded.generation,"
        " authTime = excluded.authTime");
    stmt.bind(1, account.uid).bind(2, account.generation).bind(3, m_authTime);
    stmt.exec();
    Q_EMIT currentUserChanged();
}

void EmbeddedAuth::endSession()
{
    // The stored session goes only while it is this one: another instance on the same
    // data folder may have signed in since.
    if (m_user) {
        SqliteStatement stmt = m_db.prepare("DELETE FROM session WHERE slot = 1 AND uid = ?1 AND generation = ?2");
        stmt.bind(1, m_user->uid).bind(2, m_sessionGeneration);
        stmt.exec();
    }
    const bool hadUser = m_user.has_value();
    m_user.reset();
    m_sessionGeneration = 0;
    m_authTime = 0;
    if (hadUser)
        Q_EMIT currentUserChanged();
}

void EmbeddedAuth::updateWatching()
{
    const bool wanted = m_user && m_db.isOpen();
    if (wanted && !m_watcher->isActive())
        m_dataVersion = m_db.dataVersion();
    m_watcher->setActive(wanted);
}

void EmbeddedAuth::checkOtherConnections()
{
    if (!m_user)
        return;
    ++m_otherConnectionChecks;
    const qint64 version = m_db.dataVersion();
    if (version == m_dataVersion)
        return;
    m_dataVersion = version;
    if (storedAccountDiffers())
        Q_EMIT accountChangedElsewhere();
}

bool EmbeddedAuth::storedAccountDiffers()
{
    Error error;
    const std::optional<Account> account = accountByUid(m_user->uid, &error);
    if (!account)
        return error.code == AuthErrorCode::UserNotFound;
    if (account->generation != m_sessionGeneration || userFrom(*account) != *m_user)
        return true;
    const std::optional<bool> stored = isStoredSession(m_user->uid, &error);
    return stored.has_value() && !*stored;
}

std::optional<bool> EmbeddedAuth::isStoredSession(const QString &uid, Error *error)
{
    SqliteStatement stmt = m_db.prepare("SELECT uid, generation FROM session WHERE slot = 1");
    if (stmt.step())
        return stmt.columnText(0) == uid && stmt.columnInt(1) == m_sessionGeneration;
    if (stmt.isDone())
        return false;
    *error = internalError(m_db.lastError());
    return std::nullopt;
}

std::optional<EmbeddedAuth::Account> EmbeddedAuth::requireSession(const User &user, Error *error)
{
    if (!m_user || m_user->uid != user.uid) {
        *error = tokenExpired();
        return std::nullopt;
    }
    Error lookupError;
    std::optional<Account> account = accountByUid(user.uid, &lookupError);
    if (!account && lookupError.code != AuthErrorCode::UserNotFound) {
        *error = lookupError;
        return std::nullopt;
    }
    bool current = account && account->generation == m_sessionGeneration;
    if (current) {
        // Signed out by another instance on the same data folder (or signed in as someone
        // else there): this session is over as well.
        Error sessionError;
        const std::optional<bool> stored = isStoredSession(user.uid, &sessionError);
        if (!stored) {
            *error = sessionError;
            return std::nullopt;
        }
        current = *stored;
    }
    if (!current) {
        // Deleted, revoked or signed out elsewhere: this session is over.
        endSession();
        *error = tokenExpired();
        return std::nullopt;
    }
    return account;
}

bool EmbeddedAuth::isRecentLogin() const
{
    return QDateTime::currentMSecsSinceEpoch() - m_authTime <= recentLoginMsecs;
}

// ---- operations

void EmbeddedAuth::createUser(const QString &email, const QString &password, AuthResultCallback completion)
{
    post([this, email, password, completion = orNothing(std::move(completion))] {
        if (!isValidEmail(email))
            return completion(std::nullopt, invalidEmail());
        if (!isStrongEnough(password))
            return completion(std::nullopt, weakPassword());
        Error error;
        if (accountByEmail(email, &error))
            return completion(std::nullopt, emailInUse());
        if (error.code != AuthErrorCode::UserNotFound)
            return completion(std::nullopt, error);
        hashPassword(password, [this, email, completion](QByteArray hash) {
            if (hash.isEmpty())
                return completion(std::nullopt, internalError(QStringLiteral("password hashing failed")));
            Account account;
            account.uid = randomText(28);
            account.email = email.toLower();
            account.passwordHash = hash;
            account.providers = {QStringLiteral("password")};
            SqliteStatement stmt = m_db.prepare(
                "INSERT INTO accounts(uid, email, passwordHash, emailVerified, providers, createdAt, generation)"
                " VALUES(?1, ?2, ?3, 0, ?4, ?5, 0)");
            stmt.bind(1, account.uid)
                .bind(2, account.email)
                .bind(3, hash)
                .bind(4, account.providers.join(u','))
                .bind(5, QDateTime::currentMSecsSinceEpoch());
            if (!stmt.exec()) {
                // The address was taken while the hash was being made.
                Error lookup;
                return completion(std::nullopt,
                                  accountByEmail(email, &lookup) ? emailInUse() : internalError(m_db.lastError()));
            }
            startSession(account);
            completion(AuthDataResult{*m_user, true}, std::nullopt);
        });
    });
}

void EmbeddedAuth::signIn(const QString &email, const QString &password, AuthResultCallback completion)
{
    post([this, email, password, completion = orNothing(std::move(completion))] {
        if (!isValidEmail(email))
            return completion(std::nullopt, invalidEmail());
        Error error;
        const std::optional<Account> account = accountByEmail(email, &error);
        if (!account)
            return completion(std::nullopt, error);
        if (account->passwordHash.isEmpty())
            return completion(std::nullopt, wrongPassword());
        const QString uid = account->uid;
        verifyPassword(password, account->passwordHash, [this, uid, completion](bool ok) {
            if (!ok)
                return completion(std::nullopt, wrongPassword());
            Error lookup;
            const std::optional<Account> current = accountByUid(uid, &lookup);
            if (!current)
                return completion(std::nullopt, lookup);
            startSession(*current);
            completion(AuthDataResult{*m_user, false}, std::nullopt);
        });
    });
}

void EmbeddedAuth::signIn(const AuthCredential &credential, AuthResultCallback completion)
{
    if (credential.providerID == u"password")
        return signIn(credential.email, credential.password, std::move(completion));
    post([credential, completion = orNothing(std::move(completion))] {
        completion(std::nullopt, providerNotAvailable(credential.providerID));
    });
}

std::optional<Error> EmbeddedAuth::signOut()
{
    endSession();
    return std::nullopt;
}

void EmbeddedAuth::sendPasswordReset(const QString &email, AuthErrorCallback completion)
{
    post([this, email, completion = orNothing(std::move(completion))] {
        if (!isValidEmail(email))
            return completion(invalidEmail());
        Error error;
        const std::optional<Account> account = accountByEmail(email, &error);
        if (!account)
            return completion(error);
        sendCodeMail(Op::passwordReset, *account, account->email, {}, completion);
    });
}

void EmbeddedAuth::reload(const User &user, AuthErrorCallback completion)
{
    post([this, user, completion = orNothing(std::move(completion))] {
        Error error;
        const std::optional<Account> account = requireSession(user, &error);
        if (!account)
            return completion(error);
        const User fresh = userFrom(*account);
        if (m_user != fresh) {
            m_user = fresh;
            Q_EMIT currentUserChanged();
        }
        completion(std::nullopt);
    });
}

void EmbeddedAuth::sendEmailVerification(const User &user, AuthErrorCallback completion)
{
    post([this, user, completion = orNothing(std::move(completion))] {
        Error error;
        const std::optional<Account> account = requireSession(user, &error);
        if (!account)
            return completion(error);
        if (account->email.isEmpty())
            return completion(invalidEmail());
        sendCodeMail(Op::verifyEmail, *account, account->email, {}, completion);
    });
}

void EmbeddedAuth::sendEmailVerificationBeforeUpdatingEmail(const User &user, const QString &newEmail,
                                                            AuthErrorCallback completion)
{
    post([this, user, newEmail, completion = orNothing(std::move(completion))] {
        Error error;
        const std::optional<Account> account = requireSession(user, &error);
        if (!account)
            return completion(error);
        if (!isRecentLogin())
            return completion(requiresRecentLogin());
        if (!isValidEmail(newEmail))
            return completion(invalidEmail());
        Error lookup;
        const std::optional<Account> other = accountByEmail(newEmail, &lookup);
        if (other && other->uid != account->uid)
            return completion(emailInUse());
        sendCodeMail(Op::verifyAndChangeEmail, *account, newEmail.toLower(), newEmail.toLower(), completion);
    });
}

void EmbeddedAuth::reauthenticate(const User &user, const AuthCredential &credential, AuthResultCallback completion)
{
    post([this, user, credential, completion = orNothing(std::move(completion))] {
        Error error;
        const std::optional<Account> account = requireSession(user, &error);
        if (!account)
            return completion(std::nullopt, error);
        if (credential.providerID != u"password")
            return completion(std::nullopt, providerNotAvailable(credential.providerID));
        if (!isValidEmail(credential.email))
            return completion(std::nullopt, invalidEmail());
        // A credential of any other account, existing or not, is refused alike.
        if (credential.email.toLower() != account->email)
            return completion(std::nullopt, userMismatch());
        const QString uid = account->uid;
        verifyPassword(credential.password, account->passwordHash, [this, uid, completion](bool ok) {
            if (!ok)
                return completion(std::nullopt, wrongPassword());
            if (!m_user || m_user->uid != uid)
                return completion(std::nullopt, tokenExpired());
            m_authTime = QDateTime::currentMSecsSinceEpoch();
            SqliteStatement stmt = m_db.prepare("UPDATE session SET authTime = ?1 WHERE slot = 1 AND uid = ?2");
            stmt.bind(1, m_authTime).bind(2, uid);
            stmt.exec();
            completion(AuthDataResult{*m_user, false}, std::nullopt);
        });
    });
}

void EmbeddedAuth::updatePassword(const User &user, const QString &newPassword, AuthErrorCallback completion)
{
    post([this, user, newPassword, completion = orNothing(std::move(completion))] {
        Error error;
        const std::optional<Account> account = requireSession(user, &error);
        if (!account)
            return completion(error);
        if (!isStrongEnough(newPassword))
            return completion(weakPassword());
        if (!isRecentLogin())
            return completion(requiresRecentLogin());
        hashPassword(newPassword, [this, user, completion](QByteArray hash) {
            if (hash.isEmpty())
                return completion(internalError(QStringLiteral("password hashing failed")));
            Error sessionError;
            const std::optional<Account> current = requireSession(user, &sessionError);
            if (!current)
                return completion(sessionError);
            // Other sessions of the account end; this one carries on.
            SqliteStatement stmt = m_db.prepare(
                "UPDATE accounts SET passwordHash = ?1, generation = generation + 1 WHERE uid = ?2");
            stmt.bind(1, hash).bind(2, current->uid);
            if (!stmt.exec())
                return completion(internalError(m_db.lastError()));
            m_sessionGeneration = current->generation + 1;
            SqliteStatement session = m_db.prepare("UPDATE session SET generation = ?1 WHERE slot = 1 AND uid = ?2");
            session.bind(1, m_sessionGeneration).bind(2, current->uid);
            session.exec();
            completion(std::nullopt);
        });
    });
}

void EmbeddedAuth::deleteUser(const User &user, AuthErrorCallback completion)
{
    post([this, user, completion = orNothing(std::move(completion))] {
        Error error;
        const std::optional<Account> account = requireSession(user, &error);
        if (!account)
            return completion(error);
        if (!isRecentLogin())
            return completion(requiresRecentLogin());
        SqliteTransaction tx(m_db);
        SqliteStatement codes = m_db.prepare("DELETE FROM actionCodes WHERE uid = ?1");
        codes.bind(1, account->uid);
        SqliteStatement stmt = m_db.prepare("DELETE FROM accounts WHERE uid = ?1");
        stmt.bind(1, account->uid);
        if (!tx.isActive() || !codes.exec() || !stmt.exec() || !tx.commit())
            return completion(internalError(m_db.lastError()));
        endSession();
        completion(std::nullopt);
    });
}

// ---- mails and action codes

QString EmbeddedAuth::makeActionCode(Op operation, const Account &account, const QString &newEmail, Error *error)
{
    const QString code = randomText(24);
    SqliteStatement stmt = m_db.prepare(
        "INSERT INTO actionCodes(codeHash, operation, uid, email, newEmail, expiresAt) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    stmt.bind(1, codeHash(code))
        .bind(2, operationName(operation))
        .bind(3, account.uid)
        .bind(4, account.email)
        .bind(5, newEmail)
        .bind(6, QDateTime::currentMSecsSinceEpoch() + codeLifetimeMsecs(operation));
    if (!stmt.exec()) {
        *error = internalError(m_db.lastError());
        return {};
    }
    return code;
}

bool EmbeddedAuth::writeMail(const QString &to, const QString &subject, const QString &body, Error *error)
{
    if (!QDir().mkpath(m_outbox)) {
        *error = internalError(QStringLiteral("the outbox folder could not be created"));
        return false;
    }
    // Named by the service: time and a random part, never anything from the address.
    const QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + u'-'
                         + randomText(8) + QStringLiteral(".eml");
    QSaveFile file(QDir(m_outbox).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = internalError(QStringLiteral("the mail could not be written"));
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QStringLiteral(" +0000");
    const QString text = QStringLiteral("From: Lumotales <noreply@lumotales.invalid>\r\n"
                                        "To: <%1>\r\n"
                                        "Subject: %2\r\n"
                                        "Date: %3\r\n"
                                        "MIME-Version: 1.0\r\n"
                                        "Content-Type: text/plain; charset=utf-8\r\n"
                                        "\r\n")
                             .arg(to, subject, date)
                         + QString(body).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    file.write(text.toUtf8());
    if (!file.commit()) {
        *error = internalError(QStringLiteral("the mail could not be written"));
        return false;
    }
    return true;
}

void EmbeddedAuth::sendCodeMail(Op operation, const Account &account, const QString &to, const QString &newEmail,
                                AuthErrorCallback completion)
{
    Error error;
    const QString code = makeActionCode(operation, account, newEmail, &error);
    if (code.isEmpty())
        return completion(error);
    QString subject;
    QString what;
    switch (operation) {
    case Op::verifyEmail:
        subject = QStringLiteral("Verify your email for Lumotales");
        what = QStringLiteral("To verify your email address");
        break;
    case Op::passwordReset:
        subject = QStringLiteral("Reset your password for Lumotales");
        what = QStringLiteral("To choose a new password for your Lumotales account");
        break;
    case Op::verifyAndChangeEmail:
        subject = QStringLiteral("Verify your new email for Lumotales");
        what = QStringLiteral("To change the email address of your Lumotales account to %1").arg(to);
        break;
    }
    const QString body = QStringLiteral("Hello,\n\n"
                                        "%1, run this command on the computer where Lumotales keeps its data:\n\n"
                                        "    %2\n\n"
                                        "Action code: %3\n\n"
                                        "If you didn't ask for this, you can ignore this email.\n\n"
                                        "Thanks,\nYour Lumotales team\n")
                             .arg(what, actionCodeCommand(code), code);
    if (!writeMail(to, subject, body, &error)) {
        SqliteStatement drop = m_db.prepare("DELETE FROM actionCodes WHERE codeHash = ?1");
        drop.bind(1, codeHash(code));
        drop.exec();
        return completion(error);
    }
    completion(std::nullopt);
}

QString EmbeddedAuth::actionCodeCommand(const QString &code) const
{
    // The outbox sits in the data folder.
    const QString dataDir = QFileInfo(m_outbox).absolutePath();
    return QStringLiteral("%1 --data-dir %2 --apply-action-code %3")
        .arg(shellWord(m_commandProgram), shellWord(dataDir), shellWord(code));
}

std::optional<EmbeddedAuth::ActionCodeInfo> EmbeddedAuth::checkActionCode(const QString &code, Error *error)
{
    SqliteStatement stmt = m_db.prepare(
        "SELECT operation, email, newEmail, expiresAt FROM actionCodes WHERE codeHash = ?1");
    stmt.bind(1, codeHash(code));
    if (code.trimmed().isEmpty() || !stmt.step() || stmt.columnInt(3) < QDateTime::currentMSecsSinceEpoch()) {
        *error = invalidActionCode();
        return std::nullopt;
    }
    const std::optional<Op> operation = operationFromName(stmt.columnText(0));
    if (!operation) {
        *error = invalidActionCode();
        return std::nullopt;
    }
    return ActionCodeInfo{*operation, stmt.columnText(1), stmt.columnText(2)};
}

bool EmbeddedAuth::applyActionCode(const QString &code, Error *error)
{
    SqliteTransaction tx(m_db);
    if (!tx.isActive()) {
        *error = internalError(m_db.lastError());
        return false;
    }
    const std::optional<ActionCodeInfo> info = checkActionCode(code, error);
    if (!info)
        return false;
    if (info->operation == Op::passwordReset) {
        *error = invalidActionCode();
        return false;
    }
    SqliteStatement owner = m_db.prepare("SELECT uid FROM actionCodes WHERE codeHash = ?1");
    owner.bind(1, codeHash(code));
    if (!owner.step()) {
        *error = invalidActionCode();
        return false;
    }
    const QString uid = owner.columnText(0);
    const std::optional<Account> account = accountByUid(uid, error);
    if (!account)
        return false;

    SqliteStatement change;
    if (info->operation == Op::verifyEmail) {
        if (account->email != info->email) {
            *error = invalidActionCode(); // the address changed since the mail was sent
            return false;
        }
        change = m_db.prepare("UPDATE accounts SET emailVerified = 1 WHERE uid = ?1");
        change.bind(1, uid);
    } else {
        Error lookup;
        const std::optional<Account> other = accountByEmail(info->newEmail, &lookup);
        if (other && other->uid != uid) {
            *error = emailInUse();
            return false;
        }
        // The new address is verified by this code; sessions end, as after any change of
        // the sign-in address.
        change = m_db.prepare(
            "UPDATE accounts SET email = ?1, emailVerified = 1, generation = generation + 1 WHERE uid = ?2");
        change.bind(1, info->newEmail).bind(2, uid);
    }
    SqliteStatement used = m_db.prepare("DELETE FROM actionCodes WHERE codeHash = ?1");
    used.bind(1, codeHash(code));
    if (!change.exec() || !used.exec() || !tx.commit()) {
        *error = internalError(m_db.lastError());
        return false;
    }
    return true;
}

bool EmbeddedAuth::confirmPasswordReset(const QString &code, const QString &newPassword, Error *error)
{
    if (!isStrongEnough(newPassword)) {
        *error = weakPassword();
        return false;
    }
    const std::optional<ActionCodeInfo> info = checkActionCode(code, error);
    if (!info)
        return false;
    if (info->operation != Op::passwordReset) {
        *error = invalidActionCode();
        return false;
    }
    QByteArray secret = newPassword.toUtf8();
    const QByteArray hash = hashSecret(secret, m_minimumHashCost);
    wipe(secret);
    if (hash.isEmpty()) {
        *error = internalError(QStringLiteral("password hashing failed"));
        return false;
    }
    SqliteTransaction tx(m_db);
    SqliteStatement owner = m_db.prepare("SELECT uid FROM actionCodes WHERE codeHash = ?1");
    owner.bind(1, codeHash(code));
    if (!tx.isActive() || !owner.step()) {
        *error = invalidActionCode();
        return false;
    }
    const QString uid = owner.columnText(0);
    SqliteStatement change = m_db.prepare(
        "UPDATE accounts SET passwordHash = ?1, generation = generation + 1 WHERE uid = ?2");
    change.bind(1, hash).bind(2, uid);
    SqliteStatement used = m_db.prepare("DELETE FROM actionCodes WHERE uid = ?1 AND operation = ?2");
    used.bind(1, uid).bind(2, operationName(Op::passwordReset));
    if (!change.exec() || !used.exec() || !tx.commit()) {
        *error = internalError(m_db.lastError());
        return false;
    }
    return true;
}

} // namespace cloud::embedded
