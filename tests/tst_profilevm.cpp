/*
 * Drives a ProfileVM through its name, e-mail, password and deletion operations and checks what
 * each one leaves behind. A test builds a World, with scripted sign-in for true and the embedded
 * service for false, seeds documents and files, shares a UserVM, then creates the ProfileVM and
 * brings it online. The operation reports through an Outcome, after which the test compares the
 * alert, the loading state, the printed lines, the documents and the files on disk. Tests share
 * process-wide state: the captured lines, the shared UserVM and UserDefaults, and the latest path
 * monitor. So the order of setup matters.
 */
#include "Profile/ProfileVM.h"

#include "Profile/AccountDeletion.h"
#include "Profile/Reauthentication.h"
#include "Services/StoryFiles.h"
#include "Shell/RootRoute.h"
#include "UserVM.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedStorage.h"
#include "support/AccountWorld.h"
#include "support/ScriptedPathMonitor.h"
#include "support/StoreHelpers.h"
#include "support/StrayEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

// The plugin is linked statically, so it has to be named here for the linker to keep it;
// screensReachTheModel() needs it for its "import Lumotales".
Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

using cloud::embedded::EmbeddedAuth;
using cloud::embedded::EmbeddedStorage;

namespace {

// Console lines of the profile and account categories, as printed.
QStringList g_profileLines;
// Kept apart from the profile lines so that a test can compare either list exactly, whatever the
// other category prints in the meantime.
QStringList g_authLines;

// Sorts messages by logging category and forwards nothing, so while it is installed a message of
// another category is dropped and does not reach the console.
void captureProfileLines(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Qt may hand over a message with no category; it belongs to neither list.
    if (!context.category)
        return;
    // The category is a C string, so its characters are compared and not its address. The match is
    // exact: a sub-category with a longer name would not be captured.
    if (qstrcmp(context.category, "lumotales.profile") == 0)
        g_profileLines.append(message);
    else if (qstrcmp(context.category, "lumotales.auth") == 0)
        g_authLines.append(message);
}

// Seven characters, so it passes the rule of at least six. It shares the prefix "secret" with
// "secret2" and "secret9", which lets one search for that prefix prove that none of the three was
// printed.
const QString password1 = QStringLiteral("secret1");

// Gives the error the domain of the authentication service, which the tests later expect in
// printed lines such as "Error Domain=FIRAuthErrorDomain Code=17014".
cloud::Error authError(int code, const QString &description)
{
    return SessionScriptedAuth::error(code, description);
}

// The address is the same for every user made here, so two rows of a table differ only in the uid
// and in the sign-in methods, which are what the choice of re-authentication looks at.
cloud::User socialUser(const QString &uid, const QStringList &providers)
{
    return {uid, QStringLiteral("ann@example.com"), true, {}, providers};
}

// An account document; providerKey left out when it is not valid.
cloud::Map accountDoc(const QString &uid, const QVariant &providerKey)
{
    // The one child, c1, is the child that the stories from story() point to through childId.
    cloud::Map doc{{QStringLiteral("uid"), uid},
                   {QStringLiteral("email"), QStringLiteral("ann@example.com")},
                   {QStringLiteral("name"), QStringLiteral("Ann")},
                   {QStringLiteral("children"),
                    cloud::List{cloud::Map{{QStringLiteral("id"), QStringLiteral("c1")}, {QStringLiteral("name"), QStringLiteral("Kim")}}}},
                   {QStringLiteral("createdDate"), cloud::Timestamp(1700000000000)}};
    // Validity, not value, decides: QVariant(0) is valid and writes a key of 0, while QVariant()
    // leaves the field out. The deletion tests need both cases, as an unusable key and a missing
    // key are different documents.
    if (providerKey.isValid())
        doc.insert(QStringLiteral("providerKey"), qint64(providerKey.toLongLong()));
    return doc;
}

// Builds one entry of the stories list. seedAccount() passes type 1 for created stories and 0 for
// one from the library.
cloud::Map story(const QString &id, qint64 type, const QString &image, const QString &audio = {})
{
    cloud::Map s{{QStringLiteral("id"), id},
                 {QStringLiteral("childId"), QStringLiteral("c1")},
                 {QStringLiteral("name"), QStringLiteral("Story ") + id},
                 {QStringLiteral("storyTypeKey"), type},
                 {QStringLiteral("imageURL"), image}};
    // A story without narration lacks the field altogether instead of carrying an empty address.
    if (!audio.isEmpty())
        s.insert(QStringLiteral("audioURL"), audio);
    return s;
}

// The shared manager must hold the embedded file store at this point: the cast gives null for
// another class, and the helpers below use the pointer at once. Scripted worlds use it too, since
// only their sign-in is scripted.
EmbeddedStorage *storage()
{
    return qobject_cast<EmbeddedStorage *>(FirebaseManager::shared()->storage());
}

// Looks at the disk directly instead of asking the store, so an installed fault injector can't
// change the answer. The path is relative to the root folder of the store, as in the story file
// paths.
bool fileExists(const QString &path)
{
    return QFileInfo::exists(QDir(storage()->rootFolder()).filePath(path));
}

// Stores a file and gives its download address ("" on failure).
QString upload(const QString &path)
{
    // The content is of no interest to the tests, which look only at whether the file is there.
    // The returned address is what a story stores in imageURL or audioURL.
    return testsupport::storeFile(storage(), path, "bytes", QStringLiteral("application/octet-stream"));
}

// What one account owns, and files that belong to others.
struct Seeded
{
    // Holds files that no story names as well, so a deletion that merely followed the stories
    // would leave some of them behind.
    QStringList accountFiles;  // covers and narration of its created stories
    // Stories of the account name both of these, yet both must survive its deletion.
    QStringList foreignFiles;  // a library cover and another account's cover
};

// Stores the files first, because the stories need their addresses, and then writes users/<uid>
// and myStories/<uid>. Only files that are on disk when it returns are listed in the result, so a
// test can first check that they exist and later that they went or stayed.
Seeded seedAccount(World &w, const QString &uid, const QVariant &providerKey)
{
    Seeded seeded;
    // Created files live under the kind, then the uid, then the child: for uid u1 this is
    // customGeneratedStories/images/u1/c1/s1.png. Deleting an account can therefore work on two
    // folders, one for images and one for audio.
    const QString cover = QStringLiteral("customGeneratedStories/images/%1/c1/s1.png").arg(uid);
    const QString narration = QStringLiteral("customGeneratedStories/audio/%1/c1/s1.mp3").arg(uid);
    const QString goneCover = QStringLiteral("customGeneratedStories/images/%1/c1/s2.png").arg(uid);
    const QString library = QStringLiteral("library/cover.png");
    // Lies in the folder of another uid although a story of this account points to it. It catches
    // a deletion that goes by addresses and not by folders.
    const QString others = QStringLiteral("customGeneratedStories/images/other-uid/c9/s9.png");
    // Files no story names: a cover stored before the app was stopped, and the narration of
    // a child whose deletion was cut short before its files went.
    const QString unnamedCover = QStringLiteral("customGeneratedStories/images/%1/c1/s3.jpeg").arg(uid);
    // Child c7 is not in the account document, so neither the children nor the stories lead to
    // this file.
    const QString deletedChilds = QStringLiteral("customGeneratedStories/audio/%1/c7/s7.mp3").arg(uid);
    // The cover of s1 has to stay first. Tests take accountFiles.first() as their sample, and the
    // interrupted deletion expects that very file to be gone when the second file fails.
    seeded.accountFiles = {cover, narration, unnamedCover, deletedChilds};
    seeded.foreignFiles = {library, others};
    upload(unnamedCover);
    upload(deletedChilds);

    // Uploading and then removing the file behind the store's back gives story s2 a well-formed
    // address with nothing behind it. The deletion has to succeed in spite of it, and the path is
    // left out of accountFiles because there is nothing to check.
    const QString goneAddress = upload(goneCover);
    QFile::remove(QDir(storage()->rootFolder()).filePath(goneCover)); // already deleted earlier
    // Four cases in one list: s1 with both files present, s2 with its cover already gone, lib1 of
    // the library type, and s9 of the created type but with a cover owned by another account.
    const cloud::List stories{story(QStringLiteral("s1"), 1, upload(cover), upload(narration)),
                              story(QStringLiteral("s2"), 1, goneAddress),
                              story(QStringLiteral("lib1"), 0, upload(library)),
                              story(QStringLiteral("s9"), 1, upload(others))};
    // Both documents use the uid as their key, which is how the deletion and the checks in the
    // tests find them.
    w.write(QStringLiteral("users/") + uid, accountDoc(uid, providerKey));
    w.write(QStringLiteral("myStories/") + uid,
            {{QStringLiteral("id"), uid}, {QStringLiteral("stories"), stories}, {QStringLiteral("updatedDate"), cloud::Timestamp::now()}});
    return seeded;
}

// Needs both an answer from the read and a document in it, so an empty result counts as not
// existing.
bool exists(World &w, const QString &path)
{
    const auto doc = w.read(path);
    return doc && doc->exists;
}

// Whether a folder of the file store exists.
bool folderExists(const QString &path)
{
    // The name is taken relative to the root folder of the store, not to the working folder of the
    // test program.
    return QDir(storage()->rootFolder()).exists(path);
}

// The account's folders of created-story files hold nothing, and are gone.
bool accountFoldersAreGone(const QString &uid)
{
    // Checking the folders and not just the known files catches leftovers of a kind the test did
    // not list, since a folder can't be gone while something is still in it.
    return !folderExists(QStringLiteral("customGeneratedStories/images/") + uid)
        && !folderExists(QStringLiteral("customGeneratedStories/audio/") + uid);
}

// Creates an e-mail account on the embedded service (signed in) and gives its uid.
QString createAccount(World &w, const QString &email, const QString &password)
{
    // Lowered before the account is made, so that the sign-ups and sign-ins of the tests spend
    // little time on hashing passwords.
    qobject_cast<EmbeddedAuth *>(w.auth)->useMinimumHashCostForTests();
    // Empty means no answer yet; an empty string inside means the sign-up was refused. Without
    // this difference the wait below could not end on a refusal.
    std::optional<QString> uid;
    w.auth->createUser(email, password, [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
        uid = result ? result->user.uid : QString();
    });
    (void)QTest::qWaitFor([&] { return uid.has_value(); });
    // The result of the wait is ignored because this line covers a timeout too: no answer and a
    // refusal both give "", which callers test with isEmpty().
    return uid.value_or(QString());
}

// Gives the error of the sign-in, or nothing when it worked, so !signIn(...) reads as "signed in".
std::optional<cloud::Error> signIn(World &w, const QString &email, const QString &password)
{
    // The outer optional tells whether the service has answered, the inner one whether the answer
    // was an error. A success is an engaged outer optional around an empty inner one.
    std::optional<std::optional<cloud::Error>> answer;
    w.auth->signIn(email, password, [&](const std::optional<cloud::AuthDataResult> &, const std::optional<cloud::Error> &error) {
        // Assigning an empty error still engages the outer optional, which is what ends the wait
        // after a successful sign-in.
        answer = error;
    });
    (void)QTest::qWaitFor([&] { return answer.has_value(); });
    // A timeout becomes an error with code 0, so silence can't pass for success where a test
    // checks !signIn(...).
    return answer.value_or(authError(0, QStringLiteral("no answer")));
}

// The embedded service writes the mails it would send as files, and this gives their texts. It
// needs a World made with false, since the outbox belongs to EmbeddedAuth. An outbox folder that
// does not exist yet gives an empty list, which is also what the tests expect when nothing was
// sent.
QStringList outboxMails(World &w)
{
    const QDir outbox(qobject_cast<EmbeddedAuth *>(w.auth)->outboxFolder());
    QStringList mails;
    // Sorting by name makes the order of the result independent of the order in which the file
    // system lists the files.
    for (const QString &name : outbox.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(outbox.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            mails.append(QString::fromUtf8(file.readAll()));
    }
    return mails;
}

// Records each call of a completion.
struct Outcome
{
    // A list and not a flag, so that a completion called twice shows: comparing with
    // QList<bool>{true} demands one call with true and no other.
    QList<bool> results;
    // The returned function keeps the address of this Outcome. The object must stay where it is
    // until the operation has answered or can no longer answer.
    ProfileVM::Completion completion()
    {
        return [this](bool ok) { results.append(ok); };
    }
    // Returns at the first result, or with false when none arrives in time. A second call might
    // come later, so tests that must rule it out keep the event loop running a little longer
    // before they compare the results.
    bool wait() { return QTest::qWaitFor([&] { return !results.isEmpty(); }); }
};

} // namespace

// Slots are run by Qt Test one after another, a slot with a matching _data function once per row.
// The static helpers hold checks shared by the groups: validation, name, e-mail, password,
// deletion, re-authentication, file choice and use from QML. A check that fails inside a helper
// leaves only the helper; the test is marked as failed but its next line still runs.
class TestProfileVM : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // Exists only in tests that call showWindow(). The rows named "without window" depend on no
    // window being left over from the row before.
    std::unique_ptr<QWindow> m_window;

