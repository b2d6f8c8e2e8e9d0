#pragma once

// Records in the form QML reads and passes back: a QVariantMap per record with the stored
// keys (document-id fields included), nested records as maps, lists as QVariantList and
// timestamps as QDateTime (UTC). Absent fields are left out.

#include "RecordCodec.h"

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace codec {

QVariant toVariant(const cloud::Value &value);
// Integers become integers, other numbers doubles (a whole double still reads as an integer
// field), QDateTime a timestamp; anything else unreadable becomes null.
cloud::Value fromVariant(const QVariant &value);

template<Record R>
QVariantMap toVariantMap(const R &record)
{
    QVariantMap out = toVariant(cloud::Value(encode(record))).toMap();
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    const auto &value = record.*(f.member);
                    if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>) {
                        if (f.documentId && value)
                            out.insert(QString::fromLatin1(f.key), *value);
                    }
                }(),
                ...);
        },
        RecordFields<R>::fields);
    return out;
}

template<Record R>
QVariantList toVariantList(const QList<R> &records)
{
    QVariantList out;
    out.reserve(records.size());
    for (const R &r : records)
        out.append(toVariantMap(r));
    return out;
}

// The record a map names; nullopt when a present value has the wrong type.
template<Record R>
std::optional<R> fromVariantMap(const QVariantMap &map)
{
    QString documentId;
    bool hasDocumentId = false;
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    if (f.documentId && map.contains(QString::fromLatin1(f.key))) {
                        documentId = map.value(QString::fromLatin1(f.key)).toString();
                        hasDocumentId = true;
                    }
                }(),
                ...);
        },
        RecordFields<R>::fields);
    std::optional<R> record = decode<R>(fromVariant(map).toMap(), documentId);
    if (record && !hasDocumentId) {
        // No id in the map: leave document-id fields absent rather than empty.
        std::apply(
            [&](const auto &...f) {
                (
                    [&] {
                        if (f.documentId)
                            ((*record).*(f.member)).reset();
                    }(),
                    ...);
            },
            RecordFields<R>::fields);
    }
    return record;
}

} // namespace codec
