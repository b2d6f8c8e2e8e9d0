#include "CreateStory/StoryAllowance.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString day = QStringLiteral("2026-03-01");

// Another app on the same data folder: this test's executable in a mode of its own, which
// counts `stories` created stories in the settings file `file`.
std::unique_ptr<QProcess> startAnotherApp(const QString &file, int stories)
{
    auto process = std::make_unique<QProcess>();
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--count-stories"), file, QString::number(stories), day});
    return process;
}

// Another app's write that leaves the file's size and modification time as they were (file
// times are coarse on some file systems): each of `changes` replaces a text by another of
// the same length.
bool changeUnseen(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &changes)
{
    QFile file(path);
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    const qsizetype size = text.size();
    for (const auto &[from, to] : changes) {
        if (!text.contains(from) || from.size() != to.size())
            return false;
        text.replace(from, to);
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != size || !file.flush()
        || !file.setFileTime(modified, QFileDevice::FileModificationTime))
        return false;
    file.close();
    return file.fileTime(QFileDevice::FileModificationTime) == modified && file.size() == size;
}

// The keys and values the file holds, read as a newcomer reads it.
QVariantMap storedValues(const QString &path)
{
    QTemporaryFile copy(path + QStringLiteral(".test-XXXXXX"));
    QFile file(path);
    if (!copy.open() || !file.open(QIODevice::ReadOnly) || copy.write(file.readAll()) != file.size() || !copy.flush())
        return {};
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key).toString());
    return values;
}

using Write = std::function<void(UserDefaults &)>;

