/*
 * Keeps the app's signed-in account state and runs each way in and out of it. The e-mail, Apple
 * and Google sign-ins first record the provider, then end in the callback from signInCompletion,
 * which calls fetchCurrentUser; its document listener feeds handleUserAccountAnswer, and that sets
 * m_currentUser or has storeUserInformation write a missing document. Late answers are filtered by
 * the listener generation, by guarded pointers and by comparing the uid with the account signed in
 * at that moment. Signing out is delayed, rechecks the account and only then clears the local
 * state, so that nothing carries over to the next user.
 */
#include "UserVM.h"

#include "Models/RecordVariant.h"

#include "Auth/AccountForms.h"
#include "Auth/ProviderSignIn.h"
#include "Models/RecordCodec.h"
#include "Profile/AccountDeletion.h"
#include "Services/AppConfig.h"
#include "Services/FirebaseManager.h"
#include "Services/JsonClient.h"
#include "Services/Logging.h"
#include "Shell/PendingWork.h"
#include "platform/UserDefaults.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QDateTime>

#include <array>
#include <utility>

namespace {

// Not owned and not set by the constructor: setShared has to be called before shared() returns an
// instance. The destructor resets it.
UserVM *s_shared = nullptr;

// The sign-out and the e-mail sync wait this long; a step that waits still runs when the
// app ends first (PendingWork::later).
constexpr int delayMs = 1000;

// Exactly 64 characters, indexed directly by a random byte in randomNonceString. It must stay
// non-empty, or the loop there would never finish, and characters past index 255 could never be
// picked.
const QString nonceAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._");

void console(const QString &line)
{
    // Without noquote(), QDebug would wrap the QString in quotes and escape special characters.
    qCInfo(lcAuth).noquote() << line;
}

cloud::Auth *auth()
{
    return FirebaseManager::shared()->auth();
}

cloud::Firestore *firestore()
{
    return FirebaseManager::shared()->firestore();
}

cloud::Analytics *analytics()
{
    return FirebaseManager::shared()->analytics();
}

// The document id is the sign-in uid, so an account has one document at a known path. The listener
// and the writes here go through this function and therefore address the same document.
cloud::DocumentReference userDocument(const QString &uid)
{
    return firestore()->collection(QStringLiteral("users")).document(uid);
}

// Analytics gets the address only as a SHA-256 digest of its normalised form.
QString hashedEmailAddress(const QString &email)
{
    // Lower-casing comes before hashing because the digest is case-sensitive: two spellings of one
    // address that differ only in letter case give the same digest.
    return UserVM::sha256(AccountForms::trimmed(email).toLower());
}

// An error code has a meaning only within its domain, so both are compared. reloadUser signs the
// user out on a match and merely reports failure on other errors.
bool isTokenExpired(const cloud::Error &error)
{
    return error.domain == QLatin1String(cloud::AuthErrorCode::domain)
        && error.code == cloud::AuthErrorCode::UserTokenExpired;
}

} // namespace

// The helper objects get this as their parent, so Qt deletes them together with it. The
// authentication service must already be available, since the connections and the first fetch use
// it at once.
UserVM::UserVM(QObject *parent)
    : QObject(parent)
    , m_navigation(new HomeNavigation(this))
    , m_formFields(new AccountFormFields(this))
    , m_alert(new AlertState(this))
    , m_providerSignIn(new ProviderSignIn(this))
    , m_userSignUpLogURL(AppConfig::storyBackendUrl(QStringLiteral("/lumotales/signup.php")))
{
    // Tab and path live in HomeNavigation; forwarding its signals lets observers of this object
    // see changes made there directly as well.
    connect(m_navigation, &HomeNavigation::selectedTabChanged, this, &UserVM::selectedTabChanged);
    connect(m_navigation, &HomeNavigation::navPathChanged, this, &UserVM::navPathChanged);

    // signedInEmail() stores nothing and reads the service on each call, so a change of the
    // signed-in user is what has to trigger its notification.
    connect(auth(), &cloud::Auth::currentUserChanged, this, &UserVM::signedInEmailChanged);
    // The unfinished-deletion answer is computed by AccountDeletion, not stored here. Three
    // sources can alter it, namely the signed-in user, the stored deletingAccountId and the
    // deletion's own event, and each is wired to the same signal.
    connect(auth(), &cloud::Auth::currentUserChanged, this, &UserVM::hasUnfinishedAccountDeletionChanged);
    connect(UserDefaults::shared(), &UserDefaults::deletingAccountIdChanged, this,
            &UserVM::hasUnfinishedAccountDeletionChanged);
    connect(AccountDeletion::events(), &AccountDeletionEvents::unfinishedChanged, this,
            &UserVM::hasUnfinishedAccountDeletionChanged);
    connect(auth(), &cloud::Auth::accountChangedElsewhere, this, &UserVM::accountChangedElsewhere);

    // Picks up a session that already exists at start. Both flags are false because this is not a
    // new login: a missing document is not created and no login event is logged.
    fetchCurrentUser(false, false);
}

