#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

// How much this process has read off its TCP connections to a loopback port: for each
// connection, what the kernel received less what still waits in its receive queue; the most
// seen per connection, summed. It looks every millisecond, on a thread of its own, so it sees
// what the network layer read whatever the main thread does; what sits in the sockets' buffers
// when a connection closes was never read and is not counted. A connection kept from before
// start() (as HTTP/2 keeps one) counts from what it had read then.
class SocketIntake
{
public:
    explicit SocketIntake(quint16 port) : m_port(port) {}
    ~SocketIntake() { stop(); }
    SocketIntake(const SocketIntake &) = delete;
    SocketIntake &operator=(const SocketIntake &) = delete;

    void start()
    {
        stop();
        m_running = true;
        std::map<int, qint64> before; // by local port
        look(before);
        m_thread = std::thread([this, before] {
            std::map<int, qint64> most = before;
            while (m_running) {
                look(most);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            look(most);
            qint64 sum = 0;
            for (const auto &[port, read] : most) {
                const auto earlier = before.find(port);
                sum += std::max<qint64>(0, read - (earlier == before.end() ? 0 : earlier->second));
            }
            m_read = sum;
        });
    }

    // Stops looking; the bytes read since start().
    qint64 stop()
    {
        if (m_thread.joinable()) {
            m_running = false;
            m_thread.join();
        }
        return m_read;
    }

private:
    void look(std::map<int, qint64> &most) const
    {
        DIR *fds = opendir("/proc/self/fd");
        if (!fds)
            return;
        while (const dirent *entry = readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            if (fd <= 2 || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0
                || peer.sin_family != AF_INET || ntohs(peer.sin_port) != m_port || ntohl(peer.sin_addr.s_addr) != INADDR_LOOPBACK)
                continue;
            sockaddr_in self{};
            length = sizeof self;
            tcp_info info{};
            socklen_t infoLength = sizeof info;
            int waiting = 0;
            if (getsockname(fd, reinterpret_cast<sockaddr *>(&self), &length) != 0
                || getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoLength) != 0 || ioctl(fd, FIONREAD, &waiting) != 0)
                continue;
            qint64 &read = most[ntohs(self.sin_port)];
            read = std::max(read, qint64(info.tcpi_bytes_received) - waiting);
        }
        closedir(fds);
    }

    const quint16 m_port;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    qint64 m_read = 0;
};
