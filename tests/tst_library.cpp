// The library's lists and screen states: the ordering and filtering of My Stories, a
// category's stories, the empty states, the links of rows and cards and the cover rule.

#include "Auth/Validators.h"
#include "ChildTestSupport.h"
#include "ContentVM.h"
#include "Library/CategoryDetail.h"
#include "Library/LibraryLinks.h"
#include "Library/MyStoriesList.h"
#include "Library/RoundedPicture.h"
#include "Library/StoryLibrary.h"
#include "Library/StoryLists.h"
#include "Shell/HomeNavigation.h"
#include "UserVM.h"
#include "platform/UserDefaults.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Checks the library's lists and screens against live models. Screen tests write documents into
// the backend's Firestore, wait for ContentVM to take them in, and then compare the rows of lists
// built over ContentVM and UserVM. The table-driven tests call the filtering, cover address and
// cropping functions directly. The models are new for each test, and a listen call has to come
// before the store helper that waits for its data.
Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

using namespace childtest;

namespace {

// "id:childId:created" with "-" for a missing child id or date ("A::5": an empty child id).
QList<Story> storiesFrom(const QStringList &specs)
{
    // A spec such as "empty::400" splits into "empty", "" and "400", so the story gets a child id
    // that is present but empty. "none:-:200" leaves the child id unset. The two must stay apart
    // because tests expect different things of them.
    QList<Story> list;
    for (const QString &spec : specs) {
        const QStringList parts = spec.split(u':');
        Story s;
        s.id = parts.at(0);
        s.name = parts.at(0);
        if (parts.value(1) != u"-")
            s.childId = parts.value(1);
        // Only a field that is exactly "-" means no date, so "-86400000" is still read as a
        // negative number. Write all three fields: a missing third one is not "-" and would give
        // the date 0, not an undated story.
        if (parts.value(2) != u"-")
            s.createdDate = cloud::Timestamp(parts.value(2).toLongLong());
        list.append(s);
    }
    return list;
}

// A categoryId of std::nullopt and one holding an empty string are different inputs here, and the
// category tests expect different matches for them. The name repeats the id, since the tests tell
// stories apart by id.
Story libraryStory(const QString &id, const std::optional<QString> &categoryId, qint64 order = 0)
{
    Story s;
    s.id = id;
    s.name = id;
    s.categoryId = categoryId;
    s.order = order;
    return s;
}

Category category(const std::optional<QString> &id, const QString &name)
{
    Category c;
    c.id = id;
    c.name = name;
    return c;
}

// Reads the ids back through the model's own rows, so a comparison covers both content and order.
// A row without an id comes out as an empty string.
QStringList rowIds(const RecordListModel *model)
{
    QStringList out;
    for (int row = 0; row < model->count(); ++row)
        out << model->get(row).value(QStringLiteral("id")).toString();
    return out;
}

// Turns a table cell back into an optional. QVariant() becomes std::nullopt, while
// QVariant(QString()) counts as a value and becomes a present, empty string. The rows on missing
// and empty ids depend on this difference.
std::optional<QString> optionalText(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

} // namespace

// QtTest calls init and cleanup around each test function, and once per row for those with a _data
// function. The tests therefore don't depend on the order they run in for their models.
class TestLibrary : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and is removed with the test object. init passes the same
    // settings.ini path to UserDefaults each time.
    QTemporaryDir m_settings;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<UserVM> m_user;
    std::unique_ptr<ContentVM> m_content;

    // Fetched anew on every call, because init replaces m_backend for each test and a kept pointer
    // would belong to the previous one.
    cloud::Firestore *db() const { return m_backend->firestore(); }

    // Sets the account before the selection, so the id is chosen among children that are already
    // there. An id the account doesn't contain leaves MyStoriesList without a child, as a later
    // test shows.
    void signIn(const QList<ChildAccount> &children, const QString &selectedId)
    {
        m_user->setCurrentUser(account(children));
        m_user->setSelectedChildAccountId(selectedId);
    }

