// The kiosk as the shop's log sees it: what CounterSupervision writes of a
// kiosk's start, its customers and its end.
#include "app/counter.h"
#include "app/kiosk.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using forms::navigator;
using forms::ScreenId;

namespace {

QStringList& logged()
{
    static QStringList lines;
    return lines;
}

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtInfoMsg && qstrcmp(context.category, "mirufone.counter") == 0)
        logged() << message;
}

class CounterLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing of the machine's desktop or service manager is touched.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        qunsetenv("NOTIFY_SOCKET");
        logged().clear();
        previous = qInstallMessageHandler(capture);
        app::KioskWindow::Settings settings;
        settings.idleSeconds = 30;
        settings.clock = [this] { return nowMs; };
        settings.endProgram = [this] { ++ends; };
        settings.state = &testutil::runState();
        window = std::make_unique<app::KioskWindow>(std::move(settings), QGuiApplication::primaryScreen());
        supervision = std::make_unique<app::CounterSupervision>(
            *window, QGuiApplication::primaryScreen(),
            app::CounterSupervision::Settings{4.5, 30, std::chrono::milliseconds(30)});
        testutil::open(ScreenId::IndexPage);
    }
    void TearDown() override
    {
        navigator().closeAll();
        supervision.reset();
        window.reset();
        testutil::flushDeletes();
        qInstallMessageHandler(previous);
    }

    // Nobody at the counter until the idle return has brought the menu back.
    void idleUntilTheMenu()
    {
        for (int i = 0; i < 3600 && navigator().current()->objectName() != QLatin1String("frmIndexPage"); ++i) {
            nowMs += 1000;
            window->checkIdle();
            testutil::flushDeletes();
        }
    }

    // The visits and idle returns of every count line so far.
    std::pair<int, int> counted(int* lines = nullptr) const
    {
        static const QRegularExpression count(QStringLiteral(": (\\d+) customer visits?, (\\d+) idle returns?$"));
        std::pair<int, int> sum{0, 0};
        int n = 0;
        for (const QString& line : logged())
            if (const QRegularExpressionMatch m = count.match(line); m.hasMatch()) {
                sum.first += m.captured(1).toInt();
                sum.second += m.captured(2).toInt();
                ++n;
            }
        if (lines)
            *lines = n;
        return sum;
    }

    std::unique_ptr<app::KioskWindow> window;
    std::unique_ptr<app::CounterSupervision> supervision;
    qint64 nowMs = 1000000;
    int ends = 0;
    QtMessageHandler previous = nullptr;
};

TEST_F(CounterLog, StartsWithTheDisplayAndCountsEachVisitAndIdleReturnOnce)
{
    ASSERT_FALSE(logged().isEmpty());
    // The display's own pixels, whatever the toolkit's scale makes of its geometry.
    EXPECT_TRUE(logged()[0].startsWith(QLatin1String("kiosk started: version ")));
    EXPECT_TRUE(logged()[0].endsWith(QLatin1String(", display counter 3840 x 2160, factor 4.500, idle return 30 s")))
        << logged()[0].toStdString();

    // Two customers: one walks away, one goes back to the menu herself and
    // moves between two screens first.
    testutil::open(ScreenId::Seikaku);
    idleUntilTheMenu();
    testutil::open(ScreenId::Lucky);
    testutil::open(ScreenId::Seikaku);
    testutil::open(ScreenId::IndexPage);
    ASSERT_TRUE(QTest::qWaitFor([this] { return counted() == std::pair(2, 1); }, 10000))
        << logged().join(QLatin1Char('\n')).toStdString();
    // Counted once: the lines after it count nothing more.
    int lines = 0;
    counted(&lines);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        int now = 0;
        counted(&now);
        return now >= lines + 2;
    }, 10000));
    EXPECT_EQ(counted(), std::pair(2, 1));
}

TEST_F(CounterLog, EachStaffEndSaysWhichWay)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(logged().filter(QStringLiteral("kiosk ended")), QStringList{QStringLiteral("kiosk ended by Ctrl+Alt+Q")});

    auto* end = testutil::control<QAbstractButton>(QStringLiteral("Command4"));
    ASSERT_NE(end, nullptr);
    QTest::mousePress(end, Qt::LeftButton);
    QMetaObject::invokeMethod(window->findChild<QTimer*>(QStringLiteral("holdTimer")), "timeout", Qt::DirectConnection);
    QTest::mouseRelease(end, Qt::LeftButton);
    ASSERT_EQ(ends, 2);
    EXPECT_EQ(logged().filter(QStringLiteral("kiosk ended")),
              (QStringList{QStringLiteral("kiosk ended by Ctrl+Alt+Q"), QStringLiteral("kiosk ended by the held おわり button")}));
}

} // namespace
