#include "StoryGenLoadingState.h"

#include <QVariantMap>

#include <algorithm>

namespace {

StoryGenLoadingState::TimePoint steadyNow()
{
    return std::chrono::steady_clock::now();
}

} // namespace

StoryGenLoadingState::StoryGenLoadingState(QObject *parent)
    : QObject(parent)
    , m_clock(steadyNow)
    , m_random(systemRandomSource())
{
    // A coarse timer may fire up to 5 % early; the clock check below catches what is left.
    m_jokeTimer.setTimerType(Qt::PreciseTimer);
    m_jokeTimer.setSingleShot(true);
    connect(&m_jokeTimer, &QTimer::timeout, this, &StoryGenLoadingState::jokeTimerFired);
}


void StoryGenLoadingState::setLoadingType(StoryGenLoadingType value)
{
    if (m_loadingType == value)
        return;
    m_loadingType = value;
    Q_EMIT stepChanged();
}

void StoryGenLoadingState::setHasLoadingType(bool value)
{
    if (m_hasLoadingType == value)
        return;
    m_hasLoadingType = value;
    Q_EMIT stepChanged();
}

QString StoryGenLoadingState::stepLabelFor(StoryGenLoadingType step)
{
    switch (step) {
    case StoryGenLoadingType::generateStory:
        return tr("Generating Story");
    case StoryGenLoadingType::generateImage:
        return tr("Generating Cover Image");
    case StoryGenLoadingType::saveImage:
        return tr("Saving Cover Image");
    case StoryGenLoadingType::saveStory:
        return tr("Saving The Story");
    }
    return QString();
}

QString StoryGenLoadingState::stepLabel() const
{
    return m_hasLoadingType ? stepLabelFor(m_loadingType) : QString();
}

int StoryGenLoadingState::progressValue() const
{
    return m_hasLoadingType ? int(m_loadingType) + 1 : 0;
}

void StoryGenLoadingState::setJokeInterval(int milliseconds)
{
    if (milliseconds <= 0 || milliseconds == m_jokeInterval)
        return;
    m_jokeInterval = milliseconds;
    // A running timer counts the new interval from now.
    if (m_isJokeTimerRunning)
        startSchedule();
    Q_EMIT jokeIntervalChanged();
}

void StoryGenLoadingState::appear()
{
    setCurrentJoke(Joke::random(Joke::jokes(), m_random));
    startSchedule();
    Q_EMIT jokeTimerRunningChanged();
}

void StoryGenLoadingState::startSchedule()
{
    m_isJokeTimerRunning = true;
    m_scheduleStart = m_clock();
    m_ticks = 0;
    armTimer();
}

void StoryGenLoadingState::armTimer()
{
    using namespace std::chrono;
    const TimePoint due = m_scheduleStart + (m_ticks + 1) * milliseconds(m_jokeInterval);
    // Rounded up: the timer never fires before the change is due.
    const qint64 wait = ceil<milliseconds>(due - m_clock()).count();
    m_jokeTimer.start(int(std::clamp<qint64>(wait, 0, m_jokeInterval)));
}

void StoryGenLoadingState::jokeTimerFired()
{
    using namespace std::chrono;
    if (!m_isJokeTimerRunning)
        return;
    const auto elapsed = m_clock() - m_scheduleStart;
    // Early: the joke stays and the timer waits for the rest.
    if (elapsed < (m_ticks + 1) * milliseconds(m_jokeInterval)) {
        armTimer();
        return;
    }
    // One change however late the tick; the next one keeps to the schedule.
    m_ticks = elapsed / milliseconds(m_jokeInterval);
    armTimer();
    if (const std::optional<Joke> next = nextJoke())
        setCurrentJoke(next);
}

void StoryGenLoadingState::disappear()
{
    if (!m_isJokeTimerRunning)
        return;
    m_isJokeTimerRunning = false;
    m_jokeTimer.stop();
    Q_EMIT jokeTimerRunningChanged();
}

QVariantList StoryGenLoadingState::jokes() const
{
    QVariantList list;
    for (const Joke &joke : Joke::jokes())
        list.append(QVariantMap{{QStringLiteral("question"), joke.question}, {QStringLiteral("answer"), joke.answer}});
    return list;
}

std::optional<Joke> StoryGenLoadingState::nextJoke() const
{
    return Joke::next(Joke::jokes(), m_currentJoke, m_random);
}

void StoryGenLoadingState::setRandomSource(RandomSource source)
{
    m_random = source ? std::move(source) : systemRandomSource();
}

void StoryGenLoadingState::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadyNow);
}

void StoryGenLoadingState::setCurrentJoke(const std::optional<Joke> &joke)
{
    m_currentJoke = joke;
    Q_EMIT jokeChanged();
}
