#include "forms/controls.h"
#include "forms/twips.h"
#include "lucky/drawingarea.h"
#include "lucky/luckydraw.h"
#include "lucky/randomsource.h"
#include "media/cp932.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"
#include "support/installation.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using forms::ScreenId;
using testutil::control;

namespace {

struct LuckyControl {
    const char* name;
    const char* kind; // class name
    const char16_t* caption;
    QRect twips;
    QColor face; // invalid: not a button
};

const LuckyControl design[] = {
    {"Picture1", "QLabel", u"", {2640, 480, 6855, 1815}, {}},
    {"cmdStart", "forms::GraphicalButton", u"START", {1080, 3360, 1335, 1095}, QColor(255, 255, 128)},
    {"cmdStop", "forms::GraphicalButton", u"STOP", {1080, 4800, 1335, 1095}, QColor(255, 128, 128)},
    {"Picture2", "lucky::DrawingArea", u"", {3000, 2520, 6000, 5100}, {}},
    {"Command10", "forms::GraphicalButton", u"　メニューに　　戻る", {9720, 7320, 1095, 975}, QColor(128, 128, 255)},
};

// The palette as the design gives it.
const QRgb paletteRgb[16] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),     qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0),   qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),     qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0),   qRgb(255, 255, 255),
};

lucky::DrawingArea* drawingArea() { return control<lucky::DrawingArea>(QStringLiteral("Picture2")); }
QTimer* timer() { return forms::navigator().current()->findChild<QTimer*>(QStringLiteral("Timer1")); }

// One timer tick, delivered as the timer delivers it.
void tick(int count = 1)
{
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(QMetaObject::invokeMethod(timer(), "timeout"));
}

// A picture whose every pixel differs from its neighbours and from the palette.
QPixmap stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(20 + x % 200, 30 + y % 200, 77));
    return QPixmap::fromImage(image);
}

QRgb backColour(const lucky::DrawingArea* area) { return area->palette().color(QPalette::Button).rgb(); }

bool isBlank(const lucky::DrawingArea* area)
{
    QImage blank(area->canvas().size(), QImage::Format_RGB32);
    blank.fill(backColour(area));
    return area->picture().isNull() && area->canvas() == blank;
}

// Row n's picture is (100 + n) x (80 + n) pixels, so its size tells the row.
QSize rowPictureSize(int n) { return QSize(100 + n, 80 + n); }
const QSize WallSize(420, 330);

// A fresh run of the program: the source at its start, no data folder, the
// image catalogue unloaded, and an installation in a temporary program folder.
class LuckyScreen : public testutil::ScreenFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        testutil::program().random.reset();
    }

    void TearDown() override
    {
        forms::navigator().closeAll();
        testutil::flushDeletes();
        ProgramFolderTest::TearDown();
    }

    // "ImgData.txt" with `rows` records and their pictures, and "Wall.jpg",
    // in a subfolder of the program folder as a shop installs them.
    void install(int rows, bool wall = true)
    {
        const QString data = at(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(data));
        QString catalogue;
        for (int n = 1; n <= rows; ++n) {
            const QString file = QStringLiteral("lucky%1.bmp").arg(n, 2, 10, QLatin1Char('0'));
            catalogue += QStringLiteral("%1,%2 ラッキー\r\n").arg(file).arg(n, 2, 10, QLatin1Char('0'));
            QImage picture(rowPictureSize(n), QImage::Format_RGB32);
            picture.fill(QColor(10 * n, 200, 255 - 10 * n));
            ASSERT_TRUE(picture.save(data + QLatin1Char('/') + file));
        }
        ASSERT_TRUE(testutil::writeFile(data + QStringLiteral("/ImgData.txt"), cp932::encode(catalogue)));
        if (wall) {
            ASSERT_TRUE(stripes(WallSize).save(data + QStringLiteral("/Wall.jpg"), "JPG", 95));
        }
    }

    // The row shown in the drawing area, told by its picture's size; 0: none.
    static int shownRow()
    {
        const QSize size = drawingArea()->picture().size();
        for (int n = 1; n <= 30; ++n)
            if (size == rowPictureSize(n))
                return n;
        return 0;
    }

    testutil::SeamRecorder seams;
};

} // namespace

