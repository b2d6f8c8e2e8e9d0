#include "AppLifecycle.h"

#include <QGuiApplication>

AppLifecycle::AppLifecycle(QObject *parent)
    : AppLifecycle(Qt::ApplicationInactive, parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_state = QGuiApplication::applicationState();
        m_hasBeenActive = m_state == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { handleApplicationState(int(state)); });
    }
}

AppLifecycle::AppLifecycle(Qt::ApplicationState state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_hasBeenActive(state == Qt::ApplicationActive)
{
}

void AppLifecycle::handleApplicationState(int state)
{
    const auto next = Qt::ApplicationState(state);
    const bool returned = next == Qt::ApplicationActive && m_state != Qt::ApplicationActive && m_hasBeenActive;
    m_state = next;
    if (next == Qt::ApplicationActive)
        m_hasBeenActive = true;
    if (returned)
        Q_EMIT returnedToForeground();
}
