#include "ConfettiScheduler.h"

#include "platform/Haptics.h"

#include <QTimer>

ConfettiScheduler::ConfettiScheduler(QObject *parent)
    : QAbstractListModel(parent)
{
    for (const ConfettiType &t : ConfettiType::allCases())
        m_kinds.append(t.toVariant());
    for (const QColor &c : Confetti::standardColorList())
        m_colors.append(c);
}

int ConfettiScheduler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_burstsFired - m_finished;
}

QVariant ConfettiScheduler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != BurstIndexRole)
        return {};
    return m_finished + index.row();
}

QHash<int, QByteArray> ConfettiScheduler::roleNames() const
{
    return {{BurstIndexRole, "burstIndex"}};
}

ConfettiConfig *ConfettiScheduler::config()
{
    if (!m_config) {
        ConfettiConfig::Settings s;
        QList<ConfettiType> kinds;
        for (const QVariant &k : std::as_const(m_kinds)) {
            if (auto t = ConfettiType::fromVariant(k))
                kinds.append(*t);
        }
        QList<QColor> colors;
        for (const QVariant &c : std::as_const(m_colors)) {
            const QColor color = c.value<QColor>();
            if (color.isValid())
                colors.append(color);
        }
        s.num = m_num;
        s.shapes = buildConfettiPieces(kinds, colors, m_confettiSize);
        s.colors = colors;
        s.confettiSize = m_confettiSize;
        s.rainHeight = m_rainHeight;
        s.fadesOut = m_fadesOut;
        s.opacity = m_opacity;
        s.openingAngle = m_openingAngle;
        s.closingAngle = m_closingAngle;
        s.radius = m_radius;
        s.repetitions = m_repetitions;
        s.repetitionInterval = m_repetitionInterval;
        s.hapticFeedback = m_hapticFeedback;
        m_config = new ConfettiConfig(s, this);
        Q_EMIT configChanged();
    }
    return m_config;
}

void ConfettiScheduler::setTrigger(const QVariant &value)
{
    if (value == m_trigger)
        return;
    m_trigger = value;
    Q_EMIT triggerChanged();
    handleTrigger();
}

void ConfettiScheduler::appear()
{
    config();
    if (m_firstAppear)
        return;
    m_firstAppear = true;
    Q_EMIT firstAppearChanged();
}

void ConfettiScheduler::handleTrigger()
{
    if (!m_firstAppear)
        return;
    const ConfettiConfig *c = config();
    for (int i = 0; i < c->repetitions(); ++i) {
        const int delayMs = qRound(c->repetitionInterval() * i * 1000.0);
        QTimer::singleShot(delayMs, Qt::PreciseTimer, this, &ConfettiScheduler::fireBurst);
    }
}

void ConfettiScheduler::fireBurst()
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    ++m_burstsFired;
    endInsertRows();
    Q_EMIT burstsFiredChanged();
    Q_EMIT burstFired(m_burstsFired - 1);

    if (config()->hapticFeedback()) {
        Haptics::impact(Haptics::Impact::heavy);
        Haptics::impact(Haptics::Impact::heavy);
    }
    const int lifetimeMs = qRound(config()->burstDuration() * 1000.0);
    QTimer::singleShot(lifetimeMs, Qt::PreciseTimer, this, &ConfettiScheduler::finishBurst);
}

void ConfettiScheduler::finishBurst()
{
    // Every burst lasts as long, so the oldest one ends first.
    beginRemoveRows({}, 0, 0);
    ++m_finished;
    endRemoveRows();
    Q_EMIT finishedAnimationCounterChanged();
}
