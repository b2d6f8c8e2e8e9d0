#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <variant>

namespace cloud {

class Value;
using List = QList<Value>;
using Map = QMap<QString, Value>;

// A point in time as the document store keeps it: milliseconds since the epoch, UTC.
class Timestamp
{
public:
    Timestamp() = default;
    explicit Timestamp(qint64 msecsSinceEpoch) : m_msecs(msecsSinceEpoch) {}
    static Timestamp fromDateTime(const QDateTime &dt) { return Timestamp(dt.toMSecsSinceEpoch()); }
    // The current moment, at the store's precision, so a written value reads back equal.
    static Timestamp now() { return Timestamp(QDateTime::currentMSecsSinceEpoch()); }

    qint64 msecsSinceEpoch() const { return m_msecs; }
    QDateTime toDateTime() const { return QDateTime::fromMSecsSinceEpoch(m_msecs, Qt::UTC); }

    friend bool operator==(Timestamp, Timestamp) = default;
    friend auto operator<=>(Timestamp, Timestamp) = default;

private:
    qint64 m_msecs = 0;
};

inline size_t qHash(Timestamp t, size_t seed = 0) noexcept { return ::qHash(t.msecsSinceEpoch(), seed); }

// One stored value of a document: null, Boolean, exact 64-bit integer, double, text,
// timestamp, list or map. Integers and doubles are distinct types.
class Value
{
public:
    enum class Type { Null, Bool, Integer, Double, String, Timestamp, List, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_data(b) {}
    Value(int i) : m_data(qint64(i)) {}
    Value(qint64 i) : m_data(i) {}
    Value(double d) : m_data(d) {}
    Value(const QString &s) : m_data(s) {}
    Value(const char *s) : m_data(QString::fromUtf8(s)) {}
    Value(cloud::Timestamp t) : m_data(t) {}
    Value(const List &l) : m_data(l) {}
    Value(const Map &m) : m_data(m) {}

    Type type() const { return Type(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isString() const { return type() == Type::String; }
    bool isTimestamp() const { return type() == Type::Timestamp; }
    bool isList() const { return type() == Type::List; }
    bool isMap() const { return type() == Type::Map; }

    bool toBool() const { return isBool() ? std::get<bool>(m_data) : false; }
    qint64 toInteger() const { return isInteger() ? std::get<qint64>(m_data) : 0; }
    double toDouble() const
    {
        if (isDouble())
            return std::get<double>(m_data);
        return isInteger() ? double(std::get<qint64>(m_data)) : 0.0;
    }
    QString toString() const { return isString() ? std::get<QString>(m_data) : QString(); }
    cloud::Timestamp toTimestamp() const { return isTimestamp() ? std::get<cloud::Timestamp>(m_data) : cloud::Timestamp(); }
    List toList() const { return isList() ? std::get<List>(m_data) : List(); }
    Map toMap() const { return isMap() ? std::get<Map>(m_data) : Map(); }

    friend bool operator==(const Value &a, const Value &b) { return a.m_data == b.m_data; }

    // Readable form for logs and test failures.
    QString debugString() const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, cloud::Timestamp, List, Map> m_data;
};

} // namespace cloud
