#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace app {

// Keeps the desktop from blanking or locking the screen while it lives: asks
// the session's screen saver (org.freedesktop.ScreenSaver) and GNOME's session
// manager over the D-Bus session bus, holds what either grants, and gives it
// back when destroyed. Where neither answers, or there is no session bus, one
// warning says so and the kiosk runs on.
class IdleInhibitor : public QObject {
public:
    explicit IdleInhibitor(QObject* parent = nullptr);
    ~IdleInhibitor() override;

    IdleInhibitor(const IdleInhibitor&) = delete;
    IdleInhibitor& operator=(const IdleInhibitor&) = delete;

private:
    struct Request {
        int service = 0; // index into the services this asks
        QDBusPendingCallWatcher* watcher = nullptr;
        bool held = false;
        uint cookie = 0;
        QString refusal; // why it was not granted
    };

    void answered(Request& request);
    void release();

    QList<Request> requests_;
    bool warned_ = false;
};

} // namespace app
