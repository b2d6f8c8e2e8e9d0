#include "AlertState.h"

AlertState::AlertState(QObject *parent)
    : QObject(parent)
{
}

void AlertState::raise(PopupAlertType type, const QString &title, const QString &message)
{
    setType(type);
    raise(title, message);
}

void AlertState::raise(const QString &title, const QString &message)
{
    m_title = title;
    Q_EMIT titleChanged();
    m_message = message;
    Q_EMIT messageChanged();
    setShown(true);
}

void AlertState::setType(PopupAlertType type)
{
    m_type = type;
    Q_EMIT typeChanged();
}

void AlertState::acknowledge()
{
    if (!m_shown)
        return;
    setShown(false);
    Q_EMIT acknowledged();
}

void AlertState::dismiss()
{
    setShown(false);
}

void AlertState::setShown(bool value)
{
    m_shown = value;
    Q_EMIT shownChanged();
}
