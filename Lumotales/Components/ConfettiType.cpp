#include "ConfettiType.h"

namespace {
const char *const caseNames[] = {"shape", "text", "sfSymbol", "image"};
const char *const shapeNames[] = {"circle", "triangle", "square", "slimRectangle", "roundedCross"};
} // namespace

QList<ConfettiType> ConfettiType::allCases()
{
    return {shape(Shape::circle), shape(Shape::triangle), shape(Shape::square), shape(Shape::slimRectangle),
            shape(Shape::roundedCross)};
}

QString ConfettiType::shapeName(Shape s)
{
    return QLatin1String(shapeNames[int(s)]);
}

std::optional<ConfettiType::Shape> ConfettiType::shapeFromName(const QString &name)
{
    for (int i = 0; i < 5; ++i) {
        if (name == QLatin1String(shapeNames[i]))
            return Shape(i);
    }
    return std::nullopt;
}

QVariantMap ConfettiType::toVariant() const
{
    return {{QStringLiteral("kind"), QLatin1String(caseNames[int(m_case)])},
            {QStringLiteral("value"), m_case == Case::shape ? shapeName(m_shape) : m_payload}};
}

std::optional<ConfettiType> ConfettiType::fromVariant(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    const QString kind = map.value(QStringLiteral("kind")).toString();
    const QString v = map.value(QStringLiteral("value")).toString();
    if (kind == QLatin1String("shape")) {
        if (auto s = shapeFromName(v))
            return shape(*s);
        return std::nullopt;
    }
    if (kind == QLatin1String("text"))
        return text(v);
    if (kind == QLatin1String("sfSymbol"))
        return sfSymbol(v);
    if (kind == QLatin1String("image"))
        return image(v);
    return std::nullopt;
}

QPainterPath ConfettiShapes::outline(ConfettiType::Shape shape, const QRectF &rect)
{
    QPainterPath path;
    const qreal minX = rect.left(), minY = rect.top(), w = rect.right(), h = rect.bottom();
    switch (shape) {
    case ConfettiType::Shape::circle:
        path.addEllipse(rect);
        break;
    case ConfettiType::Shape::square:
        path.addRect(rect);
        break;
    case ConfettiType::Shape::triangle:
        path.moveTo(rect.center().x(), minY);
        path.lineTo(minX, h);
        path.lineTo(w, h);
        path.lineTo(rect.center().x(), minY);
        break;
    case ConfettiType::Shape::slimRectangle:
        path.moveTo(minX, h * 4 / 5);
        path.lineTo(w, h * 4 / 5);
        path.lineTo(w, h);
        path.lineTo(minX, h);
        break;
    case ConfettiType::Shape::roundedCross:
        path.moveTo(minX, h / 3);
        path.quadTo(w / 3, h / 3, w / 3, minY);
        path.lineTo(2 * w / 3, minY);
        path.quadTo(2 * w / 3, h / 3, w, h / 3);
        path.lineTo(w, 2 * h / 3);
        path.quadTo(2 * w / 3, 2 * h / 3, 2 * w / 3, h);
        path.lineTo(w / 3, h);
        path.quadTo(w / 3, 2 * h / 3, minX, 2 * h / 3);
        break;
    }
    return path;
}

QVariantMap ConfettiPiece::toVariant() const
{
    QVariantMap map = kind.toVariant();
    map.insert(QStringLiteral("color"), color);
    map.insert(QStringLiteral("size"), size);
    return map;
}

QList<ConfettiPiece> buildConfettiPieces(const QList<ConfettiType> &kinds, const QList<QColor> &colors, qreal size)
{
    QList<ConfettiPiece> pieces;
    for (const ConfettiType &kind : kinds) {
        for (const QColor &color : colors)
            pieces.append({kind, color, size});
    }
    return pieces;
}

QVariantList Confetti::allCases() const
{
    QVariantList list;
    for (const ConfettiType &t : ConfettiType::allCases())
        list.append(t.toVariant());
    return list;
}

QList<QColor> Confetti::standardColorList()
{
    return {QColor(0x00, 0x7A, 0xFF), QColor(0xFF, 0x3B, 0x30), QColor(0x34, 0xC7, 0x59), QColor(0xFF, 0xCC, 0x00),
            QColor(0xFF, 0x2D, 0x55), QColor(0xAF, 0x52, 0xDE), QColor(0xFF, 0x95, 0x00)};
}

QVariantList Confetti::standardColors() const
{
    QVariantList list;
    for (const QColor &c : standardColorList())
        list.append(c);
    return list;
}

QVariantMap Confetti::shape(const QString &name) const
{
    if (auto s = ConfettiType::shapeFromName(name))
        return ConfettiType::shape(*s).toVariant();
    return {};
}
