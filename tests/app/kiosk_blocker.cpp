// The real program's start-up, with one thing added for the watchdog test: at
// SIGUSR1 its GUI thread is blocked for MIRUFONE_TEST_BLOCK_MS milliseconds,
// while another thread of the process keeps running and says so on the notify
// socket. The messages that mark the block go to the same socket, so the test
// sees them in order with the heartbeats.
#include "app/startup.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

void notify(const char* message)
{
    const QByteArray path = qgetenv("NOTIFY_SOCKET");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::sendto(fd, message, std::strlen(message), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(fd);
}

} // namespace

int main(int argc, char* argv[])
{
    // Every thread started from here on leaves these two to the waiting thread.
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGUSR1);
    sigaddset(&wanted, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &wanted, nullptr);
    const auto blockFor = std::chrono::milliseconds(qEnvironmentVariableIntValue("MIRUFONE_TEST_BLOCK_MS"));

    std::atomic<bool> blocked{false};
    std::thread other([&] {
        for (;;) {
            int number = 0;
            if (sigwait(&wanted, &number) != 0 || number != SIGUSR1)
                return;
            blocked = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    notify("X_BLOCK=begin");
                    std::this_thread::sleep_for(blockFor); // the hang itself
                    notify("X_BLOCK=end");
                    blocked = false;
                },
                Qt::QueuedConnection);
            while (blocked) {
                notify("X_ALIVE=1");
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    });

    const int status = app::run(argc, argv);
    pthread_kill(other.native_handle(), SIGUSR2);
    other.join();
    return status;
}
