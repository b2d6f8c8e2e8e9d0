#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Work the system should let finish when the app goes to the background: begin() marks the
// start of such work under a name, end() its end. The system may call the expiration handler
// when the time it grants runs out; the owner then ends the task.
//
// The desktop has no such limit: its tasks are only kept track of (what tests observe).
class BackgroundTasks
{
public:
    using Identifier = quint64;
    static constexpr Identifier invalid = 0;

    virtual ~BackgroundTasks();

    virtual Identifier begin(const QString &name, std::function<void()> expirationHandler) = 0;
    virtual void end(Identifier task) = 0;

    // The app's layer: the desktop one unless a test has installed another.
    static BackgroundTasks *shared();
    // Installs `tasks` (not owned); null restores the desktop layer.
    static void setShared(BackgroundTasks *tasks);
};

// Hands out identifiers and remembers which tasks run; nothing ever expires.
class DesktopBackgroundTasks : public BackgroundTasks
{
public:
    Identifier begin(const QString &name, std::function<void()> expirationHandler) override;
    void end(Identifier task) override;

    // The names of the tasks begun and not yet ended.
    QStringList running() const;

private:
    Identifier m_next = 1;
    QList<std::pair<Identifier, QString>> m_running;
};
