/*
 * Exercises an embedded, SQLite-backed document store through its public client interface,
 * together with the JSON form its documents are stored in and the helper that finishes pending
 * work before an exit. Calls on the store return at once and answer later through callbacks, so
 * the tests start an operation, spin the event loop until its callback has run or a time limit
 * passes, and then compare what was recorded. Each test gets its own database file; to play
 * another process, a test opens a second store or a raw SQLite handle on that same file. Much of
 * the checking concerns order: operations answer in the order asked, listeners hear a commit
 * before its completion runs, and a transaction body runs again when a document it read has
 * changed. Hooks and fault injectors set on the store place a foreign commit or an error at an
 * exact point in that sequence.
 */
#include "Services/FirebaseManager.h"
#include "Shell/PendingWork.h"
#include "platform/cloud/embedded/DocumentJson.h"
#include "platform/cloud/embedded/DocumentRows.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"
#include "platform/cloud/embedded/EmbeddedFirestore.h"
#include "platform/cloud/embedded/SqliteDb.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace cloud;
using cloud::embedded::EmbeddedFirestore;

// QTest::addColumn and QFETCH carry column values through Qt's meta-type system, which has to know
// the type. The macro specializes a Qt template, so it stands at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(cloud::Value)

namespace {

// Processes events while it polls the condition, which is what lets queued callbacks run at all.
// Returns false once ms milliseconds have passed without the condition holding.
bool waitFor(const std::function<bool()> &condition, int ms = 3000)
{
    return QTest::qWaitFor(condition, ms);
}

// Turns the asynchronous write into a blocking call: the callback stores its error in locals
// captured by reference, and the wait keeps those locals alive until it has run. Because the wait
// spins the event loop, other queued work, such as listener answers and timers of the calling
// test, can run before this returns. An empty result stands for a write without error.
std::optional<Error> setAndWait(Firestore &db, const QString &path, const Map &data,
                                const SetOptions &options = SetOptions::overwrite())
{
    bool done = false;
    std::optional<Error> result;
    db.document(path).setData(data, options, [&](const std::optional<Error> &error) {
        result = error;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

// The reading counterpart of setAndWait, with the same nested event loop. A missing document still
// gives a snapshot, one whose exists is false, so callers check exists and not just whether the
// optional is filled.
std::optional<DocumentSnapshot> getAndWait(Firestore &db, const QString &path, std::optional<Error> *errorOut = nullptr)
{
    bool done = false;
    std::optional<DocumentSnapshot> result;
    db.document(path).getDocument([&](const std::optional<DocumentSnapshot> &snapshot, const std::optional<Error> &error) {
        result = snapshot;
        if (errorOut)
            *errorOut = error;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

// "n" of a snapshot, or "none" for a missing document.
QString numberIn(const std::optional<DocumentSnapshot> &snapshot)
{
    // Tests exists before reading the data, so a deleted document gives "none" and not a number.
    // This lets a log of answers tell a deletion from a stored value.
    return snapshot && snapshot->exists ? QString::number(snapshot->data.value("n").toInteger()) : QStringLiteral("none");
}

// Writes `data` to `document` as `kind` says: "set", "merge", "update", "delete" (without
// the data) or "transaction" (reads the document, then merges the data in).
void writeAs(Firestore &db, const DocumentReference &document, const QString &kind, const Map &data,
             const ErrorCallback &completed, int *bodyRuns = nullptr)
{
    if (kind == u"set") {
        document.setData(data, completed);
    } else if (kind == u"merge") {
        document.setData(data, SetOptions::merge(), completed);
    } else if (kind == u"update") {
        document.updateData(data, completed);
    } else if (kind == u"delete") {
        document.deleteDocument(completed);
    } else {
        // The body runs after writeAs has returned and may run more than once, so document and
        // data are captured by value. bodyRuns is a plain pointer into the caller and has to
        // outlive the transaction.
        db.runTransaction(
            [document, data, bodyRuns](Transaction &tx, std::optional<Error> &) -> std::any {
                if (bodyRuns)
                    ++*bodyRuns;
                // The read comes before the write because a transaction refuses reads once it has
                // written. It also makes the document part of what the commit checks for
                // conflicts; the snapshot itself is not needed.
                tx.getDocument(document, nullptr);
                tx.setData(data, document, SetOptions::merge());
                // The empty std::any is the transaction's result. The completion below drops it
                // and passes on just the error, so callers see one callback shape for all kinds of
                // write.
                return {};
            },
            [completed](const std::any &, const std::optional<Error> &error) { completed(error); });
    }
}

// Builds a sample entry whose id and order both follow from the argument: story(2) has id
// "story-2" and order 2. Equal arguments give equal maps, so tests can compare whole lists of
// them.
Map story(qint64 order)
{
    return Map{{"id", QStringLiteral("story-%1").arg(order)}, {"order", order}, {"name", "A story"}};
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row, and init and cleanup surround
// every such run.
class TestFirestore : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and is removed when the object is destroyed. It is
    // declared before m_db, so the store is destroyed first and the directory goes last.
    QTemporaryDir m_dir;
    std::unique_ptr<EmbeddedFirestore> m_db;
    // Kept so that a test can open further connections to the very file m_db is using.
    QString m_file;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The counter is static so that it goes on counting across runs of init: the first run
        // uses documents-1.sqlite, the next documents-2.sqlite. Rows of one test therefore share
        // no documents either.
        static int n = 0;
        m_file = m_dir.filePath(QStringLiteral("documents-%1.sqlite").arg(++n));
        m_db = std::make_unique<EmbeddedFirestore>(m_file);
        QVERIFY(m_db->isOpen());
    }

    // Runs after a failed test as well. Destroying the store here drops callbacks still waiting,
    // which may hold references to locals of the test function that has just returned.
    void cleanup() { m_db.reset(); }

    void storedValuesKeepTheirTypes_data()
    {
        QTest::addColumn<Value>("value");
        QTest::newRow("int64 max") << Value(std::numeric_limits<qint64>::max());
        QTest::newRow("int64 min") << Value(std::numeric_limits<qint64>::min());
        // This is 9007199254740993, the first positive integer a double cannot hold. A decoder
        // that took numbers through double would give back 9007199254740992.
        QTest::newRow("2^53 + 1") << Value((qint64(1) << 53) + 1);
        QTest::newRow("small int") << Value(-17);
        // A whole double has to stay a double: written as a bare 2 it would come back as an
        // integer, which the type comparison in the test would catch.
        QTest::newRow("whole double") << Value(2.0);
        QTest::newRow("negative zero") << Value(-0.0);
        QTest::newRow("fraction") << Value(0.1);
        QTest::newRow("huge double") << Value(1.7976931348623157e308);
        QTest::newRow("infinity") << Value(-HUGE_VAL);
        QTest::newRow("timestamp") << Value(Timestamp(1718000000123));
        QTest::newRow("text") << Value(QStringLiteral("Schlaf gut, kleiner B\u00e4r \U0001F43B"));
        QTest::newRow("escapes") << Value(QStringLiteral("say \"hi\"\\ \n\t\r\u0001 \u00e9 \U0001F319 /"));
        QTest::newRow("empty text") << Value(QString());
        QTest::newRow("bool") << Value(false);
        QTest::newRow("null") << Value();
        QTest::newRow("list") << Value(List{1, 2.0, "three", Timestamp(4)});
        // Stored text uses keys starting with $ as type tags, and an unknown one is refused on
        // reading. A user's own map with such keys must still come back as a map, here with the
        // integer 5 and the string "6", and not as a timestamp or a number.
        QTest::newRow("map with $ keys") << Value(Map{{"$time", 5}, {"$int", "6"}});
        QTest::newRow("nested") << Value(Map{{"a", List{Map{{"b", Timestamp(7)}}}}});
    }

    void storedValuesKeepTheirTypes()
    {
        QFETCH(Value, value);
        // The second field puts a key that looks like a tag at the top level of the document too,
        // beside the value under test.
        const Map fields{{"field", value}, {"$time", 1}};
        const std::optional<Map> decoded = embedded::decodeDocument(embedded::encodeDocument(fields));
        QVERIFY(decoded);
        const Value back = decoded->value("field");
        // The type is compared first, so that an integer 2 coming back for a double 2.0 is
        // reported as a change of type.
        QCOMPARE(back.type(), value.type());
        // In C++ -0.0 == 0.0 holds, so comparing the values alone would miss a lost sign. The sign
        // bits are compared separately for that reason.
        if (value.isDouble()) {
            // Bitwise: -0.0 stays -0.0.
            QCOMPARE(std::signbit(back.toDouble()), std::signbit(value.toDouble()));
            QCOMPARE(back.toDouble(), value.toDouble());
        } else {
            QVERIFY2(back == value, qPrintable(back.debugString()));
        }
        QCOMPARE(decoded->value("$time"), Value(1));

        // And through the database.
        QCOMPARE(setAndWait(*m_db, "things/one", fields), std::nullopt);
        // The write and this read go through the store, while the checks above called the encoder
        // and decoder directly. Here the comparison is of the type, since the value has been
        // checked already.
        const auto snapshot = getAndWait(*m_db, "things/one");
        QVERIFY(snapshot && snapshot->exists);
        QCOMPARE(snapshot->data.value("field").type(), value.type());
    }

    void notANumberRoundTrips()
    {
        // NaN is unequal to itself, so it cannot be a row of the table above, where the value read
        // back is compared with the original. The test asks std::isnan instead.
        const auto decoded = embedded::decodeDocument(embedded::encodeDocument({{"x", std::nan("")}}));
        QVERIFY(decoded && decoded->value("x").isDouble() && std::isnan(decoded->value("x").toDouble()));
    }

    void damagedStoredTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The string and the object both end too early. As in the other rows, the whole document
        // has to be refused; there is no partial result.
        QTest::newRow("truncated") << QByteArray("{\"a\":\"b");
        QTest::newRow("trailing text") << QByteArray("{\"a\":1} x");
        QTest::newRow("fraction as a plain number") << QByteArray("{\"a\":1.5}");
        // The number is 2^53 + 1. Integers of that size do round-trip in the test above, so the
        // store writes them in another form, and a bare one in the text counts as damage.
        QTest::newRow("integer beyond 2^53 as a plain number") << QByteArray("{\"a\":9007199254740993}");
        QTest::newRow("bad escape") << QByteArray("{\"a\":\"\\q\"}");
        QTest::newRow("lone surrogate") << QByteArray("{\"a\":\"\\ud800\"}");
        QTest::newRow("raw control character") << QByteArray("{\"a\":\"x\ny\"}");
        QTest::newRow("unknown tag") << QByteArray("{\"a\":{\"$what\":1}}");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        // The 300 opening brackets have 300 closing ones, so the text is well-formed JSON and it
        // is the nesting depth alone that has it refused. A limit keeps such input from driving a
        // parser into unbounded recursion.
        QTest::newRow("too deep") << QByteArray("{\"a\":") + QByteArray(300, '[') + QByteArray(300, ']') + "}";
    }

    void damagedStoredTextIsRefused()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!embedded::decodeDocument(json));
    }

    void escapedTextFromOtherWritersIsRead()
    {
        const auto decoded = embedded::decodeDocument("{\"a\":\"caf\\u00e9 \\ud83c\\udf19 \\/ \\\"q\\\"\"}");
        QVERIFY(decoded);
        QCOMPARE(decoded->value("a"), Value(QStringLiteral("caf\u00e9 \U0001F319 / \"q\"")));
    }

    void getAnswersLaterAndReportsMissingDocuments()
    {
        bool answered = false;
        std::optional<DocumentSnapshot> result;
        // QVERIFY inside a callback returns from the callback alone, though the failure is still
        // recorded for the test. Here a failed check would also leave answered false, so the wait
        // below would run out.
        m_db->document("users/nobody").getDocument([&](const auto &snapshot, const auto &error) {
            QVERIFY(!error);
            result = snapshot;
            answered = true;
        });
        QVERIFY(!answered); // never inside the call
        QTRY_VERIFY_WITH_TIMEOUT(answered, 3000);
        // A missing document is an answer and not an error: the snapshot is there, exists is
        // false, and it still carries the path asked for and the last segment of it as the id.
        QVERIFY(result);
        QVERIFY(!result->exists);
        QCOMPARE(result->documentID, QStringLiteral("nobody"));
        QCOMPARE(result->path, QStringLiteral("users/nobody"));
    }

    void setReplacesAndMergesAsAsked()
    {
        const Map original{{"name", "Mia"}, {"email", "mia@example.com"}, {"nested", Map{{"a", 1}, {"b", 2}}}};
        QCOMPARE(setAndWait(*m_db, "users/u1", original), std::nullopt);

        // Merge of named fields: only "name" changes; "ignored" is not written.
        QCOMPARE(setAndWait(*m_db, "users/u1", {{"name", "Noah"}, {"ignored", true}},
                            SetOptions::mergeFields({"name"})),
                 std::nullopt);
        // Of the two fields passed, the mask lets "name" through. The email and the nested map
        // were not in the data at all and have to survive, which a replacing write would not
        // allow.
        auto snapshot = getAndWait(*m_db, "users/u1");
        QCOMPARE(snapshot->data.value("name"), Value("Noah"));
        QCOMPARE(snapshot->data.value("email"), Value("mia@example.com"));
        QCOMPARE(snapshot->data.value("nested"), Value(Map{{"a", 1}, {"b", 2}}));
        QVERIFY(!snapshot->data.contains("ignored"));

        // Merge of all fields: nested maps merge too.
        QCOMPARE(setAndWait(*m_db, "users/u1", {{"nested", Map{{"b", 3}}}, {"extra", 1.5}}, SetOptions::merge()),
                 std::nullopt);
        // The nested map held a=1 and b=2 and the write gave b=3, so a=1, b=3 shows that the merge
        // went into the map and did not replace it as one value.
        snapshot = getAndWait(*m_db, "users/u1");
        QCOMPARE(snapshot->data.value("nested"), Value(Map{{"a", 1}, {"b", 3}}));
        QCOMPARE(snapshot->data.value("extra"), Value(1.5));
        QCOMPARE(snapshot->data.value("name"), Value("Noah"));

        // A whole-document write replaces everything.
        QCOMPARE(setAndWait(*m_db, "users/u1", {{"only", true}}), std::nullopt);
        snapshot = getAndWait(*m_db, "users/u1");
        // Compares the complete map, so a field left over from the earlier writes would fail the
        // test.
        QCOMPARE(snapshot->data, (Map{{"only", true}}));
    }

    void mergeFieldsNamingAMissingFieldFails()
    {
        QCOMPARE(setAndWait(*m_db, "users/u2", {{"name", "Mia"}}), std::nullopt);
        // The mask names "email" but the data has no such field. The write is refused as a whole:
        // "name" is in both, and yet the document keeps "Mia".
        const auto error = setAndWait(*m_db, "users/u2", {{"name", "Noah"}}, SetOptions::mergeFields({"name", "email"}));
        QVERIFY(error);
        QCOMPARE(error->code, int(FirestoreErrorCode::InvalidArgument));
        QCOMPARE(getAndWait(*m_db, "users/u2")->data.value("name"), Value("Mia"));
    }

    void updateChangesNamedFieldsAndFailsOnMissingDocument()
    {
        std::optional<Error> error;
        bool done = false;
        // An update needs an existing document. It reports an error here, and the read further
        // down confirms that it did not create the document on the way.
        m_db->document("users/ghost").updateData({{"name", "X"}}, [&](const auto &e) {
            error = e;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 3000);
        QVERIFY(error);
        // Domain, number and message are compared as raw values and not through the enumeration,
        // so a change to any of them shows up here.
        QCOMPARE(error->domain, QStringLiteral("FIRFirestoreErrorDomain"));
        QCOMPARE(error->code, 5);
        QVERIFY2(error->localizedDescription.startsWith("No document to update: "), qPrintable(error->localizedDescription));
        QVERIFY(error->localizedDescription.endsWith("/documents/users/ghost"));
        QVERIFY(!getAndWait(*m_db, "users/ghost")->exists);

        QCOMPARE(setAndWait(*m_db, "users/u3", {{"name", "Mia"}, {"prefs", Map{{"size", 17}, {"music", true}}}}),
                 std::nullopt);
        // The flag is still true from the first update. Without this reset the next wait would end
        // at once, before the second answer had come.
        done = false;
        // A dot in an update key is a path into a nested map. "prefs.size" changes 17 to 20 inside
        // prefs and leaves music alone; there is no field with a dot in its name afterwards.
        m_db->document("users/u3").updateData({{"name", "Ava"}, {"prefs.size", 20}}, [&](const auto &e) {
            error = e;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 3000);
        QCOMPARE(error, std::nullopt);
        const auto snapshot = getAndWait(*m_db, "users/u3");
        QCOMPARE(snapshot->data.value("name"), Value("Ava"));
        QCOMPARE(snapshot->data.value("prefs"), Value(Map{{"size", 20}, {"music", true}}));
    }

    void deleteRemovesTheDocument()
    {
        QCOMPARE(setAndWait(*m_db, "myStories/u1", {{"id", "u1"}}), std::nullopt);
        bool done = false;
        m_db->document("myStories/u1").deleteDocument([&](const auto &error) {
            QVERIFY(!error);
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 3000);
        QVERIFY(!getAndWait(*m_db, "myStories/u1")->exists);
    }

    void addGeneratesTwentyCharacterIds()
    {
        int done = 0;
        // The reference comes back from the call itself, so its generated id is known before the
        // write has been committed. The callback reports just whether the write went through.
        const DocumentReference a = m_db->collection("logs").addDocument({{"message", "one"}}, [&](const auto &e) {
            QVERIFY(!e);
            ++done;
        });
        const DocumentReference b = m_db->collection("logs").addDocument({{"message", "two"}}, [&](const auto &e) {
            QVERIFY(!e);
            ++done;
        });
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 3000);
        static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9]{20}$"));
        QVERIFY2(idPattern.match(a.documentID()).hasMatch(), qPrintable(a.documentID()));
        // Both writes went to the same collection, so equal ids would have made the second
        // overwrite the first.
        QVERIFY(a.documentID() != b.documentID());
        QCOMPARE(a.parent().path(), QStringLiteral("logs"));
        QCOMPARE(getAndWait(*m_db, a.path())->data.value("message"), Value("one"));
    }

    void badPathsAreRefusedAndTextIsNeverSql_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        // A document path has an even number of segments, collection and document in turn. One or
        // three segments name a collection, and an empty segment is refused even where the count
        // would fit.
        QTest::newRow("collection only") << "users" << false;
        QTest::newRow("three segments") << "users/u1/children" << false;
        QTest::newRow("empty segment") << "users//u1" << false;
        QTest::newRow("empty") << "" << false;
        // Two segments, so the count is right; the name itself is what gets refused.
        QTest::newRow("dot dot") << "users/.." << false;
        // Valid as a document name although it holds SQL. It works only if paths reach SQLite as
        // data and are not pasted into the text of a statement.
        QTest::newRow("quote and semicolon") << "users/x'); DROP TABLE documents; --" << true;
        QTest::newRow("percent and underscore") << "users/%_" << true;
    }

    void badPathsAreRefusedAndTextIsNeverSql()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        // Stored first as a witness: if the path in the SQL row were run as a statement, this
        // document would be gone when it is read at the end.
        QCOMPARE(setAndWait(*m_db, "users/keep", {{"kept", true}}), std::nullopt);
        const auto error = setAndWait(*m_db, path, {{"v", 1}});
        if (!valid) {
            QVERIFY(error);
            QCOMPARE(error->code, int(FirestoreErrorCode::InvalidArgument));
            return;
        }
        QCOMPARE(error, std::nullopt);
        QCOMPARE(getAndWait(*m_db, path)->data.value("v"), Value(1));
        QCOMPARE(getAndWait(*m_db, "users/keep")->data.value("kept"), Value(true));
        // LIKE-style characters match nothing else.
        QVERIFY(!getAndWait(*m_db, "users/%")->exists);
    }

    void listenerAnswersFirstLaterThenAfterEveryCommit()
    {
        QList<DocumentSnapshot> answers;
        int errors = 0;
        // The handler appends each snapshot by copy, so the answers can be checked after the
        // callbacks have returned. Errors are counted apart and have to stay at zero throughout.
        const ListenerHandle handle = m_db->document("categories/categoryGroup")
                                          .addSnapshotListener([&](const auto &snapshot, const auto &error) {
                                              if (error)
                                                  ++errors;
                                              else
                                                  answers.append(*snapshot);
                                          });
        QCOMPARE(answers.size(), 0); // never inside the call
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 3000);
        QVERIFY(!answers[0].exists);

        QCOMPARE(setAndWait(*m_db, "categories/categoryGroup", {{"id", "categoryGroup"}}), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 3000);
        QCOMPARE(answers[1].data.value("id"), Value("categoryGroup"));

        // Another document's commit is not an answer of this listener.
        QCOMPARE(setAndWait(*m_db, "categories/other", {{"x", 1}}), std::nullopt);

        // A commit of a second connection (as another process would make it).
        {
            // Opened on the same file and closed at the end of the block. Its commit does not pass
            // through m_db, which has to find out from the database files that something changed.
            EmbeddedFirestore other(m_file);
            bool done = false;
            other.document("categories/categoryGroup").setData({{"id", "fromOther"}}, [&](const auto &) { done = true; });
            QTRY_VERIFY_WITH_TIMEOUT(done, 3000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 2000);
        // That the third answer holds "fromOther" also shows that the commit to categories/other
        // in between added no answer of its own.
        QCOMPARE(answers[2].data.value("id"), Value("fromOther"));
        QCOMPARE(errors, 0);

        // Removed: no more answers.
        handle->remove();
        QCOMPARE(setAndWait(*m_db, "categories/categoryGroup", {{"id", "after"}}), std::nullopt);
        // The absence of an answer cannot be waited for, so the test gives a stray one 150 ms to
        // turn up before it counts.
        QTest::qWait(150);
        QCOMPARE(answers.size(), 3);
    }

    void listenerDeletionFromAnotherConnectionIsAnAnswer()
    {
        QCOMPARE(setAndWait(*m_db, "myStories/u9", {{"id", "u9"}}), std::nullopt);
        QList<bool> exists;
        const ListenerHandle handle = m_db->document("myStories/u9").addSnapshotListener([&](const auto &s, const auto &) {
            // A deletion arrives as a snapshot with exists false, so the expected list is true,
            // then false. An error would have no snapshot and would be recorded as false as well.
            exists.append(s && s->exists);
        });
        QTRY_COMPARE_WITH_TIMEOUT(exists.size(), 1, 3000);
        EmbeddedFirestore other(m_file);
        // No callback is passed; the listener's second answer is the sign that the deletion has
        // been committed. The other store stays in scope until then.
        other.document("myStories/u9").deleteDocument();
        QTRY_COMPARE_WITH_TIMEOUT(exists.size(), 2, 2000);
        QCOMPARE(exists, (QList<bool>{true, false}));
        handle->remove();
    }

    void otherConnectionsWakeListenersOnlyWhenTheFilesChange()
    {
        QList<qint64> seen;
        const ListenerHandle handle = m_db->document("bench/crossProcess").addSnapshotListener([&](const auto &s, const auto &) {
            seen.append(s && s->exists ? s->data.value("n").toInteger() : 0);
        });
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 3000);
        EmbeddedFirestore other(m_file);
        // The baseline below is taken after this pause, so that checks caused by opening the
        // second connection are not counted as idle ones.
        QTest::qWait(200); // (opening a connection touches the files too)
        // Idle: nothing is looked at while nothing changes.
        const int checks = m_db->otherConnectionChecks();
        QTest::qWait(400);
        // An unchanged count over 400 ms shows that the store does not poll: with nothing written,
        // it looks for foreign commits not once.
        QCOMPARE(m_db->otherConnectionChecks(), checks);

        // The first answer, for the missing document, was recorded as 0, so after write n the list
        // has n + 1 entries. After the third write it is 0, 1, 2, 3. Waiting for each answer
        // before the next write keeps two commits from being merged into one answer.
        for (qint64 n = 1; n <= 5; ++n) {
            bool committed = false;
            other.document("bench/crossProcess").setData({{"n", n}}, [&](const auto &) { committed = true; });
            QTRY_VERIFY_WITH_TIMEOUT(committed, 3000);
            // How soon the listener hears of it is measured in bench_cloud.
            QTRY_COMPARE_WITH_TIMEOUT(seen.size(), int(n) + 1, 3000);
            QCOMPARE(seen.last(), n);
        }
        handle->remove();
    }

    void readsFollowCommitsOfOtherConnections()
    {
        // Each connection keeps parsed documents by commit version; a write or a deletion
        // committed by the other connection is always seen.
        QCOMPARE(setAndWait(*m_db, "myStories/u7", story(1)), std::nullopt);
        // This read lets m_db keep the parsed document with order 1. Were that copy used without
        // regard to its version, the read after the other store's write would still give 1.
        QCOMPARE(getAndWait(*m_db, "myStories/u7")->data.value("order"), Value(1));
        EmbeddedFirestore other(m_file);
        QCOMPARE(setAndWait(other, "myStories/u7", story(2)), std::nullopt);
        QCOMPARE(getAndWait(*m_db, "myStories/u7")->data.value("order"), Value(2));
        QCOMPARE(setAndWait(*m_db, "myStories/u7", story(3)), std::nullopt);
        QCOMPARE(getAndWait(other, "myStories/u7")->data.value("order"), Value(3));
        bool deleted = false;
        other.document("myStories/u7").deleteDocument([&](const auto &) { deleted = true; });
        QTRY_VERIFY_WITH_TIMEOUT(deleted, 3000);
        QVERIFY(!getAndWait(*m_db, "myStories/u7")->exists);
    }

    void listenerErrorsGoToTheSameHandler()
    {
        QList<std::optional<Error>> answers;
        const ListenerHandle handle = m_db->document("publicStories/publicStoryGroup")
                                          .addSnapshotListener([&](const auto &snapshot, const auto &error) {
                                              // An answer has either a snapshot or an error, not
                                              // both and not neither. The inequality of the two
                                              // flags checks exactly that.
                                              QVERIFY(snapshot.has_value() != error.has_value());
                                              answers.append(error);
                                          });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 3000);
        // Installed after the first answer, so that one is a normal snapshot. It fails Listen
        // operations alone; the write below still succeeds, and the error meets the listener when
        // it is about to hear of that commit.
        m_db->setFaultInjector([](EmbeddedFirestore::Operation op, const QString &) -> std::optional<Error> {
            if (op == EmbeddedFirestore::Operation::Listen)
                return Error{"FIRFirestoreErrorDomain", FirestoreErrorCode::PermissionDenied, "Missing permissions."};
            return std::nullopt;
        });
        QCOMPARE(setAndWait(*m_db, "publicStories/publicStoryGroup", {{"id", "x"}}), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 3000);
        QVERIFY(answers[1]);
        QCOMPARE(answers[1]->code, int(FirestoreErrorCode::PermissionDenied));
        handle->remove();
    }

