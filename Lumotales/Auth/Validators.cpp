#include "Validators.h"

#include "Services/AppConfig.h"

#include <QCoreApplication>
#include <QHash>
#include <QSysInfo>

namespace {

// Characters a query value may hold unencoded besides the unreserved ones; '&', '=', '+',
// '?' and '#' are encoded so that the value cannot end early or change the link's meaning.
const QByteArray queryValueSafe = QByteArrayLiteral("!$'()*,;:@/");
// The address also keeps the sub-delimiters a mailbox may use.
const QByteArray addressSafe = QByteArrayLiteral("!$&'()*+,;=:@/");

QString encoded(const QString &text, const QByteArray &safe)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, safe));
}

QUrl validUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QString contactAddress()
{
    return AppConfig::value(AppConfig::contactEmail);
}

QString appStoreHost() { return AppConfig::value(AppConfig::appStoreHost); }
QString appStoreId() { return AppConfig::value(AppConfig::appStoreId); }

} // namespace

QUrl Validators::mailURL(const QString &subject, const std::optional<QString> &body)
{
    const QString address = encoded(contactAddress(), addressSafe);
    QString text = QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + encoded(subject, queryValueSafe);
    if (body)
        text += QStringLiteral("&body=") + encoded(*body, queryValueSafe);
    const QUrl url = validUrl(text);
    if (url.isValid())
        return url;
    return validUrl(QStringLiteral("mailto:") + address);
}

QString Validators::appShortVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(LUMOTALES_VERSION) : version;
}

QString Validators::systemNameAndVersion()
{
    QString name = QSysInfo::productType();
    static const QHash<QString, QString> pretty{
        {QStringLiteral("ios"), QStringLiteral("iOS")},         {QStringLiteral("macos"), QStringLiteral("macOS")},
        {QStringLiteral("windows"), QStringLiteral("Windows")}, {QStringLiteral("android"), QStringLiteral("Android")},
    };
    if (pretty.contains(name))
        name = pretty.value(name);
    else if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + u' ' + QSysInfo::productVersion();
}

QUrl Validators::contactMailURL()
{
    const QStringList lines{
        QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("--------------------"),
        QStringLiteral("Lumotales"),
        QStringLiteral("Version: ") + appShortVersion(),
        systemNameAndVersion(),
    };
    return mailURL(QStringLiteral("Contact - Lumotales"), lines.join(u'\n'));
}

QUrl Validators::newStoryRequestMailURL(const std::optional<Category> &category)
{
    if (category && category->name && !category->name->isEmpty())
        return mailURL(QStringLiteral("Lumo App New Story Request for ") + *category->name + QStringLiteral(" Category"));
    return mailURL(QStringLiteral("Lumo App New Story Request"));
}

QUrl Validators::newCategoryRequestMailURL()
{
    return mailURL(QStringLiteral("Lumo App New Category Request"));
}

QUrl Validators::appStoreURL()
{
    static const QUrl url = validUrl(QStringLiteral("https://") + appStoreHost() + QStringLiteral("/us/app/id") + appStoreId());
    return url;
}

QUrl Validators::writeReviewURL()
{
    static const QUrl url = validUrl(QStringLiteral("itms-apps://") + appStoreHost() + QStringLiteral("/us/app/")
                                     + AppConfig::value(AppConfig::appStoreSlug) + QStringLiteral("/id") + appStoreId()
                                     + QStringLiteral("?action=write-review"));
    return url;
}

QUrl Validators::termsOfUseURL()
{
    static const QUrl url = validUrl(AppConfig::webSiteAddress(QStringLiteral("/pages/legal/terms-of-use/")).toString());
    return url;
}

QUrl Validators::privacyPolicyURL()
{
    static const QUrl url = validUrl(AppConfig::webSiteAddress(QStringLiteral("/pages/legal/privacy-policy/")).toString());
    return url;
}

QUrl Validators::recommendedAppsURL()
{
    static const QUrl url = validUrl(QStringLiteral("https://") + AppConfig::value(AppConfig::showcaseHost) + u'/'
                                     + AppConfig::value(AppConfig::showcasePathWord) + QStringLiteral("/index.html"));
    return url;
}

QUrl OutgoingLinks::newStoryRequestMailURL(const QString &categoryName) const
{
    if (categoryName.isEmpty())
        return Validators::newStoryRequestMailURL();
    Category category;
    category.name = categoryName;
    return Validators::newStoryRequestMailURL(category);
}
