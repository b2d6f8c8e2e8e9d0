/*
 * Runs StoryGeneratorVM through whole story requests and checks what each one leaves behind: the
 * completion's answer, stored stories, cover files, log records, console lines, the popup and the
 * loading flags. Each test, and each row of a data-driven test, gets its own World, which supplies
 * the HTTP backend, file storage and database the model talks to, so story ids start again at S-1.
 * A test first scripts the faults or held answers it needs, then makes the model, starts a request
 * and lets the event loop run until the completion is called. Where the World's server is not the
 * backend wanted, the test points AppConfig at another one before making the model.
 */
#include "StoryGenTestSupport.h"

#include "HostileHttpServer.h"
#include "Services/JsonClient.h"

#include "CreateStory/LogVM.h"
#include "Models/StoryLanguage.h"
#include "Services/BackgroundTask.h"
#include "ScriptedBackgroundTasks.h"
#include "ContentVM.h"
#include "LumotalesApp.h"
#include "UserVM.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QSignalSpy>

#include <algorithm>

// Pulls the statically linked QML module into this executable; "import Lumotales" in
// screensReachTheModel resolves through it.
Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

using namespace storygen;

namespace {

// The full sentence sent to the backend, passed apart from the text typed into the model. The
// French story check expects the name Ava, so a change of name here has to be made there too.
const QString prompt = QStringLiteral("Create a story about a girl named Ava who loves the moon.");
const QString somethingWentWrong = QStringLiteral("Something went wrong");
// U1 and C1 are the default user and child of these tests, S-1 the first story id of a fresh
// World. A second story in the same test gets S-2, and its cover a path of its own.
const QString coverPath = QStringLiteral("customGeneratedStories/images/U1/C1/S-1.jpeg");

// The loading screen's view of a request: each change of the four flags, in order.
class FlagSpy : public QObject
{
public:
    // The connections use the spy as context, so they end with it. Tests declare the spy after the
    // model and before the request, which lets it see the first change and go away before its
    // sender.
    explicit FlagSpy(StoryGeneratorVM &vm)
    {
        // Records the step by its enum key, so a failed comparison prints readable names. The step
        // is optional and is dereferenced here, so a change has to be announced with a step set.
        connect(&vm, &StoryGeneratorVM::loadingTypeChanged, this, [this, &vm] {
            m_events.append(QStringLiteral("loadingType=")
                            + QString::fromLatin1(QMetaEnum::fromType<Enums::StoryGenLoadingType>().valueToKey(
                                int(*vm.loadingType()))));
        });
        // The value is read back from the model when the signal arrives, so it has to be set
        // before the signal is emitted. A bool prints as 0 or 1, giving "isLoading=1". A signal
        // repeated with an unchanged value is recorded as well.
        connect(&vm, &StoryGeneratorVM::isLoadingChanged, this,
                [this, &vm] { m_events.append(QStringLiteral("isLoading=%1").arg(vm.isLoading())); });
        connect(&vm, &StoryGeneratorVM::isGeneratingChanged, this,
                [this, &vm] { m_events.append(QStringLiteral("isGenerating=%1").arg(vm.isGenerating())); });
        connect(&vm, &StoryGeneratorVM::isSavingChanged, this,
                [this, &vm] { m_events.append(QStringLiteral("isSaving=%1").arg(vm.isSaving())); });
    }
    QStringList events() const { return m_events; }

private:
    QStringList m_events;
};

// Names the point at which failureMatrix breaks a request, in the order a request gets there: the
// checks before it starts, story text, cover image, upload, cover address, My Stories. The switch
// in failureMatrix turns each value into its setup.
enum class Fault {
    offline,
    emptyPrompt,
    blankPrompt,
    noUserId,
    emptyUserId,
    noChildId,
    storyNotSuccessful,
    storyErrorPage,
    storyWithoutContent,
    imageNotSuccessful,
    imageWithLineBreak,
    imageNotAPicture,
    uploadFails,
    diskFull,
    addressFails,
    noAddress,
    myStoriesFails,
};

// Wraps the text in a successful reply without checking it, so that broken base64 or bytes that
// are no picture reach the model's own decoding.
QByteArray imageReplyOf(const QByteArray &base64)
{
    return StoryBackendDouble::successReply(QJsonObject{{QStringLiteral("image"), QString::fromLatin1(base64)}});
}

// The ways a reply can misbehave in hostileRepliesStoreNothing, whose switch builds the matching
// answer.
enum class Hostility { endless, chunkedEndless, announcedTooLarge, redirectElsewhere };

// Shares its name with Fault::diskFull but serves the uploadFails and addressFails cases. Fault is
// a scoped enum, so the bare name means this error; the Fault::diskFull case fails the file
// writing instead.
const cloud::Error diskFull{QStringLiteral("FIRStorageErrorDomain"), -13000, QStringLiteral("The disk is full.")};

} // namespace

// QTest::addColumn and QFETCH carry these enums through the meta-type system. The macro
// specialises a Qt template, so it has to stand at global scope, after the anonymous namespace is
// closed.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Hostility)

class TestStoryGenerator : public QObject
{
    Q_OBJECT

private:
    // Owns the doubles every test works on. A test's models are locals, so they are already gone
    // when cleanup() releases it.
    std::unique_ptr<World> m_world;

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so rows share no
    // stories, files or logs.
    void init() { m_world = std::make_unique<World>(); }
    void cleanup()
    {
        // Nothing of one test may still be running into the next.
        QTest::qWait(50);
        // Released after the wait, so that events still queued from the test find the doubles
        // alive.
        m_world.reset();
    }

    // Makes the model directly instead of through the World, to see its untouched defaults. The
    // expected addresses are built from the running server's base URL.
    void newModelStartsIdleWithTheBackendAddresses()
    {
        StoryGeneratorVM vm;
        QVERIFY(vm.isStoryPersonalizedToChild());
        QCOMPARE(vm.storyPrompt(), QString());
        QCOMPARE(vm.language(), StoryLanguage::english);
        QVERIFY(!vm.isLoading() && !vm.isGenerating() && !vm.isSaving() && !vm.hasLoadingType());
        QVERIFY(!vm.showAlert());
        QCOMPARE(vm.alertType(), PopupAlertType::happy);
        const QString base = m_world->server().baseUrl().toString();
        QCOMPARE(vm.storyURL(), QUrl(base + QStringLiteral("/lumotales/storyapi.php")));
        QCOMPARE(vm.imageURL(), QUrl(base + QStringLiteral("/lumotales/imageapi.php")));
        QCOMPARE(vm.audioURL(), QUrl(base + QStringLiteral("/lumotales/voiceapi.php")));
        QCOMPARE(vm.logStoryGenURL(), QUrl(base + QStringLiteral("/lumotales/log_request.php")));
    }

    // The development backend's own story, end to end into My Stories.
    void storedStoryWithCoverLogAndNoPopup()
    {
        // The model comes with a typed prompt already in place. Without one the request would be
        // refused as empty, whatever prompt is passed to generate().
        auto vm = m_world->makeModel();
        // The stored counters go in as 3 for today and 12 overall, with today as the last date.
        // French is given for this request only; the model's own language stays English, which the
        // log check below relies on.
        const StoryOutcome outcome = generate(*vm, prompt, account(), child(), 3, World::today(), 12, StoryLanguage::french);

        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.beforeReturn);
        QVERIFY(outcome.success);
        QVERIFY(outcome.story);

