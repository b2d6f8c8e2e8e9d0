#include "ShareSheetModel.h"

#include "platform/SharePlatform.h"

#include <QUrl>

ShareSheetModel::ShareSheetModel(QObject *parent)
    : QObject(parent)
{
}

void ShareSheetModel::setItems(const QVariantList &items)
{
    if (m_made)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
    Q_EMIT activitiesChanged();
}

void ShareSheetModel::setExcludedActivityTypes(const QStringList &types)
{
    if (m_made)
        return;
    m_excluded = types;
    Q_EMIT activitiesChanged();
}

QStringList ShareSheetModel::textsOfItems() const
{
    QStringList texts;
    for (const QVariant &item : m_items) {
        if (item.metaType() == QMetaType::fromType<QUrl>())
            texts << item.toUrl().toString();
        else if (item.canConvert<QString>() && !item.toString().isEmpty())
            texts << item.toString();
    }
    return texts;
}

QString ShareSheetModel::previewText() const
{
    return textsOfItems().join(u'\n');
}

QUrl ShareSheetModel::firstWebAddress() const
{
    for (const QString &text : textsOfItems()) {
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()
            && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
            return url;
    }
    return {};
}

QVariantList ShareSheetModel::activities() const
{
    QVariantList list;
    const auto add = [&](const char *type, const QString &title, const QString &symbol) {
        if (!m_excluded.contains(QLatin1String(type)))
            list.append(QVariantMap{{QStringLiteral("type"), QLatin1String(type)},
                                    {QStringLiteral("title"), title},
                                    {QStringLiteral("symbol"), symbol}});
    };
    if (!textsOfItems().isEmpty())
        add(copyActivity, tr("Copy"), QStringLiteral("doc.on.doc"));
    if (firstWebAddress().isValid())
        add(openActivity, tr("Open in Browser"), QStringLiteral("safari"));
    return list;
}

bool ShareSheetModel::perform(const QString &activityType)
{
    bool offered = false;
    for (const QVariant &a : activities())
        offered = offered || a.toMap().value(QStringLiteral("type")).toString() == activityType;
    if (!offered)
        return false;
    if (activityType == QLatin1String(copyActivity)) {
        SharePlatform::current()->copyText(previewText());
        return true;
    }
    return SharePlatform::current()->openUrl(firstWebAddress());
}