TEST_F(LuckyScreen, EveryControlAsDesigned)
{
    forms::Form* form = testutil::open(ScreenId::Lucky);
    EXPECT_EQ(form->findChildren<QWidget*>().size(), std::size(design));
    for (const LuckyControl& c : design) {
        SCOPED_TRACE(c.name);
        QWidget* w = testutil::expectControl(c.name, c.kind, c.twips, c.caption);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->palette().color(QPalette::Button), c.face);
            EXPECT_FALSE(b->icon().isNull());
        }
    }
    for (const char* name : {"cmdStart", "cmdStop"}) {
        SCOPED_TRACE(name);
        auto* b = control<QAbstractButton>(QString::fromLatin1(name));
        EXPECT_EQ(b->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_DOUBLE_EQ(b->font().pointSizeF(), 11.25);
        EXPECT_TRUE(b->font().bold());
        EXPECT_EQ(b->icon().availableSizes().value(0), QSize(32, 32));
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
    }
    EXPECT_EQ(control<QLabel>("Picture1")->pixmap().size(), QSize(451, 121));
    EXPECT_GT(drawingArea()->frameWidth(), 0);
    EXPECT_TRUE(isBlank(drawingArea())) << "no Wall.jpg: nothing to show";

    QTimer* clock = timer();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->interval(), 100);
    EXPECT_FALSE(clock->isSingleShot());
    EXPECT_FALSE(clock->isActive());
}