        // The expected title and text come from the double's own reply function, called with the
        // same prompt and language, so the check follows the double when its wording changes.
        const QByteArray expected = StoryBackendDouble::storyReply(prompt, QStringLiteral("French"));
        const QJsonObject data = QJsonDocument::fromJson(expected).object().value(QStringLiteral("data")).toObject();
        const QList<Story> stored = m_world->myStories();
        QCOMPARE(stored.size(), 1);
        const Story &story = stored.first();
        // The story handed to the completion and the one read back from My Stories have to be
        // equal, so the caller can use its copy without reading again.
        QCOMPARE(story, *outcome.story);
        QCOMPARE(story.id, QStringLiteral("S-1"));
        QCOMPARE(story.childId, QStringLiteral("C1"));
        QCOMPARE(story.parentStoryId, std::nullopt);
        QCOMPARE(story.name, data.value(QStringLiteral("title")).toString());
        QCOMPARE(story.storyText, data.value(QStringLiteral("content")).toString());
        // Written for the prompt, in the language asked for.
        QVERIFY(story.storyText->startsWith(QStringLiteral("Il était une fois une petite fille nommée Ava.")));
        QCOMPARE(story.audioURL, std::nullopt);
        QCOMPARE(story.categoryId, QStringLiteral("customGeneratedStories"));
        QCOMPARE(story.categoryName, QStringLiteral("Custom Generated"));
        QCOMPARE(story.storyTypeKey, 1);
        QCOMPARE(story.languageKey, 5);
        QCOMPARE(story.languageCode, QStringLiteral("fr"));
        QCOMPARE(story.languageName, QStringLiteral("French"));
        QVERIFY(story.createdDate && story.updatedDate);

        // The cover: the drawn PNG, stored as JPEG under the story id, named by its address.
        QCOMPARE(m_world->storedFiles(), QStringList{coverPath});
        QVERIFY(isJpeg(m_world->storedFile(coverPath)));
        // The storage double answers with a file address, so the cover can be checked as a local
        // path ending in the storage path.
        const QUrl cover(*story.imageURL);
        QVERIFY(cover.isLocalFile());
        QVERIFY(cover.toLocalFile().endsWith(coverPath));
        // One empty entry, not an empty list: a single upload was recorded, without a content
        // type.
        QCOMPARE(m_world->storage()->contentTypes(), QStringList{QString()});

