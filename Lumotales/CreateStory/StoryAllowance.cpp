#include "StoryAllowance.h"

#include "Services/Logging.h"
#include "platform/UserDefaults.h"

#include <limits>

namespace StoryAllowance {

bool isUsedUp(const StoryGenCounters &counters, const QString &today)
{
    return counters.lastStoryGenDate == today && counters.dailyStoryGenCount >= storiesPerDay;
}

StoryGenCounters afterSuccess(const StoryGenCounters &counters, const QString &requestDay)
{
    auto plusOne = [](qint64 n) { return n < std::numeric_limits<int>::max() ? n + 1 : n; };
    StoryGenCounters next = counters;
    if (next.lastStoryGenDate != requestDay)
        next.dailyStoryGenCount = 0;
    next.dailyStoryGenCount = plusOne(next.dailyStoryGenCount);
    next.alltimeStoryGenCount = plusOne(next.alltimeStoryGenCount);
    next.lastStoryGenDate = requestDay;
    return next;
}

StoryGenCounters read(const UserDefaults &defaults)
{
    return {defaults.dailyStoryGenCount(), defaults.lastStoryGenDate(), defaults.alltimeStoryGenCount()};
}

void write(UserDefaults &defaults, const StoryGenCounters &counters)
{
    defaults.setDailyStoryGenCount(int(counters.dailyStoryGenCount));
    defaults.setAlltimeStoryGenCount(int(counters.alltimeStoryGenCount));
    defaults.setLastStoryGenDate(counters.lastStoryGenDate);
}

void recordSuccess(UserDefaults &defaults, const QString &requestDay)
{
    const bool locked = defaults.update([&] { write(defaults, afterSuccess(read(defaults), requestDay)); });
    if (!locked)
        qCWarning(lcStoryGen).noquote() << QStringLiteral("Story Gen - The stored counters were updated without "
                                                          "their lock: ")
                                               + defaults.lockFilePath();
}

} // namespace StoryAllowance
