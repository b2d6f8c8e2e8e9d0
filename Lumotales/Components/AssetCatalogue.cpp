#include "AssetCatalogue.h"

QUrl ImageResourceSymbols::url(const QString &name) const
{
    if (name.isEmpty())
        return {};
    return ImageResource(name).url();
}

QColor ColorResourceSymbols::color(const QString &name) const
{
    const QColor c = ColorResource(name).color();
    return c.isValid() ? c : QColor(Qt::transparent);
}
