// Qt Quick tests of start-up on data folders the app cannot use: the window's root shows
// what is wrong, where, and what to do, and leaves the folder as it was
// (tests/qml_startup/tst_*.qml).

#include "LumotalesApp.h"
#include "Services/FirebaseManager.h"
#include "Shell/StartupCheck.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include "DataFolderFixtures.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

namespace fixtures = DataFolderFixtures;

// Starts the app's check on one bad data folder after another.
class StartupFixture : public QObject
{
    Q_OBJECT

public:
    StartupFixture(LumotalesApp *app, QString base, QString goodDataDir)
        : m_app(app)
        , m_base(std::move(base))
        , m_goodDataDir(std::move(goodDataDir))
    {
    }

    Q_INVOKABLE QStringList names() const { return fixtures::names(); }

    // Makes the bad folder `name`, runs start-up's check on it and returns the path the
    // problem names.
    Q_INVOKABLE QString start(const QString &name)
    {
        QDir().mkpath(m_base);
        QFile::setPermissions(m_base, QFile::permissions(m_base) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
        m_folder = fixtures::make(name, QDir(m_base).filePath(QString::number(++m_made)));
        AppPaths::setDataDir(m_folder.dataDir);
        if (m_folder.needsOrdinaryUser)
            fixtures::asOrdinaryUser([this] { m_app->checkDataFolder(); });
        else
            m_app->checkDataFolder();
        return m_folder.culprit;
    }

    // The bad folder is as it was made, byte for byte.
    Q_INVOKABLE bool unchanged() const { return fixtures::unchanged(m_folder); }

    Q_INVOKABLE bool startWithAGoodFolder()
    {
        AppPaths::setDataDir(m_goodDataDir);
        return m_app->checkDataFolder();
    }

    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

private:
    LumotalesApp *m_app;
    QString m_base;
    QString m_goodDataDir;
    fixtures::BadFolder m_folder;
    int m_made = 0;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        // Ordinary users reach the bad folders below (some cases are tried as one).
        QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
        const QString good = m_dir.filePath(QStringLiteral("good"));
        AppPaths::setDataDir(good);
        UserDefaults::resetShared(m_dir.filePath(QStringLiteral("settings.ini")));
        FirebaseManager::resetShared(makeEmbeddedClients(good));
        LumotalesApp::loadFonts();
        m_app = std::make_unique<LumotalesApp>();
        // The models of a good folder, for the test that starts with one.
        m_app->createSharedModels();
        m_fixture = std::make_unique<StartupFixture>(m_app.get(), m_dir.filePath(QStringLiteral("bad")), good);
        qmlRegisterSingletonInstance("LumotalesTest", 1, 0, "StartupFixture", m_fixture.get());
    }

    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

    void cleanupTestCase() { m_app.reset(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LumotalesApp> m_app;
    std::unique_ptr<StartupFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_startupscreen, Setup)
#include "tst_startupscreen.moc"
