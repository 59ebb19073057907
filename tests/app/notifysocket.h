#pragma once

// A service manager's notify socket for a test: a datagram socket of its own
// in a temporary folder, whose path goes into NOTIFY_SOCKET.
#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace testutil {

class NotifySocket {
public:
    NotifySocket()
    {
        path_ = QFile::encodeName(dir_.filePath(QStringLiteral("notify")));
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || size_t(path_.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()));
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~NotifySocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool valid() const { return bound_; }
    const QByteArray& path() const { return path_; }

    // The next message, waited for up to timeoutMs while the event loop runs.
    std::optional<QByteArray> next(int timeoutMs)
    {
        std::optional<QByteArray> message;
        // Nothing in time leaves the message empty.
        [[maybe_unused]] const bool arrived = QTest::qWaitFor(
            [&] {
                char buffer[4096];
                const ssize_t size = ::recv(fd_, buffer, sizeof(buffer), 0);
                if (size < 0)
                    return false;
                message = QByteArray(buffer, size).trimmed();
                return true;
            },
            timeoutMs);
        return message;
    }

private:
    QTemporaryDir dir_;
    QByteArray path_;
    int fd_ = -1;
    bool bound_ = false;
};

} // namespace testutil