TEST_F(LuckyScreen, DrawingAreaTakesEachPictureSizeAtItsCornerAndEmptiesOnNoPicture)
{
    testutil::open(ScreenId::Lucky);
    lucky::DrawingArea* area = drawingArea();
    const QPoint corner = area->pos();
    const int border = 2 * area->frameWidth();

    struct Step {
        QSize picture; // empty: no picture
        QSize inner;   // the inner area afterwards
    };
    const Step steps[] = {
        {{300, 200}, {300, 200}},
        {{}, {300, 200}},
        {{520, 410}, {520, 410}},
        {{120, 90}, {120, 90}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.picture.width());
        const QPixmap picture = s.picture.isEmpty() ? QPixmap() : stripes(s.picture);
        ASSERT_TRUE(area->setProperty("picture", picture));
        EXPECT_EQ(area->pos(), corner);
        EXPECT_EQ(area->size(), s.inner + QSize(border, border));
        EXPECT_EQ(area->contentsRect().size(), s.inner);
        EXPECT_EQ(area->canvas().size(), s.inner);
        EXPECT_EQ(area->property("picture").value<QPixmap>().size(), picture.size());
        if (picture.isNull()) {
            EXPECT_TRUE(isBlank(area));
        } else {
            EXPECT_EQ(area->canvas(), picture.toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
}

TEST_F(LuckyScreen, TicksPileCirclesOverThePictureAndTheyPersist)
{
    install(24);
    testutil::open(ScreenId::Lucky);
    lucky::DrawingArea* area = drawingArea();
    // The wall has a size of its own: the 1000 x 1000 scale follows it.
    const QImage beneath = area->picture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(beneath.size(), WallSize);

    lucky::RandomSource reference;
    std::vector<lucky::Tick> drawn;
    for (int t = 0; t < 2; ++t) {
        tick();
        drawn.push_back(lucky::nextTick(reference));
        EXPECT_EQ(testutil::program().random, reference) << "a tick takes 32 values";
    }

    const QImage& canvas = area->canvas();
    ASSERT_EQ(canvas.size(), WallSize);
    const double sx = WallSize.width() / 1000.0, sy = WallSize.height() / 1000.0, radius = 100 * sx;
    auto centre = [&](const lucky::Circle& c) { return QPointF(c.x * sx, c.y * sy); };
    auto within = [&](QPointF p, const lucky::Circle& c, double margin) {
        const QPointF d = p - centre(c);
        return d.x() * d.x() + d.y() * d.y() <= (radius + margin) * (radius + margin);
    };

    // The last tick's circles lie on top: each centre that no later circle
    // covers shows that circle's colour.
    const lucky::Tick& last = drawn.back();
    int checked = 0;
    for (int i = 0; i < 16; ++i) {
        const QPointF c = centre(last[i]);
        bool covered = false;
        for (int j = i + 1; j < 16; ++j)
            covered = covered || within(c, last[j], 2);
        if (covered)
            continue;
        EXPECT_EQ(canvas.pixel(int(c.x()), int(c.y())), paletteRgb[i]) << "circle " << i;
        ++checked;
    }
    EXPECT_GE(checked, 4);

    // Away from every circle the picture shows unchanged; elsewhere only
    // palette colours appear (circles are filled, drawn without blending).
    int bare = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            bool near = false;
            for (const lucky::Tick& t : drawn)
                for (const lucky::Circle& c : t)
                    near = near || within(p, c, 1.5);
            const QRgb pixel = canvas.pixel(x, y);
            if (!near) {
                ASSERT_EQ(pixel, beneath.pixel(x, y)) << x << "," << y;
                ++bare;
            } else if (pixel != beneath.pixel(x, y)) {
                ASSERT_NE(std::find(std::begin(paletteRgb), std::end(paletteRgb), pixel), std::end(paletteRgb))
                    << x << "," << y;
            }
        }
    }
    EXPECT_GT(bare, 1000);

    // A repaint shows what the canvas holds.
    for (int pass = 0; pass < 2; ++pass) {
        const QImage shown = area->grab(area->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, canvas);
        area->repaint();
    }
}

TEST(LuckyDrawing, AnotherAreaWithTheSamePictureStartsFromItWithoutTheCircles)
{
    // Each visit makes a new area and loads the picture anew: a canvas made
    // for the same pixels is taken again, never with the circles of a visit.
    QImage wall = stripes(QSize(200, 150)).toImage().convertToFormat(QImage::Format_ARGB32);
    wall.setPixel(0, 0, qRgba(0, 0, 0, 0)); // a transparent corner shows the back colour
    lucky::DrawingArea first;
    first.setPicture(QPixmap::fromImage(wall));
    const QImage clean = first.canvas();
    lucky::Tick everywhere{};
    for (int i = 0; i < 16; ++i)
        everywhere[i] = {60 * i, 60 * i, i};
    first.draw(everywhere);
    ASSERT_NE(first.canvas(), clean);

    lucky::DrawingArea second;
    second.setPicture(QPixmap::fromImage(wall.copy()));
    EXPECT_EQ(second.canvas(), clean);
    EXPECT_EQ(second.canvas().constBits(), clean.constBits()) << "made again instead of taken";
    second.draw(everywhere);
    lucky::DrawingArea third;
    third.setPicture(QPixmap::fromImage(wall.copy()));
    EXPECT_EQ(third.canvas(), clean);

    struct Case {
        const char* what;
        QPoint changed; // a pixel of the picture set to another colour, or none
        QColor back;    // the area's back colour, or the default
    };
    const Case cases[] = {
        {"one pixel differs", {120, 70}, {}},
        {"another back colour", {-1, -1}, QColor(10, 200, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage picture = wall.copy();
        if (c.changed.x() >= 0)
            picture.setPixel(c.changed, qRgb(1, 2, 3));
        lucky::DrawingArea area;
        if (c.back.isValid()) {
            QPalette pal = area.palette();
            pal.setColor(QPalette::Button, c.back);
            area.setPalette(pal);
        }
        area.setPicture(QPixmap::fromImage(picture));
        if (c.changed.x() >= 0) {
            EXPECT_EQ(area.canvas().pixel(c.changed), qRgb(1, 2, 3));
        }
        EXPECT_EQ(area.canvas().pixel(0, 0), area.palette().color(QPalette::Button).rgb());
        EXPECT_EQ(area.canvas().pixel(199, 149), clean.pixel(199, 149));
    }
}

// A circle is a disc outlined in its colour by a pen one pixel wide: on the
// designed pixels exactly so, on finer ones the same to within an edge pixel.
TEST(LuckyDrawing, CirclesAreDiscsOutlinedByAOnePixelPen)
{
    const lucky::Tick tick = lucky::nextTick(testutil::program().random);
    for (const qreal ratio : {1.0, 1.25, 1.88, 3.77}) {
        SCOPED_TRACE(ratio);
        auto blank = [ratio] {
            QImage canvas((QSizeF(396, 336) * ratio).toSize(), QImage::Format_RGB32);
            canvas.setDevicePixelRatio(ratio);
            canvas.fill(Qt::white);
            return canvas;
        };
        QImage drawn = blank();
        lucky::drawTick(drawn, tick);
        QImage outlined = blank();
        {
            QPainter p(&outlined);
            for (const lucky::Circle& c : tick) {
                const QColor colour = QColor::fromRgb(lucky::Palette[c.colour]);
                p.setPen(QPen(colour, 1));
                p.setBrush(colour);
                p.drawEllipse(QPointF(c.x * 0.396, c.y * 0.336), 39.6, 39.6);
            }
        }
        qint64 differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != outlined.pixel(x, y);
        if (ratio == 1.0)
            EXPECT_EQ(differing, 0);
        else // pixels on the edges of sixteen circles: fewer than one in five hundred
            EXPECT_LT(differing, qint64(drawn.width()) * drawn.height() / 500);
    }
}

TEST(LuckyDrawing, CirclesAreCutAtTheEdges)
{
    QImage canvas(QSize(200, 100), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    lucky::Tick corners{};
    for (int i = 0; i < 16; ++i)
        corners[i] = {i % 2 ? 999 : 0, i % 4 < 2 ? 0 : 999, i};
    lucky::drawTick(canvas, corners); // must not draw outside, nor crash
    EXPECT_EQ(canvas.pixel(0, 0), paletteRgb[12]);
    EXPECT_EQ(canvas.pixel(199, 0), paletteRgb[13]);
    EXPECT_EQ(canvas.pixel(0, 99), paletteRgb[14]);
    EXPECT_EQ(canvas.pixel(199, 99), paletteRgb[15]);
    EXPECT_EQ(canvas.pixel(100, 50), qRgb(255, 255, 255)); // the middle stays bare
}

TEST_F(LuckyScreen, StartRunsTheClockOnceAndStopHaltsItWithOneBeep)
{
    testutil::open(ScreenId::Lucky);
    QTimer* clock = timer();
    auto* start = control<QAbstractButton>("cmdStart");

    testutil::click(start);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 100);
    const QImage before = drawingArea()->canvas();

    // Let part of the interval pass, then press START again: a restart would
    // give the clock its full interval back. Ticks are held back while
    // waiting, so the canvas and the numbers show START's doing alone.
    {
        const QSignalBlocker noTicks(clock);
        ASSERT_TRUE(QTest::qWaitFor([clock] { return clock->remainingTime() <= 80; }));
    }
    ASSERT_LE(clock->remainingTime(), 80);
    testutil::click(start);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 100);
    EXPECT_LE(clock->remainingTime(), 80);
    EXPECT_EQ(drawingArea()->canvas(), before) << "START clears nothing";
    EXPECT_EQ(testutil::program().random, lucky::RandomSource()) << "START draws nothing";
    EXPECT_EQ(seams.beeps, 0);

    testutil::click(control<QAbstractButton>("cmdStop"));
    EXPECT_FALSE(clock->isActive());
    EXPECT_EQ(seams.beeps, 1);
    EXPECT_TRUE(seams.warnings.isEmpty());
    EXPECT_EQ(testutil::program().random, lucky::RandomSource()) << "STOP draws nothing";
}

TEST_F(LuckyScreen, LeavingStopsTheClockAndKeepsTheSourceState)
{
    install(24);
    testutil::open(ScreenId::Lucky);
    testutil::click(control<QAbstractButton>("cmdStart"));
    tick(3);
    QPointer<QTimer> clock = timer();
    ASSERT_TRUE(clock->isActive());

    testutil::click(control<QAbstractButton>("Command10"));
    testutil::flushDeletes();
    EXPECT_TRUE(clock.isNull()) << "the timer ends with the screen";

    testutil::open(ScreenId::Lucky);
    EXPECT_FALSE(timer()->isActive());
    tick(2);
    lucky::RandomSource reference;
    for (int i = 0; i < 5 * 32; ++i)
        reference.nextValue();
    EXPECT_EQ(testutil::program().random, reference);
    testutil::click(control<QAbstractButton>("cmdStop"));
    EXPECT_EQ(shownRow(), lucky::luckyNumber(reference.lastValue())) << "all five ticks count";
}

TEST_F(LuckyScreen, OpeningShowsTheWallAndStopShowsTheRowOfTheLastValue)
{
    install(24);
    testutil::open(ScreenId::Lucky);
    lucky::DrawingArea* area = drawingArea();
    const QPoint corner = testutil::twipsGeometry(area).topLeft();
    EXPECT_EQ(area->picture().size(), WallSize);
    EXPECT_EQ(area->contentsRect().size(), WallSize);
    EXPECT_EQ(corner, QPoint(3000, 2520));
    auto* stop = control<QAbstractButton>("cmdStop");

    // Before any animation: the start value decides, so always the same row.
    testutil::click(stop);
    EXPECT_EQ(shownRow(), 15);
    EXPECT_EQ(shownRow(), lucky::luckyNumber(lucky::RandomSource().lastValue()));
    testutil::click(stop);
    EXPECT_EQ(shownRow(), 15) << "no value drawn between two STOPs";

    testutil::click(control<QAbstractButton>("cmdStart"));
    tick(2);
    testutil::click(stop);
    EXPECT_EQ(shownRow(), 6);
    // The picture replaces the circles and sets the size, at the same corner.
    EXPECT_EQ(area->canvas(), area->picture().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(area->contentsRect().size(), rowPictureSize(6));
    EXPECT_EQ(testutil::twipsGeometry(area).topLeft(), corner);
    testutil::click(stop);
    EXPECT_EQ(shownRow(), 6);

    EXPECT_EQ(seams.beeps, 4);
    EXPECT_TRUE(seams.warnings.isEmpty()) << seams.warnings.join(u'\n').toStdString();
}

TEST_F(LuckyScreen, TheSameNumberOfTicksFromAFreshStartGivesTheSameRow)
{
    install(24);
    for (int ticks : {0, 1, 2, 7, 40}) {
        SCOPED_TRACE(ticks);
        lucky::RandomSource reference;
        for (int i = 0; i < ticks; ++i)
            lucky::nextTick(reference);
        for (int run = 0; run < 2; ++run) {
            testutil::program().random.reset(); // a new start of the program
            installation() = media::Installation(programFolder());
            testutil::open(ScreenId::Lucky);
            testutil::click(control<QAbstractButton>("cmdStart"));
            tick(ticks);
            testutil::click(control<QAbstractButton>("cmdStop"));
            EXPECT_EQ(shownRow(), lucky::luckyNumber(reference.lastValue()));
        }
    }
}

TEST_F(LuckyScreen, ARowPastTheCatalogueLeavesTheAreaEmptyWithoutAMessage)
{
    install(3); // one tick draws row 15
    testutil::open(ScreenId::Lucky);
    ASSERT_EQ(drawingArea()->picture().size(), WallSize);
    testutil::click(control<QAbstractButton>("cmdStart"));
    tick(1);
    ASSERT_GT(lucky::luckyNumber(testutil::program().random.lastValue()), 3);
    testutil::click(control<QAbstractButton>("cmdStop"));
    EXPECT_TRUE(isBlank(drawingArea())) << "circles and wall gone";
    EXPECT_EQ(drawingArea()->contentsRect().size(), WallSize);
    EXPECT_EQ(seams.beeps, 1);
    EXPECT_TRUE(seams.warnings.isEmpty());
}
