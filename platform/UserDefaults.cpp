#include "UserDefaults.h"

#include "AppPaths.h"

#include <QDir>
#include <QJSEngine>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QQmlEngine>

namespace {

std::unique_ptr<UserDefaults> &sharedSlot()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

struct Setting
{
    const char *key;
    void (UserDefaults::*changed)();
};

const Setting settings[] = {
    {"selectedChildAccountId", &UserDefaults::selectedChildAccountIdChanged},
    {"isOnboardingCompleted", &UserDefaults::isOnboardingCompletedChanged},
    {"showWhatsNewScreenV2o0", &UserDefaults::showWhatsNewScreenV2o0Changed},
    {"dailyStoryGenCount", &UserDefaults::dailyStoryGenCountChanged},
    {"lastStoryGenDate", &UserDefaults::lastStoryGenDateChanged},
    {"alltimeStoryGenCount", &UserDefaults::alltimeStoryGenCountChanged},
    {"storyTextSize", &UserDefaults::storyTextSizeChanged},
    {"isBackgroundMusicEnabled", &UserDefaults::isBackgroundMusicEnabledChanged},
    {"deletingAccountId", &UserDefaults::deletingAccountIdChanged},
};

// Values as the file holds them: a value read back from the file is text, one this
// instance wrote keeps its type.
bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.isValid() == b.isValid() && a.toString() == b.toString();
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::fileIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("settings.ini"));
}

UserDefaults *UserDefaults::shared()
{
    auto &slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<UserDefaults>(fileIn(AppPaths::dataDir()));
    return slot.get();
}

void UserDefaults::resetShared(const QString &filePath)
{
    sharedSlot() = std::make_unique<UserDefaults>(filePath);
}

UserDefaults *UserDefaults::create(QQmlEngine *, QJSEngine *)
{
    UserDefaults *instance = shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}

QString UserDefaults::lockFilePath() const
{
    // Not QSettings' own lock ("<file>.lock"), which it takes while it writes the file.
    return m_settings->fileName() + QStringLiteral(".update-lock");
}

QVariantList UserDefaults::values() const
{
    QVariantList values;
    for (const Setting &setting : settings)
        values.append(m_settings->value(QLatin1String(setting.key)));
    return values;
}

void UserDefaults::emitChanges(const QVariantList &before)
{
    const QVariantList after = values();
    qsizetype i = 0;
    for (const Setting &setting : settings) {
        // The member pointer is read into a local first: GCC 12's bounds check
        // miscomputes the index of a call through an array element's member pointer.
        const auto changed = setting.changed;
        if (!sameValue(after.at(i), before.at(i)))
            Q_EMIT(this->*changed)();
        ++i;
    }
}

void UserDefaults::reload()
{
    update({});
}

void UserDefaults::takeInFile()
{
    // QSettings reads the file again only when its size or time changed, and file times
    // are coarse: a write by another process in the same instant can go unseen, and the
    // next sync would write this instance's old view of it back. A copy of the file, under
    // a name never read before, is read in full, and every key is made to hold what it
    // holds, so the sync writes the file as it is plus this instance's own changes.
    QFile file(m_settings->fileName());
    if (!file.exists()) {
        m_settings->clear();
        return;
    }
    QTemporaryFile copy(m_settings->fileName() + QStringLiteral(".read-XXXXXX"));
    if (!file.open(QIODevice::ReadOnly) || !copy.open())
        return;
    const QByteArray bytes = file.readAll();
    if (copy.write(bytes) != bytes.size() || !copy.flush())
        return;
    const QSettings now(copy.fileName(), QSettings::IniFormat);
    const QStringList keys = now.allKeys();
    for (const QString &key : m_settings->allKeys()) {
        if (!keys.contains(key))
            m_settings->remove(key);
    }
    for (const QString &key : keys) {
        const QVariant value = now.value(key);
        if (!sameValue(m_settings->value(key), value))
            m_settings->setValue(key, value);
    }
}

bool UserDefaults::update(const std::function<void()> &work)
{
    if (m_updating) {
        if (work)
            work();
        return true;
    }
    QLockFile lock(lockFilePath());
    const bool locked = lock.tryLock(lockWaitMs);
    m_updating = true;
    const auto done = qScopeGuard([this] { m_updating = false; });
    const QVariantList before = values();
    takeInFile();
    emitChanges(before);
    if (work)
        work();
    m_settings->sync();
    return locked;
}

template<class T>
T UserDefaults::read(const char *key, T defaultValue) const
{
    const QVariant v = m_settings->value(QLatin1String(key));
    if (!v.isValid() || !v.canConvert<T>())
        return defaultValue;
    return v.value<T>();
}

void UserDefaults::write(const char *key, const QVariant &value)
{
    update([&] {
        if (value.isValid())
            m_settings->setValue(QLatin1String(key), value);
        else
            m_settings->remove(QLatin1String(key));
    });
}

#define LUMO_SETTING(Type, Param, getter, setter, defaultValue)                                                        \
    Type UserDefaults::getter() const { return read<Type>(#getter, defaultValue); }                                    \
    void UserDefaults::setter(Param value)                                                                             \
    {                                                                                                                  \
        write(#getter, QVariant::fromValue(value));                                                                    \
        Q_EMIT getter##Changed();                                                                                      \
    }

// clang-format off
LUMO_SETTING(QString, const QString &, selectedChildAccountId, setSelectedChildAccountId, QString())
LUMO_SETTING(bool, bool, isOnboardingCompleted, setIsOnboardingCompleted, false)
LUMO_SETTING(bool, bool, showWhatsNewScreenV2o0, setShowWhatsNewScreenV2o0, true)
LUMO_SETTING(int, int, dailyStoryGenCount, setDailyStoryGenCount, 0)
LUMO_SETTING(QString, const QString &, lastStoryGenDate, setLastStoryGenDate, QString())
LUMO_SETTING(int, int, alltimeStoryGenCount, setAlltimeStoryGenCount, 0)
LUMO_SETTING(double, double, storyTextSize, setStoryTextSize, 17.0)
LUMO_SETTING(bool, bool, isBackgroundMusicEnabled, setIsBackgroundMusicEnabled, true)
// clang-format on
#undef LUMO_SETTING

QString UserDefaults::deletingAccountId() const
{
    return read<QString>("deletingAccountId", QString());
}

void UserDefaults::setDeletingAccountId(const QString &value)
{
    write("deletingAccountId", value.isEmpty() ? QVariant() : QVariant(value));
    Q_EMIT deletingAccountIdChanged();
}

bool UserDefaults::lastWriteStored() const
{
    return m_settings->status() == QSettings::NoError;
}
