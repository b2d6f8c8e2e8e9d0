// A start on a data folder the app cannot use writes nothing: the app starts in a process
// of its own, exactly as its entry point starts it, shows what is wrong, and every path,
// size, time, right and byte below the folder is as before; however it is ended, the
// process ends as a failure. The command-line action on such a folder changes nothing
// either.

#include "LumotalesApp.h"
#include "Shell/StartupCheck.h"
#include "platform/AppPaths.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include "DataFolderFixtures.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/stat.h>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

namespace fixtures = DataFolderFixtures;

namespace {

// What the started app showed (its exit code in the start mode).
enum Shown { refusal = 3, app = 4, nothing = 5 };

// One entry of a folder tree as the file system keeps it.
struct Entry
{
    mode_t mode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    QByteArray hash;     // files: their bytes

    friend bool operator==(const Entry &, const Entry &) = default;
};

// Everything below `base`, the folder itself included; links are not followed. Of the
// shared-memory index of a store's write-ahead log (`-shm`) only its being there counts:
// SQLite may rebuild it while it reads the store, and it holds no data.
QMap<QString, Entry> snapshot(const QString &base)
{
    QMap<QString, Entry> tree;
    QStringList paths{base};
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    for (const QString &path : std::as_const(paths)) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        Entry entry{st.st_mode, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, {}};
        if (path.endsWith(QStringLiteral("-shm")))
            entry = Entry{st.st_mode, 0, 0, {}};
        else if (S_ISREG(st.st_mode))
            entry.hash = QCryptographicHash::hash(fixtures::readAll(path), QCryptographicHash::Sha256);
        tree.insert(QDir(base).relativeFilePath(path), entry);
    }
    return tree;
}

// What differs between two snapshots, one line each.
QStringList differences(const QMap<QString, Entry> &before, const QMap<QString, Entry> &after)
{
    QStringList lines;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            lines.append(QStringLiteral("removed ") + it.key());
        else if (after.value(it.key()) != it.value())
            lines.append(QStringLiteral("changed ") + it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            lines.append(QStringLiteral("made ") + it.key());
    }
    return lines;
}

