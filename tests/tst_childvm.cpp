/*
 * Drives ChildVM's add, update and delete of a child against a Backend that is made anew for each
 * test, and checks what each operation reports and what it leaves stored. A typical test seeds the
 * account document, builds a model with model(), starts the operation through run(), and then
 * compares the completion's Result, the popup alert, the captured console lines, the recorded
 * transaction runs and the documents read back. Deletion tests also plant files in the storage
 * folder and look for them afterwards. Smaller tests check picture keys, gender keys, name
 * trimming, name length and story folder paths without starting an operation. Faults and commit
 * hooks are set on the backend before the operation starts.
 */
#include "ChildTestSupport.h"

#include "Children/ChildLabels.h"
#include "Children/ChildVM.h"
#include "Profile/BuiltInProfilePic.h"
#include "Services/StoryFiles.h"
#include "support/StrayEntries.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace childtest;

namespace {

// Lets one data table run the same checks over several operations; run() turns each value into the
// matching ChildVM call.
enum class Op { add, update, remove };

// Compared with the popup's message word for word, so a change of wording in the model has to be
// repeated here.
const QString noInternetMessage = QStringLiteral("Please make sure you're connected to the internet and try again.");
const QString accountIdMessage =
    QStringLiteral("Couldn't get your User Account ID. Please try Logging Out and Logging back in.");

// What the completion reported, gathered by run(). The defaults describe a completion that never
// came, and they fail the checks a successful operation has to pass.
struct Result
{
    // Counted rather than flagged, so a completion that fires twice shows up as 2.
    int calls = 0;
    // True when the completion ran inside the call that started the operation. Callers are
    // promised a later call, and the tests check for false.
    bool calledBeforeReturn = false;
    bool success = false;
    // Starts as true so that a completion that never arrives fails the tests' check that loading
    // had already ended.
    bool loadingAtCompletion = true;
    // Filled only by an add, whose completion hands over the new child; run() passes nullopt for
    // update and delete.
    std::optional<ChildAccount> child;
};

// Gives an equal error on each call, so a test can inject one and compare the popup and console
// text with another.
cloud::Error unavailable()
{
    return {QString::fromLatin1(cloud::FirestoreErrorCode::domain), cloud::FirestoreErrorCode::Unavailable,
            QStringLiteral("The service is currently unavailable.")};
}

} // namespace

// Needed for Op to travel through addColumn and QFETCH, which store values in Qt's meta-type
// system. The macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Op)

class TestChildVM : public QObject
{
    Q_OBJECT

private:
    // Created in init() and destroyed in cleanup(), so documents, files and injected faults are
    // set up per data row.
    std::unique_ptr<Backend> m_backend;
    // Tests compare the complete list of captured lines, so an additional line fails them just as
    // a missing one does.
    std::unique_ptr<ConsoleCapture> m_console;

    cloud::Firestore *db() const { return m_backend->firestore(); }

    // Builds a model ready for an operation, with the name already typed. It returns null when the
    // network report could not be delivered, which is why callers verify the pointer before using
    // it. With online set to false no report is sent at all, and the model is left in its initial
    // network state.
    std::unique_ptr<ChildVM> model(bool online = true, const QString &name = QStringLiteral("Mia"))
    {
        auto vm = std::make_unique<ChildVM>();
        if (online && !deliverPath(vm->networkMonitor(), true))
            return nullptr;
        vm->setName(name);
        return vm;
    }

    // Starts an operation and waits for its completion (and a moment for a second one).
    Result run(ChildVM &vm, Op op, const UserAccount &user, const ChildAccount &target = ChildAccount(),
               const ChildVM::Children &children = std::nullopt)
    {
        // Shared with the callback rather than captured by reference: if the wait below gives up
        // after five seconds, a late completion still writes to live memory and not to a stack
        // frame that is gone.
        auto result = std::make_shared<Result>();
        // Turns true only after the switch. A completion that runs inside the starting call still
        // reads false here and is recorded as called before return.
        auto returned = std::make_shared<bool>(false);
        // Becomes null when the model is destroyed, so the callback can ask about loading without
        // touching a dead object.
        QPointer<ChildVM> guard(&vm);
        // Each call overwrites the earlier values while the count goes up, so with two completions
        // the Result holds the second one's values and calls is 2.
        auto record = [result, returned, guard](bool ok, const std::optional<ChildAccount> &c) {
            ++result->calls;
            result->calledBeforeReturn = !*returned;
            result->success = ok;
            result->child = c;
            result->loadingAtCompletion = guard && guard->isLoading();
        };
        switch (op) {
        case Op::add:
            vm.addChild(user, children, record);
            break;
        case Op::update:
            // Update and delete report only a bool, so a small wrapper fits them to the recorder,
            // with no child.
            vm.updateChild(user, target, children, [record](bool ok) { record(ok, std::nullopt); });
            break;
        case Op::remove:
            vm.deleteChild(user, target, children, [record](bool ok) { record(ok, std::nullopt); });
            break;
        }
        *returned = true;
        (void)QTest::qWaitFor([&] { return result->calls > 0; }, 5000);
        // Keeps the event loop running for another 20 ms after the first completion, so that a
        // wrongly repeated one is counted before the Result is copied.
        QTest::qWait(20);
        return *result;
    }