// Ends the document listener with the object. The shared pointer is cleared only when it points
// here, so destroying one instance does not unset another that has since taken its place.
UserVM::~UserVM()
{
    removeUserAccountListener();
    if (s_shared == this)
        s_shared = nullptr;
}

UserVM *UserVM::shared()
{
    return s_shared;
}

void UserVM::setShared(UserVM *instance)
{
    s_shared = instance;
}

// ---------------------------------------------------------------------------- properties

TabBarTab UserVM::selectedTab() const
{
    return m_navigation->selectedTab();
}

void UserVM::setSelectedTab(TabBarTab value)
{
    m_navigation->setSelectedTab(value);
}

const QList<NavPath> &UserVM::navPath() const
{
    return m_navigation->navPath();
}

void UserVM::setNavPath(const QList<NavPath> &value)
{
    m_navigation->setNavPath(value);
}

void UserVM::appendNavPath(const NavPath &element)
{
    m_navigation->appendNavPath(element);
}

QString UserVM::selectedChildAccountId() const
{
    return UserDefaults::shared()->selectedChildAccountId();
}

void UserVM::setSelectedChildAccountId(const QString &value)
{
    UserDefaults::shared()->setSelectedChildAccountId(value);
}

// Gives nullopt both when no account record is loaded and when selectedChild finds no match, so a
// caller cannot tell the two apart.
std::optional<ChildAccount> UserVM::childAccount(const QString &childId) const
{
    return m_currentUser ? m_currentUser->selectedChild(childId) : std::nullopt;
}

// Notifies on each call without comparing values, so observers also hear of an answer that repeats
// the same record. nullopt means no record is loaded.
void UserVM::setCurrentUser(const std::optional<UserAccount> &value)
{
    m_currentUser = value;
    Q_EMIT currentUserChanged();
}

QVariantMap UserVM::currentUserMap() const
{
    if (!m_currentUser)
        return {};
    return codec::toVariantMap(*m_currentUser);
}

void UserVM::setUserAccountProvider(std::optional<UserAccountProviderType> value)
{
    m_userAccountProvider = value;
    Q_EMIT userAccountProviderChanged();
}

// An invalid QVariant stands for "no provider chosen yet".
QVariant UserVM::userAccountProviderValue() const
{
    return m_userAccountProvider ? QVariant::fromValue(*m_userAccountProvider) : QVariant();
}

void UserVM::setIsAccountVerified(bool value)
{
    m_isAccountVerified = value;
    Q_EMIT isAccountVerifiedChanged();
}

void UserVM::setIsVerifyingAccount(bool value)
{
    m_isVerifyingAccount = value;
    Q_EMIT isVerifyingAccountChanged();
}

bool UserVM::hasUnfinishedAccountDeletion() const
{
    return AccountDeletion::isUnfinished();
}

// Comes from the authentication service, not from the account document. The two can differ after
// an address change, until checkAndUpdateUserInfoEmailAddress brings the document up to date.
// Empty when nobody is signed in or the account has no address.
QString UserVM::signedInEmail() const
{
    const std::optional<cloud::User> account = auth()->currentUser();
    return account && account->email ? *account->email : QString();
}

void UserVM::setShowRecommendedApps(bool value)
{
    m_showRecommendedApps = value;
    Q_EMIT showRecommendedAppsChanged();
}

void UserVM::setHasLoadedCurrentUser(bool value)
{
    m_hasLoadedCurrentUser = value;
    Q_EMIT hasLoadedCurrentUserChanged();
}

