#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

class QWindow;

// Ends the event loop when the window system destroys the app's window without asking it to
// close (another program destroying the X window, as `xdotool windowclose` does): Qt sees no
// close then, and the process would run on without a window. Install it on the application
// (QCoreApplication::installNativeEventFilter) while the window lives.
class WindowGoneWatch : public QAbstractNativeEventFilter
{
public:
    explicit WindowGoneWatch(QWindow *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Whether the window was destroyed; the event loop has been asked to end then.
    bool isGone() const { return m_gone; }

private:
    QPointer<QWindow> m_window;
    bool m_gone = false;
};
