#include "LumotalesApp.h"
#include "platform/AppPaths.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"
#include "platform/cloud/embedded/SqliteDb.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace cloud;
using cloud::embedded::EmbeddedAuth;

namespace {

const QString kPassword = QStringLiteral("Moonlight-42");

struct ResultAnswer
{
    std::optional<AuthDataResult> result;
    std::optional<Error> error;
};

QStringList logLines;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines.append(message);
}

} // namespace

class TestAuth : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<EmbeddedAuth> m_auth;

    QString dataDir() const { return m_dir.path(); }

    std::unique_ptr<EmbeddedAuth> openAuth(bool fullHashCost = false) const
    {
        auto auth = std::make_unique<EmbeddedAuth>(embedded::accountsFile(dataDir()), embedded::outboxFolder(dataDir()));
        if (!fullHashCost)
            auth->useMinimumHashCostForTests();
        return auth;
    }

    static ResultAnswer waitResult(const std::function<void(AuthResultCallback)> &call)
    {
        ResultAnswer answer;
        bool done = false;
        call([&](const auto &result, const auto &error) {
            answer = {result, error};
            done = true;
        });
        if (done)
            qFatal("answered inside the call");
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qFatal("no answer");
        return answer;
    }

    static std::optional<Error> waitError(const std::function<void(AuthErrorCallback)> &call)
    {
        std::optional<Error> answer;
        bool done = false;
        call([&](const auto &error) {
            answer = error;
            done = true;
        });
        if (done)
            qFatal("answered inside the call");
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qFatal("no answer");
        return answer;
    }

    User createAccount(EmbeddedAuth &auth, const QString &email, const QString &password = kPassword)
    {
        const auto answer = waitResult([&](auto cb) { auth.createUser(email, password, cb); });
        if (!answer.result)
            qFatal("account not created: %s", qPrintable(answer.error->description()));
        return answer.result->user;
    }

    QStringList outboxFiles() const
    {
        return QDir(embedded::outboxFolder(dataDir())).entryList(QDir::Files, QDir::Name);
    }

    // The newest mail of the outbox and its action code.
    std::pair<QString, QString> lastMail() const
    {
        const QStringList files = outboxFiles();
        if (files.isEmpty())
            return {};
        QFile file(QDir(embedded::outboxFolder(dataDir())).filePath(files.last()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression codePattern(QStringLiteral("Action code: ([A-Za-z0-9]+)"));
        return {text, codePattern.match(text).captured(1)};
    }

    int applyCode(const QString &code, QString *output = nullptr, QStringList secrets = {})
    {
        QString text;
        QTextStream out(&text);
        const int rc = LumotalesApp::applyActionCode(code, out, [&](const QString &) {
            return secrets.isEmpty() ? QString() : secrets.takeFirst();
        });
        if (output)
            *output = text;
        return rc;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        AppPaths::setDataDir(m_dir.path());
        m_auth = openAuth();
    }

    void cleanup() { m_auth.reset(); }

    void createSignsInAndAnswersLater()
    {
        QSignalSpy changed(m_auth.get(), &Auth::currentUserChanged);
        QVERIFY(!m_auth->currentUser());
        const auto answer = waitResult([&](auto cb) { m_auth->createUser("Mia@Example.com", kPassword, cb); });
        QVERIFY(!answer.error);
        QVERIFY(answer.result->isNewUser);
        QCOMPARE(answer.result->user.uid.size(), 28);
        QCOMPARE(answer.result->user.email, std::optional<QString>("mia@example.com"));
        QVERIFY(!answer.result->user.isEmailVerified);
        QCOMPARE(m_auth->currentUser(), answer.result->user);
        QCOMPARE(changed.count(), 1);
    }

    void createRefusesBadInput_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");
        const QString badEmail = "The email address is badly formatted.";
        QTest::newRow("trailing blank") << "mia@example.com " << kPassword << 17008 << badEmail;
        QTest::newRow("words before the address") << "hi mia@example.com" << kPassword << 17008 << badEmail;
        QTest::newRow("line break after") << "mia@example.com\n" << kPassword << 17008 << badEmail;
        QTest::newRow("no top-level domain") << "mia@example" << kPassword << 17008 << badEmail;
        QTest::newRow("five characters") << "mia@example.com" << "12345" << 17026
                                         << "The password must be 6 characters long or more.";
        QTest::newRow("five emoji") << "mia@example.com" << QString::fromUtf8("🌙🌙🌙🌙🌙") << 17026
                                    << "The password must be 6 characters long or more.";
        QTest::newRow("taken, other case") << "TAKEN@example.com" << kPassword << 17007
                                           << "The email address is already in use by another account.";
    }

    void createRefusesBadInput()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, description);
        createAccount(*m_auth, "taken@example.com");
        QVERIFY(!m_auth->signOut());
        const auto answer = waitResult([&](auto cb) { m_auth->createUser(email, password, cb); });
        QVERIFY(answer.error);
        QCOMPARE(answer.error->domain, QStringLiteral("FIRAuthErrorDomain"));
        QCOMPARE(answer.error->code, code);
        QCOMPARE(answer.error->localizedDescription, description);
        QVERIFY(!m_auth->currentUser());
    }

    void sixCharacterPasswordOfBlanksIsAccepted()
    {
        QVERIFY(!waitResult([&](auto cb) { m_auth->createUser("blank@example.com", "      ", cb); }).error);
    }

    void passwordsAreStoredOnlyAsSaltedHashes()
    {
        m_auth = openAuth(true);
        qInstallMessageHandler(captureMessages);
        logLines.clear();
        createAccount(*m_auth, "a@example.com");
        createAccount(*m_auth, "b@example.com"); // same password, different hash
        QVERIFY(!waitError([&](auto cb) { m_auth->updatePassword(*m_auth->currentUser(), "Second-Secret-7", cb); }));
        QVERIFY(!waitError([&](auto cb) { m_auth->sendPasswordReset("a@example.com", cb); }));
        qInstallMessageHandler(nullptr);

        {
            embedded::SqliteDb db;
            QVERIFY(db.open(embedded::accountsFile(dataDir())));
            auto stmt = db.prepare("SELECT passwordHash FROM accounts ORDER BY email");
            QStringList hashes;
            while (stmt.step())
                hashes << stmt.columnText(0);
            QCOMPARE(hashes.size(), 2);
            // Argon2id at the interactive cost (64 MiB, 2 passes), with its own salt.
            for (const QString &hash : hashes)
                QVERIFY2(hash.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"), qPrintable(hash));
            QVERIFY(hashes[0] != hashes[1]);
        }
        // No password in any file of the data folder (database, its journal, mails) or log.
        QDirIterator it(dataDir(), QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY2(!bytes.contains(kPassword.toUtf8()), qPrintable(file.fileName()));
            QVERIFY2(!bytes.contains("Second-Secret-7"), qPrintable(file.fileName()));
            ++files;
        }
        QVERIFY(files >= 2);
        for (const QString &line : std::as_const(logLines))
            QVERIFY(!line.contains(kPassword) && !line.contains("Second-Secret-7"));
    }

    void sessionSurvivesARestart()
    {
        const User user = createAccount(*m_auth, "keep@example.com");
        m_auth.reset();
        m_auth = openAuth();
        QVERIFY(m_auth->currentUser());
        QCOMPARE(m_auth->currentUser()->uid, user.uid);
        QVERIFY(!m_auth->signOut());
        m_auth = openAuth();
        QVERIFY(!m_auth->currentUser());
    }

    void signInAnswers_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::newRow("right") << "sam@example.com" << kPassword << 0;
        QTest::newRow("right, other case") << "SAM@example.com" << kPassword << 0;
        QTest::newRow("wrong password") << "sam@example.com" << "Moonlight-43" << 17009;
        QTest::newRow("unknown") << "nobody@example.com" << kPassword << 17011;
        QTest::newRow("trailing blank") << "sam@example.com " << kPassword << 17008;
    }

    void signInAnswers()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, code);
        const User user = createAccount(*m_auth, "sam@example.com");
        QVERIFY(!m_auth->signOut());
        const auto answer = waitResult([&](auto cb) { m_auth->signIn(AuthCredential::emailPassword(email, password), cb); });
        QCOMPARE(answer.error ? answer.error->code : 0, code);
        if (code == 0) {
            QCOMPARE(answer.result->user.uid, user.uid);
            QVERIFY(!answer.result->isNewUser);
            QCOMPARE(m_auth->currentUser()->uid, user.uid);
        } else {
            QVERIFY(!m_auth->currentUser());
        }
    }

    void providerTokensAreRefused_data()
    {
        QTest::addColumn<AuthCredential>("credential");
        QTest::newRow("apple") << AuthCredential::apple("header.payload.signature", "nonce", QString("Mia"));
        QTest::newRow("google") << AuthCredential::google("id-token", "access-token");
    }

    void providerTokensAreRefused()
    {
        QFETCH(AuthCredential, credential);
        const auto answer = waitResult([&](auto cb) { m_auth->signIn(credential, cb); });
        QVERIFY(answer.error);
        QCOMPARE(answer.error->code, int(AuthErrorCode::OperationNotAllowed));
        QVERIFY(answer.error->localizedDescription.contains("cannot check"));
        QVERIFY(!m_auth->currentUser());
    }

    // The command a mail gives runs as written, whatever the program's and the data folder's
    // names hold: a shell gets back exactly the words it was made of.
    void mailCommandRunsAsWritten_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "lumo" << "prog";
        QTest::newRow("space") << "bedtime stories" << "prog";
        QTest::newRow("quotes") << "it's \"here\"" << "prog";
        QTest::newRow("shell characters") << "$HOME `x` ; & | * ~ (a)" << "prog";
        QTest::newRow("program in a folder with a space") << "lumo" << "my apps/prog";
    }

    void mailCommandRunsAsWritten()
    {
        QFETCH(QString, folder);
        QFETCH(QString, program);
        const QString data = QDir(dataDir()).filePath(folder);
        const QString programPath = QDir(dataDir()).filePath(program);
        QVERIFY(QDir().mkpath(QFileInfo(programPath).absolutePath()));
        // The "program" prints each argument on a line of its own.
        QFile script(programPath);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        EmbeddedAuth auth(embedded::accountsFile(data), embedded::outboxFolder(data));
        auth.useMinimumHashCostForTests();
        auth.setCommandProgram(programPath);
        const User user = createAccount(auth, "ada@example.com");
        QVERIFY(!waitError([&](auto cb) { auth.sendEmailVerification(user, cb); }));
        const QStringList mails = QDir(embedded::outboxFolder(data)).entryList(QDir::Files);
        QCOMPARE(mails.size(), 1);
        QFile mail(QDir(embedded::outboxFolder(data)).filePath(mails.first()));
        QVERIFY(mail.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(mail.readAll());
        const QRegularExpressionMatch command = QRegularExpression(QStringLiteral("\\n    ([^\\r\\n]+)\\r\\n")).match(text);
        QVERIFY(command.hasMatch());
        const QString code = QRegularExpression(QStringLiteral("Action code: ([A-Za-z0-9]+)")).match(text).captured(1);
        QVERIFY(!code.isEmpty());

        QProcess shell;
        shell.setWorkingDirectory(QDir::rootPath());
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command.captured(1)});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        const QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(words, (QStringList{"--data-dir", QDir(data).absolutePath(), "--apply-action-code", code}));
    }

    void verificationThroughTheOutbox()
    {
        const User user = createAccount(*m_auth, "ava@example.com");
        QVERIFY(!waitError([&](auto cb) { m_auth->sendEmailVerification(user, cb); }));
        QCOMPARE(outboxFiles().size(), 1);
        QVERIFY(!outboxFiles().first().contains("ava"));
        const auto [mail, code] = lastMail();
        QVERIFY(mail.contains("To: <ava@example.com>"));
        QVERIFY(mail.contains("    lumotales --data-dir " + dataDir() + " --apply-action-code " + code + "\r\n"));
        QCOMPARE(code.size(), 24);
        // The code is kept only as a hash.
        QFile db(embedded::accountsFile(dataDir()));
        QVERIFY(db.open(QIODevice::ReadOnly));
        QVERIFY(!db.readAll().contains(code.toUtf8()));

        QString output;
        QCOMPARE(applyCode(code, &output), 0);
        QVERIFY2(output.contains("Verified the email address ava@example.com"), qPrintable(output));
        QVERIFY(!output.contains(code));
        QVERIFY(!m_auth->currentUser()->isEmailVerified); // until reloaded
        QVERIFY(!waitError([&](auto cb) { m_auth->reload(user, cb); }));
        QVERIFY(m_auth->currentUser()->isEmailVerified);

        // A code works once.
        QCOMPARE(applyCode(code, &output), 1);
        QVERIFY(output.contains("The action code is invalid."));
        QCOMPARE(applyCode("not-a-code", &output), 1);
    }

    void passwordResetThroughTheOutboxEndsSessions()
    {
        const User user = createAccount(*m_auth, "leo@example.com");
        QVERIFY(!waitError([&](auto cb) { m_auth->sendPasswordReset("leo@example.com", cb); }));
        QCOMPARE(waitError([&](auto cb) { m_auth->sendPasswordReset("ghost@example.com", cb); })->code, 17011);
        const QString code = lastMail().second;
        QVERIFY(!code.isEmpty());

        QString output;
        QCOMPARE(applyCode(code, &output, {"Starlight-9", "Starlight-0"}), 1); // mismatch
        QVERIFY(output.contains("do not match"));
        QCOMPARE(applyCode(code, &output, {"short", "short"}), 1);
        QVERIFY(output.contains("The password must be 6 characters long or more."));
        QCOMPARE(applyCode(code, &output, {"Starlight-9", "Starlight-9"}), 0);
        QVERIFY(output.contains("Changed the password of leo@example.com"));

        // The app's session was revoked: reload reports an expired sign-in and ends it.
        QSignalSpy changed(m_auth.get(), &Auth::currentUserChanged);
        const auto error = waitError([&](auto cb) { m_auth->reload(user, cb); });
        QVERIFY(error);
        QCOMPARE(error->code, 17021);
        QCOMPARE(error->localizedDescription,
                 QStringLiteral("The user's credential is no longer valid. The user must sign in again."));
        QVERIFY(!m_auth->currentUser());
        QCOMPARE(changed.count(), 1);

        QCOMPARE(waitResult([&](auto cb) { m_auth->signIn("leo@example.com", kPassword, cb); }).error->code, 17009);
        QVERIFY(!waitResult([&](auto cb) { m_auth->signIn("leo@example.com", "Starlight-9", cb); }).error);
    }

    void emailChangesOnlyWhenItsCodeIsApplied()
    {
        const User user = createAccount(*m_auth, "old@example.com");
        createAccount(*m_auth, "other@example.com");
        QVERIFY(!waitResult([&](auto cb) { m_auth->signIn("old@example.com", kPassword, cb); }).error);

        QCOMPARE(waitError([&](auto cb) { m_auth->sendEmailVerificationBeforeUpdatingEmail(user, "other@example.com", cb); })->code,
                 17007);
        QCOMPARE(waitError([&](auto cb) { m_auth->sendEmailVerificationBeforeUpdatingEmail(user, "new@", cb); })->code, 17008);
        QVERIFY(!waitError([&](auto cb) { m_auth->sendEmailVerificationBeforeUpdatingEmail(user, "new@example.com", cb); }));
        const auto [mail, code] = lastMail();
        QVERIFY(mail.contains("To: <new@example.com>"));

        QVERIFY(!waitError([&](auto cb) { m_auth->reload(user, cb); }));
        QCOMPARE(m_auth->currentUser()->email, std::optional<QString>("old@example.com"));

        QString output;
        QCOMPARE(applyCode(code, &output), 0);
        QVERIFY(output.contains("to new@example.com"));
        // Signed out by the change; the new address signs in, verified.
        QCOMPARE(waitError([&](auto cb) { m_auth->reload(user, cb); })->code, 17021);
        QCOMPARE(waitResult([&](auto cb) { m_auth->signIn("old@example.com", kPassword, cb); }).error->code, 17011);
        const auto answer = waitResult([&](auto cb) { m_auth->signIn("new@example.com", kPassword, cb); });
        QVERIFY(!answer.error);
        QCOMPARE(answer.result->user.uid, user.uid);
        QVERIFY(answer.result->user.isEmailVerified);
    }

    void reauthenticationRefusesAnotherAccount()
    {
        createAccount(*m_auth, "first@example.com");
        const User second = createAccount(*m_auth, "second@example.com", "Second-pass");

        auto reauth = [&](const AuthCredential &credential) {
            return waitResult([&](auto cb) { m_auth->reauthenticate(second, credential, cb); });
        };
        QCOMPARE(reauth(AuthCredential::emailPassword("first@example.com", kPassword)).error->code, 17024);
        QCOMPARE(reauth(AuthCredential::emailPassword("nobody@example.com", kPassword)).error->code, 17024);
        QCOMPARE(reauth(AuthCredential::emailPassword("second@example.com", kPassword)).error->code, 17009);
        QCOMPARE(reauth(AuthCredential::google("t", "a")).error->code, int(AuthErrorCode::OperationNotAllowed));
        const auto ok = reauth(AuthCredential::emailPassword("second@example.com", "Second-pass"));
        QVERIFY(!ok.error);
        QCOMPARE(ok.result->user.uid, second.uid);
        QCOMPARE(m_auth->currentUser()->uid, second.uid);
    }

    void updatePasswordKeepsThisSession()
    {
        const User user = createAccount(*m_auth, "pat@example.com");
        QCOMPARE(waitError([&](auto cb) { m_auth->updatePassword(user, "12345", cb); })->code, 17026);
        QVERIFY(!waitError([&](auto cb) { m_auth->updatePassword(user, "Brand-new-1", cb); }));
        QVERIFY(!waitError([&](auto cb) { m_auth->reload(user, cb); }));
        QVERIFY(!m_auth->signOut());
        QCOMPARE(waitResult([&](auto cb) { m_auth->signIn("pat@example.com", kPassword, cb); }).error->code, 17009);
        QVERIFY(!waitResult([&](auto cb) { m_auth->signIn("pat@example.com", "Brand-new-1", cb); }).error);
    }

    void deletionEndsTheSessionHereAndElsewhere()
    {
        const User user = createAccount(*m_auth, "gone@example.com");
        auto elsewhere = openAuth(); // a second process on the same data
        QCOMPARE(elsewhere->currentUser()->uid, user.uid);

        QSignalSpy changed(m_auth.get(), &Auth::currentUserChanged);
        QVERIFY(!waitError([&](auto cb) { m_auth->deleteUser(user, cb); }));
        QVERIFY(!m_auth->currentUser());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(waitError([&](auto cb) { m_auth->reload(user, cb); })->code, 17021);
        QCOMPARE(waitResult([&](auto cb) { m_auth->signIn("gone@example.com", kPassword, cb); }).error->code, 17011);

        const auto error = waitError([&](auto cb) { elsewhere->reload(user, cb); });
        QCOMPARE(error->code, 17021);
        QVERIFY(!elsewhere->currentUser());
        QVERIFY(!openAuth()->currentUser());
    }

    void signOutEndsTheOtherInstancesSessionAtItsNextCheck()
    {
        const User user = createAccount(*m_auth, "shared@example.com");
        auto elsewhere = openAuth(); // another instance on the same data folder
        QCOMPARE(elsewhere->currentUser()->uid, user.uid);
        QVERIFY(!waitError([&](auto cb) { elsewhere->reload(user, cb); }));

        QVERIFY(!m_auth->signOut());
        QSignalSpy changed(elsewhere.get(), &Auth::currentUserChanged);
        QCOMPARE(waitError([&](auto cb) { elsewhere->reload(user, cb); })->code, 17021);
        QVERIFY(!elsewhere->currentUser());
        QCOMPARE(changed.count(), 1);

        // A session that ended elsewhere takes no newer one with it.
        const User other = createAccount(*m_auth, "next@example.com");
        auto stale = openAuth();
        QCOMPARE(stale->currentUser()->uid, other.uid);
        QVERIFY(!m_auth->signOut());
        QVERIFY(!waitResult([&](auto cb) { m_auth->signIn("shared@example.com", kPassword, cb); }).error);
        QCOMPARE(waitError([&](auto cb) { stale->reload(other, cb); })->code, 17021);
        QCOMPARE(openAuth()->currentUser()->uid, user.uid);
    }

    // Changes of the signed-in account made elsewhere (the terminal, another instance on
    // the same data folder) are told as they happen; other commits are not.
    void changesElsewhereAreTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("told");
        QTest::newRow("address verified from the terminal") << "verify" << true;
        QTest::newRow("address changed from the terminal") << "changeEmail" << true;
        QTest::newRow("password reset from the terminal") << "reset" << true;
        QTest::newRow("signed out in another instance") << "signOut" << true;
        QTest::newRow("deleted in another instance") << "delete" << true;
        QTest::newRow("a mail sent for another account") << "otherMail" << false;
    }
    void changesElsewhereAreTold()
    {
        QFETCH(QString, change);
        QFETCH(bool, told);
        createAccount(*m_auth, "bo@example.com");
        auto elsewhere = openAuth();
        if (change == u"otherMail")
            createAccount(*elsewhere, "kim@example.com");
        QVERIFY(!waitResult([&](auto cb) { elsewhere->signIn("bo@example.com", kPassword, cb); }).error);
        const User user = *elsewhere->currentUser();
        // Nothing is told while nothing changes.
        QTest::qWait(100);
        QSignalSpy spy(m_auth.get(), &Auth::accountChangedElsewhere);
        const int checksBefore = m_auth->otherConnectionChecks();

        if (change == u"verify" || change == u"changeEmail" || change == u"reset") {
            if (change == u"verify")
                QVERIFY(!waitError([&](auto cb) { elsewhere->sendEmailVerification(user, cb); }));
            else if (change == u"changeEmail")
                QVERIFY(!waitError([&](auto cb) { elsewhere->sendEmailVerificationBeforeUpdatingEmail(user, "bo2@example.com", cb); }));
            else
                QVERIFY(!waitError([&](auto cb) { elsewhere->sendPasswordReset("bo@example.com", cb); }));
            // Sending the mail changes nothing of the account.
            QTRY_VERIFY(m_auth->otherConnectionChecks() > checksBefore);
            QTest::qWait(100);
            QCOMPARE(spy.count(), 0);
            QCOMPARE(applyCode(lastMail().second, nullptr, {"Starlight-9", "Starlight-9"}), 0);
        } else if (change == u"signOut") {
            QVERIFY(!elsewhere->signOut());
        } else if (change == u"delete") {
            QVERIFY(!waitError([&](auto cb) { elsewhere->deleteUser(user, cb); }));
        } else {
            QVERIFY(!waitError([&](auto cb) { elsewhere->sendPasswordReset("kim@example.com", cb); }));
        }

        if (told) {
            QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
        } else {
            QTRY_VERIFY(m_auth->otherConnectionChecks() > checksBefore);
            QTest::qWait(100);
            QCOMPARE(spy.count(), 0);
        }
        if (change == u"verify") {
            // The reload brings the change in; nothing more is told.
            QVERIFY(!m_auth->currentUser()->isEmailVerified);
            QVERIFY(!waitError([&](auto cb) { m_auth->reload(user, cb); }));
            QVERIFY(m_auth->currentUser()->isEmailVerified);
        }
    }

    void operationsOnAUserWhoIsNotSignedInFail()
    {
        const User user = createAccount(*m_auth, "idle@example.com");
        QVERIFY(!m_auth->signOut());
        QCOMPARE(waitError([&](auto cb) { m_auth->sendEmailVerification(user, cb); })->code, 17021);
        QCOMPARE(waitError([&](auto cb) { m_auth->deleteUser(user, cb); })->code, 17021);
        QVERIFY(!waitResult([&](auto cb) { m_auth->signIn("idle@example.com", kPassword, cb); }).error);
    }

    void destroyedClientDropsPendingAnswers()
    {
        bool called = false;
        m_auth->createUser("late@example.com", kPassword, [&](const auto &, const auto &) { called = true; });
        m_auth.reset(); // waits for the hash job, drops its answer
        QTest::qWait(50);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
