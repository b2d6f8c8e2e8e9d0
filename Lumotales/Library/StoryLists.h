#pragma once

#include "Models/Records.h"

#include <QList>
#include <QString>

#include <optional>

// The story lists the library screens show, worked out from the stored lists.
namespace StoryLists {

// Two optional texts are equal when both are missing, or both present and equal.
inline bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a == b;
}

// My Stories of one child: newest first by creation date, stories without a date last, and
// stories with equal dates in stored order; only the stories whose childId is present, not
// empty and equal to `childId`. No child (or an empty id): nothing.
QList<Story> myStoriesOfChild(const QList<Story> &stories, const std::optional<QString> &childId);

// The stories of a category, in stored order: those whose categoryId equals `categoryId`
// (a missing one matches only a missing one; letter case counts).
QList<Story> storiesOfCategory(const QList<Story> &stories, const std::optional<QString> &categoryId);

} // namespace StoryLists
