#include "NarrationJob.h"

#include "StoryGeneratorVM.h"
#include "UserVM.h"

namespace {
int tickInterval = NarrationJob::defaultTickMilliseconds;
} // namespace

int NarrationJob::tickMilliseconds()
{
    return tickInterval;
}

void NarrationJob::setTickMilliseconds(int milliseconds)
{
    tickInterval = milliseconds > 0 ? milliseconds : defaultTickMilliseconds;
}

NarrationJob::NarrationJob(UserVM *userVM)
    : m_userVM(userVM)
{
    m_timer.setInterval(tickMilliseconds());
    connect(&m_timer, &QTimer::timeout, this, &NarrationJob::tick);
}

NarrationJob::~NarrationJob() = default;

void NarrationJob::start(StoryGeneratorVM *generator, const Story &story, const UserAccount &user,
                         const ChildAccount &child)
{
    m_countdown = countdownStart;
    Q_EMIT countdownChanged(m_countdown);
    m_timer.start();
    QPointer<NarrationJob> self(this);
    generator->generateAudio(story, user, child, [self](bool success, const std::optional<QString> &audioURL) {
        if (!self)
            return;
        // After the call that started it has returned, whichever way the generator answers.
        QMetaObject::invokeMethod(self, [self, success, audioURL] {
            if (self)
                self->complete(success, audioURL);
        }, Qt::QueuedConnection);
    });
}

void NarrationJob::tick()
{
    if (m_countdown < 1) {
        m_timer.stop();
        deleteWhenDone();
        return;
    }
    --m_countdown;
    Q_EMIT countdownChanged(m_countdown);
}

void NarrationJob::stopCountdown()
{
    m_timer.stop();
    deleteWhenDone();
}

void NarrationJob::release()
{
    m_released = true;
    deleteWhenDone();
}

void NarrationJob::complete(bool success, const std::optional<QString> &audioURL)
{
    if (m_finished)
        return;
    m_finished = true;
    // Only a narration whose address was stored counts.
    const bool stored = success && audioURL && !audioURL->isEmpty();
    if (stored && m_userVM)
        m_userVM->setConfettiTrigger(m_userVM->confettiTrigger() + 1);
    Q_EMIT finished(stored, stored ? *audioURL : QString());
    deleteWhenDone();
}

void NarrationJob::deleteWhenDone()
{
    if (m_finished && (m_released || !m_timer.isActive()))
        deleteLater();
}
