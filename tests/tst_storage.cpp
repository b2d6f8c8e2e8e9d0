/*
 * Checks an object store that keeps its objects as files below one local folder: uploads,
 * addresses, listings, deletions, and the refusal of paths and links that lead out of that folder.
 * The store answers through callbacks, so small helpers start an operation, run the event loop
 * until its callback arrives, and hand the outcome back as a plain value. Before each test
 * function or data row, init() makes a new store and, beside it, an outside folder with one known
 * file. Tests then compare the store's tree on disk and that outside file with what should be
 * left, so damage shows even when the returned error looks right.
 */
#include "platform/cloud/embedded/EmbeddedStorage.h"
#include "support/DataFolderFixtures.h"
#include "support/FullDisk.h"
#include "support/StrayEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace cloud;
using cloud::embedded::EmbeddedStorage;

// Tests share no stored objects: a file writer, fault injector or link set up by one test goes out
// of use when init() replaces the store and both folder paths. Only the temporary directory around
// them lives for the whole run.
class TestStorage : public QObject
{
    Q_OBJECT

private:
    // Declared before the store, so it is destroyed after it: the directory is still there while
    // the last store is torn down.
    QTemporaryDir m_dir;
    QString m_root;
    QString m_outside;
    std::unique_ptr<EmbeddedStorage> m_storage;

    // Uploads and waits for the callback. An empty result means success, but it is also what comes
    // back when the wait times out; by then QtTest has already recorded the failure, so the test
    // still fails.
    std::optional<Error> put(const StorageReference &ref, const QByteArray &bytes)
    {
        bool done = false;
        std::optional<Error> result;
        ref.putData(bytes, "image/png", [&](const auto &metadata, const auto &error) {
            result = error;
            if (metadata) {
                // A failing QCOMPARE returns from this callback before done is set, so a wrong
                // size or path also makes the wait below run into its timeout.
                QCOMPARE(metadata->size, bytes.size());
                QCOMPARE(metadata->path, ref.fullPath());
            }
            done = true;
        });
        // The QTRY macros leave the enclosing function with a plain return, which a function with
        // a result cannot contain. The lambda called on the spot gives them a void function to
        // leave; the other helpers do the same.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 3000); }();
        return result;
    }

    // Returns the address first and the error second, just as the callback delivers them, so that
    // tests can check either half.
    std::pair<std::optional<QUrl>, std::optional<Error>> url(const StorageReference &ref)
    {
        bool done = false;
        std::pair<std::optional<QUrl>, std::optional<Error>> result;
        ref.downloadURL([&](const auto &u, const auto &e) {
            result = {u, e};
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 3000); }();
        return result;
    }

    // Deletes a single object. deleteFile refuses links and reports a missing object, unlike
    // deleteFolder below, which removes a link as a link and treats a missing folder as done.
    std::optional<Error> remove(const StorageReference &ref)
    {
        bool done = false;
        std::optional<Error> result;
        ref.deleteFile([&](const auto &e) {
            result = e;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 3000); }();
        return result;
    }

    // Deletes a folder with everything in it and waits for QtTest's default timeout instead of the
    // three seconds used for single objects.
    std::optional<Error> removeFolder(const StorageReference &ref)
    {
        bool done = false;
        std::optional<Error> result;
        ref.deleteFolder([&](const auto &e) {
            result = e;
            done = true;
        });
        [&] { QTRY_VERIFY(done); }();
        return result;
    }

    // Lists one level of a folder: files arrive as items and subfolders as prefixes. A missing
    // folder gives an empty list and no error, so a test has to look at both halves of the pair.
    std::pair<std::optional<StorageListResult>, std::optional<Error>> list(const StorageReference &ref)
    {
        bool done = false;
        std::pair<std::optional<StorageListResult>, std::optional<Error>> result;
        ref.listAll([&](const auto &r, const auto &e) {
            result = {r, e};
            done = true;
        });
        [&] { QTRY_VERIFY(done); }();
        return result;
    }

    // Turns references into plain paths so that a listing can be compared with literal strings;
    // the order is kept, which makes the comparisons check the order too.
    static QStringList paths(const QList<StorageReference> &refs)
    {
        QStringList out;
        for (const StorageReference &ref : refs)
            out.append(ref.fullPath());
        return out;
    }

    // Everything below the store's root, as relative paths (folders end in '/', links in '@').
    QStringList storeTree() const
    {
        // The System flag brings in FIFOs, sockets and broken links, which would otherwise be
        // skipped and could survive a deletion unseen. Without FollowSymlinks the iterator does
        // not enter linked folders, so a loop of links cannot trap it.
        QStringList out;
        QDirIterator it(m_storage->rootFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        const QDir root(m_storage->rootFolder());
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            // The link test comes first because isDir() follows links: a link to a folder would
            // otherwise be shown with '/' and pass for a real folder.
            out.append(root.relativeFilePath(it.filePath()) + (info.isSymLink() ? "@" : info.isDir() ? "/" : ""));
        }
        // The iterator promises no order, so the sorted list is what makes comparison with a
        // literal list stable.
        out.sort();
        return out;
    }