void UserVM::setIsLoading(bool value)
{
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void UserVM::setConfettiTrigger(int value)
{
    m_confettiTrigger = value;
    Q_EMIT confettiTriggerChanged();
}

void UserVM::raiseAlert(const QString &title, const QString &message)
{
    m_alert->raise(title, message);
}

// Asynchronous callbacks use this to find out whether the account they were started for is still
// the current one.
bool UserVM::isSignedInAs(const QString &uid) const
{
    const std::optional<cloud::User> user = auth()->currentUser();
    return user && user->uid == uid;
}

// ---------------------------------------------------------------------- account document

void UserVM::fetchCurrentUser(bool createUserIfMissing, bool logLogin)
{
    // Having nobody signed in also counts as a finished load, so whoever waits for the first load
    // is released here too.
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!account) {
        if (!m_hasLoadedCurrentUser)
            setHasLoadedCurrentUser(true);
        return;
    }

    // The old listener goes first, so at most one is registered. Removing it already raises the
    // generation and the next line raises it again: starting from 4, the new callback holds 6, and
    // a late answer to one holding 4 is dropped.
    removeUserAccountListener();
    const quint64 generation = ++m_listenerGeneration;
    // The callback can outlive this object, so it holds a guarded pointer that turns null on
    // destruction.
    QPointer<UserVM> self(this);
    // Creation applies to the first answer only: a document that disappears later (account
    // deletion) is not brought back.
    auto createOnFirstAnswer = std::make_shared<bool>(createUserIfMissing);
    // The handle has to be kept, because removeUserAccountListener needs it to end the
    // subscription. The callback runs for the first answer and again for later changes of the
    // document.
    m_userAccountListener = userDocument(account->uid).addSnapshotListener(
        [self, generation, account = *account, createOnFirstAnswer, logLogin](
            const std::optional<cloud::DocumentSnapshot> &snapshot, const std::optional<cloud::Error> &error) {
            // The generation catches answers meant for a replaced listener; the uid check catches
            // a change of user that happened while this listener was still in place.
            if (!self || self->m_listenerGeneration != generation || !self->isSignedInAs(account.uid))
                return;
            // The error test comes first, so a failed answer does not use up the permission to
            // create. If an error is followed by "document absent", the document can still be
            // created; after one error-free answer the flag stays false.
            const bool create = !error && std::exchange(*createOnFirstAnswer, false);
            self->handleUserAccountAnswer(snapshot, error, account, create, logLogin);
        });
}

void UserVM::stopAccountListener()
{
    removeUserAccountListener();
}

// Raising the generation is needed even with no handle stored: it invalidates callbacks already
// queued, which remove() alone might not recall. Calling it repeatedly does no harm.
void UserVM::removeUserAccountListener()
{
    ++m_listenerGeneration;
    if (m_userAccountListener) {
        m_userAccountListener->remove();
        m_userAccountListener.reset();
    }
}

// Sorts an answer into four cases: error, readable document, unreadable document, absent document.
// Only a readable document changes m_currentUser; the others leave the previous record in place.
void UserVM::handleUserAccountAnswer(const std::optional<cloud::DocumentSnapshot> &snapshot,
                                     const std::optional<cloud::Error> &error, const cloud::User &account,
                                     bool createUserIfMissing, bool logLogin)
{
    if (error) {
        console(QStringLiteral("Fetch Current User - Failed: ") + error->description());
    } else if (snapshot && snapshot->exists) {
        const std::optional<UserAccount> record = codec::decode<UserAccount>(snapshot->data, snapshot->documentID);
        if (!record) {
            // An existing document that does not read is left as it is, never replaced.
            const cloud::Error decodeError{QStringLiteral("UserAccountDecoding"), 0,
                                           QStringLiteral("The account document could not be read.")};
            console(QStringLiteral("Fetch Current User - Failed: ") + decodeError.description());
        } else {
            console(QStringLiteral("Fetch Current User - Success"));
            setCurrentUser(record);
            // The login events depend on the record having an address, because the conversion
            // measurement needs its digest.
            if (logLogin && record->email) {
                analytics()->initiateOnDeviceConversionMeasurement(hashedEmailAddress(*record->email));
                analytics()->logEvent(QStringLiteral("login"));
                analytics()->logEvent(QStringLiteral("user_logged_in"));
            }
        }
    } else {
        // Reached when there is no error and no existing document. The name for a new document
        // comes from the form fields, which is why the Apple and Google handlers copy the profile
        // name there before they sign in.
        console(QStringLiteral("Fetch Current User - Success"));
        // Created only when the database confirmed the document absent, and never for an
        // account whose deletion is unfinished.
        if (snapshot && createUserIfMissing && account.email && UserDefaults::shared()->deletingAccountId() != account.uid)
            storeUserInformation(AccountForms::trimmed(m_formFields->name()), *account.email, true, true);
    }
    // Runs after failures as well, so an error on the first fetch does not leave the app waiting
    // for a load. The guard avoids a repeated signal on later answers.
    if (!m_hasLoadedCurrentUser)
        setHasLoadedCurrentUser(true);
}

