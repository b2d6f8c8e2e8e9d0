#include "StoryLanguage.h"

#include <array>

namespace StoryLanguages {

namespace {

const std::array<StoryLanguageInfo, 16> &table()
{
    static const std::array<StoryLanguageInfo, 16> languages{{
        {0, QStringLiteral("🇬🇧"), QStringLiteral("English"), QStringLiteral("English"), QStringLiteral("en")},
        {1, QStringLiteral("🇪🇸"), QStringLiteral("Español"), QStringLiteral("Spanish"), QStringLiteral("es")},
        {2, QStringLiteral("🇸🇦"), QStringLiteral("العربية"), QStringLiteral("Arabic"), QStringLiteral("ar")},
        {3, QStringLiteral("🇨🇳"), QStringLiteral("中文"), QStringLiteral("Chinese"), QStringLiteral("zh")},
        {4, QStringLiteral("🇳🇱"), QStringLiteral("Nederlands"), QStringLiteral("Dutch"), QStringLiteral("nl")},
        {5, QStringLiteral("🇫🇷"), QStringLiteral("Français"), QStringLiteral("French"), QStringLiteral("fr")},
        {6, QStringLiteral("🇩🇪"), QStringLiteral("Deutsch"), QStringLiteral("German"), QStringLiteral("de")},
        {7, QStringLiteral("🇮🇱"), QStringLiteral("עברית"), QStringLiteral("Hebrew"), QStringLiteral("he")},
        {8, QStringLiteral("🇮🇳"), QStringLiteral("हिन्दी"), QStringLiteral("Hindi"), QStringLiteral("hi")},
        {9, QStringLiteral("🇮🇹"), QStringLiteral("Italiano"), QStringLiteral("Italian"), QStringLiteral("it")},
        {10, QStringLiteral("🇯🇵"), QStringLiteral("日本語"), QStringLiteral("Japanese"), QStringLiteral("ja")},
        {11, QStringLiteral("🇰🇷"), QStringLiteral("한국어"), QStringLiteral("Korean"), QStringLiteral("ko")},
        {12, QStringLiteral("🇵🇹"), QStringLiteral("Português"), QStringLiteral("Portuguese"), QStringLiteral("pt")},
        {13, QStringLiteral("🇷🇺"), QStringLiteral("Русский"), QStringLiteral("Russian"), QStringLiteral("ru")},
        {14, QStringLiteral("🇹🇷"), QStringLiteral("Türkçe"), QStringLiteral("Turkish"), QStringLiteral("tr")},
        {15, QStringLiteral("🇺🇦"), QStringLiteral("Українська"), QStringLiteral("Ukrainian"), QStringLiteral("uk")},
    }};
    return languages;
}

} // namespace

const QList<StoryLanguage> &allCases()
{
    static const QList<StoryLanguage> cases = [] {
        QList<StoryLanguage> list;
        for (int i = 0; i < 16; ++i)
            list.append(StoryLanguage(i));
        return list;
    }();
    return cases;
}

const StoryLanguageInfo &info(StoryLanguage language)
{
    return table()[size_t(language)];
}

std::optional<StoryLanguage> fromKey(qint64 key)
{
    for (StoryLanguage language : allCases()) {
        if (info(language).key == key)
            return language;
    }
    return std::nullopt;
}

} // namespace StoryLanguages
