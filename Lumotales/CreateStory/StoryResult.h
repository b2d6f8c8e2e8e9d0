#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A story as the story script wrote it.
struct StoryResult
{
    QString title;
    QString content;
    QStringList tags;

    // Its coded form under the keys "title", "content" and "tags".
    QJsonObject toJson() const;
    // None when "title" or "content" is not a text; tags that are not a list of texts read
    // as none.
    static std::optional<StoryResult> fromJson(const QJsonObject &object);

    friend bool operator==(const StoryResult &, const StoryResult &) = default;
};
