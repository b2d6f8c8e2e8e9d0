#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <type_traits>

// A server (HostileHttpServer, StoryBackendDouble) listening on a thread of its own, as a
// real backend is another process.
template <typename Server>
class ServerThread
{
public:
    ServerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        invoke([this] {
            m_server = new Server;
            m_server->listen();
        });
    }
    ~ServerThread()
    {
        QThread *home = QThread::currentThread();
        invoke([this, home] {
            delete m_server;
            m_context.moveToThread(home);
        });
        m_thread.quit();
        m_thread.wait();
    }
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    // Runs `work` with the server on its thread; waits for it and answers its result.
    template <typename Work>
    auto run(Work work)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Work, Server &>>) {
            invoke([&] { work(*m_server); });
        } else {
            std::invoke_result_t<Work, Server &> result{};
            invoke([&] { result = work(*m_server); });
            return result;
        }
    }

private:
    void invoke(std::function<void()> work)
    {
        QMetaObject::invokeMethod(&m_context, std::move(work), Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    Server *m_server = nullptr;
};
