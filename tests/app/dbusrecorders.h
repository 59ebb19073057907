#pragma once

// Services of a desktop's session that record what a program asks of them,
// for a session bus that a test starts.
#include <QObject>
#include <QString>
#include <QStringList>

namespace recorders {

// A screen saver that records what it is asked.
class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        calls << QStringLiteral("Inhibit %1 (%2)").arg(application, reason);
        return 7;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

// GNOME's session manager, the same.
class SessionManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    QStringList calls;
public slots:
    uint Inhibit(const QString& application, uint toplevel, const QString& reason, uint flags)
    {
        calls << QStringLiteral("Inhibit %1 %2 (%3) flags %4").arg(application).arg(toplevel).arg(reason).arg(flags);
        return 4711;
    }
    void Uninhibit(uint cookie) { calls << QStringLiteral("Uninhibit %1").arg(cookie); }
};

} // namespace recorders
