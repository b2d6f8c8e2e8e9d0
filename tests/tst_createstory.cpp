// The Create Story tab's rules: the prompt texts, the suggestions, the daily allowance and
// what follows a request (against the story backend double and the embedded backend), the
// language picker, the loading screen's steps and jokes, and the keyboard height.

#include "StoryGenTestSupport.h"

#include "Components/AssetCatalogue.h"
#include "Components/Contrast.h"
#include "CreateStory/CreateStoryController.h"
#include "Models/AssetSymbols.h"
#include "CreateStory/Joke.h"
#include "CreateStory/PromptSuggestion.h"
#include "CreateStory/StoryAllowance.h"
#include "CreateStory/StoryGenLoadingState.h"
#include "CreateStory/StoryLanguagePickerState.h"
#include "CreateStory/StoryPrompt.h"
#include "Models/StoryLanguage.h"
#include "Shell/KeyboardHeight.h"
#include "UserVM.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"

#include <QElapsedTimer>
#include <QInputMethod>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <set>

// Drives the Create Story tab's logic without its screens. Fixture joins a user model, a story
// generator that talks to backend doubles and the controller over both; a test taps through the
// controller, waits until the generator is idle and reads back counters, navigation path, popup
// and requests. Pure rules, such as prompt texts and keyboard geometry, are checked from data
// tables through static functions. The clock is a shared source fixed to `today`, so a test that
// replaces it puts it back. Requests run asynchronously, so a check that nothing started first
// waits a moment. The macro keeps the statically linked QML plugin in the program.
Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

using namespace storygen;

namespace {

// Set once at program start and used as the stored date that counts as the current day.
// requestCountsForTheDayOfTheTap writes the same day out as 1 March 2026, so the two have to
// change together.
const QString today = World::today();

// The arguments are variants so that a data row can leave a field out. In Qt 6 a variant holding a
// null QString is not itself null: QVariant() leaves the name unset, while QVariant(QString())
// sets an empty one, and the prompt texts differ between the two.
std::optional<ChildAccount> makeChild(const QVariant &name, const QVariant &genderKey, const QString &id = QStringLiteral("C1"))
{
    ChildAccount c;
    c.id = id;
    if (!name.isNull())
        c.name = name.toString();
    if (!genderKey.isNull())
        c.genderKey = genderKey.toLongLong();
    return c;
}

// What a StyledText or HTML label shows, with its non-breaking spaces read as blanks.
QString shownText(const QString &styled)
{
    // Rendering the label decodes entities and drops tags, so what comes back is what a reader
    // would see, not the markup.
    QTextDocument document;
    document.setHtml(styled);
    return document.toPlainText().replace(QChar(0x00A0), u' ');
}

// Whether the characters of `run` inside the shown label are bold.
bool isShownBold(const QString &styled, const QString &run)
{
    QTextDocument document;
    document.setHtml(styled);
    // The replacement swaps one character for one, so an index into this text is also a cursor
    // position in the document.
    const qsizetype at = document.toPlainText().replace(QChar(0x00A0), u' ').indexOf(run);
    if (at < 0)
        return false;
    QTextCursor cursor(&document);
    // charFormat() describes the character before the cursor. Position at + 1 therefore reads the
    // first character of the run; at itself would read the one in front of it, which is outside
    // the name.
    cursor.setPosition(int(at + 1));
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

// The tab's world: the story generation world, stored settings in a temporary file, the
// shared user model, an online story generator and the tab's controller.
class Fixture
{
public:
    // `typed` is the prompt the generator starts with. Tests about suggestions pass an empty one,
    // because suggestions are offered only while the prompt is blank.
    explicit Fixture(const QString &typed = QStringLiteral("loves the moon."))
    {
        // The shared settings move to the temporary file before anything else is built, since the
        // controller below keeps working with what UserDefaults::shared() returns at this point.
        UserDefaults::resetShared(m_settings.filePath(QStringLiteral("settings.ini")));
        userVM = std::make_unique<UserVM>();
        UserVM::setShared(userVM.get());
        generator = world.makeModel(typed);
        controller = std::make_unique<CreateStoryController>(userVM.get(), generator.get(), UserDefaults::shared());
    }
    // Takes things down against the order of building: the controller goes before the generator
    // and the user model it was given, and the shared pointer is cleared before the model is
    // deleted, so it does not dangle.
    ~Fixture()
    {
        controller.reset();
        generator.reset();
        UserVM::setShared(nullptr);
        userVM.reset();
    }

    UserDefaults *defaults() const { return UserDefaults::shared(); }

    // An account with two children, C1 (Ava, a girl) selected.
    void signIn(const QString &selected = QStringLiteral("C1"))
    {
        // Leo stands in front of C1, so code that took the first child instead of the one with the
        // stored id would be noticed. An id that no child has, such as C9, gives an account
        // without a selected child.
        UserAccount user = account();
        user.children = QList<ChildAccount>{*makeChild(QStringLiteral("Leo"), 0, QStringLiteral("C0")), child()};
        userVM->setCurrentUser(user);
        defaults()->setSelectedChildAccountId(selected);
    }
    void setCounters(const StoryGenCounters &counters) { StoryAllowance::write(*defaults(), counters); }
    StoryGenCounters counters() const { return StoryAllowance::read(*defaults()); }
    // Counts the calls of the story script alone, so it tells how many requests really left the
    // generator.
    int storyRequests() { return int(world.server().requests(StoryBackendDouble::Script::story).size()); }
    // Waits until the running request has ended.
    bool waitForEnd()
    {
        // Before a request has begun both flags may still be false and the wait would end at once.
        // Callers therefore first wait for a sign of the start, such as isLoading(), a held upload
        // or a counted story request.
        return QTest::qWaitFor([&] { return !generator->isStoryRequestRunning() && !generator->isLoading(); }, 10000);
    }

    // Declared first and so destroyed after the models that use its services.
    World world;
    std::unique_ptr<UserVM> userVM;
    std::unique_ptr<StoryGeneratorVM> generator;
    std::unique_ptr<CreateStoryController> controller;

private:
    QTemporaryDir m_settings;
};

} // namespace

// A slot whose name ends in _data fills the table for the slot named without it, which Qt Test
// runs once per row. Tests that need services build their own Fixture or Backend on the stack, so
// accounts, counters and settings do not leak from one test or row into the next.
class TestCreateStory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- the prompt texts