    // Makes transactions fail with unavailable() while other operations pass, so the test can
    // still seed and read documents directly. The fault stays until the injector is replaced with
    // an empty one.
    void failCommits()
    {
        m_backend->embedded()->setFaultInjector([](cloud::embedded::EmbeddedFirestore::Operation operation,
                                                   const QString &) -> std::optional<cloud::Error> {
            if (operation == cloud::embedded::EmbeddedFirestore::Operation::Transaction)
                return unavailable();
            return std::nullopt;
        });
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and, for those with a data table, before each
    // row. The scripted monitor has to be in place before a test creates its ChildVM, because
    // model() sends the network report through that model's monitor.
    void init()
    {
        ScriptedPathMonitor::install();
        m_backend = std::make_unique<Backend>();
        m_console = std::make_unique<ConsoleCapture>("lumotales.children");
    }

    // Also runs after a row that stopped at a failed check, so the next init() does not inherit
    // this row's backend. The console capture goes before the backend, in the reverse order of
    // their creation.
    void cleanup()
    {
        ScriptedPathMonitor::uninstall();
        m_console.reset();
        m_backend.reset();
    }

    // Pins the order of the pictures, because the stored key is derived from the position: index 0
    // is key 1 and index 5 is key 6. Reordering or inserting a picture would change what existing
    // accounts show.
    void builtInPictures()
    {
        QCOMPARE(ProfilePictures::allCases.size(), size_t(6));
        QCOMPARE(ProfilePictures::allCases.front(), BuiltInProfilePic::profilePic1);
        QCOMPARE(ProfilePictures::allCases.back(), BuiltInProfilePic::profilePic6);
        for (size_t i = 0; i < ProfilePictures::allCases.size(); ++i) {
            const BuiltInProfilePic pic = ProfilePictures::allCases[i];
            // The stored key (position plus one) reads back as the same picture.
            QCOMPARE(ProfilePictures::fromKey(qint64(i) + 1), std::optional<BuiltInProfilePic>(pic));
            QCOMPARE(ProfilePictures::imageResource(pic).name(), QStringLiteral("profilePic%1").arg(i + 1));
            QVERIFY(!ProfilePictures::imageResource(pic).url().isEmpty());
        }
        // 0 and 7 are the nearest keys outside the valid range of 1 to 6. They must give no
        // picture rather than be clamped to one.
        for (qint64 key : {0, -1, 7, 9})
            QVERIFY(!ProfilePictures::fromKey(key));

        // A record without a key naming a picture shows the first one.
        for (std::optional<qint64> key : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(9)}) {
            ChildAccount c;
            c.profilePicKey = key;
            QCOMPARE(ChildLabels::pictureOf(c), QStringLiteral("profilePic1"));
        }
        // Having no child at all falls back to the same picture as a child with an unusable key.
        QCOMPARE(ChildLabels::pictureOf(std::nullopt), QStringLiteral("profilePic1"));
        // This type counts from zero, unlike the stored key: 5 is the last picture, and 6 is
        // already out of range and gives an empty name.
        BuiltInProfilePicValues values;
        QCOMPARE(values.allCasesList().size(), 6);
        QCOMPARE(values.imageResource(5), QStringLiteral("profilePic6"));
        QCOMPARE(values.imageResource(6), QString());
    }

