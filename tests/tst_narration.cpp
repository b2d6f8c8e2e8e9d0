/*
 * Runs StoryGeneratorVM::generateAudio through its whole chain: checks on story, user and child,
 * one voice request, the upload, the lookup of the audio's address, and the write of that address
 * to the story in My Stories. The tests share a World, rebuilt around each test and data row, that
 * supplies the model, the fake backend, storage, database, logs and console. Most tests go through
 * narrate(), which turns the asynchronous callback into an AudioOutcome, and then compare that
 * outcome with what the World recorded. The failure tables expect each break to end in exactly one
 * callback, and they fix which popup, log record and stored file remain.
 */
#include "StoryGenTestSupport.h"

#include "HostileHttpServer.h"
#include "Services/JsonClient.h"

#include <QFile>

using namespace storygen;

namespace {

// Ends in user id, child id and story id, so it has to agree with account(), child() and the
// default id in savedStory(). The extension comes from the audio bytes: unrecognised audio is
// expected at the same path without ".mp3".
const QString audioPath = QStringLiteral("customGeneratedStories/audio/U1/C1/N-1.mp3");
const QString somethingWentWrong = QStringLiteral("Something went wrong");
const QString logInAgain = QStringLiteral("Please try again after logging out and logging back in.");
// Injected by the upload and address faults, whose popups are expected to show this text
// unchanged. Fault::diskFull does not use it; that one makes the file writer fail and yields
// different wording.
const cloud::Error diskFull{QStringLiteral("FIRStorageErrorDomain"), -13000, QStringLiteral("The disk is full.")};

// A story with every field generateAudio checks filled in, so a test can blank a single field and
// know which check stopped it. The text and the language name travel in the voice request as
// "prompt" and "language".
Story savedStory(const std::optional<QString> &id = QStringLiteral("N-1"))
{
    Story story;
    story.id = id;
    story.childId = QStringLiteral("C1");
    story.name = QStringLiteral("The Lantern Under the Hill");
    story.order = 1;
    story.storyText = QStringLiteral("At the bottom of Willow Hill there was a little round door.");
    story.imageURL = QStringLiteral("https://example.org/lantern.jpeg");
    story.categoryId = QStringLiteral("customGeneratedStories");
    story.storyTypeKey = 1;
    story.languageName = QStringLiteral("French");
    return story;
}

// The backend's default voice reply is expected to carry these same bytes. If the resource cannot
// be opened the result is an empty array and no error is raised here.
QByteArray sampleNarration()
{
    QFile file(QStringLiteral(":/Lumotales/Resources/SampleLibrary/story-sleepy-bear.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes text that is already base64 and does not check it, so a caller can hand in damaged base64.
// Latin-1 maps each byte to one character, which lets a CR LF reach the JSON string intact.
QByteArray voiceReplyOf(const QByteArray &base64)
{
    return StoryBackendDouble::successReply(QJsonObject{{QStringLiteral("audio"), QString::fromLatin1(base64)}});
}

// What the completion callback reported. The defaults describe a callback that has not come, so
// calls == 0 after narrate() means it timed out.
struct AudioOutcome
{
    int calls = 0;
    // True when the callback ran while generateAudio was still on the stack. Callers rely on it
    // being false, even for input that is rejected before a request is made.
    bool beforeReturn = false;
    bool success = false;
    std::optional<QString> audioURL;
};

// Calls generateAudio and spins the event loop for up to 10 seconds until the callback arrives.
// The wait's own result is dropped; a timeout shows up as calls == 0, which the callers compare
// with 1.
AudioOutcome narrate(StoryGeneratorVM &vm, const Story &story, const UserAccount &user = account(),
                     const ChildAccount &c = child())
{
    // Held on the heap and captured by value, because a callback arriving after the timeout would
    // otherwise write to a stack frame that is gone.
    auto outcome = std::make_shared<AudioOutcome>();
    auto returned = std::make_shared<bool>(false);
    vm.generateAudio(story, user, c, [outcome, returned](bool success, const std::optional<QString> &url) {
        ++outcome->calls;
        outcome->beforeReturn = !*returned;
        outcome->success = success;
        outcome->audioURL = url;
    });
    *returned = true;
    (void)QTest::qWaitFor([&] { return outcome->calls > 0; }, 10000);
    // Keeps the event loop running a little longer so that a second, unwanted callback would be
    // counted as well.
    QTest::qWait(30);
    return *outcome;
}

// One value per row of failureMatrix, in the order the chain meets them. The first six spoil the
// input and stop before the voice request, the next two spoil the reply, and the rest break
// upload, address lookup or the final write.
enum class Fault {
    noStoryId,
    emptyStoryId,
    noUserId,
    emptyChildId,
    noText,
    emptyText,
    voiceNotSuccessful,
    voiceWithLineBreak,
    uploadFails,
    diskFull,
    addressFails,
    noAddress,
    storyNotInMyStories,
};

} // namespace

// Lets the enums be used as test table columns. The macro specialises a Qt template, so it must
// stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(HostileHttpServer::Length)

class TestNarration : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init() and cleanup() around each data row too, so rows share no stored files,
    // logs or replies.
    std::unique_ptr<World> m_world;

    // Writes a My Stories document for U1 holding just this story. A failed QVERIFY returns from
    // this helper alone, but it still marks the running test as failed. Being outside the slots
    // section keeps it from being run as a test.
    void storeStory(const Story &story)
    {
        StoryGroup group;
        group.id = QStringLiteral("U1");
        group.stories = QList<Story>{story};
        QVERIFY(writeDocument(m_world->firestore(), QStringLiteral("myStories/U1"), codec::encode(group)));
    }

private Q_SLOTS:
    // The stored story is N-1 without an audio address. The last step of a narration needs it
    // there to write to, and the failure tests check that its address stays unset.
    void init()
    {
        m_world = std::make_unique<World>();
        storeStory(savedStory());
    }
    void cleanup()
    {
        // Lets work still queued on the event loop finish while the World it uses exists.
        QTest::qWait(50);
        m_world.reset();
    }

    void narrationIsStoredAsMp3OnTheStory()
    {
        auto vm = m_world->makeModel();
        const AudioOutcome outcome = narrate(*vm, savedStory());
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.beforeReturn);
        QVERIFY(outcome.success);
        // Only the end of the address is compared, since the part before the path belongs to the
        // storage in use.
        QVERIFY(outcome.audioURL && outcome.audioURL->endsWith(audioPath));

        QCOMPARE(m_world->storedFiles(), QStringList{audioPath});
        QCOMPARE(m_world->storedFile(audioPath), sampleNarration());
        QCOMPARE(m_world->myStories().at(0).audioURL, outcome.audioURL);
        // One upload, and it names no content type.
        QCOMPARE(m_world->storage()->contentTypes(), QStringList{QString()});

        const auto requests = m_world->server().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].script, StoryBackendDouble::Script::voice);
        // Compares the whole object, so an additional key in the request would fail the test too.
        QCOMPARE(requests[0].json, (QJsonObject{{QStringLiteral("prompt"), *savedStory().storyText},
                                                {QStringLiteral("language"), QStringLiteral("French")}}));
        // No record and no popup for a narration that worked.
        QCOMPARE(m_world->logs().size(), 0);
        QVERIFY(!vm->showAlert());
        const QStringList console = m_world->console();
        QVERIFY(console.contains(QStringLiteral("Story Audio Gen - Audio Generation - Success")));
        QVERIFY(console.contains(QStringLiteral("Save Story Audio - File Extension: Optional(\"mp3\")")));
        QVERIFY(console.contains(QStringLiteral("Save Story Audio - Success: ") + *outcome.audioURL));
    }

    // A story without a language name is narrated with "language" empty; audio the sniffer
    // does not know is stored under the bare story id.
    void unknownAudioUnderTheBareIdAndEmptyLanguage()
    {
        // Valid base64 around bytes that match no known audio format, so decoding succeeds and
        // only the detection of the extension comes up empty.
        m_world->server().setReply(StoryBackendDouble::Script::voice,
                                   {voiceReplyOf(QByteArray("just some sound bytes").toBase64())});
        Story story = savedStory();
        story.languageName.reset();
        auto vm = m_world->makeModel();
        const AudioOutcome outcome = narrate(*vm, story);
        QVERIFY(outcome.success);
        const QString bare = QStringLiteral("customGeneratedStories/audio/U1/C1/N-1");
        QCOMPARE(m_world->storedFiles(), QStringList{bare});
        QCOMPARE(m_world->storedFile(bare), QByteArray("just some sound bytes"));
        // A missing key would give an undefined value, which differs from an empty string, so this
        // also proves that "language" is still sent.
        QCOMPARE(m_world->server().requests().at(0).json.value(QStringLiteral("language")), QJsonValue(QString()));
        QVERIFY(m_world->console().contains(QStringLiteral("Save Story Audio - File Extension: nil")));
    }

    // A narration past its limit (streamed without end, chunked or not, or announced) and one
    // that trickles in past the narration loader's deadline: the narration fails as any failed
    // voice request does, the connection is closed, and nothing is stored. Each row can end only
    // one way, on any machine: the rows past the limit have a deadline far off, and the trickle
    // stays far below the limit until its deadline.
    void hostileNarrationStoresNothing_data()
    {
        using Length = HostileHttpServer::Length;
        QTest::addColumn<Length>("length");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("bytesPerSecond");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("logMessage");
        // Built from the client's own error, so the expected text follows any change of its
        // wording.
        const QString invalid = QStringLiteral("Story Audio Generation Failed - ")
                                + StoryBackendClient::invalidReplyError(QStringLiteral("InvalidAudioResponse")).localizedDescription;
        // 125,829,120 bytes, against client limits of at most 65,536 in the test. At the 65,536
        // bytes per second used for this row the full body would need 1920 seconds, far beyond the
        // 60 second deadline.
        const qint64 tooLarge = qint64(120) * 1024 * 1024;
        QTest::newRow("without end") << Length::unannounced << qint64(-1) << qint64(0) << 60000 << invalid;
        QTest::newRow("chunked without end") << Length::chunked << qint64(-1) << qint64(0) << 60000 << invalid;
        QTest::newRow("announced too large") << Length::announced << tooLarge << qint64(64 * 1024) << 60000 << invalid;
        // At 2048 bytes per second about 819 bytes have arrived after 400 ms, well under the
        // smallest limit of 4096, so the deadline is what ends this row.
        QTest::newRow("past the deadline") << Length::unannounced << qint64(-1) << qint64(2048) << 400
                                           << QStringLiteral("Story Audio Generation Failed - The request timed out.");
    }

    void hostileNarrationStoresNothing()
    {
        QFETCH(HostileHttpServer::Length, length);
        QFETCH(qint64, size);
        QFETCH(qint64, bytesPerSecond);
        QFETCH(int, deadlineMs);
        QFETCH(QString, logMessage);
        using namespace std::chrono_literals;
        // A named local, so it lives to the end of the function and outlasts the backend and the
        // model declared after it. Only the second timeout changes from row to row.
        const SharedJsonClient client(JsonClient::Timeouts{60000ms, std::chrono::milliseconds(deadlineMs)},
                                      JsonClient::Limits{4096, 64 * 1024, 64 * 1024, 64 * 1024});
        HostileHttpServer backend;
        QVERIFY(backend.listen());
        // The stream begins like a proper successful reply, and its filler is a valid base64
        // character, so the failure comes from size or time and not from the first bytes.
        backend.setDefaultAnswer(HostileHttpServer::streamed("{\"success\":true,\"data\":{\"audio\":\"", 'A', size, {},
                                                             bytesPerSecond, length));
        // Sends this test's request to the hostile server instead of the World's own backend, so
        // it has to come before narrate().
        AppConfig::set(AppConfig::storyBackendBaseUrl, backend.url().toString());

        auto vm = m_world->makeModel();
        const AudioOutcome outcome = narrate(*vm, savedStory());
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.success);
        QVERIFY(!outcome.audioURL);
        QCOMPARE(m_world->logMessages(), QStringList{logMessage});
        QCOMPARE(vm->alertMessage(), QStringLiteral("Failed to generate the story audio. Please try again later."));
        // A failed narration is not requested a second time.
        QCOMPARE(backend.requests().size(), 1);
        // The callback may come before the socket is gone, so the closing is waited for
        // separately. A client that kept reading an endless reply would fail here.
        QVERIFY(QTest::qWaitFor([&] { return backend.openConnections() == 0; }, 10000));
        // Gives a late upload time to appear before storage is checked for being empty.
        QTest::qWait(50);
        QCOMPARE(m_world->storedFiles(), QStringList());
        QCOMPARE(m_world->myStories().at(0).audioURL, std::nullopt);
    }

    // Each row names the fault, the popup and log record it must leave, and how far the chain got.
    // An empty log message stands for no record, and the popup texts are compared only where a
    // popup is expected.
    void failureMatrix_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("alertShown");
        QTest::addColumn<PopupAlertType>("alertType");
        QTest::addColumn<QString>("alertTitle");
        QTest::addColumn<QString>("alertMessage");
        QTest::addColumn<QString>("logMessage");
        QTest::addColumn<bool>("requested");  // the voice script was asked
        QTest::addColumn<bool>("audioKept");  // the uploaded audio stays in storage

        const PopupAlertType sad = PopupAlertType::sad;
        // Expected on the rows whose popup is a plain "Error" with the storage message. It also
        // fills the column of the row without a popup, where the type is not compared.
        const PopupAlertType unchanged = PopupAlertType::happy;
        const QString noStoryId = QStringLiteral("Failed to get the Story ID to generate the audio.");
        const QString voiceFailed = QStringLiteral("Failed to generate the story audio. Please try again later.");
        // The apostrophe here is the curly one, while the "Couldn't get" messages below use the
        // straight one. The comparison is exact, so the two must not be made alike.
        const QString voiceLog = QStringLiteral("Story Audio Generation Failed - The operation couldn’t be completed. (InvalidAudioResponse error 0.)");

        QTest::newRow("no story id") << Fault::noStoryId << true << sad << somethingWentWrong << noStoryId
                                     << QStringLiteral("Story Audio Generation Failed - Couldn't get the Story ID") << false << false;
        QTest::newRow("empty story id") << Fault::emptyStoryId << true << sad << somethingWentWrong << noStoryId
                                        << QStringLiteral("Story Audio Generation Failed - Couldn't get the Story ID") << false << false;
        QTest::newRow("no user id") << Fault::noUserId << true << sad << somethingWentWrong << logInAgain
                                    << QStringLiteral("Story Audio Generation Failed - Couldn't get the User ID") << false << false;
        QTest::newRow("empty child id") << Fault::emptyChildId << true << sad << somethingWentWrong << logInAgain
                                        << QStringLiteral("Story Audio Generation Failed - Couldn't get the Child ID") << false << false;
        QTest::newRow("no text") << Fault::noText << true << sad << somethingWentWrong << logInAgain
                                 << QStringLiteral("Story Audio Generation Failed - Couldn't get the Story Text") << false << false;
        QTest::newRow("empty text") << Fault::emptyText << true << sad << somethingWentWrong << logInAgain
                                    << QStringLiteral("Story Audio Generation Failed - Couldn't get the Story Text") << false << false;
        QTest::newRow("voice not successful") << Fault::voiceNotSuccessful << true << sad << somethingWentWrong << voiceFailed
                                              << voiceLog << true << false;
        // Strict decoding is expected: a line break inside otherwise good base64 rejects the
        // entire reply, and nothing is uploaded.
        QTest::newRow("voice base64 with a line break") << Fault::voiceWithLineBreak << true << sad << somethingWentWrong
                                                        << voiceFailed << voiceLog << true << false;
        QTest::newRow("upload fails") << Fault::uploadFails << true << unchanged << QStringLiteral("Error") << diskFull.localizedDescription
                                      << QStringLiteral("Story Generation Failed - Failed to save the Story Audio to Cloud Storage: The disk is full.")
                                      << true << false;
        // Unlike the row above, a full device gets its own popup title and advice, while the log
        // record names the object path.
        QTest::newRow("upload finds the disk full")
            << Fault::diskFull << true << sad << QStringLiteral("Not Enough Space")
            << QStringLiteral("There is not enough free space on this device to save the narration. Free up some space and try again.")
            << QStringLiteral("Story Generation Failed - Failed to save the Story Audio to Cloud Storage: There is not enough "
                              "free space on this device to store the object %1.").arg(audioPath)
            << true << false;
        // The upload has already succeeded when the address lookup fails, and the audio is
        // expected to stay in storage.
        QTest::newRow("address fails") << Fault::addressFails << true << unchanged << QStringLiteral("Error") << diskFull.localizedDescription
                                       << QStringLiteral("Story Generation Failed - Failed to get the URL of the saved Story Audio from the Cloud Storage: The disk is full.")
                                       << true << true;
        // Storage answers without an error but also without an address. The callback's false is
        // then the sole sign of failure: no popup and no record.
        QTest::newRow("no address") << Fault::noAddress << false << unchanged << QString() << QString() << QString() << true << true;
        // The address could not be stored: a failure, and the audio goes again.
        QTest::newRow("story not in My Stories") << Fault::storyNotInMyStories << true << sad << somethingWentWrong
                                                 << QStringLiteral("Failed to save the story audio. Please try again later.")
                                                 << QStringLiteral("Story Audio Generation Failed - Failed to save the story audio to user's My Stories")
                                                 << true << false;
    }
    void failureMatrix()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, alertShown);
        QFETCH(PopupAlertType, alertType);
        QFETCH(QString, alertTitle);
        QFETCH(QString, alertMessage);
        QFETCH(QString, logMessage);
        QFETCH(bool, requested);
        QFETCH(bool, audioKept);

        Story story = savedStory();
        UserAccount user = account();
        ChildAccount kid = child();
        // Follows the story's id, so the one fault that changes the id has to change this path as
        // well.
        QString storedPath = audioPath;
        switch (fault) {
        case Fault::noStoryId:
            story.id.reset();
            break;
        case Fault::emptyStoryId:
            // An optional holding an empty string, which is not the same as reset() above. Both
            // forms must be turned away with the same message.
            story.id = QString();
            break;
        case Fault::noUserId:
            user.id.reset();
            break;
        case Fault::emptyChildId:
            kid.id = QString();
            break;
        case Fault::noText:
            story.storyText.reset();
            break;
        case Fault::emptyText:
            story.storyText = QString();
            break;
        case Fault::voiceNotSuccessful:
            m_world->server().setReply(StoryBackendDouble::Script::voice, {R"({"success":false,"data":{"audio":""}})"});
            break;
        case Fault::voiceWithLineBreak: {
            // At most 3000 bytes, which encode to up to 4000 characters. The CR LF goes in at
            // index 76, so good base64 stands on both sides of it.
            QByteArray base64 = sampleNarration().left(3000).toBase64();
            base64.insert(76, "\r\n");
            m_world->server().setReply(StoryBackendDouble::Script::voice, {voiceReplyOf(base64)});
            break;
        }
        case Fault::uploadFails:
            // Answers each storage call with the error, so the upload, being the first, is where
            // the chain stops.
            m_world->storage()->inner()->setFaultInjector([](const QString &) { return std::optional(diskFull); });
            break;
        case Fault::diskFull:
            m_world->storage()->inner()->setFileWriter(&writeToFullDisk);
            break;
        case Fault::addressFails: {
            auto calls = std::make_shared<int>(0);
            // Fails the second storage call only. Call 1, the upload, makes the counter 1 and
            // passes; call 2, the address lookup, makes it 2 and gets the error. The counter is
            // shared because the injector outlives this block.
            m_world->storage()->inner()->setFaultInjector(
                [calls](const QString &) { return ++*calls == 2 ? std::optional(diskFull) : std::nullopt; });
            break;
        }
        case Fault::noAddress:
            m_world->storage()->answerNoAddress(true);
            break;
        case Fault::storyNotInMyStories:
            // My Stories holds only N-1. The narration is therefore made and uploaded under N-404,
            // and the chain breaks when the address finds no story to go to.
            story.id = QStringLiteral("N-404");
            storedPath = QStringLiteral("customGeneratedStories/audio/U1/C1/N-404.mp3");
            break;
        }

        auto vm = m_world->makeModel();
        const AudioOutcome outcome = narrate(*vm, story, user, kid);
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.beforeReturn);
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.audioURL, std::nullopt);

        QCOMPARE(vm->showAlert(), alertShown);
        if (alertShown) {
            QCOMPARE(vm->alertType(), alertType);
            QCOMPARE(vm->alertTitle(), alertTitle);
            QCOMPARE(vm->alertMessage(), alertMessage);
        }
        QCOMPARE(m_world->logMessages(), logMessage.isEmpty() ? QStringList() : QStringList{logMessage});
        QCOMPARE(m_world->server().requests(StoryBackendDouble::Script::voice).size(), requested ? 1 : 0);
        QCOMPARE(m_world->storedFiles(), audioKept ? QStringList{storedPath} : QStringList());
        // The stored story N-1 must stay without an address whichever step failed, including the
        // rows where audio remains in storage.
        QCOMPARE(m_world->myStories().at(0).audioURL, std::nullopt);
        // An empty storage would look the same had nothing been uploaded. The list of deletions
        // shows that the audio was there and was removed again.
        if (fault == Fault::storyNotInMyStories)
            QCOMPARE(m_world->storage()->deletedPaths(), QStringList{storedPath});
        // A failure must also release the busy state, or the screen would go on showing work in
        // progress.
        QVERIFY(!vm->isLoading() && !vm->isGenerating());
    }

    // A reading screen's private model never ran a story request: its records carry the
    // model's initial values.
    void recordsOfAPrivateModelCarryItsDefaults()
    {
        Story story = savedStory();
        // Empty text fails the input checks, the shortest way to get exactly one record without a
        // voice request.
        story.storyText = QString();
        auto vm = m_world->makeModel();
        QVERIFY(!narrate(*vm, story).success);
        const QList<Log> logs = m_world->logs();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs[0].typeName, QStringLiteral("Error"));
        QCOMPARE(logs[0].storyGenPrompt, QString());
        // The story is French, yet the record says English: the field comes from the model's state
        // and not from the story being narrated.
        QCOMPARE(logs[0].storyLanguageName, QStringLiteral("English"));
        QCOMPARE(logs[0].storyGenCoundToday, 0);
        QCOMPARE(logs[0].storyGenCoundTotal, 0);
        // The email does come from the account passed to the call, in contrast to the model
        // defaults above.
        QCOMPARE(logs[0].userEmail, QStringLiteral("ada@example.org"));
    }

    // The reading screen closing while narration runs cancels nothing.
    void narrationOutlivesItsModel()
    {
        auto vm = m_world->makeModel();
        auto outcome = std::make_shared<AudioOutcome>();
        // Calls the model directly because narrate() would wait for the callback, and here the
        // model has to go away before that.
        vm->generateAudio(savedStory(), account(), child(), [outcome](bool success, const std::optional<QString> &url) {
            ++outcome->calls;
            outcome->success = success;
            outcome->audioURL = url;
        });
        // The event loop has not run since the call, so the callback is still pending when the
        // model is destroyed. The rest of the chain must not depend on the model being alive.
        vm.reset();
        QVERIFY(QTest::qWaitFor([&] { return outcome->calls == 1; }, 10000));
        QTest::qWait(30);
        QCOMPARE(outcome->calls, 1);
        QVERIFY(outcome->success);
        // The address must reach My Stories too, so the database write also completes without the
        // model.
        QCOMPARE(m_world->myStories().at(0).audioURL, outcome->audioURL);
    }
};

// Supplies main() with an application object and event loop. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestNarration)
#include "tst_narration.moc"
