#pragma once

// A streaming player whose item reports a test delivers: readiness or failure, the
// duration, positions, seek completions (held until the test completes them, from the main
// thread or another one) and the end of the item. install() makes every narration model
// created afterwards use one; the test finds those made since through created() or latest().
//
// A screen test that cannot drive each step sets a Behaviour: the item becomes ready (or
// fails) after a delay, and every seek completes on the next turn of the event loop.

#include "platform/audio/StreamingPlayer.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <limits>

struct ScriptedPlayerBehaviour
{
    int readyAfterMs = -1; // negative: only when the test reports it
    bool fails = false;    // fail instead of becoming ready
    QString error;
    double duration = std::numeric_limits<double>::quiet_NaN();
    bool completeSeeksAutomatically = false;
};

class ScriptedStreamingPlayer : public StreamingPlayer
{
    Q_OBJECT

public:
    using Behaviour = ScriptedPlayerBehaviour;

    explicit ScriptedStreamingPlayer(const QUrl &url, const Behaviour &behaviour = {});

    QUrl url() const { return m_url; }
    bool isPlaying() const { return m_playing; }
    // What the model asked for, in order: "play", "pause", "seek(13)".
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    void play() override;
    void pause() override;
    void seek(double seconds, SeekCompletion completion) override;
    double currentTime() const override { return m_position; }
    double duration() const override { return m_duration; }

    void reportUnknown();
    void reportReady();
    void reportFailed(const QString &error = {});
    // NaN: indefinite.
    void setDuration(double seconds);
    // Moves the position and reports it, as the periodic observer does.
    void reportTime(double seconds);
    int pendingSeeks() const { return int(m_seeks.size()); }
    double lastSeekTarget() const { return m_lastSeekTarget; }
    // Completes the oldest seek: the position moves to its target.
    void completeSeek(bool finished = true);
    // The same, with the completion called on a thread of its own.
    void completeSeekOnAnotherThread();
    // The item played to its end.
    void endItem();

    static void install(const Behaviour &behaviour = {});
    static void uninstall();
    static QList<QPointer<ScriptedStreamingPlayer>> created();
    static ScriptedStreamingPlayer *latest();

private:
    struct PendingSeek
    {
        double target;
        SeekCompletion completion;
    };
    PendingSeek takeSeek();

    QUrl m_url;
    Behaviour m_behaviour;
    bool m_playing = false;
    double m_position = 0;
    double m_duration = std::numeric_limits<double>::quiet_NaN();
    double m_lastSeekTarget = -1;
    QList<PendingSeek> m_seeks;
    QStringList m_calls;
};