    // Stores My Stories and waits until the content model has the answer.
    bool storeMyStories(const QList<Story> &list)
    {
        // A failed write returns at once instead of running into the timeout of the wait below.
        if (!writeDocument(db(), storiesPath, codec::encode(stories(list))))
            return false;
        // qWaitFor keeps the event loop running until the condition holds or its default timeout
        // passes. Comparing the whole list stops an earlier snapshot from ending the wait. Storing
        // the same list twice would end it immediately, so each call should store something new.
        return QTest::qWaitFor([&] { return m_content->myStories() == list && !m_content->isLoadingMyStories(); });
    }

    bool storeLibrary(const QList<Category> &categories, const QList<Story> &publicStories)
    {
        // The two groups are separate documents written one after the other, and a failed write
        // skips the rest of the chain.
        return writeDocument(db(), QStringLiteral("categories/categoryGroup"),
                             codec::encode(CategoryGroup::create(categories)))
            && writeDocument(db(), QStringLiteral("publicStories/publicStoryGroup"),
                             codec::encode(StoryGroup::create(publicStories)))
            && QTest::qWaitFor([&] {
                   // Both lists are compared because the documents can arrive at different
                   // moments. A test that listens to only one of them passes an empty list for the
                   // other, which the model already matches.
                   return m_content->categories() == categories && m_content->publicStories() == publicStories
                       && !m_content->isLoadingCategories() && !m_content->isLoadingStories();
               });
    }

private Q_SLOTS:
    // Settings and the path monitor come first, then the backend, then the two models, so whatever
    // a constructor looks up belongs to this test and not to the one before.
    void init()
    {
        UserDefaults::resetShared(m_settings.filePath(QStringLiteral("settings.ini")));
        ScriptedPathMonitor::install();
        m_backend = std::make_unique<Backend>();
        m_user = std::make_unique<UserVM>();
        m_content = std::make_unique<ContentVM>();
    }

    // Both models go before the backend they were created on. The lists and screens under test
    // hold pointers to these models, but they are locals of the test functions and are already
    // destroyed here.
    void cleanup()
    {
        m_content.reset();
        m_user.reset();
        ScriptedPathMonitor::uninstall();
        m_backend.reset();
    }

    // ------------------------------------------------------------------ My Stories order

    void myStoriesOfChild_data()
    {
        QTest::addColumn<QStringList>("stored");
        // A QVariant lets a row tell "no child selected" from "a child whose id is empty", which a
        // plain string column could not.
        QTest::addColumn<QVariant>("childId");
        QTest::addColumn<QStringList>("shown");
        const QVariant c1(QStringLiteral("C1"));
        QTest::newRow("newest first, undated last")
            << QStringList{"yesterday:C1:1000", "undated:C1:-", "today:C1:2000"} << c1
            << QStringList{"today", "yesterday", "undated"};
        // B leads with 200. A, C and D share 100 and must stay in stored order, so the sort has to
        // be stable.
        QTest::newRow("equal dates keep the stored order")
            << QStringList{"A:C1:100", "B:C1:200", "C:C1:100", "D:C1:100"} << c1 << QStringList{"B", "A", "C", "D"};
        QTest::newRow("undated stories keep the stored order")
            << QStringList{"A:C1:-", "B:C1:-", "C:C1:5", "D:C1:-"} << c1 << QStringList{"C", "A", "B", "D"};
        // A missing date must not be treated as 0. If it were, "undated" would tie with "epoch"
        // and, being stored earlier, come out ahead of it.
        QTest::newRow("dates before 1970 still come before undated ones")
            << QStringList{"old:C1:-86400000", "undated:C1:-", "epoch:C1:0"} << c1
            << QStringList{"epoch", "old", "undated"};
        // Three of the four stories left out have later dates than "mine" by a wide margin and the
        // fourth is also newer, so any that slipped through would show up ahead of it. "c1"
        // differs from "C1" only in case and must not match.
        QTest::newRow("other children, missing and empty child ids are left out")
            << QStringList{"other:C2:300", "mine:C1:100", "none:-:200", "empty::400", "case:c1:500"} << c1
            << QStringList{"mine"};
        // No selection must not pair up with story B, which has no child id either.
        QTest::newRow("no child selected") << QStringList{"A:C1:100", "B:-:100"} << QVariant() << QStringList{};
        // An empty id matches nothing here, even though story A carries the same empty id.
        // Categories behave differently: there an empty id does match an empty one.
        QTest::newRow("a selected child without an id matches nothing")
            << QStringList{"A::100", "B:-:100"} << QVariant(QString()) << QStringList{};
        QTest::newRow("a child with no stories") << QStringList{"A:C2:100"} << c1 << QStringList{};
    }

