/*
 * Checks the mail, store and web links that Validators builds from AppConfig settings, mostly as
 * exact encoded strings. The first slot fills the settings that the later slots share, so expected
 * values such as the recipient and the store id depend on it having run. Qt Test runs the slots in
 * declaration order, and the two slots that change a setting put the old value back at their end.
 * Mail links are also parsed back into query fields, to show that encoding keeps the text intact.
 */
#include "Auth/Validators.h"
#include "Services/AppConfig.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// Compares links in their wire form, since other string forms of a QUrl may show escapes decoded.
// The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
QString encoded(const QUrl &url)
{
    return QString::fromLatin1(url.toEncoded());
}

// The returned optional always holds a category; only the name inside may be absent. This lets the
// rows tell a missing category from a category without a name.
std::optional<Category> categoryNamed(const std::optional<QString> &name)
{
    Category c = Category::create();
    c.name = name;
    return c;
}

} // namespace

class TestValidators : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in this slot makes Qt Test skip the test slots, so none runs without the
        // settings below.
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDir(m_dir.path());
        // The contact mail test expects this exact version in its body.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0"));
        AppConfig::set(AppConfig::contactEmail, QStringLiteral("team@example.com"));
        AppConfig::set(AppConfig::appStoreHost, QStringLiteral("apps.apple.com"));
        AppConfig::set(AppConfig::appStoreId, QStringLiteral("123456789"));
        AppConfig::set(AppConfig::appStoreSlug, QStringLiteral("lumo-stories"));
        AppConfig::set(AppConfig::webSiteUrl, QStringLiteral("https://maker.example"));
        AppConfig::set(AppConfig::showcaseHost, QStringLiteral("apps.maker.example"));
        AppConfig::set(AppConfig::showcasePathWord, QStringLiteral("ourapps"));
    }

    void contactMail()
    {
        const QUrl url = Validators::contactMailURL();
        QVERIFY(url.isValid());
        const QString prefix = QStringLiteral(
            "mailto:team@example.com?subject=Contact%20-%20Lumotales&body=%0A%0A%0A%0A%0A--------------------%0A"
            "Lumotales%0AVersion:%202.0.0%0A");
        // Only the start is compared, because the text after the last line break depends on the
        // system running the test.
        QVERIFY2(encoded(url).startsWith(prefix), qPrintable(encoded(url)));

        const QUrlQuery query(url);
        // Exactly subject and body: a bare ampersand in either value would split it and raise this
        // count.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Contact - Lumotales"));
        const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        const QStringList lines = body.split(u'\n');
        // Five leading line breaks give five empty strings, then come the dashes, the name, the
        // version and the system line: 5 + 4 = 9.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.mid(0, 5), QStringList(5, QString()));
        QCOMPARE(lines.at(5), QStringLiteral("--------------------"));
        QCOMPARE(lines.at(6), QStringLiteral("Lumotales"));
        QCOMPARE(lines.at(7), QStringLiteral("Version: 2.0.0"));
        QVERIFY(lines.at(8).endsWith(u' ' + QSysInfo::productVersion()));
        // One is added for the space, so some text must stand before it; a bare version number
        // would fail.
        QVERIFY(lines.at(8).size() > QSysInfo::productVersion().size() + 1);
    }

    // Supplies the rows for newStoryRequest, which runs once per row. Values must be streamed in
    // the order and with the types of the columns.
    void newStoryRequest_data()
    {
        QTest::addColumn<std::optional<Category>>("category");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("subject");

        const QString plain = QStringLiteral("mailto:team@example.com?subject=Lumo%20App%20New%20Story%20Request");
        // The first three rows expect the same link: no category, no name and an empty name all
        // leave out the "for ... Category" part.
        QTest::newRow("no category") << std::optional<Category>() << plain << "Lumo App New Story Request";
        QTest::newRow("name absent") << categoryNamed(std::nullopt) << plain << "Lumo App New Story Request";
        QTest::newRow("name empty") << categoryNamed(QString()) << plain << "Lumo App New Story Request";
        QTest::newRow("Animals") << categoryNamed(QStringLiteral("Animals"))
                                 << plain + QStringLiteral("%20for%20Animals%20Category")
                                 << "Lumo App New Story Request for Animals Category";
        // The name is not trimmed: its own blank joins the one from the surrounding text, giving
        // two %20 on each side.
        QTest::newRow("blanks kept") << categoryNamed(QStringLiteral(" Sea "))
                                     << plain + QStringLiteral("%20for%20%20Sea%20%20Category")
                                     << "Lumo App New Story Request for  Sea  Category";
        // Left bare, the ampersands would start new query fields, one of them a cc. They must
        // appear as %26 and the equals sign as %3D, while the at sign may stay as it is.
        QTest::newRow("ampersand and equals")
            << categoryNamed(QStringLiteral("Tom & Jerry&cc=evil@example.com"))
            << plain + QStringLiteral("%20for%20Tom%20%26%20Jerry%26cc%3Devil@example.com%20Category")
            << "Lumo App New Story Request for Tom & Jerry&cc=evil@example.com Category";
        // A bare # would end the query and begin the fragment, and a bare % would be read as the
        // start of an escape, so they become %23 and %25.
        QTest::newRow("question and plus") << categoryNamed(QStringLiteral("Q?A+B #1 100%"))
                                           << plain + QStringLiteral("%20for%20Q%3FA%2BB%20%231%20100%25%20Category")
                                           << "Lumo App New Story Request for Q?A+B #1 100% Category";
        // The accented letter is escaped as its two UTF-8 bytes, C3 and A9.
        QTest::newRow("non-ascii") << categoryNamed(QStringLiteral("Fées"))
                                   << plain + QStringLiteral("%20for%20F%C3%A9es%20Category")
                                   << "Lumo App New Story Request for Fées Category";
    }
    void newStoryRequest()
    {
        QFETCH(std::optional<Category>, category);
        QFETCH(QString, link);
        QFETCH(QString, subject);

        const QUrl url = Validators::newStoryRequestMailURL(category);
        QCOMPARE(encoded(url), link);
        // The name can neither end the subject nor add a field or a recipient.
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
        QCOMPARE(url.path(), QStringLiteral("team@example.com"));
    }

    void newCategoryRequest()
    {
        QCOMPARE(encoded(Validators::newCategoryRequestMailURL()),
                 QStringLiteral("mailto:team@example.com?subject=Lumo%20App%20New%20Category%20Request"));
    }

    void qmlFrontGivesTheSameLinks()
    {
        OutgoingLinks links;
        // An empty string from the QML side must give the same link as calling Validators with no
        // category.
        QCOMPARE(links.newStoryRequestMailURL(QString()), Validators::newStoryRequestMailURL());
        QCOMPARE(links.newStoryRequestMailURL(QStringLiteral("Animals")),
                 Validators::newStoryRequestMailURL(categoryNamed(QStringLiteral("Animals"))));
        QCOMPARE(links.contactMailURL(), Validators::contactMailURL());
        QCOMPARE(links.termsOfUseURL(), Validators::termsOfUseURL());
    }

    void fixedLinks()
    {
        QCOMPARE(encoded(Validators::appStoreURL()), QStringLiteral("https://apps.apple.com/us/app/id123456789"));
        QCOMPARE(encoded(Validators::writeReviewURL()),
                 QStringLiteral("itms-apps://apps.apple.com/us/app/lumo-stories/id123456789?action=write-review"));
        QCOMPARE(encoded(Validators::termsOfUseURL()), QStringLiteral("https://maker.example/pages/legal/terms-of-use/"));
        QCOMPARE(encoded(Validators::privacyPolicyURL()),
                 QStringLiteral("https://maker.example/pages/legal/privacy-policy/"));
        QCOMPARE(encoded(Validators::recommendedAppsURL()), QStringLiteral("https://apps.maker.example/ourapps/index.html"));
    }

    void fixedLinksAreBuiltOnce()
    {
        const QUrl before = Validators::appStoreURL();
        AppConfig::set(AppConfig::appStoreId, QStringLiteral("999"));
        // The store link keeps the old id although the setting now says 999.
        QCOMPARE(Validators::appStoreURL(), before);
        // The path excludes the query, so its last segment is just the id. This link is not
        // requested earlier in this slot, so the check counts on it having been built before the
        // setting changed, as fixedLinks does.
        QCOMPARE(Validators::writeReviewURL().path().section(u'/', -1), QStringLiteral("id123456789"));
        AppConfig::set(AppConfig::appStoreId, QStringLiteral("123456789"));
    }

    // Unlike the store links, mail links read the contact address on every call, so a changed
    // setting shows at once.
    void mailLinkFollowsTheContactSetting()
    {
        AppConfig::set(AppConfig::contactEmail, QStringLiteral("help@example.org"));
        QCOMPARE(encoded(Validators::newCategoryRequestMailURL()),
                 QStringLiteral("mailto:help@example.org?subject=Lumo%20App%20New%20Category%20Request"));
        AppConfig::set(AppConfig::contactEmail, QStringLiteral("team@example.com"));
    }
};

// Supplies a main with a QCoreApplication and no GUI. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestValidators)
#include "tst_validators.moc"
