/*
 * Asks each desktop service in Services, over the session bus, to stop the session going idle, and
 * gives back what it grants. The constructor sends every Inhibit call asynchronously and keeps a
 * Request per service: its pending watcher, whether it was granted, the cookie and any refusal.
 * answered() records each outcome and warns once, only after every request has answered and none
 * was granted. release(), run by the destructor, first waits out any answer still pending, then
 * sends each granted cookie back through that service's release method. Built without D-Bus
 * support, the class does nothing.
 */
#include "app/inhibitor.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <iterator>

#ifdef MIRUFONE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace app {
namespace {

Q_LOGGING_CATEGORY(lcInhibitor, "mirufone.inhibitor")

const QString ProgramName = QStringLiteral("mirufone");
const QString Reason = QStringLiteral("Kiosk at a shop counter");
constexpr int AnswerMs = 5000;

#ifdef MIRUFONE_HAVE_DBUS
// Where one request is sent, and the method name that gives it back; gnome picks the argument list
// used for Inhibit.
struct Service {
    QString name, path, interface, release;
    bool gnome;
};

const Service Services[] = {
    {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
     QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"), false},
    {QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
     QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Uninhibit"), true},
};

// GNOME's flag for "the session must not be marked idle", which is what blanks and locks.
constexpr uint GnomeInhibitIdle = 8;
#endif

} // namespace

IdleInhibitor::IdleInhibitor(QObject* parent)
    : QObject(parent)
{
#ifdef MIRUFONE_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        warned_ = true;
        qCWarning(lcInhibitor).noquote() << QStringLiteral("no D-Bus session bus (%1); the desktop may blank the screen")
                                                .arg(bus.lastError().message());
        return;
    }
    requests_.reserve(std::size(Services));
    for (int i = 0; i < int(std::size(Services)); ++i) {
        const Service& service = Services[i];
        QDBusMessage call = QDBusMessage::createMethodCall(service.name, service.path, service.interface,
                                                           QStringLiteral("Inhibit"));
        // GNOME's Inhibit takes an application id, a toplevel window id (0: none), a reason and
        // flags; the freedesktop one takes only an application name and a reason.
        if (service.gnome)
            call << ProgramName << uint(0) << Reason << GnomeInhibitIdle;
        else
            call << ProgramName << Reason;
        Request request;
        request.service = i;
        request.watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, AnswerMs), this);
        requests_.append(request);
    }
    // Each lambda captures the index, not a reference, and looks the request up when the answer
    // arrives; by then every request has been appended.
    for (int i = 0; i < requests_.size(); ++i)
        connect(requests_[i].watcher, &QDBusPendingCallWatcher::finished, this, [this, i] { answered(requests_[i]); });
#endif
}

IdleInhibitor::~IdleInhibitor() { release(); }

void IdleInhibitor::answered(Request& request)
{
#ifdef MIRUFONE_HAVE_DBUS
    // A request can reach here twice, from its finished signal and from release(); the cleared
    // watcher makes the second a no-op.
    if (!request.watcher)
        return;
    const QDBusPendingReply<uint> reply = *request.watcher;
    request.watcher->deleteLater();
    request.watcher = nullptr;
    if (reply.isValid()) {
        request.held = true;
        request.cookie = reply.value();
    } else {
        request.refusal = QStringLiteral("%1: %2").arg(Services[request.service].name, reply.error().name());
    }
    // For example, if the freedesktop service has refused but GNOME has not yet answered, waiting
    // is true and nothing is logged yet.
    const bool waiting = std::any_of(requests_.cbegin(), requests_.cend(), [](const Request& r) { return r.watcher; });
    const bool held = std::any_of(requests_.cbegin(), requests_.cend(), [](const Request& r) { return r.held; });
    if (!waiting && !held && !warned_) {
        warned_ = true;
        QStringList refusals;
        for (const Request& r : std::as_const(requests_))
            refusals << r.refusal;
        qCWarning(lcInhibitor).noquote()
            << QStringLiteral("no screen saver or session manager keeps the screen on (%1); the desktop may blank it")
                   .arg(refusals.join(QStringLiteral(", ")));
    }
#else
    Q_UNUSED(request);
#endif
}

void IdleInhibitor::release()
{
#ifdef MIRUFONE_HAVE_DBUS
    // An answer still on its way is waited for, or what it grants would be
    // held until the program's connection closes.
    for (Request& request : requests_)
        if (request.watcher) {
            request.watcher->waitForFinished();
            answered(request);
        }
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (Request& request : requests_) {
        if (!request.held)
            continue;
        // Cleared first, so a second release() sends nothing for this cookie.
        request.held = false;
        const Service& service = Services[request.service];
        QDBusMessage call = QDBusMessage::createMethodCall(service.name, service.path, service.interface, service.release);
        call << request.cookie;
        // Waited for, so that it has left before the connection closes.
        bus.call(call, QDBus::Block, AnswerMs);
    }
#endif
}

} // namespace app
