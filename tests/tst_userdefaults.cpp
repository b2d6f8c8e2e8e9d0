#include "platform/UserDefaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestUserDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsBeforeAnyWrite()
    {
        QTemporaryDir dir;
        UserDefaults d(dir.filePath("settings.ini"));
        QCOMPARE(d.selectedChildAccountId(), QString());
        QCOMPARE(d.isOnboardingCompleted(), false);
        QCOMPARE(d.showWhatsNewScreenV2o0(), true);
        QCOMPARE(d.dailyStoryGenCount(), 0);
        QCOMPARE(d.lastStoryGenDate(), QString());
        QCOMPARE(d.alltimeStoryGenCount(), 0);
        QCOMPARE(d.storyTextSize(), 17.0);
        QCOMPARE(d.isBackgroundMusicEnabled(), true);
    }

    void writesPersistAndAlwaysNotify()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        {
            UserDefaults d(file);
            QSignalSpy music(&d, &UserDefaults::isBackgroundMusicEnabledChanged);
            QSignalSpy child(&d, &UserDefaults::selectedChildAccountIdChanged);
            d.setIsBackgroundMusicEnabled(false);
            d.setIsBackgroundMusicEnabled(false); // same value: still a write, still a signal
            QCOMPARE(music.count(), 2);
            d.setSelectedChildAccountId(QStringLiteral("C-1"));
            QCOMPARE(child.count(), 1);
            d.setStoryTextSize(21.5);
            d.setDailyStoryGenCount(7);
            d.setLastStoryGenDate(QStringLiteral("2026-12-17"));
        }
        UserDefaults reopened(file);
        QCOMPARE(reopened.isBackgroundMusicEnabled(), false);
        QCOMPARE(reopened.selectedChildAccountId(), QStringLiteral("C-1"));
        QCOMPARE(reopened.storyTextSize(), 21.5);
        QCOMPARE(reopened.dailyStoryGenCount(), 7);
        QCOMPARE(reopened.lastStoryGenDate(), QStringLiteral("2026-12-17"));
    }

    void sharedInstanceFollowsReset()
    {
        QTemporaryDir dir;
        UserDefaults::resetShared(dir.filePath("a.ini"));
        UserDefaults::shared()->setIsOnboardingCompleted(true);
        QCOMPARE(UserDefaults::shared()->filePath(), dir.filePath("a.ini"));
        UserDefaults::resetShared(dir.filePath("b.ini"));
        QCOMPARE(UserDefaults::shared()->isOnboardingCompleted(), false);
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
