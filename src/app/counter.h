#pragma once

#include <QObject>
#include <chrono>

class QScreen;

namespace app {

class HourlyCount;
class IdleInhibitor;
class KioskWindow;
class ServiceNotifier;

// What surrounds the kiosk at a counter that runs for months: the service
// manager's readiness, status and watchdog, the desktop kept from blanking,
// an orderly end at a stop signal, and the shop's log. Only in kiosk mode.
class CounterSupervision : public QObject {
public:
    struct Settings {
        double factor = 1;
        int idleSeconds = 0;
        std::chrono::milliseconds countPeriod = std::chrono::hours(1);
    };

    // Before the kiosk shows its first screen; READY once the event loop runs.
    CounterSupervision(KioskWindow& kiosk, QScreen* screen, Settings settings);
    ~CounterSupervision() override;

private:
    ServiceNotifier* notifier_ = nullptr;
    IdleInhibitor* inhibitor_ = nullptr;
    HourlyCount* count_ = nullptr;
};

} // namespace app