    // Gives the names at the top level of the outside folder, not their contents; secret() is
    // there to catch a file that was overwritten in place.
    QStringList outsideFiles() const { return QDir(m_outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }

    // A file that cannot be opened gives empty bytes, so comparing with "keep" fails both when the
    // file was deleted and when its content changed.
    QByteArray secret() const
    {
        QFile file(m_outside + "/secret.txt");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The counter is static because QtTest calls init() again for every data row. The first
        // call makes store1 and outside1, the second store2 and outside2, all in the same
        // temporary directory.
        static int n = 0;
        ++n;
        m_root = m_dir.filePath(QStringLiteral("store%1").arg(n));
        m_outside = m_dir.filePath(QStringLiteral("outside%1").arg(n));
        QDir().mkpath(m_outside);
        QFile secret(m_outside + "/secret.txt");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("keep");
        secret.close();
        m_storage = std::make_unique<EmbeddedStorage>(m_root);
    }

    // Follows one object through its whole life: path, upload, address, back from address to
    // reference, deletion. The file is read directly from disk, so the test does not rely on the
    // store to confirm its own write.
    void uploadAddressAndDeleteRoundTrip()
    {
        // Two child() calls are joined with a separator, and a single call may hold several
        // segments; name() is the last segment of the result.
        const StorageReference ref =
            m_storage->reference().child("customGeneratedStories/images").child("u1/c1/s1.png");
        QCOMPARE(ref.fullPath(), QStringLiteral("customGeneratedStories/images/u1/c1/s1.png"));
        QCOMPARE(ref.name(), QStringLiteral("s1.png"));
        // The length is passed explicitly: 12 bytes, among them a carriage return, line feeds and
        // a byte outside ASCII, so any text conversion on the way to disk would change the
        // content.
        const QByteArray bytes("\x89PNG\r\n\x1a\nrest", 12);
        QCOMPARE(put(ref, bytes), std::nullopt);

        const auto [address, error] = url(ref);
        QVERIFY(!error);
        QVERIFY(address && address->isLocalFile());
        QFile file(address->toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        file.close();

        Error refError;
        const auto back = m_storage->reference(*address, &refError);
        QVERIFY(back);
        QCOMPARE(back->fullPath(), ref.fullPath());

        // Deletes through the reference rebuilt from the address, then tries the original one:
        // both name the same object, so the second attempt finds nothing.
        QCOMPARE(remove(*back), std::nullopt);
        QVERIFY(!QFile::exists(address->toLocalFile()));
        const auto again = remove(ref);
        QVERIFY(again);
        QCOMPARE(again->code, int(StorageErrorCode::ObjectNotFound));
        QCOMPARE(url(ref).second->code, int(StorageErrorCode::ObjectNotFound));
    }

    // Callers may rely on the callback not running inside putData itself, for example to finish
    // setting up state after the call. The wait at the end also keeps the captured local alive
    // until the callback has used it.
    void callbacksComeAfterTheCall()
    {
        bool called = false;
        m_storage->reference().child("a.txt").putData("x", {}, [&](const auto &, const auto &) { called = true; });
        QVERIFY(!called);
        QTRY_VERIFY_WITH_TIMEOUT(called, 3000);
    }

    void badPathsAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << "..";
        // The first ".." cancels "a" and the second leaves the root, ending in the folder beside
        // it. outside1 is made by the first init() and stays for the run, so the path aims at a
        // file that exists.
        QTest::newRow("dot dot inside") << "a/../../outside1/secret.txt";
        QTest::newRow("dot") << "a/./b";
        QTest::newRow("empty segment") << "a//b";
        QTest::newRow("leading separator") << "/etc/passwd";
        QTest::newRow("trailing separator") << "a/";
        // On Linux a backslash is an ordinary character in a file name, but on Windows it
        // separates folders; refusing it keeps a path's meaning the same on both.
        QTest::newRow("backslash") << "a\\..\\b";
        QTest::newRow("control character") << QStringLiteral("a\nb");
        QTest::newRow("root") << "";
    }

    // child() itself reports no error for a bad path. The refusal comes from the operation, which
    // is why upload, address and deletion are each tried on the same reference.
    void badPathsAreRefused()
    {
        QFETCH(QString, path);
        const StorageReference ref = m_storage->reference().child(path);
        const auto putError = put(ref, "evil");
        QVERIFY(putError);
        QCOMPARE(putError->code, int(StorageErrorCode::InvalidArgument));
        QVERIFY(url(ref).second);
        QVERIFY(remove(ref));
        QCOMPARE(outsideFiles(), QStringList{"secret.txt"});
        QVERIFY(QFile::exists(m_outside + "/secret.txt"));
    }

    void addressesOutsideTheStoreAreRefused_data()
    {
        QTest::addColumn<QString>("address"); // %R = store root, %O = outside folder
        QTest::newRow("web address") << "https://example.com/a.png";
        QTest::newRow("file outside") << "file://%O/secret.txt";
        QTest::newRow("escape with dot dot") << "file://%R/../%ONAME/secret.txt";
        // With the root at store7 this names store7-evil/a.png. A plain test for the root's text
        // at the start of the path would accept it; the comparison has to end at a separator.
        QTest::newRow("sibling with the root as prefix") << "file://%R-evil/a.png";
        QTest::newRow("the root itself") << "file://%R";
        QTest::newRow("with a query") << "file://%R/a.png?x=1";
        QTest::newRow("relative") << "a.png";
    }

    void addressesOutsideTheStoreAreRefused()
    {
        QFETCH(QString, address);
        // The object exists, so the row with a query differs from a valid address in nothing but
        // its query.
        QCOMPARE(put(m_storage->reference().child("a.png"), "ok"), std::nullopt);
        // %ONAME has to be replaced before %O. The other way round, the "%O" at its start would
        // match first and leave the outside folder's full path followed by "NAME".
        address.replace("%R", m_storage->rootFolder())
            .replace("%ONAME", QFileInfo(m_outside).fileName())
            .replace("%O", m_outside);
        Error error;
        QVERIFY(!m_storage->reference(QUrl(address), &error));
        QCOMPARE(error.code, int(StorageErrorCode::InvalidArgument));
    }

    void symbolicLinksDoNotLeadOut()
    {
        // A link inside the store that points outside it.
        QVERIFY(QFile::link(m_outside, m_storage->rootFolder() + "/link"));
        // Two kinds of link are needed: the first makes a folder on the path lead outside, the
        // second makes the object itself a link.
        QVERIFY(QFile::link(m_outside + "/secret.txt", m_storage->rootFolder() + "/file-link"));

        QVERIFY(put(m_storage->reference().child("link/new.txt"), "evil"));
        // No folder is made outside on the way to a refused file.
        QVERIFY(put(m_storage->reference().child("link/deeper/still/new.txt"), "evil"));
        // The target exists and could be deleted by this process, so only the store's own check on
        // the link keeps the file there.
        QVERIFY(remove(m_storage->reference().child("link/secret.txt")));
        QVERIFY(remove(m_storage->reference().child("file-link")));
        QVERIFY(put(m_storage->reference().child("file-link"), "evil"));
        QVERIFY(url(m_storage->reference().child("link/secret.txt")).second);
        Error error;
        // Turning an address into a reference applies the same rule as the operations, so a link
        // cannot be passed by going through a URL.
        QVERIFY(!m_storage->reference(QUrl::fromLocalFile(m_storage->rootFolder() + "/link/secret.txt"), &error));
        QVERIFY(!m_storage->reference(QUrl::fromLocalFile(m_storage->rootFolder() + "/file-link"), &error));

        QCOMPARE(outsideFiles(), QStringList{"secret.txt"});
        // A link that stays inside the store is followed.
        QVERIFY(QDir().mkpath(m_storage->rootFolder() + "/real"));
        QVERIFY(QFile::link(m_storage->rootFolder() + "/real", m_storage->rootFolder() + "/alias"));
        QVERIFY(!put(m_storage->reference().child("alias/x/y.txt"), "fine"));
        QVERIFY(QFileInfo(m_storage->rootFolder() + "/real/x/y.txt").isFile());
        // The names were compared above, but an upload through file-link would change the content
        // and leave the name as it was, so the content is read as well.
        QFile secret(m_outside + "/secret.txt");
        QVERIFY(secret.open(QIODevice::ReadOnly));
        QCOMPARE(secret.readAll(), QByteArray("keep"));
    }

    // Addresses written before the data folder moved name the object after the store's
    // place in a data folder, in the store's current folder; nothing else is reached.
    void addressesFromBeforeAMove_data()
    {
        QTest::addColumn<QString>("address"); // %O = outside folder
        QTest::addColumn<QString>("object");  // empty: refused
        const QString old = QStringLiteral("file:///home/mia/.local/share/Lumotales/Lumotales/cloud/storage/");
        QTest::newRow("another home") << old + "customGeneratedStories/images/u1/c1/s1.png"
                                      << "customGeneratedStories/images/u1/c1/s1.png";
        // The file need not exist, only the folder it would be in: u1/c1 is there, so the address
        // still gives a reference. The row for u9/c9 is refused because that folder is missing.
        QTest::newRow("a file gone from a folder that is here")
            << old + "customGeneratedStories/images/u1/c1/gone.png" << "customGeneratedStories/images/u1/c1/gone.png";
        // The object begins after the last marker. Cutting at the first one would give
        // lumo/cloud/storage/customGeneratedStories and so on, which names nothing here.
        QTest::newRow("an old folder whose path holds the marker")
            << "file:///mnt/cloud/storage/lumo/cloud/storage/customGeneratedStories/images/u1/c1/s1.png"
            << "customGeneratedStories/images/u1/c1/s1.png";
        QTest::newRow("escaped characters") << old + "library/a%20b.png" << "library/a b.png";
        QTest::newRow("dot dot after the marker") << old + "../../../../%ONAME/secret.txt" << "";
        QTest::newRow("dot dot inside the object path") << old + "library/../library/a%20b.png" << "";
        // What follows the marker names an object that exists, yet the address is refused: ".." is
        // not accepted in the part before the marker either.
        QTest::newRow("dot dot before the marker") << "file:///x/../y/cloud/storage/library/a%20b.png" << "";
        QTest::newRow("nothing after the marker") << old << "";
        // The prefix ends in '/', so the address holds "//etc/passwd" and what remains after the
        // marker starts with a separator, like an absolute path.
        QTest::newRow("an absolute path after the marker") << old + "/etc/passwd" << "";
        QTest::newRow("no marker") << "file:///home/mia/storage/library/a%20b.png" << "";
        QTest::newRow("a folder that is not here") << old + "customGeneratedStories/images/u9/c9/s9.png" << "";
        QTest::newRow("a link out of the store") << old + "library/out/secret.txt" << "";
        QTest::newRow("a linked file") << old + "library/secret-link.txt" << "";
        QTest::newRow("with a query") << old + "library/a%20b.png?x=1" << "";
        // Marker and object are both right here; the address is refused because it is not a local
        // file.
        QTest::newRow("web address") << "https://example.com/cloud/storage/library/a%20b.png" << "";
    }

    void addressesFromBeforeAMove()
    {
        QFETCH(QString, address);
        QFETCH(QString, object);
        // A store of its own for each row, named after the row's tag, with a root ending in
        // cloud/storage like the old addresses. Rows delete objects, so sharing one store would
        // let them affect each other.
        EmbeddedStorage storage(m_dir.filePath(QStringLiteral("moved%1/cloud/storage").arg(QTest::currentDataTag())));
        for (const char *path : {"customGeneratedStories/images/u1/c1/s1.png", "library/a b.png"}) {
            QVERIFY(!put(storage.reference().child(QString::fromLatin1(path)), path));
        }
        // The links are made after the uploads because the library folder they stand in comes into
        // being with the first object stored there.
        QVERIFY(QFile::link(m_outside, storage.rootFolder() + "/library/out"));
        QVERIFY(QFile::link(m_outside + "/secret.txt", storage.rootFolder() + "/library/secret-link.txt"));
        address.replace("%ONAME", QFileInfo(m_outside).fileName());

        Error error;
        const std::optional<StorageReference> ref = storage.reference(QUrl(address), &error);
        // readableURL is asked about the same address as reference(), so the two must agree on
        // what is refused and on which object is meant.
        const std::optional<QUrl> readable = storage.readableURL(QUrl(address));
        if (object.isEmpty()) {
            QVERIFY(!ref);
            QCOMPARE(error.code, int(StorageErrorCode::InvalidArgument));
            QVERIFY(!readable);
            return;
        }
        QVERIFY(ref);
        QCOMPARE(ref->fullPath(), object);
        // The expected address lies in the present root, not in the old folder. It is returned
        // even for gone.png, whose file does not exist.
        QCOMPARE(readable, std::optional<QUrl>(QUrl::fromLocalFile(storage.rootFolder() + u'/' + object)));
        // Deleting it through the reference reaches this store.
        const bool exists = QFileInfo::exists(readable->toLocalFile());
        // Two outcomes are right: s1.png and "a b.png" are deleted, while gone.png reports that
        // there is no such object. In both cases nothing is left at the address.
        const std::optional<Error> removed = remove(*ref);
        if (exists)
            QCOMPARE(removed, std::nullopt);
        else
            QCOMPARE(removed->code, int(StorageErrorCode::ObjectNotFound));
        QVERIFY(!QFileInfo::exists(readable->toLocalFile()));
        QCOMPARE(outsideFiles(), QStringList{"secret.txt"});
    }

    // An address of the store's current folder is read where it is.
    void addressesHereAreReadWhereTheyAre()
    {
        QVERIFY(!put(m_storage->reference().child("library/a.png"), "a"));
        const QUrl address = url(m_storage->reference().child("library/a.png")).first.value();
        // Unlike an address from an old folder, this one comes back unchanged.
        QCOMPARE(m_storage->readableURL(address), std::optional<QUrl>(address));
        QVERIFY(!m_storage->readableURL(QUrl::fromLocalFile(m_outside + "/secret.txt")));
    }

    // What an address of the store's current folder names, and what of it can be read.
    void addressesHere_data()
    {
        QTest::addColumn<QString>("address"); // below the root; %O = outside folder
        QTest::addColumn<QString>("object");  // empty: refused
        QTest::addColumn<QString>("readable"); // below the root; empty: none
        QTest::newRow("a file") << "library/a.png" << "library/a.png" << "library/a.png";
        QTest::newRow("a file gone") << "library/gone.png" << "library/gone.png" << "library/gone.png";
        // A folder can be named by a reference, since it can be listed or deleted, but it has no
        // content to read, so no readable address is given.
        QTest::newRow("a folder") << "library" << "library" << "";
        // The reference carries the path with the link resolved, so alias/a.png and library/a.png
        // end up as one and the same object.
        QTest::newRow("through a link inside") << "alias/a.png" << "library/a.png" << "library/a.png";
        QTest::newRow("a linked file") << "library/secret-link.txt" << "" << "";
        QTest::newRow("through a link out") << "library/out/secret.txt" << "" << "";
        // Refused for the ".." itself, although the path would only lead back to the root and not
        // out of the store.
        QTest::newRow("dot dot") << "library/.." << "" << "";
        QTest::newRow("the root") << "" << "" << "";
    }

    void addressesHere()
    {
        QFETCH(QString, address);
        QFETCH(QString, object);
        QFETCH(QString, readable);
        // Comes before the links: storing this object makes the library folder, in which two of
        // the links are placed.
        QVERIFY(!put(m_storage->reference().child("library/a.png"), "a"));
        QVERIFY(QFile::link(m_storage->rootFolder() + "/library", m_storage->rootFolder() + "/alias"));
        QVERIFY(QFile::link(m_outside, m_storage->rootFolder() + "/library/out"));
        QVERIFY(QFile::link(m_outside + "/secret.txt", m_storage->rootFolder() + "/library/secret-link.txt"));
        const QUrl url = QUrl::fromLocalFile(m_storage->rootFolder() + (address.isEmpty() ? "" : "/" + address));

        Error error;
        const std::optional<StorageReference> ref = m_storage->reference(url, &error);
        // A null QString equals an empty one, so a refused address matches a row whose object
        // column is empty.
        QCOMPARE(ref ? ref->fullPath() : QString(), object);
        if (!ref)
            QCOMPARE(error.code, int(StorageErrorCode::InvalidArgument));
        QCOMPARE(m_storage->readableURL(url),
                 readable.isEmpty() ? std::nullopt
                                    : std::optional<QUrl>(QUrl::fromLocalFile(m_storage->rootFolder() + "/" + readable)));
    }

    void listingAFolder()
    {
        // The set covers what could go wrong in a listing of "a": files deeper down, a hidden
        // file, and "ab", whose name merely starts with the same letter.
        for (const char *path : {"a/one.png", "a/b/two.png", "a/b/c/three.png", "a/.hidden", "ab/other.png"})
            QCOMPARE(put(m_storage->reference().child(path), "x"), std::nullopt);
        QVERIFY(QDir().mkpath(m_storage->rootFolder() + "/a/empty"));
        // Links are never listed, so a listing never leads out of the store or round in a loop.
        QVERIFY(QFile::link(m_outside, m_storage->rootFolder() + "/a/out"));
        // This link in a/b leads back to "a"; following it would give a/b/loop/b/loop without end.
        QVERIFY(QFile::link(m_storage->rootFolder() + "/a", m_storage->rootFolder() + "/a/b/loop"));
        QVERIFY(QFile::link(m_outside + "/secret.txt", m_storage->rootFolder() + "/a/secret.txt"));

        const auto [result, error] = list(m_storage->reference().child("a"));
        QVERIFY(!error);
        QVERIFY(result);
        // Only direct children appear: a/b/two.png is left out and shows up just through its
        // folder a/b. Hidden files count as objects, and an empty folder is still a prefix.
        QCOMPARE(paths(result->items), (QStringList{"a/.hidden", "a/one.png"}));
        QCOMPARE(paths(result->prefixes), (QStringList{"a/b", "a/empty"}));
        QCOMPARE(paths(list(m_storage->reference().child("a/b")).first->prefixes), QStringList{"a/b/c"});

        // A folder that was never made lists nothing.
        const auto [missing, missingError] = list(m_storage->reference().child("no/such/folder"));
        QVERIFY(!missingError);
        QVERIFY(missing && missing->items.isEmpty() && missing->prefixes.isEmpty());
    }

    void listingRefusesPathTricks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << "a/../..";
        QTest::newRow("root") << "";
        QTest::newRow("leading separator") << "/etc";
        QTest::newRow("link out of the store") << "out";
        // A file cannot be listed as a folder. This is an error, unlike a folder that does not
        // exist, which lists nothing.
        QTest::newRow("a file") << "a/one.png";
    }
    void listingRefusesPathTricks()
    {
        QFETCH(QString, path);
        QCOMPARE(put(m_storage->reference().child("a/one.png"), "x"), std::nullopt);
        QVERIFY(QFile::link(m_outside, m_storage->rootFolder() + "/out"));
        const auto [result, error] = list(m_storage->reference().child(path));
        QVERIFY(!result);
        QVERIFY(error);
        QCOMPARE(error->code, int(StorageErrorCode::InvalidArgument));
    }

