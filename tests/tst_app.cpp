#include "BackgroundMusicPlayerVM.h"
#include "DataFolderFixtures.h"
#include "LumotalesApp.h"
#include "Shell/PendingWork.h"
#include "StoreHelpers.h"
#include "X11Windows.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <map>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

namespace {

// The libraries this process has loaded, one path a line.
QString loadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

// An X server of the test's own (Xvfb on a free display), with one connection to it.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        // Xvfb writes the display number it took to standard output.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        QByteArray out;
        while (!out.contains('\n') && m_server.waitForReadyRead(30000))
            out += m_server.readAllStandardOutput();
        if (!out.contains('\n'))
            return;
        m_name = u':' + QString::fromLatin1(out.trimmed());
        m_connection = xcb_connect(qPrintable(m_name), nullptr);
    }
    ~VirtualDisplay()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished();
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool isUp() const { return m_connection && !xcb_connection_has_error(m_connection); }
    QString name() const { return m_name; }
    xcb_connection_t *connection() const { return m_connection; }

private:
    QProcess m_server;
    QString m_name;
    xcb_connection_t *m_connection = nullptr;
};

// Text on the clipboard and the selection of a virtual display, put there as another
// program puts it: handed to whoever asks for it, with a count of the asks and of the
// selections taken away from it.
class SelectionOwner
{
public:
    SelectionOwner(xcb_connection_t *connection, const QByteArray &clipboardText, const QByteArray &selectionText)
        : m_connection(connection)
        , m_window(xcb_generate_id(connection))
        , m_clipboard(x11windows::atom(connection, "CLIPBOARD"))
        , m_targets(x11windows::atom(connection, "TARGETS"))
        , m_utf8(x11windows::atom(connection, "UTF8_STRING"))
        , m_texts{{m_clipboard, clipboardText}, {XCB_ATOM_PRIMARY, selectionText}}
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        for (const auto &[selection, text] : m_texts)
            xcb_set_selection_owner(connection, m_window, selection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    ~SelectionOwner() { xcb_destroy_window(m_connection, m_window); }
    SelectionOwner(const SelectionOwner &) = delete;
    SelectionOwner &operator=(const SelectionOwner &) = delete;

    // Answers what was asked since the last call.
    void serve()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_CLEAR)
                ++m_lost;
            if (type == XCB_SELECTION_REQUEST)
                answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
            std::free(event);
        }
    }

    int asks() const { return m_asks; }
    int lost() const { return m_lost; }
    bool ownsBoth() const
    {
        for (const auto &[selection, text] : m_texts) {
            xcb_get_selection_owner_reply_t *reply =
                xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
            const bool owns = reply && reply->owner == m_window;
            std::free(reply);
            if (!owns)
                return false;
        }
        return true;
    }

private:
    void answer(const xcb_selection_request_event_t &request)
    {
        ++m_asks;
        xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
        if (request.target == m_targets) {
            const xcb_atom_t targets[] = {m_targets, m_utf8};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2,
                                targets);
        } else if (m_texts.contains(request.selection)) {
            const QByteArray &text = m_texts.at(request.selection);
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, m_utf8, 8,
                                uint32_t(text.size()), text.constData());
        } else {
            property = XCB_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        xcb_flush(m_connection);
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_clipboard;
    xcb_atom_t m_targets;
    xcb_atom_t m_utf8;
    std::map<xcb_atom_t, QByteArray> m_texts;
    int m_asks = 0;
    int m_lost = 0;
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

    // Starts the app on `display` with `dataDir`; its window once it shows, or none when the
    // app ended first (`err` has what it said so far).
    static std::optional<xcb_window_t> startOn(const VirtualDisplay &display, const QString &dataDir, QProcess &app,
                                               QString &err)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(LUMOTALES_BINARY), {QStringLiteral("--data-dir"), dataDir});
        if (!app.waitForStarted()) {
            err = app.errorString();
            return std::nullopt;
        }
        std::optional<xcb_window_t> window;
        (void)QTest::qWaitFor(
            [&] {
                return app.state() == QProcess::NotRunning
                       || (window = x11windows::windowOf(display.connection(), app.processId()));
            },
            60000);
        err = QString::fromLocal8Bit(app.readAllStandardError());
        return window;
    }