    void promptTexts_data()
    {
        // The first five columns are input; the last four are expected texts that QTEST looks up
        // by name. A bare literal streamed into a row is stored as a QString, which is why those
        // columns have that type.
        QTest::addColumn<bool>("personalised");
        QTest::addColumn<bool>("hasChild");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("genderKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("promptLabel");
        QTest::addColumn<QString>("personalizeLabel");

        // With the switch off the child does not touch the prompt, yet the switch's own label
        // still names her. The typed text loses its outer blanks and line break before it is
        // joined to the prefix with one blank.
        QTest::newRow("plain") << false << true << QVariant(QStringLiteral("Ava")) << QVariant(1)
                               << QStringLiteral("  a brave penguin who wants to fly.\n")
                               << "Create a story about" << "Create a story about a brave penguin who wants to fly."
                               << "Create a story about..." << "Personalize this story to Ava";
        // Key 1 gives "a girl". The next rows show that 0, a missing key and an unknown 2 all give
        // "a boy".
        QTest::newRow("personalised girl") << true << true << QVariant(QStringLiteral("Ava")) << QVariant(1)
                                           << QStringLiteral("loves to built robots.")
                                           << "Create a story about a girl named Ava who"
                                           << "Create a story about a girl named Ava who loves to built robots."
                                           << "Create a story about a girl named Ava who..." << "Personalize this story to Ava";
        QTest::newRow("personalised boy") << true << true << QVariant(QStringLiteral("Leo")) << QVariant(0)
                                          << QStringLiteral("dreams of flying with dragons.")
                                          << "Create a story about a boy named Leo who"
                                          << "Create a story about a boy named Leo who dreams of flying with dragons."
                                          << "Create a story about a boy named Leo who..." << "Personalize this story to Leo";
        QTest::newRow("gender missing is a boy") << true << true << QVariant(QStringLiteral("Max")) << QVariant()
                                                 << QStringLiteral("x") << "Create a story about a boy named Max who"
                                                 << "Create a story about a boy named Max who x"
                                                 << "Create a story about a boy named Max who..." << "Personalize this story to Max";
        QTest::newRow("gender 2 is a boy") << true << true << QVariant(QStringLiteral("Max")) << QVariant(2)
                                           << QStringLiteral("x") << "Create a story about a boy named Max who"
                                           << "Create a story about a boy named Max who x"
                                           << "Create a story about a boy named Max who..." << "Personalize this story to Max";
        // Without a child both parts fall back: "a child" takes the place of boy or girl, and
        // Kevin the place of the name.
        QTest::newRow("no child") << true << false << QVariant() << QVariant() << QStringLiteral("x")
                                  << "Create a story about a child named Kevin who"
                                  << "Create a story about a child named Kevin who x"
                                  << "Create a story about a child named Kevin who..." << "Personalize this story to Kevin";
        // Only the name falls back here; the key still decides, so it reads "a girl named Kevin"
        // and not "a child named Kevin".
        QTest::newRow("child without a name") << true << true << QVariant() << QVariant(1) << QStringLiteral("x")
                                              << "Create a story about a girl named Kevin who"
                                              << "Create a story about a girl named Kevin who x"
                                              << "Create a story about a girl named Kevin who..."
                                              << "Personalize this story to Kevin";
        // An empty name is present, so Kevin does not step in. The text keeps the blanks on both
        // sides of the name, which leaves two in a row before "who".
        QTest::newRow("empty name stays empty") << true << true << QVariant(QString()) << QVariant(1) << QStringLiteral("x")
                                                << "Create a story about a girl named  who"
                                                << "Create a story about a girl named  who x"
                                                << "Create a story about a girl named  who..."
                                                << "Personalize this story to ";
        // The typed text trims to nothing, but the blank that joins it to the prefix stays, so the
        // prompt ends in "about ".
        QTest::newRow("blank prompt") << false << true << QVariant(QStringLiteral("Ava")) << QVariant(1)
                                      << QStringLiteral("  \n\t ") << "Create a story about" << "Create a story about "
                                      << "Create a story about..." << "Personalize this story to Ava";
        // Trimming works on the ends alone: the break between "lines" and "of" survives.
        QTest::newRow("line breaks inside stay") << false << false << QVariant() << QVariant()
                                                 << QStringLiteral("\n two lines\nof text \n")
                                                 << "Create a story about" << "Create a story about two lines\nof text"
                                                 << "Create a story about..." << "Personalize this story to Kevin";
        // Turning the switch off changes the prefix but not the text already typed, so a
        // suggestion made for a child follows the general opening unchanged.
        QTest::newRow("child suggestion after the switch went off")
            << false << true << QVariant(QStringLiteral("Ava")) << QVariant(1) << QStringLiteral("loves to built robots.")
            << "Create a story about" << "Create a story about loves to built robots." << "Create a story about..."
            << "Personalize this story to Ava";
    }

    void promptTexts()
    {
        QFETCH(bool, personalised);
        QFETCH(bool, hasChild);
        QFETCH(QVariant, name);
        QFETCH(QVariant, genderKey);
        QFETCH(QString, typed);
        // No child at all differs from a child with nothing filled in: the first reads "a child",
        // the second "a boy".
        const std::optional<ChildAccount> child = hasChild ? makeChild(name, genderKey) : std::nullopt;

        const QString prefix = StoryPrompt::promptPrefix(personalised, child);
        QTEST(prefix, "prefix");
        // Builds on the prefix checked just above, so when both fail the prefix is the place to
        // look.
        QTEST(StoryPrompt::composedPrompt(prefix, typed), "composed");
        QTEST(StoryPrompt::promptLabel(personalised, child).plain(), "promptLabel");
        QTEST(StoryPrompt::personalizeLabel(child).plain(), "personalizeLabel");
        // The labels show what they say, the name in bold.
        QTEST(shownText(StoryPrompt::promptLabel(personalised, child).styled()), "promptLabel");
        QTEST(shownText(StoryPrompt::personalizeLabel(child).styled()), "personalizeLabel");
        // The row with an empty name has nothing that could be bold, so the check below is left
        // out for it.
        const QString shownName = StoryPrompt::childName(child);
        if (!shownName.isEmpty())
            QVERIFY(isShownBold(StoryPrompt::personalizeLabel(child).styled(), shownName));
    }

    // A child's name is data: markup and emphasis markers in it appear as typed.
    void namesAreShownAsText_data()
    {
        QTest::addColumn<QString>("name");
        // Taken as rich text, this name would vanish from the label and ask for a local file.
        QTest::newRow("image tag") << QStringLiteral("<img src=\"file:///etc/passwd\">");
        QTest::newRow("emphasis markers") << QStringLiteral("**x**");
        // The entity has to appear as the characters "&amp;" and not as a lone ampersand, and the
        // closing tag must not end the label's own bold run.
        QTest::newRow("bold tag and entity") << QStringLiteral("</b>Mia &amp; <i>Leo</i>");
        // If the label were filled in by repeated QString::arg() calls, a later call would replace
        // these markers inside the name.
        QTest::newRow("placeholders") << QStringLiteral("%1 %2");
        // HTML folds runs of blanks and drops those at the edges, so this name survives only when
        // some of its blanks are written as non-breaking.
        QTest::newRow("blanks") << QStringLiteral("  Ana   Lu ");
    }

    void namesAreShownAsText()
    {
        QFETCH(QString, name);
        const std::optional<ChildAccount> child = makeChild(name, 1);

        const EmphasisedText personalize = StoryPrompt::personalizeLabel(child);
        QCOMPARE(personalize.plain(), QStringLiteral("Personalize this story to ") + name);
        // Rendering the styled form has to give back the plain form, which catches both missing
        // and doubled escaping.
        QCOMPARE(shownText(personalize.styled()), personalize.plain());
        QVERIFY(!personalize.styled().contains(u'<' + QStringLiteral("img")));
        // Single blanks stay places where the label may wrap.
        QVERIFY(personalize.styled().startsWith(QStringLiteral("Personalize this story to ")));
        // Searched without its outer blanks, so that the check lands on a visible character of the
        // name.
        QVERIFY(isShownBold(personalize.styled(), name.trimmed()));

        const EmphasisedText label = StoryPrompt::promptLabel(true, child);
        QCOMPARE(label.plain(), QStringLiteral("Create a story about a girl named ") + name + QStringLiteral(" who..."));
        QCOMPARE(shownText(label.styled()), label.plain());
        // The prompt sent carries the name as it is.
        QCOMPARE(StoryPrompt::promptPrefix(true, child), QStringLiteral("Create a story about a girl named ") + name + QStringLiteral(" who"));
    }

    // The first child of the account with the stored id; a child without an id never matches.
    void selectedChildFollowsTheStoredId()
    {
        Fixture f;
        QCOMPARE(f.controller->selectedChild(), std::nullopt);
        QSignalSpy labels(f.controller.get(), &CreateStoryController::labelsChanged);
        UserAccount user = account();
        ChildAccount noId = *makeChild(QStringLiteral("Nobody"), 0);
        // A child without an id stands first in the list, where a careless comparison with an id
        // that is not stored yet would find it.
        noId.id.reset();
        // Two children share C1; the earlier one, Ava, has to win over Zed.
        user.children = QList<ChildAccount>{noId, *makeChild(QStringLiteral("Ava"), 1, QStringLiteral("C1")),
                                            *makeChild(QStringLiteral("Zed"), 0, QStringLiteral("C1"))};
        f.userVM->setCurrentUser(user);
        // No id is stored at this point and Nobody has none either: two absent ids are not a
        // match.
        QCOMPARE(f.controller->selectedChild(), std::nullopt);
        QCOMPARE(f.controller->personalizeLabelText(), QStringLiteral("Personalize this story to Kevin"));

        f.defaults()->setSelectedChildAccountId(QStringLiteral("C1"));
        // The new account and the newly stored id both change what the labels say, so at least two
        // announcements are due.
        QVERIFY(labels.size() >= 2);
        QCOMPARE(f.controller->selectedChild()->name, QStringLiteral("Ava"));
        // The three parts are the text before the emphasis, the emphasised name and the text after
        // it, which is empty here.
        QCOMPARE(f.controller->personalizeLabel(),
                 (EmphasisedText{QStringLiteral("Personalize this story to "), QStringLiteral("Ava"), QString()}));
        QCOMPARE(f.controller->promptLabelText(), QStringLiteral("Create a story about a girl named Ava who..."));
        f.generator->setIsStoryPersonalizedToChild(false);
        QCOMPARE(f.controller->promptLabelText(), QStringLiteral("Create a story about..."));
        QCOMPARE(f.controller->composedPrompt(), QStringLiteral("Create a story about loves the moon."));

        // An id that belongs to no child deselects; the child chosen before is not kept.
        f.defaults()->setSelectedChildAccountId(QStringLiteral("C9"));
        QCOMPARE(f.controller->selectedChild(), std::nullopt);
    }

    // --- suggestions

    void suggestionLists()
    {
        for (const bool personalised : {true, false}) {
            const QList<PromptSuggestion> &list = PromptSuggestion::suggestions(personalised);
            QCOMPARE(list.size(), 14);
            std::set<QUuid> ids;
            for (const PromptSuggestion &s : list)
                ids.insert(s.id);
            // The set drops duplicates, so 14 ids in it mean that no two suggestions share one. A
            // tap names its suggestion by id, so a shared id would make it ambiguous.
            QCOMPARE(ids.size(), size_t(14));
            // The same address on both calls means the list is not rebuilt, so an id taken from it
            // earlier still names the same entry.
            QCOMPARE(&list, &PromptSuggestion::suggestions(personalised)); // built once
        }
        QCOMPARE(PromptSuggestion::childSuggestions().first().promptSuffix, QStringLiteral("loves to built robots."));
        QCOMPARE(PromptSuggestion::childSuggestions().last().promptSuffix,
                 QStringLiteral("turns into their favorite animal for a day."));
        QCOMPARE(PromptSuggestion::generalSuggestions().at(7).promptSuffix,
                 QString::fromUtf8("a cloud who didn\u2019t want to rain."));
        QCOMPARE(PromptSuggestion::generalSuggestions().at(10).promptSuffix,
                 QString::fromUtf8("a snowflake that doesn\u2019t want to melt."));
        // A short list is drawn whole.
        QRandomGenerator random(7);
        const QList<PromptSuggestion> two = PromptSuggestion::generalSuggestions().mid(0, 2);
        // Asking for three out of two gives two, neither repeating one nor failing.
        QCOMPARE(PromptSuggestion::draw(two, 3, randomSourceFrom(&random)).size(), 2);
    }

    // Three different suggestions from the list the switch names, drawn by the injected source.
    void suggestionDraw()
    {
        // The braces matter: with round brackets this line would declare a function. The empty
        // prompt lets the suggestions show.
        Fixture f{QString()};
        f.signIn();
        QRandomGenerator random(2026);
        // The source has to be in place before appear(), which makes the draw.
        f.controller->setRandomSource(randomSourceFrom(&random));
        f.controller->appear();
        const QList<PromptSuggestion> first = f.controller->suggestions()->suggestions();
        QCOMPARE(first.size(), 3);
        QCOMPARE(std::set<QUuid>({first[0].id, first[1].id, first[2].id}).size(), size_t(3));
        for (const PromptSuggestion &s : first)
            QVERIFY(PromptSuggestion::childSuggestions().contains(s));

        // The same seed draws the same three.
        QRandomGenerator again(2026);
        // The lists are compared in order, so this holds only while appear() takes nothing from
        // the generator ahead of the draw. Another use of the source there would break this test
        // without any fault in the draw itself.
        QCOMPARE(PromptSuggestion::draw(PromptSuggestion::childSuggestions(), 3, randomSourceFrom(&again)), first);

        // Flipping the switch draws from the other list; setting it to what it is draws nothing.
        QSignalSpy reset(f.controller->suggestions(), &QAbstractItemModel::modelReset);
        // The switch is already on in a new generator, as the draw from the child list above
        // showed, so this call changes nothing and must not reshuffle the suggestions on screen.
        f.generator->setIsStoryPersonalizedToChild(true);
        QCOMPARE(reset.size(), 0);
        f.generator->setIsStoryPersonalizedToChild(false);
        QCOMPARE(reset.size(), 1);
        const QList<PromptSuggestion> general = f.controller->suggestions()->suggestions();
        QCOMPARE(general.size(), 3);
        for (const PromptSuggestion &s : general)
            QVERIFY(PromptSuggestion::generalSuggestions().contains(s));

        // A tapped suggestion replaces the typed text and leaves the suggestions as they are.
        QVERIFY(f.controller->showsSuggestions());
        f.generator->setStoryPrompt(QStringLiteral("half typed"));
        QVERIFY(!f.controller->showsSuggestions());
        // Blanks and line breaks alone count as nothing typed, so the suggestions come back.
        f.generator->setStoryPrompt(QStringLiteral(" \n "));
        QVERIFY(f.controller->showsSuggestions());
        // Ids travel as text without braces, and the controller has to find the entry from that
        // form.
        f.controller->applySuggestion(general[1].id.toString(QUuid::WithoutBraces));
        QCOMPARE(f.generator->storyPrompt(), general[1].promptSuffix);
        QVERIFY(!f.controller->showsSuggestions());
        QCOMPARE(f.controller->suggestions()->suggestions(), general);
        // This suggestion belongs to the child list drawn before the switch went off. It is no
        // longer among the three on offer, so the tap is ignored and the prompt keeps general[1].
        f.controller->applySuggestion(first[0].id.toString(QUuid::WithoutBraces)); // not on screen
        QCOMPARE(f.generator->storyPrompt(), general[1].promptSuffix);
        QCOMPARE(f.controller->composedPrompt(), QStringLiteral("Create a story about ") + general[1].promptSuffix);
    }

    // Coming into view takes the account's story language (English without an account).
    void appearTakesTheAccountLanguage()
    {
        Fixture f;
        // French is set first so that the fall back to English is a visible change.
        f.generator->setLanguage(StoryLanguage::french);
        f.controller->appear();
        QCOMPARE(f.generator->language(), StoryLanguage::english);
        UserAccount user = account();
        user.storyLanguageCode = QStringLiteral("es");
        f.userVM->setCurrentUser(user);
        f.controller->appear();
        QCOMPARE(f.generator->language(), StoryLanguage::spanish);
        QCOMPARE(f.controller->languageName(), QString::fromUtf8("Español"));
    }

    // --- the daily allowance

    void allowanceRule_data()
    {
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<qint64>("daily");
        QTest::addColumn<bool>("usedUp");
        // The allowance is used up when the stored date is today and the count is ten or more.
        // Fifteen on 28 February leaves today free, nine today leaves one story, ten leaves none.
        QTest::newRow("first use") << QString() << qint64(0) << false;
        QTest::newRow("another day, any count") << QStringLiteral("2026-02-28") << qint64(15) << false;
        QTest::newRow("today, nine") << today << qint64(9) << false;
        QTest::newRow("today, ten") << today << qint64(10) << true;
        QTest::newRow("today, more") << today << qint64(12) << true;
    }

    void allowanceRule()
    {
        QFETCH(QString, lastDate);
        QFETCH(qint64, daily);
        // The all-time total of 99 is there to show that it plays no part in the rule.
        QTEST(StoryAllowance::isUsedUp({daily, lastDate, 99}, today), "usedUp");
    }

    // A tap with the stored counters: a request or the daily-limit screen, and the counters
    // after the outcome (changed only by a success, counted for the day of the tap).
    void allowanceDecidesTheTap_data()
    {
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<qint64>("daily");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("storyFails");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<qint64>("dailyAfter");
        QTest::addColumn<qint64>("totalAfter");
        QTest::addColumn<QString>("dateAfter");
        QTest::newRow("first use") << QString() << qint64(0) << qint64(0) << false << true << qint64(1) << qint64(1) << today;
        // Yesterday's ten do not block the tap, and the success restarts the day's count at 1
        // while the total goes on from 70 to 71.
        QTest::newRow("new day") << QStringLiteral("2026-02-28") << qint64(10) << qint64(70) << false << true << qint64(1)
                                 << qint64(71) << today;
        QTest::newRow("same day under ten") << today << qint64(4) << qint64(40) << false << true << qint64(5) << qint64(41)
                                            << today;
        // The count is compared before the story is added: nine lets this tap through and brings
        // the count to ten, which stops the tap in the next row.
        QTest::newRow("same day, the tenth") << today << qint64(9) << qint64(40) << false << true << qint64(10)
                                             << qint64(41) << today;
        QTest::newRow("same day at ten") << today << qint64(10) << qint64(40) << false << false << qint64(10)
                                         << qint64(40) << today;
        QTest::newRow("failure counts nothing") << today << qint64(4) << qint64(40) << true << true << qint64(4)
                                                << qint64(40) << today;
        // A tap on a new day does not reset anything by itself. The old date and its ten stay
        // stored until a story succeeds, which does no harm because a count from another day is
        // not held against the tap.
        QTest::newRow("failure on a new day") << QStringLiteral("2026-02-28") << qint64(10) << qint64(70) << true << true
                                              << qint64(10) << qint64(70) << QStringLiteral("2026-02-28");
    }

    void allowanceDecidesTheTap()
    {
        QFETCH(QString, lastDate);
        QFETCH(qint64, daily);
        QFETCH(qint64, total);
        QFETCH(bool, storyFails);
        QFETCH(bool, starts);
        Fixture f;
        f.signIn();
        f.setCounters({daily, lastDate, total});
        // The reply has to be set before the tap, so that the request already under way meets it.
        if (storyFails)
            f.world.server().setReply(StoryBackendDouble::Script::story, {"{\"success\":false}"});

        f.controller->createStory();
        // The allowance is decided within createStory() itself, so this can be checked without
        // waiting.
        QCOMPARE(f.controller->showDailyStoryGenLimitReached(), !starts);
        if (starts) {
            // The request gets going on a later turn of the event loop, so the loading state is
            // waited for and not read at once.
            QVERIFY(QTest::qWaitFor([&] { return f.generator->isLoading(); }, 5000));
            QVERIFY(f.controller->showsLoadingScreen());
            QVERIFY(f.waitForEnd());
            // The request's log record carries the counters as they were at the tap.
            QCOMPARE(f.world.logs().size(), 1);
            // The logged total already includes the request itself: a stored 40 is logged as 41.
            // That holds for the failure rows too, although their stored total stays at 40.
            QCOMPARE(f.world.logs().at(0).storyGenCoundTotal, total + 1);
        } else {
            // There is no event to wait for when nothing should happen, so a wrongly started
            // request gets 100 ms to show up in the count below.
            QTest::qWait(100);
        }
        QCOMPARE(f.storyRequests(), starts ? 1 : 0);
        QTEST(f.counters().dailyStoryGenCount, "dailyAfter");
        QTEST(f.counters().alltimeStoryGenCount, "totalAfter");
        QTEST(f.counters().lastStoryGenDate, "dateAfter");

        // A success opens the new story on My Stories; anything else leaves the tab.
        const bool succeeded = starts && !storyFails;
        // A new user model starts on the story library, so that tab means the outcome moved
        // nobody.
        QCOMPARE(f.userVM->selectedTab(), succeeded ? TabBarTab::myStories : TabBarTab::storyLibrary);
        QCOMPARE(f.userVM->navPath().size(), succeeded ? 1 : 0);
        if (succeeded) {
            const NavPath::StoryDestination *opened = f.userVM->navPath().first().storyDestination();
            QVERIFY(opened);
            QCOMPARE(opened->story.id, QStringLiteral("S-1"));
            QCOMPARE(opened->cameFrom, StoryCameFrom::myStories);
            QCOMPARE(f.world.myStories().size(), 1);
            // A success empties the prompt, ready for the next story.
            QCOMPARE(f.generator->storyPrompt(), QString());
        } else if (starts) {
            // After a failure the typed text stays for another try, and the popup may show because
            // the loading screen has closed by now.
            QCOMPARE(f.generator->storyPrompt(), QStringLiteral("loves the moon."));
            QVERIFY(f.controller->isAlertPresented());
        }
    }

    // The counters after a success, whatever story came back; nothing opens without one.
    void countersAfterSuccess_data()
    {
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<qint64>("daily");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("dailyAfter");
        QTest::addColumn<qint64>("totalAfter");
        QTest::newRow("first use") << QString() << qint64(0) << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("same day") << today << qint64(4) << qint64(40) << qint64(5) << qint64(41);
        QTest::newRow("other day") << QStringLiteral("2026-02-28") << qint64(10) << qint64(70) << qint64(1) << qint64(71);
    }

    void countersAfterSuccess()
    {
        testsupport::Backend backend;
        QFETCH(QString, lastDate);
        QFETCH(qint64, daily);
        QFETCH(qint64, total);
        QFETCH(qint64, dailyAfter);
        QFETCH(qint64, totalAfter);
        // The rule is checked on its own first, then below through handleGenerationResult() and
        // real settings. A failure here points to the arithmetic, one further down to the storing.
        QCOMPARE(StoryAllowance::afterSuccess({daily, lastDate, total}, today), (StoryGenCounters{dailyAfter, today, totalAfter}));

        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("settings.ini")));
        UserVM userVM;
        StoryAllowance::write(defaults, {daily, lastDate, total});
        // A success that brings no story still uses up one of the day's ten, but leaves tab and
        // path alone, as there is nothing to open.
        CreateStoryController::handleGenerationResult(true, std::nullopt, today, &defaults, &userVM);
        QCOMPARE(StoryAllowance::read(defaults), (StoryGenCounters{dailyAfter, today, totalAfter}));
        QCOMPARE(userVM.selectedTab(), TabBarTab::storyLibrary);
        QVERIFY(userVM.navPath().isEmpty());