    // Folders exist only while they hold files: deleting a folder's last file removes the
    // folders it leaves empty, up to the store's root.
    void deletingTheLastFileRemovesEmptyFolders()
    {
        QCOMPARE(put(m_storage->reference().child("i/u1/c1/s1.png"), "x"), std::nullopt);
        QCOMPARE(put(m_storage->reference().child("i/u1/c2/s2.png"), "x"), std::nullopt);
        // c1 becomes empty and goes, but u1 still holds c2, so the clean-up stops there. Deleting
        // s2.png next empties c2, u1 and i in turn, and all three go while the root stays.
        QCOMPARE(remove(m_storage->reference().child("i/u1/c1/s1.png")), std::nullopt);
        QCOMPARE(storeTree(), (QStringList{"i/", "i/u1/", "i/u1/c2/", "i/u1/c2/s2.png"}));
        QCOMPARE(remove(m_storage->reference().child("i/u1/c2/s2.png")), std::nullopt);
        QCOMPARE(storeTree(), QStringList{});
        QVERIFY(QFileInfo(m_storage->rootFolder()).isDir());

        // A folder behind a link stays, and so does the link.
        QVERIFY(QDir().mkpath(m_storage->rootFolder() + "/real"));
        QVERIFY(QFile::link(m_storage->rootFolder() + "/real", m_storage->rootFolder() + "/alias"));
        QCOMPARE(put(m_storage->reference().child("alias/x/y.png"), "x"), std::nullopt);
        QCOMPARE(remove(m_storage->reference().child("alias/x/y.png")), std::nullopt);
        // y.png was stored as real/x/y.png. The empty folder x is removed, but "real" stays
        // although it is empty too, because the clean-up ends at the link.
        QCOMPARE(storeTree(), (QStringList{"alias@", "real/"}));
    }