        const QList<Log> logs = m_world->logs();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs[0].typeName, QStringLiteral("Success"));
        QCOMPARE(logs[0].message, QStringLiteral("Story Generation Successful"));
        QCOMPARE(logs[0].userId, QStringLiteral("U1"));
        QCOMPARE(logs[0].storyGenPrompt, prompt);
        // The request counts itself: 3 earlier ones today make 4 here, and 12 overall make 13
        // below.
        QCOMPARE(logs[0].storyGenCoundToday, 4);
        QCOMPARE(logs[0].storyGenCoundTotal, 13);
        // The model's language, not the request's, as the records always carried it.
        QCOMPARE(logs[0].storyLanguageName, QStringLiteral("English"));

        QVERIFY(!vm->showAlert());
        // Success empties the typed prompt and the generated slots. A failed request keeps the
        // typed prompt, as failureMatrix checks.
        QCOMPARE(vm->storyPrompt(), QString());
        QCOMPARE(vm->generatedStoryTitle(), QString());
        QCOMPARE(vm->generatedImageData1(), std::nullopt);
        QVERIFY(!vm->isLoading() && !vm->isGenerating() && !vm->isSaving());
        // The step is not reset at the end: it stays at the last one reached while the three flags
        // go off. Whether a request runs has to be read from the flags, not from the step.
        QCOMPARE(vm->loadingType(), StoryGenLoadingType::saveStory);
        QVERIFY(!vm->isStoryRequestRunning());

        // The lines are only looked up, so their order and further console output do not matter
        // here.
        const QStringList console = m_world->console();
        for (const QString &line : {QStringLiteral("Story Gen - Generation Process - Started"),
                                    QStringLiteral("Story Gen - Text Generation - Success"),
                                    QStringLiteral("Story Gen - Image 1 Generation - Success"),
                                    QStringLiteral("Story Gen - Generation Process - Completed"),
                                    QStringLiteral("Story Gen - Saving Process - Started"),
                                    QStringLiteral("Save Story Image - Success: ") + *story.imageURL,
                                    QStringLiteral("Story Gen - Success: Saved the custom Story to user's My Stories")})
            QVERIFY2(console.contains(line), qPrintable(line));
    }

    // The address column is optional because an account may have none. The report then carries a
    // fixed text in its place instead of dropping the key.
    void requestBodiesAreExact_data()
    {
        QTest::addColumn<StoryLanguage>("language");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("languageSent");
        QTest::addColumn<QString>("emailSent");
        QTest::newRow("English, with address") << StoryLanguage::english << std::optional<QString>(QStringLiteral("ada@example.org"))
                                               << QStringLiteral("English") << QStringLiteral("ada@example.org");
        QTest::newRow("Ukrainian, no address") << StoryLanguage::ukrainian << std::optional<QString>()
                                               << QStringLiteral("Ukrainian") << QStringLiteral("Email Unavailable");
    }
    void requestBodiesAreExact()
    {
        QFETCH(StoryLanguage, language);
        QFETCH(std::optional<QString>, email);
        QFETCH(QString, languageSent);
        QFETCH(QString, emailSent);
        auto vm = m_world->makeModel();
        // Zero counters and an empty date stand for a user who has never made a story.
        QVERIFY(generate(*vm, prompt, account(QStringLiteral("U1"), email), child(), 0, QString(), 0, language).success);
        // The model calls its completion without waiting for the report to the log script, so that
        // call may still be on its way. Counting the requests before it has arrived could find two
        // instead of three.
        QVERIFY(QTest::qWaitFor([&] { return !m_world->server().requests(StoryBackendDouble::Script::log).isEmpty(); }, 5000));

        const auto requests = m_world->server().requests();
        // Exactly three calls, in this order: text, cover, report. A retry or an extra call would
        // show here.
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].script, StoryBackendDouble::Script::story);
        // Whole objects are compared, so an added, missing or retyped key fails the test. The
        // language goes out by its English name.
        QCOMPARE(requests[0].json, (QJsonObject{{QStringLiteral("prompt"), prompt}, {QStringLiteral("language"), languageSent}}));
        QCOMPARE(requests[1].script, StoryBackendDouble::Script::image);
        // The scene number goes as the text "1".
        QCOMPARE(requests[1].json, (QJsonObject{{QStringLiteral("prompt"), prompt}, {QStringLiteral("scene_number"), QStringLiteral("1")}}));
        QCOMPARE(requests[2].script, StoryBackendDouble::Script::log);
        QCOMPARE(requests[2].json, (QJsonObject{{QStringLiteral("email"), emailSent}, {QStringLiteral("prompt"), prompt}}));
        for (const auto &request : requests)
            QCOMPARE(request.contentType, QByteArrayLiteral("application/json"));
    }

    void loadingStepsInOrder()
    {
        auto vm = m_world->makeModel();
        // Attached before the request starts, since the first signals come at its beginning.
        FlagSpy spy(*vm);
        QVERIFY(generate(*vm).success);
        // The second isGenerating=0 is intended: the end of the request clears all three flags and
        // announces each, though generating was already off. Dropping signals for unchanged values
        // in the model would break this list.
        QCOMPARE(spy.events(), (QStringList{
                                   QStringLiteral("loadingType=generateStory"), QStringLiteral("isLoading=1"),
                                   QStringLiteral("isGenerating=1"),
                                   QStringLiteral("loadingType=generateImage"),
                                   QStringLiteral("isGenerating=0"),
                                   QStringLiteral("loadingType=saveImage"), QStringLiteral("isSaving=1"),
                                   QStringLiteral("loadingType=saveStory"),
                                   QStringLiteral("isGenerating=0"), QStringLiteral("isSaving=0"), QStringLiteral("isLoading=0"),
                               }));
    }

    void failedStoryTextClearsTheFlagsTwice()
    {
        // A refused text with no data object at all. The request ends before the cover step, so no
        // generateImage appears among the events.
        m_world->server().setReply(StoryBackendDouble::Script::story, {"{\"success\":false}"});
        auto vm = m_world->makeModel();
        FlagSpy spy(*vm);
        QVERIFY(!generate(*vm).success);
        // The failing step clears generating and loading itself, then the common end clears all
        // three again. That is why isSaving=0 is announced although saving never began.
        QCOMPARE(spy.events(), (QStringList{
                                   QStringLiteral("loadingType=generateStory"), QStringLiteral("isLoading=1"),
                                   QStringLiteral("isGenerating=1"),
                                   QStringLiteral("isGenerating=0"), QStringLiteral("isLoading=0"),
                                   QStringLiteral("isGenerating=0"), QStringLiteral("isSaving=0"), QStringLiteral("isLoading=0"),
                               }));
    }

    // Each row gives a fault and all its visible effects. An empty logMessage means that no log
    // record may be written, not that the text goes unchecked.
    void failureMatrix_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<PopupAlertType>("alertType");
        QTest::addColumn<QString>("alertTitle");
        QTest::addColumn<QString>("alertMessage");
        QTest::addColumn<QString>("logMessage");
        QTest::addColumn<QString>("consoleLine");
        QTest::addColumn<bool>("started");   // the loading flags were set
        QTest::addColumn<bool>("coverRemoved"); // the cover was stored, and is deleted again

        const QString noInternet = QStringLiteral("No Internet");
        const QString connect = QStringLiteral("Please make sure you're connected to the internet and try again.");
        const QString emptyTitle = QStringLiteral("Prompt cannot be empty");
        const QString emptyMessage = QStringLiteral("Please enter some context to generate a story");
        const QString logInAgain = QStringLiteral("Please try again after logging out and logging back in.");
        const QString textFailed = QStringLiteral("Failed to generate the story. Please try again later.");
        const QString imageFailed = QStringLiteral("Failed to generate the cover image. Please try again later.");
        const QString coverFailed = QStringLiteral("Failed to save the cover image. Please try again later.");
        // The records carry this text character for character, including the typographic
        // apostrophe in "couldn’t"; a plain one would not match.
        const QString textLog = QStringLiteral("Story Generation Failed - Failed to generate Story Text: The operation couldn’t be completed. (InvalidResponse error 0.)");
        const QString imageLog = QStringLiteral("Story Generation Failed - Failed to generate Story Cover Image: The operation couldn’t be completed. (InvalidImageResponse error 0.)");
        const PopupAlertType sad = PopupAlertType::sad;

        // Offline and empty prompts end in the first validation: they show a popup but leave no
        // log record, unlike the missing ids below, which leave one.
        QTest::newRow("offline") << Fault::offline << sad << noInternet << connect << QString()
                                 << QStringLiteral("Story Gen - Failed: Validation Failed 1") << false << false;
        QTest::newRow("empty prompt") << Fault::emptyPrompt << sad << emptyTitle << emptyMessage << QString()
                                      << QStringLiteral("Story Gen - Failed: Validation Failed 1") << false << false;
        QTest::newRow("prompt of blanks") << Fault::blankPrompt << sad << emptyTitle << emptyMessage << QString()
                                          << QStringLiteral("Story Gen - Failed: Validation Failed 1") << false << false;
        QTest::newRow("no user id") << Fault::noUserId << sad << somethingWentWrong << logInAgain
                                    << QStringLiteral("Story Generation Failed - Couldn't get the User ID")
                                    << QStringLiteral("Story Gen - Failed: Couldn't get the User ID") << false << false;
        // An id that is present but empty has to end like a missing one, with the same popup,
        // record and console line.
        QTest::newRow("empty user id") << Fault::emptyUserId << sad << somethingWentWrong << logInAgain
                                       << QStringLiteral("Story Generation Failed - Couldn't get the User ID")
                                       << QStringLiteral("Story Gen - Failed: Couldn't get the User ID") << false << false;
        QTest::newRow("no child id") << Fault::noChildId << sad << somethingWentWrong << logInAgain
                                     << QStringLiteral("Story Generation Failed - Couldn't get the Child ID")
                                     << QStringLiteral("Story Gen - Failed: Couldn't get the Child ID") << false << false;
        QTest::newRow("story not successful") << Fault::storyNotSuccessful << sad << somethingWentWrong << textFailed << textLog
                                              << QStringLiteral("Story Gen - Text Generation - Failed: Error Domain=InvalidResponse Code=0 \"The operation couldn’t be completed. (InvalidResponse error 0.)\"")
                                              << true << false;
        // The console line counts the bytes of the reply set in failureMatrix: 14 for "<h1>Oh
        // no</h1>" and 3 line feeds make 17. Editing that page changes this number.
        QTest::newRow("story error page") << Fault::storyErrorPage << sad << somethingWentWrong << textFailed << textLog
                                          << QStringLiteral("[StoryGeneratorVM] - Generate Story - Invalid Response: Optional(17 bytes)")
                                          << true << false;
        // A reply that claims success but lacks the content ends like one that reports failure.
        QTest::newRow("story without content") << Fault::storyWithoutContent << sad << somethingWentWrong << textFailed << textLog
                                               << QStringLiteral("Story Gen - Generation Process Failed - Cannot Proceed to Save Story")
                                               << true << false;
        QTest::newRow("image not successful") << Fault::imageNotSuccessful << sad << somethingWentWrong << imageFailed << imageLog
                                              << QStringLiteral("Story Gen - Image 1 Generation - Failed: Error Domain=InvalidImageResponse Code=0 \"The operation couldn’t be completed. (InvalidImageResponse error 0.)\"")
                                              << true << false;
        // The base64 is decoded strictly: a single line feed inside it makes the whole image
        // unusable.
        QTest::newRow("image base64 with a line break") << Fault::imageWithLineBreak << sad << somethingWentWrong << imageFailed << imageLog
                                                        << QStringLiteral("Story Gen - Generation Process Failed - Cannot Proceed to Save Story")
                                                        << true << false;
        // Decoding succeeds here and reading the picture fails, one step later than in the row
        // above, yet the popup and the record are the same.
        QTest::newRow("image bytes that are no picture") << Fault::imageNotAPicture << sad << somethingWentWrong << imageFailed << imageLog
                                                         << QStringLiteral("[StoryGeneratorVM] - Generate Image - Failed to create an UIImage from imageData")
                                                         << true << false;
        // This error also says that the disk is full, but with code -13000, and gets the general
        // popup. The row below, with code -13900, gets the one about free space, so the wording of
        // an error does not select the popup.
        QTest::newRow("cover upload fails") << Fault::uploadFails << sad << somethingWentWrong << coverFailed
                                            << QStringLiteral("Story Generation Failed - Failed to save the Story Cover Image to Cloud Storage: The disk is full.")
                                            << QStringLiteral("Save Story Image - Failed: Error Domain=FIRStorageErrorDomain Code=-13000 \"The disk is full.\"")
                                            << true << false;
        QTest::newRow("cover upload finds the disk full")
            << Fault::diskFull << sad << QStringLiteral("Not Enough Space")
            << QStringLiteral("There is not enough free space on this device to save the story. Free up some space and try again.")
            << QStringLiteral("Story Generation Failed - Failed to save the Story Cover Image to Cloud Storage: There is not "
                              "enough free space on this device to store the object %1.").arg(coverPath)
            << QStringLiteral("Save Story Image - Failed: Error Domain=FIRStorageErrorDomain Code=-13900 \"There is not "
                              "enough free space on this device to store the object %1.\"").arg(coverPath)
            << true << false;
        // From this row on the cover is already in storage when the request fails, so it has to be
        // deleted again, or it would stay behind without a story.
        QTest::newRow("cover address fails") << Fault::addressFails << sad << somethingWentWrong << coverFailed
                                             << QStringLiteral("Story Generation Failed - Failed to get the URL of the saved Story Cover Image from the Cloud Storage: The disk is full.")
                                             << QStringLiteral("Story Gen - Failed: Couldn't get the saved Cover Image URL")
                                             << true << true;
        // The storage reports success but gives no address. The request still fails and the cover
        // is removed, but no log record is written.
        QTest::newRow("no cover address") << Fault::noAddress << sad << somethingWentWrong << coverFailed << QString()
                                          << QStringLiteral("Save Story Image - Success: NO URL STRING") << true << true;
        // The last step fails, with text, cover and address all in hand; the cover still has to
        // go.
        QTest::newRow("My Stories append fails") << Fault::myStoriesFails << sad << somethingWentWrong
                                                 << QStringLiteral("Failed to save the story. Please try again later.")
                                                 << QStringLiteral("Story Generation Failed - Failed to save the generated story to user's My Stories")
                                                 << QStringLiteral("Story Gen - Failed: Couldn't save to user's My Stories") << true << true;
    }
    void failureMatrix()
    {
        QFETCH(Fault, fault);
        QFETCH(PopupAlertType, alertType);
        QFETCH(QString, alertTitle);
        QFETCH(QString, alertMessage);
        QFETCH(QString, logMessage);
        QFETCH(QString, consoleLine);
        QFETCH(bool, started);
        QFETCH(bool, coverRemoved);

        // What the user typed, as opposed to the full prompt passed to generate(), which is the
        // same for all rows. The empty and blank rows change only this text, so they show that the
        // check looks at the typed one.
        QString typed = QStringLiteral("loves the moon.");
        UserAccount user = account();
        ChildAccount kid = child();
        StoryBackendDouble &server = m_world->server();
        using Script = StoryBackendDouble::Script;
        switch (fault) {
        // Nothing to script: the model is made offline further down, through the second argument
        // of makeModel().
        case Fault::offline:
            break;
        case Fault::emptyPrompt:
            typed.clear();
            break;
        case Fault::blankPrompt:
            // Only white space, which has to count as empty.
            typed = QStringLiteral("  \n\t ");
            break;
        case Fault::noUserId:
            user.id.reset();
            break;
        case Fault::emptyUserId:
            // The optional holds a value here, an empty string, while the case above leaves it
            // without one. A test for presence alone would let this id through.
            user.id = QString();
            break;
        case Fault::noChildId:
            kid.id.reset();
            break;
        case Fault::storyNotSuccessful:
            // Title and content are both there, so only the success flag can make the request
            // fail.
            server.setReply(Script::story, {R"({"success":false,"data":{"title":"T","content":"C"}})"});
            break;
        case Fault::storyErrorPage:
            server.setReply(Script::story, {"<h1>Oh no</h1>\n\n\n", QHttpServerResponder::StatusCode::InternalServerError});
            break;
        case Fault::storyWithoutContent:
            server.setReply(Script::story, {R"({"success":true,"data":{"title":"T"}})"});
            break;
        case Fault::imageNotSuccessful:
            // Success comes as text instead of a JSON boolean, and the image is empty.
            server.setReply(Script::image, {R"({"success":"true","data":{"image":""}})"});
            break;
        case Fault::imageWithLineBreak: {
            // The line feed goes in after 40 characters, which is ten complete groups of four. A
            // lenient decoder would skip it and still get the picture, so the row fails if
            // decoding stops being strict.
            QByteArray base64 = StoryBackendDouble::drawCover(prompt, 64).toBase64();
            base64.insert(40, "\n");
            server.setReply(Script::image, {imageReplyOf(base64)});
            break;
        }
        case Fault::imageNotAPicture:
            // Clean base64 of plain text, so that only the picture decoding can fail.
            server.setReply(Script::image, {imageReplyOf(QByteArray("Once upon a time, no picture.").toBase64())});
            break;
        case Fault::uploadFails:
            // Fails the storage calls that ask the injector, starting with the upload, so no cover
            // is ever stored.
            m_world->storage()->inner()->setFaultInjector([](const QString &) { return std::optional(diskFull); });
            break;
        case Fault::diskFull:
            // Fails the writing of the file itself rather than injecting a finished error, so the
            // storage has to produce the error text with the object's path.
            m_world->storage()->inner()->setFileWriter(&writeToFullDisk);
            break;
        case Fault::addressFails: {
            // The counter is shared because the injector lives on after this block. Call 1, the
            // upload, passes; call 2, the address, fails; later calls pass again, which lets the
            // cover be deleted.
            auto calls = std::make_shared<int>(0);
            m_world->storage()->inner()->setFaultInjector([calls](const QString &) {
                return ++*calls == 2 ? std::optional(diskFull) : std::nullopt;
            });
            break;
        }
        case Fault::noAddress:
            m_world->storage()->answerNoAddress(true);
            break;
        case Fault::myStoriesFails:
            // Strikes when the story is to be added to My Stories, after the cover has been stored
            // and its address fetched.
            m_world->firestore()->failTransactionReads(
                cloud::Error{QStringLiteral("FIRFirestoreErrorDomain"), 14, QStringLiteral("The service is unavailable.")});
            break;
        }

        // The doubles are scripted before the model exists, so no step can run ahead of its fault.
        auto vm = m_world->makeModel(typed, fault != Fault::offline);
        FlagSpy spy(*vm);
        const StoryOutcome outcome = generate(*vm, prompt, user, kid, 3, World::today(), 12);

        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.beforeReturn);
        QVERIFY(!outcome.success);
        QVERIFY(!outcome.story);

        QVERIFY(vm->showAlert());
        QCOMPARE(vm->alertType(), alertType);
        QCOMPARE(vm->alertTitle(), alertTitle);
        QCOMPARE(vm->alertMessage(), alertMessage);
        // An empty expected text stands for an empty list: no record at all rather than one with
        // an empty message.
        QCOMPARE(m_world->logMessages(), logMessage.isEmpty() ? QStringList() : QStringList{logMessage});
        QVERIFY2(m_world->console().contains(consoleLine), qPrintable(m_world->console().join(u'\n')));

        // However far the request came, no story and no cover may remain.
        QCOMPARE(m_world->myStories(), QList<Story>());
        QCOMPARE(m_world->storedFiles(), QStringList());
        // The path has to appear exactly once: a cover deleted twice fails the check, and so does
        // a deletion in a row that stored none.
        QCOMPARE(m_world->storage()->deletedPaths(), coverRemoved ? QStringList{coverPath} : QStringList());
        QCOMPARE(m_world->console().contains(QStringLiteral("Save Story Image - Deleted the unsaved cover")), coverRemoved);
        QCOMPARE(spy.events().contains(QStringLiteral("isLoading=1")), started);
        // A request refused by the checks must not reach the backend, not even the log script. The
        // records for missing ids therefore show up in the World's logs and not among these calls.
        if (!started)
            QCOMPARE(server.requests(), QList<StoryBackendDouble::Request>());
        QVERIFY(!vm->isLoading() && !vm->isGenerating() && !vm->isSaving());

        // The request's counters as it started (they count the request itself), the typed
        // prompt in place.
        QCOMPARE(vm->dailyStoryGenCount(), 4);
        QCOMPARE(vm->alltimeStoryGenCount(), 13);
        QCOMPARE(vm->lastStoryGenDate(), World::today());
        // Unlike success, failure keeps the typed text, so the user can try again without writing
        // it anew.
        QCOMPARE(vm->storyPrompt(), typed);
        QVERIFY(!vm->isStoryRequestRunning());
    }

    void logRecordsCountTheRequest_data()
    {
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<qint64>("daily");
        QTest::addColumn<qint64>("loggedDaily");
        // Same date: the daily count goes on, 4 + 1 = 5.
        QTest::newRow("same day") << World::today() << qint64(4) << qint64(5);
        // The stored date is not today, so the 4 belong to another day: counting starts again at 0
        // and this request makes it 1.
        QTest::newRow("a day before") << QStringLiteral("2026-02-28") << qint64(4) << qint64(1);
        // Without a stored date the request counts as the first of the day.
        QTest::newRow("first use") << QString() << qint64(0) << qint64(1);
    }
    void logRecordsCountTheRequest()
    {
        QFETCH(QString, lastDate);
        QFETCH(qint64, daily);
        QFETCH(qint64, loggedDaily);
        // A failing story text: the error record carries the counters too.
        m_world->server().setReply(StoryBackendDouble::Script::story, {"{}"});
        auto vm = m_world->makeModel();
        QVERIFY(!generate(*vm, prompt, account(), child(), daily, lastDate, 41).success);
        const QList<Log> logs = m_world->logs();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs[0].storyGenCoundToday, loggedDaily);
        // The overall count ignores the date: 41 + 1 = 42 in all three rows.
        QCOMPARE(logs[0].storyGenCoundTotal, 42);
        QCOMPARE(vm->lastStoryGenDate(), World::today());
    }

    // A second request while one runs is refused at once; only one reaches the backend.
    void secondRequestIsRefusedWhileOneRuns()
    {
        // Calls generateStory() directly, since generate() would only come back once the first
        // request had ended.
        auto vm = m_world->makeModel();
        int secondCalls = 0;
        // Shared with the completion, so that the completion can still write to it if a failed
        // check ends this function early.
        auto outcome = std::make_shared<StoryOutcome>();
        QVERIFY(vm->generateStory(prompt, StoryLanguage::english, account(), child(), 0, QString(), 0,
                                  [outcome](bool success, const std::optional<Story> &story) {
                                      ++outcome->calls;
                                      outcome->success = success;
                                      outcome->story = story;
                                  }));
        QVERIFY(vm->isStoryRequestRunning());
        // The refusal is the return value alone: the second completion must never be called, which
        // secondCalls checks once the first request is over.
        QVERIFY(!vm->generateStory(prompt, StoryLanguage::english, account(), child(), 0, QString(), 0,
                                   [&](bool, const std::optional<Story> &) { ++secondCalls; }));
        QVERIFY(QTest::qWaitFor([&] { return outcome->calls == 1; }, 10000));
        // Gives a wrongly started second request time to show itself before the counts are
        // checked.
        QTest::qWait(50);
        QVERIFY(outcome->success);
        QCOMPARE(secondCalls, 0);
        QCOMPARE(m_world->server().requests(StoryBackendDouble::Script::story).size(), 1);
        QCOMPARE(m_world->myStories().size(), 1);

        // Once it has ended, the next one goes ahead.
        vm->setStoryPrompt(QStringLiteral("loves owls."));
        // The success above emptied the typed prompt, hence the new text; without it this request
        // would be refused as empty.
        QVERIFY(generate(*vm).success);
        QCOMPARE(m_world->myStories().size(), 2);
    }

    // The model going away (a screen closing) cancels nothing: the story is stored, the
    // record written and the completion called.
    void requestOutlivesItsModel()
    {
        auto vm = m_world->makeModel();
        auto outcome = std::make_shared<StoryOutcome>();
        vm->generateStory(prompt, StoryLanguage::english, account(), child(), 0, QString(), 0,
                          [outcome](bool success, const std::optional<Story> &story) {
                              ++outcome->calls;
                              outcome->success = success;
                              outcome->story = story;
                          });
        // Waits for the cover step, so that the model is destroyed in the middle of a request,
        // with image, upload, saving and record still to come.
        QVERIFY(QTest::qWaitFor([&] { return vm->loadingType() == StoryGenLoadingType::generateImage; }, 5000));
        // From here on the request has to get along without the model; the outcome is shared with
        // the completion and does not depend on it either.
        vm.reset();
        QVERIFY(QTest::qWaitFor([&] { return outcome->calls == 1; }, 10000));
        // Leaves room for a wrong second call of the completion.
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
        QVERIFY(outcome->success);
        QCOMPARE(m_world->myStories().size(), 1);
        QCOMPARE(m_world->logMessages(), QStringList{QStringLiteral("Story Generation Successful")});
        QCOMPARE(m_world->storedFiles(), QStringList{coverPath});
    }

    // A storage step that does not answer in time: the deadline ends the request with a
    // popup, and the late answer changes nothing but to remove the cover it stored.
    void deadlineEndsAStuckRequest_data()
    {
        QTest::addColumn<bool>("uploadHeld"); // else the cover's address is held
        QTest::newRow("upload") << true;
        QTest::newRow("cover address") << false;
    }
    void deadlineEndsAStuckRequest()
    {
        QFETCH(bool, uploadHeld);
        ScriptedStorage *storage = m_world->storage();
        // Held before the request starts, so that it is sure to stop at the chosen step.
        if (uploadHeld)
            storage->holdUploads(true);
        else
            storage->holdAddresses(true);
        auto vm = m_world->makeModel();
        auto outcome = std::make_shared<StoryOutcome>();
        QVERIFY(vm->generateStory(prompt, StoryLanguage::english, account(), child(), 3, World::today(), 12,
                                  [outcome](bool success, const std::optional<Story> &) {
                                      ++outcome->calls;
                                      outcome->success = success;
                                  }));
        // The request has to be stuck at the held step before the deadline passes; otherwise it
        // would be ended at an earlier one and there would be no late answer to test.
        QVERIFY(QTest::qWaitFor([&] { return uploadHeld ? storage->hasHeldUpload() : storage->hasHeldAddress(); },
                                10000));
        // Lets the deadline pass at once instead of waiting for the real time to run out.
        vm->passStoryRequestDeadline();
        QVERIFY(QTest::qWaitFor([&] { return outcome->calls > 0; }, 10000));
        QTest::qWait(30);
        QCOMPARE(outcome->calls, 1);
        QVERIFY(!outcome->success);
        // A held upload has stored nothing yet. With the address held the cover is already in
        // storage, and it stays there until the late answer arrives.
        QCOMPARE(m_world->storedFiles(), uploadHeld ? QStringList() : QStringList{coverPath});
        QVERIFY(vm->showAlert());
        QCOMPARE(vm->alertType(), PopupAlertType::sad);
        QCOMPARE(vm->alertTitle(), somethingWentWrong);
        QCOMPARE(vm->alertMessage(), QStringLiteral("Creating the story took too long. Please try again later."));
        QVERIFY(!vm->isLoading() && !vm->isGenerating() && !vm->isSaving());
        QCOMPARE(m_world->logMessages(), QStringList{QStringLiteral("Story Generation Failed - The story request took too long")});
        QVERIFY(!vm->isStoryRequestRunning());

        // The late answer arrives after the request has reported its failure.
        if (uploadHeld)
            storage->releaseUploads();
        else
            storage->releaseAddresses();
        // Both conditions are needed: in the upload row the storage is empty even before the
        // release, so only the deletion shows that the late cover came and went again.
        QVERIFY(QTest::qWaitFor([&] { return !storage->deletedPaths().isEmpty() && m_world->storedFiles().isEmpty(); },
                                10000));
        // Time for a second deletion, a late story or another record to appear before the final
        // counts.
        QTest::qWait(200);
        QCOMPARE(storage->deletedPaths(), QStringList{coverPath});
        QCOMPARE(m_world->storedFiles(), QStringList());
        QCOMPARE(m_world->myStories(), QList<Story>());
        // Still the one record of the deadline: the late answer must not write another.
        QCOMPARE(m_world->logs().size(), 1);
        QVERIFY(!vm->isLoading());
    }

    // The deadline passes while the story is being written to My Stories: the request waits
    // for it and succeeds, with the story, its cover and its record; no popup.
    void aStoryBeingWrittenOutlastsTheDeadline()
    {
        // Holds back only the answer of the transaction, not its writing, so the database already
        // has the story while the model is still waiting to hear of it.
        m_world->firestore()->holdTransactionAnswers(true);
        auto vm = m_world->makeModel();
        auto outcome = std::make_shared<StoryOutcome>();
        QVERIFY(vm->generateStory(prompt, StoryLanguage::english, account(), child(), 3, World::today(), 12,
                                  [outcome](bool success, const std::optional<Story> &story) {
                                      ++outcome->calls;
                                      outcome->success = success;
                                      outcome->story = story;
                                  }));
        QVERIFY(QTest::qWaitFor([&] { return m_world->firestore()->hasHeldTransactionAnswer(); }, 10000));
        // The story is in My Stories at this point. Ending the request as failed now would delete
        // the cover of a story that exists.
        QCOMPARE(m_world->myStories().size(), 1);
        vm->passStoryRequestDeadline();
        QTest::qWait(100);
        // The deadline has passed, but the completion stays uncalled and, below, the loading flags
        // stay on until the database answers.
        QCOMPARE(outcome->calls, 0);
        QVERIFY(vm->isLoading() && vm->isSaving());
        QVERIFY(!vm->showAlert());

        m_world->firestore()->releaseTransactionAnswers();
        QVERIFY(QTest::qWaitFor([&] { return outcome->calls > 0; }, 10000));
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
        QVERIFY(outcome->success);
        QVERIFY(outcome->story);
        // Exactly one story, equal to the one reported: waiting past the deadline must not have
        // written it twice.
        QCOMPARE(m_world->myStories(), QList<Story>{*outcome->story});
        QCOMPARE(m_world->storedFiles(), QStringList{coverPath});
        QCOMPARE(m_world->logMessages(), QStringList{QStringLiteral("Story Generation Successful")});
        QVERIFY(!vm->showAlert());
        QVERIFY(!vm->isLoading() && !vm->isGenerating() && !vm->isSaving());
        QVERIFY(!vm->isStoryRequestRunning());
    }

    // The database's disk is full, the cover's is not: each try fails to save the story and
    // leaves no cover behind.
    void aFullDatabaseLeavesNoCover()
    {
        // A story far larger than the pages the database has room for.
        m_world->server().setReply(StoryBackendDouble::Script::story,
                                   {StoryBackendDouble::successReply(QJsonObject{
                                       {QStringLiteral("title"), QStringLiteral("The Long Night")},
                                       {QStringLiteral("content"), QString(200000, u'z')}})});
        // Limits the database and not the file storage, so each cover is uploaded and only adding
        // the story fails.
        m_world->firestore()->inner()->limitPagesForTesting(1);
        auto vm = m_world->makeModel();
        // Collects the expected deletions over all tries. Each try takes a new story id, so after
        // the second one the list is S-1, S-2.
        QStringList covers;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            // The typed prompt survives a failure, so the loop can ask again without setting it.
            const StoryOutcome outcome = generate(*vm);
            QCOMPARE(outcome.calls, 1);
            QVERIFY(!outcome.success);
            QCOMPARE(vm->alertMessage(), QStringLiteral("Failed to save the story. Please try again later."));
            covers.append(QStringLiteral("customGeneratedStories/images/U1/C1/S-%1.jpeg").arg(attempt));
            QCOMPARE(m_world->storage()->deletedPaths(), covers);
            QCOMPARE(m_world->storedFiles(), QStringList());
            // Closes the popup, so that the next try has to raise its own.
            vm->alert()->acknowledge();
        }
        QCOMPARE(m_world->myStories(), QList<Story>());
    }

    // A backend that answers the story text or the cover with a body without end (chunked or
    // not), one announced far above its kind's limit, or a redirect to plain http elsewhere:
    // the step fails with its kind's unusable-reply error (a redirect with the refused
    // address), the connection is closed, and nothing is stored or sent elsewhere.
    void hostileRepliesStoreNothing_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<Hostility>("hostility");
        QTest::addColumn<QString>("logMessage");
        QTest::addColumn<QString>("alertMessage");
        const QByteArray storyPath = "/lumotales/storyapi.php";
        const QByteArray imagePath = "/lumotales/imageapi.php";
        const QString storyLog = QStringLiteral("Story Generation Failed - Failed to generate Story Text: ");
        const QString imageLog = QStringLiteral("Story Generation Failed - Failed to generate Story Cover Image: ");
        const QString storyFailed = QStringLiteral("Failed to generate the story. Please try again later.");
        const QString imageFailed = QStringLiteral("Failed to generate the cover image. Please try again later.");
        // Taken from the client's own error, so these rows check which error is recorded without
        // repeating its wording.
        const QString invalidStory =
            StoryBackendClient::invalidReplyError(QStringLiteral("InvalidResponse")).localizedDescription;
        const QString invalidImage =
            StoryBackendClient::invalidReplyError(QStringLiteral("InvalidImageResponse")).localizedDescription;
        // Only the beginning of the text, as the port differs from run to run. The test compares
        // with startsWith() for this reason.
        const QString refused = QStringLiteral("The address http://0.0.0.0:");
        QTest::newRow("story without end") << storyPath << Hostility::endless << storyLog + invalidStory << storyFailed;
        QTest::newRow("story chunked without end") << storyPath << Hostility::chunkedEndless << storyLog + invalidStory << storyFailed;
        QTest::newRow("story announced too large") << storyPath << Hostility::announcedTooLarge << storyLog + invalidStory << storyFailed;
        QTest::newRow("story redirected elsewhere") << storyPath << Hostility::redirectElsewhere << storyLog + refused << storyFailed;
        QTest::newRow("cover without end") << imagePath << Hostility::endless << imageLog + invalidImage << imageFailed;
        QTest::newRow("cover chunked without end") << imagePath << Hostility::chunkedEndless << imageLog + invalidImage << imageFailed;
        QTest::newRow("cover announced too large") << imagePath << Hostility::announcedTooLarge << imageLog + invalidImage << imageFailed;
        QTest::newRow("cover redirected elsewhere") << imagePath << Hostility::redirectElsewhere << imageLog + refused << imageFailed;
    }

    void hostileRepliesStoreNothing()
    {
        QFETCH(QByteArray, path);
        QFETCH(Hostility, hostility);
        QFETCH(QString, logMessage);
        QFETCH(QString, alertMessage);
        // Not used by name below: it has its effect by being in scope, so it must outlive the
        // request. The small limits of 4 and 64 KiB let an endless body run into one quickly.
        const SharedJsonClient client(JsonClient::Timeouts{}, JsonClient::Limits{4096, 64 * 1024, 64 * 1024, 64 * 1024});

        // The story double answers wherever a redirect was followed to.
        HostileHttpServer backend;
        QVERIFY(backend.listen());
        // A proper story text, which the cover rows need to get as far as the image call. The
        // story rows replace it further down, so this has to come first.
        backend.setAnswer("/lumotales/storyapi.php", HostileHttpServer::body(StoryBackendDouble::storyReply(prompt, QStringLiteral("English"))));
        HostileHttpServer::Answer hostile;
        switch (hostility) {
        case Hostility::endless:
            // Starts like a real reply and then sends blanks, with -1 for no end. The client
            // cannot wait for the body to finish and has to stop at its limit.
            hostile = HostileHttpServer::streamed("{\"success\":true,\"data\":{\"title\":\"T\",\"content\":\"", ' ', -1);
            break;
        case Hostility::chunkedEndless:
            // The same body in chunks, where no total length is announced and the client has to
            // count what arrives.
            hostile = HostileHttpServer::streamed("{\"success\":true,\"data\":{\"title\":\"T\",\"content\":\"", ' ', -1, {}, 0,
                                                  HostileHttpServer::Length::chunked);
            break;
        case Hostility::announcedTooLarge:
            // Announces 200 MiB, 3200 times the 64 KiB limit.
            hostile = HostileHttpServer::streamed("{\"success\":true,\"data\":{\"image\":\"", 'A', qint64(200) * 1024 * 1024,
                                                  {}, 64 * 1024);
            break;
        case Hostility::redirectElsewhere:
            // Points at the World's own server under another host name. Were the redirect
            // followed, the call would turn up in that server's requests, which have to stay
            // empty.
            hostile = HostileHttpServer::redirect(
                QUrl(QStringLiteral("http://0.0.0.0:%1%2").arg(m_world->server().port()).arg(QString::fromLatin1(path))));
            break;
        }
        backend.setAnswer(path, hostile);
        // Makes the hostile server the backend for this model. The World's server now only serves
        // to catch followed redirects.
        AppConfig::set(AppConfig::storyBackendBaseUrl, backend.url().toString());

        auto vm = m_world->makeModel();
        const StoryOutcome outcome = generate(*vm);
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.success);
        QCOMPARE(m_world->logMessages().size(), 1);
        // Compares the beginning only, because the redirect rows go on with a port and a path.
        QVERIFY2(m_world->logMessages().first().startsWith(logMessage), qPrintable(m_world->logMessages().first()));
        QCOMPARE(vm->alertTitle(), somethingWentWrong);
        QCOMPARE(vm->alertMessage(), alertMessage);
        QVERIFY(!vm->isLoading() && !vm->isGenerating() && !vm->isSaving());
        // An endless answer does not finish by itself, so the count can only reach zero if the
        // client closes the connection.
        QVERIFY(QTest::qWaitFor([&] { return backend.openConnections() == 0; }, 10000));
        QTest::qWait(50);
        QCOMPARE(m_world->myStories(), QList<Story>());
        QCOMPARE(m_world->storedFiles(), QStringList());
        QCOMPARE(m_world->server().requests(), QList<StoryBackendDouble::Request>());
        // The report to the log script follows a successful story; after a failure it must not be
        // sent.
        for (const HostileHttpServer::Request &request : backend.requests())
            QVERIFY2(request.path != "/lumotales/log_request.php", "the request was reported");
    }

    // The deadline passes while the story text or the cover still streams in, slowly and
    // within its limit: the request ends, and so does its download.
    void deadlineClosesTheBackendRequest_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("story text") << QByteArray("/lumotales/storyapi.php");
        QTest::newRow("cover") << QByteArray("/lumotales/imageapi.php");
    }

    void deadlineClosesTheBackendRequest()
    {
        QFETCH(QByteArray, path);
        HostileHttpServer backend;
        QVERIFY(backend.listen());
        // Set first and replaced in the story row by the stream below. In the cover row it stays
        // and brings the request to the image call.
        backend.setAnswer("/lumotales/storyapi.php", HostileHttpServer::body(StoryBackendDouble::storyReply(prompt, QStringLiteral("English"))));
        // Never ends, but trickles in slowly enough for the deadline to come before the size
        // limit.
        backend.setAnswer(path, HostileHttpServer::streamed(R"({"success":true,"data":{)", ' ', -1, {}, 2048));
        AppConfig::set(AppConfig::storyBackendBaseUrl, backend.url().toString());

        auto vm = m_world->makeModel();
        // A real timer this time, long enough for the stream to have begun and short enough for a
        // test.
        vm->setStoryRequestDeadline(std::chrono::milliseconds(400));
        const StoryOutcome outcome = generate(*vm);
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.success);
        QCOMPARE(vm->alertMessage(), QStringLiteral("Creating the story took too long. Please try again later."));
        QCOMPARE(m_world->logMessages(), QStringList{QStringLiteral("Story Generation Failed - The story request took too long")});
        QVERIFY(!vm->isStoryRequestRunning());
        // The completion alone does not show that the download has stopped; the closed connection
        // does.
        QVERIFY(QTest::qWaitFor([&] { return backend.openConnections() == 0; }, 10000));
        // Nothing more may be sent in the next 100 ms, so the transfer has really ended and is not
        // just being ignored.
        const qint64 sent = backend.bytesSent();
        QTest::qWait(100);
        QCOMPARE(backend.bytesSent(), sent);
        QCOMPARE(m_world->myStories(), QList<Story>());
        QCOMPARE(m_world->storedFiles(), QStringList());
    }

    // What the Create Story tab and the loading screen bind to, and a screen's own model.
    void screensReachTheModel()
    {
        auto vm = m_world->makeModel(QString());
        // Set before the component is created, since its bindings read the shared model at once.
        // The pointer does not own the model, so it is cleared again at the end of the test.
        StoryGeneratorVM::setShared(vm.get());
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The bindings stand for those of the tab and the loading screen, and start() for the tap
        // on the button. "own" makes a separate model through the private type, which must not be
        // the shared one.
        component.setData("import QtQml\n"
                          "import Lumotales\n"
                          "QtObject {\n"
                          "    property bool loading: StoryGeneratorVM.isLoading\n"
                          "    property bool stepKnown: StoryGeneratorVM.hasLoadingType\n"
                          "    property bool firstStep: StoryGeneratorVM.loadingType === Enums.StoryGenLoadingType.GenerateStory\n"
                          "    property bool alertShown: StoryGeneratorVM.alert.shown\n"
                          "    property string alertTitle: StoryGeneratorVM.alert.title\n"
                          "    property var own: PrivateStoryGeneratorVM {}\n"
                          "    property bool started\n"
                          "    function start() {\n"
                          "        StoryGeneratorVM.storyPrompt = 'loves owls.'\n"
                          "        StoryGeneratorVM.language = Enums.StoryLanguage.French\n"
                          "        started = StoryGeneratorVM.startStoryRequest('Create a story about owls.', StoryGeneratorVM.language)\n"
                          "    }\n"
                          "}\n",
                          QUrl(QStringLiteral("inline.qml")));
        // If the QML does not load, the root is null and the check below prints the engine's
        // reason.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QVERIFY(!root->property("loading").toBool());
        QVERIFY(!root->property("stepKnown").toBool());
        auto *own = qvariant_cast<QObject *>(root->property("own"));
        QVERIFY(qobject_cast<StoryGeneratorVM *>(own));
        QVERIFY(own != vm.get());

        // Nobody signed in: nothing starts.
        QMetaObject::invokeMethod(root.get(), "start");
        // The request is refused for want of a signed-in user, but the prompt and language set
        // just before it have reached the model, as the next checks show.
        QVERIFY(!root->property("started").toBool());
        QCOMPARE(vm->storyPrompt(), QStringLiteral("loves owls."));
        QCOMPARE(vm->language(), StoryLanguage::french);

        // A request the model refuses shows in the bound alert.
        vm->setStoryPrompt(QString());
        // Passes account and child directly, so the sign-in check is not involved and the empty
        // typed prompt is what gets refused.
        QVERIFY(!generate(*vm, prompt, account(), child()).success);
        QVERIFY(root->property("alertShown").toBool());
        QCOMPARE(root->property("alertTitle").toString(), QStringLiteral("Prompt cannot be empty"));
        vm->alert()->acknowledge();
        QVERIFY(!root->property("alertShown").toBool());
        // The bound object goes before the shared pointer is cleared, so no binding is left to
        // read it. The model was declared before the engine and is therefore destroyed after it.
        root.reset();
        StoryGeneratorVM::setShared(nullptr);
    }

    // The app owns one shared model, made after the user and content models.
    void appCreatesTheSharedModel()
    {
        // Settings go to a temporary file, so the test neither reads nor changes those of the
        // person running it.
        QTemporaryDir settings;
        UserDefaults::resetShared(settings.filePath(QStringLiteral("settings.ini")));
        LumotalesApp app;
        QCOMPARE(StoryGeneratorVM::shared(), nullptr);
        app.createSharedModels();
        QVERIFY(app.storyGeneratorVM());
        QCOMPARE(StoryGeneratorVM::shared(), app.storyGeneratorVM());
        QVERIFY(UserVM::shared() && ContentVM::shared());
        // A repeated call must leave the shared pointer and the app's own model the same object.
        app.createSharedModels();
        QCOMPARE(StoryGeneratorVM::shared(), app.storyGeneratorVM());
    }

    // The model is empty from the start, yet clearing it announces image and audio once each: the
    // signals do not depend on a change of value.
    void clearGeneratedStoryEmptiesEverySlot()
    {
        StoryGeneratorVM vm;
        QSignalSpy image(&vm, &StoryGeneratorVM::generatedImageData1Changed);
        QSignalSpy audio(&vm, &StoryGeneratorVM::generatedStoryAudioChanged);
        vm.clearGeneratedStory();
        QCOMPARE(image.size(), 1);
        QCOMPARE(audio.size(), 1);
        QCOMPARE(vm.generatedStoryContent(), QString());
        QCOMPARE(vm.generatedImageData2(), std::nullopt);
        QCOMPARE(vm.generatedImageData3(), std::nullopt);
    }

    // The tab's way in: the signed-in account and the selected child from the user model,
    // the stored counters, inside the background task "storyGen", which ends as soon as the
    // request is under way.
    void startStoryRequestRunsInsideTheBackgroundTask()
    {
        QTemporaryDir settings;
        UserDefaults::resetShared(settings.filePath(QStringLiteral("settings.ini")));
        // Stored as 7 for today and 70 overall. startStoryRequest() takes no counters and has to
        // read them from here, so the record must show 8 and 71.
        UserDefaults::shared()->setDailyStoryGenCount(7);
        UserDefaults::shared()->setLastStoryGenDate(World::today());
        UserDefaults::shared()->setAlltimeStoryGenCount(70);
        ScriptedBackgroundTasks tasks;
        UserVM userVM;
        UserVM::setShared(&userVM);
        auto vm = m_world->makeModel();
        // startStoryRequest() has no completion to pass in, so this signal is the way to learn of
        // the end.
        QSignalSpy finished(vm.get(), &StoryGeneratorVM::storyRequestFinished);

        // Nobody signed in, then no selected child: nothing starts.
        QVERIFY(!vm->startStoryRequest(prompt, StoryLanguage::english));
        UserAccount user = account();
        // The child to be selected is the second in the list, so taking simply the first one would
        // store the story under C0 and fail.
        user.children = QList<ChildAccount>{child(QStringLiteral("C0")), child()};
        userVM.setCurrentUser(user);
        // C9 is none of the account's children. The request has to be refused rather than fall
        // back to another child.
        UserDefaults::shared()->setSelectedChildAccountId(QStringLiteral("C9"));
        QVERIFY(!vm->startStoryRequest(prompt, StoryLanguage::english));
        // Both refusals come before the background task is begun, so there is nothing to end.
        QVERIFY(tasks.events().isEmpty());

        UserDefaults::shared()->setSelectedChildAccountId(QStringLiteral("C1"));
        // Filled when the step changes to the cover, the first moment at which the story text is
        // known to have arrived.
        QStringList tasksWhenTextArrived;
        connect(vm.get(), &StoryGeneratorVM::loadingTypeChanged, this, [&] {
            if (vm->loadingType() == StoryGenLoadingType::generateImage)
                tasksWhenTextArrived = tasks.events();
        });
        QVERIFY(vm->startStoryRequest(prompt, StoryLanguage::german));
        // Two quick taps start one request.
        QVERIFY(!vm->startStoryRequest(prompt, StoryLanguage::german));
        // One begin for two taps. The task is begun inside the call, while the request itself
        // waits for the event loop.
        QCOMPARE(tasks.events(), QStringList{QStringLiteral("begin storyGen")});
        // Loading is still off here, so the second tap cannot have been refused because of that
        // flag; the model has to remember a start that is still pending.
        QVERIFY(!vm->isLoading());

        QVERIFY(finished.wait(10000));
        // The task had already ended when the text arrived, so it covers the start of the request
        // and not the wait for the backend.
        QCOMPARE(tasksWhenTextArrived, (QStringList{QStringLiteral("begin storyGen"), QStringLiteral("end storyGen")}));
        QCOMPARE(finished.first().at(0).toBool(), true);
        // The signal carries the success and the id of the stored story.
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("S-1"));
        const QList<Story> stored = m_world->myStories();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].childId, QStringLiteral("C1"));
        QCOMPARE(stored[0].languageName, QStringLiteral("German"));
        QCOMPARE(m_world->logs().at(0).storyGenCoundToday, 8);
        QCOMPARE(m_world->logs().at(0).storyGenCoundTotal, 71);
        QCOMPARE(m_world->server().requests(StoryBackendDouble::Script::story).size(), 1);
        // The user model is a local object, so the shared pointer has to be cleared before it goes
        // away.
        UserVM::setShared(nullptr);
    }

    void backgroundTaskEndsOnceWhenItExpires()
    {
        ScriptedBackgroundTasks tasks;
        bool ran = false;
        // The work runs from the event loop, so the expiry below strikes while the task is still
        // open.
        runInBackgroundTask(QStringLiteral("storyGen"), [&] { ran = true; });
        // Expiry ends the task but does not cancel the work. When the work is done it must not end
        // the task again: the events hold a single "end".
        tasks.expire(tasks.lastTask());
        QVERIFY(QTest::qWaitFor([&] { return ran; }, 2000));
        QCOMPARE(tasks.events(), (QStringList{QStringLiteral("begin storyGen"), QStringLiteral("end storyGen")}));
    }

    void desktopBackgroundTasksAreKeptTrackOf()
    {
        DesktopBackgroundTasks tasks;
        // The empty second argument means that nobody is told of an expiry.
        const auto first = tasks.begin(QStringLiteral("storyGen"), {});
        tasks.begin(QStringLiteral("other"), {});
        QVERIFY(first != BackgroundTasks::invalid);
        QCOMPARE(tasks.running(), (QStringList{QStringLiteral("storyGen"), QStringLiteral("other")}));
        // Ending by id takes out that one task and leaves the others running, in the order they
        // were begun.
        tasks.end(first);
        QCOMPARE(tasks.running(), QStringList{QStringLiteral("other")});
    }

    void todayTextFollowsTheClockInLocalTime()
    {
        QCOMPARE(Clock::todayText(), World::today());
        // The last second of the year, in local time. Taking the date in UTC would give 2027-01-01
        // in zones west of Greenwich.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::LocalTime); });
        QCOMPARE(Clock::todayText(), QStringLiteral("2026-12-31"));
        const QDateTime utc(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        // The expected date is worked out in the zone of the machine, since noon UTC is not the
        // same day everywhere: at UTC+14 it is already 02:00 on 2 June.
        QCOMPARE(Clock::dateText(utc), utc.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));
    }

    // The development backend as a person runs it: its own executable on a free port.
    void developmentBackendServesAWholeStoryRequest()
    {
        QProcess backend;
        // Keeps error output out of the standard output, whose lines are read and compared below.
        backend.setProcessChannelMode(QProcess::SeparateChannels);
        // Port 0 lets the system choose a free one, so the test cannot collide with a backend
        // already running. The program's path is set at build time.
        backend.start(QStringLiteral(STORY_BACKEND_DOUBLE), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY2(backend.waitForStarted(5000), qPrintable(backend.errorString()));
        QVERIFY(QTest::qWaitFor([&] { return backend.canReadLine(); }, 10000));
        // The first line tells the address, with the port that was chosen. It runs to the end of
        // the line, so trimming the line feed leaves a usable URL.
        const QString first = QString::fromUtf8(backend.readLine()).trimmed();
        const qsizetype at = first.indexOf(QStringLiteral("http://127.0.0.1:"));
        QVERIFY2(at >= 0, qPrintable(first));
        AppConfig::set(AppConfig::storyBackendBaseUrl, first.mid(at));

        auto vm = m_world->makeModel();
        const StoryOutcome outcome = generate(*vm);
        // One line for each call it answered; the request report is not awaited by the model.
        QString printed;
        // Each read empties the pipe, so the pieces are collected until the report's line shows
        // up.
        QVERIFY(QTest::qWaitFor([&] {
            printed += QString::fromUtf8(backend.readAllStandardOutput());
            return printed.contains(QStringLiteral("log_request.php"));
        }, 10000));
        // Stopped before the remaining checks, because a failed one leaves the function at once.
        backend.terminate();
        backend.waitForFinished(5000);
        QVERIFY(outcome.success);
        // The lower bound shows that a whole story came back and not just a line or two, without
        // tying the test to its wording.
        QVERIFY(outcome.story && !outcome.story->name->isEmpty() && outcome.story->storyText->size() > 200);
        QVERIFY(isJpeg(m_world->storedFile(coverPath)));
        // The World's own server must have seen nothing, which shows that all calls went to the
        // separate process.
        QCOMPARE(m_world->server().requests(), QList<StoryBackendDouble::Request>());
        // The printed title has to match the stored story, so the line belongs to this very
        // request.
        QVERIFY2(printed.contains(QStringLiteral("POST /lumotales/storyapi.php 200 story \"%1\" in English\n")
                                      .arg(*outcome.story->name)),
                 qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("POST /lumotales/imageapi.php 200 cover, ")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("POST /lumotales/log_request.php 200 story request logged\n")),
                 qPrintable(printed));
    }
};

// Supplies main() with an application object, whose event loop the requests and timers need. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestStoryGenerator)
#include "tst_storygenerator.moc"
