#include "DocumentJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace cloud::embedded {

namespace {

constexpr qint64 maxExactInJson = qint64(1) << 53;

const QString kInt = QStringLiteral("$int");
const QString kDouble = QStringLiteral("$double");
const QString kTime = QStringLiteral("$time");
const QString kMap = QStringLiteral("$map");

QJsonValue toJson(const Value &value);

QJsonObject mapToJson(const Map &map, bool *needsWrapper)
{
    QJsonObject object;
    *needsWrapper = false;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key().startsWith(u'$'))
            *needsWrapper = true;
        object.insert(it.key(), toJson(it.value()));
    }
    return object;
}

QString doubleText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (d == 0 && std::signbit(d))
        return QStringLiteral("-0");
    return QString::number(d, 'g', 17);
}

QJsonValue toJson(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Value::Type::Bool:
        return value.toBool();
    case Value::Type::Integer: {
        const qint64 i = value.toInteger();
        if (i >= -maxExactInJson && i <= maxExactInJson)
            return QJsonValue(i);
        return QJsonObject{{kInt, QString::number(i)}};
    }
    case Value::Type::Double:
        return QJsonObject{{kDouble, doubleText(value.toDouble())}};
    case Value::Type::String:
        return value.toString();
    case Value::Type::Timestamp:
        return QJsonObject{{kTime, QJsonValue(value.toTimestamp().msecsSinceEpoch())}};
    case Value::Type::List: {
        QJsonArray array;
        for (const Value &item : value.toList())
            array.append(toJson(item));
        return array;
    }
    case Value::Type::Map: {
        bool wrap = false;
        QJsonObject object = mapToJson(value.toMap(), &wrap);
        if (wrap)
            return QJsonObject{{kMap, object}};
        return object;
    }
    }
    return {};
}

std::optional<Value> fromJson(const QJsonValue &json);

std::optional<Map> mapFromJson(const QJsonObject &object)
{
    Map map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        std::optional<Value> v = fromJson(it.value());
        if (!v)
            return std::nullopt;
        map.insert(it.key(), std::move(*v));
    }
    return map;
}

std::optional<Value> fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Null:
        return Value();
    case QJsonValue::Bool:
        return Value(json.toBool());
    case QJsonValue::Double: {
        // Plain numbers are always integers in the stored form.
        const double d = json.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > double(maxExactInJson))
            return std::nullopt;
        return Value(json.toInteger());
    }
    case QJsonValue::String:
        return Value(json.toString());
    case QJsonValue::Array: {
        List list;
        const QJsonArray array = json.toArray();
        list.reserve(array.size());
        for (const QJsonValue &item : array) {
            std::optional<Value> v = fromJson(item);
            if (!v)
                return std::nullopt;
            list.append(std::move(*v));
        }
        return Value(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (object.size() == 1) {
            const QString key = object.constBegin().key();
            const QJsonValue inner = object.constBegin().value();
            if (key == kInt) {
                bool ok = false;
                const qint64 i = inner.toString().toLongLong(&ok);
                return ok ? std::optional<Value>(Value(i)) : std::nullopt;
            }
            if (key == kDouble) {
                const QString text = inner.toString();
                if (text == u"nan")
                    return Value(std::nan(""));
                if (text == u"inf")
                    return Value(HUGE_VAL);
                if (text == u"-inf")
                    return Value(-HUGE_VAL);
                if (text == u"-0")
                    return Value(-0.0);
                bool ok = false;
                const double d = text.toDouble(&ok);
                return ok ? std::optional<Value>(Value(d)) : std::nullopt;
            }
            if (key == kTime) {
                if (!inner.isDouble())
                    return std::nullopt;
                return Value(Timestamp(inner.toInteger()));
            }
            if (key == kMap) {
                if (!inner.isObject())
                    return std::nullopt;
                std::optional<Map> m = mapFromJson(inner.toObject());
                return m ? std::optional<Value>(Value(*m)) : std::nullopt;
            }
        }
        std::optional<Map> m = mapFromJson(object);
        return m ? std::optional<Value>(Value(*m)) : std::nullopt;
    }
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

} // namespace

QByteArray encodeDocument(const Map &fields)
{
    bool wrap = false;
    QJsonObject object = mapToJson(fields, &wrap);
    // The top level is always a plain field map; '$' keys are fine there.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Map> decodeDocument(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return mapFromJson(doc.object());
}

} // namespace cloud::embedded
