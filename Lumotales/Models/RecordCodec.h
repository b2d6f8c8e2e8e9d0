#pragma once

// Reading and writing records as stored document maps.
//
// A record declares its fields once (RecordFields<R>::fields); the encoder, the decoder and
// the hash walk that list in declaration order. Encoding leaves absent fields out; decoding
// reads a missing key or null as absent, ignores unknown keys, and fails as a whole when a
// present value has the wrong type.

#include "platform/cloud/Value.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cmath>
#include <optional>
#include <tuple>

template<class R>
struct RecordFields;

namespace codec {

template<class R, class T>
struct Field
{
    const char *key;
    std::optional<T> R::*member;
    bool documentId = false; // filled from the document's id when read, never written
};

template<class R, class T>
constexpr Field<R, T> field(const char *key, std::optional<T> R::*member)
{
    return {key, member, false};
}

template<class R, class T>
constexpr Field<R, T> documentIdField(const char *key, std::optional<T> R::*member)
{
    return {key, member, true};
}

template<class R>
concept Record = requires { RecordFields<R>::fields; };

template<class T>
struct ValueTraits;

template<>
struct ValueTraits<QString>
{
    static cloud::Value encode(const QString &s) { return s; }
    static bool decode(const cloud::Value &v, QString &out)
    {
        if (!v.isString())
            return false;
        out = v.toString();
        return true;
    }
};

template<>
struct ValueTraits<qint64>
{
    static cloud::Value encode(qint64 i) { return i; }
    static bool decode(const cloud::Value &v, qint64 &out)
    {
        if (v.isInteger()) {
            out = v.toInteger();
            return true;
        }
        // A whole-number double (written by another client) reads as that integer.
        if (v.isDouble()) {
            const double d = v.toDouble();
            if (std::isfinite(d) && std::trunc(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) {
                out = qint64(d);
                return true;
            }
        }
        return false;
    }
};

template<>
struct ValueTraits<bool>
{
    static cloud::Value encode(bool b) { return b; }
    static bool decode(const cloud::Value &v, bool &out)
    {
        if (!v.isBool())
            return false;
        out = v.toBool();
        return true;
    }
};

template<>
struct ValueTraits<cloud::Timestamp>
{
    static cloud::Value encode(cloud::Timestamp t) { return t; }
    static bool decode(const cloud::Value &v, cloud::Timestamp &out)
    {
        if (!v.isTimestamp())
            return false;
        out = v.toTimestamp();
        return true;
    }
};

template<Record R>
cloud::Map encode(const R &record);
template<Record R>
std::optional<R> decode(const cloud::Map &map, const QString &documentId = {});

template<Record R>
struct ValueTraits<QList<R>>
{
    static cloud::Value encode(const QList<R> &list)
    {
        cloud::List out;
        out.reserve(list.size());
        for (const R &r : list)
            out.append(codec::encode(r));
        return out;
    }
    static bool decode(const cloud::Value &v, QList<R> &out)
    {
        if (!v.isList())
            return false;
        const cloud::List items = v.toList();
        out.clear();
        out.reserve(items.size());
        for (const cloud::Value &item : items) {
            if (!item.isMap())
                return false;
            std::optional<R> r = codec::decode<R>(item.toMap());
            if (!r)
                return false;
            out.append(std::move(*r));
        }
        return true;
    }
};

// Writes every present field under its key, in declaration order; absent fields and
// document-id fields are left out.
template<Record R>
cloud::Map encode(const R &record)
{
    cloud::Map map;
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    const auto &value = record.*(f.member);
                    if (!f.documentId && value)
                        map.insert(QString::fromLatin1(f.key), ValueTraits<std::decay_t<decltype(*value)>>::encode(*value));
                }(),
                ...);
        },
        RecordFields<R>::fields);
    return map;
}

// Reads a record; std::nullopt when any present value has the wrong type.
template<Record R>
std::optional<R> decode(const cloud::Map &map, const QString &documentId)
{
    R record;
    bool ok = true;
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    if (!ok)
                        return;
                    auto &slot = record.*(f.member);
                    using T = std::decay_t<decltype(*slot)>;
                    if (f.documentId) {
                        if constexpr (std::is_same_v<T, QString>)
                            slot = documentId;
                        return;
                    }
                    const auto it = map.constFind(QString::fromLatin1(f.key));
                    if (it == map.cend() || it->isNull()) {
                        slot.reset();
                        return;
                    }
                    T value{};
                    if (!ValueTraits<T>::decode(*it, value)) {
                        ok = false;
                        return;
                    }
                    slot = std::move(value);
                }(),
                ...);
        },
        RecordFields<R>::fields);
    if (!ok)
        return std::nullopt;
    return record;
}

template<class T>
size_t hashValue(const T &value, size_t seed)
{
    return qHash(value, seed);
}

inline size_t hashValue(cloud::Timestamp t, size_t seed)
{
    return cloud::qHash(t, seed);
}

template<Record R>
size_t hash(const R &record, size_t seed = 0);

template<Record R>
size_t hashValue(const QList<R> &list, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, list.size());
    for (const R &r : list)
        seed = combine(seed, hash(r, 0));
    return seed;
}

// Feeds every field into the hash in declaration order; an absent field feeds a marker.
template<Record R>
size_t hash(const R &record, size_t seed)
{
    QtPrivate::QHashCombine combine;
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    const auto &value = record.*(f.member);
                    seed = combine(seed, value.has_value());
                    if (value)
                        seed = combine(seed, hashValue(*value, 0));
                }(),
                ...);
        },
        RecordFields<R>::fields);
    return seed;
}

} // namespace codec
