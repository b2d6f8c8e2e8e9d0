#include "PopupAlertLayout.h"

#include "Models/AssetSymbols.h"
#include "Services/AlertState.h"
#include "Services/Logging.h"

#include <algorithm>
#include <limits>

QStringList PopupAlertLayout::buttonsFor(bool hasDestructive, bool hasDone, bool hasCancel)
{
    QStringList buttons;
    if (hasDestructive)
        buttons << QStringLiteral("destructive");
    if (hasDone)
        buttons << QStringLiteral("done");
    if (hasCancel)
        buttons << QStringLiteral("cancel");
    return buttons;
}

PopupAlertLayout::Arrangement PopupAlertLayout::arrangementFor(const QList<QSizeF> &buttonSizes, qreal spacing,
                                                               const QSizeF &available)
{
    if (buttonSizes.isEmpty())
        return Horizontal;
    const qreal gaps = spacing * (buttonSizes.size() - 1);
    qreal rowWidth = gaps, rowHeight = 0;
    for (const QSizeF &s : buttonSizes) {
        rowWidth += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
    if (rowWidth <= available.width() && rowHeight <= available.height())
        return Horizontal;
    // The column is the last choice: it is taken whether it fits or not.
    return Vertical;
}

qreal PopupAlertLayout::maxContentWidth(bool compact)
{
    return compact ? std::numeric_limits<qreal>::infinity() : regularMaxContentWidth;
}

int PopupAlertLayout::arrangement(const QVariantList &widths, const QVariantList &heights, qreal availableWidth,
                                  qreal availableHeight) const
{
    QList<QSizeF> sizes;
    for (qsizetype i = 0; i < widths.size(); ++i)
        sizes.append(QSizeF(widths.at(i).toDouble(), i < heights.size() ? heights.at(i).toDouble() : 0));
    return arrangementFor(sizes, buttonSpacing, QSizeF(availableWidth, availableHeight));
}

QString PopupAlertLayout::imageResource(int type) const
{
    return popupAlertImage(PopupAlertType(type)).name();
}

void PopupAlertLayout::dismissPresentation(QObject *target, const QString &property)
{
    if (!target)
        return;
    if (auto *alert = qobject_cast<AlertState *>(target)) {
        alert->acknowledge();
        return;
    }
    if (!target->setProperty(property.toUtf8().constData(), false))
        qCWarning(lcUi) << "Popup - cannot clear the flag" << property;
}
