// Qt Quick tests that drive the window's root, the signed-in root and the home screen in a
// window against the embedded backend in a temporary folder (tests/qml_shell/tst_*.qml).

#include "LumotalesApp.h"
#include "Models/RecordCodec.h"
#include "Models/RecordVariant.h"
#include "Models/Records.h"
#include "Services/FirebaseManager.h"
#include "UserVM.h"
#include "platform/AppPaths.h"
#include "OnlinePathMonitor.h"
#include "platform/PathMonitor.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

// The signed-in account and its documents.
class TestBackend : public QObject
{
    Q_OBJECT

public:
    // Signs an account of `providerKey` (1 e-mail, 2 Apple) in with `children` (maps of their
    // stored fields) in its document, and waits until the user model holds it.
    Q_INVOKABLE bool signIn(const QVariantList &children, int providerKey)
    {
        cloud::Auth *auth = FirebaseManager::shared()->auth();
        (void)auth->signOut();
        std::optional<bool> created;
        const QString email = QStringLiteral("parent%1@example.com").arg(++m_accounts);
        auth->createUser(email, QStringLiteral("bedtime42"),
                         [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
                             created = result.has_value();
                         });
        if (!QTest::qWaitFor([&] { return created.has_value(); }) || !*created || !auth->currentUser())
            return false;
        m_uid = auth->currentUser()->uid;
        cloud::Map data{{QStringLiteral("uid"), m_uid},
                        {QStringLiteral("name"), QStringLiteral("Sam")},
                        {QStringLiteral("email"), email},
                        {QStringLiteral("providerKey"), qint64(providerKey)}};
        cloud::List list;
        for (const QVariant &child : children)
            list.append(codec::fromVariant(child));
        data.insert(QStringLiteral("children"), list);
        if (!write(QStringLiteral("users/") + m_uid, data))
            return false;
        UserVM *user = UserVM::shared();
        user->fetchCurrentUser(false, false);
        return QTest::qWaitFor([&] {
            return user->currentUser() && user->currentUser()->children
                && user->currentUser()->children->size() == children.size();
        });
    }

    // Appends a story to the navigation path, as the Create Story tab does.
    Q_INVOKABLE void appendStory(const QString &id, const QString &name)
    {
        Story story;
        story.id = id;
        story.name = name;
        story.storyText = QStringLiteral("Once upon a time.");
        UserVM::shared()->appendNavPath(NavPath::story(story, StoryCameFrom::myStories));
    }

    // The what's-new flag as a fresh start of the app reads it from the settings file.
    Q_INVOKABLE bool storedShowWhatsNew() const
    {
        UserDefaults fresh(UserDefaults::shared()->filePath());
        return fresh.showWhatsNewScreenV2o0();
    }

private:
    bool write(const QString &path, const cloud::Map &data)
    {
        std::optional<bool> ok;
        FirebaseManager::shared()->firestore()->document(path).setData(
            data, [&](const std::optional<cloud::Error> &error) { ok = !error; });
        return QTest::qWaitFor([&] { return ok.has_value(); }) && *ok;
    }

    QString m_uid;
    int m_accounts = 0;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        AppPaths::setDataDir(m_dir.path());
        UserDefaults::resetShared(m_dir.filePath(QStringLiteral("settings.ini")));
        PathMonitor::setFactory([] { return std::make_unique<OnlinePathMonitor>(); });
        CloudClients clients = makeEmbeddedClients(m_dir.path());
        if (auto *auth = qobject_cast<cloud::embedded::EmbeddedAuth *>(clients.auth.get()))
            auth->useMinimumHashCostForTests();
        FirebaseManager::resetShared(std::move(clients));
        LumotalesApp::loadFonts();
        m_app = std::make_unique<LumotalesApp>();
        m_app->createSharedModels();
        m_backend = std::make_unique<TestBackend>();
        qmlRegisterSingletonInstance("LumotalesTest", 1, 0, "TestBackend", m_backend.get());
    }

    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

    void cleanupTestCase()
    {
        m_app.reset();
        PathMonitor::setFactory({});
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LumotalesApp> m_app;
    std::unique_ptr<TestBackend> m_backend;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_shellflows, Setup)
#include "tst_shellflows.moc"