    void listenerOfABadPathAnswersWithAnError()
    {
        std::optional<Error> error;
        bool answered = false;
        // "users" has one segment and so names a collection. Registering still returns a handle,
        // and the refusal comes later through the handler, like any other answer.
        const ListenerHandle handle = m_db->document("users").addSnapshotListener([&](const auto &, const auto &e) {
            error = e;
            answered = true;
        });
        QVERIFY(!answered);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 3000);
        QVERIFY(error);
        QCOMPARE(error->code, int(FirestoreErrorCode::InvalidArgument));
        handle->remove();
    }

    void transactionAppendsAndCompletesOnceAfterTheCall()
    {
        QCOMPARE(setAndWait(*m_db, "myStories/u1", {{"stories", List{story(1)}}}), std::nullopt);
        int bodyRuns = 0;
        int completions = 0;
        std::any result;
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &error) -> std::any {
                ++bodyRuns;
                Error readError;
                // A refused read gives no snapshot and fills readError. The body passes that on
                // through its own error parameter, which ends the transaction without writing.
                const auto snapshot = tx.getDocument(m_db->document("myStories/u1"), &readError);
                if (!snapshot) {
                    error = readError;
                    return {};
                }
                List stories = snapshot->data.value("stories").toList();
                stories.append(story(2));
                tx.setData({{"stories", stories}, {"updatedDate", Timestamp(9)}}, m_db->document("myStories/u1"));
                // The value travels to the completion as a std::any. The std::any_cast further
                // down needs exactly the type stored, hence the explicit qint64.
                return qint64(stories.size());
            },
            [&](const std::any &value, const std::optional<Error> &error) {
                QVERIFY(!error);
                result = value;
                ++completions;
            });
        // The body, too, waits for its turn and does not run inside runTransaction.
        QCOMPARE(bodyRuns, 0);
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 3000);
        QCOMPARE(bodyRuns, 1);
        QCOMPARE(std::any_cast<qint64>(result), qint64(2));
        const auto snapshot = getAndWait(*m_db, "myStories/u1");
        QCOMPARE(snapshot->data.value("stories").toList().size(), 2);
        QCOMPARE(snapshot->data.value("updatedDate"), Value(Timestamp(9)));
    }

    void conflictingCommitRerunsTheBodyAndKeepsOneWrite()
    {
        QCOMPARE(setAndWait(*m_db, "myStories/u1", {{"stories", List{story(1)}}, {"keep", "me"}}), std::nullopt);
        EmbeddedFirestore other(m_file);
        // Between the first run and its commit, another connection appends story 2.
        m_db->setBeforeCommitHook([&](int attempt) {
            // Attempts are numbered from 1. Interfering with the first one alone lets the second
            // commit go through; the test after this one interferes with all of them.
            if (attempt != 1)
                return;
            // The hook has to return after the other store's commit is done, or there might be no
            // conflict yet. The nested loop holds it until that write has answered.
            QEventLoop loop;
            other.document("myStories/u1")
                .setData({{"stories", List{story(1), story(2)}}}, SetOptions::mergeFields({"stories"}),
                         [&](const auto &) { loop.quit(); });
            loop.exec();
        });
        int bodyRuns = 0;
        int completions = 0;
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                ++bodyRuns;
                const auto snapshot = tx.getDocument(m_db->document("myStories/u1"), nullptr);
                List stories = snapshot->data.value("stories").toList();
                stories.append(story(3));
                tx.setData({{"stories", stories}}, m_db->document("myStories/u1"), SetOptions::mergeFields({"stories"}));
                return {};
            },
            [&](const std::any &, const std::optional<Error> &error) {
                QVERIFY(!error);
                ++completions;
            });
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 3000);
        // The first run reads [1] and prepares [1, 3], but story 2 is committed before that is
        // stored. The second run reads [1, 2] and writes [1, 2, 3]. Writing the first result would
        // have lost story 2.
        QCOMPARE(bodyRuns, 2);
        const auto snapshot = getAndWait(*m_db, "myStories/u1");
        const List stories = snapshot->data.value("stories").toList();
        QCOMPARE(stories, (List{story(1), story(2), story(3)}));
        // Both writers used a mask on "stories", so the other field outlives the two commits.
        QCOMPARE(snapshot->data.value("keep"), Value("me"));
        // Gives a second completion, if the first attempt had wrongly produced one, time to
        // arrive.
        QTest::qWait(50);
        QCOMPARE(completions, 1);
    }

    void endlessConflictsAbortAfterTheLastAttempt()
    {
        QCOMPARE(setAndWait(*m_db, "counters/c", {{"n", 0}}), std::nullopt);
        EmbeddedFirestore other(m_file);
        qint64 n = 100;
        // Writes a new value before every commit attempt, 101 first, then 102 and so on. The value
        // the body has just read is therefore out of date each time.
        m_db->setBeforeCommitHook([&](int) {
            QEventLoop loop;
            other.document("counters/c").setData({{"n", ++n}}, [&](const auto &) { loop.quit(); });
            loop.exec();
        });
        int bodyRuns = 0;
        QList<std::optional<Error>> completions;
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                ++bodyRuns;
                const auto snapshot = tx.getDocument(m_db->document("counters/c"), nullptr);
                tx.setData({{"n", snapshot->data.value("n").toInteger() + 1}}, m_db->document("counters/c"));
                return {};
            },
            [&](const std::any &, const std::optional<Error> &error) { completions.append(error); });
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 1, 5000);
        QCOMPARE(bodyRuns, EmbeddedFirestore::maxTransactionAttempts);
        QVERIFY(completions[0]);
        QCOMPARE(completions[0]->code, int(FirestoreErrorCode::Aborted));
        // n is the last number the hook wrote. Finding it in the document shows that none of the
        // attempts stored its own value, which would have been a read value plus one.
        QCOMPARE(getAndWait(*m_db, "counters/c")->data.value("n"), Value(n));
    }

    void bodyErrorAbortsWithoutWriting()
    {
        QCOMPARE(setAndWait(*m_db, "myStories/u1", {{"stories", List{}}}), std::nullopt);
        QList<std::optional<Error>> completions;
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &error) -> std::any {
                // Writes of a body are held back until the commit. The error set on the next line
                // means there is no commit, so the stored list is still empty afterwards.
                tx.setData({{"stories", List{story(1)}}}, m_db->document("myStories/u1"));
                error = Error{"Test", 42, "stop"};
                return {};
            },
            [&](const std::any &, const std::optional<Error> &error) { completions.append(error); });
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 1, 3000);
        QCOMPARE(completions[0]->code, 42);
        QCOMPARE(getAndWait(*m_db, "myStories/u1")->data.value("stories").toList().size(), 0);
    }

    void readsAfterWritesAreRefused()
    {
        std::optional<Error> readError;
        bool done = false;
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                tx.setData({{"a", 1}}, m_db->document("t/a"));
                Error e;
                // Refused although t/b is a different document from the one written: the rule is
                // about the order of reads and writes in the body, not about the path.
                if (!tx.getDocument(m_db->document("t/b"), &e))
                    readError = e;
                return {};
            },
            [&](const std::any &, const std::optional<Error> &) { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 3000);
        QVERIFY(readError);
        QCOMPARE(readError->code, int(FirestoreErrorCode::InvalidArgument));
    }

    void transactionWriteIsHeardByListeners()
    {
        int answers = 0;
        const ListenerHandle handle = m_db->document("myStories/u5").addSnapshotListener([&](const auto &, const auto &) { ++answers; });
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 3000);
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                tx.getDocument(m_db->document("myStories/u5"), nullptr);
                tx.setData({{"stories", List{story(1)}}}, m_db->document("myStories/u5"));
                return {};
            },
            {});
        // The transaction was given an empty completion, which is allowed. The second answer of
        // the listener is what shows that it has been committed.
        QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 3000);
        handle->remove();
    }

    void operationsAnswerInTheOrderAskedAndSeeEarlierWrites()
    {
        QStringList log;
        const DocumentReference a = m_db->document("order/a");
        // Everything from here to the last read is asked in one go, without returning to the event
        // loop. The log therefore shows the order the store itself keeps, not one forced by
        // waiting.
        a.setData({{"n", 1}}, [&](const auto &e) { log.append(e ? "set failed" : "set 1"); });
        a.getDocument([&](const auto &s, const auto &) { log.append("get " + numberIn(s)); });
        const ListenerHandle handle = a.addSnapshotListener([&](const auto &s, const auto &) {
            log.append("listener " + numberIn(s));
        });
        a.setData({{"n", 2}}, SetOptions::merge(), [&](const auto &) { log.append("merge 2"); });
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                const auto snapshot = tx.getDocument(a, nullptr);
                tx.setData({{"n", snapshot->data.value("n").toInteger() + 1}}, a);
                return {};
            },
            [&](const std::any &, const auto &) { log.append("transaction"); });
        // A document path is no collection: refused, in its turn.
        m_db->collection("order/a").addDocument({{"n", 0}}, [&](const auto &e) { log.append(e ? "add refused" : "added"); });
        a.updateData({{"n", 4}}, [&](const auto &) { log.append("update 4"); });
        a.getDocument([&](const auto &s, const auto &) { log.append("get " + numberIn(s)); });
        a.deleteDocument([&](const auto &) { log.append("delete"); });
        a.getDocument([&](const auto &s, const auto &) { log.append("get " + numberIn(s)); });
        QVERIFY(log.isEmpty()); // nothing answers inside a call

        // The listener was added before the first write had been committed, so its first answer
        // comes with that commit, ahead of "set 1". After that, each of the commits gives the
        // listener's answer and then its completion: merge 2, the transaction's 2 + 1 = 3, update
        // 4, and the deletion as "none".
        const QStringList expected{"listener 1", "set 1",      "get 1",       "listener 2",    "merge 2",
                                   "listener 3", "transaction", "add refused", "listener 4",    "update 4",
                                   "get 4",      "listener none", "delete",   "get none"};
        QTRY_COMPARE_WITH_TIMEOUT(log.size(), expected.size(), 5000);
        QCOMPARE(log, expected);
        handle->remove();
    }

    void aCompletionSeesItsWriteAndWhatItAsksForComesNext()
    {
        QStringList log;
        const DocumentReference a = m_db->document("chain/a");
        a.setData({{"n", 1}}, [&](const auto &) {
            log.append("set 1");
            // Asked from a completion: behind what was asked before.
            a.getDocument([&](const auto &s, const auto &) { log.append("get after set " + numberIn(s)); });
            a.updateData({{"n", 3}}, [&](const auto &) { log.append("update 3"); });
            // The two requests made just above have not answered yet, since a completion is no
            // exception to the rule that nothing answers inside a call.
            QVERIFY(log.size() == 1);
        });
        a.updateData({{"n", 2}}, [&](const auto &) { log.append("update 2"); });
        // update 2 was asked before the event loop ran, so it stands ahead of what the first
        // completion asks for. The read made in that completion therefore sees 2, not the 1 just
        // written, and update 3 comes last.
        const QStringList expected{"set 1", "update 2", "get after set 2", "update 3"};
        QTRY_COMPARE_WITH_TIMEOUT(log.size(), expected.size(), 5000);
        QCOMPARE(log, expected);
        QCOMPARE(getAndWait(*m_db, "chain/a")->data.value("n"), Value(3));
    }

    void listenersHearACommitBeforeItsCompletion_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("heard");
        QTest::newRow("set") << "set" << "2";
        QTest::newRow("merge") << "merge" << "2";
        QTest::newRow("update") << "update" << "2";
        // A deletion has no number to read, and numberIn turns its snapshot into "none".
        QTest::newRow("delete") << "delete" << "none";
        QTest::newRow("transaction") << "transaction" << "2";
    }

    void listenersHearACommitBeforeItsCompletion()
    {
        QFETCH(QString, write);
        QFETCH(QString, heard);
        const DocumentReference a = m_db->document("heard/a");
        QCOMPARE(setAndWait(*m_db, a.path(), {{"n", 1}, {"keep", true}}), std::nullopt);
        QStringList answers;
        const ListenerHandle handle = a.addSnapshotListener([&](const auto &s, const auto &) { answers.append(numberIn(s)); });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 3000);

        QStringList answersAtCompletion;
        int completions = 0;
        // Copies the listener's answers at the moment the completion runs. Comparing that copy,
        // and not the list as it stands later, is what proves the listener was told first.
        auto completed = [&](const std::optional<Error> &error) {
            QCOMPARE(error, std::nullopt);
            answersAtCompletion = answers;
            ++completions;
        };
        writeAs(*m_db, a, write, {{"n", 2}}, completed);
        QCOMPARE(completions, 0);
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 3000);
        QCOMPARE(answersAtCompletion, (QStringList{"1", heard}));
        // Later looks at the files (the commit changed them) repeat nothing.
        QTest::qWait(150);
        // The store's own commit changes the files it watches for foreign commits. It must
        // recognise that change as its own, or the listener would hear the same state twice.
        QCOMPARE(answers, answersAtCompletion);
        QCOMPARE(completions, 1);
        // merge, update and the merging transaction leave the untouched field in place. A plain
        // set replaces the document and a delete removes it, so neither can be asked for "keep".
        if (write != u"delete" && write != u"set")
            QCOMPARE(getAndWait(*m_db, a.path())->data.value("keep"), Value(true));
        handle->remove();
    }

    // A full disk (the store capped at the pages it has): the write fails with SQLite's
    // words, exactly once, nothing of it is stored or heard, and the store goes on working.
    void aFullDiskFailsTheWriteAndTheStoreGoesOn_data()
    {
        QTest::addColumn<QString>("write");
        for (const char *write : {"set", "merge", "update", "transaction"})
            QTest::newRow(write) << write;
    }

    void aFullDiskFailsTheWriteAndTheStoreGoesOn()
    {
        QFETCH(QString, write);
        const DocumentReference a = m_db->document("full/a");
        QCOMPARE(setAndWait(*m_db, a.path(), {{"n", 1}, {"text", QString(300000, u'x')}}), std::nullopt);
        QStringList answers;
        const ListenerHandle handle = a.addSnapshotListener([&](const auto &s, const auto &) { answers.append(numberIn(s)); });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 3000);

        // Passing 1 puts the cap on and passing 0 further down lifts it. The new text has
        // 3,000,000 characters, ten times the stored one, so it cannot fit into the pages the file
        // already has.
        m_db->limitPagesForTesting(1);
        int bodyRuns = 0;
        QList<std::optional<Error>> errors;
        writeAs(*m_db, a, write, {{"n", 2}, {"text", QString(3000000, u'y')}},
                [&](const std::optional<Error> &error) { errors.append(error); }, &bodyRuns);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 3000);
        QVERIFY(errors[0]);
        QCOMPARE(errors[0]->code, int(FirestoreErrorCode::Internal));
        QVERIFY2(errors[0]->localizedDescription.contains("database or disk is full"),
                 qPrintable(errors[0]->localizedDescription));
        // The old number is read through the same store, so this also shows that the failed write
        // left behind no parsed copy with n = 2.
        QCOMPARE(getAndWait(*m_db, a.path())->data.value("n"), Value(1));
        if (write == u"transaction")
            QCOMPARE(bodyRuns, 1); // a failed commit is no conflict

        m_db->limitPagesForTesting(0);
        QCOMPARE(setAndWait(*m_db, a.path(), {{"n", 5}}), std::nullopt);
        // Waits for the last answer and not for a count, and then compares the whole list: 1
        // followed by 5 means that the failed 2 was not heard in between.
        QTRY_COMPARE_WITH_TIMEOUT(answers.last(), QStringLiteral("5"), 3000);
        QCOMPARE(answers, (QStringList{"1", "5"}));
        QCOMPARE(errors.size(), 1);
        handle->remove();
    }

    void aWriteWaitingForTheFileLeavesTheEventLoopRunning()
    {
        // Another process holds the write lock.
        embedded::SqliteDb other;
        QVERIFY(other.open(m_file));
        // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written. Readers
        // may go on, but no other connection can commit until this one ends its transaction.
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        int completions = 0;
        std::optional<Error> writeError;
        m_db->document("wait/a").setData({{"n", 1}}, [&](const auto &error) {
            writeError = error;
            ++completions;
        });
        // Reads and later writes wait their turn too.
        std::optional<DocumentSnapshot> read;
        m_db->document("wait/a").getDocument([&](const auto &s, const auto &) { read = s; });
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(1);
        // The timer needs this thread's event loop. If the store waited for the lock on this
        // thread, the ticks would stop, so five of them show that the wait is kept elsewhere or in
        // between events.
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 5; }, 4000));
        QCOMPARE(completions, 0);
        // A read could be served while the lock is held, but it was asked after the write and has
        // to show it. It waits as well, and once the lock is free it finds n = 1.
        QVERIFY(!read);

        QVERIFY(other.exec("COMMIT"));
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 5000);
        QCOMPARE(writeError, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(read, 3000);
        QCOMPARE(read->data.value("n"), Value(1));
    }

    void anotherProcessCommittingMeanwhileRerunsTheBodyHere()
    {
        QCOMPARE(setAndWait(*m_db, "race/a", {{"n", 1}}), std::nullopt);
        embedded::SqliteDb other;
        QVERIFY(other.open(m_file));
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        QList<qint64> read;
        QList<bool> onThisThread;
        int completions = 0;
        std::optional<Error> result;
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                // Compares with the thread the test object lives in. Waiting for the lock must not
                // move the body to another thread, neither on the first run nor on the second,
                // because it uses the caller's variables without a lock.
                onThisThread.append(QThread::currentThread() == thread());
                const qint64 n = tx.getDocument(m_db->document("race/a"), nullptr)->data.value("n").toInteger();
                read.append(n);
                tx.setData({{"n", n + 1}}, m_db->document("race/a"));
                return {};
            },
            [&](const std::any &, const std::optional<Error> &error) {
                result = error;
                ++completions;
            });
        // The body has run; its commit waits for the lock, which the other process uses to
        // change the document the body read.
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 3000);
        Error error;
        // Writes the row through the raw handle, inside the transaction that already holds the
        // lock. A result above zero counts as success; it becomes visible to others with the
        // COMMIT.
        QVERIFY(embedded::writeDocumentRow(other, "race/a", {{"n", 10}}, &error) > 0);
        QVERIFY(other.exec("COMMIT"));

        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 5000);
        QCOMPARE(result, std::nullopt);
        // The first run read 1 and prepared 2. By the time it got the lock the document held 10,
        // so the body ran again, read 10 and stored 11.
        QCOMPARE(read, (QList<qint64>{1, 10}));
        QCOMPARE(onThisThread, (QList<bool>{true, true}));
        QCOMPARE(getAndWait(*m_db, "race/a")->data.value("n"), Value(11));
    }

    // The store takes in the data version after each of its own commits; a commit of
    // another process made just before one of them is still heard, with that commit.
    void anotherProcessCommittingJustBeforeAnOwnCommitIsHeard()
    {
        QStringList seen;
        const ListenerHandle handle = m_db->document("mixed/theirs").addSnapshotListener([&](const auto &s, const auto &) {
            seen.append(numberIn(s));
        });
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 3000);
        embedded::SqliteDb other;
        QVERIFY(other.open(m_file));
        // In the turn of this store's write: the check the other commit wakes waits behind it.
        bool otherCommitted = false;
        // Used here as a hook, not to cause a fault: it returns no error. It runs when the write
        // to mixed/ours has its turn, which places the foreign commit directly before the store's
        // own.
        m_db->setFaultInjector([&](EmbeddedFirestore::Operation op, const QString &path) -> std::optional<Error> {
            if (op == EmbeddedFirestore::Operation::Write && path == u"mixed/ours") {
                Error error;
                // The chain stops at the first step that fails, so otherCommitted is true only
                // when the lock, the row and the commit all succeeded.
                otherCommitted = other.exec("BEGIN IMMEDIATE")
                    && embedded::writeDocumentRow(other, "mixed/theirs", {{"n", 7}}, &error) > 0 && other.exec("COMMIT");
            }
            return std::nullopt;
        });
        QCOMPARE(setAndWait(*m_db, "mixed/ours", {{"n", 1}}), std::nullopt);
        QVERIFY(otherCommitted);
        // Compared without another wait: by the time the completion of mixed/ours has run, the
        // listener must have heard the foreign 7. Taking in the data version after its own commit
        // without looking further would have hidden it.
        QCOMPARE(seen, (QStringList{"none", "7"}));
        QTest::qWait(150);
        QCOMPARE(seen, (QStringList{"none", "7"}));
        handle->remove();
    }

    void aHooksOwnWritesGoFirstAndLaterOnesWait()
    {
        QCOMPARE(setAndWait(*m_db, "hook/a", {{"n", 1}}), std::nullopt);
        QStringList log;
        m_db->setBeforeCommitHook([&](int attempt) {
            log.append(QStringLiteral("hook %1").arg(attempt));
            if (attempt == 1) {
                // A write to the same store from within the hook, waited for on the spot. It has
                // to go ahead of requests already queued: if it stood behind the transaction,
                // which is itself waiting for the hook, neither could go on.
                QCOMPARE(setAndWait(*m_db, "hook/a", {{"n", 5}}), std::nullopt);
                log.append("hook's write");
            }
        });
        m_db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                const qint64 n = tx.getDocument(m_db->document("hook/a"), nullptr)->data.value("n").toInteger();
                log.append(QStringLiteral("body %1").arg(n));
                tx.setData({{"n", n + 1}}, m_db->document("hook/a"));
                return {};
            },
            [&](const std::any &, const auto &) { log.append("transaction"); });
        m_db->document("hook/b").setData({{"x", 1}}, [&](const auto &) { log.append("later write"); });
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("later write"), 5000);
        // The body read 1, the hook then stored 5, so the commit conflicts and the body runs again
        // with 5. The second hook call does nothing, 6 is stored, and the write asked for after
        // the transaction comes last.
        QCOMPARE(log, (QStringList{"body 1", "hook 1", "hook's write", "body 5", "hook 2", "transaction", "later write"}));
        QCOMPARE(getAndWait(*m_db, "hook/a")->data.value("n"), Value(6));
    }

    // The store going with a commit under way: the commit is made, and no callback runs.
    void closingWithACommitUnderWayFinishesItAndAnswersNothing()
    {
        embedded::SqliteDb other;
        QVERIFY(other.open(m_file));
        QVERIFY(other.exec("BEGIN IMMEDIATE")); // holds the commit back
        bool started = false;
        // Reports when the write to close/a has its turn and returns no error. The test can then
        // close the store with that commit begun and held back by the lock, not merely queued.
        m_db->setFaultInjector([&](EmbeddedFirestore::Operation op, const QString &path) -> std::optional<Error> {
            if (op == EmbeddedFirestore::Operation::Write && path == u"close/a")
                started = true;
            return std::nullopt;
        });
        int callbacks = 0;
        const ListenerHandle handle = m_db->document("close/a").addSnapshotListener([&](const auto &, const auto &) { ++callbacks; });
        m_db->document("close/a").setData({{"n", 1}, {"text", QString(1000000, u'x')}}, [&](const auto &) { ++callbacks; });
        m_db->document("close/b").setData({{"v", 1}}, [&](const auto &) { ++callbacks; });
        QTRY_VERIFY_WITH_TIMEOUT(started, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(callbacks, 1, 3000); // the listener's first answer
        // The lock is released immediately before the store is destroyed, with no event processed
        // in between. The destructor can then finish the commit, while its completion has no
        // chance to run first.
        QVERIFY(other.exec("COMMIT"));
        m_db.reset();
        // The handle outlives the store it came from, and removing it then has to be harmless.
        handle->remove();
        QTest::qWait(50);
        QCOMPARE(callbacks, 1);

        EmbeddedFirestore reopened(m_file);
        // The commit under way was made although nobody was told of it. The write to close/b was
        // still queued behind it, and the test makes no statement about that one.
        QCOMPARE(getAndWait(reopened, "close/a")->data.value("n"), Value(1));
    }

    // Before a quick exit the app waits for its pending work: every write asked for, and
    // those asked for by their completions, are committed and answered by then.
    void pendingWorkFinishesEveryWriteAskedFor()
    {
        // The shared clients keep their database under this directory, apart from the file that
        // init opened for m_db.
        QTemporaryDir dir;
        FirebaseManager::resetShared(makeEmbeddedClients(dir.path()));
        Firestore *db = FirebaseManager::shared()->firestore();
        QStringList log;
        const QString large(3000000, u'x');
        db->document("pending/a").setData({{"text", large}}, [&](const auto &error) {
            log.append(error ? "set failed" : "set");
            // Asked for from a completion, so it does not exist yet when finish is called. finish
            // has to go on until such follow-up work is done, not just what was pending at the
            // start.
            db->document("pending/a").updateData({{"n", 2}}, [&](const auto &) { log.append("update"); });
        });
        db->runTransaction(
            [&](Transaction &tx, std::optional<Error> &) -> std::any {
                tx.setData({{"n", 1}}, db->document("pending/b"));
                return {};
            },
            [&](const std::any &, const auto &) { log.append("transaction"); });
        QVERIFY(log.isEmpty());
        PendingWork::finish();
        // The transaction was queued before the completion of the set could ask for the update, so
        // the update comes last. The list is compared right after finish, with no further wait.
        QCOMPARE(log, (QStringList{"set", "transaction", "update"}));
        // Gives up the shared clients before the file is opened again. db belonged to them and is
        // not used past this point.
        FirebaseManager::resetShared({});

        // On the disk: another store on the file reads them.
        EmbeddedFirestore reopened(embedded::documentsFile(dir.path()));
        const auto a = getAndWait(reopened, "pending/a");
        QVERIFY(a && a->exists);
        QCOMPARE(a->data.value("text").toString().size(), large.size());
        QCOMPARE(a->data.value("n"), Value(2));
        QCOMPARE(getAndWait(reopened, "pending/b")->data.value("n"), Value(1));
    }

    // Steps that wait on a timer run at the exit, the earliest first and each once, with
    // what they start; a step whose context is gone does not run.
    void pendingWorkRunsTheStepsThatWait()
    {
        QTemporaryDir dir;
        FirebaseManager::resetShared(makeEmbeddedClients(dir.path()));
        Firestore *db = FirebaseManager::shared()->firestore();
        QStringList log;
        QObject context;
        auto gone = std::make_unique<QObject>();
        // Registered first but with the longer delay, to show that the steps run by delay and not
        // in the order they were handed over. The write it starts has to be finished by the same
        // call of finish.
        PendingWork::later(100, &context, [&] {
            log.append("later");
            db->document("pending/step").setData({{"n", 1}}, [&](const auto &) { log.append("written"); });
        });
        PendingWork::later(50, &context, [&] { log.append("sooner"); });
        PendingWork::later(10, gone.get(), [&] { log.append("gone"); });
        // Destroys the context before the step is due. Its 10 ms would have made it the first to
        // run, so "gone" at the head of the log would give a mistake away.
        gone.reset();
        PendingWork::finish();
        QCOMPARE(log, (QStringList{"sooner", "later", "written"}));
        // Their timers are over too.
        QTest::qWait(200);
        // By now the original delays of 50 and 100 ms have passed. Neither the timers nor a second
        // finish may run a step again, so the log keeps its three entries.
        PendingWork::finish();
        QCOMPARE(log.size(), 3);
        FirebaseManager::resetShared({});
        EmbeddedFirestore reopened(embedded::documentsFile(dir.path()));
        QCOMPARE(getAndWait(reopened, "pending/step")->data.value("n"), Value(1));
    }

    void aStepWaitsItsWholeDelay()
    {
        QObject context;
        QElapsedTimer clock;
        clock.start();
        QMap<int, qint64> ranAfter;
        // Qt's coarse timers, its default kind, may fire up to five percent early, which for 1000
        // ms means from 950 on. The test demands that no step runs before its full delay, at three
        // lengths. delayMs is captured by value because the loop variable is gone when the step
        // runs.
        for (const int delayMs : {300, 1000, 1900})
            PendingWork::later(delayMs, &context, [&, delayMs] { ranAfter.insert(delayMs, clock.elapsed()); });
        // The limit is far above the longest delay because a loaded machine may run the steps
        // late. Lateness is not what the test judges.
        QTRY_COMPARE_WITH_TIMEOUT(ranAfter.size(), 3, 30000);
        for (auto it = ranAfter.cbegin(); it != ranAfter.cend(); ++it)
            QVERIFY2(it.value() >= it.key(), qPrintable(QString("asked for %1 ms, ran after %2 ms").arg(it.key()).arg(it.value())));
    }

    void callbacksOfADestroyedClientNeverRun()
    {
        bool called = false;
        m_db->document("users/x").getDocument([&](const auto &, const auto &) { called = true; });
        m_db->document("users/x").addSnapshotListener([&](const auto &, const auto &) { called = true; });
        // No event has been processed since the two requests, so both answers are still
        // outstanding when the store goes. The wait afterwards would deliver any that had been
        // left in the event queue.
        m_db.reset();
        QTest::qWait(100);
        QVERIFY(!called);
    }
};

// Creates a QCoreApplication, which gives the tests an event loop without needing a display. The
// moc output is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestFirestore)
#include "tst_firestore.moc"
