#include "UserVM.h"

#include "Auth/ResetPasswordState.h"
#include "Auth/SignInForms.h"
#include "Auth/Validators.h"
#include "platform/AppPaths.h"
#include "support/AccountWorld.h"
#include "support/HostileHttpServer.h"
#include "support/SharedJsonClient.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

class TestUserVM : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataDir;
    std::unique_ptr<QWindow> m_window;

    // A window for the providers to present over.
    void showWindow()
    {
        m_window = std::make_unique<QWindow>();
        m_window->resize(100, 100);
        m_window->show();
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppPaths::setDataDir(m_dataDir.path());
        g_previous = qInstallMessageHandler(captureLines);
        // The lines that name a person (an e-mail address, a name) appear at debug level only.
        QLoggingCategory::setFilterRules(QStringLiteral("lumotales.*.debug=true"));
    }
    void cleanup() { m_window.reset(); }

    // ------------------------------------------------------------------ start and listener

    void startWithoutAccount()
    {
        World w(false);
        UserVM vm;
        QVERIFY(vm.hasLoadedCurrentUser());
        QVERIFY(!vm.currentUser());
        QVERIFY(!vm.userAccountListener());
        QCOMPARE(vm.userSignUpLogURL(), AppConfig::storyBackendUrl(QStringLiteral("/lumotales/signup.php")));
    }

    void startWithAccountWithoutDocumentCreatesNothing()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com")));
        UserVM vm;
        QVERIFY(!vm.hasLoadedCurrentUser());
        QVERIFY(vm.userAccountListener());
        QTRY_VERIFY(vm.hasLoadedCurrentUser());
        QVERIFY(!vm.currentUser());
        QTest::qWait(50);
        const auto doc = w.read(QStringLiteral("users/u1"));
        QVERIFY(doc && !doc->exists);
        QVERIFY(w.analytics->events.isEmpty());
    }

    void listenerErrorStillEndsLoading()
    {
        World w(true);
        w.db->setFaultInjector([](EmbeddedFirestore::Operation op, const QString &) -> std::optional<cloud::Error> {
            if (op == EmbeddedFirestore::Operation::Listen)
                return cloud::Error{QString::fromLatin1(cloud::FirestoreErrorCode::domain),
                                    cloud::FirestoreErrorCode::PermissionDenied, QStringLiteral("Missing permissions.")};
            return std::nullopt;
        });
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com")));
        UserVM vm;
        QTRY_VERIFY(vm.hasLoadedCurrentUser());
        QVERIFY(!vm.currentUser());
        QVERIFY(w.hasLine(QStringLiteral("Fetch Current User - Failed: Error Domain=FIRFirestoreErrorDomain Code=7 "
                                         "\"Missing permissions.\"")));
    }

    void repeatedFetchKeepsOneListener()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com")));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        UserVM vm;
        vm.fetchCurrentUser(false, true);
        vm.fetchCurrentUser(false, true);
        QTRY_VERIFY(vm.currentUser());
        QTest::qWait(50);
        w.lines.clear();
        w.analytics->events.clear();
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        QTRY_COMPARE(w.lines.count(QStringLiteral("Fetch Current User - Success")), 1);
        QTest::qWait(50);
        QCOMPARE(w.lines.count(QStringLiteral("Fetch Current User - Success")), 1);
        // A login listener logs the login again on every decoded change.
        QCOMPARE(w.analytics->events, (QStringList{QStringLiteral("login"), QStringLiteral("user_logged_in")}));
    }

    void loginEventsNeedAnAddressAndNeverCarryIt()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("Ann@Example.com")));
        cloud::Map doc = accountDocument(QStringLiteral("u1"), QStringLiteral("Ann@Example.com"), 1);
        QVERIFY(w.write(QStringLiteral("users/u1"), doc));
        UserVM vm;
        vm.fetchCurrentUser(false, true);
        QTRY_VERIFY(vm.currentUser());
        QCOMPARE(w.analytics->events, (QStringList{QStringLiteral("login"), QStringLiteral("user_logged_in")}));
        QCOMPARE(w.analytics->conversionMeasurements.size(), 1);
        const QString measured = w.analytics->conversionMeasurements.constFirst();
        QVERIFY(!measured.contains(u'@'));
        QCOMPARE(measured, UserVM::sha256(QStringLiteral("ann@example.com")));

        doc.remove(QStringLiteral("email"));
        doc.insert(QStringLiteral("name"), QStringLiteral("Ann B"));
        QVERIFY(w.write(QStringLiteral("users/u1"), doc));
        QTRY_COMPARE(vm.currentUser()->name, std::optional<QString>(QStringLiteral("Ann B")));
        QCOMPARE(w.analytics->events.size(), 2);
    }

    // ------------------------------------------------------------------ sign-up and login

    void signUpWritesTheDocumentAndReportsIt()
    {
        World w(false);
        UserVM vm;
        vm.formFields()->setName(QStringLiteral(" Ann Lee\t"));
        vm.formFields()->setEmail(QStringLiteral(" ann@example.com "));
        vm.formFields()->setPassword(QStringLiteral("secret1"));
        vm.formFields()->setConfirmPassword(QStringLiteral("secret1"));
        QSignalSpy loading(&vm, &UserVM::isLoadingChanged);
        SignUpForm(&vm).submit();
        QVERIFY(!vm.isLoading()); // the change is queued
        QTRY_VERIFY(vm.currentUser());
        QTRY_COMPARE(w.signUpLogs.size(), 1);

        const QString uid = w.auth->currentUser()->uid;
        QCOMPARE(w.auth->currentUser()->email, std::optional<QString>(QStringLiteral("ann@example.com")));
        const auto doc = w.read(QStringLiteral("users/") + uid);
        QVERIFY(doc && doc->exists);
        QCOMPARE(sortedKeys(doc->data), sixKeys);
        QCOMPARE(doc->data.value(QStringLiteral("name")), cloud::Value(QStringLiteral("Ann Lee")));
        QCOMPARE(doc->data.value(QStringLiteral("email")), cloud::Value(QStringLiteral("ann@example.com")));
        QCOMPARE(doc->data.value(QStringLiteral("uid")), cloud::Value(uid));
        QCOMPARE(doc->data.value(QStringLiteral("providerKey")), cloud::Value(qint64(1)));
        QCOMPARE(doc->data.value(QStringLiteral("providerName")), cloud::Value(QStringLiteral("emailAndPassword")));
        QVERIFY(doc->data.value(QStringLiteral("createdDate")).isTimestamp());
        QCOMPARE(vm.currentUser()->id, std::optional<QString>(uid));

        QTRY_VERIFY(w.analytics->events.contains(QStringLiteral("user_logged_in")));
        QStringList events = w.analytics->events;
        QCOMPARE(events.indexOf(QStringLiteral("sign_up")) + 1, events.indexOf(QStringLiteral("new_user_signup_completed")));
        QCOMPARE(events.indexOf(QStringLiteral("login")) + 1, events.indexOf(QStringLiteral("user_logged_in")));
        events.sort();
        QCOMPARE(events, (QStringList{QStringLiteral("login"), QStringLiteral("new_user_signup_completed"),
                                      QStringLiteral("sign_up"), QStringLiteral("user_logged_in")}));

        QCOMPARE(w.signUpLogs.constFirst(), (QJsonObject{{QStringLiteral("name"), QStringLiteral("Ann Lee")},
                                                         {QStringLiteral("email"), QStringLiteral("ann@example.com")},
                                                         {QStringLiteral("phone"), QStringLiteral("00000")}}));
        QCOMPARE(w.signUpLogContentTypes.constFirst(), QByteArray("application/json"));
        QTRY_VERIFY(w.hasLine(QStringLiteral(
            "[UserVM] - User SignUp Log - Success - name: Ann Lee, email: ann@example.com, phone: 00000")));
        QVERIFY(w.hasLine(QStringLiteral("Create New User - Success: ") + uid));
        QVERIFY(w.hasLine(QStringLiteral("Store User Infromation - Success")));
        QVERIFY(!vm.isLoading());
        QCOMPARE(loading.count(), 2);
        QCOMPARE(vm.userAccountProvider(), std::optional(UserAccountProviderType::emailAndPassword));
        QVERIFY(!vm.alert()->isShown());
    }

    void refusedSignUpEndsLoadingAtOnce()
    {
        World w(true);
        w.scripted->setNextError(ScriptedAuth::Operation::createUser, SessionScriptedAuth::error(cloud::AuthErrorCode::EmailAlreadyInUse,
                                                          QStringLiteral("The email address is already in use.")));
        UserVM vm;
        vm.formFields()->setName(QStringLiteral("Ann"));
        vm.formFields()->setEmail(QStringLiteral("ann@example.com"));
        vm.formFields()->setPassword(QStringLiteral("secret1"));
        vm.formFields()->setConfirmPassword(QStringLiteral("secret1"));
        SignUpForm(&vm).submit();
        QTRY_VERIFY(vm.alert()->isShown());
        QVERIFY(!vm.isLoading());
        QCOMPARE(vm.alert()->title(), QStringLiteral("Error"));
        QCOMPARE(vm.alert()->message(), QStringLiteral("The email address is already in use."));
        QVERIFY(w.hasLine(QStringLiteral("Create New User - Failed: Error Domain=FIRAuthErrorDomain Code=17007 "
                                         "\"The email address is already in use.\"")));
    }

    void formChecksStopBeforeTheService_data()
    {
        QTest::addColumn<int>("operation"); // 0 sign-up, 1 login, 2 reset
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::newRow("sign-up without name") << 0 << "ann@example.com" << "secret1" << "Name cannot be empty"
                                              << "Create New User - Failed: Front-end Validation Failed";
        QTest::newRow("login short password") << 1 << "ann@example.com" << "12345" << "Invalid Password"
                                              << "User Login - Failed: Front-end Validation Failed";
        QTest::newRow("reset without e-mail") << 2 << " " << "" << "Email cannot be empty" << QString();
    }
    void formChecksStopBeforeTheService()
    {
        QFETCH(int, operation);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, title);
        QFETCH(QString, line);
        World w(true);
        UserVM vm;
        vm.formFields()->setEmail(email);
        vm.formFields()->setPassword(password);
        vm.formFields()->setConfirmPassword(password);
        QList<bool> completions;
        if (operation == 0)
            SignUpForm(&vm).submit();
        else if (operation == 1)
            SignInForm(&vm).submit();
        else
            ResetPasswordState(&vm).sendResetLink([&](bool sent) { completions.append(sent); });
        QVERIFY(vm.alert()->isShown());
        QCOMPARE(vm.alert()->title(), title);
        QTest::qWait(20);
        QVERIFY(w.scripted->calls().isEmpty());
        QVERIFY(!vm.isLoading());
        // A refused reset form still answers, once, with false.
        QCOMPARE(completions, operation == 2 ? QList<bool>{false} : QList<bool>());
        QCOMPARE(w.lines, line.isEmpty() ? QStringList() : QStringList{line});
    }

    void loginWithTrailingBlank()
    {
        World w(false);
        {
            bool created = false;
            w.auth->createUser(QStringLiteral("ann@example.com"), QStringLiteral("secret1"),
                               [&](const auto &, const auto &error) { created = !error; });
            QTRY_VERIFY(created);
            QVERIFY(!w.auth->signOut());
        }
        UserVM vm;
        vm.formFields()->setEmail(QStringLiteral("ann@example.com \t"));
        vm.formFields()->setPassword(QStringLiteral("secret1"));
        SignInForm(&vm).submit();
        QTRY_VERIFY(vm.currentUser());
        const QString uid = w.auth->currentUser()->uid;
        QVERIFY(w.hasLine(QStringLiteral("User Login - Success: ") + uid));
        QTRY_VERIFY(!vm.isLoading());
        QVERIFY(!vm.alert()->isShown());
    }

    void loginCreatesADocumentWhoseFirstWriteFailed()
    {
        World w(false);
        bool failWrites = true;
        w.db->setFaultInjector([&](EmbeddedFirestore::Operation op, const QString &path) -> std::optional<cloud::Error> {
            if (failWrites && op == EmbeddedFirestore::Operation::Write && path.startsWith(QStringLiteral("users/")))
                return cloud::Error{QString::fromLatin1(cloud::FirestoreErrorCode::domain),
                                    cloud::FirestoreErrorCode::Unavailable, QStringLiteral("The service is unavailable.")};
            return std::nullopt;
        });
        UserVM vm;
        vm.formFields()->setName(QStringLiteral("Ann"));
        vm.formFields()->setEmail(QStringLiteral("ann@example.com"));
        vm.formFields()->setPassword(QStringLiteral("secret1"));
        vm.formFields()->setConfirmPassword(QStringLiteral("secret1"));
        SignUpForm(&vm).submit();
        QTRY_VERIFY(vm.alert()->isShown());
        QCOMPARE(vm.alert()->message(), QStringLiteral("The service is unavailable."));
        QVERIFY(w.hasLine(QStringLiteral("Store User Infromation - Failed: Error Domain=FIRFirestoreErrorDomain Code=14 "
                                         "\"The service is unavailable.\"")));
        QVERIFY(!vm.currentUser());
        QVERIFY(w.signUpLogs.isEmpty());

        vm.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(!w.auth->currentUser(), 3000);
        failWrites = false;
        vm.formFields()->setEmail(QStringLiteral("ann@example.com"));
        vm.formFields()->setPassword(QStringLiteral("secret1"));
        SignInForm(&vm).submit();
        QTRY_VERIFY(vm.currentUser());
        QCOMPARE(vm.currentUser()->email, std::optional<QString>(QStringLiteral("ann@example.com")));
        QCOMPARE(vm.currentUser()->providerKey, std::optional<qint64>(1));
        const auto doc = w.read(QStringLiteral("users/") + w.auth->currentUser()->uid);
        QCOMPARE(sortedKeys(doc->data), sixKeys);
    }

    void refusedLoginKeepsTheFields()
    {
        World w(true);
        w.scripted->setNextError(ScriptedAuth::Operation::signIn, SessionScriptedAuth::error(cloud::AuthErrorCode::WrongPassword,
                                                          QStringLiteral("The password is invalid.")));
        UserVM vm;
        vm.formFields()->setEmail(QStringLiteral("ann@example.com"));
        vm.formFields()->setPassword(QStringLiteral("secret1"));
        SignInForm(&vm).submit();
        QTRY_VERIFY(vm.alert()->isShown());
        QTRY_VERIFY(!vm.isLoading());
        QCOMPARE(vm.alert()->title(), QStringLiteral("Error"));
        QCOMPARE(vm.alert()->message(), QStringLiteral("The password is invalid."));
        QCOMPARE(vm.formFields()->email(), QStringLiteral("ann@example.com"));
        QVERIFY(w.hasLine(QStringLiteral(
            "User Login - Failed: Error Domain=FIRAuthErrorDomain Code=17009 \"The password is invalid.\"")));
    }

    void resetPasswordSendsTheTrimmedAddress()
    {
        World w(true);
        UserVM vm;
        vm.formFields()->setEmail(QStringLiteral("\tann@example.com "));
        std::optional<bool> sent;
        ResetPasswordState(&vm).sendResetLink([&](bool ok) { sent = ok; });
        QTRY_VERIFY(sent.has_value());
        QVERIFY(*sent);
        QCOMPARE(w.scripted->calls().size(), 1);
        QCOMPARE(w.scripted->calls().constFirst().operation, ScriptedAuth::Operation::sendPasswordReset);
        QCOMPARE(w.scripted->calls().constFirst().email, QStringLiteral("ann@example.com"));
        QVERIFY(w.hasLine(QStringLiteral("Reset Password - Send Request - Success")));

        w.scripted->setNextError(ScriptedAuth::Operation::sendPasswordReset, SessionScriptedAuth::error(cloud::AuthErrorCode::UserNotFound, QStringLiteral("No such user.")));
        sent.reset();
        ResetPasswordState(&vm).sendResetLink([&](bool ok) { sent = ok; });
        QTRY_VERIFY(sent.has_value());
        QVERIFY(!*sent);
        QVERIFY(vm.alert()->isShown());
        QCOMPARE(vm.alert()->message(), QStringLiteral("No such user."));
        QVERIFY(w.hasLine(QStringLiteral("Reset Password - Send Request - Failed: No such user.")));
    }

    // ------------------------------------------------------------------ sign-up log

    void signUpLogReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid");
        QTest::newRow("success") << validReply << 200 << true;
        QTest::newRow("status not examined") << validReply << 500 << true;
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":{}})") << 200 << false;
        QTest::newRow("success false") << QByteArray(R"({"success":false,"data":{}})") << 200 << false;
        QTest::newRow("data a list") << QByteArray(R"({"success":true,"data":[]})") << 200 << false;
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 200 << false;
        QTest::newRow("not json") << QByteArray("<html>") << 200 << false;
        QTest::newRow("empty") << QByteArray() << 200 << false;
    }
    void signUpLogReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(bool, valid);
        World w(true);
        w.reply = reply;
        w.status = QHttpServerResponder::StatusCode(status);
        UserVM vm;
        std::optional<std::optional<cloud::Error>> outcome;
        vm.sendUserSignUpLog(std::nullopt, QString(), std::nullopt, [&](const std::optional<cloud::Error> &e) { outcome = e; });
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(w.signUpLogs.size(), 1);
        QCOMPARE(w.signUpLogs.constFirst(), (QJsonObject{{QStringLiteral("name"), QStringLiteral("Lumo User")},
                                                         {QStringLiteral("email"), QStringLiteral("Email Unavailable")},
                                                         {QStringLiteral("phone"), QStringLiteral("00000")}}));
        if (valid) {
            QVERIFY(!outcome->has_value());
            QCOMPARE(w.lines, QStringList{QStringLiteral(
                                  "[UserVM] - User SignUp Log - Success - name: Lumo User, email: Email Unavailable, phone: 00000")});
        } else {
            QCOMPARE(*outcome, std::optional(cloud::Error{QStringLiteral("InvalidUserSignUpLogResponse"), 0, {}}));
            QCOMPARE(w.lines, QStringList{QStringLiteral("[UserVM] - User SignUp Log - Invalid Response")});
        }
    }

    void signUpLogTransportError()
    {
        World w(true);
        w.server.disconnect();
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        AppConfig::set(AppConfig::storyBackendBaseUrl, QStringLiteral("http://127.0.0.1:%1").arg(port));
        UserVM vm;
        std::optional<std::optional<cloud::Error>> outcome;
        vm.sendUserSignUpLog(QStringLiteral("Ann"), std::nullopt, QStringLiteral("123"),
                             [&](const std::optional<cloud::Error> &e) { outcome = e; });
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(outcome->has_value());
        QCOMPARE(w.lines.size(), 1);
        QVERIFY(w.lines.constFirst().startsWith(QStringLiteral("[UserVM] - User SignUp Log - Error: ")));
    }

    // A sign-up log answered a byte at a time ends at its deadline (the silence it never
    // reaches is far off): a time-out, the connection closed.
    void signUpLogEndsAtItsDeadline()
    {
        using namespace std::chrono_literals;
        World w(true);
        const testsupport::SharedJsonClient client(JsonClient::Timeouts{60000ms, 120000ms, 300ms});
        HostileHttpServer backend;
        QVERIFY(backend.listen());
        backend.setDefaultAnswer(HostileHttpServer::streamed("{\"success\":true,\"data\":{\"pad\":\"", ' ', -1, {}, 100));
        AppConfig::set(AppConfig::storyBackendBaseUrl, backend.url().toString());
        UserVM vm;
        std::optional<std::optional<cloud::Error>> outcome;
        vm.sendUserSignUpLog(QStringLiteral("Ann"), std::nullopt, QStringLiteral("123"),
                             [&](const std::optional<cloud::Error> &e) { outcome = e; });
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(outcome->has_value());
        QCOMPARE((*outcome)->localizedDescription, QStringLiteral("The request timed out."));
        QCOMPARE(w.lines, QStringList{QStringLiteral("[UserVM] - User SignUp Log - Error: ") + (*outcome)->description()});
        QVERIFY(QTest::qWaitFor([&] { return backend.openConnections() == 0; }, 10000));
    }

    // ------------------------------------------------------------------ nonce

    void nonceFromTheAlphabet()
    {
        const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._");
        QCOMPARE(alphabet.size(), 64);
        for (int i = 0; i < 20; ++i) {
            const QString nonce = UserVM::randomNonceString(32);
            QCOMPARE(nonce.size(), 32);
            for (QChar c : nonce)
                QVERIFY(alphabet.contains(c));
            QVERIFY(!nonce.contains(u'W'));
        }
        QCOMPARE(UserVM::randomNonceString(0), QString());
    }

    void nonceSkipsHighBytesInWholeBatches()
    {
        // One batch of bytes all at 64 or more, then the counting bytes 0, 1, 2, ...
        int drawn = 0;
        const QString nonce = UserVM::randomNonceString(20, [&]() -> quint8 {
            const int i = drawn++;
            return i < 16 ? quint8(64 + i * 12) : quint8(i - 16);
        });
        QCOMPARE(nonce, QStringLiteral("0123456789ABCDEFGHIJ"));
        QCOMPARE(drawn, 48); // every batch is drawn whole before use
        const QString last = UserVM::randomNonceString(1, [] { return quint8(63); });
        QCOMPARE(last, QStringLiteral("_"));
        QCOMPARE(UserVM::randomNonceString(1, [] { return quint8(32); }), QStringLiteral("X"));
    }

    void sha256Digest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QString() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << "abc" << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    }
    void sha256Digest()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(UserVM::sha256(text), digest);
    }

    // ------------------------------------------------------------------ Apple and Google

    void appleSignInCreatesTheDocument()
    {
        World w(true);
        w.scripted->setNextResult(ScriptedAuth::Operation::signInWithCredential, {cloud::User{QStringLiteral("apple-1"), QStringLiteral("ann@privaterelay.example"), false, {},
                                {QStringLiteral("apple.com")}}, true});
        showWindow();
        UserVM vm;
        vm.signInWithApple();
        QCOMPARE(w.apple->requests.size(), 1);
        const AppleSignInProvider::Request request = w.apple->requests.constFirst();
        QCOMPARE(request.scopes, (QList{AppleSignInProvider::Scope::fullName, AppleSignInProvider::Scope::email}));
        QVERIFY(vm.currentNonce());
        const QString nonce = *vm.currentNonce();
        QCOMPARE(nonce.size(), 32);
        QCOMPARE(request.hashedNonce, UserVM::sha256(nonce));
        QCOMPARE(request.hashedNonce.size(), 64);
        QCOMPARE(request.presenter, m_window.get());
        QTRY_VERIFY(vm.isLoading());

        w.apple->answer(providerTokens("apple-identity-token", std::nullopt, QStringLiteral("Ann Lee")));
        QVERIFY(!vm.currentNonce());
        QCOMPARE(vm.formFields()->name(), QStringLiteral("Ann Lee"));
        QTRY_VERIFY(vm.currentUser());
        QCOMPARE(w.credentials().size(), 1);
        const cloud::AuthCredential credential = w.credentials().constFirst();
        QCOMPARE(credential.providerID, QStringLiteral("apple.com"));
        QCOMPARE(credential.idToken, QStringLiteral("apple-identity-token"));
        QCOMPARE(credential.rawNonce, nonce);

        const auto doc = w.read(QStringLiteral("users/apple-1"));
        QCOMPARE(sortedKeys(doc->data), sixKeys);
        QCOMPARE(doc->data.value(QStringLiteral("name")), cloud::Value(QStringLiteral("Ann Lee")));
        QCOMPARE(doc->data.value(QStringLiteral("email")), cloud::Value(QStringLiteral("ann@privaterelay.example")));
        QCOMPARE(doc->data.value(QStringLiteral("providerKey")), cloud::Value(qint64(2)));
        QCOMPARE(doc->data.value(QStringLiteral("providerName")), cloud::Value(QStringLiteral("signinWithApple")));
        QCOMPARE(vm.currentUser()->providerKey, std::optional<qint64>(2));
        QVERIFY(w.hasLine(QStringLiteral("User Login - Apple Login - Success: apple-1")));
        QTRY_COMPARE(w.signUpLogs.size(), 1);
        QCOMPARE(w.signUpLogs.constFirst().value(QStringLiteral("name")).toString(), QStringLiteral("Ann Lee"));
        QTRY_VERIFY(w.analytics->events.contains(QStringLiteral("user_logged_in")));
        QVERIFY(w.analytics->events.contains(QStringLiteral("sign_up")));
        QTRY_VERIFY(!vm.isLoading());

        // A repeated provider answer does nothing. (The account listener may still add its
        // own lines meanwhile; only sign-in lines count.)
        const auto signInLines = [&w] { return w.lines.filter(QStringLiteral("Login")); };
        const QStringList linesBefore = signInLines();
        w.apple->answer(providerTokens("apple-identity-token", std::nullopt, QStringLiteral("Other")));
        QTest::qWait(20);
        QCOMPARE(w.credentials().size(), 1);
        QCOMPARE(vm.formFields()->name(), QStringLiteral("Ann Lee"));
        QCOMPARE(signInLines(), linesBefore);
    }

    void appleSignInKeepsAnExistingDocument()
    {
        World w(true);
        w.scripted->setNextResult(ScriptedAuth::Operation::signInWithCredential, {cloud::User{QStringLiteral("apple-1"), QStringLiteral("ann@privaterelay.example"), false, {}, {}}, true});
        cloud::Map stored = accountDocument(QStringLiteral("apple-1"), QStringLiteral("ann@privaterelay.example"), 2);
        stored.insert(QStringLiteral("name"), QStringLiteral("Stored Name"));
        QVERIFY(w.write(QStringLiteral("users/apple-1"), stored));
        showWindow();
        UserVM vm;
        vm.formFields()->setName(QStringLiteral("Typed"));
        vm.signInWithApple();
        w.apple->answer(providerTokens("token", std::nullopt, std::nullopt)); // no full name shared
        QTRY_VERIFY(vm.currentUser());
        QCOMPARE(vm.formFields()->name(), QStringLiteral("Typed"));
        QCOMPARE(vm.currentUser()->name, std::optional<QString>(QStringLiteral("Stored Name")));
        QTest::qWait(50);
        QVERIFY(!w.analytics->events.contains(QStringLiteral("sign_up")));
        QVERIFY(w.signUpLogs.isEmpty());

        // Creation belongs to the sign-in: a document deleted later is not brought back.
        QVERIFY(w.remove(QStringLiteral("users/apple-1")));
        QTest::qWait(50);
        QVERIFY(!w.read(QStringLiteral("users/apple-1"))->exists);
        QVERIFY(!w.hasLineStartingWith(QStringLiteral("Store User Infromation")));
    }

    void undecodableDocumentIsNeverReplaced()
    {
        World w(true);
        w.scripted->setNextResult(ScriptedAuth::Operation::signInWithCredential, {cloud::User{QStringLiteral("g-1"), QStringLiteral("ann@gmail.example"), false, {}, {}}, true});
        cloud::Map stored = accountDocument(QStringLiteral("g-1"), QStringLiteral("ann@gmail.example"), 3);
        stored.insert(QStringLiteral("providerKey"), QStringLiteral("three"));
        QVERIFY(w.write(QStringLiteral("users/g-1"), stored));
        showWindow();
        UserVM vm;
        vm.signInWithGoogle();
        w.google->answer(providerTokens("google-id", QStringLiteral("google-access"), QStringLiteral("Ann")));
        QTRY_VERIFY(w.hasLineStartingWith(QStringLiteral("Fetch Current User - Failed: ")));
        QTest::qWait(50);
        QVERIFY(!vm.currentUser());
        QVERIFY(vm.hasLoadedCurrentUser());
        QVERIFY(!w.hasLine(QStringLiteral("Store User Infromation - Success")));
        QCOMPARE(w.read(QStringLiteral("users/g-1"))->data, stored);
    }

    void googleSignInCreatesTheDocument()
    {
        World w(true);
        w.scripted->setNextResult(ScriptedAuth::Operation::signInWithCredential, {cloud::User{QStringLiteral("g-1"), QStringLiteral("ann@gmail.example"), false, {}, {}}, true});
        showWindow();
        UserVM vm;
        vm.signInWithGoogle();
        QCOMPARE(w.google->presenters, QList<QWindow *>{m_window.get()});
        w.google->answer(providerTokens("google-id", QStringLiteral("google-access"), QStringLiteral("Ann Gee")));
        QTRY_VERIFY(vm.currentUser());
        const cloud::AuthCredential credential = w.credentials().constFirst();
        QCOMPARE(credential.providerID, QStringLiteral("google.com"));
        QCOMPARE(credential.idToken, QStringLiteral("google-id"));
        QCOMPARE(credential.accessToken, QStringLiteral("google-access"));
        const auto doc = w.read(QStringLiteral("users/g-1"));
        QCOMPARE(sortedKeys(doc->data), sixKeys);
        QCOMPARE(doc->data.value(QStringLiteral("name")), cloud::Value(QStringLiteral("Ann Gee")));
        QCOMPARE(doc->data.value(QStringLiteral("providerKey")), cloud::Value(qint64(3)));
        QCOMPARE(doc->data.value(QStringLiteral("providerName")), cloud::Value(QStringLiteral("signinWithGoogle")));
        QVERIFY(w.hasLine(QStringLiteral("User Login - Google Login - Success: g-1")));
    }

    void socialFailures_data()
    {
        QTest::addColumn<bool>("apple");
        QTest::addColumn<int>("answer"); // 0 provider error, 1 missing token, 2 bad UTF-8, 3 service refuses
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("alert");
        QTest::newRow("apple cancelled") << true << 0 << "Apple Sign-In failed: The user canceled." << false;
        QTest::newRow("apple no token") << true << 1 << "Error: Missing token or nonce." << false;
        QTest::newRow("apple token not utf-8") << true << 2 << "Error: Missing token or nonce." << false;
        QTest::newRow("apple refused") << true << 3 << "User Login - Apple Login - Failed: Invalid credential." << true;
        QTest::newRow("google cancelled") << false << 0 << "Google Sign-In failed: The user canceled." << false;
        QTest::newRow("google no token") << false << 1 << "Missing authentication tokens" << false;
        QTest::newRow("google refused") << false << 3 << "User Login - Google Login - Failed: Invalid credential." << true;
    }
    void socialFailures()
    {
        QFETCH(bool, apple);
        QFETCH(int, answer);
        QFETCH(QString, line);
        QFETCH(bool, alert);
        World w(true);
        w.scripted->setNextError(ScriptedAuth::Operation::signInWithCredential, SessionScriptedAuth::error(cloud::AuthErrorCode::InvalidCredential,
                                                          QStringLiteral("Invalid credential.")));
        showWindow();
        UserVM vm;
        apple ? vm.signInWithApple() : vm.signInWithGoogle();
        QTRY_VERIFY(vm.isLoading());
        SignInProviderResult result;
        if (answer == 0)
            result = providerError(SignInProviderError::Canceled, QStringLiteral("The user canceled."));
        else if (answer == 2)
            result = providerTokens(QByteArray("\xff\xfe"), QStringLiteral("a"), std::nullopt);
        else if (answer == 3)
            result = providerTokens("token", QStringLiteral("a"), std::nullopt);
        apple ? w.apple->answer(result) : w.google->answer(result);
        QTRY_VERIFY(!vm.isLoading());
        QTRY_VERIFY(w.hasLine(line));
        QCOMPARE(vm.alert()->isShown(), alert);
        if (alert) {
            QCOMPARE(vm.alert()->title(), QStringLiteral("Error"));
            QCOMPARE(vm.alert()->message(), QStringLiteral("Invalid credential."));
        }
        QVERIFY(!vm.currentNonce());
        QVERIFY(!vm.currentUser());
    }

    void googleWithoutWindowDoesNothing()
    {
        World w(true);
        UserVM vm;
        vm.signInWithGoogle();
        QTest::qWait(20);
        QVERIFY(!vm.isLoading());
        QVERIFY(w.google->presenters.isEmpty());
        QCOMPARE(w.lines, QStringList{QStringLiteral("Unable to get root view controller")});
    }

    void desktopProvidersSayNotAvailable()
    {
        World w(true);
        SignInProviders::setApple(nullptr);
        SignInProviders::setGoogle(nullptr);
        showWindow();
        UserVM vm;
        vm.signInWithApple();
        QTRY_VERIFY(vm.alert()->isShown());
        QTRY_VERIFY(!vm.isLoading());
        QCOMPARE(vm.alert()->message(), QStringLiteral("Sign in with Apple is not available on this device."));
        QVERIFY(w.hasLine(QStringLiteral("Apple Sign-In failed: Sign in with Apple is not available on this device.")));
        vm.alert()->acknowledge();
        vm.signInWithGoogle();
        QTRY_VERIFY(vm.alert()->isShown());
        QCOMPARE(vm.alert()->message(), QStringLiteral("Sign in with Google is not available on this device."));
        QVERIFY(w.credentials().isEmpty());
    }

    // ------------------------------------------------------------------ model state

    // The stored settings are the settings layer's (UserDefaults); the user model only
    // reads the selected child through it.
    void storedSettingsFollowTheDefaults()
    {
        World w(true);
        UserVM vm;
        UserDefaults *defaults = UserDefaults::shared();
        QCOMPARE(vm.selectedChildAccountId(), QString());
        QCOMPARE(defaults->isOnboardingCompleted(), false);
        QCOMPARE(defaults->showWhatsNewScreenV2o0(), true);
        QSignalSpy onboarding(defaults, &UserDefaults::isOnboardingCompletedChanged);
        QSignalSpy whatsNew(defaults, &UserDefaults::showWhatsNewScreenV2o0Changed);
        QSignalSpy child(defaults, &UserDefaults::selectedChildAccountIdChanged);
        defaults->setIsOnboardingCompleted(true);
        QCOMPARE(onboarding.count(), 1);
        QVERIFY(defaults->isOnboardingCompleted());
        defaults->setShowWhatsNewScreenV2o0(false);
        QCOMPARE(whatsNew.count(), 1);
        QVERIFY(!UserDefaults::shared()->showWhatsNewScreenV2o0());
        vm.setSelectedChildAccountId(QStringLiteral("C-1"));
        QCOMPARE(child.count(), 1);
        QCOMPARE(defaults->selectedChildAccountId(), QStringLiteral("C-1"));
        QCOMPARE(onboarding.count(), 1); // one key's change notifies that key only
        vm.setSelectedChildAccountId(QString());
    }

    void everyAssignmentNotifies()
    {
        World w(true);
        UserVM vm;
        QSignalSpy name(vm.formFields(), &AccountFormFields::nameChanged);
        QSignalSpy tab(&vm, &UserVM::selectedTabChanged);
        vm.formFields()->setName(QStringLiteral("Ann"));
        vm.formFields()->setName(QStringLiteral("Ann"));
        vm.setSelectedTab(TabBarTab::storyLibrary);
        QCOMPARE(name.count(), 2);
        QCOMPARE(tab.count(), 1);
        QCOMPARE(vm.navigation()->property("selectedTab").value<Enums::TabBarTab>(), TabBarTab::storyLibrary);
        QVERIFY(!vm.property("userAccountProvider").isValid());
    }

    void qmlSeesTheSharedModel()
    {
        World w(true);
        UserVM vm;
        UserVM::setShared(&vm);
        Story story = Story::create();
        story.name = QStringLiteral("The Moon");
        vm.appendNavPath(NavPath::story(story, StoryCameFrom::myStories));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Lumotales
            QtObject {
                property bool loaded: UserVM.hasLoadedCurrentUser
                property int depth: UserVM.navigation.navPathCount
                property string storyName: UserVM.navigation.navPathCount > 0 ? UserVM.navigation.navPath[0].story.name : ""
                property int cameFrom: UserVM.navigation.navPathElement(0).cameFrom
                property string terms: OutgoingLinks.termsOfUseURL.toString()
                function typeName(n) { UserVM.formFields.name = n }
            }
        )", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("loaded").toBool(), true);
        QCOMPARE(object->property("depth").toInt(), 1);
        QCOMPARE(object->property("storyName").toString(), QStringLiteral("The Moon"));
        QCOMPARE(object->property("cameFrom").toInt(), int(StoryCameFrom::myStories));
        QCOMPARE(object->property("terms").toUrl(), Validators::termsOfUseURL());
        QMetaObject::invokeMethod(object.get(), "typeName", Q_ARG(QVariant, QStringLiteral("Ann")));
        QCOMPARE(vm.formFields()->name(), QStringLiteral("Ann"));
        vm.navigation()->truncateNavPath(0);
        QCOMPARE(object->property("depth").toInt(), 0);
        UserVM::setShared(nullptr);
    }

    void setLoadingIsAlwaysQueued()
    {
        World w(true);
        UserVM vm;
        vm.setLoading(true);
        QVERIFY(!vm.isLoading());
        QTRY_VERIFY(vm.isLoading());
        vm.setLoading(false);
        QVERIFY(vm.isLoading());
        QTRY_VERIFY(!vm.isLoading());
    }

    void storyLanguage()
    {
        World w(true);
        UserVM vm;
        std::optional<bool> done;
        vm.updateStoryLanguage(StoryLanguage::ukrainian, [&](bool ok) { done = ok; });
        QCOMPARE(done, std::optional<bool>(false));

        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com")));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        done.reset();
        vm.updateStoryLanguage(StoryLanguage::ukrainian, [&](bool ok) { done = ok; });
        QTRY_VERIFY(done.has_value());
        QVERIFY(*done);
        const auto doc = w.read(QStringLiteral("users/u1"));
        QCOMPARE(doc->data.value(QStringLiteral("storyLanguageKey")), cloud::Value(qint64(15)));
        QCOMPARE(doc->data.value(QStringLiteral("storyLanguageCode")), cloud::Value(QStringLiteral("uk")));
        QCOMPARE(doc->data.value(QStringLiteral("storyLanguageName")), cloud::Value(QStringLiteral("Ukrainian")));
        QVERIFY(w.hasLine(QStringLiteral("Update User  Story Language - Success")));
    }
};

QTEST_MAIN(TestUserVM)
#include "tst_uservm.moc"