int countStories(const QStringList &arguments)
{
    UserDefaults defaults(arguments.at(2));
    for (int i = arguments.at(3).toInt(); i > 0; --i)
        StoryAllowance::recordSuccess(defaults, arguments.at(4));
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Write)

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

    // Apps on one data folder count each other's stories: none is lost however their
    // updates fall together.
    void appsOnOneFolderLoseNoStory()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        {
            UserDefaults d(file);
            StoryAllowance::write(d, {0, day, 7});
        }
        constexpr int apps = 3;
        constexpr int storiesEach = 25;
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < apps; ++i)
            running.push_back(startAnotherApp(file, storiesEach));
        for (const auto &app : running) {
            QVERIFY(app->waitForFinished(120000));
            QCOMPARE(app->exitCode(), 0);
        }
        UserDefaults d(file);
        QCOMPARE(StoryAllowance::read(d), (StoryGenCounters{apps * storiesEach, day, 7 + apps * storiesEach}));
        QVERIFY(!QFile::exists(d.lockFilePath()));
        // Neither a lock nor a copy is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
    }

    // Another app's count written in the same instant as the last one this app saw leaves
    // the file's size and time as they were; it is counted all the same.
    void aCountTheFileTimeDoesNotShowIsKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        UserDefaults d(file);
        StoryAllowance::write(d, {3, day, 30});
        QVERIFY(changeUnseen(file, {{"dailyStoryGenCount=3\n", "dailyStoryGenCount=5\n"},
                                    {"alltimeStoryGenCount=30\n", "alltimeStoryGenCount=32\n"}}));

        StoryAllowance::recordSuccess(d, day);
        QCOMPARE(StoryAllowance::read(d), (StoryGenCounters{6, day, 33}));
    }

    // Another app's writes the file's size and time do not show (two counted stories and
    // another selected child) stay in the file whatever this app writes next; the file
    // changes by that write alone, and this app sees the other's values.
    void aWriteKeepsWhatTheFileTimeDoesNotShow_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QVariantMap>("written"); // the keys the write changes (none: removed)
        auto row = [](const char *name, Write write, const QVariantMap &written) {
            QTest::newRow(name) << write << written;
        };
        row("selected child", [](UserDefaults &d) { d.setSelectedChildAccountId(QStringLiteral("C-3")); },
            {{"selectedChildAccountId", "C-3"}});
        row("onboarding completed", [](UserDefaults &d) { d.setIsOnboardingCompleted(true); },
            {{"isOnboardingCompleted", "true"}});
        row("what's new seen", [](UserDefaults &d) { d.setShowWhatsNewScreenV2o0(false); },
            {{"showWhatsNewScreenV2o0", "false"}});
        row("text size", [](UserDefaults &d) { d.setStoryTextSize(20); }, {{"storyTextSize", "20"}});
        row("music off", [](UserDefaults &d) { d.setIsBackgroundMusicEnabled(false); },
            {{"isBackgroundMusicEnabled", "false"}});
        row("deletion begun", [](UserDefaults &d) { d.setDeletingAccountId(QStringLiteral("U-9")); },
            {{"deletingAccountId", "U-9"}});
        row("deletion finished", [](UserDefaults &d) { d.setDeletingAccountId(QString()); },
            {{"deletingAccountId", QVariant()}});
        row("last story day", [](UserDefaults &d) { d.setLastStoryGenDate(QStringLiteral("2026-03-02")); },
            {{"lastStoryGenDate", "2026-03-02"}});
        row("a story counted", [](UserDefaults &d) { StoryAllowance::recordSuccess(d, day); },
            {{"dailyStoryGenCount", "6"}, {"alltimeStoryGenCount", "33"}});
        row("two writes in one update",
            [](UserDefaults &d) {
                d.update([&] {
                    d.setStoryTextSize(20);
                    d.setIsBackgroundMusicEnabled(false);
                });
            },
            {{"storyTextSize", "20"}, {"isBackgroundMusicEnabled", "false"}});
    }
    void aWriteKeepsWhatTheFileTimeDoesNotShow()
    {
        QFETCH(Write, write);
        QFETCH(QVariantMap, written);
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        UserDefaults d(file);
        StoryAllowance::write(d, {3, day, 30});
        d.setSelectedChildAccountId(QStringLiteral("C-1"));
        d.setStoryTextSize(18);
        d.setDeletingAccountId(QStringLiteral("U-7"));
        QVERIFY(changeUnseen(file, {{"dailyStoryGenCount=3\n", "dailyStoryGenCount=5\n"},
                                    {"alltimeStoryGenCount=30\n", "alltimeStoryGenCount=32\n"},
                                    {"selectedChildAccountId=C-1\n", "selectedChildAccountId=C-2\n"}}));
        QSignalSpy daily(&d, &UserDefaults::dailyStoryGenCountChanged);
        QSignalSpy size(&d, &UserDefaults::storyTextSizeChanged);

        write(d);

        QVariantMap expected{{"dailyStoryGenCount", "5"},      {"lastStoryGenDate", day},
                             {"alltimeStoryGenCount", "32"},   {"selectedChildAccountId", "C-2"},
                             {"storyTextSize", "18"},          {"deletingAccountId", "U-7"}};
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (it.value().isValid())
                expected.insert(it.key(), it.value());
            else
                expected.remove(it.key());
        }
        QCOMPARE(storedValues(file), expected);
        QCOMPARE(d.dailyStoryGenCount(), expected.value("dailyStoryGenCount").toInt());
        QCOMPARE(d.alltimeStoryGenCount(), expected.value("alltimeStoryGenCount").toInt());
        QCOMPARE(d.selectedChildAccountId(), expected.value("selectedChildAccountId").toString());
        // The other app's count was news (and again when the write counts a story); the text
        // size this app already had was not.
        QCOMPARE(daily.size(), written.contains("dailyStoryGenCount") ? 2 : 1);
        QCOMPARE(size.size(), written.contains("storyTextSize") ? 1 : 0);
        QVERIFY(!QFile::exists(d.lockFilePath()));
    }

    // Generate Story looks at the file again before it checks the allowance: the other
    // app's counts reach it although the file's size and time do not show them.
    void aLookFindsWhatTheFileTimeDoesNotShow()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        UserDefaults d(file);
        StoryAllowance::write(d, {3, day, 30});
        d.setStoryTextSize(18);
        QVERIFY(changeUnseen(file, {{"dailyStoryGenCount=3\n", "dailyStoryGenCount=4\n"},
                                    {"alltimeStoryGenCount=30\n", "alltimeStoryGenCount=31\n"}}));
        QSignalSpy daily(&d, &UserDefaults::dailyStoryGenCountChanged);
        QSignalSpy size(&d, &UserDefaults::storyTextSizeChanged);
        d.reload();
        QCOMPARE(StoryAllowance::read(d), (StoryGenCounters{4, day, 31}));
        QCOMPARE(daily.size(), 1);
        QCOMPARE(size.size(), 0);
    }

    // A counter another app changed reaches this one's bound properties once it looks
    // again, and its own next count goes on from there.
    void anotherAppsCountShows()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.ini");
        UserDefaults d(file);
        StoryAllowance::write(d, {1, day, 1});
        QSignalSpy daily(&d, &UserDefaults::dailyStoryGenCountChanged);
        QSignalSpy total(&d, &UserDefaults::alltimeStoryGenCountChanged);
        QSignalSpy music(&d, &UserDefaults::isBackgroundMusicEnabledChanged);
        const auto other = startAnotherApp(file, 2);
        QVERIFY(other->waitForFinished(60000));
        d.reload();
        QCOMPARE(StoryAllowance::read(d), (StoryGenCounters{3, day, 3}));
        QCOMPARE(daily.size(), 1);
        QCOMPARE(total.size(), 1);
        QCOMPARE(music.size(), 0);
        StoryAllowance::recordSuccess(d, day);
        QCOMPARE(StoryAllowance::read(UserDefaults(file)), (StoryGenCounters{4, day, 4}));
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

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments.at(1) == u"--count-stories")
        return countStories(arguments);
    TestUserDefaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_userdefaults.moc"