    void myStoriesOfChild()
    {
        QFETCH(QStringList, stored);
        QFETCH(QVariant, childId);
        QFETCH(QStringList, shown);
        QCOMPARE(ids(StoryLists::myStoriesOfChild(storiesFrom(stored), optionalText(childId))), shown);
    }

    // ------------------------------------------------------------ a category's stories

    void storiesOfCategory_data()
    {
        QTest::addColumn<QVariant>("categoryId");
        QTest::addColumn<QStringList>("shown");
        // The order fields are 3, 1 and 2 in stored sequence, so sorting by them would give A1,
        // A2, A3 and fail this row.
        QTest::newRow("by id, in the library's order whatever their order field")
            << QVariant(QStringLiteral("animals")) << QStringList{"A3", "A1", "A2"};
        // Missing matches missing for categories, in contrast to My Stories, where no child gives
        // an empty list.
        QTest::newRow("a category without an id lists the stories without one")
            << QVariant() << QStringList{"none"};
        QTest::newRow("an empty id matches only an empty one") << QVariant(QString()) << QStringList{"empty"};
        QTest::newRow("letter case counts") << QVariant(QStringLiteral("Animals")) << QStringList{"upper"};
        QTest::newRow("an unknown category has none") << QVariant(QStringLiteral("ocean")) << QStringList{};
    }

    void storiesOfCategory()
    {
        QFETCH(QVariant, categoryId);
        QFETCH(QStringList, shown);
        // Holds one story for each special case: no category, an empty id, and an id differing
        // only in case. They are mixed in between the three "animals" stories, so filtering must
        // also keep the relative order.
        const QList<Story> library{libraryStory(QStringLiteral("A3"), QStringLiteral("animals"), 3),
                                   libraryStory(QStringLiteral("none"), std::nullopt),
                                   libraryStory(QStringLiteral("A1"), QStringLiteral("animals"), 1),
                                   libraryStory(QStringLiteral("upper"), QStringLiteral("Animals")),
                                   libraryStory(QStringLiteral("empty"), QString()),
                                   libraryStory(QStringLiteral("A2"), QStringLiteral("animals"), 2)};
        QCOMPARE(ids(StoryLists::storiesOfCategory(library, optionalText(categoryId))), shown);
    }

    // ------------------------------------------------------------------ My Stories tab

    void myStoriesFollowStoriesAccountAndChild()
    {
        signIn({child(QStringLiteral("C1"), QStringLiteral("Mia")), child(QStringLiteral("C2"), QStringLiteral("Leo"))},
               QStringLiteral("C1"));
        MyStoriesList list(m_content.get(), m_user.get());
        // The tester checks the model's row signals against its contents on every change for the
        // rest of this test, and reports a broken one as a test failure.
        QAbstractItemModelTester tester(list.stories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list.childId(), QStringLiteral("C1"));
        m_content->listenMyStories(QStringLiteral("U1"));
        QVERIFY(storeMyStories(storiesFrom({"m1:C1:100", "l1:C2:300", "m2:C1:200", "l2:C2:50"})));
        QCOMPARE(rowIds(list.stories()), (QStringList{"m2", "m1"}));

        // A story saved for Mia arrives in place, without a reset.
        QSignalSpy resets(list.stories(), &QAbstractItemModel::modelReset);
        // Both spies start after the first fill, so they count only the changes that follow.
        QSignalSpy inserts(list.stories(), &QAbstractItemModel::rowsInserted);
        QVERIFY(storeMyStories(storiesFrom({"m1:C1:100", "l1:C2:300", "m2:C1:200", "l2:C2:50", "m3:C1:150"})));
        QCOMPARE(rowIds(list.stories()), (QStringList{"m2", "m3", "m1"}));
        QCOMPARE(inserts.count(), 1);
        // rowsInserted carries parent, first and last. Date 150 falls between m2 with 200 and m1
        // with 100, so the new row must be row 1.
        QCOMPARE(inserts.first().at(1).toInt(), 1);

        // Switching the child switches the list.
        QSignalSpy childIds(&list, &MyStoriesList::childIdChanged);
        m_user->setSelectedChildAccountId(QStringLiteral("C2"));
        QCOMPARE(childIds.count(), 1);
        QCOMPARE(rowIds(list.stories()), (QStringList{"l1", "l2"}));

        // An account whose children no longer have the selected one shows nothing.
        m_user->setCurrentUser(account(QList<ChildAccount>{child(QStringLiteral("C1"))}));
        QCOMPARE(list.childId(), QString());
        QCOMPARE(list.count(), 0);
        QVERIFY(list.showsEmptyState());
        m_user->setCurrentUser(std::nullopt);
        QCOMPARE(list.count(), 0);
        // Covers the insertion, the switch of child, the changed account and the sign-out: all of
        // them have to be expressed as row changes. A reset would make a view lose its place.
        QCOMPARE(resets.count(), 0);
    }