// Writes the whole account document for the signed-in user. m_userAccountProvider must be set
// beforehand, because it is read here and not passed in; without it the document gets provider key
// 0 and an empty provider name. Does nothing when nobody is signed in.
void UserVM::storeUserInformation(const QString &name, const QString &email, bool refetchUser, bool logLogin)
{
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!account)
        return;

    const std::optional<UserAccountProviderType> provider = m_userAccountProvider;
    const cloud::Map fields{
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("uid"), account->uid},
        {QStringLiteral("providerKey"), provider ? providerKey(*provider) : qint64(0)},
        {QStringLiteral("providerName"), provider ? providerName(*provider) : QString()},
        {QStringLiteral("createdDate"), cloud::Timestamp::now()},
    };
    QPointer<UserVM> self(this);
    // The uid is fixed now, since another account may be signed in by the time the write is
    // answered. In that case the error alert and the refetch are both skipped.
    const QString uid = account->uid;
    userDocument(uid).setData(fields, [self, uid, name, email, refetchUser, logLogin](const std::optional<cloud::Error> &error) {
        if (!self)
            return;
        if (error) {
            console(QStringLiteral("Store User Infromation - Failed: ") + error->description());
            if (self->isSignedInAs(uid))
                self->raiseAlert(QStringLiteral("Error"), error->localizedDescription);
            return;
        }
        console(QStringLiteral("Store User Infromation - Success"));
        analytics()->logEvent(QStringLiteral("sign_up"));
        analytics()->logEvent(QStringLiteral("new_user_signup_completed"));
        // The refetch passes false for creation, so a write followed by a fetch cannot turn into a
        // loop of writes.
        if (refetchUser && self->isSignedInAs(uid))
            self->fetchCurrentUser(false, logLogin);
        // The sign-up did happen even if the user has changed since, so it is reported without a
        // uid check. The outcome is ignored, and a failed report does not affect the account.
        self->sendUserSignUpLog(name, email, std::nullopt, [](const std::optional<cloud::Error> &) {});
    });
}

// Posts the change to the event loop instead of applying it now. Queued calls run in the order
// they were made, so setLoading(true) followed by setLoading(false) in one function still ends
// with false. setIsLoading is the immediate form.
void UserVM::setLoading(bool on)
{
    QMetaObject::invokeMethod(this, [this, on] { setIsLoading(on); }, Qt::QueuedConnection);
}

// The completion must be callable, as it is invoked without a check. It gets false immediately
// when nobody is signed in, and is not called at all if this object is destroyed before the answer
// arrives.
void UserVM::updateStoryLanguage(StoryLanguage language, std::function<void(bool)> completion)
{
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!account) {
        completion(false);
        return;
    }
    // Key, code and name describe the same language and are written in one update, so the document
    // never holds a mix of two languages.
    const cloud::Map fields{
        {QStringLiteral("storyLanguageKey"), StoryLanguages::key(language)},
        {QStringLiteral("storyLanguageCode"), StoryLanguages::code(language)},
        {QStringLiteral("storyLanguageName"), StoryLanguages::englishName(language)},
    };
    QPointer<UserVM> self(this);
    userDocument(account->uid).updateData(fields, [self, completion = std::move(completion)](const std::optional<cloud::Error> &error) {
        if (!self)
            return;
        if (error) {
            console(QStringLiteral("Update User Story Language - Failed: ") + error->description());
            completion(false);
            return;
        }
        console(QStringLiteral("Update User  Story Language - Success"));
        completion(true);
    });
}

// Turns the callback form into a signal. With nobody signed in, the signal is emitted before this
// call returns.
void UserVM::updateStoryLanguage(Enums::StoryLanguage language)
{
    QPointer<UserVM> self(this);
    updateStoryLanguage(language, [self](bool success) {
        if (self)
            Q_EMIT self->storyLanguageUpdated(success);
    });
}

void UserVM::sendUserSignUpLog(const std::optional<QString> &name, const std::optional<QString> &email,
                               const std::optional<QString> &phone, SignUpLogCompletion completion)
{
    // An empty string is treated like a missing value: both nullopt and "" as phone are sent as
    // "00000".
    auto orDefault = [](const std::optional<QString> &value, const QString &fallback) {
        return value && !value->isEmpty() ? *value : fallback;
    };
    const QString nameValue = orDefault(name, QStringLiteral("Lumo User"));
    const QString emailValue = orDefault(email, QStringLiteral("Email Unavailable"));
    const QString phoneValue = orDefault(phone, QStringLiteral("00000"));

    const QJsonObject body{
        {QStringLiteral("name"), nameValue},
        {QStringLiteral("email"), emailValue},
        {QStringLiteral("phone"), phoneValue},
    };
    // The callback captures values and not this object, so the completion is still called if the
    // view model is gone by then. The completion must not be empty.
    JsonClient::shared()->post(
        m_userSignUpLogURL, body,
        [nameValue, emailValue, phoneValue, completion = std::move(completion)](const JsonClient::Reply &reply) {
            if (reply.transportError) {
                console(QStringLiteral("[UserVM] - User SignUp Log - Error: ") + reply.transportError->description());
                completion(reply.transportError);
                return;
            }
            // A reply that arrived without a transport error still counts as failed when it
            // carries no data object.
            if (reply.dataObject()) {
                // The first text contains name, address and phone, the second none of them. Keep
                // personal details out of the second one when changing these messages.
                Logging::personal(lcAuth(),
                                  QStringLiteral("[UserVM] - User SignUp Log - Success - name: ") + nameValue
                                      + QStringLiteral(", email: ") + emailValue + QStringLiteral(", phone: ") + phoneValue,
                                  QStringLiteral("[UserVM] - User SignUp Log - Success"));
                completion(std::nullopt);
                return;
            }
            console(QStringLiteral("[UserVM] - User SignUp Log - Invalid Response"));
            completion(cloud::Error{QStringLiteral("InvalidUserSignUpLogResponse"), 0, {}});
        });
}

