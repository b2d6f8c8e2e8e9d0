#include "WindowGoneWatch.h"

#include "Services/Logging.h"

#include <QCoreApplication>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define LUMOTALES_HAS_XCB 1
#endif

WindowGoneWatch::WindowGoneWatch(QWindow *window)
    : m_window(window)
{
}

bool WindowGoneWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef LUMOTALES_HAS_XCB
    if (m_gone || !m_window || !m_window->handle() || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
    if (destroyed->window != xcb_window_t(m_window->winId()))
        return false;
    m_gone = true;
    qCInfo(lcShell, "Quit - the window was destroyed by another program");
    QCoreApplication::quit();
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    return false;
}
