#pragma once

// One outcome of the story generation flows, kept as a document of the collection "logs".

#include "RecordCodec.h"

#include <QString>

#include <optional>

enum class LogType { general, error, success };

// Stored form of a kind: its number (typeKey) and its word (typeName).
qint64 logTypeKey(LogType type);
QString logTypeName(LogType type);

struct Log
{
    std::optional<QString> id; // the document's id; never written
    std::optional<qint64> typeKey;
    std::optional<QString> typeName;
    std::optional<QString> userId;
    std::optional<QString> userUid;
    std::optional<QString> userName;
    std::optional<QString> userEmail;
    std::optional<cloud::Timestamp> date;
    std::optional<QString> message;
    std::optional<QString> storyGenPrompt;
    // The stored keys are spelled "Cound"; documents already written use them.
    std::optional<qint64> storyGenCoundToday;
    std::optional<qint64> storyGenCoundTotal;
    std::optional<qint64> storyLanguageKey;
    std::optional<QString> storyLanguageCode;
    std::optional<QString> storyLanguageName;

    friend bool operator==(const Log &, const Log &) = default;
};

template<>
struct RecordFields<Log>
{
    using R = Log;
    static constexpr auto fields = std::make_tuple(
        codec::documentIdField("id", &R::id), codec::field("typeKey", &R::typeKey),
        codec::field("typeName", &R::typeName), codec::field("userId", &R::userId),
        codec::field("userUid", &R::userUid), codec::field("userName", &R::userName),
        codec::field("userEmail", &R::userEmail), codec::field("date", &R::date),
        codec::field("message", &R::message), codec::field("storyGenPrompt", &R::storyGenPrompt),
        codec::field("storyGenCoundToday", &R::storyGenCoundToday),
        codec::field("storyGenCoundTotal", &R::storyGenCoundTotal),
        codec::field("storyLanguageKey", &R::storyLanguageKey),
        codec::field("storyLanguageCode", &R::storyLanguageCode),
        codec::field("storyLanguageName", &R::storyLanguageName));
};

inline size_t qHash(const Log &r, size_t seed = 0) { return codec::hash(r, seed); }