// -------------------------------------------------------------------- e-mail and password

cloud::AuthResultCallback UserVM::signInCompletion(SignInEnd end)
{
    // Builds the shared ending of the sign-in paths, with SignInEnd carrying what differs between
    // them. Failure means loading off and an alert; success means loading off, the optional
    // beforeFetch step, then the fetch.
    QPointer<UserVM> self(this);
    return [self, end = std::move(end)](const std::optional<cloud::AuthDataResult> &result,
                                        const std::optional<cloud::Error> &error) {
        if (!self)
            return;
        // A missing result is treated as a failure even without an error; a default Error then
        // stands in, so the lines below can read its texts.
        if (error || !result) {
            const cloud::Error e = error.value_or(cloud::Error{});
            console(end.label + QStringLiteral(" - Failed: ") + (end.failureLocalized ? e.localizedDescription : e.description()));
            // The immediate form switches loading off before the alert is raised, while the queued
            // form takes effect only after control returns to the event loop.
            if (end.loadingOffAtOnce)
                self->setIsLoading(false);
            else
                self->setLoading(false);
            self->raiseAlert(QStringLiteral("Error"), e.localizedDescription);
            return;
        }
        console(end.label + QStringLiteral(" - Success: ") + result->user.uid);
        self->setLoading(false);
        // Must come before the fetch: for a new account this step starts writing the document that
        // the listener is about to ask for.
        if (end.beforeFetch)
            end.beforeFetch(self);
        self->fetchCurrentUser(end.createUserIfMissing, true);
    };
}

// Creates the sign-in account and then its document. The document is written explicitly in
// beforeFetch, using the name given here, so creation by the listener is turned off; otherwise an
// early "absent" answer could cause a second write.
void UserVM::createNewUser(const QString &name, const QString &email, const QString &password)
{
    setLoading(true);
    // Set before the request because storeUserInformation reads it once the account exists.
    setUserAccountProvider(UserAccountProviderType::emailAndPassword);

    // The checked (trimmed) address goes to the service and into the document alike.
    const QString trimmedName = AccountForms::trimmed(name);
    const QString trimmedEmail = AccountForms::trimmed(email);
    SignInEnd end;
    end.label = QStringLiteral("Create New User");
    end.loadingOffAtOnce = true;
    end.createUserIfMissing = false;
    // Refetch is false because signInCompletion starts the listener right after this step, and
    // that listener will see the new document.
    end.beforeFetch = [trimmedName, trimmedEmail](UserVM *self) {
        self->storeUserInformation(trimmedName, trimmedEmail, false, false);
    };
    auth()->createUser(trimmedEmail, password, signInCompletion(std::move(end)));
}

void UserVM::login(const QString &email, const QString &password)
{
    setLoading(true);
    // A document missing since a failed first write is created with this provider.
    setUserAccountProvider(UserAccountProviderType::emailAndPassword);
    SignInEnd end;
    end.label = QStringLiteral("User Login");
    auth()->signIn(AccountForms::trimmed(email), password, signInCompletion(std::move(end)));
}

// The completion may be empty and is checked before use. Failure raises an alert here, so a caller
// need not show the error again; on success the caller gets only the true result.
void UserVM::resetPassword(const QString &email, std::function<void(bool)> completion)
{
    setLoading(true);
    QPointer<UserVM> self(this);
    auth()->sendPasswordReset(AccountForms::trimmed(email),
                              [self, completion = std::move(completion)](const std::optional<cloud::Error> &error) {
                                  if (!self)
                                      return;
                                  if (error) {
                                      console(QStringLiteral("Reset Password - Send Request - Failed: ")
                                              + error->localizedDescription);
                                      self->setLoading(false);
                                      self->raiseAlert(QStringLiteral("Error"), error->localizedDescription);
                                      if (completion)
                                          completion(false);
                                      return;
                                  }
                                  console(QStringLiteral("Reset Password - Send Request - Success"));
                                  self->setLoading(false);
                                  if (completion)
                                      completion(true);
                              });
}

void UserVM::clearFormFields()
{
    m_formFields->clear();
}