// The start mode: the app's entry point on `dataDir`, up to its window's first frame.
int startOn(int &argc, char **argv, const QString &dataDir, bool asOrdinaryUser)
{
    LumotalesApp::prepareWebView();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Lumotales"));
    QGuiApplication::setOrganizationName(QStringLiteral("Lumotales"));
    int shown = nothing;
    auto run = [&] {
        LumotalesApp::applyOptions({QStringLiteral("lumotales"), QStringLiteral("--data-dir"), dataDir});
        LumotalesApp::loadFonts();
        LumotalesApp lumotales;
        QQmlApplicationEngine engine;
        if (!lumotales.start(engine))
            return;
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QObject::connect(window, &QQuickWindow::frameSwapped, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        QTimer::singleShot(60000, &application, &QCoreApplication::quit);
        QGuiApplication::exec();
        auto *root = window->findChild<QQuickItem *>(QStringLiteral("appRoot"));
        auto *screen = root ? root->property("screen").value<QQuickItem *>() : nullptr;
        if (screen && screen->objectName() == u"startupErrorView" && lumotales.startupCheck()->hasProblem())
            shown = refusal;
        else if (screen && screen->objectName() == u"contentView")
            shown = app;
    };
    fixtures::asOrdinaryUserIf(asOrdinaryUser, run);
    return shown;
}

// The item named `name` among the items shown under `item`.
QQuickItem *itemNamed(QQuickItem *item, QStringView name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// The end mode's answer when the window was still open a minute after `way` was tried.
constexpr int stillOpen = 7;

// The end mode: the app's entry point on `dataDir`, ended once its window shows by `way`
// ("Escape", "Return", "Enter", "Quit" clicked, or the window "closed"), then through the
// app's own exit, whose status the process ends with.
int endBy(int &argc, char **argv, const QString &dataDir, const QString &way)
{
    LumotalesApp::prepareWebView();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Lumotales"));
    QGuiApplication::setOrganizationName(QStringLiteral("Lumotales"));
    LumotalesApp::applyOptions({QStringLiteral("lumotales"), QStringLiteral("--data-dir"), dataDir});
    LumotalesApp::loadFonts();
    LumotalesApp lumotales;
    QQmlApplicationEngine engine;
    if (!lumotales.start(engine))
        return nothing;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const auto end = [window, way] {
        if (way == u"Escape") {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (way == u"Return") {
            QTest::keyClick(window, Qt::Key_Return);
        } else if (way == u"Enter") {
            QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (way == u"Quit") {
            QQuickItem *button = itemNamed(window->contentItem(), u"quitButton");
            if (button)
                QTest::mouseClick(window, Qt::LeftButton, {},
                                  button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        } else {
            window->close();
        }
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, &application, end,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    bool timedOut = false;
    QTimer::singleShot(60000, &application, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    const int eventLoopExitCode = QGuiApplication::exec();
    if (timedOut)
        return stillOpen;
    return LumotalesApp::finish(lumotales.exitCode(eventLoopExitCode));
}

} // namespace

class TestRefusedStart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_made = 0;

    // A base folder of its own that ordinary users may enter (also one that shares root's
    // group, see asOrdinaryUser()).
    QString newBase()
    {
        QFile::setPermissions(m_dir.path(),
                              QFile::permissions(m_dir.path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        return m_dir.filePath(QString::number(++m_made));
    }

    // Makes the bad folder `name` in a base folder of its own, runs `work` on it and answers
    // what changed below the base.
    QStringList changesWhile(const QString &name, const std::function<void(const fixtures::BadFolder &)> &work)
    {
        const QString base = newBase();
        const fixtures::BadFolder folder = fixtures::make(name, base);
        const QMap<QString, Entry> before = snapshot(base);
        work(folder);
        return differences(before, snapshot(base));
    }

    static int startApp(const QString &dataDir, bool asOrdinaryUser, QString *output)
    {
        QProcess process;
        QStringList arguments{QStringLiteral("--start-on"), dataDir};
        if (asOrdinaryUser)
            arguments.append(QStringLiteral("--as-ordinary-user"));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        if (!process.waitForFinished(120000))
            return -1;
        *output = QString::fromLocal8Bit(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private Q_SLOTS:
    void refusedStartWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : fixtures::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void refusedStartWritesNothing()
    {
        QFETCH(QString, name);
        QString output;
        int exitCode = 0;
        QString culprit;
        const QStringList changes = changesWhile(name, [&](const fixtures::BadFolder &folder) {
            exitCode = startApp(folder.dataDir, folder.needsOrdinaryUser, &output);
            culprit = folder.culprit;
        });
        QCOMPARE(exitCode, int(refusal));
        QVERIFY2(output.contains(QStringLiteral("Start-up - Failed: ")), qPrintable(output));
        QVERIFY2(output.contains(culprit), qPrintable(output));
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u'\n')));
    }

    // The comparison sees what a start makes: a new folder gets its stores.
    void aStartThatGoesOnIsSeen()
    {
        const QString base = newBase();
        QVERIFY(QDir().mkpath(base));
        const QMap<QString, Entry> before = snapshot(base);
        QString output;
        QCOMPARE(startApp(QDir(base).filePath(QStringLiteral("lumotales")), false, &output), int(app));
        const QStringList changes = differences(before, snapshot(base));
        QVERIFY2(changes.contains(QStringLiteral("made lumotales/cloud/documents.sqlite")), qPrintable(changes.join(u'\n')));
        QVERIFY(changes.contains(QStringLiteral("changed .")));
    }

    // However a refused start ends, by the view's keys, its Quit button or the window
    // closing, the process ends with status 1, so a launcher or a script sees that the app
    // did not start; the app on a good folder ends with 0. Still open: the keys went nowhere.
    void refusedStartEndsAsAFailure_data()
    {
        QTest::addColumn<QString>("folder"); // a bad folder's name, or none
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("status");
        const QString bad = QStringLiteral("settings file is a folder");
        for (const char *way : {"Escape", "Return", "Enter", "Quit", "closed"})
            QTest::addRow("refused, %s", way) << bad << QString::fromLatin1(way) << LumotalesApp::refusedStartExitCode;
        QTest::newRow("good folder, closed") << QString() << QStringLiteral("closed") << 0;
    }

    void refusedStartEndsAsAFailure()
    {
        QFETCH(QString, folder);
        QFETCH(QString, way);
        QFETCH(int, status);
        const QString base = newBase();
        QString dataDir = QDir(base).filePath(QStringLiteral("lumotales"));
        if (!folder.isEmpty())
            dataDir = fixtures::make(folder, base).dataDir;
        else
            QVERIFY(QDir().mkpath(base));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-by"), way, dataDir});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
    }

    void actionCodeOnABadFolderWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : fixtures::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void actionCodeOnABadFolderWritesNothing()
    {
        QFETCH(QString, name);
        QString output;
        int exitCode = 0;
        QString culprit;
        const QStringList changes = changesWhile(name, [&](const fixtures::BadFolder &folder) {
            culprit = folder.culprit;
            fixtures::asOrdinaryUserIf(folder.needsOrdinaryUser, [&] {
                AppPaths::setDataDir(folder.dataDir);
                QTextStream out(&output);
                exitCode = LumotalesApp::applyActionCode(QStringLiteral("ABC"), out, [](const QString &) { return QString(); });
            });
        });
        QCOMPARE(exitCode, 1);
        QVERIFY2(output.startsWith(QStringLiteral("The code was not applied: ")), qPrintable(output));
        QVERIFY2(output.contains(culprit), qPrintable(output));
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u'\n')));
    }

    // A data folder that does not exist is said to be missing, and neither it nor a folder
    // above it is made.
    void actionCodeOnAMissingFolderMakesNothing_data()
    {
        QTest::addColumn<QString>("dataDir"); // below the base folder
        QTest::newRow("data folder missing") << "lumotales";
        QTest::newRow("the folders above it missing too") << "a/b/lumotales";
    }
    void actionCodeOnAMissingFolderMakesNothing()
    {
        QFETCH(QString, dataDir);
        const QString base = newBase();
        QVERIFY(QDir().mkpath(base));
        const QString folder = QDir(base).filePath(dataDir);
        const QMap<QString, Entry> before = snapshot(base);
        QString output;
        AppPaths::setDataDir(folder);
        QTextStream out(&output);
        QCOMPARE(LumotalesApp::applyActionCode(QStringLiteral("ABC"), out, [](const QString &) { return QString(); }), 1);
        QCOMPARE(output, QStringLiteral("The code was not applied: the data folder %1 does not exist. "
                                        "Add --data-dir DIR with the folder the app uses.\n").arg(folder));
        const QStringList changes = differences(before, snapshot(base));
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u'\n')));
    }
};

int main(int argc, char *argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (arguments.size() >= 3 && arguments.at(1) == u"--start-on")
        return startOn(argc, argv, arguments.at(2), arguments.contains(QStringLiteral("--as-ordinary-user")));
    if (arguments.size() >= 4 && arguments.at(1) == u"--end-by")
        return endBy(argc, argv, arguments.at(3), arguments.at(2));
    QGuiApplication application(argc, argv);
    TestRefusedStart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_refusedstart.moc"
