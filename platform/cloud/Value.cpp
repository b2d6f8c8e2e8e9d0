/*
 * Renders a Value as JSON-like text, calling itself for the elements of lists and maps. Strings go
 * in quotes but unescaped, so the result is for reading, not for parsing.
 */
#include "Value.h"

#include <QStringList>

namespace cloud {

QString Value::debugString() const
{
    switch (type()) {
    case Type::Null:
        return QStringLiteral("null");
    case Type::Bool:
        return toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
        return QString::number(toInteger());
    case Type::Double:
        // Seventeen significant digits tell two different doubles apart; a whole one such as 1.0
        // prints as 1, just like the integer.
        return QString::number(toDouble(), 'g', 17);
    case Type::String:
        return u'"' + toString() + u'"';
    case Type::Timestamp:
        return toTimestamp().toDateTime().toString(Qt::ISODateWithMs);
    case Type::List: {
        QStringList parts;
        for (const Value &v : std::get<List>(m_data))
            parts << v.debugString();
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case Type::Map: {
        QStringList parts;
        const Map &m = std::get<Map>(m_data);
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            parts << u'"' + it.key() + QStringLiteral("\": ") + it.value().debugString();
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    }
    return {};
}

} // namespace cloud
