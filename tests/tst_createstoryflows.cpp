// Qt Quick tests that drive the Create Story tab and its screens in a window, against the
// embedded backend in a temporary folder and the story backend double on loopback, with a
// signed-in account (tests/qml_createstory/tst_*.qml).

#include "StoryGenTestSupport.h"

#include "LumotalesApp.h"
#include "Models/RecordCodec.h"
#include "Models/RecordVariant.h"
#include "Services/AppConfig.h"
#include "Services/Clock.h"
#include "StoryGeneratorVM.h"
#include "UserVM.h"
#include "platform/AppPaths.h"
#include "OnlinePathMonitor.h"
#include "platform/PathMonitor.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

// The account the tab works for, its documents, and the switches of the backends.
class TestBackend : public QObject
{
    Q_OBJECT

public:
    TestBackend(testsupport::ObservedFirestore *firestore, storygen::ScriptedStorage *storage, StoryBackendDouble *stories)
        : m_firestore(firestore), m_storage(storage), m_stories(stories)
    {
    }

    // Signs an e-mail account in with `children` (maps of their stored fields) in its
    // document, and waits until the user model holds it.
    Q_INVOKABLE bool signIn(const QVariantList &children)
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
                        {QStringLiteral("providerKey"), qint64(1)}};
        cloud::List list;
        for (const QVariant &child : children)
            list.append(codec::fromVariant(child));
        data.insert(QStringLiteral("children"), list);
        if (!testsupport::writeDocument(m_firestore, QStringLiteral("users/") + m_uid, data))
            return false;
        UserVM *user = UserVM::shared();
        user->fetchCurrentUser(false, false);
        return QTest::qWaitFor([&] {
            return user->currentUser() && user->currentUser()->id == m_uid && user->currentUser()->children
                && user->currentUser()->children->size() == children.size();
        });
    }

    // A field of the account document.
    Q_INVOKABLE QVariant accountField(const QString &name) const
    {
        const std::optional<cloud::DocumentSnapshot> doc = testsupport::readDocument(m_firestore, QStringLiteral("users/") + m_uid);
        return doc ? codec::toVariant(doc->data.value(name)) : QVariant();
    }
    Q_INVOKABLE QStringList storedStoryIds() const
    {
        const std::optional<cloud::DocumentSnapshot> doc = testsupport::readDocument(m_firestore, QStringLiteral("myStories/") + m_uid);
        const std::optional<StoryGroup> group = doc ? codec::decode<StoryGroup>(doc->data) : std::nullopt;
        QStringList ids;
        if (group && group->stories) {
            for (const Story &story : *group->stories)
                ids << story.id.value_or(QString());
        }
        return ids;
    }
    // The prompts the story script was sent, in order.
    Q_INVOKABLE QStringList storyPrompts() const
    {
        QStringList prompts;
        for (const auto &request : m_stories->requests(StoryBackendDouble::Script::story))
            prompts << request.json.value(QStringLiteral("prompt")).toString();
        return prompts;
    }

    Q_INVOKABLE void holdUpdates(bool hold) { m_firestore->holdUpdates(hold); }
    Q_INVOKABLE bool hasHeldUpdate() const { return m_firestore->hasHeldUpdate(); }
    Q_INVOKABLE void releaseUpdates() { m_firestore->releaseUpdates(); }
    Q_INVOKABLE void holdUploads(bool hold) { m_storage->holdUploads(hold); }
    Q_INVOKABLE bool hasHeldUpload() const { return m_storage->hasHeldUpload(); }
    Q_INVOKABLE void releaseUploads() { m_storage->releaseUploads(); }
    // The story script answers without success from now on, or as usual again.
    Q_INVOKABLE void failStories(bool fail)
    {
        if (fail)
            m_stories->setReply(StoryBackendDouble::Script::story, {"{\"success\":false}"});
        else
            m_stories->clearReplies();
    }

    // Back to a clean slate between tests: nothing held, usual answers, no path, first tab,
    // no counters, an empty prompt, the generator's popup closed.
    Q_INVOKABLE void reset()
    {
        releaseUpdates();
        holdUpdates(false);
        releaseUploads();
        holdUploads(false);
        m_stories->clearReplies();
        m_stories->clearRequests();
        (void)QTest::qWaitFor([] { return !StoryGeneratorVM::shared()->isStoryRequestRunning(); }, 10000);
        UserVM::shared()->navigation()->setNavPath({});
        UserVM::shared()->setSelectedTab(TabBarTab::storyLibrary);
        UserDefaults::shared()->setDailyStoryGenCount(0);
        UserDefaults::shared()->setAlltimeStoryGenCount(0);
        UserDefaults::shared()->setLastStoryGenDate(QString());
        StoryGeneratorVM::shared()->setStoryPrompt(QString());
        StoryGeneratorVM::shared()->setIsStoryPersonalizedToChild(true);
        StoryGeneratorVM::shared()->alert()->dismiss();
    }

private:
    testsupport::ObservedFirestore *m_firestore;
    storygen::ScriptedStorage *m_storage;
    StoryBackendDouble *m_stories;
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
        auto *embeddedFirestore = qobject_cast<cloud::embedded::EmbeddedFirestore *>(clients.firestore.release());
        auto *embeddedStorage = qobject_cast<cloud::embedded::EmbeddedStorage *>(clients.storage.release());
        auto firestore = std::make_unique<testsupport::ObservedFirestore>(
            std::unique_ptr<cloud::embedded::EmbeddedFirestore>(embeddedFirestore));
        auto storage = std::make_unique<storygen::ScriptedStorage>(
            std::unique_ptr<cloud::embedded::EmbeddedStorage>(embeddedStorage));
        auto *observed = firestore.get();
        auto *scripted = storage.get();
        clients.firestore = std::move(firestore);
        clients.storage = std::move(storage);
        FirebaseManager::resetShared(std::move(clients));

        m_stories = std::make_unique<StoryBackendDouble>();
        m_stories->listen();
        AppConfig::set(AppConfig::storyBackendBaseUrl, m_stories->baseUrl().toString());
        Clock::setSource(&storygen::World::fixedNow);

        LumotalesApp::loadFonts();
        m_app = std::make_unique<LumotalesApp>();
        m_app->createSharedModels();
        m_backend = std::make_unique<TestBackend>(observed, scripted, m_stories.get());
        qmlRegisterSingletonInstance("LumotalesTest", 1, 0, "TestBackend", m_backend.get());
    }

    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

    void cleanupTestCase()
    {
        m_app.reset();
        Clock::setSource({});
        PathMonitor::setFactory({});
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<StoryBackendDouble> m_stories;
    std::unique_ptr<LumotalesApp> m_app;
    std::unique_ptr<TestBackend> m_backend;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_createstoryflows, Setup)
#include "tst_createstoryflows.moc"
