#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The kind of one confetti piece: a filled outline shape, a text (an emoji, say), a system
// symbol or a catalogue image.
class ConfettiType
{
public:
    enum class Case { shape, text, sfSymbol, image };
    enum class Shape { circle, triangle, square, slimRectangle, roundedCross };

    static ConfettiType shape(Shape s) { return ConfettiType(Case::shape, s, {}); }
    static ConfettiType text(const QString &t) { return ConfettiType(Case::text, Shape::circle, t); }
    static ConfettiType sfSymbol(const QString &symbolName) { return ConfettiType(Case::sfSymbol, Shape::circle, symbolName); }
    static ConfettiType image(const QString &name) { return ConfettiType(Case::image, Shape::circle, name); }

    // The five shape kinds: circle, triangle, square, slim rectangle, rounded cross.
    static QList<ConfettiType> allCases();

    Case kind() const { return m_case; }
    // The shape of a `shape` kind.
    Shape shapeKind() const { return m_shape; }
    // The text, symbol name or image name of the other kinds.
    const QString &payload() const { return m_payload; }

    // QML form: {"kind": "shape"|"text"|"sfSymbol"|"image", "value": shape name or payload}.
    QVariantMap toVariant() const;
    static std::optional<ConfettiType> fromVariant(const QVariant &value);

    static QString shapeName(Shape s);
    static std::optional<Shape> shapeFromName(const QString &name);

    friend bool operator==(const ConfettiType &a, const ConfettiType &b)
    {
        if (a.m_case != b.m_case)
            return false;
        return a.m_case == Case::shape ? a.m_shape == b.m_shape : a.m_payload == b.m_payload;
    }

private:
    ConfettiType(Case c, Shape s, const QString &payload) : m_case(c), m_shape(s), m_payload(payload) {}

    Case m_case;
    Shape m_shape;
    QString m_payload;
};

inline size_t qHash(const ConfettiType &t, size_t seed = 0) noexcept
{
    if (t.kind() == ConfettiType::Case::shape)
        return qHashMulti(seed, int(t.kind()), int(t.shapeKind()));
    return qHashMulti(seed, int(t.kind()), t.payload());
}

// Outlines of the effect's own shapes (and of the circle and the square) in a rectangle.
namespace ConfettiShapes {
QPainterPath outline(ConfettiType::Shape shape, const QRectF &rect);
}

// One ready-made piece: a kind drawn at a size, in a colour (an image keeps its own colours).
struct ConfettiPiece
{
    ConfettiType kind;
    QColor color;
    qreal size = 0;
    QVariantMap toVariant() const;
};

// kinds × colours pieces, grouped by kind in the given orders; none without colours.
QList<ConfettiPiece> buildConfettiPieces(const QList<ConfettiType> &kinds, const QList<QColor> &colors, qreal size);

// Confetti vocabulary for QML: the kinds and the usual colours.
class Confetti : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QVariantList allCases READ allCases CONSTANT)
    Q_PROPERTY(QVariantList standardColors READ standardColors CONSTANT)

public:
    using QObject::QObject;

    QVariantList allCases() const;
    // The platform's standard blue, red, green, yellow, pink, purple and orange.
    static QList<QColor> standardColorList();
    QVariantList standardColors() const;

    Q_INVOKABLE QVariantMap shape(const QString &name) const;
    Q_INVOKABLE QVariantMap text(const QString &text) const { return ConfettiType::text(text).toVariant(); }
    Q_INVOKABLE QVariantMap sfSymbol(const QString &name) const { return ConfettiType::sfSymbol(name).toVariant(); }
    Q_INVOKABLE QVariantMap image(const QString &name) const { return ConfettiType::image(name).toVariant(); }
};
