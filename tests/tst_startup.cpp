// Start-up on a data folder the app cannot use: each problem is found before anything
// opens the folder and said with its path, and no file is changed. Also the stores' schema
// versions, two instances starting together on a new folder, and the action-code command
// on a store that will not open.

#include "LumotalesApp.h"
#include "Shell/StartupCheck.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/DataFolderCheck.h"
#include "platform/cloud/embedded/DocumentJson.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"
#include "platform/cloud/embedded/EmbeddedFirestore.h"
#include "platform/cloud/embedded/SqliteDb.h"

#include "DataFolderFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <sqlite3.h>

#include <atomic>

#include <unistd.h>

using namespace cloud;
using cloud::embedded::EmbeddedAuth;
using cloud::embedded::EmbeddedFirestore;
using cloud::embedded::StoreProblem;
namespace fixtures = DataFolderFixtures;

// The settingsFileTexts rows keep a Kind in a QTest data column, and QTest stores and fetches
// column values through the meta-type system, so the enum has to be declared to it.
Q_DECLARE_METATYPE(StoreProblem::Kind)

namespace {

// Runs statements on a raw connection, as the first release of the app made its files.
void rawExec(const QString &file, const QStringList &statements)
{
    // SQLite makes the file when it is missing. The QVERIFY checks in here return from this
    // helper, not from the test that called it: a failed statement marks the test as failed, but
    // the caller goes on to its next line.
    sqlite3 *db = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK);
    for (const QString &sql : statements) {
        char *message = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        QVERIFY2(rc == SQLITE_OK, message);
    }
    // Closing the last connection to a file in write-ahead mode moves the log into the main file,
    // so the test that opens it next finds a complete file with no connection left on it.
    sqlite3_close(db);
}

// Opens the file without a schema, so no step is run and the stored version is read as it stands:
// 0 for a file that never had one set, -1 when the file does not open.
int userVersion(const QString &file)
{
    embedded::SqliteDb db;
    return db.open(file) ? db.schemaVersion() : -1;
}

// Runs the command as a terminal would and returns its exit code. The callback answers with a null
// string whatever it is asked. The stream appends to the output and ends with this function, so
// callers that use one string for several runs clear it in between.
int applyCode(const QString &code, QString *output)
{
    QTextStream out(output);
    return LumotalesApp::applyActionCode(code, out, [](const QString &) { return QString(); });
}

} // namespace