    // A window for the providers to present over.
    void showWindow()
    {
        // Assigning destroys a window that is already there, so at most one belongs to the tests
        // at a time.
        m_window = std::make_unique<QWindow>();
        m_window->resize(100, 100);
        m_window->show();
    }

    // The status goes to the latest scripted monitor, so this has to follow the creation of the
    // ProfileVM under test and come before another one is created. A ProfileVM that skips this
    // call counts as offline, which the offline rows rely on.
    static void goOnline(ProfileVM &vm)
    {
        ScriptedPathMonitor::latest()->deliver(PathMonitor::Status::satisfied);
        // Waits because the view model may take up the delivered status in a later turn of the
        // event loop; an operation started earlier could still be refused with "No Internet".
        QTRY_VERIFY(vm.networkMonitor()->isConnected());
    }

    // Compares all four visible parts, so an alert of the right title but the wrong mood fails as
    // well. A null and an empty QString compare equal, so QString() stands for "no message".
    static void checkAlert(const ProfileVM &vm, PopupAlertType type, const QString &title, const QString &message)
    {
        QVERIFY(vm.alert()->isShown());
        QCOMPARE(vm.alert()->type(), type);
        QCOMPARE(vm.alert()->title(), title);
        QCOMPARE(vm.alert()->message(), message);
    }

    // Covers the three password fields and leaves name and e-mail out, as those are not secrets
    // and tests check them on their own where it matters.
    static void checkPasswordsCleared(const ProfileVM &vm)
    {
        QCOMPARE(vm.currentPassword(), QString());
        QCOMPARE(vm.password(), QString());
        QCOMPARE(vm.confirmPassword(), QString());
    }

    // A refused attempt leaves what was typed for another try.
    static void checkPasswordsKept(const ProfileVM &vm, const QString &current, const QString &password = {},
                                   const QString &confirm = {})
    {
        // The defaults suit the operations that use only the current password: there the other two
        // fields were never filled and must still be empty.
        QCOMPARE(vm.currentPassword(), current);
        QCOMPARE(vm.password(), password);
        QCOMPARE(vm.confirmPassword(), confirm);
    }

private Q_SLOTS:
    // Runs once before the first test and has to finish before a World or a ProfileVM exists,
    // because both depend on what is set here.
    void initTestCase()
    {
        // Points the app at a temporary folder, so the tests don't touch the data of a real
        // installation on this machine.
        AppPaths::setDataDir(m_dataDir.path());
        qInstallMessageHandler(captureProfileLines);
        // Installed before the first ProfileVM is made, so that its network monitor is a scripted
        // one that goOnline() can reach, and the state of the real network has no influence.
        ScriptedPathMonitor::install();
    }
    // Runs before each row of a table too, so first(), last() and exact comparisons of the
    // captured lines speak about that row alone.
    void init()
    {
        g_profileLines.clear();
        g_authLines.clear();
    }
    // Runs after each row as well and even after a failed one, so a window never reaches the next
    // test.
    void cleanup() { m_window.reset(); }

    // ------------------------------------------------------------------------ validation