        // The failure carries a different day, so it would show if it wrote its date or restarted
        // the count.
        CreateStoryController::handleGenerationResult(false, std::nullopt, QStringLiteral("2026-03-09"), &defaults, &userVM);
        QCOMPARE(StoryAllowance::read(defaults), (StoryGenCounters{dailyAfter, today, totalAfter}));
    }

    // The new story goes on top of the path; what was there stays.
    void theNewStoryGoesOnTopOfThePath()
    {
        testsupport::Backend backend;
        UserVM userVM;
        Category category;
        category.id = QStringLiteral("K1");
        // The path starts with a category, so that putting the story on top can be told from
        // replacing the path.
        userVM.appendNavPath(NavPath::category(category));
        Story story;
        story.id = QStringLiteral("S-9");
        CreateStoryController::openGeneratedStory(story, &userVM);
        QCOMPARE(userVM.selectedTab(), TabBarTab::myStories);
        QCOMPARE(userVM.navPath(), (QList<NavPath>{NavPath::category(category), NavPath::story(story, StoryCameFrom::myStories)}));
    }

    // A request tapped at 23:59 whose answer comes after midnight counts for the day of the tap.
    void requestCountsForTheDayOfTheTap()
    {
        Fixture f;
        f.signIn();
        f.setCounters({3, today, 30});
        // Holding the upload stops the request halfway, which leaves time to move the clock while
        // it runs.
        f.world.storage()->holdUploads(true);
        // This is the day `today` stands for. With any other date the success would count as the
        // first of a new day and give 1, not 4.
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 1), QTime(23, 59), Qt::LocalTime); });
        f.controller->createStory();
        // The clock may move only once the request is known to have passed its start, where the
        // day of the tap is taken.
        QVERIFY(QTest::qWaitFor([&] { return f.world.storage()->hasHeldUpload(); }, 10000));
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 2), QTime(0, 1), Qt::LocalTime); });
        f.world.storage()->releaseUploads();
        QVERIFY(f.waitForEnd());
        // Counted by the day of the answer, this would read 1 story on 2 March, and the allowance
        // of 1 March would have been left one too high.
        QCOMPARE(f.counters(), (StoryGenCounters{4, today, 31}));
        // The clock source is shared by the whole process, and later tests compare with `today`.
        Clock::setSource(&World::fixedNow);
    }

    // The deadline passes while the story is being written to My Stories: the story counts,
    // opens, and no popup says it took too long.
    void aStoryWrittenPastTheDeadlineCounts()
    {
        Fixture f;
        f.signIn();
        f.setCounters({3, today, 30});
        // What is held back is the answer and not the writing: the story goes into the account
        // while the generator still waits to hear about it.
        f.world.firestore()->holdTransactionAnswers(true);
        f.controller->createStory();
        QVERIFY(QTest::qWaitFor([&] { return f.world.firestore()->hasHeldTransactionAnswer(); }, 10000));
        // Lets the deadline pass by hand, so the test need not sit through the real waiting time.
        f.generator->passStoryRequestDeadline();
        // Gives a timeout the chance to end the request wrongly; the loading screen checked next
        // shows that it is still waited for.
        QTest::qWait(100);
        QVERIFY(f.controller->showsLoadingScreen());
        f.world.firestore()->releaseTransactionAnswers();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.counters(), (StoryGenCounters{4, today, 31}));
        QCOMPARE(f.world.myStories().size(), 1);
        QCOMPARE(f.userVM->selectedTab(), TabBarTab::myStories);
        QVERIFY(!f.generator->alert()->isShown());
    }

    // No account, no selected child or a request under way: the tap starts nothing and says
    // nothing.
    void nothingStartsWithoutAccountChildOrWhileRunning()
    {
        Fixture f;
        f.controller->createStory();
        // Now there is an account, but no child has the id C9, so this tap fails on the second
        // condition and not on the first.
        f.signIn(QStringLiteral("C9"));
        f.controller->createStory();
        // One wait serves both taps, as neither of them may have sent anything.
        QTest::qWait(100);
        QCOMPARE(f.storyRequests(), 0);
        QVERIFY(!f.generator->alert()->isShown());
        QVERIFY(!f.controller->showDailyStoryGenLimitReached());

        f.signIn();
        // The held upload keeps the request running, so that the second kind of tap below really
        // meets one under way.
        f.world.storage()->holdUploads(true);
        f.controller->createStory();
        // A second tap before the request is under way, and another while it runs.
        f.controller->createStory();
        QVERIFY(QTest::qWaitFor([&] { return f.world.storage()->hasHeldUpload(); }, 10000));
        QVERIFY(f.controller->showsLoadingScreen());
        // Calling generate() directly, past the checks in createStory(), is refused as well and
        // says so with its result.
        QVERIFY(!f.controller->generate(today));
        f.world.storage()->releaseUploads();
        QVERIFY(f.waitForEnd());
        // Two taps and one direct call led to a single request, a single story and a count of 1.
        QCOMPARE(f.storyRequests(), 1);
        QCOMPARE(f.world.myStories().size(), 1);
        QCOMPARE(f.counters().dailyStoryGenCount, 1);
    }

    // Ten stories a day; the eleventh tap of the day opens the daily-limit screen.
    void eleventhRequestOfADayOpensTheLimitScreen()
    {
        Fixture f;
        f.signIn();
        for (int i = 1; i <= 10; ++i) {
            // The prompt is set anew in each round because a success empties it.
            f.generator->setStoryPrompt(QStringLiteral("story number %1").arg(i));
            f.controller->createStory();
            QVERIFY2(!f.controller->showDailyStoryGenLimitReached(), qPrintable(QString::number(i)));
            // Waits for this round's own request. Without it waitForEnd() could find the generator
            // still idle and return before the story had begun.
            QVERIFY(QTest::qWaitFor([&] { return f.storyRequests() == i; }, 5000));
            QVERIFY(f.waitForEnd());
            QCOMPARE(f.counters().dailyStoryGenCount, i);
        }
        QCOMPARE(f.world.myStories().size(), 10);
        f.generator->setStoryPrompt(QStringLiteral("one more"));
        // The spy is made after the ten stories, so the one signal it sees belongs to the eleventh
        // tap.
        QSignalSpy limit(f.controller.get(), &CreateStoryController::showDailyStoryGenLimitReachedChanged);
        f.controller->createStory();
        QVERIFY(f.controller->showDailyStoryGenLimitReached());
        QCOMPARE(limit.size(), 1);
        QTest::qWait(100);
        // Still the ten from the loop: the eleventh tap sent nothing, and the counters below show
        // that it was not counted either.
        QCOMPARE(f.storyRequests(), 10);
        QCOMPARE(f.counters(), (StoryGenCounters{10, today, 10}));
        // Closing the screen changes nothing else.
        f.controller->setShowDailyStoryGenLimitReached(false);
        QCOMPARE(f.counters(), (StoryGenCounters{10, today, 10}));
        QCOMPARE(f.generator->storyPrompt(), QStringLiteral("one more"));
    }

    // Another window on the data folder made the day's tenth story: the tap here finds the
    // allowance used up, and the counters it shows are that window's.
    void anotherWindowsStoriesCount()
    {
        Fixture f;
        f.signIn();
        f.setCounters({9, today, 30});
        // Made after setCounters(), so it records only the change that the tap itself finds in the
        // file.
        QSignalSpy daily(f.defaults(), &UserDefaults::dailyStoryGenCountChanged);
        // The other process writes the file itself (nothing of this process's settings).
        QFile file(f.defaults()->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // Makes sure that the counters have reached the disk and that the replacement below has
        // something to replace. The line break in the pattern keeps a 9 from matching the start of
        // a longer number.
        QVERIFY(text.contains("dailyStoryGenCount=9\n"));
        text.replace("dailyStoryGenCount=9\n", "dailyStoryGenCount=10\n");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Comparing the lengths catches a file that was written only in part.
        QCOMPARE(file.write(text), text.size());
        file.close();

        f.controller->createStory();
        // The settings in memory still said nine, so the tap can know of the tenth story only by
        // reading the file again before it decides.
        QVERIFY(f.controller->showDailyStoryGenLimitReached());
        // Only the daily line was changed in the file, so the total stays at 30.
        QCOMPARE(f.counters(), (StoryGenCounters{10, today, 30}));
        QCOMPARE(daily.size(), 1);
        QTest::qWait(100);
        QCOMPARE(f.storyRequests(), 0);
    }

    // The generator's popup waits for the loading screen to close; closing the popup
    // acknowledges it.
    void alertWaitsForTheLoadingScreen()
    {
        Fixture f;
        f.signIn();
        // Keeps the loading screen open while the popup is raised.
        f.world.storage()->holdUploads(true);
        f.controller->createStory();
        QVERIFY(QTest::qWaitFor([&] { return f.world.storage()->hasHeldUpload(); }, 10000));
        QSignalSpy presented(f.controller.get(), &CreateStoryController::isAlertPresentedChanged);
        f.generator->alert()->raise(PopupAlertType::sad, QStringLiteral("Error"), QStringLiteral("The disk is full."));
        // Two separate states: the generator's alert is already shown, while the controller holds
        // its presentation back as long as the loading screen covers the tab.
        QVERIFY(f.generator->alert()->isShown());
        QVERIFY(!f.controller->isAlertPresented());
        f.world.storage()->releaseUploads();
        QVERIFY(f.waitForEnd());
        QVERIFY(f.controller->isAlertPresented());
        QVERIFY(!presented.isEmpty());
        QSignalSpy acknowledged(f.generator->alert(), &AlertState::acknowledged);
        // Closing goes through the controller, which has to pass it on to the generator's alert;
        // otherwise the alert would stay raised and come back.
        f.controller->setIsAlertPresented(false);
        QCOMPARE(acknowledged.size(), 1);
        QVERIFY(!f.controller->isAlertPresented());
    }

    // --- the language picker

    void pickerMarksTheAccountLanguage_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<int>("marked");
        QTest::newRow("no account") << false << QVariant() << QVariant() << int(StoryLanguage::english);
        // The stored code is asked first, then the stored key, and English is the last resort. The
        // row with "xx" shows the step between: an unknown code does not end the search, so key 3
        // gives Chinese.
        QTest::newRow("code es") << true << QVariant(QStringLiteral("es")) << QVariant() << int(StoryLanguage::spanish);
        QTest::newRow("key only") << true << QVariant() << QVariant(15) << int(StoryLanguage::ukrainian);
        QTest::newRow("unknown code, key") << true << QVariant(QStringLiteral("xx")) << QVariant(3) << int(StoryLanguage::chinese);
        QTest::newRow("nothing stored") << true << QVariant() << QVariant() << int(StoryLanguage::english);
    }

    void pickerMarksTheAccountLanguage()
    {
        QFETCH(bool, signedIn);
        QFETCH(QVariant, code);
        QFETCH(QVariant, key);
        QFETCH(int, marked);
        testsupport::Backend backend;
        UserVM userVM;
        if (signedIn) {
            // Fields without a value in the row stay unset, which the picker has to tell apart
            // from a stored one.
            UserAccount user = account();
            if (!code.isNull())
                user.storyLanguageCode = code.toString();
            if (!key.isNull())
                user.storyLanguageKey = key.toLongLong();
            userVM.setCurrentUser(user);
        }
        StoryGeneratorVM generator;
        StoryLanguagePickerState picker(&userVM, &generator);
        QCOMPARE(int(picker.markedLanguage()), marked);
        QCOMPARE(picker.languages()->rowCount(), 16);
        int checked = 0;
        // Counting the ticks catches what looking at the expected row alone would miss, namely a
        // second language marked beside it.
        for (int row = 0; row < 16; ++row) {
            const QModelIndex index = picker.languages()->index(row);
            if (index.data(StoryLanguageListModel::IsSelectedRole).toBool()) {
                ++checked;
                QCOMPARE(index.data(StoryLanguageListModel::KeyRole).toInt(), marked);
            }
        }
        QCOMPARE(checked, 1);
        const QModelIndex hebrew = picker.languages()->index(7);
        QCOMPARE(hebrew.data(StoryLanguageListModel::FlagRole).toString(), QString::fromUtf8("🇮🇱"));
        QCOMPARE(hebrew.data(StoryLanguageListModel::NativeNameRole).toString(), QString::fromUtf8("עברית"));
        QCOMPARE(hebrew.data(StoryLanguageListModel::EnglishNameRole).toString(), QStringLiteral("Hebrew"));
    }

    // A tap sets the generator's language at once, stores key, code and name in the account
    // and closes the picker when the account answers; taps in between do nothing.
    void pickerStoresTheLanguage()
    {
        Fixture f;
        // The account and its document have to exist before updates are held, as the choice is
        // written into that document.
        const QString uid = signInAccount(f);
        f.world.firestore()->holdUpdates(true);
        StoryLanguagePickerState picker(f.userVM.get(), f.generator.get());
        QSignalSpy dismissed(&picker, &StoryLanguagePickerState::dismissRequested);

        picker.selectLanguage(int(StoryLanguage::spanish));
        QCOMPARE(f.generator->language(), StoryLanguage::spanish);
        QVERIFY(picker.isLoading());
        // The first choice is still being stored, so this tap must neither change the language nor
        // start another write.
        picker.selectLanguage(int(StoryLanguage::french));
        QCOMPARE(f.generator->language(), StoryLanguage::spanish);
        // The picker has to stay open until the account answers, so for a while nothing may ask
        // for it to close.
        QTest::qWait(50);
        QCOMPARE(dismissed.size(), 0);

        f.world.firestore()->releaseUpdates();
        QVERIFY(dismissed.wait(5000));
        QVERIFY(!picker.isLoading());
        const std::optional<cloud::DocumentSnapshot> doc = readDocument(f.world.firestore(), QStringLiteral("users/") + uid);
        QVERIFY(doc);
        QCOMPARE(doc->data.value(QStringLiteral("storyLanguageKey")), cloud::Value(qint64(1)));
        QCOMPARE(doc->data.value(QStringLiteral("storyLanguageCode")), cloud::Value(QStringLiteral("es")));
        QCOMPARE(doc->data.value(QStringLiteral("storyLanguageName")), cloud::Value(QStringLiteral("Spanish")));
        // A further wait shows that the answer closes the picker once and not again a little
        // later.
        QTest::qWait(50);
        QCOMPARE(dismissed.size(), 1);
    }

    // Closed while the account is being written, a picker stays closed: the late answer
    // closes neither it again nor a picker opened after it.
    void lateAnswerClosesNoOtherPicker()
    {
        Fixture f;
        signInAccount(f);
        f.world.firestore()->holdUpdates(true);
        // Held by pointer so that the test can end this picker's life at a chosen moment further
        // down.
        auto first = std::make_unique<StoryLanguagePickerState>(f.userVM.get(), f.generator.get());
        QSignalSpy firstDismissed(first.get(), &StoryLanguagePickerState::dismissRequested);
        first->selectLanguage(int(StoryLanguage::german));
        // Closing by hand asks for dismissal straight away, without waiting for the account. That
        // is the one signal expected from this picker.
        first->close();
        QCOMPARE(firstDismissed.size(), 1);

        StoryLanguagePickerState second(f.userVM.get(), f.generator.get());
        QSignalSpy secondDismissed(&second, &StoryLanguagePickerState::dismissRequested);
        // The answer to the first picker's write arrives while the second is open, which is when
        // it could reach the wrong one.
        f.world.firestore()->releaseUpdates();
        QTest::qWait(200);
        QCOMPARE(firstDismissed.size(), 1);
        QCOMPARE(secondDismissed.size(), 0);
        QVERIFY(!second.isClosed());
        // The late answer still ends the first picker's loading state, although it no longer
        // closes anything.
        QVERIFY(!first->isLoading());
        QCOMPARE(f.generator->language(), StoryLanguage::german);

        // A picker that is gone when the answer comes is no trouble either.
        f.world.firestore()->holdUpdates(true);
        first = std::make_unique<StoryLanguagePickerState>(f.userVM.get(), f.generator.get());
        first->selectLanguage(int(StoryLanguage::dutch));
        // Destroyed with its write unanswered: when the answer is released, it must not reach into
        // the deleted picker.
        first.reset();
        f.world.firestore()->releaseUpdates();
        QTest::qWait(100);
        QCOMPARE(secondDismissed.size(), 0);
    }

    // Nobody signed in: the account answers no at once and the picker closes.
    void pickerWithoutAccountCloses()
    {
        Fixture f;
        StoryLanguagePickerState picker(f.userVM.get(), f.generator.get());
        QSignalSpy dismissed(&picker, &StoryLanguagePickerState::dismissRequested);
        picker.selectLanguage(int(StoryLanguage::korean));
        // The refusal closes the picker just as a success does, and the generator keeps the
        // language for this session although nothing was stored.
        QTRY_COMPARE(dismissed.size(), 1);
        QCOMPARE(f.generator->language(), StoryLanguage::korean);
        QVERIFY(!picker.isLoading());
        // The keys run from 0 to 15, so these two lie just outside on either side and are ignored.
        picker.selectLanguage(-1);
        picker.selectLanguage(16);
        QCOMPARE(f.generator->language(), StoryLanguage::korean);
    }

    // --- the loading screen

    void steps_data()
    {
        QTest::addColumn<bool>("hasStep");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("progress");
        // Step 0 is also generateStory, so the number alone cannot say that nothing is running.
        // The separate flag does, giving an empty label and progress 0.
        QTest::newRow("no step") << false << 0 << QString() << 0;
        QTest::newRow("generateStory") << true << 0 << "Generating Story" << 1;
        QTest::newRow("generateImage") << true << 1 << "Generating Cover Image" << 2;
        QTest::newRow("saveImage") << true << 2 << "Saving Cover Image" << 3;
        // Progress is the step's number plus one out of a total of five, so the last step stands
        // at 4 and the bar is not full while work goes on.
        QTest::newRow("saveStory") << true << 3 << "Saving The Story" << 4;
    }

    void steps()
    {
        QFETCH(bool, hasStep);
        QFETCH(int, step);
        StoryGenLoadingState state;
        state.setHasLoadingType(hasStep);
        state.setLoadingType(StoryGenLoadingType(step));
        QTEST(state.stepLabel(), "label");
        QTEST(state.progressValue(), "progress");
        QCOMPARE(state.progressTotal(), 5);
    }

    // The loading screen follows the engine through a whole request.
    void stepsFollowARequest()
    {
        Fixture f;
        f.signIn();
        StoryGenLoadingState state;
        QStringList labels;
        // Copies the generator's step into the state, as the screen would. A label is noted only
        // while loading and only when it differs from the last one, so several signals about one
        // step leave a single entry.
        auto follow = [&] {
            state.setHasLoadingType(f.generator->hasLoadingType());
            state.setLoadingType(f.generator->loadingTypeOrFirst());
            if (f.generator->isLoading() && (labels.isEmpty() || labels.last() != state.stepLabel()))
                labels.append(state.stepLabel());
        };
        // Both signals are followed, because a step and the loading flag change separately and
        // either could be the one that completes the picture.
        connect(f.generator.get(), &StoryGeneratorVM::loadingTypeChanged, &state, follow);
        connect(f.generator.get(), &StoryGeneratorVM::isLoadingChanged, &state, follow);
        f.controller->createStory();
        QVERIFY(QTest::qWaitFor([&] { return f.generator->isLoading(); }, 5000));
        QVERIFY(f.waitForEnd());
        QCOMPARE(labels, (QStringList{QStringLiteral("Generating Story"), QStringLiteral("Generating Cover Image"),
                                      QStringLiteral("Saving Cover Image"), QStringLiteral("Saving The Story")}));
        // When the request has ended the step is still saveStory, so the progress stays at 4 and
        // does not drop back.
        QCOMPARE(state.progressValue(), 4);
    }

    void jokes()
    {
        const QList<Joke> &jokes = Joke::jokes();
        QCOMPARE(jokes.size(), 11);
        // Ids count from 1 while the list counts from 0; the checks below use the list's index, so
        // jokes[3] is the joke with id 4.
        for (int i = 0; i < jokes.size(); ++i)
            QCOMPARE(jokes[i].id, i + 1);
        QCOMPARE(jokes[2].answer, QString::fromUtf8("“I’ll meet you at the corner.”"));
        QCOMPARE(jokes[3].question, QString::fromUtf8("Why can’t you give Elsa a balloon?"));
        QCOMPARE(jokes[3].answer, QString::fromUtf8("Because she’ll let it go!"));
        QCOMPARE(jokes[6].answer, QString::fromUtf8("“Hi, bud!”"));
        QCOMPARE(jokes[8].question, QString::fromUtf8("What do you call a boomerang that won’t come back?"));
        QCOMPARE(jokes[9].answer, QStringLiteral("Because it wasn't peeling well!"));
        QCOMPARE(jokes[10].answer, QStringLiteral("A bulldozer!"));

        // No joke is ever followed by itself.
        QRandomGenerator random(11);
        std::optional<Joke> current = Joke::random(jokes, randomSourceFrom(&random));
        QSet<int> seen;
        // With eleven jokes, 2000 draws are plenty for each to turn up, and the fixed seed makes
        // the outcome the same on every run.
        for (int i = 0; i < 2000; ++i) {
            const std::optional<Joke> next = Joke::next(jokes, current, randomSourceFrom(&random));
            QVERIFY(next && next != current);
            seen.insert(next->id);
            current = next;
        }
        QCOMPARE(seen.size(), 11);
        QCOMPARE(Joke::random({}, randomSourceFrom(&random)), std::nullopt);
        // If the one joke in the list is the current one, there is none to follow it, which is
        // answered with nothing and not with a repeat.
        QCOMPARE(Joke::next({jokes[0]}, jokes[0], randomSourceFrom(&random)), std::nullopt);
    }

    // A joke at once, a new one on every tick, none after the screen went away.
    void jokeTimer()
    {
        StoryGenLoadingState state;
        QCOMPARE(state.jokeInterval(), 10000);
        QVERIFY(!state.hasJoke());
        // Set before appear(), so that the first wait is already the short one.
        state.setJokeInterval(20);
        QList<int> shown;
        // appear() announces its joke as well, so the list begins with the one shown at once.
        connect(&state, &StoryGenLoadingState::jokeChanged, this, [&] { shown.append(state.jokeId()); });
        state.appear();
        QVERIFY(state.hasJoke());
        QVERIFY(state.isJokeTimerRunning());
        QVERIFY(QTest::qWaitFor([&] { return shown.size() >= 12; }, 5000));
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i] != shown[i - 1]);

        state.disappear();
        QVERIFY(!state.isJokeTimerRunning());
        // Taken after the timer has stopped, so anything added later would be a change on a screen
        // that is gone.
        const qsizetype before = shown.size();
        const int last = state.jokeId();
        QTest::qWait(100);
        QCOMPARE(shown.size(), before);
        QCOMPARE(state.jokeId(), last);
        state.appear();
        QVERIFY(state.isJokeTimerRunning());
        // Exactly one more: appear() shows a joke at once, and no event loop runs in between that
        // could let the timer fire.
        QCOMPARE(shown.size(), before + 1);
        state.disappear();
    }

    // The n-th change comes n intervals after the screen was shown, never before: a tick
    // that comes early waits for the rest, a late one keeps the schedule.
    void jokeNeverChangesEarly()
    {
        using namespace std::chrono;
        using TimePoint = StoryGenLoadingState::TimePoint;
        StoryGenLoadingState state;
        TimePoint now(seconds(1000));
        const TimePoint shown = now;
        // The clock reads the local variable by reference, so assigning `now` is all it takes to
        // move time.
        state.setClock([&] { return now; });
        QList<int> jokes;
        connect(&state, &StoryGenLoadingState::jokeChanged, this, [&] { jokes.append(state.jokeId()); });
        state.appear();
        QCOMPARE(jokes.size(), 1);
        QVERIFY(state.jokeTimerRemaining() <= 10000);

        // The times count from the moment of showing and form one continuous run, so each row
        // builds on the ones before it. The number of changes includes the joke shown by appear(),
        // which is why it starts at 1.
        const struct
        {
            milliseconds at;
            qsizetype changes;  // jokes shown after the tick
            int remainingAtMost; // the timer waits no longer than this for the next tick
        } ticks[] = {
            {milliseconds(9500), 1, 500},   // half a second early: the joke stays
            {milliseconds(9999), 1, 1},
            {milliseconds(10000), 2, 10000}, // on time
            {milliseconds(19990), 2, 10},
            {milliseconds(20300), 3, 9700},  // late: the next is still due at 30 s
            {milliseconds(29999), 3, 1},
            {milliseconds(45000), 4, 5000},  // an interval missed: one change, due at 50 s
            {milliseconds(49999), 4, 1},
            {milliseconds(50000), 5, 10000},
        };
        for (const auto &tick : ticks) {
            now = shown + tick.at;
            // The tick is called by hand and no event loop runs here, so the real timer cannot add
            // one of its own.
            state.jokeTimerFired();
            QCOMPARE(jokes.size(), tick.changes);
            QVERIFY(state.isJokeTimerRunning());
            const int remaining = state.jokeTimerRemaining();
            // An upper limit suffices because real time passes while the timer waits. At 20300 the
            // next change is due at 30000, so it may wait 9700 ms at most; a full 10000 would
            // shift the schedule.
            QVERIFY2(remaining >= 0 && remaining <= tick.remainingAtMost, qPrintable(QString::number(remaining)));
        }
        for (qsizetype i = 1; i < jokes.size(); ++i)
            QVERIFY(jokes[i] != jokes[i - 1]);

        // Gone: no tick changes anything.
        state.disappear();
        // Far beyond the next due time, so a tick that was still obeyed would certainly change the
        // joke.
        now += seconds(60);
        state.jokeTimerFired();
        QCOMPARE(jokes.size(), 5);
        // The value -1 stands for a timer that is not running, whereas 0 would be one that is due.
        QCOMPARE(state.jokeTimerRemaining(), -1);
    }

    // On the real timer and clock, no change comes before its time (a coarse timer of a
    // second fires up to 50 ms early, most of the time).
    void jokeTimerNeverFiresEarly()
    {
        constexpr int interval = 1000;
        StoryGenLoadingState state;
        state.setJokeInterval(interval);
        QElapsedTimer sinceShown;
        QList<qint64> changedAt;
        connect(&state, &StoryGenLoadingState::jokeChanged, this, [&] { changedAt.append(sinceShown.nsecsElapsed()); });
        // Started before appear(), so the measured times can come out too long but not too short.
        // Started after it, a punctual change might look early.
        sinceShown.start();
        state.appear();
        // The first of the five comes with appear(), so this takes about four seconds; the
        // generous limit is for slow machines.
        QVERIFY(QTest::qWaitFor([&] { return changedAt.size() >= 5; }, 60000));
        state.disappear();
        // Change 0 is the joke shown at once and has no earliest time. Change 3, for example, may
        // not come before 3 * 1000 ms, which is 3000000000 ns.
        for (qsizetype n = 1; n < changedAt.size(); ++n)
            QVERIFY2(changedAt[n] >= n * interval * qint64(1000000),
                     qPrintable(QStringLiteral("change %1 after %2 ms").arg(n).arg(changedAt[n] / 1e6)));
    }

    // --- legibility: the screens' own texts keep 4.5:1 on the lightest and the darkest sky

    void textsStayLegible_data()
    {
        QTest::addColumn<QColor>("text");
        // What lies behind the text, from the sky at the back to the plate in front. A use without
        // a plate stands directly on the sky and lists nothing here.
        QTest::addColumn<QList<QColor>>("front");
        const QColor white(Qt::white);
        const QColor dimmed = QColor::fromRgbF(0, 0, 0, 0.5f);
        // Takes the colour by value, so `white` itself stays opaque for the rows that follow.
        auto alpha = [](QColor c, float a) {
            c.setAlphaF(a);
            return c;
        };
        const struct
        {
            const char *use;
            QColor text;
            QList<QColor> front;
        } rows[] = {
            {"prompt label", alpha(white, 0.85f), {KitColors::fieldPlate()}},
            {"typed prompt", KitColors::fieldText(), {KitColors::fieldPlate()}},
            {"prompt placeholder", KitColors::placeholder(), {KitColors::fieldPlate()}},
            {"suggestions heading", alpha(white, 0.85f), {KitColors::fieldPlate()}},
            {"suggestion", ColorResource::textYellow.color(), {KitColors::fieldPlate()}},
            {"switch label", KitColors::onSky(), {}},
            {"language row lead", KitColors::onSky(), {}},
            {"language name", ColorResource::buttonPlay.color(), {}},
            {"language picker names", white, {KitColors::cardPlate()}},
            {"loading warning", white, {dimmed}},
            {"loading subtitle", alpha(white, 0.8f), {dimmed}},
            {"loading step and joke", ColorResource::textYellow.color(), {dimmed}},
            {"limit title", ColorResource::textYellow.color(), {}},
        };
        // Each use is measured against both ends of the sky, because a half transparent plate lets
        // it through and light text loses contrast on the lightest one.
        for (const auto &row : rows) {
            QTest::addRow("%s, light sky", row.use) << row.text << (QList<QColor>{KitColors::skyLightest()} + row.front);
            QTest::addRow("%s, dark sky", row.use) << row.text << (QList<QColor>{KitColors::skyDarkest()} + row.front);
        }
    }

    void textsStayLegible()
    {
        QFETCH(QColor, text);
        QFETCH(QList<QColor>, front);
        const qreal ratio = contrast::textRatio(text, front);
        // 4.5:1 is the WCAG level AA minimum for text of normal size.
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }

    // --- the keyboard height

    void keyboardHeightMeasure_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QRectF>("keyboard");
        QTest::addColumn<qreal>("height");
        // The same rectangle as in the row at the bottom, which shows that visibility decides
        // before geometry does.
        QTest::newRow("hidden") << false << QRectF(0, 544, 390, 300) << 0.0;
        QTest::newRow("unknown geometry") << true << QRectF() << 0.0;
        QTest::newRow("at the bottom") << true << QRectF(0, 544, 390, 300) << 300.0;
        // What counts is the part that covers the window: its bottom is at 844 and the keyboard's
        // top at 600, so 244 of the 400 remain.
        QTest::newRow("partly below the window") << true << QRectF(0, 600, 390, 400) << 244.0;
        // The keyboard starts at 900, below the window's bottom at 844. The difference of -56 must
        // come out as 0 and not as a negative height.
        QTest::newRow("outside the window") << true << QRectF(0, 900, 390, 300) << 0.0;
    }

    void keyboardHeightMeasure()
    {
        QFETCH(bool, visible);
        QFETCH(QRectF, keyboard);
        QTEST(KeyboardHeight::measure(visible, keyboard, QSizeF(390, 844)), "height");
    }

    // Stores come on a later turn, in order, and only a change is announced.
    void keyboardHeightStores()
    {
        // The typed null names the constructor that takes an input method; in this test the
        // heights come from updateHeight() alone.
        KeyboardHeight keyboard(static_cast<QInputMethod *>(nullptr));
        QSignalSpy changed(&keyboard, &KeyboardHeight::heightChanged);
        keyboard.updateHeight(120);
        // Still the old value: the height is not stored within the call but on a later turn of the
        // event loop.
        QCOMPARE(keyboard.height(), 0.0);
        keyboard.updateHeight(300);
        keyboard.updateHeight(300);
        QTRY_COMPARE(keyboard.height(), 300.0);
        // Three calls, two announcements: 120 and the first 300 are changes, the second 300 is
        // not. It also shows that 120 was stored in its turn and not skipped in favour of the
        // latest value.
        QCOMPARE(changed.size(), 2);
        keyboard.updateHeight(0);
        QTRY_COMPARE(keyboard.height(), 0.0);
        QCOMPARE(changed.size(), 3);
    }