// ------------------------------------------------------------ Sign in with Apple, Google

QString UserVM::randomNonceString(int length, const std::function<quint8()> &randomByte)
{
    // Uses rejection sampling: a byte is an index into the alphabet, and bytes beyond its end are
    // thrown away instead of wrapped round, so each character stays equally likely. Byte 10 gives
    // "A", 63 gives "_", and 64 to 255 are dropped. A length below 1 yields an empty string. The
    // byte source is a parameter; one that never returns a value below 64 would loop forever.
    QString result;
    if (length < 1)
        return result;
    result.reserve(length);
    // About one byte in four is accepted, so a batch of 16 yields some 4 characters and a
    // 32-character nonce takes around 8 batches.
    while (result.size() < length) {
        std::array<quint8, 16> batch{};
        for (quint8 &byte : batch)
            byte = randomByte();
        for (quint8 byte : batch) {
            // A batch can hold more usable bytes than are still needed; stopping here keeps the
            // result at exactly the requested length.
            if (result.size() == length)
                break;
            if (byte < nonceAlphabet.size())
                result.append(nonceAlphabet.at(byte));
        }
    }
    return result;
}

QString UserVM::randomNonceString(int length)
{
    // The system generator draws on the operating system's random source, as a nonce must not be
    // predictable. The mask keeps the low 8 bits of each 32-bit number.
    return randomNonceString(length, [] { return quint8(QRandomGenerator::system()->generate() & 0xff); });
}

// Hashes the UTF-8 bytes and returns 64 lower-case hex digits. It serves both the Apple nonce and
// the analytics digest, so a change of format would affect both.
QString UserVM::sha256(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void UserVM::signInWithApple()
{
    setLoading(true);
    setUserAccountProvider(UserAccountProviderType::signinWithApple);
    // The plain nonce stays here and only its hash goes to Apple. The plain value is handed over
    // later with the credential, so the authentication service can match it against the hash
    // inside the identity token.
    m_currentNonce = randomNonceString(32);

    QWindow *window = ProviderSignIn::presentationWindow();
    if (!window) {
        console(QStringLiteral("No valid window scene or window found."));
        // No request was started, so the nonce is dropped; the queued loading-off follows the
        // loading-on from above.
        m_currentNonce.reset();
        setLoading(false);
        return;
    }
    m_providerSignIn->signInWithApple(window, sha256(*m_currentNonce), [this](const SignInProviderResult &result) {
        if (result.error)
            handleAppleAuthorizationError(*result.error);
        else
            handleAppleAuthorization(result);
    });
}

void UserVM::handleAppleAuthorization(const SignInProviderResult &result)
{
    // The nonce serves one answer.
    const std::optional<QString> nonce = std::exchange(m_currentNonce, std::nullopt);
    const std::optional<QString> token = ProviderSignIn::identityToken(result);
    if (!token || !nonce) {
        console(QStringLiteral("Error: Missing token or nonce."));
        setLoading(false);
        return;
    }
    // Kept for handleUserAccountAnswer, which uses the form name if it has to create the document.
    // An empty name does not overwrite what is already in the field.
    if (result.profileName && !result.profileName->isEmpty())
        m_formFields->setName(*result.profileName);

    SignInEnd end;
    end.label = QStringLiteral("User Login - Apple Login");
    end.failureLocalized = true;
    auth()->signIn(cloud::AuthCredential::apple(*token, *nonce, result.profileName), signInCompletion(std::move(end)));
}

// Only "not available" raises an alert; other errors are just logged. The nonce is cleared so that
// it cannot be paired with a later answer.
void UserVM::handleAppleAuthorizationError(const cloud::Error &error)
{
    m_currentNonce.reset();
    setLoading(false);
    console(QStringLiteral("Apple Sign-In failed: ") + error.localizedDescription);
    if (ProviderSignIn::isNotAvailable(error))
        raiseAlert(QStringLiteral("Error"), error.localizedDescription);
}

void UserVM::signInWithGoogle()
{
    // The window is looked up before loading is switched on, so this early return has nothing to
    // undo.
    QWindow *window = ProviderSignIn::presentationWindow();
    if (!window) {
        console(QStringLiteral("Unable to get root view controller"));
        return;
    }
    setLoading(true);
    setUserAccountProvider(UserAccountProviderType::signinWithGoogle);
    m_providerSignIn->signInWithGoogle(window, [this](const SignInProviderResult &result) { handleGoogleAnswer(result); });
}

void UserVM::handleGoogleAnswer(const SignInProviderResult &result)
{
    if (result.error) {
        console(QStringLiteral("Google Sign-In failed: ") + result.error->localizedDescription);
        setLoading(false);
        if (ProviderSignIn::isNotAvailable(*result.error))
            raiseAlert(QStringLiteral("Error"), result.error->localizedDescription);
        return;
    }
    const std::optional<QString> idToken = ProviderSignIn::identityToken(result);
    // Only the identity token is required. A missing access token is passed on as an empty string
    // further down.
    if (!idToken || idToken->isEmpty()) {
        console(QStringLiteral("Missing authentication tokens"));
        setLoading(false);
        return;
    }
    if (result.profileName)
        m_formFields->setName(*result.profileName);

    SignInEnd end;
    end.label = QStringLiteral("User Login - Google Login");
    end.failureLocalized = true;
    auth()->signIn(cloud::AuthCredential::google(*idToken, result.accessToken.value_or(QString())), signInCompletion(std::move(end)));
}

// ------------------------------------------------------- verification, e-mail sync, sign-out

void UserVM::checkAccountVerificationAndEmailChanges()
{
    // Reloads the account first, since address and verification state may have changed outside the
    // app. An account already marked verified then goes on to the address sync; any other gets the
    // verification check. An account that becomes verified in this run has its address synced only
    // by a later call.
    static const QString couldNotLoad =
        QStringLiteral("Check Account Verification and Check Email Changes - Failed - Couldn't load user data");
    setIsVerifyingAccount(true);
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!account) {
        console(couldNotLoad);
        setIsVerifyingAccount(false);
        return;
    }
    QPointer<UserVM> self(this);
    const QString uid = account->uid;
    reloadUser([self, uid](bool reloaded) {
        if (!self)
            return;
        // The reload takes time, so the account must still be the one the check began with.
        if (!reloaded || !self->isSignedInAs(uid)) {
            console(couldNotLoad);
            self->setIsVerifyingAccount(false);
            return;
        }
        if (self->m_isAccountVerified) {
            console(QStringLiteral("Check Account Verification and Check Email Changes - Account - Verified"));
            self->setIsVerifyingAccount(false);
            self->checkAndUpdateUserInfoEmailAddress();
        } else {
            console(QStringLiteral("Check Account Verification and Check Email Changes - Account - Not Verified"));
            self->checkAccountVerification();
        }
    });
}

