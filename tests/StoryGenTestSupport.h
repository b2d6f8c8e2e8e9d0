#pragma once

// The world of a story generation test: the embedded backend in a temporary folder (with a
// file store whose answers a test can hold back or change), the story backend double on
// loopback as the story backend setting, a fixed clock and story ids, a scripted path
// monitor, and the story generation console lines.

#include "ContentTestSupport.h"
#include "FullDisk.h"
#include "SharedJsonClient.h"
#include "StoryBackendDouble.h"

#include "Models/Log.h"
#include "Models/Records.h"
#include "Services/AppConfig.h"
#include "Services/Clock.h"
#include "Services/JsonClient.h"
#include "MyStoriesVM.h"
#include "StoryGeneratorVM.h"

#include <QDirIterator>
#include <QImage>
#include <QLoggingCategory>

namespace storygen {

using namespace testsupport;

// Passes everything to the embedded file store, unless told to hold uploads or download
// addresses back (their answers come when released, or never) or to answer download
// addresses with none.
class ScriptedStorage : public cloud::Storage
{
public:
    explicit ScriptedStorage(std::unique_ptr<cloud::embedded::EmbeddedStorage> inner) : m_inner(std::move(inner)) {}

    cloud::embedded::EmbeddedStorage *inner() const { return m_inner.get(); }
    void holdUploads(bool hold) { m_hold = hold; }
    bool hasHeldUpload() const { return !m_held.isEmpty(); }
    // Lets the held uploads through to the file store.
    void releaseUploads()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto &upload : held)
            upload();
    }
    void holdAddresses(bool hold) { m_holdAddresses = hold; }
    bool hasHeldAddress() const { return !m_heldAddresses.isEmpty(); }
    void releaseAddresses()
    {
        const auto held = std::exchange(m_heldAddresses, {});
        for (const auto &address : held)
            address();
    }
    void answerNoAddress(bool value) { m_noAddress = value; }
    QStringList deletedPaths() const { return m_deleted; }

    using cloud::Storage::reference;
    std::optional<cloud::StorageReference> reference(const QUrl &url, cloud::Error *error) override
    {
        const std::optional<cloud::StorageReference> found = m_inner->reference(url, error);
        return found ? std::optional(cloud::StorageReference(this, found->fullPath())) : std::nullopt;
    }
    std::optional<QUrl> readableURL(const QUrl &url) override { return m_inner->readableURL(url); }
    void putData(const QString &path, const QByteArray &data, const QString &contentType,
                 cloud::StorageUploadCallback completion) override
    {
        m_contentTypes.append(contentType);
        auto upload = [this, path, data, contentType, completion] {
            m_inner->putData(path, data, contentType, completion);
        };
        if (m_hold)
            m_held.append(upload);
        else
            upload();
    }
    void downloadURL(const QString &path, cloud::StorageURLCallback completion) override
    {
        if (m_noAddress) {
            QMetaObject::invokeMethod(this, [completion] { completion(std::nullopt, std::nullopt); }, Qt::QueuedConnection);
            return;
        }
        auto address = [this, path, completion] { m_inner->downloadURL(path, completion); };
        if (m_holdAddresses)
            m_heldAddresses.append(address);
        else
            address();
    }
    void deleteFile(const QString &path, cloud::StorageErrorCallback completion) override
    {
        m_deleted.append(path);
        m_inner->deleteFile(path, std::move(completion));
    }
    void listAll(const QString &path, cloud::StorageListCallback completion) override
    {
        m_inner->listAll(path, [this, completion](const std::optional<cloud::StorageListResult> &result,
                                                  const std::optional<cloud::Error> &error) {
            if (!result)
                return completion(std::nullopt, error);
            cloud::StorageListResult own;
            for (const cloud::StorageReference &item : result->items)
                own.items.append(cloud::StorageReference(this, item.fullPath()));
            for (const cloud::StorageReference &prefix : result->prefixes)
                own.prefixes.append(cloud::StorageReference(this, prefix.fullPath()));
            completion(own, std::nullopt);
        });
    }
    void deleteFolder(const QString &path, cloud::StorageErrorCallback completion) override
    {
        m_inner->deleteFolder(path, std::move(completion));
    }
    // The content type of each upload, in order (none is set: uploads carry no metadata).
    QStringList contentTypes() const { return m_contentTypes; }

