#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// System-symbol names as the screens use them, drawn with glyphs of the bundled
// Material Design Icons font.
class SymbolGlyphs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    using QObject::QObject;

    static QString fontFamily();
    // Code point of the glyph for a symbol name; 0 for a name the table does not know.
    static char32_t codePoint(const QString &symbolName);
    // Every symbol name with its code point.
    static const QHash<QString, char32_t> &table();

    // The glyph as text; empty for an unknown name.
    Q_INVOKABLE QString glyph(const QString &symbolName) const;
    Q_INVOKABLE bool contains(const QString &symbolName) const { return codePoint(symbolName) != 0; }

    // What a round button showing only this symbol does, for screen readers ("Close" for
    // "xmark"); empty for a symbol that says nothing by itself.
    static QString accessibleNameFor(const QString &symbolName);
    Q_INVOKABLE QString accessibleName(const QString &symbolName) const { return accessibleNameFor(symbolName); }
};
