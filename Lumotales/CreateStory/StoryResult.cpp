#include "StoryResult.h"

#include <QJsonArray>

QJsonObject StoryResult::toJson() const
{
    return QJsonObject{{QStringLiteral("title"), title},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("tags"), QJsonArray::fromStringList(tags)}};
}

std::optional<StoryResult> StoryResult::fromJson(const QJsonObject &object)
{
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue content = object.value(QStringLiteral("content"));
    if (!title.isString() || !content.isString())
        return std::nullopt;
    StoryResult result{title.toString(), content.toString(), {}};
    const QJsonValue tags = object.value(QStringLiteral("tags"));
    if (tags.isArray()) {
        QStringList texts;
        const QJsonArray list = tags.toArray();
        bool allTexts = true;
        for (const QJsonValue &tag : list) {
            if (!tag.isString()) {
                allTexts = false;
                break;
            }
            texts.append(tag.toString());
        }
        if (allTexts)
            result.tags = texts;
    }
    return result;
}
