/*
 * Picks the stories of one child or one category out of a stored list in a single pass that leaves
 * the input untouched.
 */
#include "StoryLists.h"

#include <algorithm>
#include <limits>

namespace StoryLists {

QList<Story> myStoriesOfChild(const QList<Story> &stories, const std::optional<QString> &childId)
{
    QList<Story> shown;
    if (!childId || childId->isEmpty())
        return shown;
    // Filtering first and then sorting stably gives the same list as sorting everything
    // first, with less to sort.
    for (const Story &story : stories) {
        // The presence test comes first because dereferencing an empty optional is undefined.
        if (story.childId && *story.childId == *childId)
            shown.append(story);
    }
    constexpr qint64 distantPast = std::numeric_limits<qint64>::min();
    // Undated stories get the smallest key, so the descending sort puts them last: keys 2000,
    // none, 5000 become 5000, 2000, none.
    auto key = [](const Story &story) { return story.createdDate ? story.createdDate->msecsSinceEpoch() : distantPast; };
    std::stable_sort(shown.begin(), shown.end(), [&](const Story &a, const Story &b) { return key(a) > key(b); });
    return shown;
}

QList<Story> storiesOfCategory(const QList<Story> &stories, const std::optional<QString> &categoryId)
{
    QList<Story> shown;
    for (const Story &story : stories) {
        if (sameText(story.categoryId, categoryId))
            shown.append(story);
    }
    return shown;
}

} // namespace StoryLists
