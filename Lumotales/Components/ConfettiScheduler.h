#pragma once

#include "ConfettiConfig.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The bursts of a confetti cannon: fires `repetitions` bursts per change of the trigger once
// the cannon has appeared, and removes each burst when its pieces have fallen. The rows are
// the bursts on screen, oldest first. Timers are owned here, so nothing outlives the cannon.
class ConfettiScheduler : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(bool firstAppear READ firstAppear NOTIFY firstAppearChanged)
    Q_PROPERTY(ConfettiConfig *config READ config NOTIFY configChanged)
    Q_PROPERTY(int burstsFired READ burstsFired NOTIFY burstsFiredChanged)
    Q_PROPERTY(int finishedAnimationCounter READ finishedAnimationCounter NOTIFY finishedAnimationCounterChanged)

    // The cannon's arguments; read once, when the settings are first made.
    Q_PROPERTY(int num MEMBER m_num)
    Q_PROPERTY(QVariantList kinds MEMBER m_kinds)
    Q_PROPERTY(QVariantList colors MEMBER m_colors)
    Q_PROPERTY(double confettiSize MEMBER m_confettiSize)
    Q_PROPERTY(double rainHeight MEMBER m_rainHeight)
    Q_PROPERTY(bool fadesOut MEMBER m_fadesOut)
    Q_PROPERTY(double opacity MEMBER m_opacity)
    Q_PROPERTY(double openingAngle MEMBER m_openingAngle)
    Q_PROPERTY(double closingAngle MEMBER m_closingAngle)
    Q_PROPERTY(double radius MEMBER m_radius)
    Q_PROPERTY(int repetitions MEMBER m_repetitions)
    Q_PROPERTY(double repetitionInterval MEMBER m_repetitionInterval)
    Q_PROPERTY(bool hapticFeedback MEMBER m_hapticFeedback)

public:
    enum Roles { BurstIndexRole = Qt::UserRole + 1 };

    explicit ConfettiScheduler(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariant trigger() const { return m_trigger; }
    // A value unequal to the current one is a trigger change.
    void setTrigger(const QVariant &value);
    bool firstAppear() const { return m_firstAppear; }
    // The settings, made from the arguments on first use.
    ConfettiConfig *config();
    int burstsFired() const { return m_burstsFired; }
    int finishedAnimationCounter() const { return m_finished; }

    // The cannon came on screen: from now on trigger changes fire.
    Q_INVOKABLE void appear();

Q_SIGNALS:
    void triggerChanged();
    void firstAppearChanged();
    void configChanged();
    void burstsFiredChanged();
    void finishedAnimationCounterChanged();
    void burstFired(int burstIndex);

private:
    void handleTrigger();
    void fireBurst();
    void finishBurst();

    QVariant m_trigger;
    bool m_firstAppear = false;
    ConfettiConfig *m_config = nullptr;
    int m_burstsFired = 0;
    int m_finished = 0;

    int m_num = 80;
    QVariantList m_kinds;
    QVariantList m_colors;
    double m_confettiSize = 10;
    double m_rainHeight = 600;
    bool m_fadesOut = true;
    double m_opacity = 1;
    double m_openingAngle = 60;
    double m_closingAngle = 120;
    double m_radius = 500;
    int m_repetitions = 1;
    double m_repetitionInterval = 1.0;
    bool m_hapticFeedback = true;
};