    void myStoriesEmptyStateOnlyAfterLoading()
    {
        signIn({child(QStringLiteral("C1")), child(QStringLiteral("C2"))}, QStringLiteral("C1"));
        MyStoriesList list(m_content.get(), m_user.get());
        QSignalSpy changes(&list, &MyStoriesList::showsEmptyStateChanged);
        m_content->listenMyStories(QStringLiteral("U1"));
        // Loading: an empty area, no message.
        QVERIFY(m_content->isLoadingMyStories());
        QVERIFY(!list.showsEmptyState());
        QTRY_VERIFY(!m_content->isLoadingMyStories());
        QVERIFY2(list.showsEmptyState(), "no document: the empty state");
        // Stories of another child only: still empty.
        QVERIFY(storeMyStories(storiesFrom({"l1:C2:100"})));
        QVERIFY(list.showsEmptyState());
        // Listening again (the home screen shown again): no message while it loads.
        m_content->listenMyStories(QStringLiteral("U1"));
        // Nothing matches C1 at this point, so only the loading flag keeps the message hidden.
        QVERIFY(!list.showsEmptyState());
        QTRY_VERIFY(list.showsEmptyState());
        QVERIFY(storeMyStories(storiesFrom({"l1:C2:100", "m1:C1:100"})));
        QVERIFY(!list.showsEmptyState());
        QCOMPARE(list.count(), 1);
        // The checks after the first load see the state shown, hidden, shown and hidden again,
        // which takes at least four changes. It is a lower bound because the steps in between may
        // add more.
        QVERIFY(changes.count() >= 4);
    }

    // ------------------------------------------------------------- a category's screen

