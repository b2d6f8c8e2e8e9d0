#pragma once

#include "Models/Enums.h"
#include "Models/NavPath.h"
#include "Models/Records.h"
#include "Models/StoryLanguage.h"
#include "platform/SignInProviders.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Firestore.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

class QWindow;

// The app-wide user model: the signed-in account and its document users/<uid>, the
// sign-in, sign-up, verification and sign-out operations, the sign-in form fields with
// their alert and loading state, three stored settings, and the app-wide navigation and
// presentation state. One instance, owned by the app for the life of the process.
class UserVM : public QObject
{
    Q_OBJECT

    // Stored settings.
    Q_PROPERTY(QString selectedChildAccountId READ selectedChildAccountId WRITE setSelectedChildAccountId NOTIFY selectedChildAccountIdChanged)
    Q_PROPERTY(bool isOnboardingCompleted READ isOnboardingCompleted WRITE setIsOnboardingCompleted NOTIFY isOnboardingCompletedChanged)
    Q_PROPERTY(bool showWhatsNewScreen READ showWhatsNewScreen WRITE setShowWhatsNewScreen NOTIFY showWhatsNewScreenChanged)

    Q_PROPERTY(Enums::TabBarTab selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    // The navigation path as a list of element descriptions (see navPathElement).
    Q_PROPERTY(QVariantList navPath READ navPathElements NOTIFY navPathChanged)
    Q_PROPERTY(int navPathCount READ navPathCount NOTIFY navPathChanged)
    // The account document as a map of its stored fields plus "id"; empty without one.
    Q_PROPERTY(QVariantMap currentUser READ currentUserMap NOTIFY currentUserChanged)
    Q_PROPERTY(bool hasCurrentUser READ hasCurrentUser NOTIFY currentUserChanged)
    // An Enums::UserAccountProviderType, or undefined.
    Q_PROPERTY(QVariant userAccountProvider READ userAccountProviderValue NOTIFY userAccountProviderChanged)
    Q_PROPERTY(bool isAccountVerified READ isAccountVerified WRITE setIsAccountVerified NOTIFY isAccountVerifiedChanged)
    Q_PROPERTY(bool isVerifyingAccount READ isVerifyingAccount WRITE setIsVerifyingAccount NOTIFY isVerifyingAccountChanged)
    // The e-mail address of the authentication client's signed-in account; empty without
    // an account or an address.
    Q_PROPERTY(QString signedInEmail READ signedInEmail NOTIFY signedInEmailChanged)

    // Form fields.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY confirmPasswordChanged)

    Q_PROPERTY(bool showRecommendedApps READ showRecommendedApps WRITE setShowRecommendedApps NOTIFY showRecommendedAppsChanged)
    Q_PROPERTY(bool hasLoadedCurrentUser READ hasLoadedCurrentUser WRITE setHasLoadedCurrentUser NOTIFY hasLoadedCurrentUserChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool showAlert READ showAlert WRITE setShowAlert NOTIFY showAlertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle WRITE setAlertTitle NOTIFY alertTitleChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage WRITE setAlertMessage NOTIFY alertMessageChanged)
    Q_PROPERTY(QUrl userSignUpLogURL READ userSignUpLogURL CONSTANT)
    Q_PROPERTY(int confettiTrigger READ confettiTrigger WRITE setConfettiTrigger NOTIFY confettiTriggerChanged)

public:
    using SignUpLogCompletion = std::function<void(const std::optional<cloud::Error> &error)>;

    explicit UserVM(QObject *parent = nullptr);
    ~UserVM() override;

    // The app-owned instance (QML's singleton "UserVM").
    static UserVM *shared();
    static void setShared(UserVM *instance);

    // --- properties
    QString selectedChildAccountId() const;
    void setSelectedChildAccountId(const QString &value);
    bool isOnboardingCompleted() const;
    void setIsOnboardingCompleted(bool value);
    bool showWhatsNewScreen() const;
    void setShowWhatsNewScreen(bool value);

    TabBarTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(TabBarTab value);

    const QList<NavPath> &navPath() const { return m_navPath; }
    void setNavPath(const QList<NavPath> &value);
    void appendNavPath(const NavPath &element);
    int navPathCount() const { return int(m_navPath.size()); }
    QVariantList navPathElements() const;
    // {"kind": "story"|"category", and for a story "story" (its fields), "cameFrom"; for a
    // category "category" (its fields)}; empty outside the path.
    Q_INVOKABLE QVariantMap navPathElement(int index) const;
    // Drops the elements from `count` on (the stack's back navigation).
    Q_INVOKABLE void truncateNavPath(int count);

    const std::optional<UserAccount> &currentUser() const { return m_currentUser; }
    void setCurrentUser(const std::optional<UserAccount> &value);
    bool hasCurrentUser() const { return m_currentUser.has_value(); }
    QVariantMap currentUserMap() const;

    std::optional<UserAccountProviderType> userAccountProvider() const { return m_userAccountProvider; }
    void setUserAccountProvider(std::optional<UserAccountProviderType> value);
    QVariant userAccountProviderValue() const;

    bool isAccountVerified() const { return m_isAccountVerified; }
    void setIsAccountVerified(bool value);
    bool isVerifyingAccount() const { return m_isVerifyingAccount; }
    void setIsVerifyingAccount(bool value);

    QString signedInEmail() const;

    // Raw nonce of the running Sign in with Apple request; never shown or logged.
    const std::optional<QString> &currentNonce() const { return m_currentNonce; }

    QString name() const { return m_name; }
    void setName(const QString &value);
    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    QString confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString &value);

