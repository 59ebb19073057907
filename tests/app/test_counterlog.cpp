/*
 * Tests the kiosk's visit counting, its log lines and its messages to the service manager, all
 * inside this process. VisitTally counts visits and idle returns until take empties it. countLine,
 * startLine and exitLine turn counts and start facts into the shop's log lines, and HourlyCount
 * writes a count line each period under the counter category. ServiceNotifier follows
 * NOTIFY_SOCKET, WATCHDOG_USEC and WATCHDOG_PID, which the tests set before building each
 * notifier, and sends status, readiness and heartbeats. The fixtures capture every Qt log message
 * as text, so tests can count warnings.
 */
#include "app/counterlog.h"
#include "app/service.h"
#include "app/notifysocket.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using app::VisitTally;

namespace {

// Timers need an application; one for the test, if none is there.
class WithEventLoop : public ::testing::Test {
protected:
    // The application is made only when none exists. argc and argv are fixture members declared
    // before it, because QCoreApplication keeps references to them for its whole life.
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            application = std::make_unique<QCoreApplication>(argc, argv);
        // The captured lines are static, so each test clears them.
        captured().clear();
        // capture does not pass messages on to the previous handler, so nothing is printed during
        // a test; TearDown puts the previous handler back.
        previous = qInstallMessageHandler(capture);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    static QStringList& captured()
    {
        static QStringList lines;
        return lines;
    }
    static QStringList capturedFrom(const char* category)
    {
        // Keeps the lines whose category and level match and strips that prefix. For example,
        // "mirufone.counter.info in the last 40 ms: …" comes back as "in the last 40 ms: …".
        QStringList lines;
        for (const QString& line : captured())
            if (line.startsWith(QLatin1String(category) + QLatin1Char(' ')))
                lines << line.mid(int(qstrlen(category)) + 1);
        return lines;
    }

private:
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Only info and warning are told apart; debug, critical and fatal messages all become
        // other.
        const char* level = type == QtInfoMsg ? "info" : type == QtWarningMsg ? "warning" : "other";
        captured() << QStringLiteral("%1.%2 %3").arg(QLatin1String(context.category), QLatin1String(level), message);
    }

    int argc = 1;
    char name[8] = "counter";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    QtMessageHandler previous = nullptr;
};

TEST(VisitTally, CountsMenuDeparturesAndIdleReturnsUntilTaken)
{
    // Menu stands for screenOpened(true), and Screen for a form other than the menu.
    enum Event { Menu, Screen, IdleReturn };
    struct Case {
        const char* what;
        std::vector<Event> events;
        // Counts are visits, then idle returns, matching the order countLine prints them in.
        VisitTally::Counts expected;
    };
    const Case cases[] = {
        {"nothing happened", {}, {0, 0}},
        {"the menu shown again and again", {Menu, Menu, Menu}, {0, 0}},
        {"the first screen after the start is a visit", {Screen}, {1, 0}},
        {"moves between screens are one visit", {Menu, Screen, Screen, Screen}, {1, 0}},
        {"each departure from the menu is a visit", {Menu, Screen, Menu, Screen, Screen, Menu, Screen}, {3, 0}},
        {"an idle return ends a visit and is counted", {Menu, Screen, Menu, IdleReturn, Screen, Menu, IdleReturn}, {2, 2}},
    };
    for (const Case& c : cases) {
        VisitTally tally;
        for (const Event event : c.events) {
            if (event == IdleReturn)
                tally.idleReturned();
            else
                tally.screenOpened(event == Menu);
        }
        EXPECT_EQ(tally.take(), c.expected) << c.what;
        // take empties the tally, so a second take right after it gives zeros.
        EXPECT_EQ(tally.take(), VisitTally::Counts{}) << c.what << ": taken counts start again";
    }
}

TEST(VisitTally, AVisitUnderWayWhenCountedIsNotCountedAgain)
{
    VisitTally tally;
    tally.screenOpened(true);
    tally.screenOpened(false);
    // Menu then another form is one visit, and take reports it.
    EXPECT_EQ(tally.take().visits, 1);
    tally.screenOpened(false);
    tally.screenOpened(true);
    // The visit that take already counted goes on and returns to the menu, adding nothing.
    EXPECT_EQ(tally.take().visits, 0);
    tally.screenOpened(false);
    // A new departure from the menu counts again.
    EXPECT_EQ(tally.take().visits, 1);
}