    void categoryDetailFiltersAndFollowsTheLibrary()
    {
        m_content->listenCategories();
        m_content->listenPublicStories();
        QVERIFY(storeLibrary({category(QStringLiteral("animals"), QStringLiteral("Animal Friends")),
                              category(std::nullopt, QStringLiteral("Loose"))},
                             {libraryStory(QStringLiteral("A2"), QStringLiteral("animals"), 2),
                              libraryStory(QStringLiteral("X"), std::nullopt),
                              libraryStory(QStringLiteral("A1"), QStringLiteral("animals"), 1)}));

        // Created after the library has loaded, so the first checks cover filling from data
        // already present, and the later ones cover following changes.
        CategoryDetail detail(m_content.get(), m_user.get());
        detail.setCategoryIdValue(QStringLiteral("animals"));
        QAbstractItemModelTester tester(detail.stories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(detail.name(), QStringLiteral("Animal Friends"));
        QCOMPARE(rowIds(detail.stories()), (QStringList{"A2", "A1"}));
        QVERIFY(!detail.showsEmptyState());
        const QUrl mail = detail.storyRequestMailURL();
        QCOMPARE(mail, Validators::newStoryRequestMailURL(m_content->categories().first()));
        // The subject is percent-encoded in the address, so it is decoded before looking for text
        // with spaces.
        QVERIFY(QUrl::fromPercentEncoding(mail.toEncoded())
                    .contains(QStringLiteral("Lumo App New Story Request for Animal Friends Category")));

        // A renamed category and a new story show at once.
        QVERIFY(storeLibrary({category(QStringLiteral("animals"), QStringLiteral("Animals")),
                              category(std::nullopt, QStringLiteral("Loose"))},
                             {libraryStory(QStringLiteral("A2"), QStringLiteral("animals"), 2),
                              libraryStory(QStringLiteral("A0"), QStringLiteral("animals"), 0),
                              libraryStory(QStringLiteral("X"), std::nullopt),
                              libraryStory(QStringLiteral("A1"), QStringLiteral("animals"), 1)}));
        QCOMPARE(detail.name(), QStringLiteral("Animals"));
        // A0 has order 0 but stays in second place, where it is stored.
        QCOMPARE(rowIds(detail.stories()), (QStringList{"A2", "A0", "A1"}));

        // A category without an id, from a link without one.
        detail.setCategoryIdValue(QVariant());
        QCOMPARE(detail.name(), QStringLiteral("Loose"));
        QCOMPARE(rowIds(detail.stories()), QStringList{"X"});

        // A category no longer in the library keeps its id and shows no name.
        detail.setCategoryIdValue(QStringLiteral("ocean"));
        QCOMPARE(detail.name(), QString());
        QCOMPARE(detail.count(), 0);
        QVERIFY(detail.showsEmptyState());
        // With no name to insert, the subject must stop after the general words, which is why this
        // checks the end of the address.
        QVERIFY(QUrl::fromPercentEncoding(detail.storyRequestMailURL().toEncoded())
                    .endsWith(QStringLiteral("subject=Lumo App New Story Request")));
    }

    void categoryDetailFromThePath()
    {
        Category pathCategory = category(QStringLiteral("moon"), QStringLiteral("Moon and Stars"));
        // The story at index 0 gives the test an index that is within the path but holds no
        // category.
        m_user->navigation()->setNavPath({NavPath::story(Story(), StoryCameFrom::home), NavPath::category(pathCategory)});
        m_content->listenCategories();
        m_content->listenPublicStories();
        QVERIFY(storeLibrary({category(QStringLiteral("moon"), QStringLiteral("Stored name"))},
                             {libraryStory(QStringLiteral("M1"), QStringLiteral("moon"))}));
        CategoryDetail detail(m_content.get(), m_user.get());
        detail.setNavPathIndex(1);
        // The path's record, not the stored one.
        QCOMPARE(detail.name(), QStringLiteral("Moon and Stars"));
        // The stories still come from the library, matched by the id "moon" of the path's
        // category.
        QCOMPARE(rowIds(detail.stories()), QStringList{"M1"});
        // An index that holds no category shows none.
        detail.setNavPathIndex(0);
        QCOMPARE(detail.name(), QString());
        QCOMPARE(rowIds(detail.stories()), QStringList{});
    }

    void categoryDetailEmptyStateOnlyAfterLoading()
    {
        CategoryDetail detail(m_content.get(), m_user.get());
        detail.setCategoryIdValue(QStringLiteral("animals"));
        m_content->listenPublicStories();
        QVERIFY(m_content->isLoadingStories());
        QVERIFY(!detail.showsEmptyState());
        QTRY_VERIFY(!m_content->isLoadingStories());
        QVERIFY2(detail.showsEmptyState(), "a missing library document reads as an empty one");
        // Categories are passed empty because this test never listens to them. The story still
        // shows, so the list depends on the category id alone and not on a stored category.
        QVERIFY(storeLibrary({}, {libraryStory(QStringLiteral("A1"), QStringLiteral("animals"))}));
        QVERIFY(!detail.showsEmptyState());
    }

    void otherAppsButtonsFlipTheFlag()
    {
        // Both screens flip the same flag, which lives in UserVM.
        CategoryDetail detail(m_content.get(), m_user.get());
        StoryLibrary library(m_content.get(), m_user.get());
        QVERIFY(!m_user->showRecommendedApps());
        detail.toggleRecommendedApps();
        QVERIFY(m_user->showRecommendedApps());
        // Put back to false because the next call toggles; from true it would switch the flag off.
        m_user->setShowRecommendedApps(false);
        library.toggleRecommendedApps();
        QVERIFY(m_user->showRecommendedApps());
    }

    // ---------------------------------------------------------------- Story Library tab

    void storyLibraryEmptyStateOnlyAfterLoading()
    {
        StoryLibrary library(m_content.get(), m_user.get());
        m_content->listenCategories();
        QVERIFY(!library.showsEmptyState());
        QTRY_VERIFY(!m_content->isLoadingCategories());
        QVERIFY(library.showsEmptyState());
        // Only the categories are listened to in this test, so the stories are passed empty for
        // the wait in storeLibrary to end.
        QVERIFY(storeLibrary({category(QStringLiteral("b"), QStringLiteral("B")), category(QStringLiteral("a"), QStringLiteral("A"))},
                             {}));
        QVERIFY(!library.showsEmptyState());
        // In stored order.
        QCOMPARE(rowIds(library.categoriesModel()), (QStringList{"b", "a"}));
    }

    void categoryRequestMail()
    {
        StoryLibrary library(m_content.get(), m_user.get());
        const QUrl mail = library.categoryRequestMailURL();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail, Validators::newCategoryRequestMailURL());
        QVERIFY(QUrl::fromPercentEncoding(mail.toEncoded()).endsWith(QStringLiteral("?subject=Lumo App New Category Request")));
    }

