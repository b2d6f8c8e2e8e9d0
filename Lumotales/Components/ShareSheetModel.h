#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The share sheet's content: the items it was made with and the activities offered for
// them. The items are taken once, when the sheet is made; later changes do not reach it.
class ShareSheetModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QStringList excludedActivityTypes READ excludedActivityTypes WRITE setExcludedActivityTypes NOTIFY activitiesChanged)
    Q_PROPERTY(QVariantList activities READ activities NOTIFY activitiesChanged)
    Q_PROPERTY(QString previewText READ previewText NOTIFY itemsChanged)

public:
    static constexpr auto copyActivity = "copyToPasteboard";
    static constexpr auto openActivity = "openInBrowser";

    explicit ShareSheetModel(QObject *parent = nullptr);

    QVariantList items() const { return m_items; }
    void setItems(const QVariantList &items);
    QStringList excludedActivityTypes() const { return m_excluded; }
    void setExcludedActivityTypes(const QStringList &types);

    // Each activity as {"type", "title", "symbol"}, in the sheet's order.
    QVariantList activities() const;
    // The shared texts and addresses, one per line.
    QString previewText() const;
    // The first web address among the items, if any.
    QUrl firstWebAddress() const;

    // Runs an offered activity; false when it is not offered or fails.
    Q_INVOKABLE bool perform(const QString &activityType);

    void classBegin() override {}
    void componentComplete() override { m_made = true; }

Q_SIGNALS:
    void itemsChanged();
    void activitiesChanged();

private:
    QStringList textsOfItems() const;

    QVariantList m_items;
    QStringList m_excluded;
    bool m_made = false;
};
