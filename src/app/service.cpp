/*
 * Two helpers for a program run under a service manager. ServiceNotifier decides in its
 * constructor whether a notify socket is set and, where the manager's watchdog is on, sets a
 * heartbeat interval of half its time. ready() sends READY=1 and only then starts the timer whose
 * timeouts send WATCHDOG=1, and every message goes through send(). EndOnSignals turns SIGTERM,
 * SIGINT and SIGHUP into calls from the event loop: the handler writes the signal number as one
 * byte to a pipe, and a socket notifier on the pipe's read end reads each byte and passes on the
 * signal's name.
 */
#include "app/service.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef MIRUFONE_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace app {
namespace {

Q_LOGGING_CATEGORY(lcService, "mirufone.service")

} // namespace

ServiceNotifier::ServiceNotifier(QObject* parent)
    : QObject(parent)
{
#ifdef MIRUFONE_HAVE_SYSTEMD
    supervised_ = !qEnvironmentVariableIsEmpty("NOTIFY_SOCKET");
    if (!supervised_)
        return;
    uint64_t usec = 0;
    int watchdog = sd_watchdog_enabled(0, &usec);
#ifdef Q_OS_UNIX
    // Under cage the manager watches cage, whose only program this is: the
    // heartbeat is this program's all the same (the unit lets it send).
    if (watchdog == 0 && qEnvironmentVariableIntValue("WATCHDOG_PID") == int(::getppid())) {
        bool number = false;
        usec = qEnvironmentVariable("WATCHDOG_USEC").toULongLong(&number);
        // A missing, non-numeric or zero value counts as an error, so the warning below fires and
        // no interval is set.
        watchdog = number && usec > 0 ? 1 : -EINVAL;
    }
#endif
    if (watchdog > 0) {
        // usec / 2000 is half the watchdog time in milliseconds: 30000000 µs gives 15000 ms. The 1
        // ms floor keeps a watchdog under 2 ms from giving a zero interval, which ready() would
        // read as no watchdog.
        interval_ = std::max(std::chrono::milliseconds(1), std::chrono::milliseconds(usec / 2000));
    } else if (watchdog < 0) {
        // This also silences send()'s warning, so at most one warning is logged.
        warned_ = true;
        qCWarning(lcService, "WATCHDOG_USEC=\"%s\" is not a time; no heartbeats are sent",
                  qgetenv("WATCHDOG_USEC").constData());
    }
#endif
    heartbeat_.setParent(this);
    // A precise timer keeps Qt from moving heartbeats late to group them with other timers.
    heartbeat_.setTimerType(Qt::PreciseTimer);
    connect(&heartbeat_, &QTimer::timeout, this, [this] { send("WATCHDOG=1"); });
}

void ServiceNotifier::ready()
{
    if (!supervised_)
        return;
    send("READY=1");
    if (interval_.count() > 0)
        heartbeat_.start(interval_);
}

void ServiceNotifier::status(const QString& text)
{
    if (supervised_)
        send("STATUS=" + text.toUtf8());
}

void ServiceNotifier::send(const QByteArray& state)
{
#ifdef MIRUFONE_HAVE_SYSTEMD
    const int sent = sd_notify(0, state.constData());
    // sd_notify returns a negative errno on failure, hence strerror(-sent).
    if (sent < 0 && !warned_) {
        // The manager may be gone for good; the kiosk runs on regardless.
        warned_ = true;
        qCWarning(lcService, "the service manager's notify socket cannot be reached (%s); the kiosk runs unsupervised",
                  std::strerror(-sent));
    }
#else
    Q_UNUSED(state);
#endif
}

#ifdef Q_OS_UNIX
namespace {

// The write end that the handler reports to; a signal handler can use no more.
int signalPipe[2] = {-1, -1};
constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onEndingSignal(int number)
{
    // The handler may interrupt code that is about to read errno, and write() can change it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

QString signalName(int number)
{
    switch (number) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(number);
    }
}

} // namespace
#endif

EndOnSignals::EndOnSignals(std::function<void(const QString&)> onSignal, QObject* parent)
    : QObject(parent)
    , onSignal_(std::move(onSignal))
{
#ifdef Q_OS_UNIX
    // Only one instance owns the pipe. A second one made while it exists gets no notifier, and its
    // destructor then does nothing.
    if (signalPipe[0] >= 0 || ::pipe(signalPipe) != 0)
        return;
    for (const int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Several signals may arrive before the notifier fires, so the loop drains every byte. The
        // non-blocking read ends the loop once the pipe is empty.
        while (::read(signalPipe[0], &byte, 1) == 1)
            if (onSignal_)
                onSignal_(signalName(byte));
    });
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, system calls that the signal interrupts would fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : EndingSignals)
        ::sigaction(number, &action, nullptr);
#endif
}

EndOnSignals::~EndOnSignals()
{
#ifdef Q_OS_UNIX
    if (!notifier_)
        return;
    // The default actions come back before the pipe closes, so the handler never writes to a
    // closed descriptor.
    for (const int number : EndingSignals)
        ::signal(number, SIG_DFL);
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    // A later instance can then open a new pipe.
    signalPipe[0] = signalPipe[1] = -1;
#endif
}

} // namespace app
