#include "AppConfig.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QHash>
#include <QSettings>

namespace AppConfig {

namespace {

struct State
{
    bool loaded = false;
    QHash<QString, QString> values;
};

State &state()
{
    static State s;
    return s;
}

const QHash<QString, QString> &defaults()
{
    static const QHash<QString, QString> d{
        {QLatin1String(storyBackendBaseUrl), QStringLiteral("https://api.lumotales.app")},
        {QLatin1String(webSiteUrl), QStringLiteral("https://lumotales.app")},
        {QLatin1String(contactEmail), QStringLiteral("hello@lumotales.app")},
        {QLatin1String(appStoreHost), QStringLiteral("apps.apple.com")},
        {QLatin1String(appStoreId), QStringLiteral("6478201934")},
        {QLatin1String(appStoreSlug), QStringLiteral("lumotales-bedtime-stories")},
        {QLatin1String(showcaseHost), QStringLiteral("apps.lumotales.app")},
        {QLatin1String(showcasePathWord), QStringLiteral("showcase")},
    };
    return d;
}

void load()
{
    State &s = state();
    if (s.loaded)
        return;
    s.loaded = true;
    QSettings file(QDir(AppPaths::dataDir()).filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    for (auto it = defaults().cbegin(); it != defaults().cend(); ++it) {
        if (!s.values.contains(it.key()))
            s.values.insert(it.key(), file.value(it.key(), it.value()).toString());
    }
}

QUrl join(const QString &base, const QString &path)
{
    QString b = base;
    while (b.endsWith(u'/'))
        b.chop(1);
    return QUrl(b + path);
}

} // namespace

QString value(const char *key)
{
    load();
    return state().values.value(QLatin1String(key));
}

void set(const char *key, const QString &v)
{
    load();
    state().values.insert(QLatin1String(key), v);
}

void reset()
{
    state() = State();
}

QUrl storyBackendUrl(const QString &path)
{
    return join(value(storyBackendBaseUrl), path);
}

QUrl webSiteAddress(const QString &path)
{
    return join(value(webSiteUrl), path);
}

} // namespace AppConfig