TEST(CounterLines, SayWhatAShopReads)
{
    struct Case {
        VisitTally::Counts counts;
        std::chrono::milliseconds period;
        const char* expected;
    };
    // A count of 1 takes the singular. A one-hour period prints as 60 min, and 50 ms as 50 ms.
    const Case cases[] = {
        {{0, 0}, 1h, "in the last 60 min: 0 customer visits, 0 idle returns"},
        {{1, 1}, 1h, "in the last 60 min: 1 customer visit, 1 idle return"},
        {{37, 12}, 1h, "in the last 60 min: 37 customer visits, 12 idle returns"},
        {{2, 0}, 50ms, "in the last 50 ms: 2 customer visits, 0 idle returns"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::countLine(c.counts, c.period).toStdString(), c.expected);

    app::KioskStartFacts facts;
    facts.platform = QStringLiteral("wayland");
    facts.displayName = QStringLiteral("HDMI-A-1");
    facts.displayPixels = QSize(3840, 2160);
    facts.factor = 3.7696335;
    facts.idleSeconds = 90;
    // The factor prints with three decimals, so 3.7696335 becomes 3.770.
    EXPECT_EQ(app::startLine(facts).toStdString(),
              "kiosk started: version " MIRUFONE_TEST_VERSION
              ", platform wayland, display HDMI-A-1 3840 x 2160, factor 3.770, idle return 90 s");
    facts.displayName.clear();
    facts.displayPixels = QSize();
    facts.idleSeconds = 0;
    const QString unnamed = app::startLine(facts);
    // No display name prints as (unnamed), an invalid QSize as -1 x -1, and an idle time of 0 as
    // never.
    EXPECT_TRUE(unnamed.contains(QLatin1String("display (unnamed) -1 x -1"))) << unnamed.toStdString();
    EXPECT_TRUE(unnamed.endsWith(QLatin1String("idle return never"))) << unnamed.toStdString();

    EXPECT_EQ(app::exitLine(QStringLiteral("SIGTERM")).toStdString(), "kiosk ended by SIGTERM");
}

using HourlyCount = WithEventLoop;

TEST_F(HourlyCount, WritesAnInfoLineEveryPeriodWithWhatHappenedInIt)
{
    // With a 40 ms period, the events recorded before the first period ends make one visit and one
    // idle return. The second period is empty, but its line is still written, with zeros.
    app::HourlyCount count(40ms);
    count.tally().screenOpened(false);
    count.tally().screenOpened(true);
    count.tally().idleReturned();
    ASSERT_TRUE(QTest::qWaitFor([this] { return capturedFrom("mirufone.counter.info").size() >= 2; }, 5000));
    const QStringList lines = capturedFrom("mirufone.counter.info");
    EXPECT_EQ(lines[0], QStringLiteral("in the last 40 ms: 1 customer visit, 1 idle return"));
    EXPECT_EQ(lines[1], QStringLiteral("in the last 40 ms: 0 customer visits, 0 idle returns"));
    // Info lines of this category are on without any rule: the kiosk's log
    // would otherwise be empty.
    EXPECT_TRUE(lcCounter().isInfoEnabled());
    EXPECT_FALSE(lcCounter().isDebugEnabled());
}

// The service manager's side, in this process: NOTIFY_SOCKET and WATCHDOG_USEC
// as the manager sets them.
class Notifier : public WithEventLoop {
protected:
    void TearDown() override
    {
        // The variables are cleared after each test, so a later notifier, or a test that expects
        // no manager, does not see them.
        qunsetenv("NOTIFY_SOCKET");
        qunsetenv("WATCHDOG_USEC");
        WithEventLoop::TearDown();
    }
    testutil::NotifySocket socket;
};

TEST_F(Notifier, ReadyThenStatusAndHeartbeatsAtHalfTheWatchdogTime)
{
    ASSERT_TRUE(socket.valid());
    qputenv("NOTIFY_SOCKET", socket.path());
    qputenv("WATCHDOG_USEC", "240000");
    app::ServiceNotifier notifier;
    EXPECT_TRUE(notifier.supervised());
    // The heartbeat comes at half the watchdog time: 240000 µs is 240 ms, so 120 ms.
    EXPECT_EQ(notifier.heartbeatInterval(), 120ms);
    notifier.status(QStringLiteral("showing frmIndexPage"));
    notifier.ready();
    // Messages arrive in call order, so the status sent before ready comes first.
    EXPECT_EQ(socket.next(5000), QByteArray("STATUS=showing frmIndexPage"));
    EXPECT_EQ(socket.next(5000), QByteArray("READY=1"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(socket.next(5000), QByteArray("WATCHDOG=1"));
    EXPECT_TRUE(capturedFrom("mirufone.service.warning").isEmpty());
}

TEST_F(Notifier, HeartbeatsOnlyWhereTheWatchdogWatchesThisProgramOrTheOneThatStartedIt)
{
    ASSERT_TRUE(socket.valid());
    qputenv("NOTIFY_SOCKET", socket.path());
    struct Case {
        const char* what;
        QByteArray usec;
        std::optional<qint64> pid;
        std::chrono::milliseconds expected;
    };
    // A WATCHDOG_PID that is neither this process nor its parent turns heartbeats off. A
    // one-microsecond watchdog still gives 1 ms, because 0 would mean no heartbeat.
    const Case cases[] = {
        {"no watchdog", {}, std::nullopt, 0ms},
        {"a watchdog for whoever is started", "240000", std::nullopt, 120ms},
        {"a watchdog for this program", "240000", qint64(::getpid()), 120ms},
        {"a watchdog for its parent, as for cage", "240000", qint64(::getppid()), 120ms},
        {"a watchdog for another program", "240000", qint64(4194305), 0ms},
        {"a watchdog of a microsecond", "1", std::nullopt, 1ms},
    };
    for (const Case& c : cases) {
        if (c.usec.isEmpty())
            qunsetenv("WATCHDOG_USEC");
        else
            qputenv("WATCHDOG_USEC", c.usec);
        if (c.pid)
            qputenv("WATCHDOG_PID", QByteArray::number(*c.pid));
        else
            qunsetenv("WATCHDOG_PID");
        app::ServiceNotifier notifier;
        EXPECT_TRUE(notifier.supervised()) << c.what;
        EXPECT_EQ(notifier.heartbeatInterval(), c.expected) << c.what;
    }
    // TearDown does not clear WATCHDOG_PID, so this test clears it itself.
    qunsetenv("WATCHDOG_PID");
    EXPECT_TRUE(captured().isEmpty()) << captured().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Notifier, WithoutAWatchdogOnlyReadiness)
{
    ASSERT_TRUE(socket.valid());
    qputenv("NOTIFY_SOCKET", socket.path());
    app::ServiceNotifier notifier;
    EXPECT_EQ(notifier.heartbeatInterval(), 0ms);
    notifier.ready();
    EXPECT_EQ(socket.next(5000), QByteArray("READY=1"));
}

TEST_F(Notifier, WithoutAManagerNothingAtAll)
{
    // NOTIFY_SOCKET is unset here, as each Notifier TearDown leaves it, so a watchdog setting
    // alone does not make the process supervised.
    qputenv("WATCHDOG_USEC", "240000");
    app::ServiceNotifier notifier;
    EXPECT_FALSE(notifier.supervised());
    notifier.ready();
    notifier.status(QStringLiteral("showing frmIndexPage"));
    EXPECT_TRUE(captured().isEmpty()) << captured().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Notifier, BadManagerSettingsGiveOneWarningAndTheKioskRunsOn)
{
    struct Case {
        const char* what;
        QByteArray socket;
        QByteArray watchdog;
        const char* warning;
    };
    // A leading @ names an abstract socket, which has no file behind it. The third case has a
    // working socket but a watchdog time that cannot be read.
    const Case cases[] = {
        {"a socket that is not there", "/nonexistent/notify", "240000", "notify socket cannot be reached"},
        {"an abstract socket nobody holds", "@mirufone-test-nobody-listens", "240000", "notify socket cannot be reached"},
        {"a watchdog time that is not a number", socket.path(), "soon", "WATCHDOG_USEC=\"soon\" is not a time"},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the capture is cleared for each.
        captured().clear();
        qputenv("NOTIFY_SOCKET", c.socket);
        qputenv("WATCHDOG_USEC", c.watchdog);
        {
            app::ServiceNotifier notifier;
            notifier.ready();
            // Every message fails alike: said once.
            notifier.status(QStringLiteral("showing frmSeikaku"));
            notifier.status(QStringLiteral("showing frmIndexPage"));
        }
        const QStringList warnings = capturedFrom("mirufone.service.warning");
        ASSERT_EQ(warnings.size(), 1) << c.what << ": " << captured().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(warnings[0].contains(QLatin1String(c.warning))) << c.what << ": " << warnings[0].toStdString();
    }
}

} // namespace
