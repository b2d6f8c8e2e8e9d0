#include "RecordVariant.h"

#include <QDateTime>

namespace codec {

QVariant toVariant(const cloud::Value &value)
{
    switch (value.type()) {
    case cloud::Value::Type::Null:
        return QVariant();
    case cloud::Value::Type::Bool:
        return value.toBool();
    case cloud::Value::Type::Integer:
        return value.toInteger();
    case cloud::Value::Type::Double:
        return value.toDouble();
    case cloud::Value::Type::String:
        return value.toString();
    case cloud::Value::Type::Timestamp:
        return value.toTimestamp().toDateTime();
    case cloud::Value::Type::List: {
        QVariantList out;
        for (const cloud::Value &item : value.toList())
            out.append(toVariant(item));
        return out;
    }
    case cloud::Value::Type::Map: {
        QVariantMap out;
        const cloud::Map map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), toVariant(it.value()));
        return out;
    }
    }
    return QVariant();
}

cloud::Value fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return cloud::Value();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return cloud::Value(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return cloud::Timestamp::fromDateTime(value.toDateTime());
    case QMetaType::QVariantMap: {
        cloud::Map out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), fromVariant(it.value()));
        return out;
    }
    default:
        break;
    }
    if (value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString) {
        cloud::List out;
        const QVariantList list = value.toList();
        for (const QVariant &item : list)
            out.append(fromVariant(item));
        return out;
    }
    return cloud::Value();
}

} // namespace codec
