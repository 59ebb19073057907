// The real screens, clicked as a customer does, with visit records on: what
// the store holds afterwards.
#include "app/kiosk.h"
#include "app/visits.h"
#include "forms/navigator.h"
#include "lucky/randomsource.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

using forms::ScreenId;
using testutil::control;

namespace {

class Recording : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::VisitRecorder::Settings settings;
        settings.address = *usage::parseStoreAddress(dir.filePath(QStringLiteral("visits.sqlite"))).address;
        settings.counter = QStringLiteral("counter-1");
        settings.idleSeconds = 90;
        settings.clock = [this] { return nowMs; };
        recorder = std::make_unique<app::VisitRecorder>(settings, testutil::runState().results);
        testutil::open(ScreenId::IndexPage);
        testutil::program().random.reset();
    }
    void TearDown() override
    {
        recorder.reset();
        forms::navigator().closeAll();
        testutil::flushDeletes();
    }

    void click(const char* name)
    {
        QTest::mouseClick(control(QString::fromLatin1(name)), Qt::LeftButton);
        testutil::flushDeletes();
    }
    void later(int seconds) { nowMs += seconds * 1000; }

    // The rows of a query, fields joined by '|'.
    QStringList rows(const QString& sql)
    {
        if (recorder)
            recorder->writer().waitUntilWritten();
        QStringList result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
            db.setDatabaseName(dir.filePath(QStringLiteral("visits.sqlite")));
            QSqlQuery query(db);
            if (db.open() && query.exec(sql)) {
                while (query.next()) {
                    QStringList fields;
                    for (int i = 0; i < query.record().count(); ++i)
                        fields << query.value(i).toString();
                    result << fields.join(QLatin1Char('|'));
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("read"));
        return result;
    }

    QTemporaryDir dir;
    qint64 nowMs = 1'000'000;
    std::unique_ptr<app::VisitRecorder> recorder;
};

const QString VisitColumns = QStringLiteral("SELECT counter, seconds, methods, ending, outcome FROM visits ORDER BY rowid");

} // namespace

// Two methods in one visit, each result kept, and the visit over once the
// counter has been untouched for the idle time.
TEST_F(Recording, AVisitThroughTwoMethodsEndsWhenTheCounterIsLeft)
{
    click("Command2"); // the questionnaire
    later(20);
    click("cmdKakunin");
    click("Command10"); // back to the menu
    later(10);
    click("Command1"); // the lucky draw
    click("cmdStart");
    later(5);
    click("cmdStop");
    later(89);
    recorder->checkIdle();
    EXPECT_TRUE(rows(VisitColumns).isEmpty()) << "ended before the idle time";
    later(1);
    recorder->checkIdle();
    EXPECT_EQ(rows(VisitColumns), QStringList{QStringLiteral("counter-1|35|questionnaire lucky|idle|finished")});
    EXPECT_EQ(rows(QStringLiteral("SELECT method, kind, value FROM shown ORDER BY result, position")),
              QStringList({QStringLiteral("questionnaire|base|02"), QStringLiteral("questionnaire|base|15"),
                           QStringLiteral("questionnaire|base|24"), QStringLiteral("lucky|base|15")}));
}

// Tiles and pictures on the impression screen; a customer who opens a method
// and leaves without a result walked away; the program's end ends the visit
// under way.
TEST_F(Recording, TilesPicturesAndWalkingAway)
{
    click("Command3"); // the impression tiles
    click("Command4");
    later(3);
    recorder->checkIdle();
    later(100);
    recorder->checkIdle();
    click("Command10");
    click("Command5"); // the personal blend's profile, then nothing
    later(100);
    recorder->checkIdle();
    click("Command10");
    later(7);
    recorder.reset(); // the program ends

    EXPECT_EQ(rows(VisitColumns), QStringList({QStringLiteral("counter-1|0|impression|idle|finished"),
                                               QStringLiteral("counter-1|0|blend|idle|walked_away"),
                                               QStringLiteral("counter-1|7||end|none")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT kind, value FROM shown ORDER BY result, position")),
              QStringList({QStringLiteral("tile|Showy"), QStringLiteral("base|12")}));
}

// A key shows someone at the counter, even one that the questionnaire
// discards: the visit goes on for the idle time after it.
TEST_F(Recording, AKeyTheQuestionnaireDiscardsStillKeepsTheVisitGoing)
{
    click("Command2"); // the questionnaire
    click("Option1(4)");
    later(80);
    QTest::keyClick(control(QStringLiteral("Option1(4)")), Qt::Key_A);
    later(80);
    recorder->checkIdle();
    EXPECT_TRUE(rows(VisitColumns).isEmpty()) << "the visit ended as if the key had not been pressed";
    later(10);
    recorder->checkIdle();
    EXPECT_EQ(rows(VisitColumns), QStringList{QStringLiteral("counter-1|80|questionnaire|idle|walked_away")});
}

namespace {

// The kiosk with visit records, joined as the program joins them.
class KioskRecording : public Recording {
protected:
    void SetUp() override
    {
        app::KioskWindow::Settings settings;
        settings.clock = [this] { return nowMs; };
        settings.endProgram = [this] { ++ends; };
        settings.state = &testutil::runState();
        kiosk = std::make_unique<app::KioskWindow>(std::move(settings), QGuiApplication::primaryScreen());
        Recording::SetUp();
        recorder->followKiosk(*kiosk);
        kiosk->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(kiosk.get()));
    }
    void TearDown() override
    {
        Recording::TearDown();
        kiosk.reset();
        testutil::flushDeletes();
    }

    void staffKeys()
    {
        QTest::keyClick(kiosk->windowHandle(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    }
    // The end button pressed where the display shows it, and held to the end.
    void holdEndButton()
    {
        QWidget* end = control(QStringLiteral("Command4"));
        ASSERT_NE(end, nullptr);
        QTest::mousePress(kiosk->windowHandle(), Qt::LeftButton, {}, end->mapTo(kiosk.get(), end->rect().center()));
        QMetaObject::invokeMethod(kiosk->findChild<QTimer*>(QStringLiteral("holdTimer")), "timeout",
                                  Qt::DirectConnection);
    }

    std::unique_ptr<app::KioskWindow> kiosk;
    int ends = 0;
};

} // namespace

// Staff ending the kiosk is not a visit, by the keys (the modifiers pressed
// first included) or by the held end button: no row.
TEST_F(KioskRecording, StaffEndingTheKioskIsNoVisit)
{
    staffKeys();
    ASSERT_EQ(ends, 1);
    holdEndButton();
    ASSERT_EQ(ends, 2);
    recorder.reset(); // the program ends
    EXPECT_EQ(rows(VisitColumns), QStringList{});
}

// A visit under way when staff end the kiosk is kept, ended by staff, by
// either way.
TEST_F(KioskRecording, AVisitUnderWayIsEndedByStaff)
{
    click("Command1"); // the lucky draw
    later(12);
    staffKeys();
    ASSERT_EQ(ends, 1);
    click("Command10"); // back to the menu: the next visit
    later(5);
    holdEndButton();
    ASSERT_EQ(ends, 2);
    recorder.reset();
    EXPECT_EQ(rows(VisitColumns), QStringList({QStringLiteral("counter-1|12|lucky|staff|none"),
                                               QStringLiteral("counter-1|5||staff|none")}));
}
