#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The application's way in and out of the foreground. It tells when the app becomes
// active again after it had been active and then left (another window took the focus,
// or the app was hidden or suspended); the first activation at start-up is no return.
class AppLifecycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Follows the application's state when an application object exists.
    explicit AppLifecycle(QObject *parent = nullptr);
    // Starts from `state` and follows only handleApplicationState.
    explicit AppLifecycle(Qt::ApplicationState state, QObject *parent = nullptr);

    Q_INVOKABLE void handleApplicationState(int state);

Q_SIGNALS:
    void returnedToForeground();

private:
    Qt::ApplicationState m_state = Qt::ApplicationInactive;
    bool m_hasBeenActive = false;
};