// Refreshes the service's copy of the account and reports whether that worked. The completion must
// be callable and is skipped if this object is gone.
void UserVM::reloadUser(std::function<void(bool)> completion)
{
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!account) {
        completion(false);
        return;
    }
    QPointer<UserVM> self(this);
    auth()->reload(*account, [self, completion = std::move(completion)](const std::optional<cloud::Error> &error) {
        if (!self)
            return;
        if (!error) {
            // Read again after the reload, because the copy fetched above is a value from before
            // it.
            const std::optional<cloud::User> reloaded = auth()->currentUser();
            const QString email = reloaded && reloaded->email ? *reloaded->email : QStringLiteral("Unknown email");
            Logging::personal(lcAuth(), QStringLiteral("Reload User - Success: ") + email,
                              QStringLiteral("Reload User - Success"));
            completion(true);
        } else if (isTokenExpired(*error)) {
            console(QStringLiteral("Reload User - Failed - Auth Error: ") + error->localizedDescription);
            // signOut() only schedules the work, so the completion below runs while the account is
            // still signed in.
            self->signOut();
            console(QStringLiteral("Reload User - Failed - Auth Error - automatically signing out the user"));
            completion(false);
        } else {
            console(QStringLiteral("Reload User - Failed: ") + error->localizedDescription);
            completion(false);
        }
    });
}

// Decides from the account document and the service's current user, without a network request of
// its own. The verifying flag is off again on each way out.
void UserVM::checkAccountVerification()
{
    if (!m_currentUser) {
        // The check cannot finish without the document; the next one tries again.
        if (m_isVerifyingAccount)
            setIsVerifyingAccount(false);
        return;
    }
    setIsVerifyingAccount(true);
    // The provider comes from the stored document, not from m_userAccountProvider, which is set
    // only when a sign-in starts. A document without a key matches neither provider and is judged
    // by its e-mail verification.
    const std::optional<qint64> key = m_currentUser->providerKey;
    if (key == providerKey(UserAccountProviderType::signinWithApple)
        || key == providerKey(UserAccountProviderType::signinWithGoogle)) {
        setIsAccountVerified(true);
        setIsVerifyingAccount(false);
        console(QStringLiteral("Check Account Verification - Social Login User - Vefified"));
        return;
    }
    const std::optional<cloud::User> account = auth()->currentUser();
    const bool verified = account && account->isEmailVerified;
    setIsAccountVerified(verified);
    setIsVerifyingAccount(false);
    console(QStringLiteral("Check Account Verification - Email Login User - ")
            + (verified ? QStringLiteral("Vefified") : QStringLiteral("Not Verified")));
}