private Q_SLOTS:
    void windowOpensWithPhoneSize()
    {
        QTemporaryDir dir;
        LumotalesApp::applyOptions({QStringLiteral("lumotales"), QStringLiteral("--data-dir"), dir.path()});
        LumotalesApp::loadFonts();
        LumotalesApp app;
        QQmlApplicationEngine engine;
        QVERIFY(app.start(engine));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->width(), 390);
        QCOMPARE(window->height(), 844);

        // Up to the first frame, neither the web engine nor a media back end is loaded; the
        // music player is set up after it.
        QString atFirstFrame;
        bool playerAtFirstFrame = true;
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [&] {
                if (!atFirstFrame.isEmpty())
                    return;
                atFirstFrame = loadedLibraries();
                playerAtFirstFrame = app.backgroundMusicPlayer()->isPlayerSetUp();
            },
            Qt::DirectConnection);
        QTRY_VERIFY(!atFirstFrame.isEmpty());
        QVERIFY(!atFirstFrame.contains(QStringLiteral("WebEngine")));
        QVERIFY(!atFirstFrame.contains(QStringLiteral("plugins/multimedia/")));
        QVERIFY(!playerAtFirstFrame);
        // After it, the music's player is set up (it stays absent without an audio device).
        QTRY_VERIFY(app.backgroundMusicPlayer()->isPlayerSetUp());
        // The sample library is stored before its folder goes.
        PendingWork::finish();
    }

    // --help, --version and --apply-action-code run on a terminal: no display, no web
    // engine, and no warning about one. Arguments the app can't use are told there too, as
    // a usage error.
    void commandLineModesNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const int usage = LumotalesApp::usageErrorExitCode;
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--apply-action-code <code>";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Lumotales " LUMOTALES_VERSION;
        QTest::newRow("version, window option") << QStringList{"-reverse", "--version"} << 0 << "Lumotales " LUMOTALES_VERSION;
        QTest::newRow("action code") << QStringList{"--apply-action-code", "ABC"} << 1 << "The code was not applied";
        QTest::newRow("action code with =") << QStringList{"--apply-action-code=ABC"} << 1 << "The code was not applied";
        QTest::newRow("unknown option") << QStringList{"--frob"} << usage
                                        << "lumotales: Unknown option 'frob'.\nRun 'lumotales --help' to see the options.";
        QTest::newRow("unknown option after a mode") << QStringList{"--version", "--frob"} << usage << "Unknown option 'frob'.";
        QTest::newRow("missing value") << QStringList{"--data-dir"} << usage << "Missing value after '--data-dir'.";
        QTest::newRow("stray word") << QStringList{"frob"} << usage
                                    << "lumotales: Unexpected argument 'frob'.\nRun 'lumotales --help' to see the options.";
        QTest::newRow("stray word after a mode") << QStringList{"--version", "frob"} << usage << "Unexpected argument 'frob'.";
    }

    void commandLineModesNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LUMOTALES_DATA_DIR"), dir.path());
        // The dynamic loader names every library it loads.
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(LUMOTALES_BINARY), arguments);
        QVERIFY(app.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(app.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(app.readAllStandardError());
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), exitCode);
        // Results on standard output, mistakes on standard error.
        const QString &said = exitCode == LumotalesApp::usageErrorExitCode ? err : out;
        QVERIFY2(said.contains(says), qPrintable(out + err));
        QVERIFY2(!err.contains(QStringLiteral("WebEngine")), "the web engine was loaded");
        QVERIFY(!err.contains(QStringLiteral("AA_ShareOpenGLContexts")));
        QVERIFY(!err.contains(QStringLiteral("qt.qpa")));
    }

    // Writes handed to the local store just before the app ends are all in the data folder
    // afterwards: a document, a file, an account whose password was still being hashed, and
    // the sample library of a first run, whose loading had only begun.
    void pendingWritesOutliveAQuickExit()
    {
        QTemporaryDir dir;
        QProcess writer;
        writer.start(QStringLiteral(PENDING_WRITES_EXIT), {dir.path()});
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);

        const CloudClients clients = makeEmbeddedClients(dir.path());
        auto read = [&](const QString &path) { return testsupport::readDocument(clients.firestore.get(), path); };
        QVERIFY(read(QStringLiteral("probe/written")));
        QVERIFY(read(QStringLiteral("probe/transaction")));
        const auto large = read(QStringLiteral("probe/large"));
        QVERIFY(large);
        QCOMPARE(large->data.value(QStringLiteral("text")).toString().size(), 3000000);
        QCOMPARE(large->data.value(QStringLiteral("after")), cloud::Value(true));
        QVERIFY(read(QStringLiteral("categories/categoryGroup")));
        QVERIFY(read(QStringLiteral("publicStories/publicStoryGroup")));
        QVERIFY(QFile::exists(QDir(cloud::embedded::storageFolder(dir.path())).filePath(QStringLiteral("probe/file.bin"))));
        std::optional<bool> signedIn;
        clients.auth->signIn(QStringLiteral("late.parent@example.com"), QStringLiteral("bedtime42"),
                             [&](const auto &result, const auto &) { signedIn = result.has_value(); });
        QVERIFY(QTest::qWaitFor([&] { return signedIn.has_value(); }, 30000));
        QVERIFY(*signedIn);
    }

    // The process ends with its window, however the window went: closed as a window manager
    // closes it, or destroyed by another program without asking (Qt sees no close then); with
    // status 0, or 1 when the start was refused for the data folder.
    void processEndsWithItsWindow_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("closed by the window manager") << false << false;
        QTest::newRow("destroyed by another program") << true << false;
        QTest::newRow("refused start, closed by the window manager") << false << true;
        QTest::newRow("refused start, destroyed by another program") << true << true;
    }

    void processEndsWithItsWindow()
    {
        QFETCH(bool, destroyed);
        QFETCH(bool, refused);
        VirtualDisplay display;
        QVERIFY2(display.isUp(), "Xvfb (installed by scripts/setup) did not start");
        QTemporaryDir dir;
        QString dataDir = dir.path();
        if (refused)
            dataDir = DataFolderFixtures::make(QStringLiteral("settings file is a folder"), dir.filePath(QStringLiteral("base"))).dataDir;
        QProcess app;
        QString err;
        const std::optional<xcb_window_t> window = startOn(display, dataDir, app, err);
        QVERIFY2(window, qPrintable(err));
        if (destroyed)
            x11windows::destroyWindow(display.connection(), *window);
        else
            x11windows::requestClose(display.connection(), *window);
        const bool ended = app.waitForFinished(60000);
        err += QString::fromLocal8Bit(app.readAllStandardError());
        if (!ended) {
            app.kill();
            app.waitForFinished();
        }
        QVERIFY2(ended, "the app still runs a minute after its window went");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), refused ? LumotalesApp::refusedStartExitCode : 0);
        QCOMPARE(err.contains(QStringLiteral("Start-up - Failed: ")), refused);
        QCOMPARE(err.contains(QStringLiteral("Quit - the window was destroyed by another program")), destroyed);
    }

    // While the refusal window shows, texts that another program puts on the clipboard and
    // the selection (with word joiners, as the window's own texts have) are neither read nor
    // taken over by the app.
    void otherProgramsClipboardIsLeftAlone()
    {
        VirtualDisplay display;
        QVERIFY2(display.isUp(), "Xvfb (installed by scripts/setup) did not start");
        QTemporaryDir dir;
        const QString dataDir =
            DataFolderFixtures::make(QStringLiteral("settings file is a folder"), dir.filePath(QStringLiteral("base"))).dataDir;
        QProcess app;
        QString err;
        const std::optional<xcb_window_t> window = startOn(display, dataDir, app, err);
        QVERIFY2(window, qPrintable(err));

        const QString joiner(QChar(0x2060));
        SelectionOwner other(display.connection(), QString(QStringLiteral("data-") + joiner + QStringLiteral("dir")).toUtf8(), joiner.toUtf8());
        // The app hears of the change at once; a second is long enough for it to ask.
        (void)QTest::qWaitFor(
            [&] {
                other.serve();
                return other.asks() > 0 || other.lost() > 0;
            },
            1000);
        x11windows::requestClose(display.connection(), *window);
        const bool ended = QTest::qWaitFor(
            [&] {
                other.serve();
                return app.state() == QProcess::NotRunning;
            },
            60000);
        if (!ended) {
            app.kill();
            app.waitForFinished();
        }
        QVERIFY2(ended, "the app still runs a minute after its window went");
        QCOMPARE(app.exitCode(), LumotalesApp::refusedStartExitCode);
        other.serve();
        const bool leftAlone = other.asks() == 0 && other.lost() == 0 && other.ownsBoth();
        QVERIFY2(leftAlone, qPrintable(QStringLiteral("asked for the texts %1 times, took %2 of the selections, the program "
                                                      "still owns both: %3")
                                           .arg(other.asks())
                                           .arg(other.lost())
                                           .arg(other.ownsBoth() ? u"yes" : u"no")));
    }

    // The window system's own options are left to it; anything else unknown is a mistake.
    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << "";
        QTest::newRow("data folder") << QStringList{"--data-dir", "/tmp/x"} << "";
        QTest::newRow("data folder with =") << QStringList{"--data-dir=/tmp/x"} << "";
        QTest::newRow("platform") << QStringList{"-platform", "offscreen", "--data-dir", "/tmp/x"} << "";
        QTest::newRow("platform, two dashes") << QStringList{"--platform", "offscreen"} << "";
        QTest::newRow("window title and geometry") << QStringList{"-qwindowtitle", "Lumo", "-qwindowgeometry", "390x844"} << "";
        QTest::newRow("reverse") << QStringList{"-reverse"} << "";
        QTest::newRow("js debugger") << QStringList{"-qmljsdebugger=port:1234"} << "";
        QTest::newRow("unknown long") << QStringList{"--frob"} << "Unknown option 'frob'.";
        QTest::newRow("unknown short") << QStringList{"-x"} << "Unknown option 'x'.";
        QTest::newRow("unknown after platform") << QStringList{"-platform", "offscreen", "--frob"} << "Unknown option 'frob'.";
        QTest::newRow("missing value") << QStringList{"--data-dir"} << "Missing value after '--data-dir'.";
        QTest::newRow("word") << QStringList{"frob"} << "Unexpected argument 'frob'.";
        QTest::newRow("word after options") << QStringList{"-platform", "offscreen", "--data-dir", "/tmp/x", "frob"}
                                            << "Unexpected argument 'frob'.";
        QTest::newRow("after --") << QStringList{"--", "--frob"} << "Unexpected argument '--frob'.";
    }

    void commandLineErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        arguments.prepend(QStringLiteral("lumotales"));
        QCOMPARE(LumotalesApp::commandLineError(arguments).value_or(QString()), error);
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
