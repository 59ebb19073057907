// The real kiosk as a counter's service runs it: the service manager's notify
// socket and watchdog, the desktop's idle inhibitor on a session bus of the
// test's own, and the lines the shop's log gets.
#include "app/dbusrecorders.h"
#include "app/notifysocket.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <optional>

namespace {

// The program in kiosk mode on an offscreen display named "counter", with
// nothing of the desktop the tests run from: no session bus unless given.
class KioskRun {
public:
    // The child gets this process's environment minus the Qt, XDG, GTK, GIO and DBUS variables and
    // any service manager settings, so only what a test sets through set reaches it. The runtime
    // folder is readable by its owner alone, as the XDG base directory rules ask of it.
    explicit KioskRun(const QString& program = QStringLiteral(MIRUFONE_PROGRAM))
        : program_(program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            if (QRegularExpression(QStringLiteral("^(QT|XDG|GTK|GIO|DBUS)_|^NOTIFY_SOCKET$|^WATCHDOG_")).match(name).hasMatch())
                environment.remove(name);
        QDir(scratch_.path()).mkdir(QStringLiteral("home"));
        QDir(scratch_.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(scratch_.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile display(scratch_.filePath(QStringLiteral("display.json")));
        if (display.open(QIODevice::WriteOnly))
            display.write(R"({"screens": [{"name": "counter", "x": 0, "y": 0, "width": 1920, "height": 1080,
                              "logicalDpi": 96, "dpr": 1}]})");
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + display.fileName());
        environment.insert(QStringLiteral("HOME"), scratch_.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch_.filePath(QStringLiteral("runtime")));
        // A fixed locale keeps the child's output independent of the test machine's settings.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // This socket path is never created in the scratch folder, so any bus connection fails
        // unless a test sets another address.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + scratch_.filePath(QStringLiteral("no-bus")));
        environment_ = environment;
    }
    ~KioskRun()
    {
        // A child still running when the test ends is killed and waited for up to 10 s, so none
        // outlives its test.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    // Takes effect only before start, which copies the environment into the process.
    void set(const QString& name, const QString& value) { environment_.insert(name, value); }

    void start()
    {
        process_.setProcessEnvironment(environment_);
        process_.setProgram(program_);
        process_.setArguments({QStringLiteral("--kiosk")});
        process_.start();
    }
    qint64 pid() const { return process_.processId(); }

    // What the program wrote on stderr so far, line by line.
    QStringList errorLines()
    {
        // readAllStandardError drains the pipe, so the output is kept in errors_; each call
        // appends what is new and splits the whole text again.
        errors_ += QString::fromUtf8(process_.readAllStandardError());
        return errors_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList errorLinesWith(const QString& text)
    {
        return errorLines().filter(text);
    }
    bool waitForError(const QString& text, int timeoutMs = 30000)
    {
        // Polls stderr while the event loop runs, for up to timeoutMs.
        return QTest::qWaitFor([&] { return !errorLinesWith(text).isEmpty(); }, timeoutMs);
    }

    // Ends it by SIGTERM, as the service manager stops it; the event loop runs
    // meanwhile, so a service of this process can answer the program. The
    // exit status, or nothing when it did not end by itself in time.
    std::optional<int> stop()
    {
        ::kill(pid_t(process_.processId()), SIGTERM);
        // qWaitFor keeps the event loop turning, so the D-Bus recorders in this process can
        // receive the release calls the kiosk makes while it shuts down.
        if (!QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; }, 30000))
            return std::nullopt;
        // A child killed by the signal's default action is not a normal exit and gives -1, so a
        // test expecting 0 tells an orderly end from a kill.
        if (process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

private:
    QString program_;
    QTemporaryDir scratch_;
    QProcessEnvironment environment_;
    QProcess process_;
    QString errors_;
};

// Reads the notify socket until `until` arrives; what came before it.
QList<QByteArray> readUntil(testutil::NotifySocket& socket, const QByteArray& until, int timeoutMs = 30000)
{
    // Each call to next waits up to timeoutMs afresh, so the whole wait can last longer. The
    // awaited message itself is not in the result. A timeout reports a failure but still returns
    // what was seen.
    QList<QByteArray> seen;
    while (const std::optional<QByteArray> message = socket.next(timeoutMs)) {
        if (*message == until)
            return seen;
        seen << *message;
    }
    ADD_FAILURE() << "no " << until.constData() << " after " << seen.join(' ').constData();
    return seen;
}

TEST(CounterService, ReadyStatusAndHeartbeatsWhileTheKioskIdlesThenAnOrderlyEndAtSigterm)
{
    testutil::NotifySocket socket;
    ASSERT_TRUE(socket.valid());
    KioskRun kiosk;
    kiosk.set(QStringLiteral("NOTIFY_SOCKET"), QString::fromUtf8(socket.path()));
    // Heartbeats are expected at half this time, as the notifier tests below show for 240000; here
    // that is every 150 ms.
    kiosk.set(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("300000"));
    kiosk.start();

    const QList<QByteArray> beforeReady = readUntil(socket, "READY=1");
    // Before readiness the only message is the status naming the first form.
    EXPECT_EQ(beforeReady, QList<QByteArray>{"STATUS=showing frmIndexPage"});
    // The menu has no idle time: nothing but heartbeats while it waits.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(socket.next(30000), QByteArray("WATCHDOG=1"));

    EXPECT_EQ(kiosk.stop(), 0);
    const QStringList lines = kiosk.errorLines();
    ASSERT_FALSE(lines.isEmpty());
    const QStringList started = kiosk.errorLinesWith(QStringLiteral("kiosk started"));
    ASSERT_EQ(started.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // MIRUFONE_TEST_VERSION is a string literal joined at compile time into the expected start
    // line.
    EXPECT_EQ(started[0].toStdString(), "kiosk started: version " MIRUFONE_TEST_VERSION
                                        ", platform offscreen, display counter 1920 x 1080, factor 1.885, idle return 90 s");
    EXPECT_EQ(lines.last(), QStringLiteral("kiosk ended by SIGTERM"));
    // No session bus here: one line says what that means, and nothing else complains.
    EXPECT_EQ(kiosk.errorLinesWith(QStringLiteral("session bus")).size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // Exactly three lines: the start line, the single session bus line, and the exit line.
    EXPECT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST(CounterService, NoHeartbeatWhileTheGuiThreadAloneIsBlocked)
{
    testutil::NotifySocket socket;
    ASSERT_TRUE(socket.valid());
    // This runs the KIOSK_BLOCKER build instead of the program. MIRUFONE_TEST_BLOCK_MS sets how
    // long the block lasts, and X_BLOCK messages mark its begin and end.
    KioskRun kiosk(QStringLiteral(KIOSK_BLOCKER));
    kiosk.set(QStringLiteral("NOTIFY_SOCKET"), QString::fromUtf8(socket.path()));
    kiosk.set(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("200000")); // a heartbeat every 100 ms
    kiosk.set(QStringLiteral("MIRUFONE_TEST_BLOCK_MS"), QStringLiteral("1000"));
    kiosk.start();
    readUntil(socket, "READY=1");
    // Two heartbeats first prove they are flowing before the block begins.
    readUntil(socket, "WATCHDOG=1");
    readUntil(socket, "WATCHDOG=1");

    ::kill(pid_t(kiosk.pid()), SIGUSR1);
    readUntil(socket, "X_BLOCK=begin");
    const QList<QByteArray> duringBlock = readUntil(socket, "X_BLOCK=end");
    // The rest of the process ran all along, and nothing said the GUI thread did.
    EXPECT_GE(duringBlock.count("X_ALIVE=1"), 5) << duringBlock.join(' ').constData();
    // Other messages keep arriving while no heartbeat does, so heartbeats depend on the GUI thread
    // turning, not merely on the process being alive.
    EXPECT_EQ(duringBlock.count("WATCHDOG=1"), 0) << duringBlock.join(' ').constData();
    // And once it turns again, so do the heartbeats.
    readUntil(socket, "WATCHDOG=1");
    EXPECT_EQ(kiosk.stop(), 0);
}

TEST(CounterService, AnUnreachableNotifySocketIsOneWarningAndTheKioskRunsOn)
{
    // The folder exists but holds no socket, so every message to NOTIFY_SOCKET fails.
    QTemporaryDir gone;
    KioskRun kiosk;
    kiosk.set(QStringLiteral("NOTIFY_SOCKET"), gone.filePath(QStringLiteral("notify")));
    kiosk.set(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("100000"));
    kiosk.start();
    ASSERT_TRUE(kiosk.waitForError(QStringLiteral("notify socket")));
    EXPECT_EQ(kiosk.stop(), 0);
    // Readiness, status and the heartbeat every 50 ms all fail, yet only one warning is written.
    EXPECT_EQ(kiosk.errorLinesWith(QStringLiteral("notify socket")).size(), 1);
    EXPECT_EQ(kiosk.errorLines().last(), QStringLiteral("kiosk ended by SIGTERM"));
}

// A session bus of the test's own, with no service on it until the test
// registers one.
class SessionBus {
public:
    // Writes a bus configuration that listens in the temporary folder and allows every send and
    // every owned name, then starts dbus-daemon in the foreground; the first line it prints is the
    // bus address. On any failure the address stays empty, which the test checks.
    SessionBus()
    {
        QFile config(folder_.filePath(QStringLiteral("session.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                         .arg(folder_.path())
                         .toUtf8());
        config.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address"),
                       QStringLiteral("--nofork")});
        if (daemon_.waitForStarted(10000) && QTest::qWaitFor([&] { return daemon_.canReadLine(); }, 10000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~SessionBus()
    {
        // connectToBus returns the existing connection when the name is already in use, so the
        // named connection is dropped first; otherwise the next case's bus object would reuse a
        // connection to the old daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("recorder"));
        daemon_.terminate();
        daemon_.waitForFinished(10000);
    }

    QString address() const { return address_; }
    QDBusConnection connection() const { return QDBusConnection::connectToBus(address_, QStringLiteral("recorder")); }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

using recorders::ScreenSaver;
using recorders::SessionManager;

TEST(CounterDesktop, TheKioskKeepsTheScreenOnWithWhatTheSessionOffersAndGivesItBackAtTheEnd)
{
    const QStringList screenSaverHeld = {QStringLiteral("Inhibit mirufone (Kiosk at a shop counter)"),
                                         QStringLiteral("UnInhibit 7")};
    // The second entry of each list is the release call made at the end; only the first, the
    // inhibit call, is expected while the kiosk runs.
    const QStringList sessionManagerHeld = {QStringLiteral("Inhibit mirufone 0 (Kiosk at a shop counter) flags 8"),
                                            QStringLiteral("Uninhibit 4711")};
    struct Case {
        const char* what;
        bool screenSaver;
        bool sessionManager;
    };
    const Case cases[] = {
        {"a screen saver alone (KDE, Xfce, ...)", true, false},
        {"a session manager alone (GNOME)", false, true},
        {"both", true, true},
        {"neither", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionBus bus;
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start (tools/dev.sh test installs it)";
        QDBusConnection connection = bus.connection();
        ASSERT_TRUE(connection.isConnected());
        // Fresh recorders per case; one that is not registered must record no calls at all.
        ScreenSaver screenSaver;
        SessionManager sessionManager;
        if (c.screenSaver) {
            ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                                  QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        }
        if (c.sessionManager) {
            ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/gnome/SessionManager"), &sessionManager,
                                                  QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(connection.registerService(QStringLiteral("org.gnome.SessionManager")));
        }

        KioskRun kiosk;
        kiosk.set(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        kiosk.start();
        // Waits until each offered service has been called. With neither offered, the warning line
        // is the sign that the kiosk has tried.
        if (c.screenSaver || c.sessionManager) {
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return (!c.screenSaver || !screenSaver.calls.isEmpty()) && (!c.sessionManager || !sessionManager.calls.isEmpty());
            }, 30000));
        } else {
            EXPECT_TRUE(kiosk.waitForError(QStringLiteral("no screen saver or session manager")));
        }
        // Held while the kiosk runs.
        EXPECT_EQ(screenSaver.calls, c.screenSaver ? screenSaverHeld.mid(0, 1) : QStringList());
        EXPECT_EQ(sessionManager.calls, c.sessionManager ? sessionManagerHeld.mid(0, 1) : QStringList());

        // stop runs the event loop while the kiosk ends, so the release calls are recorded before
        // the lists are compared.
        EXPECT_EQ(kiosk.stop(), 0);
        EXPECT_EQ(screenSaver.calls, c.screenSaver ? screenSaverHeld : QStringList());
        EXPECT_EQ(sessionManager.calls, c.sessionManager ? sessionManagerHeld : QStringList());
        const QStringList lines = kiosk.errorLines();
        // The warning that the desktop may blank is written only when neither service answers.
        EXPECT_EQ(kiosk.errorLinesWith(QStringLiteral("the desktop may blank")).size(),
                  c.screenSaver || c.sessionManager ? 0 : 1)
            << lines.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    // A core application gives the event loop that QProcess, the socket waits and D-Bus need; the
    // kiosk's window lives in the child process.
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
