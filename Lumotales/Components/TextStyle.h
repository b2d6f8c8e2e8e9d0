#pragma once

#include <QFont>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The text styles of the app (point sizes of the platform's default sizes) and the rounded
// face that every text uses. A style fixes the size; the weight is applied separately.
class TextStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(QString symbolFamily READ symbolFamily CONSTANT)
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)

public:
    enum Style { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };
    Q_ENUM(Style)

    // Size of a system symbol relative to the text style it is drawn at.
    enum SymbolScale { small, medium, large };
    Q_ENUM(SymbolScale)

    using QObject::QObject;

    static QString family();
    static QString symbolFamily();
    static QString emojiFamily();

    // Point size of a style (logical pixels on screen).
    static qreal pointSize(Style style);
    // The weight a style has when no weight is given (headline is semibold).
    static int defaultWeight(Style style);
    // The rounded face at a style's size with `weight` (a QFont::Weight value) applied.
    static QFont roundedFont(Style style, int weight);
    // The box a system symbol takes when drawn at a style and scale; icon slots are sized by it.
    static QSizeF symbolBoxSize(Style style, SymbolScale scale = medium);

    Q_INVOKABLE qreal size(int style) const { return pointSize(Style(style)); }
    Q_INVOKABLE QFont font(int style, int weight) const { return roundedFont(Style(style), weight); }
    Q_INVOKABLE QSizeF symbolBox(int style, int scale = medium) const
    {
        return symbolBoxSize(Style(style), SymbolScale(scale));
    }
};