    void validation_data()
    {
        // Selects the validator to call. The fields an operation doesn't use are left empty in its
        // rows, which also shows that it does not complain about them.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("title"); // empty: passes
        QTest::addColumn<QString>("message");

        const QString ok = QStringLiteral("ann@example.com");
        const QString noNet = QStringLiteral("No Internet");
        const QString noNetMessage = QStringLiteral("Please make sure you're connected to the internet and try again.");
        // Each of the two code points takes two UTF-16 units, so one visible character has a
        // QString size of 4. Rows built from it tell counting characters from counting units or
        // code points.
        const QString emoji = QStringLiteral("\U0001F44B\U0001F3FD"); // one character of two code points
        const QString tooLong = QStringLiteral("Name is too long");
        const QString tooLongMessage = QStringLiteral("Please keep your name to 100 characters or fewer.");

        QTest::newRow("name offline") << "name" << false << "Ann" << "" << "" << "" << "" << noNet << noNetMessage;
        // Space, tab and space: nothing is left after trimming, so the name counts as empty.
        QTest::newRow("name blanks") << "name" << true << " \t " << "" << "" << "" << "" << "Name cannot be empty" << "";
        QTest::newRow("name padded") << "name" << true << "  Ann  " << "" << "" << "" << "" << "" << "";
        // Right at the limit: 100 visible characters are 400 UTF-16 units, and the blank and the
        // tab around them would make 102 characters if they were counted. The row passes only when
        // the name is trimmed first and then measured in visible characters.
        QTest::newRow("name 100 characters") << "name" << true << QString(" ") + emoji.repeated(100) + "\t" << "" << "" << "" << "" << "" << "";
        // One over the limit, in plain letters, so here every way of counting gives 101.
        QTest::newRow("name 101 characters") << "name" << true << QString("a").repeated(101) << "" << "" << "" << "" << tooLong << tooLongMessage;

        // All other fields are valid, so the missing connection is the sole reason left for the
        // refusal.
        QTest::newRow("email offline") << "email" << false << "" << ok << password1 << "" << "" << noNet << noNetMessage;
        QTest::newRow("email no password") << "email" << true << "" << ok << "" << "" << "" << "Enter your password verify this change" << "";
        // Five visible characters have a size of 20, well over six, and are still too short. The
        // password is measured in the same way as the name.
        QTest::newRow("email short password") << "email" << true << "" << ok << emoji.repeated(5) << "" << ""
                                              << "Password must be at least 6 characters long" << "";
        // Passwords are not trimmed: six blanks are six characters and pass.
        QTest::newRow("email six blanks as password") << "email" << true << "" << ok << "      " << "" << "" << "" << "";
        // The address, unlike the password, is trimmed, so blanks and a line break amount to no
        // address at all.
        QTest::newRow("email blanks") << "email" << true << "" << " \n " << password1 << "" << "" << "New email address cannot be empty" << "";
        QTest::newRow("email padded") << "email" << true << "" << " ann@example.com\n" << password1 << "" << "" << "" << "";
        QTest::newRow("email no top level") << "email" << true << "" << "ann@example" << password1 << "" << ""
                                            << "Please enter a valid email address" << "";
        QTest::newRow("email word before") << "email" << true << "" << "hello ann@example.com" << password1 << "" << ""
                                           << "Please enter a valid email address" << "";
        // A pattern that is satisfied by one line of the text would accept this; the whole text
        // has to be the address.
        QTest::newRow("email line break inside") << "email" << true << "" << "ann@example.com\nbob" << password1 << "" << ""
                                                 << "Please enter a valid email address" << "";
        // Both fields are wrong here and the password message is expected, which fixes the order
        // of the rules: password before address.
        QTest::newRow("email first rule wins") << "email" << true << "" << "" << "abc" << "" << ""
                                               << "Password must be at least 6 characters long" << "";

        QTest::newRow("password offline") << "password" << false << "" << "" << password1 << "secret2" << "secret2" << noNet << noNetMessage;
        QTest::newRow("password no current") << "password" << true << "" << "" << "" << "secret2" << "secret2"
                                             << "Enter your current password verify this change" << "";
        // Five characters, one short of the minimum. The new password is fine, so the message must
        // name the current one.
        QTest::newRow("password short current") << "password" << true << "" << "" << "12345" << "secret2" << "secret2"
                                                << "Current password must be at least 6 characters long" << "";
        QTest::newRow("password no new") << "password" << true << "" << "" << password1 << "" << "" << "New Password cannot be empty" << "";
        QTest::newRow("password short new") << "password" << true << "" << "" << password1 << "12345" << "12345"
                                            << "New Password must be at least 6 characters long" << "";
        // The two differ only in the case of the first letter, so the comparison has to be
        // case-sensitive.
        QTest::newRow("password case differs") << "password" << true << "" << "" << password1 << "Secret2" << "secret2"
                                               << "Passwords are not matching"
                                               << "Please make sure both New Password and Confirm Password are the same";
        // The leading blank is part of the new password and stays. Both fields have it, so they
        // match and nothing is refused.
        QTest::newRow("password passes") << "password" << true << "" << "" << password1 << " secret2" << " secret2" << "" << "";
    }
    void validation()
    {
        QFETCH(QString, operation);
        QFETCH(bool, online);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, current);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, title);
        QFETCH(QString, message);

        // Built before the view model on purpose: locals are destroyed in reverse order, so the
        // ProfileVM goes while its World is still there. The other tests keep the same order.
        World w(true);
        ProfileVM vm;
        if (online)
            goOnline(vm);
        vm.setName(name);
        vm.setEmail(email);
        vm.setCurrentPassword(current);
        vm.setPassword(password);
        vm.setConfirmPassword(confirm);
        // An operation that is neither "name" nor "email" is taken as the password change, so a
        // new kind of row needs a branch here.
        const bool passed = operation == u"name"    ? vm.validateName()
                            : operation == u"email" ? vm.validateChangeEmail()
                                                    : vm.validateChangePassword();
        // An empty title in the row means that the input is accepted, so one column serves as both
        // the expected result and the expected alert.
        QCOMPARE(passed, title.isEmpty());
        if (passed)
            QVERIFY(!vm.alert()->isShown());
        else
            checkAlert(vm, PopupAlertType::sad, title, message);
        // The validators report through their result and the alert; turning on the loading state
        // is left to the operations that call them.
        QVERIFY(!vm.isLoading());
    }

    // Input refused by the operation itself leaves every typed value in place.
    void refusedInputKeepsTheTypedValues_data()
    {
        // Each row passes some rules and breaks a later one, for example a valid current password
        // with a new one of five characters, so there are typed values worth keeping.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("title");
        QTest::newRow("email, short password") << "email" << "new@example.com" << "12345" << "" << ""
                                               << "Password must be at least 6 characters long";
        QTest::newRow("email, no top level") << "email" << "new@example" << password1 << "" << ""
                                             << "Please enter a valid email address";
        QTest::newRow("password, short new") << "password" << "" << password1 << "12345" << "12345"
                                             << "New Password must be at least 6 characters long";
        QTest::newRow("password, confirmation differs") << "password" << "" << password1 << "moonlight7" << "Moonlight7"
                                                        << "Passwords are not matching";
    }
    void refusedInputKeepsTheTypedValues()
    {
        QFETCH(QString, operation);
        QFETCH(QString, email);
        QFETCH(QString, current);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, title);
        World w(true);
        // With a user signed in and the network up, the typed input is the only thing left to
        // refuse.
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        ProfileVM vm;
        goOnline(vm);
        vm.setEmail(email);
        vm.setCurrentPassword(current);
        vm.setPassword(password);
        vm.setConfirmPassword(confirm);
        // Created after the fields are filled in, so it counts what the operation itself does.
        QSignalSpy loading(&vm, &ProfileVM::isLoadingChanged);
        Outcome outcome;
        if (operation == u"email")
            vm.changeEmail(outcome.completion());
        else
            vm.changePassword(outcome.completion());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{false});
        QCOMPARE(vm.alert()->title(), title);
        // Refused input never turns the loading state on, not even for a moment, and the next line
        // shows that the service was not asked either.
        QCOMPARE(loading.size(), 0);
        QCOMPARE(w.scripted->calls().size(), 0);
        checkPasswordsKept(vm, current, password, confirm);
        QCOMPARE(vm.email(), email);
    }

    // The password rule of the deletion follows the way the account will prove itself.
    void deletionValidation_data()
    {
        QTest::addColumn<QVariant>("providerKey"); // invalid: absent
        QTest::addColumn<QStringList>("providers");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("needsPassword");
        // The keys 1, 2 and 3 stand for e-mail, Apple and Google in these rows. The keys 0 and 7
        // and a missing key say nothing usable, and then the sign-in methods of the user decide.
        const QStringList password{QStringLiteral("password")};
        QTest::newRow("e-mail account without password") << QVariant(1) << password << "" << true;
        // One character is enough. Unlike the changes of e-mail and password, the deletion asks
        // only that the field is not empty and leaves the verdict to the service.
        QTest::newRow("e-mail account, one character") << QVariant(1) << password << "x" << true;
        QTest::newRow("Apple account") << QVariant(2) << QStringList{QStringLiteral("apple.com")} << "" << false;
        QTest::newRow("Google account") << QVariant(3) << QStringList{QStringLiteral("google.com")} << "" << false;
        QTest::newRow("key 0, password user") << QVariant(0) << password << "" << true;
        QTest::newRow("no key, password user") << QVariant() << password << "" << true;
        QTest::newRow("no key, Google user") << QVariant() << QStringList{QStringLiteral("google.com")} << "" << false;
        // Neither the key nor a sign-in method helps here, and the password is the fallback.
        QTest::newRow("key 7, no provider") << QVariant(7) << QStringList() << "" << true;
    }
    void deletionValidation()
    {
        QFETCH(QVariant, providerKey);
        QFETCH(QStringList, providers);
        QFETCH(QString, current);
        QFETCH(bool, needsPassword);
        // The expected result follows from two columns: with "x" typed an e-mail account passes,
        // with "" it fails, and an Apple or Google account passes with "".
        const bool passes = !needsPassword || !current.isEmpty();

        World w(true);
        w.signIn(socialUser(QStringLiteral("u1"), providers));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDoc(QStringLiteral("u1"), providerKey)));
        UserVM userVM;
        // The ProfileVM finds the loaded account through the shared UserVM, so it has to be
        // shared, and its account loaded, before the form asks for it.
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        ProfileVM vm;
        goOnline(vm);
        vm.setCurrentPassword(current);

        // The delete screen shows the field exactly when the password will be asked for.
        QCOMPARE(vm.deleteAccountNeedsPassword(), needsPassword);
        // This must agree with the line before it. If the form hid the field while the validator
        // asked for it, the user could never get past the alert.
        QCOMPARE(vm.validateDeleteAccount(*userVM.currentUser()), passes);
        if (!passes)
            checkAlert(vm, PopupAlertType::sad, QStringLiteral("Enter your current password verify the account deletion"), QString());
    }

    // ---------------------------------------------------------------------------- name

    void updateNameWritesOnlyTheName()
    {
        // The document is written before the UserVM exists, so the account loads at once, and the
        // untouched copy in "before" is the yardstick at the end.
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        const cloud::Map before = accountDoc(QStringLiteral("u1"), 1);
        QVERIFY(w.write(QStringLiteral("users/u1"), before));
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        ProfileVM vm;
        vm.loadCurrentName();
        QCOMPARE(vm.name(), QStringLiteral("Ann"));
        goOnline(vm);

        // Padded on both sides, to tell the typed text from the stored one.
        vm.setName(QStringLiteral("  Ann Lee\t"));
        QSignalSpy loading(&vm, &ProfileVM::isLoadingChanged);
        QSignalSpy finished(&vm, &ProfileVM::updateNameFinished);
        vm.updateName();
        // Loading is on as soon as the call returns, before the event loop has run, so a screen
        // can block a second tap at once.
        QVERIFY(vm.isLoading());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!vm.isLoading());
        // One change for on and one for off.
        QCOMPARE(loading.size(), 2);
        checkAlert(vm, PopupAlertType::happy, QStringLiteral("Name changed successfully"), QString());
        QVERIFY(vm.alertDismissViewOnDone());
        // The form keeps the text as it was typed; trimming applies just to what is written.
        QCOMPARE(vm.name(), QStringLiteral("  Ann Lee\t"));

        // The whole document is compared, so a write that replaced it, or touched the children,
        // the key or the creation date, would fail here.
        cloud::Map expected = before;
        expected.insert(QStringLiteral("name"), QStringLiteral("Ann Lee"));
        QCOMPARE(w.read(QStringLiteral("users/u1"))->data, expected);
        // The new name comes back to the account model without a further call on it here, hence
        // the wait.
        QTRY_COMPARE(userVM.currentUser()->name, std::optional<QString>(QStringLiteral("Ann Lee")));
        QCOMPARE(g_profileLines, QStringList{QStringLiteral("Update User Profile Name - Success")});
    }

    // Covers two refusals that differ in what the user sees: without a user the operation ends
    // silently, while a write refused by the database shows an alert.
    void updateNameRefusals()
    {
        World w(true);
        ProfileVM vm;
        goOnline(vm);
        vm.setName(QStringLiteral("Ann"));
        QSignalSpy loading(&vm, &ProfileVM::isLoadingChanged);

        // Nobody signed in: nothing at all.
        Outcome nobody;
        vm.updateName(nobody.completion());
        // The completion is called from a later turn of the event loop even when the outcome is
        // known at once, so a caller may rely on finishing its own work first.
        QVERIFY(nobody.results.isEmpty()); // never inside the call
        QVERIFY(nobody.wait());
        QCOMPARE(nobody.results, QList<bool>{false});
        // With nobody signed in the name change stops before loading is turned on. The e-mail
        // change behaves differently; see changesWithoutUser().
        QCOMPARE(loading.size(), 0);
        QVERIFY(!vm.alert()->isShown());

        // A missing document refuses the field update.
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        // The user is signed in but users/u1 was never written.
        Outcome missing;
        vm.updateName(missing.completion());
        QVERIFY(missing.wait());
        QCOMPARE(missing.results, QList<bool>{false});
        QCOMPARE(vm.alert()->title(), QStringLiteral("Error"));
        QCOMPARE(vm.alert()->type(), PopupAlertType::sad);
        QVERIFY(!vm.alertDismissViewOnDone());
        QVERIFY(!vm.isLoading());
        // Being the first captured line, it also proves that the earlier attempt without a user
        // printed nothing in this category.
        QVERIFY(g_profileLines.constFirst().startsWith(QStringLiteral("Update User Profile Name - Failed: ")));
        // The refused update must not create a document that holds a name and nothing else.
        QVERIFY(!exists(w, QStringLiteral("users/u1")));
    }

    // ---------------------------------------------------------------------- e-mail change

    void changeEmailMailsTheNewAddressFirst()
    {
        // Uses the embedded service, because the test needs a real outbox, a real action code and
        // a session that ends.
        World w(false);
        const QString uid = createAccount(w, QStringLiteral("ann@example.com"), password1);
        QVERIFY(!uid.isEmpty());
        QVERIFY(w.write(QStringLiteral("users/") + uid, accountDocument(uid, QStringLiteral("ann@example.com"), 1)));
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        ProfileVM vm;
        vm.loadCurrentEmail();
        QCOMPARE(vm.email(), QStringLiteral("ann@example.com"));
        goOnline(vm);

        vm.setCurrentPassword(password1);
        // The blank and the line break must be gone from the recipient of the mail, which is
        // checked further down.
        vm.setEmail(QStringLiteral(" new@example.com\n"));
        Outcome outcome;
        vm.changeEmail(outcome.completion());
        QVERIFY(vm.isLoading());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{true});
        QVERIFY(!vm.isLoading());
        checkAlert(vm, PopupAlertType::happy, QStringLiteral("Requested to change the Email"),
                   QStringLiteral("You will receive an email to verify this email change.\n\n"
                                  "Please check the inbox of the new email address you've provided.\n\n"
                                  "You will have to log in to this app again once you have verified this email change."));
        QVERIFY(vm.alertDismissViewOnDone());
        checkPasswordsCleared(vm);
        // The order matters: the user is authenticated first, and the mail is requested only after
        // that.
        QCOMPARE(g_profileLines, (QStringList{QStringLiteral("User Authenticate - Success: ") + uid,
                                              QStringLiteral("Update User Email - send email verification - Success")}));
        for (const QString &line : std::as_const(g_profileLines))
            QVERIFY(!line.contains(password1));

        // The mail goes to the trimmed new address; nothing changes before its code is applied.
        const QStringList mails = outboxMails(w);
        QCOMPARE(mails.size(), 1);
        QVERIFY(mails.first().contains(QStringLiteral("To: <new@example.com>")));
        // Until the code is applied, both the signed-in user and the document keep the old
        // address, so someone who mistyped the new one can still log in.
        QCOMPARE(w.auth->currentUser()->email, std::optional<QString>(QStringLiteral("ann@example.com")));
        QCOMPARE(w.read(QStringLiteral("users/") + uid)->data.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));

        // Takes the run of characters up to the next blank or line break after the label, which is
        // the code that the mail asks the user to apply.
        const QRegularExpressionMatch code = QRegularExpression(QStringLiteral("Action code: (\\S+)")).match(mails.first());
        QVERIFY(code.hasMatch());
        cloud::Error error;
        QVERIFY(qobject_cast<EmbeddedAuth *>(w.auth)->applyActionCode(code.captured(1), &error));

        // The change ends the session; after logging in again the sign-in model's account
        // check copies the new address into the document.
        userVM.checkAccountVerificationAndEmailChanges();
        // Waits for the account model to notice that the session is over and to let the account
        // go.
        QTRY_VERIFY_WITH_TIMEOUT(!userVM.currentUser(), 5000);
        QVERIFY(!w.auth->currentUser());
        // No error means that the new address works with the unchanged password.
        QVERIFY(!signIn(w, QStringLiteral("new@example.com"), password1));
        userVM.fetchCurrentUser(false, false);
        QTRY_VERIFY(userVM.currentUser());
        // The check runs twice: the test waits for the account to count as verified after the
        // first run, and for the new address to arrive after the second.
        userVM.checkAccountVerificationAndEmailChanges();
        QTRY_VERIFY(userVM.isAccountVerified());
        userVM.checkAccountVerificationAndEmailChanges();
        QTRY_COMPARE_WITH_TIMEOUT(userVM.currentUser()->email, std::optional<QString>(QStringLiteral("new@example.com")), 5000);
    }

    // The current password gates the mail: when re-authentication fails, the request for the mail
    // is not made, and the form stays filled for another try.
    void changeEmailWithWrongPasswordSendsNothing()
    {
        World w(false);
        const QString uid = createAccount(w, QStringLiteral("ann@example.com"), password1);
        ProfileVM vm;
        goOnline(vm);
        vm.setCurrentPassword(QStringLiteral("wrong-password"));
        vm.setEmail(QStringLiteral("new@example.com"));
        Outcome outcome;
        vm.changeEmail(outcome.completion());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{false});
        checkAlert(vm, PopupAlertType::sad, QStringLiteral("Error"),
                   QStringLiteral("The password is invalid or the user does not have a password."));
        QVERIFY(!vm.alertDismissViewOnDone());
        QVERIFY(!vm.isLoading());
        checkPasswordsKept(vm, QStringLiteral("wrong-password"));
        QCOMPARE(vm.email(), QStringLiteral("new@example.com"));
        QVERIFY(outboxMails(w).isEmpty());
        // A single line means that the operation ended at the authentication; a mail request would
        // have added a second one.
        QCOMPARE(g_profileLines.size(), 1);
        // The code is that of a wrong password, and the next line makes sure that the typed
        // password is not part of the message.
        QVERIFY(g_profileLines.first().startsWith(QStringLiteral("User Authenticate - Failed: Error Domain=FIRAuthErrorDomain Code=17009")));
        QVERIFY(!g_profileLines.first().contains(QStringLiteral("wrong-password")));
    }

    // The operations that need a signed-in user, without one: loading on and off, no alert.
    void changesWithoutUser()
    {
        World w(true);
        ProfileVM vm;
        goOnline(vm);
        // All fields are valid, so the missing user is what ends the operation and not one of the
        // input rules.
        vm.setCurrentPassword(password1);
        vm.setEmail(QStringLiteral("new@example.com"));
        vm.setPassword(QStringLiteral("secret2"));
        vm.setConfirmPassword(QStringLiteral("secret2"));
        QSignalSpy loading(&vm, &ProfileVM::isLoadingChanged);
        Outcome email;
        vm.changeEmail(email.completion());
        QVERIFY(email.wait());
        QCOMPARE(email.results, QList<bool>{false});
        // Unlike a refused input, this refusal comes after loading was turned on, so it has to be
        // turned off again: two changes in all.
        QCOMPARE(loading.size(), 2);
        QVERIFY(!vm.isLoading());
        QVERIFY(!vm.alert()->isShown());
        QCOMPARE(w.scripted->calls().size(), 0);
        checkPasswordsKept(vm, password1, QStringLiteral("secret2"), QStringLiteral("secret2"));
        QCOMPARE(vm.email(), QStringLiteral("new@example.com"));
    }

    // -------------------------------------------------------------------- password change

    void changePasswordSwapsThePasswords()
    {
        // Runs three attempts on one form, each correcting one field of the attempt before it, as
        // a user would.
        World w(false);
        const QString uid = createAccount(w, QStringLiteral("ann@example.com"), password1);
        QVERIFY(!uid.isEmpty());
        ProfileVM vm;
        goOnline(vm);

        // A confirmation with a typo: all three stay, so only the confirmation is typed again.
        vm.setCurrentPassword(QStringLiteral("secret9"));
        // "secret9" above is wrong but long enough, so the local rules let it through and find the
        // mismatch of the other two fields first. The service is not needed for this refusal.
        vm.setPassword(QStringLiteral("secret2"));
        vm.setConfirmPassword(QStringLiteral("Secret2"));
        Outcome mismatched;
        vm.changePassword(mismatched.completion());
        QVERIFY(mismatched.wait());
        QCOMPARE(mismatched.results, QList<bool>{false});
        QCOMPARE(vm.alert()->title(), QStringLiteral("Passwords are not matching"));
        checkPasswordsKept(vm, QStringLiteral("secret9"), QStringLiteral("secret2"), QStringLiteral("Secret2"));

        // A refused current password changes nothing and keeps the new ones.
        vm.alert()->acknowledge();
        // Now all local rules pass, so this time it is the service that refuses, because of
        // "secret9".
        vm.setConfirmPassword(QStringLiteral("secret2"));
        Outcome refused;
        vm.changePassword(refused.completion());
        QVERIFY(refused.wait());
        QCOMPARE(refused.results, QList<bool>{false});
        QCOMPARE(vm.alert()->title(), QStringLiteral("Error"));
        checkPasswordsKept(vm, QStringLiteral("secret9"), QStringLiteral("secret2"), QStringLiteral("secret2"));

        // Only the wrong one is typed again; success clears them all.
        vm.alert()->acknowledge();
        // The new password and its confirmation are still in the form from the first attempt, so
        // only this field is set again.
        vm.setCurrentPassword(password1);
        Outcome outcome;
        vm.changePassword(outcome.completion());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{true});
        checkAlert(vm, PopupAlertType::happy, QStringLiteral("Password changed successfully"), QString());
        QVERIFY(vm.alertDismissViewOnDone());
        QVERIFY(!vm.isLoading());
        checkPasswordsCleared(vm);
        QVERIFY(g_profileLines.contains(QStringLiteral("Update User Password - Success")));
        // Searching for the shared prefix covers the old password, the new one and the wrong one
        // at once.
        for (const QString &line : std::as_const(g_profileLines))
            QVERIFY(!line.contains(QStringLiteral("secret")));

        // signOut() gives an error or nothing, so the negation checks that it worked. The sign-ins
        // that follow then start without a session.
        QVERIFY(!w.auth->signOut());
        // Proves the swap from both sides: the old password must fail with the code of a wrong
        // password, and the new one must work.
        const std::optional<cloud::Error> old = signIn(w, QStringLiteral("ann@example.com"), password1);
        QVERIFY(old);
        QCOMPARE(old->code, int(cloud::AuthErrorCode::WrongPassword));
        QVERIFY(!signIn(w, QStringLiteral("ann@example.com"), QStringLiteral("secret2")));
    }

    void changePasswordRefusedByTheService()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        // The error is set for the password update alone, so the re-authentication before it
        // succeeds and the failure falls in the second step.
        w.scripted->setNextError(ScriptedAuth::Operation::updatePassword,
                                 authError(cloud::AuthErrorCode::RequiresRecentLogin, QStringLiteral("Log in again.")));
        ProfileVM vm;
        goOnline(vm);
        vm.setCurrentPassword(password1);
        vm.setPassword(QStringLiteral("secret2"));
        vm.setConfirmPassword(QStringLiteral("secret2"));
        Outcome outcome;
        vm.changePassword(outcome.completion());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{false});
        checkAlert(vm, PopupAlertType::sad, QStringLiteral("Error"), QStringLiteral("Log in again."));
        QVERIFY(!vm.alertDismissViewOnDone());
        QVERIFY(!vm.isLoading());
        QCOMPARE(g_profileLines.last(),
                 QStringLiteral("Update User Password - Failed: Error Domain=FIRAuthErrorDomain Code=17014 \"Log in again.\""));
        // The credential carried the typed password and the user's address.
        const ScriptedAuth::Call reauth = w.scripted->calls().first();
        // The first recorded call is the re-authentication and the last is the update, so the old
        // password travels in the credential and the new one in the update.
        QVERIFY(reauth.operation == ScriptedAuth::Operation::reauthenticate);
        QCOMPARE(reauth.credential.email, QStringLiteral("ann@example.com"));
        QCOMPARE(reauth.credential.password, password1);
        QCOMPARE(w.scripted->calls().last().password, QStringLiteral("secret2"));
    }

    // --------------------------------------------------------------------------- deletion

    void deletingAnEmailAccountLeavesNothing()
    {
        // The full path on the embedded service: documents, files, user, stored settings and the
        // state of the account model must all be cleared, and nothing of another owner touched.
        World w(false);
        const QString uid = createAccount(w, QStringLiteral("ann@example.com"), password1);
        QVERIFY(!uid.isEmpty());
        const Seeded seeded = seedAccount(w, uid, 1);
        // Makes sure the files are there beforehand; otherwise the later check that they are gone
        // would prove nothing.
        for (const QString &file : seeded.accountFiles + seeded.foreignFiles)
            QVERIFY2(fileExists(file), qPrintable(file));
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        QVERIFY(userVM.userAccountListener());
        // A selected child is stored state too, and is expected to be empty at the end.
        userVM.setSelectedChildAccountId(QStringLiteral("c1"));
        ProfileVM vm;
        QVERIFY(vm.deleteAccountNeedsPassword());
        goOnline(vm);
        vm.setCurrentPassword(password1);

        // Loading the account printed lines of its own; dropping them allows the exact comparison
        // after the deletion.
        g_authLines.clear();
        Outcome outcome;
        vm.deleteAccount(*userVM.currentUser(), outcome.completion());
        QVERIFY(vm.isLoading());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{true});
        QVERIFY(!vm.isLoading());
        QVERIFY(!vm.alert()->isShown());
        checkPasswordsCleared(vm);
        // The account model stopped listening before the document went, so it never heard
        // of the missing document.
        QTest::qWait(100);
        // One line and no other: if the listener had still been active, a message about the
        // missing document would have joined it.
        QCOMPARE(g_authLines, QStringList{QStringLiteral("Removed stored user details")});

        QVERIFY(!exists(w, QStringLiteral("users/") + uid));
        QVERIFY(!exists(w, QStringLiteral("myStories/") + uid));
        // Everything stored for the account goes, named by a story or not.
        for (const QString &file : seeded.accountFiles)
            QVERIFY2(!fileExists(file), qPrintable(file));
        QVERIFY(accountFoldersAreGone(uid));
        for (const QString &file : seeded.foreignFiles)
            QVERIFY2(fileExists(file), qPrintable(file));
        // The mark that a deletion is under way is cleared at the end; left in place it would make
        // the account show as unfinished.
        QCOMPARE(UserDefaults::shared()->deletingAccountId(), QString());
        QVERIFY(!userVM.hasUnfinishedAccountDeletion());
        QVERIFY(!w.auth->currentUser());
        // The error is one for an unknown user and not for a wrong password, so the account itself
        // is gone from the service.
        QCOMPARE(signIn(w, QStringLiteral("ann@example.com"), password1)->code, int(cloud::AuthErrorCode::UserNotFound));
        QVERIFY(!userVM.currentUser());
        QVERIFY(!userVM.userAccountListener());
        QCOMPARE(userVM.selectedChildAccountId(), QString());

        // The line about the account details appears twice because two documents are deleted, one
        // in myStories and one in users. The files go before both, and the authentication user
        // goes last.
        QCOMPARE(g_profileLines, (QStringList{QStringLiteral("User Authenticate - Success: ") + uid,
                                              QStringLiteral("Delete Account - Re-authenticated Successfully"),
                                              QStringLiteral("Delete User Account Files - Success"),
                                              QStringLiteral("Delete User Account Details - Success"),
                                              QStringLiteral("Delete User Account Details - Success"),
                                              QStringLiteral("Delete Account - Success")}));
        // Nothing brings the document back.
        QTest::qWait(150);
        // The wait before this gives a late write, for example from a model that still held the
        // account, the time to show up.
        QVERIFY(!exists(w, QStringLiteral("users/") + uid));
    }

    // A deletion stopped at any step (a failure, or the app killed there: the data folder is
    // left the same) shows as unfinished from then on, also to a fresh start of the app, and
    // Delete Account again finishes the job.
    void aDeletionCutShortIsFinishedByARetry_data()
    {
        // The values double as keys in the test body, where their position in the list of steps
        // tells what must be left over. The rows follow the order in which the deletion works.
        QTest::addColumn<QString>("failingStep");
        QTest::newRow("the first folder") << "list";
        QTest::newRow("the second file") << "file";
        QTest::newRow("myStories document") << "myStories";
        QTest::newRow("users document") << "users";
        QTest::newRow("authentication user") << "auth";
    }
    void aDeletionCutShortIsFinishedByARetry()
    {
        QFETCH(QString, failingStep);
        World w(true);
        // The test expects the home, deletion and sign-in screens from RootRoute, so onboarding
        // has to count as done.
        UserDefaults::shared()->setIsOnboardingCompleted(true);
        const QString uid = QStringLiteral("u1");
        w.signIn(emailUser(uid, QStringLiteral("ann@example.com"), true));
        const Seeded seeded = seedAccount(w, uid, 1);
        const cloud::Error fault{QStringLiteral("TestDomain"), 7, QStringLiteral("The store said no.")};
        // Refuses whatever path it is asked about, so the deletion fails at its first folder and
        // no file is lost.
        if (failingStep == u"list")
            storage()->setFaultInjector([fault](const QString &) { return std::optional<cloud::Error>(fault); });
        if (failingStep == u"file") {
            // Shared, because the injector is stored as a copy of the lambda; a counter on the
            // heap stays the same one however often it is copied.
            auto deletions = std::make_shared<int>(0);
            // A path without a suffix is a folder and is let through without being counted. The
            // first file makes the counter 1 and passes; the second makes it 2 and gets the error,
            // as does every file after it.
            storage()->setFaultInjector([fault, deletions](const QString &path) -> std::optional<cloud::Error> {
                // Folders pass; the second file inside them fails.
                if (QFileInfo(path).suffix().isEmpty() || ++*deletions < 2)
                    return std::nullopt;
                return fault;
            });
        }
        if (failingStep == u"myStories" || failingStep == u"users") {
            // The step has the same name as its collection, so "myStories" and "u1" give
            // myStories/u1.
            const QString path = failingStep + u'/' + uid;
            w.db->setFaultInjector([fault, path](EmbeddedFirestore::Operation op, const QString &p) -> std::optional<cloud::Error> {
                // Only the deletion of this one document fails. Reads, listeners and other writes
                // go on working, so the account still loads.
                if (op == EmbeddedFirestore::Operation::Delete && p == path)
                    return fault;
                return std::nullopt;
            });
        }
        // Has the code of the service but the text of the fault, so the check of the alert further
        // down holds for every row.
        const cloud::Error refusal = authError(cloud::AuthErrorCode::RequiresRecentLogin, fault.localizedDescription);
        if (failingStep == u"auth")
            w.scripted->setNextError(ScriptedAuth::Operation::deleteUser, refusal);

        {
            // The inner scope plays the first run of the app: at its end the models and the route
            // are destroyed, while the World with its data stays for the second run.
            UserVM userVM;
            UserVM::setShared(&userVM);
            RootRoute route(&userVM);
            QTRY_VERIFY(userVM.currentUser());
            userVM.setSelectedChildAccountId(QStringLiteral("c1"));
            // Needed for the route to show the home screen, which is where the deletion starts.
            userVM.setIsAccountVerified(true);
            QCOMPARE(route.screen(), RootRoute::Screen::home);
            ProfileVM vm;
            goOnline(vm);
            vm.setCurrentPassword(password1);
            QSignalSpy screens(&route, &RootRoute::screenChanged);
            Outcome outcome;
            vm.deleteAccount(*userVM.currentUser(), outcome.completion());
            QVERIFY(outcome.wait());
            QCOMPARE(outcome.results, QList<bool>{false});
            // The home screen stayed while the run went on, and went when it stopped.
            QCOMPARE(screens.size(), 1);
            checkAlert(vm, PopupAlertType::sad, QStringLiteral("Error"), fault.localizedDescription);
            QVERIFY(!vm.alertDismissViewOnDone());
            QVERIFY(!vm.isLoading());

            // Every step after the failing one was left undone; the account is shown as
            // being deleted, with the error that stopped it.
            const QStringList steps{QStringLiteral("list"), QStringLiteral("file"), QStringLiteral("myStories"),
                                    QStringLiteral("users"), QStringLiteral("auth")};
            // The position of the failing step: list 0, file 1, myStories 2, users 3, auth 4. What
            // belongs to a step is still there exactly when the run failed at that step or before
            // it.
            const qsizetype failed = steps.indexOf(failingStep);
            // Still there only when the first folder failed. In the row "file" the first file is
            // deleted and the second one fails, so this one is already gone.
            QCOMPARE(fileExists(seeded.accountFiles.first()), failed == 0);
            QCOMPARE(exists(w, QStringLiteral("myStories/") + uid), failed <= 2);
            // Example: in the row "users" the position is 3, so this document is still there while
            // myStories, which needs at most 2, is gone.
            QCOMPARE(exists(w, QStringLiteral("users/") + uid), failed <= 3);
            QVERIFY(w.auth->currentUser());
            // The authentication user is the last step, so deleteUser is called only in the row
            // "auth", where it is refused.
            QCOMPARE(w.scripted->callCount(ScriptedAuth::Operation::deleteUser), failed == 4 ? 1 : 0);
            QCOMPARE(UserDefaults::shared()->deletingAccountId(), uid);
            QVERIFY(userVM.hasUnfinishedAccountDeletion());
            QCOMPARE(route.screen(), RootRoute::Screen::accountDeletion);
            // Gives the error once and then nothing, as the next line shows, so a screen that
            // takes it does not show an old failure a second time.
            QCOMPARE(AccountDeletion::takeLastFailure(), failingStep == u"auth" ? refusal : fault);
            QCOMPARE(AccountDeletion::takeLastFailure(), std::nullopt);
            QVERIFY(userVM.userAccountListener()); // listening again
        }
        // The faults are lifted so that the retry can succeed. The scripted refusal in the row
        // "auth" was set for the next call and needs no reset.
        storage()->setFaultInjector({});
        w.db->setFaultInjector({});
        for (const QString &file : seeded.foreignFiles)
            QVERIFY2(fileExists(file), qPrintable(file));

        // A fresh start on the same data folder shows the same, document or not.
        UserVM userVM;
        UserVM::setShared(&userVM);
        RootRoute route(&userVM);
        // Waits for the loading to end and not for an account, because in the row "auth" the users
        // document is already gone.
        QTRY_VERIFY(userVM.hasLoadedCurrentUser());
        QVERIFY(userVM.hasUnfinishedAccountDeletion());
        QCOMPARE(route.screen(), RootRoute::Screen::accountDeletion);
        // Must give an account in every row, with or without the users document; without one the
        // deletion screen would have nothing to pass on to a retry.
        const std::optional<UserAccount> account = ProfileVM::accountToDelete();
        QVERIFY(account);
        QCOMPARE(account->id, uid);
        QCOMPARE(account->providerKey, 1);

        // Delete Account again finishes the job.
        ProfileVM vm;
        QVERIFY(vm.deleteAccountNeedsPassword());
        goOnline(vm);
        vm.setCurrentPassword(password1);
        QSignalSpy screens(&route, &RootRoute::screenChanged);
        QSignalSpy finished(&vm, &ProfileVM::deleteAccountFinished);
        // Goes through the meta-object with just the id, the way a QML screen calls it, instead of
        // passing an account as the first run did.
        QVERIFY(QMetaObject::invokeMethod(&vm, "deleteAccount", Q_ARG(QString, uid)));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!vm.alert()->isShown());
        for (const QString &file : seeded.accountFiles)
            QVERIFY2(!fileExists(file), qPrintable(file));
        QVERIFY(accountFoldersAreGone(uid));
        for (const QString &file : seeded.foreignFiles)
            QVERIFY2(fileExists(file), qPrintable(file));
        // The retry has to cope with steps already done: in the row "auth" both documents and all
        // files were gone before it began.
        QVERIFY(!exists(w, QStringLiteral("users/") + uid));
        QVERIFY(!exists(w, QStringLiteral("myStories/") + uid));
        QVERIFY(!w.auth->currentUser());
        QCOMPARE(UserDefaults::shared()->deletingAccountId(), QString());
        QVERIFY(!userVM.hasUnfinishedAccountDeletion());
        // The screen that finishes the deletion stayed until it was done.
        QCOMPARE(route.screen(), RootRoute::Screen::signIn);
        // One change from the deletion screen to the sign-in screen, so no other screen was shown
        // in between.
        QCOMPARE(screens.size(), 1);
    }

    // Whatever the account's folders hold goes with them: odd names, links (as links),
    // FIFOs, sockets, folders of any depth. An entry the store can't remove leaves the
    // deletion unfinished with its error, never a success.
    void deletingAnAccountTakesEveryKindOfEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removable");
        // One row for each kind the support code can plant, so a new kind added there is tested
        // here without a change.
        for (const QString &kind : testsupport::strayEntryKinds())
            QTest::newRow(qPrintable(kind)) << kind << true;
        // Plants the same entry as the row "a FIFO", but the store is told to refuse it. The two
        // rows together show that the refusal and not the kind of entry makes the difference.
        QTest::newRow("an entry the store can't remove") << QStringLiteral("a FIFO") << false;
    }
    void deletingAnAccountTakesEveryKindOfEntry()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removable);
        World w(true);
        UserDefaults::shared()->setIsOnboardingCompleted(true);
        const QString uid = QStringLiteral("u1");
        w.signIn(emailUser(uid, QStringLiteral("ann@example.com"), true));
        const Seeded seeded = seedAccount(w, uid, 1);
        // A folder outside the store for planted links to point to. What it holds must survive,
        // which shows that a link is removed and not followed.
        const testsupport::OutsideFolder outside;
        QVERIFY(outside.isValid());
        const QString root = storage()->rootFolder();
        // Child c5 is used by no story and no other seeded file, so only a deletion of the whole
        // folder finds what is planted here.
        const QString strayFolder = QStringLiteral("customGeneratedStories/audio/%1/c5").arg(uid);
        QVERIFY(testsupport::plantStrayEntry(kind, root + u'/' + strayFolder, outside.path(), root));
        // The store refuses the entry as it refuses one in a folder its user may not write.
        const cloud::Error refusal{QString::fromLatin1(cloud::StorageErrorCode::domain), cloud::StorageErrorCode::Unauthorized,
                                   QStringLiteral("Could not delete %1/%2/fifo: Permission denied.").arg(root, strayFolder)};
        if (!removable)
            storage()->setFaultInjector([refusal, strayFolder](const QString &path) -> std::optional<cloud::Error> {
                // Matches the planted entry alone, so the files and folders around it can be
                // deleted normally.
                return path == strayFolder + QStringLiteral("/fifo") ? std::optional(refusal) : std::nullopt;
            });

        UserVM userVM;
        UserVM::setShared(&userVM);
        RootRoute route(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        userVM.setIsAccountVerified(true);
        ProfileVM vm;
        goOnline(vm);
        vm.setCurrentPassword(password1);
        Outcome outcome;
        vm.deleteAccount(*userVM.currentUser(), outcome.completion());
        QVERIFY(outcome.wait());
        storage()->setFaultInjector({});
        // The column "removable" is the expected result from here on. If the entry goes,
        // everything goes; if it stays, its folder, the users document, the session and the
        // unfinished mark all stay with it.
        QCOMPARE(outcome.results, QList<bool>{removable});
        QVERIFY(!vm.isLoading());
        QCOMPARE(QFileInfo(root + u'/' + strayFolder).isDir(), !removable);
        QCOMPARE(accountFoldersAreGone(uid), removable);
        QCOMPARE(exists(w, QStringLiteral("users/") + uid), !removable);
        // The user must still be signed in after a refusal, because the retry has to authenticate
        // again.
        QCOMPARE(bool(w.auth->currentUser()), !removable);
        QCOMPARE(userVM.hasUnfinishedAccountDeletion(), !removable);
        QCOMPARE(route.screen(), removable ? RootRoute::Screen::signIn : RootRoute::Screen::accountDeletion);
        if (removable) {
            QVERIFY(!vm.alert()->isShown());
            QVERIFY(g_profileLines.contains(QStringLiteral("Delete Account - Success")));
        } else {
            checkAlert(vm, PopupAlertType::sad, QStringLiteral("Error"), refusal.localizedDescription);
            QCOMPARE(AccountDeletion::takeLastFailure(), refusal);
            QCOMPARE(UserDefaults::shared()->deletingAccountId(), uid);
            QVERIFY(!g_profileLines.contains(QStringLiteral("Delete Account - Success")));
        }
        for (const QString &file : seeded.foreignFiles)
            QVERIFY2(fileExists(file), qPrintable(file));
        // The target of the links is unchanged in its list of entries and, as the next line
        // checks, in its content.
        QCOMPARE(outside.entries(), QStringList{QStringLiteral("secret.txt")});
        QCOMPARE(outside.secret(), QByteArray("keep"));
    }

    // A deletion that can't mark the account as being deleted deletes nothing.
    void anUnwritableDataFolderDeletesNothing()
    {
        World w(true);
        const QString uid = QStringLiteral("u1");
        w.signIn(emailUser(uid, QStringLiteral("ann@example.com"), true));
        const Seeded seeded = seedAccount(w, uid, 1);
        // A folder where the settings file should be: no write reaches it.
        const QString settingsFile = w.dir.filePath(QStringLiteral("blocked.ini"));
        QVERIFY(QDir().mkpath(settingsFile));
        // Swaps the settings for ones backed by a path that is a folder, before the models are
        // made, so that the whole run works with settings that can't be saved.
        UserDefaults::resetShared(settingsFile);
        UserVM userVM;
        UserVM::setShared(&userVM);
        RootRoute route(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        ProfileVM vm;
        goOnline(vm);
        vm.setCurrentPassword(password1);
        Outcome outcome;
        vm.deleteAccount(*userVM.currentUser(), outcome.completion());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{false});
        checkAlert(vm, PopupAlertType::sad, QStringLiteral("Error"),
                   QStringLiteral("The app could not write to its data folder, so nothing was deleted. "
                                  "Please make sure the data folder can be written and try again."));
        // The mark has to be stored before the first deletion. Without it, a run cut short would
        // leave a half-deleted account that looks normal at the next start, so a failed mark stops
        // everything.
        for (const QString &file : seeded.accountFiles)
            QVERIFY2(fileExists(file), qPrintable(file));
        QVERIFY(exists(w, QStringLiteral("myStories/") + uid));
        QVERIFY(exists(w, QStringLiteral("users/") + uid));
        QCOMPARE(w.scripted->callCount(ScriptedAuth::Operation::deleteUser), 0);
        // Nothing was deleted, so the account must not show as unfinished either, and the next
        // line expects no mark left in memory.
        QVERIFY(!userVM.hasUnfinishedAccountDeletion());
        QCOMPARE(UserDefaults::shared()->deletingAccountId(), QString());
    }

    // Signed in again, an account whose deletion is unfinished gets no new document, and
    // still shows as being deleted; another account on the same data folder does not.
    void anUnfinishedDeletionOutlivesTheSession()
    {
        World w(true);
        UserDefaults::shared()->setIsOnboardingCompleted(true);
        // Sets the mark directly, as an earlier run would have left it, with nobody signed in. The
        // mark alone does not lead to the deletion screen; the marked user has to be signed in
        // too.
        UserDefaults::shared()->setDeletingAccountId(QStringLiteral("u1"));
        UserVM userVM;
        UserVM::setShared(&userVM);
        RootRoute route(&userVM);
        QTRY_VERIFY(userVM.hasLoadedCurrentUser());
        QCOMPARE(route.screen(), RootRoute::Screen::signIn);

        w.signIn(emailUser(QStringLiteral("u2"), QStringLiteral("bob@example.com"), true));
        userVM.fetchCurrentUser(true, false);
        // The control case: another user without a document gets one from this fetch, so the
        // missing document of u1 further down is due to the mark and not to the fetch.
        QTRY_VERIFY(exists(w, QStringLiteral("users/u2")));
        QVERIFY(!userVM.hasUnfinishedAccountDeletion());

        // The session ends before the stored details are dropped, and only then does u1 sign in,
        // so nothing of u2 is left in the account model.
        QCOMPARE(w.auth->signOut(), std::nullopt);
        userVM.removeStoredUserDetails();
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        QVERIFY(userVM.hasUnfinishedAccountDeletion());
        QCOMPARE(route.screen(), RootRoute::Screen::accountDeletion);
        // Drops the lines of the fetch for u2, so that the success awaited below can only come
        // from the fetch for u1.
        g_authLines.clear();
        userVM.fetchCurrentUser(true, false);
        QTRY_VERIFY(g_authLines.contains(QStringLiteral("Fetch Current User - Success")));
        // Leaves time for a write that might follow the successful fetch, before checking that
        // there was none.
        QTest::qWait(50);
        QVERIFY(!exists(w, QStringLiteral("users/u1")));
        QCOMPARE(route.screen(), RootRoute::Screen::accountDeletion);
        QCOMPARE(UserDefaults::shared()->deletingAccountId(), QStringLiteral("u1"));
    }

    // The re-authentication comes before the first deletion, so a wrong password must leave
    // documents, files, session and listener as they were.
    void wrongPasswordDeletesNothing()
    {
        World w(false);
        const QString uid = createAccount(w, QStringLiteral("ann@example.com"), password1);
        const Seeded seeded = seedAccount(w, uid, 1);
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        ProfileVM vm;
        goOnline(vm);
        // Set to true beforehand so that the check below can tell "left alone" from "set to
        // false".
        vm.setAlertDismissViewOnDone(true);
        vm.setCurrentPassword(QStringLiteral("not-it"));
        Outcome outcome;
        vm.deleteAccount(*userVM.currentUser(), outcome.completion());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{false});
        checkAlert(vm, PopupAlertType::sad, QStringLiteral("Error"),
                   QStringLiteral("The password is invalid or the user does not have a password."));
        QVERIFY(vm.alertDismissViewOnDone()); // unchanged
        QVERIFY(!vm.isLoading());
        checkPasswordsKept(vm, QStringLiteral("not-it"));
        QVERIFY(exists(w, QStringLiteral("users/") + uid));
        QVERIFY(exists(w, QStringLiteral("myStories/") + uid));
        QVERIFY(fileExists(seeded.accountFiles.first()));
        QVERIFY(w.auth->currentUser());
        QVERIFY(userVM.userAccountListener());
        QCOMPARE(g_profileLines.last(), QStringLiteral("Delete Account - Re-authenticated failed"));
    }

    // Lists the refusals that happen before any call to the service, with the line each one
    // prints. An empty alert title means that the user sees no alert.
    void deletionRefusedBeforeTheService_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("alertTitle");
        QTest::newRow("offline") << false << true << "u1" << "Delete Account - Failed: Validation Failed" << "No Internet";
        QTest::newRow("nobody signed in") << true << false << "u1"
                                          << "Delete Account - Failed - Couldn't get the current user's uid" << "";
        // The caller passes the account u2 while u1 is signed in. The deletion works on the
        // signed-in user, so the two have to be the same.
        QTest::newRow("another account's record") << true << true << "u2"
                                                  << "Delete Account - Failed - The account is not the signed-in account" << "";
    }
    void deletionRefusedBeforeTheService()
    {
        QFETCH(bool, online);
        QFETCH(bool, signedIn);
        QFETCH(QString, accountId);
        QFETCH(QString, line);
        QFETCH(QString, alertTitle);
        World w(true);
        if (signedIn)
            w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        ProfileVM vm;
        if (online)
            goOnline(vm);
        vm.setCurrentPassword(password1);
        // Filled in by hand, since no UserVM is needed for a deletion that is refused this early.
        UserAccount account;
        account.id = accountId;
        account.providerKey = 1;
        QSignalSpy loading(&vm, &ProfileVM::isLoadingChanged);
        Outcome outcome;
        vm.deleteAccount(account, outcome.completion());
        // Even an immediate refusal is reported after the call has returned.
        QVERIFY(outcome.results.isEmpty());
        QVERIFY(outcome.wait());
        // Waits on after the first result, so that a completion called a second time would be in
        // the list.
        QTest::qWait(20);
        QCOMPARE(outcome.results, QList<bool>{false});
        QCOMPARE(g_profileLines, QStringList{line});
        QCOMPARE(vm.alert()->isShown(), !alertTitle.isEmpty());
        if (!alertTitle.isEmpty())
            QCOMPARE(vm.alert()->title(), alertTitle);
        // Offline is found by the validation, before loading is turned on: no change. The other
        // two refusals come later and give one change for on and one for off.
        QCOMPARE(loading.size(), online ? 2 : 0);
        QVERIFY(!vm.isLoading());
        QCOMPARE(w.scripted->calls().size(), 0);
        checkPasswordsKept(vm, password1);
    }

    // A screen closed while its re-authentication waits deletes nothing; once the deletion
    // itself runs, it finishes without the screen.
    void deletionOutlivesTheScreen()
    {
        // Destroys the view model at two different points of a deletion, and the outcome is
        // opposite: before the re-authentication has been answered nothing may happen, after it
        // the work must be completed.
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        seedAccount(w, QStringLiteral("u1"), 1);
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());

        auto vm = std::make_unique<ProfileVM>();
        goOnline(*vm);
        vm->setCurrentPassword(password1);
        Outcome waiting;
        // Keeps the answer to the re-authentication back, so that the view model can be destroyed
        // at a known moment while exactly one answer is pending.
        w.scripted->setHoldAnswers(true);
        vm->deleteAccount(*userVM.currentUser(), waiting.completion());
        QCOMPARE(w.scripted->pendingAnswers(), 1);
        vm.reset();
        // The answer now arrives for a view model that no longer exists. It must neither start the
        // deletion nor call the completion.
        w.scripted->releaseAnswers();
        w.scripted->setHoldAnswers(false);
        QTest::qWait(100);
        QVERIFY(waiting.results.isEmpty());
        QVERIFY(exists(w, QStringLiteral("users/u1")));
        QVERIFY(w.auth->currentUser());

        vm = std::make_unique<ProfileVM>();
        goOnline(*vm);
        vm->setCurrentPassword(password1);
        Outcome dropped;
        vm->deleteAccount(*userVM.currentUser(), dropped.completion());
        // This line is printed once the user has been confirmed, so the reset that follows falls
        // after the point of no return.
        QTRY_VERIFY(g_profileLines.contains(QStringLiteral("Delete Account - Re-authenticated Successfully")));
        vm.reset();
        QTRY_VERIFY(!w.auth->currentUser());
        QVERIFY(!exists(w, QStringLiteral("users/u1")));
        QVERIFY(!exists(w, QStringLiteral("myStories/u1")));
        QVERIFY(!userVM.currentUser());
        // The work was finished, but the completion belonged to the closed screen and is not
        // called.
        QVERIFY(dropped.results.isEmpty());
    }

    // The re-authenticated user must be the account that goes.
    void reauthenticatedAsAnotherAccountDeletesNothing()
    {
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        seedAccount(w, QStringLiteral("u1"), 1);
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        // The service accepts the credential but answers with u2, so success of the
        // re-authentication alone is not enough; the uid has to match the account being deleted.
        w.scripted->setNextResult(ScriptedAuth::Operation::reauthenticate,
                                  {emailUser(QStringLiteral("u2"), QStringLiteral("bob@example.com"), true), false});
        ProfileVM vm;
        goOnline(vm);
        vm.setCurrentPassword(password1);
        Outcome outcome;
        vm.deleteAccount(*userVM.currentUser(), outcome.completion());
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{false});
        QCOMPARE(vm.alert()->title(), QStringLiteral("Error"));
        QVERIFY(!vm.isLoading());
        QCOMPARE(g_profileLines.last(), QStringLiteral("Delete Account - Failed: Re-authenticated as another account"));
        QVERIFY(exists(w, QStringLiteral("users/u1")));
        QVERIFY(exists(w, QStringLiteral("myStories/u1")));
        QCOMPARE(w.scripted->callCount(ScriptedAuth::Operation::deleteUser), 0);
        // The account model still listens, as it should when no deletion was started.
        QVERIFY(userVM.userAccountListener());
    }

    // ---------------------------------------------------------------- re-authentication

    // Accounts without a usable provider key follow the user's sign-in methods.
    void reauthenticationFollowsTheProvider_data()
    {
        QTest::addColumn<QVariant>("providerKey");
        QTest::addColumn<QStringList>("providers");
        QTest::addColumn<int>("method");
        const int password = int(Reauthentication::Method::password);
        const int apple = int(Reauthentication::Method::apple);
        const int google = int(Reauthentication::Method::google);
        // Two methods on one user. With a key of 2 or 3 the key wins over both; without a key the
        // password wins over Google.
        const QStringList both{QStringLiteral("google.com"), QStringLiteral("password")};
        QTest::newRow("key 1") << QVariant(1) << QStringList{QStringLiteral("google.com")} << password;
        QTest::newRow("key 2") << QVariant(2) << both << apple;
        QTest::newRow("key 3") << QVariant(3) << both << google;
        QTest::newRow("key 0, Apple user") << QVariant(0) << QStringList{QStringLiteral("apple.com")} << apple;
        QTest::newRow("no key, Google user") << QVariant() << QStringList{QStringLiteral("google.com")} << google;
        QTest::newRow("no key, Google and password user") << QVariant() << both << password;
        QTest::newRow("no key, no method") << QVariant() << QStringList() << password;
        // The value -1 is a sign for the test body to pass no account at all. The password is then
        // expected although the user signs in with Apple, so without an account the methods are
        // not consulted.
        QTest::newRow("no account") << QVariant(-1) << QStringList{QStringLiteral("apple.com")} << password;
    }
    void reauthenticationFollowsTheProvider()
    {
        QFETCH(QVariant, providerKey);
        QFETCH(QStringList, providers);
        QFETCH(int, method);
        showWindow();
        World w(true);
        w.signIn(socialUser(QStringLiteral("u1"), providers));
        std::optional<UserAccount> account;
        // An invalid key differs from -1, so those rows get an account whose providerKey is unset,
        // while the row "no account" passes an empty optional.
        if (providerKey != QVariant(-1)) {
            account = UserAccount();
            account->id = QStringLiteral("u1");
            if (providerKey.isValid())
                account->providerKey = providerKey.toLongLong();
        }
        // Checks the choice by itself; the rest of the test checks that reauthenticate() acts on
        // it by counting which of the three ways was asked.
        QCOMPARE(int(Reauthentication::methodFor(account, w.auth->currentUser())), method);

        ProfileVM vm;
        vm.setCurrentPassword(password1);
        Outcome outcome;
        vm.reauthenticate(account, outcome.completion());
        QTest::qWait(20);
        QCOMPARE(w.apple->requests.size(), method == int(Reauthentication::Method::apple) ? 1 : 0);
        QCOMPARE(w.google->presenters.size(), method == int(Reauthentication::Method::google) ? 1 : 0);
        // Only the password way reaches the service right away. Apple and Google first wait for an
        // answer from their provider, which this test does not give.
        QCOMPARE(w.scripted->callCount(ScriptedAuth::Operation::reauthenticate),
                 method == int(Reauthentication::Method::password) ? 1 : 0);
    }

    // An account that signs in with Apple or Google proves who its user is through that
    // provider, and only then goes.
    void providerAccountDeletion_data()
    {
        // Two rows that also cover both ways to find the provider: Apple through the key 2, Google
        // through the sign-in method of the user.
        QTest::addColumn<bool>("apple");
        QTest::addColumn<QVariant>("providerKey"); // none: the user's sign-in method decides
        QTest::addColumn<QString>("name");         // the form's name afterwards
        QTest::addColumn<QString>("successLine");
        QTest::newRow("Apple") << true << QVariant(2) << "Ann Apple" << "Apple Sign In - Success: a1";
        // Google's name is not taken.
        QTest::newRow("Google, no provider key") << false << QVariant() << "" << "Reauthentication successful";
    }

    // Plays the provider by hand: waits for its request, answers it, and then follows the token
    // into the credential and on to the finished deletion.
    void providerAccountDeletion()
    {
        QFETCH(bool, apple);
        QFETCH(QVariant, providerKey);
        QFETCH(QString, name);
        QFETCH(QString, successLine);
        showWindow();
        World w(true);
        const QString uid = apple ? QStringLiteral("a1") : QStringLiteral("g1");
        w.signIn(socialUser(uid, {apple ? QStringLiteral("apple.com") : QStringLiteral("google.com")}));
        const Seeded seeded = seedAccount(w, uid, providerKey);
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        ProfileVM vm;
        // The screen hides the password field for this account, and no password is set in the
        // test.
        QVERIFY(!vm.deleteAccountNeedsPassword());
        goOnline(vm);
        Outcome outcome;
        vm.deleteAccount(*userVM.currentUser(), outcome.completion());
        QString hashedNonce;
        // Kept as a lambda because the same answer is given a second time at the end.
        auto answer = [&] {
            if (apple)
                w.apple->answer(providerTokens("apple-token", std::nullopt, QStringLiteral("Ann Apple")));
            else
                w.google->answer(providerTokens("google-id", QStringLiteral("google-access"), QStringLiteral("Ann G")));
        };
        if (apple) {
            QTRY_COMPARE(w.apple->requests.size(), 1);
            const AppleSignInProvider::Request request = w.apple->requests.first();
            // The provider has to present over the window shown for this test.
            QCOMPARE(request.presenter, m_window.get());
            QVERIFY(request.scopes == (QList<AppleSignInProvider::Scope>{AppleSignInProvider::Scope::fullName, AppleSignInProvider::Scope::email}));
            // 64 lowercase hex digits are the 32 bytes of a SHA-256 digest. The provider is given
            // this hash, while the view model keeps the nonce itself.
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(request.hashedNonce).hasMatch());
            QVERIFY(vm.currentNonce());
            QCOMPARE(UserVM::sha256(*vm.currentNonce()), request.hashedNonce);
            QVERIFY(vm.isLoading());
            // Saved now because the nonce is cleared from the view model with the answer, and the
            // credential has to be compared with it afterwards.
            hashedNonce = request.hashedNonce;
        } else {
            QTRY_COMPARE(w.google->presenters.size(), 1);
            QCOMPARE(w.google->presenters.first(), m_window.get());
        }
        answer();
        // Cleared in the same turn as the answer, so that the nonce can't serve for a second one.
        QVERIFY(!vm.currentNonce()); // used up
        QVERIFY(outcome.wait());
        QCOMPARE(outcome.results, QList<bool>{true});
        QCOMPARE(vm.name(), name);
        QVERIFY(g_profileLines.contains(successLine));
        const ScriptedAuth::Call reauth = w.scripted->calls().first();
        QVERIFY(reauth.operation == ScriptedAuth::Operation::reauthenticate);
        if (apple) {
            QCOMPARE(reauth.credential.providerID, QStringLiteral("apple.com"));
            QCOMPARE(reauth.credential.idToken, QStringLiteral("apple-token"));
            QCOMPARE(reauth.credential.rawNonce.size(), 32);
            // The credential carries the nonce in the clear and its hash equals the one in the
            // request. That link is what ties the token to this very request.
            QCOMPARE(UserVM::sha256(reauth.credential.rawNonce), hashedNonce);
        } else {
            QCOMPARE(reauth.credential.providerID, QStringLiteral("google.com"));
            QCOMPARE(reauth.credential.idToken, QStringLiteral("google-id"));
            QCOMPARE(reauth.credential.accessToken, QStringLiteral("google-access"));
        }
        QVERIFY(!exists(w, QStringLiteral("users/") + uid));
        QVERIFY(!exists(w, QStringLiteral("myStories/") + uid));
        QVERIFY(!fileExists(seeded.accountFiles.first()));
        QVERIFY(!w.auth->currentUser());
        QVERIFY(!userVM.currentUser());

        // A repeated answer does nothing.
        answer();
        QTest::qWait(50);
        QCOMPARE(outcome.results, QList<bool>{true});
        // The repeated answer did not start another re-authentication, and the completion was not
        // called again.
        QCOMPARE(w.scripted->callCount(ScriptedAuth::Operation::reauthenticate), 1);
    }

    // Failed or cancelled provider sign-ins: false, loading off, nothing deleted.
    void providerFailures_data()
    {
        QTest::addColumn<int>("providerKey");
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("answer"); // 0 error, 1 tokens, 2 empty result
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("serviceRefuses");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("alert");
        // Cancelling is the choice of the user and shows no alert; a provider that is not
        // available does show one. The other rows print a line and stay silent on screen.
        const int cancel = SignInProviderError::Canceled;
        const int unavailable = SignInProviderError::NotAvailable;
        const QString canceled = QStringLiteral("The user canceled.");
        const QString noApple = QStringLiteral("Sign in with Apple is not available on this device.");
        const QString refused = QStringLiteral("Not this account.");
        QTest::newRow("Apple cancelled") << 2 << true << 0 << cancel << canceled << QByteArray() << false
                                         << "Apple Sign In - failed: The user canceled." << false;
        QTest::newRow("Apple not available") << 2 << true << 0 << unavailable << noApple << QByteArray() << false
                                             << "Apple Sign In - failed: " + noApple << true;
        // These two bytes are not valid UTF-8, so no token text can be made from them and it
        // counts as missing.
        QTest::newRow("Apple token not UTF-8") << 2 << true << 1 << 0 << "" << QByteArray("\xff\xfe") << false
                                               << "Apple Sign In - Error: Missing token or nonce." << false;
        QTest::newRow("Apple credential refused") << 2 << true << 1 << 0 << "" << QByteArray("t") << true
                                                  << "Apple Sign In - Failed: " + refused << false;
        // The rows without a window end before a provider is asked, so their answer columns have
        // no effect.
        QTest::newRow("Apple without window") << 2 << false << 0 << 0 << "" << QByteArray() << false
                                              << "No valid window scene or window found." << false;
        QTest::newRow("Google cancelled") << 3 << true << 0 << cancel << canceled << QByteArray() << false
                                          << "Google Sign-In failed: The user canceled." << false;
        QTest::newRow("Google without user") << 3 << true << 2 << 0 << "" << QByteArray() << false
                                             << "Google Sign-In failed: No user found" << false;
        QTest::newRow("Google without ID token") << 3 << true << 1 << 0 << "" << QByteArray() << false
                                                 << "Failed to get Google authentication token" << false;
        QTest::newRow("Google credential refused") << 3 << true << 1 << 0 << "" << QByteArray("t") << true
                                                   << "Reauthentication failed: " + refused << false;
        QTest::newRow("Google without window") << 3 << false << 0 << 0 << "" << QByteArray() << false
                                               << "Root view controller not found" << false;
    }
    void providerFailures()
    {
        QFETCH(int, providerKey);
        QFETCH(bool, window);
        QFETCH(int, answer);
        QFETCH(int, errorCode);
        QFETCH(QString, description);
        QFETCH(QByteArray, token);
        QFETCH(bool, serviceRefuses);
        QFETCH(QString, line);
        QFETCH(bool, alert);
        if (window)
            showWindow();
        World w(true);
        // The user has both methods, so it is the provider key of the row that picks Apple or
        // Google.
        w.signIn(socialUser(QStringLiteral("s1"), {QStringLiteral("apple.com"), QStringLiteral("google.com")}));
        seedAccount(w, QStringLiteral("s1"), providerKey);
        if (serviceRefuses)
            w.scripted->setNextError(ScriptedAuth::Operation::reauthenticate,
                                     authError(cloud::AuthErrorCode::InvalidCredential, QStringLiteral("Not this account.")));
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());
        ProfileVM vm;
        goOnline(vm);
        Outcome outcome;
        vm.deleteAccount(*userVM.currentUser(), outcome.completion());

        if (window) {
            // The sum covers both providers: one request in all, whichever of them the key
            // selects.
            QTRY_COMPARE(w.apple->requests.size() + w.google->presenters.size(), 1);
            // Answer 2 leaves this result as it was made, with neither an error nor a token.
            SignInProviderResult result;
            if (answer == 0) {
                result = providerError(errorCode, description);
            } else if (answer == 1) {
                result = providerTokens(token, QStringLiteral("access"), std::nullopt);
                // An empty token in the row means that there is none, so the field is reset and
                // not left holding an empty value.
                if (token.isEmpty())
                    result.identityToken.reset();
            }
            if (providerKey == 2)
                w.apple->answer(result);
            else
                w.google->answer(result);
        }
        QVERIFY(outcome.wait());
        QTest::qWait(20);
        QCOMPARE(outcome.results, QList<bool>{false});
        QVERIFY(!vm.isLoading());
        QCOMPARE(vm.alert()->isShown(), alert);
        // Two lines in this order: the reason from the provider, then the general line of the
        // deletion. An exact comparison also rules out a line about something being deleted.
        QCOMPARE(g_profileLines, (QStringList{line, QStringLiteral("Delete Account - Re-authenticated failed")}));
        QVERIFY(!vm.currentNonce());
        QVERIFY(exists(w, QStringLiteral("users/s1")));
        QVERIFY(exists(w, QStringLiteral("myStories/s1")));
        QVERIFY(w.auth->currentUser());
        QCOMPARE(w.scripted->callCount(ScriptedAuth::Operation::deleteUser), 0);
    }

    // A second Apple request ends the first one, which completes once with false;
    // answers of the first request are ignored.
    void appleRequestReplaced()
    {
        // The requests need a window to be presented over; without it neither would reach the
        // provider.
        showWindow();
        World w(true);
        w.signIn(socialUser(QStringLiteral("a1"), {QStringLiteral("apple.com")}));
        ProfileVM vm;
        Outcome first;
        Outcome second;
        vm.reauthenticateWithApple(first.completion());
        QTRY_COMPARE(w.apple->requests.size(), 1);
        // Saved because the provider double holds just the pending completion, and the second
        // request takes its place.
        const SignInProviderCompletion firstAnswer = w.apple->pending;
        const std::optional<QString> firstNonce = vm.currentNonce();
        vm.reauthenticateWithApple(second.completion());
        QTRY_COMPARE(w.apple->requests.size(), 2);
        // A new request gets a new nonce, so a token made for the first one can't match the
        // second.
        QVERIFY(vm.currentNonce() != firstNonce);
        QVERIFY(first.wait());
        QCOMPARE(first.results, QList<bool>{false});

        // Answers the replaced request late. It must not complete the second request, and its
        // token must not be sent to the service.
        firstAnswer(providerTokens("late", std::nullopt, std::nullopt));
        QTest::qWait(20);
        QVERIFY(second.results.isEmpty());
        QCOMPARE(w.scripted->callCount(ScriptedAuth::Operation::reauthenticate), 0);

        w.apple->answer(providerTokens("token", std::nullopt, std::nullopt));
        QVERIFY(second.wait());
        QCOMPARE(second.results, QList<bool>{true});
        // Still a single result: the late answer and the success of the second request did not
        // call the first completion again.
        QCOMPARE(first.results, QList<bool>{false});
        QCOMPARE(w.scripted->calls().first().credential.idToken, QStringLiteral("token"));
    }

    // ----------------------------------------------------------------------- file choice

    void accountFolders_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("an account") << "u1"
                                    << QStringList{"customGeneratedStories/images/u1", "customGeneratedStories/audio/u1"};
        // An empty uid would give customGeneratedStories/images/, the parent of every account's
        // folder, and a deletion would take them all. No folders is the answer that can do no harm
        // there.
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("parent folder") << ".." << QStringList();
        // "u1/c1" would reach a folder inside another account's, just as ".." would climb out, so
        // a uid has to be a single plain folder name.
        QTest::newRow("with a separator") << "u1/c1" << QStringList();
    }
    void accountFolders()
    {
        QFETCH(QString, uid);
        QFETCH(QStringList, folders);
        QCOMPARE(StoryFiles::accountFolders(uid), folders);
    }

    // --------------------------------------------------------------------------- for QML

    void screensReachTheModel()
    {
        // Checks the route that the screens use: creating the type from QML, reading its
        // properties, calling its methods by name and receiving the results as signals.
        World w(true);
        w.signIn(emailUser(QStringLiteral("u1"), QStringLiteral("ann@example.com"), true));
        QVERIFY(w.write(QStringLiteral("users/u1"), accountDoc(QStringLiteral("u1"), 1)));
        UserVM userVM;
        UserVM::setShared(&userVM);
        QTRY_VERIFY(userVM.currentUser());

        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Setting the property inside the QML text shows that the type is registered and that its
        // name can be written from there.
        component.setData("import Lumotales\nProfileVM { name: \"typed\" }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        // On failure the error text of the component is printed, for instance that the module was
        // not found.
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *vm = qobject_cast<ProfileVM *>(object.get());
        QVERIFY(vm);
        QCOMPARE(vm->name(), QStringLiteral("typed"));
        QVERIFY(vm->property("alert").value<AlertState *>());
        QCOMPARE(vm->property("deleteAccountNeedsPassword").toBool(), true);
        goOnline(*vm);

        // Only the loaded account can be deleted through its id.
        QSignalSpy deleted(vm, &ProfileVM::deleteAccountFinished);
        // The method takes just an id, so it has to look the account up. The id u2 is not the
        // loaded account, and the call ends with false, without a request to the service or an
        // alert.
        QVERIFY(QMetaObject::invokeMethod(vm, "deleteAccount", Q_ARG(QString, QStringLiteral("u2"))));
        QTRY_COMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().first().toBool(), false);
        QCOMPARE(w.scripted->calls().size(), 0);
        QVERIFY(!vm->alert()->isShown());

        // Validation failure reaches the screen through the alert and the signal.
        QSignalSpy changed(vm, &ProfileVM::changePasswordFinished);
        // The password fields are still empty and the network is up, so the first rule about the
        // input, the missing current password, is the one that answers.
        QVERIFY(QMetaObject::invokeMethod(vm, "changePassword"));
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(vm->alert()->title(), QStringLiteral("Enter your current password verify this change"));
        QVERIFY(QMetaObject::invokeMethod(vm->alert(), "acknowledge"));
        QVERIFY(!vm->alert()->isShown());

        vm->setEmail(QStringLiteral("x"));
        vm->setCurrentPassword(QStringLiteral("y"));
        // Set to true so that its return to false by resetForm() can be seen.
        vm->setAlertDismissViewOnDone(true);
        QVERIFY(QMetaObject::invokeMethod(vm, "resetForm"));
        QCOMPARE(vm->name(), QString());
        QCOMPARE(vm->email(), QString());
        QCOMPARE(vm->currentPassword(), QString());
        QVERIFY(!vm->alertDismissViewOnDone());
    }

    // Walks through toggle, start, toggle, stop, with both start and stop asking for the state
    // that is already there.
    void loadingSwitch()
    {
        World w(true);
        ProfileVM vm;
        QSignalSpy spy(&vm, &ProfileVM::isLoadingChanged);
        vm.setLoading(LoadingIndicatorOption::toggle);
        QVERIFY(vm.isLoading());
        vm.setLoading(LoadingIndicatorOption::start);
        QVERIFY(vm.isLoading());
        vm.setLoading(LoadingIndicatorOption::toggle);
        QVERIFY(!vm.isLoading());
        vm.setLoading(LoadingIndicatorOption::stop);
        QVERIFY(!vm.isLoading());
        // Four calls give four signals although the value changed just twice: start while on and
        // stop while off are announced as well. A count of 2 in the other tests therefore means
        // two calls, one for on and one for off.
        QCOMPARE(spy.size(), 4); // at once, on the calling thread
    }
};

// Supplies main() with an application object, which QWindow and the event loop need. The moc file
// included after it holds the meta-object code, because a Q_OBJECT class defined in a .cpp file
// has no header to generate it from.
QTEST_MAIN(TestProfileVM)
#include "tst_profilevm.moc"
