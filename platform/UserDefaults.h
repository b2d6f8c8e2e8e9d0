#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

// The stored settings: one key per setting, each with its typed default. Every write
// emits the setting's change signal (also when the value is unchanged), so bindings and
// routing follow a setting whoever writes it.
//
// Other instances and processes on the same file may write too: every write takes the
// update lock next to the file and changes only its own keys in the file as it is then,
// reload() takes in what the others wrote, and settings that are read to be written again
// (counters) are updated only through update().
class UserDefaults : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString selectedChildAccountId READ selectedChildAccountId WRITE setSelectedChildAccountId NOTIFY selectedChildAccountIdChanged)
    Q_PROPERTY(bool isOnboardingCompleted READ isOnboardingCompleted WRITE setIsOnboardingCompleted NOTIFY isOnboardingCompletedChanged)
    Q_PROPERTY(bool showWhatsNewScreenV2o0 READ showWhatsNewScreenV2o0 WRITE setShowWhatsNewScreenV2o0 NOTIFY showWhatsNewScreenV2o0Changed)
    Q_PROPERTY(int dailyStoryGenCount READ dailyStoryGenCount WRITE setDailyStoryGenCount NOTIFY dailyStoryGenCountChanged)
    Q_PROPERTY(QString lastStoryGenDate READ lastStoryGenDate WRITE setLastStoryGenDate NOTIFY lastStoryGenDateChanged)
    Q_PROPERTY(int alltimeStoryGenCount READ alltimeStoryGenCount WRITE setAlltimeStoryGenCount NOTIFY alltimeStoryGenCountChanged)
    Q_PROPERTY(double storyTextSize READ storyTextSize WRITE setStoryTextSize NOTIFY storyTextSizeChanged)
    Q_PROPERTY(bool isBackgroundMusicEnabled READ isBackgroundMusicEnabled WRITE setIsBackgroundMusicEnabled NOTIFY isBackgroundMusicEnabledChanged)
    // The id of the account whose deletion began on this data folder and has not finished;
    // empty (and not stored) without one.
    Q_PROPERTY(QString deletingAccountId READ deletingAccountId WRITE setDeletingAccountId NOTIFY deletingAccountIdChanged)

public:
    // Settings kept in the INI file at `filePath`.
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The settings file in the data folder `dataDir`.
    static QString fileIn(const QString &dataDir);
    // The process-wide instance, in the data folder.
    static UserDefaults *shared();
    // Points the process-wide instance at another file (tests use a temporary one).
    static void resetShared(const QString &filePath);
    static UserDefaults *create(QQmlEngine *, QJSEngine *);

    QString selectedChildAccountId() const;
    void setSelectedChildAccountId(const QString &value);
    bool isOnboardingCompleted() const;
    void setIsOnboardingCompleted(bool value);
    bool showWhatsNewScreenV2o0() const;
    void setShowWhatsNewScreenV2o0(bool value);
    int dailyStoryGenCount() const;
    void setDailyStoryGenCount(int value);
    QString lastStoryGenDate() const;
    void setLastStoryGenDate(const QString &value);
    int alltimeStoryGenCount() const;
    void setAlltimeStoryGenCount(int value);
    double storyTextSize() const;
    void setStoryTextSize(double value);
    bool isBackgroundMusicEnabled() const;
    void setIsBackgroundMusicEnabled(bool value);
    QString deletingAccountId() const;
    void setDeletingAccountId(const QString &value);

    // Whether the last write reached the file.
    bool lastWriteStored() const;

    QString filePath() const;

    // Reads the file again (as update() does, with nothing to write); each setting whose
    // value another writer changed emits its change signal.
    void reload();
    // Runs `work` while holding the update lock next to the file (waiting up to lockWaitMs
    // for another holder), with every setting read from the file as it is now; `work`
    // writes through the setters, and the file then changes by what it wrote alone (each
    // setter alone does the same). Settings read and written only this way never lose a
    // write, across processes too. False when the lock could not be had: `work` then ran
    // without it.
    bool update(const std::function<void()> &work);
    static constexpr int lockWaitMs = 10000;
    // The update lock's file.
    QString lockFilePath() const;

Q_SIGNALS:
    void selectedChildAccountIdChanged();
    void isOnboardingCompletedChanged();
    void showWhatsNewScreenV2o0Changed();
    void dailyStoryGenCountChanged();
    void lastStoryGenDateChanged();
    void alltimeStoryGenCountChanged();
    void storyTextSizeChanged();
    void isBackgroundMusicEnabledChanged();
    void deletingAccountIdChanged();

private:
    template<class T>
    T read(const char *key, T defaultValue) const;
    // Stores `value` for `key` (none: removes the key) as update() does.
    void write(const char *key, const QVariant &value);
    // Makes what this instance holds what the file holds now.
    void takeInFile();
    QVariantList values() const;
    void emitChanges(const QVariantList &before);

    std::unique_ptr<QSettings> m_settings;
    // Inside update(): writes wait for its end to reach the file.
    bool m_updating = false;
};