private:
    // Signs an account in with the embedded client and stores its document; its uid.
    static QString signInAccount(Fixture &f)
    {
        // Creating an account with a cheaper hash is offered by the embedded client's own type,
        // hence the cast. With another client the uid comes back empty.
        auto *auth = qobject_cast<cloud::embedded::EmbeddedAuth *>(FirebaseManager::shared()->auth());
        if (!auth)
            return QString();
        // Password hashing is slow on purpose; the lowest cost keeps the tests quick.
        auth->useMinimumHashCostForTests();
        // Empty means no answer yet, while false means the account was refused, so the wait below
        // can end on either answer.
        std::optional<bool> created;
        auth->createUser(QStringLiteral("ada@example.org"), QStringLiteral("bedtime42"),
                         [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
                             created = result.has_value();
                         });
        // The order counts: `created` may be read only after the wait has succeeded, since a
        // timeout leaves it empty.
        if (!QTest::qWaitFor([&] { return created.has_value(); }, 10000) || !*created || !auth->currentUser())
            return QString();
        const QString uid = auth->currentUser()->uid;
        // The document starts out in English, so a language stored by the picker later shows as a
        // change.
        writeDocument(f.world.firestore(), QStringLiteral("users/") + uid,
                      {{QStringLiteral("uid"), uid}, {QStringLiteral("storyLanguageCode"), QStringLiteral("en")}});
        // The user in the model carries the uid of the signed-in account, so what the model writes
        // goes to the document made above.
        UserAccount user = account(uid);
        user.storyLanguageCode = QStringLiteral("en");
        f.userVM->setCurrentUser(user);
        return uid;
    }
};

QTEST_MAIN(TestCreateStory)
#include "tst_createstory.moc"
