#include "ScriptedStreamingPlayer.h"

#include <QMutex>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {
QMutex mutex;
QList<QPointer<ScriptedStreamingPlayer>> players;
} // namespace

ScriptedStreamingPlayer::ScriptedStreamingPlayer(const QUrl &url, const Behaviour &behaviour)
    : m_url(url)
    , m_behaviour(behaviour)
{
    if (behaviour.readyAfterMs < 0)
        return;
    QTimer::singleShot(behaviour.readyAfterMs, this, [this] {
        if (m_behaviour.fails) {
            reportFailed(m_behaviour.error);
            return;
        }
        setDuration(m_behaviour.duration);
        reportReady();
    });
}

void ScriptedStreamingPlayer::play()
{
    m_calls << QStringLiteral("play");
    m_playing = true;
}

void ScriptedStreamingPlayer::pause()
{
    m_calls << QStringLiteral("pause");
    m_playing = false;
}

void ScriptedStreamingPlayer::seek(double seconds, SeekCompletion completion)
{
    m_calls << QStringLiteral("seek(%1)").arg(seconds);
    m_lastSeekTarget = seconds;
    m_seeks.append({seconds, std::move(completion)});
    if (m_behaviour.completeSeeksAutomatically)
        QTimer::singleShot(0, this, [this] {
            if (!m_seeks.isEmpty())
                completeSeek();
        });
}

void ScriptedStreamingPlayer::reportUnknown()
{
    Q_EMIT statusChanged(Status::unknown, QString());
}

void ScriptedStreamingPlayer::reportReady()
{
    Q_EMIT statusChanged(Status::readyToPlay, QString());
}

void ScriptedStreamingPlayer::reportFailed(const QString &error)
{
    m_playing = false;
    Q_EMIT statusChanged(Status::failed, error);
}

void ScriptedStreamingPlayer::setDuration(double seconds)
{
    m_duration = seconds;
    Q_EMIT durationChanged(seconds);
}

void ScriptedStreamingPlayer::reportTime(double seconds)
{
    m_position = seconds;
    Q_EMIT timeReported(seconds);
}

ScriptedStreamingPlayer::PendingSeek ScriptedStreamingPlayer::takeSeek()
{
    Q_ASSERT(!m_seeks.isEmpty());
    PendingSeek seek = m_seeks.takeFirst();
    m_position = seek.target;
    return seek;
}

void ScriptedStreamingPlayer::completeSeek(bool finished)
{
    if (m_seeks.isEmpty())
        return;
    PendingSeek seek = takeSeek();
    if (seek.completion)
        seek.completion(finished);
    Q_EMIT timeReported(m_position);
}

void ScriptedStreamingPlayer::completeSeekOnAnotherThread()
{
    if (m_seeks.isEmpty())
        return;
    PendingSeek seek = takeSeek();
    QThread *thread = QThread::create([completion = std::move(seek.completion)] {
        if (completion)
            completion(true);
    });
    thread->start();
    thread->wait();
    delete thread;
}

void ScriptedStreamingPlayer::endItem()
{
    m_playing = false;
    if (std::isfinite(m_duration))
        m_position = m_duration;
    Q_EMIT timeReported(m_position);
    Q_EMIT playedToEnd();
}

void ScriptedStreamingPlayer::install(const Behaviour &behaviour)
{
    {
        QMutexLocker lock(&mutex);
        players.clear();
    }
    StreamingPlayer::setFactory([behaviour](const QUrl &url) -> std::unique_ptr<StreamingPlayer> {
        auto player = std::make_unique<ScriptedStreamingPlayer>(url, behaviour);
        QMutexLocker lock(&mutex);
        players.append(player.get());
        return player;
    });
}

void ScriptedStreamingPlayer::uninstall()
{
    StreamingPlayer::setFactory({});
    QMutexLocker lock(&mutex);
    players.clear();
}

QList<QPointer<ScriptedStreamingPlayer>> ScriptedStreamingPlayer::created()
{
    QMutexLocker lock(&mutex);
    return players;
}

ScriptedStreamingPlayer *ScriptedStreamingPlayer::latest()
{
    QMutexLocker lock(&mutex);
    return players.isEmpty() ? nullptr : players.last().data();
}
