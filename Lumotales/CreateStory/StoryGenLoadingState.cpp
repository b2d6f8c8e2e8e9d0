#include "StoryGenLoadingState.h"

StoryGenLoadingState::StoryGenLoadingState(QObject *parent)
    : QObject(parent)
    , m_random(systemRandomSource())
{
    m_jokeTimer.setInterval(defaultJokeInterval);
    connect(&m_jokeTimer, &QTimer::timeout, this, [this] {
        if (const std::optional<Joke> next = nextJoke())
            setCurrentJoke(next);
    });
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
    if (milliseconds <= 0 || milliseconds == m_jokeTimer.interval())
        return;
    m_jokeTimer.setInterval(milliseconds);
    Q_EMIT jokeIntervalChanged();
}

void StoryGenLoadingState::appear()
{
    setCurrentJoke(Joke::random(Joke::jokes(), m_random));
    m_jokeTimer.start();
    Q_EMIT jokeTimerRunningChanged();
}

void StoryGenLoadingState::disappear()
{
    if (!m_jokeTimer.isActive())
        return;
    m_jokeTimer.stop();
    Q_EMIT jokeTimerRunningChanged();
}

std::optional<Joke> StoryGenLoadingState::nextJoke() const
{
    return Joke::next(Joke::jokes(), m_currentJoke, m_random);
}

void StoryGenLoadingState::setRandomSource(RandomSource source)
{
    m_random = source ? std::move(source) : systemRandomSource();
}

void StoryGenLoadingState::setCurrentJoke(const std::optional<Joke> &joke)
{
    m_currentJoke = joke;
    Q_EMIT jokeChanged();
}
