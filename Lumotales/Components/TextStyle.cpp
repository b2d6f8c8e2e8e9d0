#include "TextStyle.h"

#include <array>
#include <cmath>

namespace {
struct StyleSpec
{
    qreal size;
    int weight;
};

// largeTitle 34 ... caption2 11, in the order of TextStyle::Style.
constexpr std::array<StyleSpec, 11> styles{{
    {34, QFont::Normal},
    {28, QFont::Normal},
    {22, QFont::Normal},
    {20, QFont::Normal},
    {17, QFont::DemiBold},
    {17, QFont::Normal},
    {16, QFont::Normal},
    {15, QFont::Normal},
    {13, QFont::Normal},
    {12, QFont::Normal},
    {11, QFont::Normal},
}};

const StyleSpec &spec(TextStyle::Style style)
{
    const int i = int(style);
    return styles[i >= 0 && i < int(styles.size()) ? i : int(TextStyle::body)];
}
} // namespace

QString TextStyle::family()
{
    return QStringLiteral("Quicksand");
}

QString TextStyle::symbolFamily()
{
    return QStringLiteral("Material Design Icons");
}

QString TextStyle::emojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

qreal TextStyle::pointSize(Style style)
{
    return spec(style).size;
}

int TextStyle::defaultWeight(Style style)
{
    return spec(style).weight;
}

QFont TextStyle::roundedFont(Style style, int weight)
{
    // Quicksand ships Light, Regular, Medium and Bold as separate faces; Light and Medium
    // register as families of their own, so the weight picks the family.
    QString face = family();
    int faceWeight = QFont::Normal;
    if (weight < 350) {
        face = QStringLiteral("Quicksand Light");
    } else if (weight >= 450 && weight < 550) {
        face = QStringLiteral("Quicksand Medium");
    } else if (weight >= 550) {
        faceWeight = QFont::Bold;
    }
    QFont font;
    font.setFamilies({face, family(), emojiFamily()});
    font.setPixelSize(qRound(pointSize(style)));
    font.setWeight(QFont::Weight(faceWeight));
    return font;
}

QSizeF TextStyle::symbolBoxSize(Style style, SymbolScale scale)
{
    // A symbol at medium scale stands a little taller than the text's cap height and line.
    const qreal factor = scale == small ? 0.8 : scale == large ? 1.3 : 1.0;
    const qreal pt = pointSize(style);
    return {std::round(pt * 1.15 * factor), std::round(pt * 1.25 * factor)};
}