private:
    std::unique_ptr<cloud::embedded::EmbeddedStorage> m_inner;
    bool m_hold = false;
    bool m_noAddress = false;
    bool m_holdAddresses = false;
    QList<std::function<void()>> m_held;
    QList<std::function<void()>> m_heldAddresses;
    QStringList m_deleted;
    QStringList m_contentTypes;
};

class World
{
public:
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 3, 1), QTime(20, 15), Qt::LocalTime); }
    static QString today() { return QStringLiteral("2026-03-01"); }

    World()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("lumotales.storygen.debug=true"));
        CloudClients clients = makeEmbeddedClients(m_dir.path());
        auto *embeddedFirestore = qobject_cast<cloud::embedded::EmbeddedFirestore *>(clients.firestore.release());
        auto *embeddedStorage = qobject_cast<cloud::embedded::EmbeddedStorage *>(clients.storage.release());
        Q_ASSERT(embeddedFirestore && embeddedStorage);
        auto firestore = std::make_unique<ObservedFirestore>(std::unique_ptr<cloud::embedded::EmbeddedFirestore>(embeddedFirestore));
        auto storage = std::make_unique<ScriptedStorage>(std::unique_ptr<cloud::embedded::EmbeddedStorage>(embeddedStorage));
        m_firestore = firestore.get();
        m_storage = storage.get();
        clients.firestore = std::move(firestore);
        clients.storage = std::move(storage);
        FirebaseManager::resetShared(std::move(clients));

        m_port = m_server.listen();
        AppConfig::set(AppConfig::storyBackendBaseUrl, m_server.baseUrl().toString());
        Clock::setSource(&World::fixedNow);
        ScriptedPathMonitor::install();
        m_console = std::make_unique<ConsoleCapture>("lumotales.storygen");
    }
    ~World()
    {
        m_console.reset();
        ScriptedPathMonitor::uninstall();
        Clock::setSource({});
        AppConfig::reset();
        FirebaseManager::resetShared({});
    }

    StoryBackendDouble &server() { return m_server; }
    ObservedFirestore *firestore() const { return m_firestore; }
    ScriptedStorage *storage() const { return m_storage; }
    QStringList console() const { return ConsoleCapture::lines(); }
    // Captures the console lines of `category` from now on, in place of story generation's.
    void captureConsole(const char *category)
    {
        m_console.reset();
        m_console = std::make_unique<ConsoleCapture>(category);
    }

    // A model that is online, with `typed` in its prompt field and story ids S-1, S-2, ...
    std::unique_ptr<StoryGeneratorVM> makeModel(const QString &typed = QStringLiteral("loves the moon."),
                                                bool online = true)
    {
        const qsizetype before = ScriptedPathMonitor::created().size();
        auto vm = std::make_unique<StoryGeneratorVM>();
        // The model's own monitor comes first, then those of its My Stories and log models,
        // which stay online so their own checks never decide an outcome here.
        const QList<QPointer<ScriptedPathMonitor>> monitors = ScriptedPathMonitor::created().mid(before);
        for (qsizetype i = 0; i < monitors.size(); ++i) {
            if (monitors[i])
                monitors[i]->deliver(i == 0 && !online ? PathMonitor::Status::unsatisfied : PathMonitor::Status::satisfied);
        }
        if (!QTest::qWaitFor([&] {
                return vm->networkMonitor()->isConnected() == online && vm->myStoriesVM()->networkMonitor()->isConnected();
            }, 5000))
            qWarning("the model's network monitors did not follow the scripted paths");
        vm->setStoryPrompt(typed);
        auto next = std::make_shared<int>(0);
        vm->setStoryIdSource([next] { return QStringLiteral("S-%1").arg(++*next); });
        return vm;
    }

    // The log records written so far, in order.
    QList<Log> logs() const
    {
        QList<Log> records;
        for (const QString &path : m_firestore->addedDocuments()) {
            const std::optional<cloud::DocumentSnapshot> snapshot = readDocument(m_firestore, path);
            if (const std::optional<Log> log = snapshot ? codec::decode<Log>(snapshot->data, snapshot->documentID) : std::nullopt)
                records.append(*log);
        }
        return records;
    }
    QStringList logMessages() const
    {
        QStringList messages;
        for (const Log &log : logs())
            messages.append(log.message.value_or(QString()));
        return messages;
    }

    // The stories of myStories/<uid>.
    QList<Story> myStories(const QString &uid = QStringLiteral("U1")) const
    {
        const std::optional<cloud::DocumentSnapshot> snapshot = readDocument(m_firestore, QStringLiteral("myStories/") + uid);
        if (!snapshot)
            return {};
        const std::optional<StoryGroup> group = codec::decode<StoryGroup>(snapshot->data, snapshot->documentID);
        return group && group->stories ? *group->stories : QList<Story>();
    }

    // The object paths in the file store.
    QStringList storedFiles() const
    {
        const QString root = m_storage->inner()->rootFolder();
        QStringList files;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(root.size() + 1));
        files.sort();
        return files;
    }
    QByteArray storedFile(const QString &path) const
    {
        QFile file(m_storage->inner()->rootFolder() + u'/' + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    ObservedFirestore *m_firestore = nullptr;
    ScriptedStorage *m_storage = nullptr;
    StoryBackendDouble m_server;
    quint16 m_port = 0;
    std::unique_ptr<ConsoleCapture> m_console;
};

inline UserAccount account(const std::optional<QString> &id = QStringLiteral("U1"),
                           const std::optional<QString> &email = QStringLiteral("ada@example.org"))
{
    UserAccount user;
    user.id = id;
    user.uid = QStringLiteral("U1");
    user.name = QStringLiteral("Ada");
    user.email = email;
    return user;
}

inline ChildAccount child(const std::optional<QString> &id = QStringLiteral("C1"))
{
    ChildAccount c;
    c.id = id;
    c.name = QStringLiteral("Ava");
    c.genderKey = 1;
    return c;
}

// One story request's completion as the caller saw it.
struct StoryOutcome
{
    int calls = 0;
    bool beforeReturn = false;
    bool success = false;
    std::optional<Story> story;
};

// Runs one story request and waits for its completion.
inline StoryOutcome generate(StoryGeneratorVM &vm, const QString &prompt = QStringLiteral("Create a story about a girl named Ava who loves the moon."),
                             const UserAccount &user = account(), const ChildAccount &c = child(),
                             qint64 daily = 3, const QString &lastDate = World::today(), qint64 total = 12,
                             StoryLanguage language = StoryLanguage::english, int waitMs = 10000)
{
    auto outcome = std::make_shared<StoryOutcome>();
    auto returned = std::make_shared<bool>(false);
    vm.generateStory(prompt, language, user, c, daily, lastDate, total,
                     [outcome, returned](bool success, const std::optional<Story> &story) {
                         ++outcome->calls;
                         outcome->beforeReturn = !*returned;
                         outcome->success = success;
                         outcome->story = story;
                     });
    *returned = true;
    (void)QTest::qWaitFor([&] { return outcome->calls > 0; }, waitMs);
    QTest::qWait(30); // a second call would come now
    return *outcome;
}

inline bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF") && !QImage::fromData(bytes, "JPEG").isNull();
}

} // namespace storygen