// Brings the document's address into line with the one in the authentication service, which is
// taken as the right one. A document without an address counts as different. Needs a loaded record
// and an account with an address, otherwise it does nothing.
void UserVM::checkAndUpdateUserInfoEmailAddress()
{
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!m_currentUser || !account || !account->email)
        return;
    const QString address = *account->email;
    if (m_currentUser->email && *m_currentUser->email == address) {
        Logging::personal(lcAuth(), QStringLiteral("checkAndUpdateUserInfoEmailAddress - email address is same: Email ") + address,
                          QStringLiteral("checkAndUpdateUserInfoEmailAddress - email address is same"));
        return;
    }
    Logging::personal(lcAuth(),
                      QStringLiteral("checkAndUpdateUserInfoEmailAddress - email address is different - New Email: ") + address,
                      QStringLiteral("checkAndUpdateUserInfoEmailAddress - email address is different"));
    // Uid and address are fixed before the delay, so the address written belongs to the account
    // whose document was compared.
    const QString uid = account->uid;
    PendingWork::later(delayMs, this, [this, uid, address] {
        // Only into the document of the account that was checked.
        if (isSignedInAs(uid))
            saveUserProfileEmail(address);
    });
}

void UserVM::saveUserProfileEmail(const QString &email)
{
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!account)
        return;
    // updateData changes only the named field, whereas the setData call in storeUserInformation
    // replaces the whole document. The callback needs nothing from this object, so it captures
    // nothing.
    userDocument(account->uid).updateData({{QStringLiteral("email"), email}}, [](const std::optional<cloud::Error> &error) {
        if (error)
            console(QStringLiteral("Save User Profile Email - Failed: ") + error->description());
        else
            console(QStringLiteral("Save User Profile Email - Success"));
    });
}

// The completion may be empty. With nobody signed in it reports false without an alert and without
// touching the loading state; once a request is sent, both outcomes raise an alert.
void UserVM::sendEmailVerification(std::function<void(bool)> completion)
{
    const std::optional<cloud::User> account = auth()->currentUser();
    if (!account) {
        console(QStringLiteral("Send Email Verification - Failed: Nobody is signed in"));
        if (completion)
            completion(false);
        return;
    }
    setLoading(true);
    QPointer<UserVM> self(this);
    auth()->sendEmailVerification(*account, [self, completion = std::move(completion)](const std::optional<cloud::Error> &error) {
        if (!self)
            return;
        if (error) {
            console(QStringLiteral("Send Email Verification - Failed: ") + error->localizedDescription);
            self->setLoading(false);
            self->raiseAlert(QStringLiteral("Error"), error->localizedDescription);
            if (completion)
                completion(false);
            return;
        }
        console(QStringLiteral("Send Email Verification - Success"));
        self->setLoading(false);
        self->raiseAlert(QStringLiteral("Verification email sent successfully!"),
                         QStringLiteral("Please check your emails and click on the verification link in the email we've sent."));
        if (completion)
            completion(true);
    });
}

void UserVM::sendEmailVerification()
{
    sendEmailVerification([](bool) {});
}

// Returns at once and does the work after the delay. Local data is cleared only after the service
// confirmed the sign-out; on an error the session and the loaded record both stay.
void UserVM::signOut()
{
    setLoading(true);
    const std::optional<cloud::User> account = auth()->currentUser();
    const std::optional<QString> uid = account ? std::optional<QString>(account->uid) : std::nullopt;
    PendingWork::later(delayMs, this, [this, uid] {
        // A sign-out asked for one account never ends another one's session.
        const std::optional<cloud::User> now = auth()->currentUser();
        // If account A asked and B has signed in during the delay, B stays signed in. When nobody
        // was signed in at the time of asking, or nobody is now, the sign-out still goes ahead and
        // clears the local state.
        if (uid && now && now->uid != *uid) {
            setLoading(false);
            return;
        }
        const std::optional<cloud::Error> error = auth()->signOut();
        setLoading(false);
        if (error) {
            console(QStringLiteral("User Sign Out - Failed: ") + error->description());
            return;
        }
        removeStoredUserDetails();
        console(QStringLiteral("User Sign Out - Success"));
    });
}

// Called by signOut after success. The listener has to stop before the record is cleared, or an
// answer arriving late could fill it again.
void UserVM::removeStoredUserDetails()
{
    clearFormFields();
    // Nothing of this account reaches the next one: its listener stops and late answers
    // are dropped.
    removeUserAccountListener();
    setCurrentUser(std::nullopt);
    setSelectedChildAccountId(QString());
    // Without this reset the next account would count as verified, and
    // checkAccountVerificationAndEmailChanges would skip its verification check.
    setIsAccountVerified(false);
    m_navigation->reset();
    console(QStringLiteral("Removed stored user details"));
}
