#include "Models/Records.h"

#include <QRegularExpression>
#include <QTest>

using cloud::Map;
using cloud::Timestamp;
using cloud::Value;

namespace {

QStringList keys(const Map &m)
{
    return m.keys();
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

Story fullStory()
{
    Story s;
    s.id = QStringLiteral("S1");
    s.childId = QStringLiteral("C1");
    s.parentStoryId = QStringLiteral("P1");
    s.name = QStringLiteral("The Sleepy Moon");
    s.order = 9007199254740993LL; // not representable as a double
    s.storyText = QStringLiteral("Once upon a time…");
    s.imageURL = QStringLiteral("https://example.org/i.jpeg");
    s.audioURL = QStringLiteral("https://example.org/a.mp3");
    s.categoryId = QStringLiteral("customGeneratedStories");
    s.categoryName = QStringLiteral("Custom Generated");
    s.storyTypeKey = 1;
    s.languageKey = 5;
    s.languageCode = QStringLiteral("fr");
    s.languageName = QStringLiteral("French");
    s.createdDate = Timestamp(1700000000123);
    s.updatedDate = Timestamp(1700000000456);
    return s;
}

ChildAccount fullChild()
{
    ChildAccount c;
    c.id = QStringLiteral("C1");
    c.name = QStringLiteral("Mia");
    c.genderKey = 1;
    c.profilePicKey = 4;
    c.createdDate = Timestamp(1);
    c.updatedDate = Timestamp(2);
    return c;
}

UserAccount fullAccount()
{
    UserAccount a;
    a.id = QStringLiteral("UID1");
    a.uid = QStringLiteral("UID1");
    a.providerKey = 1;
    a.providerName = QStringLiteral("emailAndPassword");
    a.name = QStringLiteral("Ada");
    a.email = QStringLiteral("ada@example.org");
    a.fcmToken = QStringLiteral("tok");
    a.profilePictureUrl = QStringLiteral("https://example.org/p.png");
    a.children = QList<ChildAccount>{fullChild(), ChildAccount::create()};
    a.storyLanguageKey = 5;
    a.storyLanguageCode = QStringLiteral("fr");
    a.storyLanguageName = QStringLiteral("French");
    a.createdDate = Timestamp::now();
    a.updatedDate = Timestamp(5);
    return a;
}

Category fullCategory()
{
    Category c;
    c.id = QStringLiteral("K1");
    c.name = QStringLiteral("Animals & Friends");
    c.order = 2;
    c.imageURL = QStringLiteral("https://example.org/k.png");
    c.createdDate = Timestamp(10);
    c.updatedDate = Timestamp(11);
    return c;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripsKeepEveryField()
    {
        const Story story = fullStory();
        const Map storyMap = codec::encode(story);
        QCOMPARE(sorted(keys(storyMap)),
                 sorted({"id", "childId", "parentStoryId", "name", "order", "storyText", "imageURL", "audioURL",
                         "categoryId", "categoryName", "storyTypeKey", "languageKey", "languageCode", "languageName",
                         "createdDate", "updatedDate"}));
        QVERIFY(storyMap.value("order").isInteger());
        QCOMPARE(storyMap.value("order").toInteger(), 9007199254740993LL);
        QVERIFY(storyMap.value("createdDate").isTimestamp());
        QCOMPARE(codec::decode<Story>(storyMap), story);

        const StoryGroup group = StoryGroup::create(QList<Story>{story, Story::create()});
        const Map groupMap = codec::encode(group);
        QCOMPARE(sorted(keys(groupMap)), sorted({"id", "stories"}));
        QCOMPARE(codec::decode<StoryGroup>(groupMap), group);

        CategoryGroup categories = CategoryGroup::create(QList<Category>{fullCategory()});
        categories.updatedDate = Timestamp(99);
        const Map categoriesMap = codec::encode(categories);
        QCOMPARE(sorted(keys(categoriesMap)), sorted({"id", "categories", "updatedDate"}));
        QCOMPARE(sorted(keys(categoriesMap.value("categories").toList().first().toMap())),
                 sorted({"id", "name", "order", "imageURL", "createdDate", "updatedDate"}));
        QCOMPARE(codec::decode<CategoryGroup>(categoriesMap), categories);

        const UserAccount account = fullAccount();
        const Map accountMap = codec::encode(account);
        QCOMPARE(sorted(keys(accountMap)),
                 sorted({"uid", "providerKey", "providerName", "name", "email", "fcmToken", "profilePictureUrl",
                         "children", "storyLanguageKey", "storyLanguageCode", "storyLanguageName", "createdDate",
                         "updatedDate"}));
        QCOMPARE(sorted(keys(accountMap.value("children").toList().first().toMap())),
                 sorted({"id", "name", "genderKey", "profilePicKey", "createdDate", "updatedDate"}));
        // The id comes from the document, not from the stored map.
        const auto decoded = codec::decode<UserAccount>(accountMap, QStringLiteral("UID1"));
        QCOMPARE(decoded, account);
    }

    void encodingLeavesAbsentFieldsOut()
    {
        UserAccount a;
        a.id = QStringLiteral("X");
        a.uid = QStringLiteral("U");
        a.email = QStringLiteral("e@x.org");
        a.createdDate = Timestamp(3);
        QCOMPARE(sorted(keys(codec::encode(a))), sorted({"uid", "email", "createdDate"}));

        UserAccount fresh = UserAccount::create();
        fresh.uid = QStringLiteral("U");
        fresh.email = QStringLiteral("e@x.org");
        fresh.createdDate = Timestamp(3);
        const Map freshMap = codec::encode(fresh);
        QCOMPARE(sorted(keys(freshMap)), sorted({"uid", "email", "createdDate", "children"}));
        QCOMPARE(freshMap.value("children"), Value(cloud::List()));

        Story s;
        s.id = QStringLiteral("A");
        s.name = QStringLiteral("B");
        QCOMPARE(sorted(keys(codec::encode(s))), sorted({"id", "name"}));
    }

    void decodingReadsMissingAndNullAsAbsent()
    {
        const auto account = codec::decode<UserAccount>(Map{{"name", "Ada"}, {"email", nullptr}}, QStringLiteral("D"));
        QVERIFY(account);
        QCOMPARE(account->id, QStringLiteral("D"));
        QVERIFY(!account->uid);
        QVERIFY(!account->email);
        QVERIFY(!account->children); // not an empty list

        const auto child = codec::decode<ChildAccount>(Map{{"name", "Leo"}});
        QVERIFY(child);
        QVERIFY(!child->id && !child->genderKey && !child->profilePicKey && !child->createdDate && !child->updatedDate);

        const auto emptyStories = codec::decode<StoryGroup>(Map{{"stories", cloud::List()}});
        QVERIFY(emptyStories);
        QVERIFY(!emptyStories->id);
        QCOMPARE(emptyStories->stories, QList<Story>());
        QVERIFY(!emptyStories->updatedDate);
        QCOMPARE(codec::decode<StoryGroup>(Map()), StoryGroup());

        const auto story = codec::decode<Story>(Map{{"name", "N"}});
        QVERIFY(story && !story->id && !story->storyTypeKey);
    }

    void decodingIgnoresUnknownKeysAndWritingDropsThem()
    {
        const Map stored{{"stories", cloud::List{Map{{"id", "1"}, {"name", "N"}, {"extra", true}}}}};
        const auto group = codec::decode<StoryGroup>(stored);
        QVERIFY(group);
        const Map rewritten = codec::encode(*group);
        QCOMPARE(sorted(keys(rewritten.value("stories").toList().first().toMap())), sorted({"id", "name"}));
    }

    void decodingFailsOnWrongTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Map>("stored");

        auto accountWithChild = [](const Map &child) { return Map{{"name", "A"}, {"children", cloud::List{Map{{"id", "1"}}, child}}}; };
        auto groupWithStory = [](const Map &story) { return Map{{"stories", cloud::List{Map{{"id", "1"}}, story}}}; };

        QTest::newRow("child genderKey as text") << "account" << accountWithChild(Map{{"genderKey", "1"}});
        QTest::newRow("children not a list") << "account" << Map{{"children", Map()}};
        QTest::newRow("account name as number") << "account" << Map{{"name", 42}};
        QTest::newRow("account createdDate as text") << "account" << Map{{"createdDate", "2024-01-01"}};
        QTest::newRow("story order as text") << "group" << groupWithStory(Map{{"order", "3"}});
        QTest::newRow("story createdDate as number") << "group" << groupWithStory(Map{{"createdDate", 1700000000}});
        QTest::newRow("story name as number") << "group" << groupWithStory(Map{{"name", 3.5}});
        QTest::newRow("story order as fraction") << "group" << groupWithStory(Map{{"order", 1.5}});
        QTest::newRow("story element not a map") << "group" << Map{{"stories", cloud::List{Value("x")}}};
        QTest::newRow("stories not a list") << "group" << Map{{"stories", "x"}};
        QTest::newRow("category id as bool") << "categories" << Map{{"categories", cloud::List{Map{{"id", true}}}}};
    }

    void decodingFailsOnWrongTypes()
    {
        QFETCH(QString, kind);
        QFETCH(Map, stored);
        if (kind == "account")
            QVERIFY(!codec::decode<UserAccount>(stored, QStringLiteral("D")));
        else if (kind == "group")
            QVERIFY(!codec::decode<StoryGroup>(stored));
        else
            QVERIFY(!codec::decode<CategoryGroup>(stored));
    }

    void newRecordsCarryTheirStartValues()
    {
        static const QRegularExpression upperUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        const Story s = Story::create();
        QVERIFY(upperUuid.match(*s.id).hasMatch());
        QCOMPARE(s.storyTypeKey, 0);
        QVERIFY(upperUuid.match(*Category::create().id).hasMatch());
        QVERIFY(Story::create().id != Story::create().id);
        QCOMPARE(StoryGroup::create(QList<Story>()).id, QStringLiteral("publicStoryGroup"));
        QCOMPARE(CategoryGroup::create().id, QStringLiteral("categoryGroup"));
        const ChildAccount c = ChildAccount::create();
        QVERIFY(upperUuid.match(*c.id).hasMatch());
        QCOMPARE(c.genderKey, 0);
        QCOMPARE(c.profilePicKey, 1);
        QCOMPARE(UserAccount::create().children, QList<ChildAccount>());
    }

    void equalityAndHashCoverEveryFieldInOrder()
    {
        const Story a = fullStory();
        Story b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.updatedDate = Timestamp(a.updatedDate->msecsSinceEpoch() + 1);
        QVERIFY(a != b);

        UserAccount x = fullAccount();
        UserAccount y = x;
        QCOMPARE(qHash(x), qHash(y));
        (*y.children)[0].updatedDate = Timestamp(777);
        QVERIFY(x != y);
        y = x;
        std::swap((*y.children)[0], (*y.children)[1]);
        QVERIFY(x != y);

        const StoryGroup g1 = StoryGroup::create(QList<Story>{fullStory(), Story::create()});
        StoryGroup g2 = g1;
        std::swap((*g2.stories)[0], (*g2.stories)[1]);
        QVERIFY(g1 != g2);

        // Absent differs from an empty text.
        Story e1, e2;
        e2.name = QString();
        QVERIFY(e1 != e2);
        QVERIFY(qHash(e1) != qHash(e2));
    }

    void computedValues_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<qint64>>("key");
        QTest::addColumn<StoryLanguage>("expected");
        QTest::newRow("code wins") << std::optional<QString>("fr") << std::optional<qint64>(1) << StoryLanguage::french;
        QTest::newRow("code is exact") << std::optional<QString>("FR") << std::optional<qint64>(1) << StoryLanguage::spanish;
        QTest::newRow("key only") << std::optional<QString>() << std::optional<qint64>(15) << StoryLanguage::ukrainian;
        QTest::newRow("key out of range") << std::optional<QString>() << std::optional<qint64>(16) << StoryLanguage::english;
        QTest::newRow("neither") << std::optional<QString>() << std::optional<qint64>() << StoryLanguage::english;
        QTest::newRow("unknown code, no key") << std::optional<QString>("xx") << std::optional<qint64>() << StoryLanguage::english;
    }

    void computedValues()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<qint64>, key);
        QFETCH(StoryLanguage, expected);
        UserAccount a;
        a.storyLanguageCode = code;
        a.storyLanguageKey = key;
        QCOMPARE(a.storyLanguage(), expected);
    }

    void childPictureAndGender()
    {
        const QList<std::pair<std::optional<qint64>, QString>> cases{
            {1, "profilePic1"}, {0, "profilePic1"}, {7, "profilePic1"}, {-1, "profilePic1"}, {std::nullopt, "profilePic1"},
            {2, "profilePic2"}, {5, "profilePic5"}, {6, "profilePic6"}};
        for (const auto &[key, name] : cases) {
            ChildAccount c;
            c.profilePicKey = key;
            QCOMPARE(c.profilePicture().name(), name);
        }
        ChildAccount c;
        c.genderKey = 2;
        QCOMPARE(c.gender(), ChildGender::boy);
        c.genderKey = 1;
        QCOMPARE(c.gender(), ChildGender::girl);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
