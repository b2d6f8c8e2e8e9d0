#pragma once

// Background tasks a test watches: install() makes it the app's layer; every begin and end
// is recorded in order, and expire() runs a task's expiration handler as the system would.

#include "platform/BackgroundTasks.h"

#include <QHash>
#include <QStringList>

class ScriptedBackgroundTasks : public BackgroundTasks
{
public:
    ScriptedBackgroundTasks() { setShared(this); }
    ~ScriptedBackgroundTasks() override { setShared(nullptr); }

    Identifier begin(const QString &name, std::function<void()> expirationHandler) override
    {
        const Identifier task = m_next++;
        m_handlers.insert(task, std::move(expirationHandler));
        m_names.insert(task, name);
        m_events.append(QStringLiteral("begin %1").arg(name));
        return task;
    }
    void end(Identifier task) override
    {
        m_events.append(QStringLiteral("end %1").arg(m_names.value(task, QStringLiteral("?"))));
        m_handlers.remove(task);
    }

    // "begin <name>" and "end <name>" in order.
    QStringList events() const { return m_events; }
    bool isRunning(Identifier task) const { return m_handlers.contains(task); }
    void expire(Identifier task)
    {
        if (auto handler = m_handlers.value(task))
            handler();
    }
    Identifier lastTask() const { return m_next - 1; }

private:
    Identifier m_next = 1;
    QHash<Identifier, std::function<void()>> m_handlers;
    QHash<Identifier, QString> m_names;
    QStringList m_events;
};
