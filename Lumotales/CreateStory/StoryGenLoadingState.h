#pragma once

#include "Joke.h"
#include "Models/Enums.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

// The loading screen of a story request: the step the request is at (its label and the
// progress bar's value out of 5) and a joke that changes every ten seconds, never to the
// same joke twice in a row. The screen binds loadingType and hasLoadingType to the story
// generator's, calls appear() when it is shown and disappear() when it goes away.
//
// The n-th change comes n intervals after appear(), never before: each tick of the timer
// checks the clock and waits out what is left when it came early.
class StoryGenLoadingState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumsFromRelatedTypes", "false")

    Q_PROPERTY(Enums::StoryGenLoadingType loadingType READ loadingType WRITE setLoadingType NOTIFY stepChanged)
    Q_PROPERTY(bool hasLoadingType READ hasLoadingType WRITE setHasLoadingType NOTIFY stepChanged)
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY stepChanged)
    // The step's place plus one: 1 to 4 of progressTotal.
    Q_PROPERTY(int progressValue READ progressValue NOTIFY stepChanged)
    Q_PROPERTY(int progressTotal READ progressTotal CONSTANT)

    Q_PROPERTY(bool hasJoke READ hasJoke NOTIFY jokeChanged)
    Q_PROPERTY(int jokeId READ jokeId NOTIFY jokeChanged)
    Q_PROPERTY(QString jokeQuestion READ jokeQuestion NOTIFY jokeChanged)
    Q_PROPERTY(QString jokeAnswer READ jokeAnswer NOTIFY jokeChanged)
    Q_PROPERTY(bool isJokeTimerRunning READ isJokeTimerRunning NOTIFY jokeTimerRunningChanged)
    // Every joke the screen may show, as {question, answer}: the screen keeps the room of the
    // longest, so that nothing above the joke moves when it changes.
    Q_PROPERTY(QVariantList jokes READ jokes CONSTANT)
    // Milliseconds between jokes.
    Q_PROPERTY(int jokeInterval READ jokeInterval WRITE setJokeInterval NOTIFY jokeIntervalChanged)

public:
    static constexpr int defaultJokeInterval = 10000;
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    explicit StoryGenLoadingState(QObject *parent = nullptr);

    StoryGenLoadingType loadingType() const { return m_loadingType; }
    void setLoadingType(StoryGenLoadingType value);
    bool hasLoadingType() const { return m_hasLoadingType; }
    void setHasLoadingType(bool value);
    QString stepLabel() const;
    int progressValue() const;
    int progressTotal() const { return 5; }
    static QString stepLabelFor(StoryGenLoadingType step);

    const std::optional<Joke> &currentJoke() const { return m_currentJoke; }
    bool hasJoke() const { return m_currentJoke.has_value(); }
    int jokeId() const { return m_currentJoke ? m_currentJoke->id : 0; }
    QString jokeQuestion() const { return m_currentJoke ? m_currentJoke->question : QString(); }
    QString jokeAnswer() const { return m_currentJoke ? m_currentJoke->answer : QString(); }
    QVariantList jokes() const;
    bool isJokeTimerRunning() const { return m_isJokeTimerRunning; }
    int jokeInterval() const { return m_jokeInterval; }
    void setJokeInterval(int milliseconds);

    // The screen is shown: a random joke at once, then another on every tick of the timer.
    Q_INVOKABLE void appear();
    // The screen went away: no further tick; the joke stays.
    Q_INVOKABLE void disappear();
    // The joke after the current one (see Joke::next).
    std::optional<Joke> nextJoke() const;

    // Injection for tests: the random source of the draws.
    void setRandomSource(RandomSource source);
    // Injection for tests: the clock the ticks are checked against.
    void setClock(Clock clock);
    // The timer's tick (public so a test can play one at a chosen clock time): the next joke
    // when its time has come, else the timer waits for the rest.
    void jokeTimerFired();
    // Milliseconds until the timer fires; -1 when it is not running.
    int jokeTimerRemaining() const { return m_jokeTimer.remainingTime(); }

Q_SIGNALS:
    void stepChanged();
    void jokeChanged();
    void jokeTimerRunningChanged();
    void jokeIntervalChanged();

private:
    void setCurrentJoke(const std::optional<Joke> &joke);
    // Starts counting intervals from now.
    void startSchedule();
    void armTimer();

    StoryGenLoadingType m_loadingType = StoryGenLoadingType::generateStory;
    bool m_hasLoadingType = false;
    std::optional<Joke> m_currentJoke;
    QTimer m_jokeTimer;
    bool m_isJokeTimerRunning = false;
    int m_jokeInterval = defaultJokeInterval;
    Clock m_clock;
    TimePoint m_scheduleStart;
    qint64 m_ticks = 0; // intervals gone by at the last change
    RandomSource m_random;
};
