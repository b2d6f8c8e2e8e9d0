#include "Contrast.h"

#include <QtMath>

namespace contrast {

namespace {

qreal linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

qreal relativeLuminance(const QColor &color)
{
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

qreal ratio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor over(const QColor &top, const QColor &below)
{
    const QColor t = top.toRgb();
    const QColor b = below.toRgb();
    const qreal a = t.alphaF();
    return QColor::fromRgbF(float(t.redF() * a + b.redF() * (1 - a)), float(t.greenF() * a + b.greenF() * (1 - a)),
                            float(t.blueF() * a + b.blueF() * (1 - a)));
}

QColor flatten(const QList<QColor> &layers)
{
    if (layers.isEmpty())
        return {};
    QColor result = layers.first().toRgb();
    result.setAlphaF(1);
    for (qsizetype i = 1; i < layers.size(); ++i)
        result = over(layers.at(i), result);
    return result;
}

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    auto lerp = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

qreal textRatio(const QColor &text, const QList<QColor> &background)
{
    const QColor behind = flatten(background);
    return ratio(over(text, behind), behind);
}

} // namespace contrast