    // --------------------------------------------------------------- links and covers

    void rowsAndCardsOpenTheirPages()
    {
        HomeNavigation navigation;
        // Records the page and the parameter map of each request, which is all a link produces
        // here; no screen is opened.
        QSignalSpy links(&navigation, &HomeNavigation::linkRequested);
        QVERIFY(LibraryLinks::openStory(&navigation, QStringLiteral("S1"), int(StoryCameFrom::myStories)));
        QCOMPARE(links.count(), 1);
        QCOMPARE(links.at(0).at(0).value<HomeNavigation::LinkPage>(), HomeNavigation::LinkPage::Story);
        const QVariantMap story = links.at(0).at(1).toMap();
        QCOMPARE(story.value(QStringLiteral("storyId")).toString(), QStringLiteral("S1"));
        QCOMPARE(story.value(QStringLiteral("cameFrom")).toInt(), int(StoryCameFrom::myStories));

        // A row that only displays its story opens nothing.
        QVERIFY(!LibraryLinks::openStory(&navigation, QStringLiteral("S1"), int(StoryCameFrom::displayView)));
        // The count must stay at 1: returning false is not enough if a request was sent anyway.
        QCOMPARE(links.count(), 1);

        LibraryLinks::openCategory(&navigation, QStringLiteral("animals"));
        LibraryLinks::openCategory(&navigation, QVariant());
        QCOMPARE(links.count(), 3);
        QCOMPARE(links.at(1).at(0).value<HomeNavigation::LinkPage>(), HomeNavigation::LinkPage::Category);
        QCOMPARE(links.at(1).at(1).toMap().value(QStringLiteral("categoryId")).toString(), QStringLiteral("animals"));
        // The missing id must not turn into an empty string, since CategoryDetail treats an empty
        // variant as the category without an id.
        QVERIFY(links.at(2).at(1).toMap().value(QStringLiteral("categoryId")).isNull());
    }

