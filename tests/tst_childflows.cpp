// Qt Quick tests that drive the child screens in a window against the embedded backend in a
// temporary folder, with a signed-in account (tests/qml_children/tst_*.qml).

#include "LumotalesApp.h"
#include "Models/RecordCodec.h"
#include "Models/RecordVariant.h"
#include "Models/Records.h"
#include "Services/FirebaseManager.h"
#include "UserVM.h"
#include "platform/AppPaths.h"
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

namespace {

// A network path that is usable from the start, or not, as the test says.
class SwitchablePathMonitor : public PathMonitor
{
public:
    // Static because monitors are created by the factory, out of the test's reach. It is read when
    // the queued report runs, so a monitor that has already reported does not learn of a later
    // change.
    static inline bool online = true;
    void start() override
    {
        // Queued, so the report comes only after start() has returned; with this as context, it is
        // dropped if the monitor is destroyed first.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT pathUpdated(online ? Status::satisfied : Status::unsatisfied); },
                                  Qt::QueuedConnection);
    }
};

} // namespace

// The account the screens work for, its documents, and the network path.
class TestBackend : public QObject
{
    Q_OBJECT

public:
    // Signs an e-mail account in with `children` (maps of their stored fields) in its
    // document, and waits until the user model holds it.
    Q_INVOKABLE bool signIn(const QVariantList &children)
    {
        cloud::Auth *auth = FirebaseManager::shared()->auth();
        (void)auth->signOut();
        // Empty while the call is pending, then its outcome, so a refused sign-up ends the wait at
        // once instead of running into the timeout.
        std::optional<bool> created;
        // The counter gives every call a new account, since all test functions share one data
        // folder.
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
                        {QStringLiteral("providerKey"), qint64(1)},
                        {QStringLiteral("updatedDate"), cloud::Timestamp(200)}};
        cloud::List list;
        // Each map is stored as given, without passing through ChildAccount, so a test can leave
        // fields out.
        for (const QVariant &child : children)
            list.append(codec::fromVariant(child));
        data.insert(QStringLiteral("children"), list);
        // The document has to exist before fetchCurrentUser() below looks for it.
        if (!write(QStringLiteral("users/") + m_uid, data))
            return false;
        UserVM *user = UserVM::shared();
        // Drops the selection that an earlier test function may have left.
        user->setSelectedChildAccountId(QString());
        user->fetchCurrentUser(false, false);
        // Compares only the number of children. For an empty argument the list must still be
        // present, with size 0.
        return QTest::qWaitFor([&] {
            return user->currentUser() && user->currentUser()->children
                && user->currentUser()->children->size() == children.size();
        });
    }

    // The stored children of the signed-in account, as maps.
    Q_INVOKABLE QVariantList storedChildren() const
    {
        const std::optional<cloud::Map> data = read(QStringLiteral("users/") + m_uid);
        return data ? codec::toVariant(data->value(QStringLiteral("children"))).toList() : QVariantList();
    }
    // A field of the account document other than its children.
    Q_INVOKABLE QVariant accountField(const QString &name) const
    {
        const std::optional<cloud::Map> data = read(QStringLiteral("users/") + m_uid);
        return data ? codec::toVariant(data->value(name)) : QVariant();
    }
    // My Stories with a story per entry of `childIds` (story i belongs to childIds[i]).
    Q_INVOKABLE bool writeStories(const QStringList &childIds)
    {
        StoryGroup group;
        group.id = m_uid;
        group.stories = QList<Story>();
        for (qsizetype i = 0; i < childIds.size(); ++i) {
            Story story;
            // Ids count from 1: childIds C1, C2, C1 give S1 and S3 to C1 and S2 to C2.
            story.id = QStringLiteral("S%1").arg(i + 1);
            story.childId = childIds.at(i);
            group.stories->append(story);
        }
        return write(QStringLiteral("myStories/") + m_uid, codec::encode(group));
    }
    // A missing document, one that does not decode and a group without stories all give an empty
    // list. A story without an id still counts, as an empty string.
    Q_INVOKABLE QStringList storedStoryIds() const
    {
        const std::optional<cloud::Map> data = read(QStringLiteral("myStories/") + m_uid);
        const std::optional<StoryGroup> group = data ? codec::decode<StoryGroup>(*data) : std::nullopt;
        QStringList ids;
        if (group && group->stories) {
            for (const Story &story : *group->stories)
                ids << story.id.value_or(QString());
        }
        return ids;
    }
    // The path new network monitors report.
    Q_INVOKABLE void setOnline(bool online) { SwitchablePathMonitor::online = online; }

private:
    bool write(const QString &path, const cloud::Map &data)
    {
        std::optional<bool> ok;
        FirebaseManager::shared()->firestore()->document(path).setData(
            data, [&](const std::optional<cloud::Error> &error) { ok = !error; });
        return QTest::qWaitFor([&] { return ok.has_value(); }) && *ok;
    }
    std::optional<cloud::Map> read(const QString &path) const
    {
        // A missing document leaves this empty too, so a separate flag tells the wait that the
        // answer has come.
        std::optional<cloud::Map> result;
        bool done = false;
        FirebaseManager::shared()->firestore()->document(path).getDocument(
            [&](const std::optional<cloud::DocumentSnapshot> &snapshot, const std::optional<cloud::Error> &) {
                done = true;
                if (snapshot && snapshot->exists)
                    result = snapshot->data;
            });
        (void)QTest::qWaitFor([&] { return done; });
        return result;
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
        // Must precede createSharedModels(), so that monitors made by the shared models come from
        // this factory.
        PathMonitor::setFactory([] { return std::make_unique<SwitchablePathMonitor>(); });
        CloudClients clients = makeEmbeddedClients(m_dir.path());
        // Has to happen before the clients are moved into FirebaseManager. The lower hash cost
        // keeps the sign-up in each signIn() quick.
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
    // Declared first and so destroyed last, after the backend and the app that work in this
    // folder.
    QTemporaryDir m_dir;
    std::unique_ptr<LumotalesApp> m_app;
    std::unique_ptr<TestBackend> m_backend;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_childflows, Setup)
#include "tst_childflows.moc"