// Each test works in a temporary folder of its own, so the tests don't depend on their order. What
// they do share is the data folder set through AppPaths::setDataDir(), which holds for the whole
// process: a test that goes through LumotalesApp sets it first.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badDataFolders_data()
    {
        // The rows come from the fixtures' own list, so a bad folder added there is tested here
        // without a change to this file.
        QTest::addColumn<QString>("name");
        for (const QString &name : fixtures::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Each bad folder is found, named and left as it was; the texts say what to do.
    void badDataFolders()
    {
        QFETCH(QString, name);
        QTemporaryDir base;
        const fixtures::BadFolder folder = fixtures::make(name, base.path());
        std::optional<StoreProblem> problem;
        // File permissions don't hold root back, so folders that are bad by their permissions
        // alone have to be checked as an ordinary user. The result is kept outside the lambda, to
        // be compared once the process is itself again.
        fixtures::asOrdinaryUserIf(folder.needsOrdinaryUser, [&] { problem = embedded::checkDataFolder(folder.dataDir); });
        QVERIFY(problem);
        QCOMPARE(problem->kind, folder.kind);
        // Both sides are made absolute first, so a difference in how the path is written doesn't
        // count, while a parent or a neighbouring file named in its place still fails.
        QCOMPARE(QFileInfo(problem->path).absoluteFilePath(), QFileInfo(folder.culprit).absoluteFilePath());
        // The fixture knows how the folder looked when it was made. This has to come after the
        // check, and it is asked again below once the stores have had their try.
        QVERIFY(fixtures::unchanged(folder));

        const StartupCheck::Texts texts = StartupCheck::textsFor(*problem);
        QVERIFY(!texts.title.isEmpty());
        QVERIFY(texts.message.contains(problem->path));
        QVERIFY(texts.advice.contains(QStringLiteral("--data-dir")));
        // Moving the file aside is advice for a file that can't be read as a database. For the
        // other kinds this test asks only for the way out that always applies, another data
        // folder.
        if (folder.kind == StoreProblem::Kind::notADatabase || folder.kind == StoreProblem::Kind::damaged)
            QVERIFY(texts.advice.contains(QStringLiteral("Move the file aside")));

        // The stores themselves refuse a bad file without writing to it either.
        if (QFileInfo(folder.culprit).isFile() && !folder.needsOrdinaryUser) {
            // Only the store that owns the bad file is tried. Folders that need an ordinary user
            // are left out above, because this part runs as the tests' own user, who might be able
            // to open them.
            if (folder.culprit == embedded::accountsFile(folder.dataDir)) {
                EmbeddedAuth auth(folder.culprit, embedded::outboxFolder(folder.dataDir));
                QVERIFY(!auth.isOpen());
                // The store must give the same kind as the check before it, so that a user gets
                // one explanation whichever of the two meets the file first.
                QCOMPARE(auth.openProblem()->kind, folder.kind);
                // With no store open nobody is signed in: the call gives an empty result instead
                // of failing.
                QVERIFY(!auth.currentUser());
            } else if (folder.culprit == embedded::documentsFile(folder.dataDir)
                       && folder.kind != StoreProblem::Kind::damaged) {
                // (Damage past the first page shows only when those pages are read.)
                EmbeddedFirestore documents(folder.culprit);
                QVERIFY(!documents.isOpen());
                QCOMPARE(documents.openProblem()->kind, folder.kind);
            }
            // The stores above have gone out of scope by now, so this covers closing them as well
            // as the attempt to open.
            QVERIFY(fixtures::unchanged(folder));
        }
    }

    void aFolderOutOfReachCannotBeUsed()
    {
        QTemporaryDir base; // only its owner may enter it
        const QString dataDir = base.filePath(QStringLiteral("a/lumotales"));
        QVERIFY(QDir().mkpath(dataDir));
        std::optional<StoreProblem> problem;
        // The block is the temporary folder two levels up, not the data folder itself, so the
        // check has to cope with a path it can't even look at.
        fixtures::asOrdinaryUser([&] { problem = embedded::checkDataFolder(dataDir); });
        // When the tests don't run as root, the check may run as the owner of the folder, who can
        // enter it. Finding no problem is then right and proves nothing, so the test is skipped.
        // As root, a missing problem is a failure.
        if (::geteuid() != 0 && !problem)
            QSKIP("the tests' own folders are within reach");
        QVERIFY(problem);
        QCOMPARE(problem->kind, StoreProblem::Kind::notAccessible);
        // The path named is the data folder the user chose, not the parent that keeps it out of
        // reach.
        QCOMPARE(problem->path, dataDir);
    }

    void aGoodFolderPassesAndGetsItsFolders()
    {
        QTemporaryDir base;
        const QString dataDir = base.filePath(QStringLiteral("new/lumotales"));
        // Neither "new" nor "lumotales" exists yet. The check makes the missing levels and the
        // storage and outbox folders, so it is more than a look when the folder is good.
        QVERIFY(!embedded::checkDataFolder(dataDir));
        for (const QString &folder : {embedded::storageFolder(dataDir), embedded::outboxFolder(dataDir)})
            QVERIFY(QFileInfo(folder).isDir());
        // Nothing is left behind by the writing check, and no store is made yet.
        QCOMPARE(QDir(dataDir).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(embedded::documentsFile(dataDir)));
        // Stores in use pass as well.
        CloudClients clients = makeEmbeddedClients(dataDir);
        // The clients live until the end of the test, so the check runs beside them and must not
        // take their files for a problem.
        QVERIFY(!embedded::checkDataFolder(dataDir));
    }

    // A settings file that can be read and written passes, and a missing one is a new
    // installation's; neither is made or changed by the look.
    void aSettingsFileInUseOrNoneYetPasses()
    {
        QTemporaryDir base;
        const QString dataDir = base.filePath(QStringLiteral("lumotales"));
        QVERIFY(QDir().mkpath(dataDir));
        const QString settings = UserDefaults::fileIn(dataDir);
        QCOMPARE(settings, QDir(dataDir).filePath(QStringLiteral("settings.ini")));
        QVERIFY(!embedded::checkSettingsFile(dataDir));
        QVERIFY(!QFileInfo::exists(settings));
        {
            // The inner scope ends this object before the stamp is taken. Otherwise a write it had
            // held back could reach the file later and look like a change made by the check.
            UserDefaults defaults(settings);
            defaults.setAlltimeStoryGenCount(30);
        }
        const QByteArray stamp = fixtures::stampOf(settings);
        // The check of the whole data folder includes the settings file, so this one call covers
        // both.
        QVERIFY(!embedded::checkDataFolder(dataDir));
        QCOMPARE(fixtures::stampOf(settings), stamp);
    }

    // What the window says of a settings file it can't use: the file, what is wrong with it,
    // and what to do.
    void settingsFileTexts_data()
    {
        QTest::addColumn<StoreProblem::Kind>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("message");
        // The kind chooses between "can't read it" and "can't write to it", and the detail is put
        // in brackets as it is: "Permission denied" becomes "(Permission denied)".
        QTest::newRow("not readable") << StoreProblem::Kind::settingsNotReadable << "Permission denied"
                                      << "Lumotales keeps its settings in the file /d/settings.ini but can't read it "
                                         "(Permission denied). Lumotales has not changed it.";
        QTest::newRow("a folder") << StoreProblem::Kind::settingsNotReadable << "it is a folder"
                                  << "Lumotales keeps its settings in the file /d/settings.ini but can't read it (it is "
                                     "a folder). Lumotales has not changed it.";
        QTest::newRow("not writable") << StoreProblem::Kind::settingsNotWritable << "Permission denied"
                                      << "Lumotales keeps its settings in the file /d/settings.ini but can't write to it "
                                         "(Permission denied). Lumotales has not changed it.";
    }

    void settingsFileTexts()
    {
        QFETCH(StoreProblem::Kind, kind);
        QFETCH(QString, detail);
        QFETCH(QString, message);
        // The problem is filled in by hand and the file need not exist, since the texts are made
        // from these fields alone. Title and advice are the same for the three rows; only the
        // message differs.
        StoreProblem problem;
        problem.kind = kind;
        problem.path = QStringLiteral("/d/settings.ini");
        problem.detail = detail;
        const StartupCheck::Texts texts = StartupCheck::textsFor(problem);
        QCOMPARE(texts.title, QStringLiteral("Lumotales can't use its settings"));
        QCOMPARE(texts.message, message);
        QCOMPARE(texts.advice,
                 QStringLiteral("Give your user account the right to read and write the file and start Lumotales "
                                "again, or move it aside (rename it, or move it to another folder) and start Lumotales "
                                "again to begin with new settings, or start Lumotales with another data folder: "
                                "lumotales --data-dir FOLDER."));
    }

    void appCheckSaysSoOnTheConsoleAndLeavesTheModelsUnmade()
    {
        QTemporaryDir base;
        const fixtures::BadFolder folder = fixtures::make(QStringLiteral("accounts file not a database"), base.path());
        AppPaths::setDataDir(folder.dataDir);
        LumotalesApp app;
        // The expected message has to be announced before the call that prints it, and QTest fails
        // the test if it never comes. Its text is built from a check made here first, which works
        // because checking leaves the folder as it was.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Start-up - Failed: ")
                                                       + StartupCheck::consoleLine(*embedded::checkDataFolder(folder.dataDir))));
        QVERIFY(!app.checkDataFolder());
        QVERIFY(app.startupCheck()->hasProblem());
        QCOMPARE(app.startupCheck()->path(), folder.culprit);
        // The shared check is the one this app owns, so code that asks for it without the app sees
        // the same problem.
        QCOMPARE(StartupCheck::shared(), app.startupCheck());
        QVERIFY(fixtures::unchanged(folder));
    }

    // The files the first release made carry no version; they open as version 1 with
    // everything in them.
    void unversionedFilesOfTheFirstReleaseOpen()
    {
        QTemporaryDir dir;
        const QString documents = dir.filePath(QStringLiteral("documents.sqlite"));
        // The fields are encoded by the code the store uses, so the row holds what the store
        // expects to read back.
        const QByteArray fields = embedded::encodeDocument({{QStringLiteral("id"), QStringLiteral("categoryGroup")}});
        // The page size comes first because SQLite can't change it once the file is in write-ahead
        // mode. The counter stands at 7, the same as the version of the one document. Single
        // quotes in the encoded fields are doubled so that they don't end the SQL string.
        rawExec(documents, {"PRAGMA page_size=65536", "PRAGMA journal_mode=WAL",
                            "CREATE TABLE IF NOT EXISTS documents(path TEXT PRIMARY KEY NOT NULL, version INTEGER NOT "
                            "NULL, updateTime INTEGER NOT NULL, fields TEXT NOT NULL)",
                            "CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                            "INSERT INTO counters(name, value) VALUES('commit', 7)",
                            "INSERT INTO documents VALUES('categories/categoryGroup', 7, 0, '"
                                + QString::fromUtf8(fields).replace(u'\'', QStringLiteral("''")) + "')"});
        // None of the statements sets a version, and SQLite's default is 0. This is read before
        // the store opens the file, since opening is what raises it.
        QCOMPARE(userVersion(documents), 0);
        // Version 0 counts as a file the app can bring up to date, not as a problem.
        QVERIFY(!embedded::SqliteDb::inspect(documents, EmbeddedFirestore::schemaVersion()));
        {
            EmbeddedFirestore db(documents);
            QVERIFY(db.isOpen());
            QCOMPARE(db.documentCount(), std::optional<qint64>(1));
            std::optional<DocumentSnapshot> snapshot;
            db.document(QStringLiteral("categories/categoryGroup")).getDocument([&](const auto &s, const auto &) { snapshot = s; });
            // The answer comes through a callback, so the test keeps the event loop running until
            // it is there. A failed read leaves the snapshot empty and the wait runs out.
            QTRY_VERIFY(snapshot);
            QCOMPARE(snapshot->data.value(QStringLiteral("id")), Value(QStringLiteral("categoryGroup")));
            // New commits go on from the stored counter.
            bool written = false;
            // Becomes true only when the callback reports no error, so a refused write shows as a
            // wait that runs out.
            db.document(QStringLiteral("categories/other")).setData({{"x", 1}}, [&](const auto &e) { written = !e; });
            QTRY_VERIFY(written);
        }
        QCOMPARE(userVersion(documents), EmbeddedFirestore::schemaVersion());

        const QString accounts = dir.filePath(QStringLiteral("accounts.sqlite"));
        // The inserts name no columns, so their values follow the order of the tables: for 'u1'
        // the verified flag is 1, the creation time 0 and the generation 2. The session row
        // carries generation 2 as well.
        rawExec(accounts, {"PRAGMA journal_mode=WAL",
                           "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY NOT NULL, email TEXT UNIQUE "
                           "COLLATE NOCASE, passwordHash TEXT, emailVerified INTEGER NOT NULL DEFAULT 0, displayName "
                           "TEXT, providers TEXT NOT NULL, createdAt INTEGER NOT NULL, generation INTEGER NOT NULL "
                           "DEFAULT 0)",
                           "CREATE TABLE IF NOT EXISTS session(slot INTEGER PRIMARY KEY CHECK (slot = 1), uid TEXT NOT "
                           "NULL, generation INTEGER NOT NULL, authTime INTEGER NOT NULL)",
                           "CREATE TABLE IF NOT EXISTS actionCodes(codeHash TEXT PRIMARY KEY NOT NULL, operation TEXT "
                           "NOT NULL, uid TEXT NOT NULL, email TEXT NOT NULL, newEmail TEXT, expiresAt INTEGER NOT NULL)",
                           "INSERT INTO accounts VALUES('u1', 'mia@example.com', 'x', 1, 'Mia', 'password', 0, 2)",
                           "INSERT INTO session VALUES(1, 'u1', 2, 0)"});
        {
            EmbeddedAuth auth(accounts, dir.filePath(QStringLiteral("outbox")));
            QVERIFY(auth.isOpen());
            // The session stored in the old file still counts: the user is signed in as soon as
            // the store is open, with no new sign-in.
            QVERIFY(auth.currentUser());
            QCOMPARE(auth.currentUser()->uid, QStringLiteral("u1"));
            QCOMPARE(auth.currentUser()->email, std::optional<QString>(QStringLiteral("mia@example.com")));
            QVERIFY(auth.currentUser()->isEmailVerified);
        }
        QCOMPARE(userVersion(accounts), EmbeddedAuth::schemaVersion());
    }

    void schemaStepsRunOncePerVersion()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("steps.sqlite"));
        // A schema is a list of steps, and the version of a file is the number of steps it has
        // had: one step gives version 1, two give version 2.
        const embedded::SqliteDb::Schema one{"CREATE TABLE a(x); INSERT INTO a VALUES(1);"};
        const embedded::SqliteDb::Schema two{one.first(), "ALTER TABLE a ADD COLUMN y DEFAULT 2; INSERT INTO a VALUES(3, 4);"};
        {
            embedded::SqliteDb db;
            QVERIFY(db.open(file, one));
            QCOMPARE(db.schemaVersion(), 1);
        }
        {
            embedded::SqliteDb db;
            // If the first step ran again, its CREATE TABLE would fail on the existing table and
            // the open with it.
            QVERIFY(db.open(file, two)); // version 1 gets only the second step
            QCOMPARE(db.schemaVersion(), 2);
            embedded::SqliteStatement rows = db.prepare("SELECT count(*), sum(y) FROM a");
            QVERIFY(rows.step());
            // The old row (1) gets the default 2 for y and the new row is (3, 4), so there are 2
            // rows and y adds up to 2 + 4 = 6. Another count would mean a step was run twice or
            // left out.
            QCOMPARE(rows.columnInt(0), 2);
            QCOMPARE(rows.columnInt(1), 6);
        }
        {
            // A build that knows only version 1 leaves a version-2 file alone.
            const QByteArray before = fixtures::readAll(file);
            embedded::SqliteDb db;
            QVERIFY(!db.open(file, one));
            QCOMPARE(db.openProblem()->kind, StoreProblem::Kind::newerVersion);
            // The problem carries both numbers, the file's 2 and the 1 this schema goes up to.
            QCOMPARE(db.openProblem()->version, 2);
            QCOMPARE(db.openProblem()->knownVersion, 1);
            QCOMPARE(fixtures::readAll(file), before);
        }
        {
            // A failing step leaves the file at its version.
            embedded::SqliteDb db;
            // The first two steps are already in the file, so only the third runs, and it fails
            // because table a exists. The version must stay at 2, or the file would claim a step
            // it never got.
            QVERIFY(!db.open(file, {two[0], two[1], "CREATE TABLE a(x)"}));
            QCOMPARE(userVersion(file), 2);
        }
    }

    // Two instances starting at once on a new folder both get their stores ("database is
    // locked" while the write-ahead log is set up is waited out).
    void twoInstancesStartingTogetherBothOpen()
    {
        // The clash depends on timing and may not show in a single run, so it is tried 25 times,
        // each on a new folder.
        for (int round = 0; round < 25; ++round) {
            QTemporaryDir dir;
            const QString dataDir = dir.path();
            std::atomic<int> waiting{2};
            std::atomic<int> opened{0};
            auto instance = [&] {
                // Each thread counts itself in and then spins until the other has done the same,
                // so both begin to open at nearly the same moment. Without this the first could be
                // done before the second starts.
                --waiting;
                while (waiting.load() > 0) {
                }
                // The stores are made, used and ended inside the thread. The thread only counts
                // its success; the checks are left to the test's own thread, where a failing one
                // can end the test.
                EmbeddedAuth auth(embedded::accountsFile(dataDir), embedded::outboxFolder(dataDir));
                EmbeddedFirestore documents(embedded::documentsFile(dataDir));
                if (auth.isOpen() && documents.isOpen())
                    ++opened;
            };
            // The folder is made before the threads start, so that they compete for the files in
            // it and not for making it.
            QDir().mkpath(QFileInfo(embedded::documentsFile(dataDir)).absolutePath());
            std::unique_ptr<QThread> first(QThread::create(instance));
            std::unique_ptr<QThread> second(QThread::create(instance));
            first->start();
            second->start();
            // The limit is 20 seconds for each thread, so an open that hangs becomes a failure
            // instead of stopping the whole run.
            QVERIFY(first->wait(20000) && second->wait(20000));
            QCOMPARE(opened.load(), 2);
            QCOMPARE(userVersion(embedded::accountsFile(dataDir)), EmbeddedAuth::schemaVersion());
        }
    }

    void readErrorsAreNotAnEmptyStore()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("documents.sqlite"));
        fixtures::makeDocumentsFile(file, 40);
        fixtures::damageTable(file, QStringLiteral("documents"));
        const QByteArray before = fixtures::readAll(file);
        {
            EmbeddedFirestore db(file); // the first page is whole: it opens
            QVERIFY(db.isOpen());
            Error error;
            // The count is empty and not 0. Code that took damage for an empty store could go on
            // as if the user had no data.
            QCOMPARE(db.documentCount(&error), std::nullopt);
            QCOMPARE(error.code, int(FirestoreErrorCode::DataLoss));
            std::optional<Error> readError;
            // Kept apart from the error so that an answer without one ends the wait at once and
            // fails at the check of the error, instead of looking like no answer at all.
            bool answered = false;
            db.document(QStringLiteral("stories/s1")).getDocument([&](const auto &, const auto &e) {
                readError = e;
                answered = true;
            });
            QTRY_VERIFY(answered);
            QVERIFY(readError);
        }
        // Compared after the store is closed, so neither the failed reads nor the closing may have
        // written to the file.
        QCOMPARE(fixtures::readAll(file), before);
    }

    void actionCodeCommandSaysWhenTheStoreWontOpen()
    {
        QTemporaryDir base;
        QString output;
        // No data folder: it is not made.
        const QString empty = base.filePath(QStringLiteral("empty"));
        AppPaths::setDataDir(empty);
        // The exit code is 1 in each of the three cases here, so it is the text that tells them
        // apart.
        QCOMPARE(applyCode(QStringLiteral("ABC"), &output), 1);
        QVERIFY2(output.contains(QStringLiteral("the data folder ") + empty + QStringLiteral(" does not exist")),
                 qPrintable(output));
        QVERIFY(!QFileInfo::exists(empty));

        // No accounts here at all: nothing is made.
        QVERIFY(QDir().mkpath(empty));
        output.clear();
        QCOMPARE(applyCode(QStringLiteral("ABC"), &output), 1);
        QVERIFY2(output.contains(QStringLiteral("there are no Lumotales accounts in")), qPrintable(output));
        // Hidden and system entries are listed too, so that a journal or a folder left behind
        // would show. The start-up check makes folders in a good data folder; this command must
        // not.
        QCOMPARE(QDir(empty).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList());

        // A store that opens answers for the code as before.
        const QString good = base.filePath(QStringLiteral("good"));
        fixtures::makeAccountsFile(embedded::accountsFile(good));
        AppPaths::setDataDir(good);
        output.clear();
        // The code is still refused, but now because a working store doesn't know it, which is the
        // one case here where calling it invalid is true.
        QCOMPARE(applyCode(QStringLiteral("ABC"), &output), 1);
        QVERIFY2(output.contains(QStringLiteral("The action code is invalid")), qPrintable(output));
    }

    // An accounts file that will not open is named, and the code is not taken for invalid. A
    // file in place of the data folder, or of a folder in it, or a document store the window
    // refuses, is named as the window names it, not taken for a folder without accounts nor
    // for an invalid code. The folder stays as it was.
    void actionCodeCommandNamesABadFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asTheWindowSays");
        // The wrong explanation each folder could easily lead to: where accounts are in use, or
        // their file is bad, that the code is invalid; elsewhere, that there are no accounts.
        QTest::addColumn<QString>("notSaid");
        const QString invalid = QStringLiteral("action code is invalid");
        const QString noAccounts = QStringLiteral("no Lumotales accounts");
        for (const QString &name : {QStringLiteral("accounts file not a database"), QStringLiteral("accounts file damaged")})
            QTest::newRow(qPrintable(name)) << name << false << invalid;
        // Here the command has to use the window's own title and message. For the two accounts
        // files above it is enough that the output names the file.
        for (const QString &name : {QStringLiteral("data folder is a file"), QStringLiteral("cloud folder is a file"),
                                    QStringLiteral("data folder inside a file"),
                                    QStringLiteral("documents file from a newer version")})
            QTest::newRow(qPrintable(name)) << name << true << noAccounts;
        // These folders do have working accounts, so a command that looked at the accounts file
        // alone would go on to try the code and call it invalid.
        for (const QString &name : {QStringLiteral("documents file from a newer version beside accounts in use"),
                                    QStringLiteral("documents file damaged beside accounts in use")})
            QTest::newRow(qPrintable(name)) << name << true << invalid;
        for (const QString &name : {QStringLiteral("settings file unreadable"), QStringLiteral("settings file write-only"),
                                    QStringLiteral("settings file read-only"), QStringLiteral("settings file is a folder")})
            QTest::newRow(qPrintable(name)) << name << true << noAccounts;
    }

    void actionCodeCommandNamesABadFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, asTheWindowSays);
        QFETCH(QString, notSaid);
        QTemporaryDir base;
        // Ordinary users reach the folders below (also one that shares root's group, see
        // asOrdinaryUser()).
        QFile::setPermissions(base.path(), QFile::permissions(base.path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        const fixtures::BadFolder folder = fixtures::make(name, base.filePath(name));
        AppPaths::setDataDir(folder.dataDir);
        QString output;
        // Starts at 0, so a command that never ran can't pass for one that failed with 1.
        int exitCode = 0;
        std::optional<StoreProblem> windowFound;
        // The command and the window's check run as the same user, since the permissions of the
        // folder may give another user a different answer.
        fixtures::asOrdinaryUserIf(folder.needsOrdinaryUser, [&] {
            exitCode = applyCode(QStringLiteral("ABC"), &output);
            windowFound = embedded::checkDataFolder(folder.dataDir);
        });
        QCOMPARE(exitCode, 1);
        if (asTheWindowSays) {
            QVERIFY(windowFound);
            const StartupCheck::Texts window = StartupCheck::textsFor(*windowFound);
            // The command prints the title and the message on one line with a colon between them.
            // The expected text is taken from the texts themselves, so a change of wording needs
            // no change here.
            QVERIFY2(output.contains(window.title + QStringLiteral(": ") + window.message), qPrintable(output));
        }
        QVERIFY2(output.contains(folder.culprit), qPrintable(output));
        QVERIFY2(!output.contains(notSaid), qPrintable(output));
        // Covers the command and the check after it: neither may repair, move or add anything in a
        // folder it refuses.
        QVERIFY(fixtures::unchanged(folder));
    }
};

// Makes the application object, whose event loop the waits for callbacks above depend on. The
// class is declared in this source file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