    void coverAddresses_data()
    {
        // Addresses are variants because a record can lack one or hold another type, as the last
        // two rows do.
        QTest::addColumn<QVariant>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << QVariant(QStringLiteral("https://cdn.example.com/covers/a.png")) << true;
        QTest::newRow("http") << QVariant(QStringLiteral("http://cdn.example.com/a.png")) << true;
        // The scheme alone is not enough: with three slashes the host is empty and the address is
        // refused.
        QTest::newRow("http without a server") << QVariant(QStringLiteral("http:///a.png")) << false;
        QTest::newRow("a file elsewhere") << QVariant(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("inline data") << QVariant(QStringLiteral("data:image/png;base64,iVBORw0KGgo=")) << false;
        QTest::newRow("a resource") << QVariant(QStringLiteral("qrc:/Lumotales/Resources/Assets/main-BG.svg")) << false;
        QTest::newRow("script") << QVariant(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("no address") << QVariant(QStringLiteral("not an address")) << false;
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("a number") << QVariant(42) << false;
    }

    void coverAddresses()
    {
        QFETCH(QVariant, address);
        QFETCH(bool, loads);
        const QUrl url = LibraryLinks::coverAddress(address);
        QCOMPARE(!url.isEmpty(), loads);
        // An accepted address must come back unchanged, not merely non-empty.
        if (loads)
            QCOMPARE(url.toString(), address.toString());
    }

    void coverAddressesOfTheFileStore()
    {
        const QString stored = storeFile(m_backend->storage(), QStringLiteral("library/cover.png"));
        QVERIFY(!stored.isEmpty());
        // Addresses the file store hands out are accepted in addition to the web addresses in the
        // table above.
        QCOMPARE(LibraryLinks::coverAddress(stored), QUrl(stored));
        // A path that climbs out of the store is refused.
        const QString outside = stored.left(stored.lastIndexOf(u'/')) + QStringLiteral("/../../../settings.ini");
        QVERIFY(LibraryLinks::coverAddress(outside).isEmpty());
    }

    // ---------------------------------------------------------------- rounded covers

    void coversFillTheirBox_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QRectF>("crop");
        // The crop is in the picture's own coordinates. Filling 100x100 from 200x100 needs scale
        // 1, the larger of 0.5 and 1, so a 100 wide part is visible and starts at (200 - 100) / 2
        // = 50.
        QTest::newRow("wide into a square") << QSizeF(200, 100) << QSizeF(100, 100) << QRectF(50, 0, 100, 100);
        QTest::newRow("tall into a square") << QSizeF(100, 300) << QSizeF(50, 50) << QRectF(0, 100, 100, 100);
        // The scale is the larger of 100/300 and 50/300, so the full width shows. The visible
        // height is 50 * 3 = 150, starting at (300 - 150) / 2 = 75.
        QTest::newRow("square into a wide box") << QSizeF(300, 300) << QSizeF(100, 50) << QRectF(0, 75, 300, 150);
        QTest::newRow("the same shape") << QSizeF(40, 20) << QSizeF(400, 200) << QRectF(0, 0, 40, 20);
    }

    void coversFillTheirBox()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, box);
        QFETCH(QRectF, crop);
        QCOMPARE(RoundedPicture::cropRect(picture, box), crop);
        // QSizeF() has negative sides, as for a picture not there yet, and must give an empty crop
        // instead of a meaningless scale.
        QVERIFY(RoundedPicture::cropRect(QSizeF(), box).isEmpty());
    }

    void roundedOutline()
    {
        const QSizeF box(100, 100);
        // With no corner flagged the radius is ignored. The points run from the top left through
        // top right and bottom right to bottom left, one per corner.
        const QList<QPointF> square = RoundedPicture::outline(box, 5, {}, 8);
        QCOMPARE(square, (QList<QPointF>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
        const QList<QPointF> left =
            RoundedPicture::outline(box, 5, RoundedPicture::TopLeft | RoundedPicture::BottomLeft, 8);
        // A rounded corner of 8 steps has 9 points, counting both ends of its arc, and a square
        // corner has one, which makes 20 in all.
        QCOMPARE(left.size(), 2 * 9 + 2);
        QVERIFY(!left.contains(QPointF(0, 0)));
        QVERIFY(!left.contains(QPointF(0, 100)));
        QVERIFY(left.contains(QPointF(100, 0)));
        // The tolerance of 1e-9 allows for rounding in the arc points. For the top left corner the
        // circle has its centre at (5, 5) and radius 5.
        for (const QPointF &p : left) {
            QVERIFY(p.x() >= -1e-9 && p.x() <= 100 + 1e-9 && p.y() >= -1e-9 && p.y() <= 100 + 1e-9);
            // The rounded corners keep to their circles.
            if (p.x() < 5 && p.y() < 5)
                QVERIFY(qAbs(std::hypot(p.x() - 5, p.y() - 5) - 5) < 1e-9);
        }
        // A radius larger than half the side makes a circle of the side.
        const QList<QPointF> round = RoundedPicture::outline(QSizeF(10, 20), 50, RoundedPicture::AllCorners, 4);
        for (const QPointF &p : round)
            QVERIFY(p.x() >= -1e-9 && p.x() <= 10 + 1e-9);
    }
};

// Supplies main with an application object, which the event loop waits in these tests rely on.
QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
