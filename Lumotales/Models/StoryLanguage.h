#pragma once

#include "Enums.h"

#include <QList>
#include <QString>

#include <optional>

struct StoryLanguageInfo
{
    qint64 key;
    QString flag;
    QString nativeName;
    QString englishName;
    QString code;
};

namespace StoryLanguages {

// The 16 languages in their fixed order (key 0 to 15).
const QList<StoryLanguage> &allCases();
const StoryLanguageInfo &info(StoryLanguage language);
// The language whose key is `key`, or none outside 0 to 15.
std::optional<StoryLanguage> fromKey(qint64 key);

inline qint64 key(StoryLanguage l) { return info(l).key; }
inline QString flag(StoryLanguage l) { return info(l).flag; }
inline QString nativeName(StoryLanguage l) { return info(l).nativeName; }
inline QString englishName(StoryLanguage l) { return info(l).englishName; }
inline QString code(StoryLanguage l) { return info(l).code; }

} // namespace StoryLanguages