    bool showRecommendedApps() const { return m_showRecommendedApps; }
    void setShowRecommendedApps(bool value);
    bool hasLoadedCurrentUser() const { return m_hasLoadedCurrentUser; }
    void setHasLoadedCurrentUser(bool value);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool value);
    bool showAlert() const { return m_showAlert; }
    void setShowAlert(bool value);
    QString alertTitle() const { return m_alertTitle; }
    void setAlertTitle(const QString &value);
    QString alertMessage() const { return m_alertMessage; }
    void setAlertMessage(const QString &value);
    QUrl userSignUpLogURL() const { return m_userSignUpLogURL; }
    int confettiTrigger() const { return m_confettiTrigger; }
    void setConfettiTrigger(int value);

    // Registration of the listener on users/<uid>, if one runs.
    const cloud::ListenerHandle &userAccountListener() const { return m_userAccountListener; }
    // Stops the listener on users/<uid> and drops its late answers (account deletion runs
    // this before it deletes the document); fetchCurrentUser starts it again.
    void stopAccountListener();

    // --- the account document
    void fetchCurrentUser(bool createUserIfMissing, bool logLogin);
    void storeUserInformation(const QString &name, const QString &email, bool refetchUser, bool logLogin);
    // Schedules the change of isLoading on the event loop, also when called there.
    void setLoading(bool on);
    void updateStoryLanguage(StoryLanguage language, std::function<void(bool)> completion);
    Q_INVOKABLE void updateStoryLanguage(Enums::StoryLanguage language);
    void sendUserSignUpLog(const std::optional<QString> &name, const std::optional<QString> &email,
                           const std::optional<QString> &phone, SignUpLogCompletion completion);

    // --- e-mail and password
    Q_INVOKABLE bool validateSignUpForm();
    Q_INVOKABLE bool validateLoginForm();
    Q_INVOKABLE bool validateResetPasswordForm();
    Q_INVOKABLE void createNewUser();
    Q_INVOKABLE void login();
    void resetPassword(std::function<void(bool)> completion);
    // Reports through passwordResetFinished.
    Q_INVOKABLE void resetPassword();
    Q_INVOKABLE void clearFormFields();

    // --- Sign in with Apple, Google Sign-In
    Q_INVOKABLE void signInWithApple();
    Q_INVOKABLE void signInWithGoogle();
    // `length` characters of the nonce alphabet; `randomByte` draws one secure random byte.
    static QString randomNonceString(int length, const std::function<quint8()> &randomByte);
    static QString randomNonceString(int length);
    // SHA-256 of the UTF-8 bytes, as 64 lower-case hex digits.
    static QString sha256(const QString &text);

    // --- verification, e-mail sync, sign-out
    Q_INVOKABLE void checkAccountVerificationAndEmailChanges();
    void reloadUser(std::function<void(bool)> completion);
    void checkAccountVerification();
    void checkAndUpdateUserInfoEmailAddress();
    void saveUserProfileEmail(const QString &email);
    void sendEmailVerification(std::function<void(bool)> completion);
    Q_INVOKABLE void sendEmailVerification();
    Q_INVOKABLE void signOut();
    void removeStoredUserDetails();

Q_SIGNALS:
    void selectedChildAccountIdChanged();
    void isOnboardingCompletedChanged();
    void showWhatsNewScreenChanged();
    void selectedTabChanged();
    void navPathChanged();
    void currentUserChanged();
    void userAccountProviderChanged();
    void isAccountVerifiedChanged();
    void isVerifyingAccountChanged();
    void signedInEmailChanged();
    void nameChanged();
    void emailChanged();
    void passwordChanged();
    void confirmPasswordChanged();
    void showRecommendedAppsChanged();
    void hasLoadedCurrentUserChanged();
    void isLoadingChanged();
    void showAlertChanged();
    void alertTitleChanged();
    void alertMessageChanged();
    void confettiTriggerChanged();

    void passwordResetFinished(bool sent);
    void storyLanguageUpdated(bool success);

private:
    void handleUserAccountAnswer(const std::optional<cloud::DocumentSnapshot> &snapshot,
                                 const std::optional<cloud::Error> &error, const cloud::User &account,
                                 bool createUserIfMissing, bool logLogin);
    void removeUserAccountListener();
    bool isSignedInAs(const QString &uid) const;
    void raiseAlert(const QString &title, const QString &message);
    void handleAppleAuthorization(const SignInProviderResult &result);
    void handleAppleAuthorizationError(const cloud::Error &error);
    void handleGoogleAnswer(const SignInProviderResult &result);
    // The window a provider presents its sign-in over: the focused window, else the first
    // visible one; none when the app shows no window.
    static QWindow *presentationWindow();

    TabBarTab m_selectedTab = TabBarTab::storyLibrary;
    QList<NavPath> m_navPath;
    std::optional<UserAccount> m_currentUser;
    std::optional<UserAccountProviderType> m_userAccountProvider;
    bool m_isAccountVerified = false;
    bool m_isVerifyingAccount = false;
    std::optional<QString> m_currentNonce;
    QString m_name;
    QString m_email;
    QString m_password;
    QString m_confirmPassword;
    bool m_showRecommendedApps = false;
    bool m_hasLoadedCurrentUser = false;
    bool m_isLoading = false;
    bool m_showAlert = false;
    QString m_alertTitle;
    QString m_alertMessage;
    QUrl m_userSignUpLogURL;
    int m_confettiTrigger = 0;
    cloud::ListenerHandle m_userAccountListener;

    // Answers of listeners and providers that are no longer current are dropped.
    quint64 m_listenerGeneration = 0;
    quint64 m_providerRequest = 0;
    quint64 m_pendingAppleRequest = 0;
    quint64 m_pendingGoogleRequest = 0;
};