    // A write that finds the disk full fails with its own error and leaves nothing behind:
    // no file, no folder made for it.
    void fullDiskIsItsOwnError_data()
    {
        QTest::addColumn<bool>("deviceFull"); // the write hits a full device; else another write error
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no space left") << true << int(StorageErrorCode::NoSpaceOnDevice)
                                       << "There is not enough free space on this device to store the object i/u1/c1/s1.png.";
        QTest::newRow("another write error") << false << int(StorageErrorCode::Unknown)
                                             << "Could not store the object i/u1/c1/s1.png.";
    }
    void fullDiskIsItsOwnError()
    {
        QFETCH(bool, deviceFull);
        QFETCH(int, code);
        QFETCH(QString, message);
        if (deviceFull && !QFileInfo::exists("/dev/full"))
            QSKIP("This system has no /dev/full to write to.");
        // Stored before the writer is replaced, or it would fail as well. It makes the folder i
        // exist beforehand, so the failed upload has to take back u1 and c1 but leave i alone.
        QCOMPARE(put(m_storage->reference().child("i/other.png"), "x"), std::nullopt);
        QStringList written;
        // The replacement stands in for the step that writes the bytes and reports a file error.
        // Recording the path shows that the writer was called once, with the object's final place
        // below the root.
        m_storage->setFileWriter([&](const QString &file, const QByteArray &data) {
            written.append(file);
            return deviceFull ? testsupport::writeToFullDisk(file, data) : QFileDevice::WriteError;
        });
        const auto error = put(m_storage->reference().child("i/u1/c1/s1.png"), "cover bytes");
        QVERIFY(error);
        QCOMPARE(error->domain, QString::fromLatin1(StorageErrorCode::domain));
        QCOMPARE(error->code, code);
        QCOMPARE(error->localizedDescription, message);
        QCOMPARE(written, QStringList{m_storage->rootFolder() + "/i/u1/c1/s1.png"});
        QCOMPARE(storeTree(), (QStringList{"i/", "i/other.png"}));

        // An empty function brings back normal writing. The same upload then succeeds, so the
        // failure left nothing that blocks a second try.
        m_storage->setFileWriter({});
        QCOMPARE(put(m_storage->reference().child("i/u1/c1/s1.png"), "cover bytes"), std::nullopt);
    }

