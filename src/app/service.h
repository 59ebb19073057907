#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

class QSocketNotifier;

namespace app {

// Tells the service manager that started the program (NOTIFY_SOCKET set) that
// the kiosk is ready, what it shows, and that its GUI thread still turns: the
// heartbeat comes from a timer of the thread that creates this object, so a
// hung event loop stops it and the manager restarts the program. Without a
// manager, or on a system without one, it does nothing.
class ServiceNotifier : public QObject {
public:
    explicit ServiceNotifier(QObject* parent = nullptr);

    bool supervised() const { return supervised_; }
    // Half the manager's watchdog time; zero without a watchdog.
    std::chrono::milliseconds heartbeatInterval() const { return interval_; }

    // READY=1, then heartbeats every heartbeatInterval().
    void ready();
    // STATUS=text, shown by `systemctl status`.
    void status(const QString& text);

private:
    void send(const QByteArray& state);

    bool supervised_ = false;
    bool warned_ = false;
    std::chrono::milliseconds interval_{0};
    QTimer heartbeat_;
};

// Ends the program the orderly way at SIGTERM, SIGINT or SIGHUP (a service's
// stop, Ctrl+C): onSignal gets the signal's name, from the event loop. Until
// destroyed; the default actions then apply again. Nothing on systems without
// such signals.
class EndOnSignals : public QObject {
public:
    explicit EndOnSignals(std::function<void(const QString& name)> onSignal, QObject* parent = nullptr);
    ~EndOnSignals() override;

private:
    std::function<void(const QString&)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace app
