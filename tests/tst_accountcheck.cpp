#include "UserVM.h"

#include "Auth/SignInForms.h"

#include "Shell/PendingWork.h"
#include "platform/AppPaths.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "support/AccountWorld.h"
#include "support/StoreHelpers.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSettings>

#include "Services/Logging.h"

class TestAccountCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataDir;

private Q_SLOTS:
    void initTestCase()
    {
        AppPaths::setDataDir(m_dataDir.path());
        g_previous = qInstallMessageHandler(captureLines);
        // The lines that name a person (an e-mail address, a name) appear at debug level only.
        QLoggingCategory::setFilterRules(QStringLiteral("lumotales.*.debug=true"));
    }

    // ------------------------------------------------------------------ account check

    // By default the app's categories write no debug lines, and the lines of the check leave
    // the address out.
    void addressesOnlyAtDebugLevel()
    {
        QLoggingCategory::setFilterRules(QString());
        const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QStringLiteral("lumotales.*.debug=true")); });
        QVERIFY(!lcAuth().isDebugEnabled());
        QVERIFY(lcAuth().isInfoEnabled());
        QVERIFY(!lcData().isDebugEnabled());

        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("new@example.com"), true));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("old@example.com"), 1)));
        UserVM vm;
        QTRY_VERIFY(vm.currentUser());
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(vm.isAccountVerified());
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(w.hasLine(QStringLiteral("checkAndUpdateUserInfoEmailAddress - email address is different")));
        QVERIFY(w.hasLine(QStringLiteral("Reload User - Success")));
        for (const QString &line : std::as_const(w.lines))
            QVERIFY2(!line.contains(u'@'), qPrintable(line));
    }

    void socialAccountCountsAsVerified()
    {
        World w(true);
        w.signIn({QStringLiteral("g-1"), QStringLiteral("ann@gmail.example"), false, {}, {}});
        QVERIFY(w.write(QStringLiteral("users/g-1"), accountDocument(QStringLiteral("g-1"), QStringLiteral("ann@gmail.example"), 3)));
        UserVM vm;
        QTRY_VERIFY(vm.currentUser());
        w.lines.clear();
        vm.checkAccountVerificationAndEmailChanges();
        QVERIFY(vm.isVerifyingAccount());
        QTRY_VERIFY(vm.isAccountVerified());
        QVERIFY(!vm.isVerifyingAccount());
        QCOMPARE(w.lines, (QStringList{QStringLiteral("Reload User - Success: ann@gmail.example"),
                                       QStringLiteral("Check Account Verification and Check Email Changes - Account - Not Verified"),
                                       QStringLiteral("Check Account Verification - Social Login User - Vefified")}));
    }

    void emailAccountVerifiesThenSyncsItsAddress()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com")));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        UserVM vm;
        QTRY_VERIFY(vm.currentUser());

        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(!vm.isVerifyingAccount());
        QVERIFY(!vm.isAccountVerified());
        QVERIFY(w.hasLine(QStringLiteral("Check Account Verification - Email Login User - Not Verified")));

        // Verified, and the address changed elsewhere: verified at this check, synced at the next.
        w.scripted->setCurrentUser(emailUser(QStringLiteral("u1"), QStringLiteral("new@example.com"), true));
        w.lines.clear();
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(vm.isAccountVerified());
        QVERIFY(!vm.isVerifyingAccount());
        QCOMPARE(w.lines, (QStringList{QStringLiteral("Reload User - Success: new@example.com"),
                                       QStringLiteral("Check Account Verification and Check Email Changes - Account - Not Verified"),
                                       QStringLiteral("Check Account Verification - Email Login User - Vefified")}));

        w.lines.clear();
        QElapsedTimer clock;
        clock.start();
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(w.hasLine(QStringLiteral(
            "checkAndUpdateUserInfoEmailAddress - email address is different - New Email: new@example.com")));
        QVERIFY(!vm.isVerifyingAccount());
        QCOMPARE(vm.currentUser()->email, std::optional<QString>(QStringLiteral("ann@example.com")));
        QTRY_COMPARE_WITH_TIMEOUT(vm.currentUser()->email, std::optional<QString>(QStringLiteral("new@example.com")), 3000);
        QVERIFY(clock.elapsed() >= 1000);
        QVERIFY(w.hasLine(QStringLiteral("Save User Profile Email - Success")));
        QVERIFY(w.hasLine(QStringLiteral("Check Account Verification and Check Email Changes - Account - Verified")));

        w.lines.clear();
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(w.hasLine(QStringLiteral("checkAndUpdateUserInfoEmailAddress - email address is same: Email new@example.com")));
    }

    void expiredSessionSignsOutOneSecondLater()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        UserVM vm;
        QTRY_VERIFY(vm.currentUser());
        w.scripted->setNextError(ScriptedAuth::Operation::reload, SessionScriptedAuth::error(cloud::AuthErrorCode::UserTokenExpired,
                                                          QStringLiteral("The user's credential is no longer valid.")));
        w.lines.clear();
        QElapsedTimer clock;
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(w.hasLine(QStringLiteral("Check Account Verification and Check Email Changes - Failed - Couldn't load user data")));
        clock.start();
        QCOMPARE(w.lines, (QStringList{QStringLiteral("Reload User - Failed - Auth Error: The user's credential is no longer valid."),
                                       QStringLiteral("Reload User - Failed - Auth Error - automatically signing out the user"),
                                       QStringLiteral("Check Account Verification and Check Email Changes - Failed - Couldn't load user data")}));
        QVERIFY(!vm.isVerifyingAccount());
        QVERIFY(w.auth->currentUser());
        QTRY_VERIFY(vm.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!w.auth->currentUser(), 3000);
        QVERIFY(clock.elapsed() >= 900);
        QTRY_VERIFY(!vm.isLoading());
        QVERIFY(!vm.currentUser());
        QCOMPARE(w.lines.mid(3), (QStringList{QStringLiteral("Removed stored user details"), QStringLiteral("User Sign Out - Success")}));
    }

    void failedCheckClearsTheVerifyingFlag_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("lines");
        const QString stop = QStringLiteral("Check Account Verification and Check Email Changes - Failed - Couldn't load user data");
        QTest::newRow("nobody signed in") << false << QStringList{stop};
        QTest::newRow("reload fails") << true << QStringList{QStringLiteral("Reload User - Failed: Network error."), stop};
    }
    void failedCheckClearsTheVerifyingFlag()
    {
        QFETCH(bool, signedIn);
        QFETCH(QStringList, lines);
        World w(true);
        if (signedIn) {
            w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
            QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        }
        UserVM vm;
        QTRY_VERIFY(vm.hasLoadedCurrentUser());
        w.scripted->setNextError(ScriptedAuth::Operation::reload, SessionScriptedAuth::error(cloud::AuthErrorCode::NetworkError, QStringLiteral("Network error.")));
        w.lines.clear();
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(!vm.isVerifyingAccount());
        QCOMPARE(w.lines, lines);
        QVERIFY(!vm.isAccountVerified());
        QCOMPARE(w.auth->currentUser().has_value(), signedIn);
    }

    void verificationMail()
    {
        World w(true);
        UserVM vm;
        // Nobody signed in: refused at once, with one answer.
        QList<bool> answers;
        vm.sendEmailVerification([&](bool ok) { answers.append(ok); });
        QTest::qWait(20);
        QCOMPARE(answers, QList<bool>{false});
        QVERIFY(!vm.isLoading());
        QVERIFY(!vm.alert()->isShown());

        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com")));
        std::optional<bool> sent;
        vm.sendEmailVerification([&](bool ok) { sent = ok; });
        QTRY_VERIFY(sent.has_value());
        QVERIFY(*sent);
        QCOMPARE(vm.alert()->title(), QStringLiteral("Verification email sent successfully!"));
        QCOMPARE(vm.alert()->message(),
                 QStringLiteral("Please check your emails and click on the verification link in the email we've sent."));
        QVERIFY(vm.alert()->isShown());

        w.scripted->setNextError(ScriptedAuth::Operation::sendEmailVerification, SessionScriptedAuth::error(cloud::AuthErrorCode::TooManyRequests, QStringLiteral("Too many requests.")));
        sent.reset();
        vm.sendEmailVerification([&](bool ok) { sent = ok; });
        QTRY_VERIFY(sent.has_value());
        QVERIFY(!*sent);
        QCOMPARE(vm.alert()->title(), QStringLiteral("Error"));
        QVERIFY(w.hasLine(QStringLiteral("Send Email Verification - Failed: Too many requests.")));
        QTRY_VERIFY(!vm.isLoading());
    }

    // ------------------------------------------------------------------ sign-out

    void signOutLeavesNothingForTheNextAccount()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        UserVM vm;
        QTRY_VERIFY(vm.currentUser());
        vm.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(vm.isAccountVerified());
        Story story = Story::create();
        story.name = QStringLiteral("The Moon");
        vm.appendNavPath(NavPath::story(story, StoryCameFrom::myStories));
        vm.appendNavPath(NavPath::category(Category::create()));
        vm.setSelectedChildAccountId(QStringLiteral("C-1"));
        vm.setSelectedTab(TabBarTab::profile);
        vm.formFields()->setEmail(QStringLiteral("ann@example.com"));
        vm.formFields()->setPassword(QStringLiteral("secret1"));
        QCOMPARE(vm.navigation()->navPathCount(), 2);
        QCOMPARE(vm.navigation()->navPathElement(0).value(QStringLiteral("kind")).toString(), QStringLiteral("story"));

        vm.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(!w.auth->currentUser(), 3000);
        QVERIFY(!vm.currentUser());
        QCOMPARE(vm.navigation()->navPathCount(), 0);
        QVERIFY(!vm.userAccountListener());
        QCOMPARE(vm.selectedChildAccountId(), QString());
        QCOMPARE(UserDefaults::shared()->selectedChildAccountId(), QString());
        QCOMPARE(vm.selectedTab(), TabBarTab::storyLibrary);
        QVERIFY(!vm.isAccountVerified());
        QCOMPARE(vm.formFields()->email(), QString());
        QCOMPARE(vm.formFields()->password(), QString());
        QVERIFY(vm.hasLoadedCurrentUser());

        // A late change of the old document reaches nobody.
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("late@example.com"), 1)));
        QTest::qWait(50);
        QVERIFY(!vm.currentUser());

        // The next account sees only its own document.
        QVERIFY(w.write(QStringLiteral("users/u2"), accountDocument(QStringLiteral("u2"), QStringLiteral("bob@example.com"), 1)));
        w.scripted->setNextResult(ScriptedAuth::Operation::signIn, {emailUser(QStringLiteral("u2"), QStringLiteral("bob@example.com")), false});
        vm.formFields()->setEmail(QStringLiteral("bob@example.com"));
        vm.formFields()->setPassword(QStringLiteral("secret2"));
        SignInForm(&vm).submit();
        QTRY_VERIFY(vm.currentUser());
        QCOMPARE(vm.currentUser()->uid, std::optional<QString>(QStringLiteral("u2")));
        QCOMPARE(vm.navigation()->navPathCount(), 0);
    }

    void refusedSignOutKeepsTheAccount()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com")));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDocument(QStringLiteral("u1"), QStringLiteral("ann@example.com"), 1)));
        UserVM vm;
        QTRY_VERIFY(vm.currentUser());
        w.scripted->setSignOutError(SessionScriptedAuth::error(cloud::AuthErrorCode::InternalError, QStringLiteral("Keychain error.")));
        vm.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(w.hasLineStartingWith(QStringLiteral("User Sign Out - Failed: ")), 3000);
        QVERIFY(w.hasLine(QStringLiteral("User Sign Out - Failed: Error Domain=FIRAuthErrorDomain Code=17999 \"Keychain error.\"")));
        QTRY_VERIFY(!vm.isLoading());
        QVERIFY(vm.currentUser());
        QVERIFY(vm.userAccountListener());
    }

    // ------------------------------------------------------------------ at the exit

    // A step that waits its second still happens when the app ends first: the exit finishes
    // the pending work (as LumotalesApp::finish does) and the process is gone, and what it
    // left in the data folder shows whether the step ran.
    void waitingStepsHappenBeforeTheExit_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QString>("storedEmail");
        QTest::newRow("log out") << "logOut" << true << "old@example.com";
        QTest::newRow("session ended elsewhere, found at a check") << "sessionEnded" << true << "old@example.com";
        QTest::newRow("address sync") << "emailSync" << false << "ann@example.com";
    }
    void waitingStepsHappenBeforeTheExit()
    {
        QFETCH(QString, step);
        QFETCH(bool, signedOut);
        QFETCH(QString, storedEmail);
        World w(false);
        std::optional<bool> created;
        w.auth->createUser(QStringLiteral("ann@example.com"), QStringLiteral("secret1"),
                           [&](const auto &, const auto &error) { created = !error; });
        QTRY_VERIFY(created.has_value());
        QVERIFY(*created);
        const QString uid = w.auth->currentUser()->uid;
        QVERIFY(w.write(QStringLiteral("users/") + uid, accountDocument(uid, QStringLiteral("old@example.com"), 1)));
        // However long the machine stalls before the exit, the step's second can't run out.
        PendingWork::holdSteps(true);
        const auto release = qScopeGuard([] { PendingWork::holdSteps(false); });
        {
            UserVM vm;
            QTRY_VERIFY(vm.currentUser());
            vm.setSelectedChildAccountId(QStringLiteral("C-1"));
            if (step == u"logOut") {
                vm.signOut();
            } else if (step == u"sessionEnded") {
                // Another instance on the same data folder signs out; this one's next check
                // finds the session gone and signs out too.
                cloud::embedded::EmbeddedAuth elsewhere(cloud::embedded::accountsFile(w.dir.path()),
                                                        cloud::embedded::outboxFolder(w.dir.path()));
                QVERIFY(elsewhere.currentUser());
                QVERIFY(!elsewhere.signOut());
                vm.checkAccountVerificationAndEmailChanges();
                QTRY_VERIFY(w.hasLine(QStringLiteral("Reload User - Failed - Auth Error - automatically signing out the user")));
            } else {
                vm.setIsAccountVerified(true);
                vm.checkAccountVerificationAndEmailChanges();
                QTRY_VERIFY(w.hasLineStartingWith(QStringLiteral("checkAndUpdateUserInfoEmailAddress - email address is different")));
            }
            // The step still waits, so the exit is what runs it.
            QCOMPARE(PendingWork::waitingCount(), 1);
            PendingWork::finish();
            QCOMPARE(PendingWork::waitingCount(), 0);
        }
        // The model is gone with whatever still waited for it, as the process would be.
        const CloudClients next = makeEmbeddedClients(w.dir.path());
        QCOMPARE(next.auth->currentUser().has_value(), !signedOut);
        QCOMPARE(QSettings(w.dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
                     .value(QStringLiteral("selectedChildAccountId"))
                     .toString(),
                 signedOut ? QString() : QStringLiteral("C-1"));
        const std::optional<cloud::DocumentSnapshot> document =
            testsupport::readDocument(next.firestore.get(), QStringLiteral("users/") + uid);
        QVERIFY(document);
        QCOMPARE(document->data.value(QStringLiteral("email")), cloud::Value(storedEmail));
    }
};

QTEST_MAIN(TestAccountCheck)
#include "tst_accountcheck.moc"