    // Only key 1 means girl. A missing key, and the other values tried here, fall back to boy, so
    // a damaged record still gets a label.
    void genderReadsOnlyOneAsGirl()
    {
        for (std::optional<qint64> key : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(2),
                                          std::optional<qint64>(-1)}) {
            ChildAccount c;
            c.genderKey = key;
            QCOMPARE(c.gender(), ChildGender::boy);
            QCOMPARE(ChildLabels::genderLabelOf(c), QStringLiteral("Boy"));
        }
        ChildAccount girl;
        girl.genderKey = 1;
        QCOMPARE(ChildLabels::genderLabelOf(girl), QStringLiteral("Girl"));
    }

    // Only spaces and tabs are cut, and only at the ends. QString::trimmed() could not replace
    // this, since it would also strip the line breaks and the no-break space that the last two
    // rows expect to survive.
    void namesTrimSpacesAndTabsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("spaces") << "  Mia  " << "Mia";
        QTest::newRow("tabs") << "\tMia \t" << "Mia";
        QTest::newRow("inner space") << " Mia Rose " << "Mia Rose";
        QTest::newRow("line breaks stay") << "\nMia\n" << "\nMia\n";
        QTest::newRow("other spaces stay") << QStringLiteral("\u00A0Mia") << QStringLiteral("\u00A0Mia");
    }
    void namesTrimSpacesAndTabsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(ChildVM::trimmedName(typed), stored);
    }

    // Each row gives one reason to refuse, with the exact console line, popup title and popup
    // message expected. Values a row doesn't test are kept valid, so that only the intended check
    // can refuse.
    void refusedBeforeAnyTransaction_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("userId");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        // The user id travels as a QVariant so that a null one can stand for an account without an
        // id, while the empty string stands for an id that is present but has no characters.
        const QVariant u1(QStringLiteral("U1")), none, empty(QString(""));
        const QString failedValidation = QStringLiteral(" - Failed: Failed Validation");
        const QString noUser = QStringLiteral(" - Failed: Couldn't get the user id");
        // One character over the limit of 100.
        const QString tooLong = QString(101, u'x');
        const QString tooLongMessage = QStringLiteral("Please use a name of at most 100 characters.");

        QTest::newRow("add offline") << Op::add << false << "Mia" << u1 << "Add New Child" + failedValidation
                                     << "No Internet" << noInternetMessage;
        QTest::newRow("update offline") << Op::update << false << "Mia" << u1 << "Update Child" + failedValidation
                                        << "No Internet" << noInternetMessage;
        // Delete logs its own wording, since the network is what it validates and not the form.
        QTest::newRow("delete offline") << Op::remove << false << "Mia" << u1
                                        << "Delete Child - Failed: Failed Network Validation" << "No Internet"
                                        << noInternetMessage;
        // The name is empty once trimmed. This popup has a title and no message.
        QTest::newRow("add three spaces") << Op::add << true << "   " << u1 << "Add New Child" + failedValidation
                                          << "Child's name cannot be empty" << QString();
        QTest::newRow("update tabs only") << Op::update << true << "\t \t" << u1 << "Update Child" + failedValidation
                                          << "Child's name cannot be empty" << QString();
        QTest::newRow("add 101 characters") << Op::add << true << tooLong << u1 << "Add New Child" + failedValidation
                                            << "Child's name is too long" << tooLongMessage;
        // The typed text has 105 characters, and 101 are left without the four spaces, so it is
        // over the limit either way.
        QTest::newRow("update 101 characters") << Op::update << true << "  " + tooLong + "  " << u1
                                               << "Update Child" + failedValidation << "Child's name is too long"
                                               << tooLongMessage;
        QTest::newRow("add no account id") << Op::add << true << "Mia" << none << "Add New Child" + noUser << "Error"
                                           << accountIdMessage;
        QTest::newRow("update empty account id") << Op::update << true << "Mia" << empty << "Update Child" + noUser
                                                 << "Error" << accountIdMessage;
        QTest::newRow("delete no account id") << Op::remove << true << "Mia" << none << "Delete Child" + noUser
                                              << "Error" << accountIdMessage;
        // A slash would add a further segment to a path built from the id, so such an id is turned
        // away with the same error as a missing one.
        QTest::newRow("delete account id with a slash") << Op::remove << true << "Mia" << QVariant(QStringLiteral("U1/x"))
                                                        << "Delete Child" + noUser << "Error" << accountIdMessage;
        // Deleting does not look at the name.
    }
    // A refusal must look like any other completion to the caller: one call, made after the
    // starting method has returned. It must also leave no trace: loading never switches on and no
    // transaction runs.
    void refusedBeforeAnyTransaction()
    {
        QFETCH(Op, op);
        QFETCH(bool, online);
        QFETCH(QString, name);
        QFETCH(QVariant, userId);
        QFETCH(QString, line);
        QFETCH(QString, title);
        QFETCH(QString, message);

        // A monitor that has not reported yet counts as offline.
        auto vm = model(online, name);
        QVERIFY(vm);
        // Created before the operation starts; a count of zero later shows that loading was not
        // even switched on and off again.
        QSignalSpy loading(vm.get(), &ChildVM::isLoadingChanged);
        const UserAccount user = account({{child(QStringLiteral("C1"))}},
                                         userId.isNull() ? std::nullopt : std::optional<QString>(userId.toString()));
        const Result result = run(*vm, op, user, child(QStringLiteral("C1")));
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.calledBeforeReturn);
        QVERIFY(!result.success);
        QVERIFY(!result.child);
        QCOMPARE(loading.count(), 0);
        QVERIFY(vm->alert()->isShown());
        QCOMPARE(vm->alert()->type(), PopupAlertType::sad);
        QCOMPARE(vm->alert()->title(), title);
        QCOMPARE(vm->alert()->message(), message);
        QCOMPARE(ConsoleCapture::lines(), QStringList{line});
        // The account document was never seeded here, so finding one in the next check would mean
        // that the refused operation had written it.
        QVERIFY(m_backend->firestore()->transactionRuns().isEmpty());
        QVERIFY(!readDocument(db(), accountPath));
    }

    // The limit counts visible characters and not units of storage, so names in scripts or emoji
    // that need several code points per character get the same allowance as plain letters.
    void nameLengthCountsWhatTheReaderSees()
    {
        auto vm = model(true, QString(100, u'x'));
        QVERIFY(vm);
        QVERIFY(vm->validateForm());
        // A hundred flags are two hundred code points, but a hundred characters.
        QString flags;
        // Each flag is two regional indicator code points, and each of those takes two UTF-16
        // units. The finished string has a QString size of 400, so a check based on size() would
        // refuse it.
        for (int i = 0; i < 100; ++i)
            flags += QStringLiteral("\U0001F1EB\U0001F1F7");
        vm->setName(flags);
        QVERIFY(vm->validateForm());
        // The hundred flags and one letter make 101 characters, the first length that is refused.
        vm->setName(flags + u'x');
        QVERIFY(!vm->validateForm());
        QCOMPARE(vm->alert()->title(), QStringLiteral("Child's name is too long"));
    }

    // The rows take both genders and both ends of the picture range, so an offset mistake in the
    // stored keys shows at either end.
    void addWritesOnlyTheChildren_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("pic");
        QTest::newRow("boy, first picture") << int(ChildGender::boy) << int(BuiltInProfilePic::profilePic1);
        QTest::newRow("girl, sixth picture") << int(ChildGender::girl) << int(BuiltInProfilePic::profilePic6);
    }
    // An add must append one entry and leave the rest of the account document alone, since other
    // fields of that document may have changed without this model knowing.
    void addWritesOnlyTheChildren()
    {
        QFETCH(int, gender);
        QFETCH(int, pic);
        const QList<ChildAccount> before{child(QStringLiteral("C1"), QStringLiteral("Leo"))};
        const cloud::Map document = accountDocument(before);
        QVERIFY(writeDocument(db(), accountPath, document));
        // The surrounding spaces test that the stored name is the trimmed one; "Mia" is expected
        // in the document below.
        auto vm = model(true, QStringLiteral("  Mia  "));
        QVERIFY(vm);
        vm->setGender(ChildGender(gender));
        vm->setProfilePic(BuiltInProfilePic(pic));
        QSignalSpy loading(vm.get(), &ChildVM::isLoadingChanged);

        // Taken before the operation, so the new child's creation date can't be earlier unless it
        // was not set by this add.
        const cloud::Timestamp start = cloud::Timestamp::now();
        const Result result = run(*vm, Op::add, account(before), ChildAccount(), before);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.calledBeforeReturn);
        QVERIFY(result.success);
        QVERIFY(!result.loadingAtCompletion);
        // One change to loading and one back. As loading was already off when the completion ran,
        // a caller may start the next operation from its callback.
        QCOMPARE(loading.count(), 2);
        QVERIFY(!vm->alert()->isShown());
        QCOMPARE(ConsoleCapture::lines(), QStringList{QStringLiteral("Add New Childs - Transaction Success")});

        QVERIFY(result.child && result.child->id);
        // Accepts the 8-4-4-4-12 form in upper-case hex without braces. QUuid's default text is
        // lower case with braces, so it would not match.
        static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY2(uuid.match(*result.child->id).hasMatch(), qPrintable(*result.child->id));
        QVERIFY(result.child->createdDate && *result.child->createdDate >= start);

        // The stored map of the new child, key by key.
        const auto snapshot = readDocument(db(), accountPath);
        QVERIFY(snapshot);
        const cloud::List children = snapshot->data.value(QStringLiteral("children")).toList();
        QCOMPARE(children.size(), 2);
        // The existing child is compared in encoded form, so a field that was dropped or rewritten
        // while appending would show.
        QCOMPARE(children.at(0), cloud::Value(codec::encode(before.first())));
        const cloud::Map added = children.at(1).toMap();
        // Comparing the whole key list catches an unexpected additional field as well as a missing
        // one.
        QCOMPARE(added.keys(), (QStringList{"createdDate", "genderKey", "id", "name", "profilePicKey", "updatedDate"}));
        QCOMPARE(added.value("id"), cloud::Value(*result.child->id));
        QCOMPARE(added.value("name"), cloud::Value("Mia"));
        QCOMPARE(added.value("genderKey"), cloud::Value(qint64(gender)));
        // The key is the picture's position plus one, so the sixth picture is stored as 6.
        QCOMPARE(added.value("profilePicKey"), cloud::Value(qint64(pic) + 1));
        QCOMPARE(added.value("createdDate"), cloud::Value(*result.child->createdDate));
        // Both dates come from a single moment. Reading the clock twice could make a new child
        // look as if it had been edited.
        QCOMPARE(added.value("updatedDate"), added.value("createdDate"));
        // The child handed to the caller must equal the one read back from the store, so the
        // caller can add it to its own list without reloading.
        QCOMPARE(codec::decode<ChildAccount>(added), result.child);

        // Every other field of the account document, its own updatedDate included, is as it was.
        cloud::Map others = snapshot->data;
        others.remove(QStringLiteral("children"));
        cloud::Map expected = document;
        expected.remove(QStringLiteral("children"));
        QCOMPARE(others, expected);
    }

    // Settles which list the new child is appended to. A stored list wins, even when it is empty;
    // the caller's list is used only when the document or its "children" field is missing. The
    // expected ids leave out the new child, whose id isn't known until the add has run.
    void addStartsFromTheStoredList_data()
    {
        QTest::addColumn<bool>("documentExists");
        QTest::addColumn<QVariant>("storedIds");  // null: no "children" field
        QTest::addColumn<QVariant>("callerIds"); // null: no list
        QTest::addColumn<QStringList>("expected");
        const QVariant none;
        QTest::newRow("no document, no list") << false << none << none << QStringList{};
        QTest::newRow("no document, the caller's list") << false << none << QVariant(QStringList{"A"}) << QStringList{"A"};
        QTest::newRow("no field, the caller's list") << true << none << QVariant(QStringList{"A", "B"}) << QStringList{"A", "B"};
        // The caller knows only A while the store also has S. Starting from the caller's list
        // would write A and the new child, and S would be lost.
        QTest::newRow("stored list wins") << true << QVariant(QStringList{"A", "S"}) << QVariant(QStringList{"A"})
                                          << QStringList{"A", "S"};
        // An empty list is a real answer, namely that all children were removed. Treating it like
        // a missing field would bring A back.
        QTest::newRow("stored empty list wins") << true << QVariant(QStringList{}) << QVariant(QStringList{"A"})
                                                << QStringList{};
    }
    void addStartsFromTheStoredList()
    {
        QFETCH(bool, documentExists);
        QFETCH(QVariant, storedIds);
        QFETCH(QVariant, callerIds);
        QFETCH(QStringList, expected);
        // Keeps the difference between no list and an empty list: a null variant becomes nullopt,
        // while an empty string list becomes a list with no children.
        auto list = [](const QVariant &v) -> std::optional<QList<ChildAccount>> {
            if (v.isNull())
                return std::nullopt;
            QList<ChildAccount> out;
            for (const QString &id : v.toStringList())
                out.append(child(id));
            return out;
        };
        if (documentExists)
            QVERIFY(writeDocument(db(), accountPath, accountDocument(list(storedIds))));
        auto vm = model();
        QVERIFY(vm);
        const Result result = run(*vm, Op::add, account(list(callerIds)), ChildAccount(), list(callerIds));
        QVERIFY(result.success);
        // The new child comes last. In the row where the stored list wins this gives A, S and then
        // the new id.
        QCOMPARE(ids(*storedChildren(db())), expected + QStringList{*result.child->id});
        const auto snapshot = readDocument(db(), accountPath);
        // A missing document is created with the list alone.
        if (!documentExists)
            QCOMPARE(snapshot->data.keys(), QStringList{"children"});
    }

    // A transaction's body can run again when the document changed under it. The new child's id
    // and dates must therefore be fixed before the first run; making them inside the body would
    // give each run a different child.
    void rerunKeepsOneIdAndOneMoment()
    {
        QVERIFY(writeDocument(db(), accountPath, accountDocument(QList<ChildAccount>{child(QStringLiteral("A"))})));
        auto vm = model();
        QVERIFY(vm);
        // Another device adds a child between the first run and its commit.
        cloud::embedded::EmbeddedFirestore *embedded = m_backend->embedded();
        // Interferes with the first attempt only. Writing on every attempt would keep invalidating
        // the transaction, and it would not get to commit.
        embedded->setBeforeCommitHook([&](int attempt) {
            if (attempt == 1)
                QVERIFY(writeDocument(embedded, accountPath,
                                      accountDocument(QList<ChildAccount>{child(QStringLiteral("A")),
                                                                          child(QStringLiteral("B"))})));
        });
        const Result result = run(*vm, Op::add, account({{child(QStringLiteral("A"))}}));
        // The hook captures locals of this function by reference, so it is taken off before they
        // go out of scope.
        embedded->setBeforeCommitHook({});
        QCOMPARE(result.calls, 1);
        QVERIFY(result.success);

        // Holds the writes staged by each run, including the first one, which never reached the
        // store.
        const QList<QList<StagedWrite>> runs = m_backend->firestore()->transactionRuns();
        QCOMPARE(runs.size(), 2);
        const UserAccount first = *codec::decode<UserAccount>(runs[0].at(0).data);
        const UserAccount second = *codec::decode<UserAccount>(runs[1].at(0).data);
        // The first run saw only A; the second one read the list again and also has the other
        // device's B.
        QCOMPARE(ids(*first.children), (QStringList{"A", *result.child->id}));
        QCOMPARE(ids(*second.children), (QStringList{"A", "B", *result.child->id}));
        // Compares the whole child, dates included, between the two runs.
        QCOMPARE(first.children->last(), second.children->last());
        QCOMPARE(second.children->last(), *result.child);
        QCOMPARE(ids(*storedChildren(db())), (QStringList{"A", "B", *result.child->id}));
    }

    // An update changes the stored entry at its place in the list. It takes the name, gender and
    // picture from the form, keeps the creation date and renews the update date.
    void updateReplacesInPlace()
    {
        ChildAccount target = child(QStringLiteral("T"), QStringLiteral("Leo"), 0, 2);
        ChildAccount duplicate = target;
        duplicate.name = QStringLiteral("second entry with the same id");
        // Two entries share the id T, at positions 1 and 3, to show which of them is changed.
        const QList<ChildAccount> before{child(QStringLiteral("A")), target, child(QStringLiteral("B")), duplicate};
        const cloud::Map document = accountDocument(before);
        QVERIFY(writeDocument(db(), accountPath, document));
        auto vm = model(true, QStringLiteral(" Leonie "));
        QVERIFY(vm);
        vm->setGender(ChildGender::girl);
        vm->setProfilePic(BuiltInProfilePic::profilePic4);

        const cloud::Timestamp start = cloud::Timestamp::now();
        // The form's copy is older than the stored one; the stored list is what changes.
        ChildAccount given = target;
        // The given child no longer equals the stored one, so the entry has to be found by its id
        // and not by comparing whole children.
        given.name = QStringLiteral("an older name");
        const Result result = run(*vm, Op::update, account(before), given, before);
        QVERIFY(result.success);
        QVERIFY(!result.loadingAtCompletion);
        QCOMPARE(ConsoleCapture::lines(), QStringList{QStringLiteral("Update Child - Transaction Success")});

        const QList<ChildAccount> after = *storedChildren(db());
        // Same order and same length: the entry was neither moved to the end nor added a second
        // time.
        QCOMPARE(ids(after), (QStringList{"A", "T", "B", "T"}));
        const ChildAccount changed = after.at(1);
        QCOMPARE(changed.name, QStringLiteral("Leonie"));
        QCOMPARE(changed.genderKey, 1);
        QCOMPARE(changed.profilePicKey, 4);
        QCOMPARE(changed.createdDate, target.createdDate);
        QVERIFY(changed.updatedDate && *changed.updatedDate >= start);
        QCOMPARE(after.at(3), duplicate); // only the first entry with the id
        // Takes the map by value, so removing the list changes only the lambda's own copy.
        auto others = [](cloud::Map data) {
            data.remove(QStringLiteral("children"));
            return data;
        };
        QCOMPARE(others(readDocument(db(), accountPath)->data), others(document));
    }

    // If the child being edited has meanwhile disappeared from the stored list, the edit is not
    // lost: the child is added at the end, under its old id.
    void updateOfAChildNoLongerStoredAppends()
    {
        const QList<ChildAccount> before{child(QStringLiteral("A"))};
        QVERIFY(writeDocument(db(), accountPath, accountDocument(before)));
        auto vm = model();
        QVERIFY(vm);
        const Result result = run(*vm, Op::update, account(before), child(QStringLiteral("GONE")), before);
        QVERIFY(result.success);
        const QList<ChildAccount> after = *storedChildren(db());
        QCOMPARE(ids(after), (QStringList{"A", "GONE"}));
        // This is model()'s default name, which shows that the appended entry carries the form's
        // values.
        QCOMPARE(after.last().name, QStringLiteral("Mia"));
    }

    // Editing a child without an id gives that entry an id in place; no copy is appended.
    void updateOfAChildWithoutIdReplacesThatEntry()
    {
        // Two entries lack an id. Looking for the first entry without one would find the wrong
        // child at position 0, so the match has to rest on the rest of the content.
        const ChildAccount noId = child(std::nullopt, QStringLiteral("Old"));
        ChildAccount otherNoId = child(std::nullopt, QStringLiteral("Other"));
        const QList<ChildAccount> before{otherNoId, child(QStringLiteral("A")), noId};
        QVERIFY(writeDocument(db(), accountPath, accountDocument(before)));
        auto vm = model(true, QStringLiteral("New"));
        QVERIFY(vm);
        const Result result = run(*vm, Op::update, account(before), noId, before);
        QVERIFY(result.success);
        const QList<ChildAccount> after = *storedChildren(db());
        QCOMPARE(after.size(), 3);
        QCOMPARE(after.at(0), otherNoId);
        QCOMPARE(after.at(1).id, QStringLiteral("A"));
        // 36 is the length of a UUID in text form, 32 hex digits and 4 hyphens.
        QVERIFY(after.at(2).id && after.at(2).id->size() == 36);
        QCOMPARE(after.at(2).name, QStringLiteral("New"));
        // The entry keeps its creation date although it only now receives an id, so it still
        // counts as the same child.
        QCOMPARE(after.at(2).createdDate, noId.createdDate);
    }

    // A delete covers three places: the child's entry, its saved stories and its stored files. The
    // two documents must change in one transaction, otherwise a failure between them would leave
    // stories of a child that no longer exists.
    void deleteRemovesTheChildAndItsStoriesTogether()
    {
        cloud::Storage *storage = m_backend->storage();
        const QString image = storeFile(storage, QStringLiteral("customGeneratedStories/images/U1/C1/S1.jpeg"));
        const QString audio = storeFile(storage, QStringLiteral("customGeneratedStories/audio/U1/C1/S1.mp3"));
        const QString otherImage = storeFile(storage, QStringLiteral("customGeneratedStories/images/U1/C2/S2.jpeg"));
        // Files no story names any more (a cover stored before the app was stopped, say).
        const QString unnamedImage = storeFile(storage, QStringLiteral("customGeneratedStories/images/U1/C1/lost.jpeg"));
        // Lies one folder deeper than the other audio file, so the child's folder has to be
        // emptied recursively.
        const QString unnamedAudio = storeFile(storage, QStringLiteral("customGeneratedStories/audio/U1/C1/old/lost.mp3"));
        QVERIFY(fileExists(image) && fileExists(audio) && fileExists(otherImage));
        QVERIFY(fileExists(unnamedImage) && fileExists(unnamedAudio));

        const ChildAccount gone = child(QStringLiteral("C1"), QStringLiteral("Mia"));
        // The same child is listed twice. Delete takes out both entries, whereas an update touches
        // only the first.
        const QList<ChildAccount> before{gone, child(QStringLiteral("C2")), gone};
        const cloud::Map document = accountDocument(before);
        QVERIFY(writeDocument(db(), accountPath, document));
        Story created = story(QStringLiteral("S1"), QStringLiteral("C1"), 1);
        created.imageURL = image;
        created.audioURL = audio;
        Story othersCreated = story(QStringLiteral("S2"), QStringLiteral("C2"), 1);
        othersCreated.imageURL = otherImage;
        // L1 and S1 belong to the deleted child, L2 and S2 to the other one, and N to none. The
        // last three must stay, in this order.
        const StoryGroup saved = stories({story(QStringLiteral("L1"), QStringLiteral("C1")), created,
                                          story(QStringLiteral("L2"), QStringLiteral("C2")), othersCreated,
                                          story(QStringLiteral("N"), std::nullopt)});
        QVERIFY(writeDocument(db(), storiesPath, codec::encode(saved)));

        auto vm = model();
        QVERIFY(vm);
        QSignalSpy loading(vm.get(), &ChildVM::isLoadingChanged);
        const cloud::Timestamp start = cloud::Timestamp::now();
        const Result result = run(*vm, Op::remove, account(before), gone, before);
        QCOMPARE(result.calls, 1);
        QVERIFY(result.success);
        QVERIFY(!result.loadingAtCompletion);
        QCOMPARE(loading.count(), 2);
        QCOMPARE(ConsoleCapture::lines(), (QStringList{QStringLiteral("Delete Childs - Transaction Success"),
                                                       QStringLiteral("Remove All My Story of a Child - Transaction Success")}));

        // One transaction wrote both documents.
        const QList<QList<StagedWrite>> runs = m_backend->firestore()->transactionRuns();
        QCOMPARE(runs.size(), 1);
        // One write for the account document and one for the saved stories.
        QCOMPARE(runs[0].size(), 2);
        QCOMPARE(ids(*storedChildren(db())), QStringList{"C2"});
        auto others = [](cloud::Map data) {
            data.remove(QStringLiteral("children"));
            return data;
        };
        QCOMPARE(others(readDocument(db(), accountPath)->data), others(document));
        const StoryGroup after = *storedStories(db());
        QCOMPARE(after.id, QStringLiteral("U1"));
        QCOMPARE(ids(*after.stories), (QStringList{"L2", "S2", "N"}));
        // Position 1 is now S2. It is compared in full to show that the remaining stories were
        // kept as they were and not just by id.
        QCOMPARE(after.stories->at(1), othersCreated);
        QVERIFY(after.updatedDate && *after.updatedDate >= start);

        // Everything stored for the deleted child goes, its folders too; the other child
        // keeps its files.
        const QDir root(m_backend->storage()->rootFolder());
        // Polls until the folders are gone. On the audio side the whole U1 folder must disappear,
        // because C1 was its only child; on the image side U1 still holds C2's file, so only C1's
        // folder goes.
        QTRY_VERIFY(!root.exists(QStringLiteral("customGeneratedStories/images/U1/C1"))
                    && !root.exists(QStringLiteral("customGeneratedStories/audio/U1")));
        QVERIFY(!fileExists(image) && !fileExists(audio) && !fileExists(unnamedImage) && !fileExists(unnamedAudio));
        QVERIFY(fileExists(otherImage));
    }

    // Whatever the child's folders hold goes with them: odd names, links (as links), FIFOs,
    // sockets, folders of any depth. When an entry can't be removed the child stays, with
    // its stories, and the error shows: deleting it again finishes the job.
    void deleteTakesEveryKindOfEntry_data()
    {
        // The kind is passed on to plantStrayEntry(), and the flag decides whether the store is
        // made to refuse that entry.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removable");
        for (const QString &kind : testsupport::strayEntryKinds())
            QTest::newRow(qPrintable(kind)) << kind << true;
        // Uses the socket kind because the injected fault below matches a path ending in
        // "/socket".
        QTest::newRow("an entry the store can't remove") << QStringLiteral("a socket") << false;
    }
    void deleteTakesEveryKindOfEntry()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removable);
        cloud::embedded::EmbeddedStorage *storage = m_backend->storage();
        const QString root = storage->rootFolder();
        const QString image = storeFile(storage, QStringLiteral("customGeneratedStories/images/U1/C1/S1.jpeg"));
        const QString otherImage = storeFile(storage, QStringLiteral("customGeneratedStories/images/U1/C2/S2.jpeg"));
        // A folder outside the store with a file of its own. If the deletion followed a link
        // instead of removing it, the contents checked below would change.
        const testsupport::OutsideFolder outside;
        QVERIFY(outside.isValid());
        const QString strayFolder = QStringLiteral("customGeneratedStories/audio/U1/C1/old");
        QVERIFY(testsupport::plantStrayEntry(kind, root + u'/' + strayFolder, outside.path(), root));
        // The store refuses the entry as it refuses one in a folder its user may not write.
        const cloud::Error refusal{QString::fromLatin1(cloud::StorageErrorCode::domain), cloud::StorageErrorCode::Unauthorized,
                                   QStringLiteral("Could not delete %1/%2/socket: Permission denied.").arg(root, strayFolder)};
        // The fault applies to this single path, given relative to the store's root, so the other
        // entries can still be removed.
        if (!removable)
            storage->setFaultInjector([refusal, strayFolder](const QString &path) -> std::optional<cloud::Error> {
                return path == strayFolder + QStringLiteral("/socket") ? std::optional(refusal) : std::nullopt;
            });

        const QList<ChildAccount> before{child(QStringLiteral("C1")), child(QStringLiteral("C2"))};
        QVERIFY(writeDocument(db(), accountPath, accountDocument(before)));
        Story created = story(QStringLiteral("S1"), QStringLiteral("C1"), 1);
        created.imageURL = image;
        QVERIFY(writeDocument(db(), storiesPath, codec::encode(stories({created}))));
        auto vm = model();
        QVERIFY(vm);
        const Result result = run(*vm, Op::remove, account(before), child(QStringLiteral("C1")), before);
        // Lifted here so that the second delete further down can succeed.
        storage->setFaultInjector({});
        QCOMPARE(result.calls, 1);
        QCOMPARE(result.success, removable);
        QVERIFY(!vm->isLoading());
        // The stray entry's folder survives exactly when the entry was refused.
        QCOMPARE(QFileInfo(root + u'/' + strayFolder).isDir(), !removable);
        QCOMPARE(QFileInfo::exists(root + QStringLiteral("/customGeneratedStories/audio/U1")), !removable);
        QVERIFY(fileExists(otherImage));
        QCOMPARE(outside.entries(), QStringList{QStringLiteral("secret.txt")});
        QCOMPARE(outside.secret(), QByteArray("keep"));
        // The removable rows end inside this branch; what follows it applies only to the refused
        // entry.
        if (removable) {
            QVERIFY(!vm->alert()->isShown());
            QVERIFY(!fileExists(image));
            QCOMPARE(ids(*storedChildren(db())), QStringList{"C2"});
            QVERIFY(storedStories(db())->stories->isEmpty());
            return;
        }
        QVERIFY(vm->alert()->isShown());
        QCOMPARE(vm->alert()->title(), QStringLiteral("Error"));
        QCOMPARE(vm->alert()->message(), refusal.localizedDescription);
        QCOMPARE(ConsoleCapture::lines(), QStringList{QStringLiteral("Delete Child's Files - Failed: ") + refusal.description()});
        // No transaction was started, so the files are dealt with before the documents. In the
        // opposite order a refused file would be left behind with no child through which to delete
        // it again.
        QVERIFY(m_backend->firestore()->transactionRuns().isEmpty());
        QCOMPARE(ids(*storedChildren(db())), (QStringList{"C1", "C2"}));
        QCOMPARE(ids(*storedStories(db())->stories), QStringList{"S1"});

        // Once the entry can go, deleting again finishes the job.
        const Result again = run(*vm, Op::remove, account(before), child(QStringLiteral("C1")), before);
        QVERIFY(again.success);
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/customGeneratedStories/audio/U1")));
        QCOMPARE(ids(*storedChildren(db())), QStringList{"C2"});
    }

    // The folders a deletion empties: only ids that are one path segment name one.
    void foldersOfAChild_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("childId");
        QTest::addColumn<QStringList>("folders");
        const QStringList none;
        QTest::newRow("a child") << "U1" << "C1"
                                 << QStringList{"customGeneratedStories/images/U1/C1", "customGeneratedStories/audio/U1/C1"};
        // Under images/U1 this would resolve to the images folder, which holds the files of other
        // accounts too.
        QTest::newRow("parent folder") << "U1" << ".." << none;
        // Would resolve to the account's own folder and take the files of all its children.
        QTest::newRow("this folder") << "U1" << "." << none;
        // Would reach into the folder of another child, C2.
        QTest::newRow("two segments") << "U1" << "C2/S2.jpeg" << none;
        // With nothing after the account's segment, the path would again name the folder of all
        // its children.
        QTest::newRow("empty child id") << "U1" << "" << none;
        // Joined with C1 this would name a folder inside that of the child C2.
        QTest::newRow("account id with a separator") << "U1/C2" << "C1" << none;
        QTest::newRow("account id of dots") << ".." << "C1" << none;
    }
    void foldersOfAChild()
    {
        QFETCH(QString, userId);
        QFETCH(QString, childId);
        QFETCH(QStringList, folders);
        QCOMPARE(StoryFiles::childFolders(userId, childId), folders);
    }

    // Covers the two deletions that have no stories to remove: one where the document is missing,
    // and one where the child has no id by which its stories could be found.
    void deleteWithoutSavedStories_data()
    {
        QTest::addColumn<QVariant>("childId");
        QTest::newRow("no My Stories document") << QVariant(QStringLiteral("C1"));
        QTest::newRow("child without id") << QVariant();
    }
    void deleteWithoutSavedStories()
    {
        QFETCH(QVariant, childId);
        const std::optional<QString> id = childId.isNull() ? std::nullopt : std::optional<QString>(childId.toString());
        // The child to delete is there twice, before and after K, so the removal of all matching
        // entries is tested for an id-less child as well.
        const QList<ChildAccount> before{child(id), child(QStringLiteral("K")), child(id)};
        QVERIFY(writeDocument(db(), accountPath, accountDocument(before)));
        // Stories without a child id are not the id-less child's.
        const StoryGroup saved = stories({story(QStringLiteral("N"), std::nullopt)});
        if (!id)
            QVERIFY(writeDocument(db(), storiesPath, codec::encode(saved)));
        auto vm = model();
        QVERIFY(vm);
        const Result result = run(*vm, Op::remove, account(before), child(id), before);
        QVERIFY(result.success);
        QCOMPARE(ids(*storedChildren(db())), QStringList{"K"});
        QCOMPARE(ConsoleCapture::lines(), QStringList{QStringLiteral("Delete Childs - Transaction Success")});
        // Only the account document is written. A second write here would create a stories
        // document that wasn't there, or rewrite one that has no changes.
        QCOMPARE(m_backend->firestore()->transactionRuns().at(0).size(), 1);
        if (id)
            QVERIFY(!readDocument(db(), storiesPath));
        else
            QCOMPARE(storedStories(db()), std::optional<StoryGroup>(saved));
    }

    // When the saved stories can't be read, neither the child nor its stories go.
    void deleteWithUnreadableStoriesChangesNothing()
    {
        const QList<ChildAccount> before{child(QStringLiteral("C1"))};
        const cloud::Map document = accountDocument(before);
        QVERIFY(writeDocument(db(), accountPath, document));
        // "stories" holds text where a list is expected, so the document exists but can't be
        // decoded. That must not be treated like a missing document, which lets the delete go on.
        const cloud::Map unreadable{{QStringLiteral("stories"), cloud::Value(QStringLiteral("not a list"))}};
        QVERIFY(writeDocument(db(), storiesPath, unreadable));
        auto vm = model();
        QVERIFY(vm);
        const Result result = run(*vm, Op::remove, account(before), child(QStringLiteral("C1")), before);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.success);
        QVERIFY(!result.loadingAtCompletion);
        QCOMPARE(vm->alert()->title(), QStringLiteral("Error"));
        QCOMPARE(vm->alert()->message(),
                 QStringLiteral("Your saved stories couldn't be read, so the child wasn't deleted. Please try again later."));
        // The stories step logs its own failure first; then the transaction reports the error that
        // ended it. The popup shows only the text of that error.
        QCOMPARE(ConsoleCapture::lines(),
                 (QStringList{QStringLiteral("Remove All My Story of a Child - Failed: Couldn't retrieve my stories"),
                              QStringLiteral("Delete Child - Transaction Failed: Error Domain=LumotalesChildErrorDomain "
                                             "Code=2 \"Your saved stories couldn't be read, so the child wasn't "
                                             "deleted. Please try again later.\"")}));
        QCOMPARE(readDocument(db(), accountPath)->data, document);
        QCOMPARE(readDocument(db(), storiesPath)->data, unreadable);
    }

    // Fails the transaction at its read or at its commit. Both must reach the user in the same way
    // and leave the account document untouched.
    void transactionFailureRaisesTheError_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("readFails"); // else the commit fails
        QTest::addColumn<QString>("label");
        QTest::newRow("add, read") << Op::add << true << "Add New Child";
        QTest::newRow("add, commit") << Op::add << false << "Add New Child";
        QTest::newRow("update, read") << Op::update << true << "Update Child";
        QTest::newRow("delete, read") << Op::remove << true << "Delete Child";
        QTest::newRow("delete, commit") << Op::remove << false << "Delete Child";
    }
    void transactionFailureRaisesTheError()
    {
        QFETCH(Op, op);
        QFETCH(bool, readFails);
        QFETCH(QString, label);
        const QList<ChildAccount> before{child(QStringLiteral("C1"))};
        const cloud::Map document = accountDocument(before);
        QVERIFY(writeDocument(db(), accountPath, document));
        if (readFails)
            m_backend->firestore()->failTransactionReads(unavailable());
        else
            failCommits();
        auto vm = model();
        QVERIFY(vm);
        const Result result = run(*vm, op, account(before), child(QStringLiteral("C1")), before);
        // Both faults are lifted, whichever was set, before the document is read back.
        m_backend->firestore()->failTransactionReads(std::nullopt);
        m_backend->embedded()->setFaultInjector({});
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.success);
        QVERIFY(!result.loadingAtCompletion);
        QVERIFY(vm->alert()->isShown());
        QCOMPARE(vm->alert()->type(), PopupAlertType::sad);
        QCOMPARE(vm->alert()->title(), QStringLiteral("Error"));
        // The popup shows only the readable text, while the console line below has the full
        // description with domain and code.
        QCOMPARE(vm->alert()->message(), unavailable().localizedDescription);
        QCOMPARE(ConsoleCapture::lines(), QStringList{label + QStringLiteral(" - Transaction Failed: ") + unavailable().description()});
        QCOMPARE(readDocument(db(), accountPath)->data, document);
    }

    // A child that can't be stored fails with the "Error" popup instead of a success
    // without a write.
    void unstorableChildFailsTheTransaction_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("label");
        QTest::newRow("add") << Op::add << "Add New Child";
        QTest::newRow("update") << Op::update << "Update Child";
    }
    void unstorableChildFailsTheTransaction()
    {
        QFETCH(Op, op);
        QFETCH(QString, label);
        const QList<ChildAccount> before{child(QStringLiteral("C1"))};
        const cloud::Map document = accountDocument(before);
        QVERIFY(writeDocument(db(), accountPath, document));
        // Half of a surrogate pair: no text the store can keep.
        auto vm = model(true, QStringLiteral("Mia") + QChar(0xD800));
        QVERIFY(vm);
        const Result result = run(*vm, op, account(before), child(QStringLiteral("C1")), before);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.success);
        QVERIFY(!result.child);
        QCOMPARE(vm->alert()->title(), QStringLiteral("Error"));
        const QString description = QStringLiteral(
            "Error Domain=LumotalesChildErrorDomain Code=1 \"The child's profile holds text that can't be saved. "
            "Please check the name and try again.\"");
        // The error is logged twice, first where the child could not be encoded and then when the
        // transaction ends with it.
        QCOMPARE(ConsoleCapture::lines(), (QStringList{label + QStringLiteral(" - Failed: ") + description,
                                                       label + QStringLiteral(" - Transaction Failed: ") + description}));
        QCOMPARE(readDocument(db(), accountPath)->data, document);
        // One run is on record, so the transaction did start, but it staged no write.
        QVERIFY(m_backend->firestore()->transactionRuns().at(0).isEmpty());
    }

    // The model going away mid-delete: the write finishes, the stories and files go, and the
    // caller hears about it once.
    void deleteOutlivesTheModel()
    {
        cloud::Storage *storage = m_backend->storage();
        const QString image = storeFile(storage, QStringLiteral("customGeneratedStories/images/U1/C1/S1.jpeg"));
        const QList<ChildAccount> before{child(QStringLiteral("C1")), child(QStringLiteral("C2"))};
        QVERIFY(writeDocument(db(), accountPath, accountDocument(before)));
        Story created = story(QStringLiteral("S1"), QStringLiteral("C1"), 1);
        created.imageURL = image;
        QVERIFY(writeDocument(db(), storiesPath, codec::encode(stories({created}))));

        auto vm = model();
        QVERIFY(vm);
        int calls = 0;
        bool success = false;
        // Calls deleteChild() directly because run() needs the model to stay alive until the
        // completion has come.
        vm->deleteChild(account(before), child(QStringLiteral("C1")), before, [&](bool ok) {
            ++calls;
            success = ok;
        });
        // Destroys the model as soon as the call has returned, with the completion still
        // outstanding. The rest of the delete therefore can't depend on the model's members.
        vm.reset();
        QTRY_COMPARE(calls, 1);
        QVERIFY(success);
        QCOMPARE(ids(*storedChildren(db())), QStringList{"C2"});
        QVERIFY(storedStories(db())->stories->isEmpty());
        QTRY_VERIFY(!fileExists(image));
        // Leaves time for a second completion, so the check after it also proves that the caller
        // isn't called again.
        QTest::qWait(20);
        QCOMPARE(calls, 1);
    }
};

// Supplies main() with an application object, which the event-loop waits above need. The moc file
// has to be included after the class because a Q_OBJECT class defined in a .cpp file gets its
// meta-object code only that way.
QTEST_MAIN(TestChildVM)
#include "tst_childvm.moc"
