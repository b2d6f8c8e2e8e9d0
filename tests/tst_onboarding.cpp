// The onboarding pager's state: the page table with its fallback, one page on per press,
// and the last page's button, which ends onboarding and changes nothing else.

#include "Shell/OnboardingPager.h"
#include "platform/UserDefaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

class TestOnboarding : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        static int n = 0;
        UserDefaults::resetShared(m_dir.filePath(QStringLiteral("settings%1.ini").arg(++n)));
    }

    void pageTable_data()
    {
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<int>("shown");
        for (int page = 0; page <= 5; ++page)
            QTest::addRow("page %d", page) << page << page;
        QTest::newRow("before the first") << -1 << 1;
        QTest::newRow("after the last") << 6 << 1;
        QTest::newRow("far out") << 100 << 1;
    }

    void pageTable()
    {
        QFETCH(int, currentPage);
        QFETCH(int, shown);
        QCOMPARE(OnboardingPages::pageShown(currentPage), shown);
        OnboardingPager pager;
        pager.setCurrentPage(currentPage);
        QCOMPARE(pager.shownPage(), shown);
        // Texts and pictures of a number out of the table are those of the page shown.
        QCOMPARE(OnboardingPages::title(currentPage), OnboardingPages::title(shown));
        QCOMPARE(OnboardingPages::imageResource(currentPage), OnboardingPages::imageResource(shown));
    }

    // A new pager starts on the welcome page; pages 0 to 4 move on by one; the last page's
    // button stores "isOnboardingCompleted" and nothing else, and the pager stays.
    void buttonsWalkForwardAndTheLastEndsOnboarding()
    {
        UserDefaults *defaults = UserDefaults::shared();
        OnboardingPager pager;
        QCOMPARE(pager.currentPage(), 0);
        QSignalSpy pageChanges(&pager, &OnboardingPager::currentPageChanged);
        QSignalSpy shownChanges(&pager, &OnboardingPager::shownPageChanged);
        for (int page = 0; page < 5; ++page) {
            pager.pressButton(pager.shownPage());
            QCOMPARE(pager.currentPage(), page + 1);
            QCOMPARE(pager.shownPage(), page + 1);
        }
        QCOMPARE(pageChanges.count(), 5);
        QCOMPARE(shownChanges.count(), 5);
        QVERIFY(!defaults->isOnboardingCompleted());

        std::vector<std::unique_ptr<QSignalSpy>> otherSettings;
        for (auto signal : {&UserDefaults::selectedChildAccountIdChanged, &UserDefaults::showWhatsNewScreenV2o0Changed,
                            &UserDefaults::dailyStoryGenCountChanged, &UserDefaults::lastStoryGenDateChanged,
                            &UserDefaults::alltimeStoryGenCountChanged, &UserDefaults::storyTextSizeChanged,
                            &UserDefaults::isBackgroundMusicEnabledChanged})
            otherSettings.push_back(std::make_unique<QSignalSpy>(defaults, signal));
        QSignalSpy completed(defaults, &UserDefaults::isOnboardingCompletedChanged);
        pager.pressButton(5);
        QCOMPARE(completed.count(), 1);
        QVERIFY(defaults->isOnboardingCompleted());
        QCOMPARE(pager.currentPage(), 5);
        QCOMPARE(pageChanges.count(), 5);
        for (const auto &spy : otherSettings)
            QCOMPARE(spy->count(), 0);
        // Stored: a settings reader of the same file sees it.
        UserDefaults reread(defaults->filePath());
        QVERIFY(reread.isOnboardingCompleted());
        // A pager made anew starts over.
        QCOMPARE(OnboardingPager().currentPage(), 0);
    }

    // The fallback page's button adds one as well; the page shown stays the same.
    void fallbackPageMovesTheNumberOn()
    {
        OnboardingPager pager;
        pager.setCurrentPage(7);
        QSignalSpy shownChanges(&pager, &OnboardingPager::shownPageChanged);
        pager.pressButton(pager.shownPage());
        QCOMPARE(pager.currentPage(), 8);
        QCOMPARE(pager.shownPage(), 1);
        QCOMPARE(shownChanges.count(), 0);
        QVERIFY(!UserDefaults::shared()->isOnboardingCompleted());
    }
};

QTEST_GUILESS_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
