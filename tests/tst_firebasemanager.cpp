#include "Models/Records.h"
#include "Services/FirebaseManager.h"
#include "Services/SampleLibrary.h"
#include "platform/AppPaths.h"
#include "platform/cloud/ServiceConfig.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace cloud;

namespace {

std::optional<DocumentSnapshot> getAndWait(Firestore *db, const QString &path)
{
    bool done = false;
    std::optional<DocumentSnapshot> result;
    db->document(path).getDocument([&](const auto &snapshot, const auto &) {
        result = snapshot;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 3000))
        return std::nullopt;
    return result;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestFirebaseManager : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dataDir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dataDir.isValid());
        AppPaths::setDataDir(m_dataDir.path());
    }

    // Runs first: the shared holder is configured once, whoever asks first.
    void sharedIsConfiguredOnceFromAnyThread()
    {
        QCOMPARE(FirebaseManager::configurationCount(), 0);
        QList<FirebaseManager *> seen(4, nullptr);
        QList<QThread *> threads;
        for (int i = 0; i < 4; ++i)
            threads << QThread::create([&seen, i] { seen[i] = FirebaseManager::shared(); });
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            QVERIFY(t->wait(10000));
            delete t;
        }
        FirebaseManager *shared = FirebaseManager::shared();
        QVERIFY(shared);
        for (FirebaseManager *m : seen)
            QCOMPARE(m, shared);
        QCOMPARE(FirebaseManager::configurationCount(), 1);
        QVERIFY(shared->auth() && shared->storage() && shared->firestore() && shared->analytics());
        // The clients answer on the main thread.
        QCOMPARE(shared->firestore()->thread(), QThread::currentThread());
        QCOMPARE(shared->auth()->thread(), QThread::currentThread());
        // The embedded backend keeps its data in the app's data folder.
        QVERIFY(QFile::exists(embedded::documentsFile(m_dataDir.path())));
    }

    void firstRunLoadsTheSampleLibrary()
    {
        Firestore *db = FirebaseManager::shared()->firestore();
        std::optional<CategoryGroup> categories;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto snapshot = getAndWait(db, "categories/categoryGroup");
                if (snapshot && snapshot->exists)
                    categories = codec::decode<CategoryGroup>(snapshot->data, snapshot->documentID);
                return categories.has_value();
            }(),
            10000);
        QVERIFY(categories->categories && categories->categories->size() >= 3);
        QTRY_VERIFY_WITH_TIMEOUT(getAndWait(db, "publicStories/publicStoryGroup")->exists, 5000);
        const auto storySnapshot = getAndWait(db, "publicStories/publicStoryGroup");
        const auto stories = codec::decode<StoryGroup>(storySnapshot->data);
        QVERIFY(stories && stories->stories && stories->stories->size() >= categories->categories->size());
        for (const Story &story : *stories->stories) {
            QVERIFY(story.id && story.name && story.storyText && !story.storyText->isEmpty());
            QCOMPARE(story.storyTypeKey, std::optional<qint64>(0));
            QCOMPARE(story.languageCode, std::optional<QString>("en"));
            QVERIFY(story.categoryId && story.categoryName);
            QVERIFY(story.imageURL);
            QVERIFY2(QFile::exists(QUrl(*story.imageURL).toLocalFile()), qPrintable(*story.imageURL));
        }
    }

    void resetSharedReplacesTheClients()
    {
        QTemporaryDir other;
        FirebaseManager::resetShared(makeEmbeddedClients(other.path()));
        QVERIFY(!getAndWait(FirebaseManager::shared()->firestore(), "categories/categoryGroup")->exists);
        QCOMPARE(FirebaseManager::configurationCount(), 1);
    }

    void serviceConfigurationOfTheAppNamesNoProject()
    {
        QString error;
        const auto config = ServiceConfig::read(FirebaseManager::serviceConfigurationFile(), &error);
        QVERIFY2(config, qPrintable(error));
        QVERIFY(!config->namesCloudProject());
        QVERIFY(!config->bundleId.isEmpty());
    }

    void serviceConfigurationFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("projectId");
        QTest::newRow("project") << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                               "<key>PROJECT_ID</key><string>lumo-prod</string>"
                                               "<key>IS_ADS_ENABLED</key><false/>"
                                               "<key>STORAGE_BUCKET</key><string>b</string></dict></plist>")
                                 << true << "lumo-prod";
        QTest::newRow("no project") << QByteArray("<plist><dict><key>BUNDLE_ID</key><string>x</string></dict></plist>")
                                    << true << "";
        QTest::newRow("not a plist") << QByteArray("{\"PROJECT_ID\": \"x\"}") << false << "";
    }

    void serviceConfigurationFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        QFETCH(QString, projectId);
        QTemporaryDir dir;
        writeFile(dir.filePath("config.plist"), content);
        const auto config = ServiceConfig::read(dir.filePath("config.plist"));
        QCOMPARE(config.has_value(), readable);
        if (config)
            QCOMPARE(config->projectId, projectId);
        QVERIFY(!ServiceConfig::read(dir.filePath("missing.plist")));
    }

    void sampleLibraryLoaderWritesRecordsAndFiles()
    {
        QTemporaryDir data;
        QTemporaryDir library;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(library.filePath("cover.png")));
        writeFile(library.filePath("tale.mp3"), QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10));
        writeFile(library.filePath("library.json"), R"({"categories":[
            {"id":"sea","name":"Sea","order":2,"image":"cover.png","stories":[
              {"id":"s1","name":"Wave","order":1,"image":"cover.png","audio":"tale.mp3","storyText":"Once."},
              {"id":"s2","name":"Shell","order":2,"image":"cover.png","storyText":"Twice."}]}]})");
        CloudClients clients = makeEmbeddedClients(data.path());
        std::optional<Error> result;
        bool done = false;
        SampleLibrary::load(library.path(), clients.firestore.get(), clients.storage.get(), [&](const auto &error) {
            result = error;
            done = true;
        });
        QVERIFY(!done);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QVERIFY2(!result, result ? qPrintable(result->description()) : "");

        const auto categories = codec::decode<CategoryGroup>(getAndWait(clients.firestore.get(), "categories/categoryGroup")->data);
        QVERIFY(categories);
        QCOMPARE(categories->id, std::optional<QString>("categoryGroup"));
        QCOMPARE(categories->categories->size(), 1);
        const Category &sea = categories->categories->first();
        QCOMPARE(sea.name, std::optional<QString>("Sea"));
        QCOMPARE(sea.order, std::optional<qint64>(2));
        QVERIFY(sea.imageURL->endsWith("/library/cover.png"));

        const auto stories = codec::decode<StoryGroup>(getAndWait(clients.firestore.get(), "publicStories/publicStoryGroup")->data);
        QVERIFY(stories);
        QCOMPARE(stories->id, std::optional<QString>("publicStoryGroup"));
        QCOMPARE(stories->stories->size(), 2);
        const Story &wave = stories->stories->at(0);
        QCOMPARE(wave.categoryId, std::optional<QString>("sea"));
        QCOMPARE(wave.categoryName, std::optional<QString>("Sea"));
        QCOMPARE(wave.languageKey, std::optional<qint64>(0));
        QCOMPARE(wave.languageName, std::optional<QString>("English"));
        QVERIFY(wave.createdDate && wave.updatedDate);
        QFile audio(QUrl(*wave.audioURL).toLocalFile());
        QVERIFY(audio.open(QIODevice::ReadOnly));
        QVERIFY(audio.readAll().startsWith("ID3"));
        QVERIFY(!stories->stories->at(1).audioURL);
    }

    void sampleLibraryWithAMissingFileFails()
    {
        QTemporaryDir data;
        QTemporaryDir library;
        writeFile(library.filePath("library.json"),
                  R"({"categories":[{"id":"a","name":"A","order":1,"image":"gone.png","stories":[]}]})");
        CloudClients clients = makeEmbeddedClients(data.path());
        std::optional<Error> result;
        bool done = false;
        SampleLibrary::load(library.path(), clients.firestore.get(), clients.storage.get(), [&](const auto &error) {
            result = error;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QVERIFY(result);
        QVERIFY(!getAndWait(clients.firestore.get(), "categories/categoryGroup")->exists);
    }
};

QTEST_MAIN(TestFirebaseManager)
#include "tst_firebasemanager.moc"