    void outOfSpace_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("outOfSpace");
        // A resource error counts as a full disk by itself. For write and open errors the free
        // space decides: against a size of 50, 10 or 0 available means full and 100 does not,
        // while -1, meaning unknown, is not taken as full. The last row has exactly 50 available
        // and is not full.
        QTest::newRow("resource error") << int(QFileDevice::ResourceError) << qint64(1) << true;
        QTest::newRow("write error, volume full") << int(QFileDevice::WriteError) << qint64(10) << true;
        QTest::newRow("write error, room enough") << int(QFileDevice::WriteError) << qint64(100) << false;
        QTest::newRow("write error, free space unknown") << int(QFileDevice::WriteError) << qint64(-1) << false;
        QTest::newRow("open failed, volume full") << int(QFileDevice::OpenError) << qint64(0) << true;
        QTest::newRow("no permission") << int(QFileDevice::OpenError) << qint64(100) << false;
        QTest::newRow("rename failed") << int(QFileDevice::RenameError) << qint64(50) << false;
    }
    void outOfSpace()
    {
        QFETCH(int, error);
        QFETCH(qint64, available);
        QFETCH(bool, outOfSpace);
        QCOMPARE(EmbeddedStorage::isOutOfSpace(QFileDevice::FileError(error), 50, available), outOfSpace);
    }

    // Deleting a folder takes everything in it, whatever the entry: odd names the store
    // would never write, links (as links: what they lead to stays), FIFOs, sockets, folders
    // of any depth. The folders it leaves empty go too; the neighbours stay.
    void deletingAFolderTakesEveryKindOfEntry_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : testsupport::strayEntryKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void deletingAFolderTakesEveryKindOfEntry()
    {
        QFETCH(QString, kind);
        QCOMPARE(put(m_storage->reference().child("i/u1/c1/s1.png"), "x"), std::nullopt);
        QCOMPARE(put(m_storage->reference().child("i/u2/c1/keep.png"), "x"), std::nullopt);
        QCOMPARE(put(m_storage->reference().child("library/cover.png"), "x"), std::nullopt);
        // The entry goes into c2, beside the ordinary object in c1, so the deletion meets both
        // kinds. The outside folder and the root are passed along for the entries that need
        // something to point at.
        QVERIFY(testsupport::plantStrayEntry(kind, m_storage->rootFolder() + "/i/u1/c2", m_outside, m_storage->rootFolder()));

        // i/u1 goes with all its content, while i stays because u2 still holds a file.
        QCOMPARE(removeFolder(m_storage->reference().child("i/u1")), std::nullopt);
        QCOMPARE(storeTree(), (QStringList{"i/", "i/u2/", "i/u2/c1/", "i/u2/c1/keep.png", "library/", "library/cover.png"}));
        QCOMPARE(outsideFiles(), QStringList{"secret.txt"});
        QCOMPARE(secret(), QByteArray("keep"));

        // The last folder of a branch goes with its parents.
        QCOMPARE(removeFolder(m_storage->reference().child("i/u2")), std::nullopt);
        QCOMPARE(storeTree(), (QStringList{"library/", "library/cover.png"}));
    }

    // What stands at the folder's place goes as it is: a link as a link, a file as a file;
    // a folder that was never made is deleted already.
    void deletingWhatStandsInAFoldersPlace_data()
    {
        QTest::addColumn<QString>("entry"); // what is at i/u1
        QTest::newRow("a link to a folder outside") << "outside link";
        QTest::newRow("a link to a folder of the store") << "inside link";
        QTest::newRow("a file") << "file";
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("nothing, nor the folder above") << "no parent";
    }
    void deletingWhatStandsInAFoldersPlace()
    {
        QFETCH(QString, entry);
        QCOMPARE(put(m_storage->reference().child("i/u2/keep.png"), "x"), std::nullopt);
        const QString place = m_storage->rootFolder() + "/i/u1";
        // For the two rows without an entry none of these branches applies and the place stays
        // empty. The folder i exists already through keep.png, which the links need.
        if (entry == u"outside link")
            QVERIFY(QFile::link(m_outside, place));
        else if (entry == u"inside link")
            QVERIFY(QFile::link(m_storage->rootFolder() + "/i/u2", place));
        else if (entry == u"file")
            QCOMPARE(put(m_storage->reference().child("i/u1"), "x"), std::nullopt);
        const QString folder = entry == u"no parent" ? "j/u1" : "i/u1";

        QCOMPARE(removeFolder(m_storage->reference().child(folder)), std::nullopt);
        // The same tree is expected for every row. In the row with the inside link, keep.png shows
        // that the link was removed and the folder behind it was not emptied.
        QCOMPARE(storeTree(), (QStringList{"i/", "i/u2/", "i/u2/keep.png"}));
        QCOMPARE(secret(), QByteArray("keep"));
    }

    // A path that leaves the store, or reaches outside it through a link, deletes nothing.
    void deletingAFolderRefusesPathTricks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << "i/../..";
        QTest::newRow("root") << "";
        QTest::newRow("leading separator") << "/i";
        QTest::newRow("backslash") << "i\\u1";
        // The link is on the way to the folder here, so deleting would reach outside. A link
        // standing at the folder's own place is a different case and is removed as a link.
        QTest::newRow("behind a link out of the store") << "out/sub";
    }
    void deletingAFolderRefusesPathTricks()
    {
        QFETCH(QString, path);
        QCOMPARE(put(m_storage->reference().child("i/u1/s1.png"), "x"), std::nullopt);
        // The folder behind the link really exists, so the refusal cannot be mistaken for a
        // missing folder.
        QVERIFY(QDir().mkpath(m_outside + "/sub"));
        QVERIFY(QFile::link(m_outside, m_storage->rootFolder() + "/out"));
        const std::optional<Error> error = removeFolder(m_storage->reference().child(path));
        QVERIFY(error);
        QCOMPARE(error->code, int(StorageErrorCode::InvalidArgument));
        QCOMPARE(storeTree(), (QStringList{"i/", "i/u1/", "i/u1/s1.png", "out@"}));
        QCOMPARE(outsideFiles(), (QStringList{"secret.txt", "sub"}));
    }

    // An entry that can't be removed (here in a folder its user may not write) stops the
    // deletion with an error that names it; it and what comes after it stay. Once it can
    // go, deleting again finishes the job.
    void anEntryThatCannotGoFailsTheDeletion()
    {
        // Root may remove anything: the rights are those of an ordinary user, whose store it is.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFileDevice::ExeGroup
                                                        | QFileDevice::ExeOther));
        const QString base = m_dir.filePath(QStringLiteral("ordinary"));
        QVERIFY(QDir().mkpath(base));
        // Each hex digit holds read, write and execute for one of owner, user, group and others,
        // so everyone may write here; the ordinary user has to be able to make the store's folder
        // in it.
        QVERIFY(QFile::setPermissions(base, QFileDevice::Permissions(0x7777)));
        // The store is built inside the call, so its folders are made with the same rights they
        // are later deleted with. A failed check leaves this lambda only.
        DataFolderFixtures::asOrdinaryUser([&] {
            EmbeddedStorage storage(base + "/store");
            const QString root = storage.rootFolder();
            // With an empty root the paths below would start at "/", as in /i/u1/locked, and point
            // away from the test's folder.
            QVERIFY(!root.isEmpty());
            // The names fix the order of the deletion: "a" goes first, "locked" stops it, and "z"
            // is not reached. That is how the test can tell what was removed before the error from
            // what stays after it.
            for (const char *path : {"i/u1/a/s1.png", "i/u1/locked/s2.png", "i/u1/z/s3.png", "i/u2/keep.png"})
                QCOMPARE(put(storage.reference().child(path), "x"), std::nullopt);
            QVERIFY(testsupport::plantStrayEntry(QStringLiteral("a line break in the name"), root + "/i/u1/locked",
                                                 m_outside, root));
            // Removing an entry needs write permission on the folder that holds it, not on the
            // entry. Read and execute remain, so the store can still list the folder and reach the
            // entry that it then fails to remove.
            QVERIFY(QFile::setPermissions(root + "/i/u1/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner));

            const std::optional<Error> error = removeFolder(storage.reference().child("i/u1"));
            QVERIFY(error);
            // The system's refusal is reported as missing rights, with its own text in the
            // message. The entry with the line break is the one named because it sorts before
            // s2.png.
            QCOMPARE(error->code, int(StorageErrorCode::Unauthorized));
            // Named as a person can read it, the control character escaped.
            QCOMPARE(error->localizedDescription,
                     QStringLiteral("Could not delete %1/i/u1/locked/line\\x0abreak.png: %2.")
                         .arg(root, QString::fromLocal8Bit(std::strerror(EACCES))));
            QVERIFY(!QFileInfo::exists(root + "/i/u1/a"));
            QVERIFY(QFileInfo(root + "/i/u1/locked/s2.png").isFile());
            QVERIFY(QFileInfo(root + "/i/u1/z/s3.png").isFile());

            QVERIFY(QFile::setPermissions(root + "/i/u1/locked",
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            // The second run starts from a half-deleted folder: "a" is already gone, and the rest
            // of u1 is removed without an error about it.
            QCOMPARE(removeFolder(storage.reference().child("i/u1")), std::nullopt);
            QVERIFY(!QFileInfo::exists(root + "/i/u1"));
            QVERIFY(QFileInfo(root + "/i/u2/keep.png").isFile());
        });
    }

    // The injected error takes the place of the upload's own result and reaches the caller through
    // the usual callback, so code that uses the store can be tested against failures that are hard
    // to cause on disk.
    void faultInjectorFailsUploads()
    {
        m_storage->setFaultInjector([](const QString &) {
            return std::optional<Error>(Error{StorageErrorCode::domain, StorageErrorCode::Unauthorized, "No."});
        });
        const auto error = put(m_storage->reference().child("a.png"), "x");
        QVERIFY(error);
        QCOMPARE(error->code, int(StorageErrorCode::Unauthorized));
    }
};

// Runs with a QCoreApplication: the callbacks need an event loop, but no display is required.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
