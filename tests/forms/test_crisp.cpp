// Run at several device pixel ratios (MIRUFONE_TEST_SCALE, set per run by CTest):
// every picture we draw reaches the screen at the device's own pixels.
#include "app/menuart.h"
#include "blend/blendart.h"
#include "blend/shapes.h"
#include "character/seikakuart.h"
#include "forms/art.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/keptlooks.h"
#include "forms/pixels.h"
#include "forms/screenstyle.h"
#include "impression/charactorart.h"
#include "lucky/drawingarea.h"
#include "lucky/luckyart.h"
#include "media/installation.h"
#include "media/showpicture.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

using forms::ScreenId;
using testutil::control;

namespace {

qreal screenRatio() { return qApp->devicePixelRatio(); }

// The share of the reference's pixels that the shown picture renders visibly
// otherwise; the reference's top-left corner sits at `at` (device pixels).
// Where the reference is transparent it is laid on what the screen shows
// around it.
double mismatch(const QImage& shown, const QImage& reference, QPoint at = {})
{
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
    QImage b = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    b.setDevicePixelRatio(1); // compared pixel for pixel
    if (b.hasAlphaChannel()) {
        QColor around = Qt::white;
        for (int y = 0; y < b.height() && around == Qt::white; ++y)
            for (int x = 0; x < b.width(); ++x)
                if (qAlpha(b.pixel(x, y)) == 0 && a.rect().contains(at + QPoint(x, y))) {
                    around = a.pixelColor(at + QPoint(x, y));
                    break;
                }
        QImage laid(b.size(), QImage::Format_ARGB32_Premultiplied);
        laid.fill(around);
        QPainter p(&laid);
        p.drawImage(0, 0, b);
        p.end();
        b = laid;
    }
    qint64 compared = 0, differing = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if (!a.rect().contains(at + QPoint(x, y)))
                continue;
            const QRgb want = b.pixel(x, y);
            const QRgb got = a.pixel(at + QPoint(x, y));
            ++compared;
            const int d = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                    std::abs(qBlue(got) - qBlue(want))});
            if (d > 40)
                ++differing;
        }
    return compared ? double(differing) / double(compared) : 1.0;
}

// The picture drawn at ratio 1 and enlarged smoothly to the device's pixels:
// what a screen of finer pixels showed before.
QImage enlarged(const QPixmap& atOne, QSize device)
{
    return atOne.toImage().scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

struct Shown {
    ScreenId screen;
    const char* control;
    std::function<QPixmap()> draw;
};

const Shown pictures[] = {
    {ScreenId::IndexPage, "Picture1", [] { return app::art::picture(app::art::title()); }},
    {ScreenId::IndexPage, "Picture2", [] { return app::art::picture(app::art::slogan()); }},
    {ScreenId::Lucky, "Picture1", lucky::art::title},
    {ScreenId::Seikaku, "Image1", character::art::title},
    {ScreenId::Seikaku, "Picture3", character::art::bubble},
    {ScreenId::Charactor, "Image2", impression::art::titlePicture},
    {ScreenId::Charactor, "Image1", impression::art::recommendLettering},
    {ScreenId::Formula, "Image1", blend::art::recipeDecoration},
};

} // namespace

TEST(Crisp, TheScreensRunAtTheRatioUnderTest)
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    ASSERT_FALSE(factor.isEmpty());
    EXPECT_NEAR(screenRatio(), factor.toDouble(), 1e-4);
    EXPECT_NEAR(forms::art::drawingRatio(), screenRatio(), 1e-4);
    QWidget* form = testutil::open(ScreenId::IndexPage);
    EXPECT_NEAR(form->devicePixelRatioF(), screenRatio(), 1e-4);
}

// Each picture box shows its picture as drawn at the device's ratio, pixel for
// pixel; a picture drawn at ratio 1 and enlarged would not pass.
TEST(Crisp, PictureBoxesShowPicturesDrawnAtTheDevicesPixels)
{
    const qreal ratio = screenRatio();
    for (const Shown& s : pictures) {
        SCOPED_TRACE(s.control);
        testutil::open(s.screen);
        auto* box = control<QLabel>(QString::fromLatin1(s.control));
        ASSERT_TRUE(box);
        const QPixmap reference = [&] {
            const forms::art::RatioScope at(ratio);
            return s.draw();
        }();
        const QPixmap atOne = [&] {
            const forms::art::RatioScope at(1);
            return s.draw();
        }();
        ASSERT_EQ(reference.deviceIndependentSize().toSize(), atOne.size());
        EXPECT_EQ(reference.size(), (QSizeF(atOne.size()) * ratio).toSize());
        const QImage shown = box->grab().toImage();
        EXPECT_LT(mismatch(shown, reference.toImage()), 0.002);
        // The comparison tells a crisp picture from an enlarged one.
        EXPECT_GT(mismatch(enlarged(atOne, reference.size()), reference.toImage()), 0.005);
    }
}

// A picture carries exactly the ratio its box reports, which a fractional
// ratio gives only to a 65536th: a box whose picture differs by that rest
// copies the whole picture at every paint.
TEST(Crisp, PicturesCarryTheRatioTheirBoxesReport)
{
    for (const Shown& s : pictures) {
        SCOPED_TRACE(s.control);
        testutil::open(s.screen);
        auto* box = control<QLabel>(QString::fromLatin1(s.control));
        ASSERT_TRUE(box);
        // The menu's banners are taken once shown.
        (void)box->grab();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->pixmap().devicePixelRatio(), box->devicePixelRatioF());
    }
    testutil::open(ScreenId::IndexPage);
    auto* photo = control<QLabel>("Image1");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixmap().devicePixelRatio(), photo->devicePixelRatioF());
}

// The menu is the first screen shown: until its banners are kept, it draws
// them in place, as their pictures show them, and each box takes its picture
// once it has been shown.
TEST(Crisp, TheMenuDrawsItsBannersInPlaceUntilTheyAreKept)
{
    const qreal ratio = screenRatio();
    // A drawing ratio nothing else draws at: the banners are not kept there yet.
    const forms::art::RatioScope fresh(ratio + 0.125);
    testutil::open(ScreenId::Lucky);
    testutil::open(ScreenId::IndexPage);
    const struct {
        const char* control;
        const app::art::Banner& banner;
    } banners[] = {{"Picture1", app::art::title()}, {"Picture2", app::art::slogan()}};
    for (const auto& b : banners) {
        SCOPED_TRACE(b.control);
        auto* box = control<QLabel>(QString::fromLatin1(b.control));
        ASSERT_TRUE(box);
        EXPECT_FALSE(app::art::isKept(b.banner));
        EXPECT_TRUE(box->pixmap().isNull());
        const QImage shown = box->grab().toImage();
        const QPixmap reference = [&] {
            const forms::art::RatioScope at(ratio);
            return app::art::picture(b.banner);
        }();
        EXPECT_LT(mismatch(shown, reference.toImage()), 0.002);
    }
    QCoreApplication::processEvents();
    for (const auto& b : banners) {
        SCOPED_TRACE(b.control);
        EXPECT_TRUE(app::art::isKept(b.banner));
        EXPECT_EQ(control<QLabel>(QString::fromLatin1(b.control))->pixmap().cacheKey(),
                  app::art::picture(b.banner).cacheKey());
    }
}

// The menu's Japanese button words are drawn at the device's pixels too, at
// the size the button shows them.
TEST(Crisp, ButtonWordsAreDrawnAtTheDevicesPixels)
{
    const qreal ratio = screenRatio();
    testutil::open(ScreenId::IndexPage);
    for (int i : {1, 2, 3, 5}) {
        SCOPED_TRACE(i);
        auto* button = control<forms::GraphicalButton>(QStringLiteral("Command%1").arg(i));
        ASSERT_TRUE(button);
        const QRect place = button->faceLayout().picture;
        const QPixmap shownIcon = button->icon().pixmap(place.size(), ratio);
        EXPECT_NEAR(shownIcon.devicePixelRatio(), ratio, 1e-4);
        EXPECT_EQ(shownIcon.deviceIndependentSize().toSize(), place.size());
        const QPixmap reference = [&] {
            const forms::art::RatioScope at(ratio);
            return app::art::buttonWords(i);
        }();
        EXPECT_EQ(reference.size(), (QSizeF(button->iconSize()) * ratio).toSize());
        // The menu's buttons have room for their words at full size.
        ASSERT_EQ(place.size(), button->iconSize());
        const QPoint at = (QPointF(place.topLeft()) * ratio).toPoint();
        EXPECT_LT(mismatch(button->grab().toImage(), reference.toImage(), at), 0.002);
    }
}

// The menu's pond is kept at the device's pixels of the size it is shown at.
TEST(Crisp, TheMenuPhotographHasTheDevicesPixels)
{
    const qreal ratio = screenRatio();
    testutil::open(ScreenId::IndexPage);
    auto* photo = control<QLabel>("Image1");
    ASSERT_TRUE(photo);
    EXPECT_TRUE(photo->hasScaledContents());
    EXPECT_EQ(photo->pixmap().deviceIndependentSize().toSize(), photo->size());
    EXPECT_NEAR(photo->pixmap().devicePixelRatio(), ratio, 1e-4);
}

// The pond drawn beside the program's start is the one the menu would draw
// itself, and is taken only for the size and ratio it was drawn for.
TEST(Crisp, ThePondDrawnAheadIsTheOneDrawnWhenAsked)
{
    // Sizes no screen shows, so that neither is kept from an earlier test.
    const QSize shown(61, 47), other(62, 47);
    const forms::art::RatioScope at(1.5);
    app::art::drawPondAhead(shown);
    EXPECT_EQ(app::art::waterLilies(shown).toImage(), app::art::pondPicture(shown, 1.5));

    app::art::drawPondAhead(other);
    {
        const forms::art::RatioScope elsewhere(2.5);
        EXPECT_EQ(app::art::waterLilies(other).size(), (QSizeF(other) * 2.5).toSize());
    }
    EXPECT_EQ(app::art::waterLilies(other).toImage(), app::art::pondPicture(other, 1.5));
}

// The lucky draw's circles are drawn on a canvas of the device's pixels, in
// the same places as on a screen of ratio 1.
TEST(Crisp, TheLuckyDrawPaintsAtTheDevicesPixels)
{
    const qreal ratio = screenRatio();
    testutil::open(ScreenId::Lucky);
    auto* area = control<lucky::DrawingArea>("Picture2");
    ASSERT_TRUE(area);
    const QImage& canvas = area->canvas();
    EXPECT_NEAR(canvas.devicePixelRatio(), ratio, 1e-4);
    EXPECT_EQ(canvas.deviceIndependentSize().toSize(), area->contentsRect().size());
    lucky::Tick tick;
    tick.fill(lucky::Circle{500, 500, 9});
    area->draw(tick);
    const QImage after = area->canvas();
    const QColor blue = QColor::fromRgb(lucky::Palette[9]);
    // A radius of 100 units is a tenth of the width, in device pixels too.
    const QPoint middle(after.width() / 2, after.height() / 2);
    const int radius = after.width() / 10;
    EXPECT_EQ(after.pixelColor(middle), blue);
    EXPECT_EQ(after.pixelColor(middle + QPoint(radius * 9 / 10, 0)), blue);
    EXPECT_NE(after.pixelColor(middle + QPoint(radius * 11 / 10, 0)), blue);
}

// The drawing area paints each of its pixels itself, around its canvas as
// well: nothing that lay there before shows through, wherever the area lies
// on the device's pixels.
TEST(Crisp, TheLuckyDrawingAreaPaintsEveryPixel)
{
    testutil::open(ScreenId::Lucky);
    auto* area = control<lucky::DrawingArea>("Picture2");
    ASSERT_TRUE(area);
    lucky::Tick tick;
    tick.fill(lucky::Circle{500, 500, 9});
    area->draw(tick);
    const qreal ratio = area->devicePixelRatioF();
    const QRgb before = qRgb(255, 0, 254);
    for (int offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(offset);
        const QSize room = area->size() + QSize(offset, offset);
        QImage shown(QSize(int(room.width() * ratio), int(room.height() * ratio)), QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(before);
        area->render(&shown, QPoint(offset, offset), QRegion(), QWidget::RenderFlags());
        // The device pixels that lie wholly on the area.
        const int first = int(std::ceil(offset * ratio));
        int untouched = 0;
        for (int y = first; y < shown.height(); ++y)
            for (int x = first; x < shown.width(); ++x)
                untouched += shown.pixel(x, y) == before;
        EXPECT_EQ(untouched, 0);
    }
}

// A photograph shown at its own size on finer pixels is scaled smoothly from
// its pixels: a black and white checkerboard gains greys, it is never drawn
// as bigger squares.
TEST(Crisp, PhotographsAreScaledSmoothlyFromTheirOwnPixels)
{
    const qreal ratio = screenRatio();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage board(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(board.save(folder.filePath(QStringLiteral("board.png"))));
    media::Installation installation(folder.path());
    installation.DataFolder = folder.path();

    QWidget window;
    auto* box = new QLabel(&window);
    box->setObjectName(QStringLiteral("Picture9"));
    media::ShowPicture(installation, box, QStringLiteral("board.png"));

    const QPixmap shown = box->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_NEAR(shown.devicePixelRatio(), ratio, 1e-4);
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(8, 8));
    const QImage pixels = shown.toImage();
    int greys = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (const int v = qGray(pixels.pixel(x, y)); v > 40 && v < 215)
                ++greys;
    EXPECT_GT(greys, pixels.width() * pixels.height() / 10);
}

namespace {

// A picture of the device's pixels in which every pixel differs from its
// neighbours, so that a shift or a resampling by even one pixel shows.
QPixmap noise(QSize logical, qreal ratio)
{
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y * 3) % 256));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The largest difference of any colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Whether `image` holds exactly `part` with its top-left corner at `at`.
bool holdsExactly(const QImage& image, QPoint at, const QImage& part)
{
    const QImage a = image.convertToFormat(QImage::Format_RGB32);
    const QImage b = part.convertToFormat(QImage::Format_RGB32);
    if (!a.rect().contains(QRect(at, b.size())))
        return false;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (a.pixel(at + QPoint(x, y)) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace

// A picture made at the device's pixels reaches them one to one, from a
// label and from a painter placed anywhere, on the nearest whole pixel.
TEST(Crisp, PicturesOfTheDevicesPixelsAreCopiedOneToOne)
{
    const qreal ratio = screenRatio();
    const QPixmap picture = noise(QSize(60, 40), ratio);

    QLabel label;
    label.resize(60, 40);
    label.setPixmap(picture);
    EXPECT_TRUE(holdsExactly(label.grab().toImage(), QPoint(0, 0), picture.toImage()));

    struct Case { QPointF at; QRect source; };
    const Case cases[] = {
        {{10, 7}, picture.rect()},
        {{10.3, 7.6}, picture.rect()},
        {{3.5, 1.25}, QRect(5, 9, 30, 20)},
        {{0, 0}, QRect(-4, -4, 20, 20)}, // reaching past the picture: only the part inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x());
        QImage device((QSizeF(100, 80) * ratio).toSize(), QImage::Format_RGB32);
        device.setDevicePixelRatio(ratio);
        device.fill(Qt::white);
        QPainter p(&device);
        ASSERT_TRUE(forms::drawAtDevicePixels(p, c.at, picture, c.source));
        p.end();
        const QRect part = c.source.intersected(picture.rect());
        const QPoint corner = (c.at * ratio).toPoint() + (part.topLeft() - c.source.topLeft());
        EXPECT_TRUE(holdsExactly(device, corner, picture.toImage().copy(part)));
        // Nothing beside it.
        EXPECT_EQ(device.pixel(corner - QPoint(1, 1)), qRgb(255, 255, 255));
        EXPECT_EQ(device.pixel(corner + QPoint(part.width(), part.height())), qRgb(255, 255, 255));
    }

    // Where the clip is many rectangles (a control with solid ones on it),
    // every pixel within them is copied, a rectangle one pixel high too:
    // also where the painter's scale is the ratio's by a hair, as that of a
    // control within a window at a display's fractional scale.
    for (const qreal scale : {ratio, 1.8848, 3.7689, 1.2564}) {
        for (const QPointF offset : {QPointF(0, 0), QPointF(16.09, 12.32), QPointF(30.51, 241.77)}) {
            for (const int rows : {1, 2}) {
                SCOPED_TRACE(QStringLiteral("scale %1, offset %2,%3, %4 rows")
                                 .arg(scale)
                                 .arg(offset.x())
                                 .arg(offset.y())
                                 .arg(rows)
                                 .toStdString());
                QImage device((QSizeF(400, 400) * scale).toSize(), QImage::Format_RGB32);
                device.setDevicePixelRatio(scale);
                device.fill(Qt::white);
                const QPixmap drawn = noise(QSize(60, 40), scale);
                const QPointF at(10.3, 7.6);
                const QPoint corner = ((offset + at) * scale).toPoint();
                // Above the picture and its first rows, then one strip beside it.
                const QRegion clip = QRegion(0, 0, device.width(), corner.y() + rows)
                                   + QRegion(0, corner.y() + rows + 3, corner.x() + 7, device.height());
                device.paintEngine()->setSystemClip(clip);
                QPainter p(&device);
                p.translate(offset);
                ASSERT_TRUE(forms::drawAtDevicePixels(p, at, drawn, drawn.rect()));
                p.end();
                const QImage pixels = drawn.toImage();
                int missing = 0;
                for (int y = 0; y < pixels.height(); ++y)
                    for (int x = 0; x < pixels.width(); ++x)
                        if (const QPoint pixel = corner + QPoint(x, y);
                            clip.contains(pixel) && device.pixel(pixel) != pixels.pixel(x, y))
                            ++missing;
                EXPECT_EQ(missing, 0);
            }
        }
    }

    // A picture whose first row is the clip's last, placed at a whole device
    // pixel found through the painter's transform, as the parts of a kept
    // look are: that row is copied wherever the sums land.
    for (const qreal scale : {ratio, 1.8848, 3.7689, 1.2564}) {
        SCOPED_TRACE(scale);
        QImage device((QSizeF(400, 400) * scale).toSize(), QImage::Format_RGB32);
        device.setDevicePixelRatio(scale);
        const QPixmap drawn = noise(QSize(60, 2), scale);
        const QImage pixels = drawn.toImage();
        int missing = 0;
        for (int row = 100; row < device.height() - 2; ++row) {
            device.fill(Qt::white);
            device.paintEngine()->setSystemClip(QRegion(0, 0, device.width(), row + 1));
            QPainter p(&device);
            p.translate(16.09, 12.32);
            const QPointF at = p.deviceTransform().inverted().map(QPointF(7, row));
            ASSERT_TRUE(forms::drawAtDevicePixels(p, at, drawn, drawn.rect()));
            p.end();
            missing += device.pixel(7, row) != pixels.pixel(0, 0);
        }
        EXPECT_EQ(missing, 0);
    }

    // A turned painter has no device pixels to copy to: nothing is drawn.
    QImage turned(200, 200, QImage::Format_RGB32);
    turned.fill(Qt::white);
    QPainter p(&turned);
    p.rotate(30);
    EXPECT_FALSE(forms::drawAtDevicePixels(p, QPointF(50, 0), picture, picture.rect()));
    p.end();
    EXPECT_EQ(turned.pixel(60, 60), qRgb(255, 255, 255));
}

// Option-button marks, group frames with their titles and text-box panels
// look exactly as the toolkit's style draws them, in every state and colour,
// though each look is drawn once and then copied.
TEST(Crisp, KeptLooksLookAsTheStyleDrawsThem)
{
    const qreal ratio = screenRatio();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    forms::ScreenStyle style;
    QPalette coloured = QApplication::palette();
    coloured.setColor(QPalette::Window, QColor(0, 128, 128));
    coloured.setColor(QPalette::Base, QColor(255, 255, 0));
    const QPalette system = QApplication::palette();
    // A title is laid out on whole device pixels when it is kept: titled
    // frames lie at the origin, where the style's own drawing does too.
    const QRect mark(3, 2, 13, 13), frame(0, 0, 60, 40), box(3, 2, 70, 21);
    // A frame that fills itself with its colour before it is drawn; one on a
    // screen of that colour; one on such a screen over another control.
    QGroupBox filled;
    filled.setPalette(coloured);
    filled.setAutoFillBackground(true);
    forms::Form screen(QStringLiteral("screen"), QString(), 3000, 3000);
    screen.setPalette(coloured);
    QGroupBox onScreen(&screen);
    onScreen.setGeometry(10, 10, 90, 50);
    forms::Form covered(QStringLiteral("covered"), QString(), 3000, 3000);
    covered.setPalette(coloured);
    QLabel beneath(&covered);
    beneath.setGeometry(50, 30, 20, 20);
    QGroupBox overControl(&covered);
    overControl.setGeometry(10, 10, 90, 50);
    // Black beneath is a colour like any other, not the want of one.
    QPalette black = coloured;
    black.setColor(QPalette::Window, Qt::black);
    QGroupBox filledBlack;
    filledBlack.setPalette(black);
    filledBlack.setAutoFillBackground(true);
    QGroupBox clearBlack;
    clearBlack.setPalette(black);
    using S = QStyle;
    // `widget`: drawn for it, on its screen's colour where `onColour`, else on white.
    // `frame`: the width of a panel's frame. A group frame is drawn whole,
    // with its title; it is kept whole on a known colour.
    struct Case { S::PrimitiveElement element; S::State state; QPalette palette; QRect rect; const QWidget* widget = nullptr; bool onColour = false; int frame = 0; const char16_t* title = u"題 Title"; };
    const Case cases[] = {
        {S::PE_IndicatorRadioButton, S::State_Enabled | S::State_Off, system, mark},
        {S::PE_IndicatorRadioButton, S::State_Enabled | S::State_On, system, mark},
        {S::PE_IndicatorRadioButton, S::State_Enabled | S::State_On | S::State_Active, system, mark},
        {S::PE_IndicatorRadioButton, S::State_Enabled | S::State_On | S::State_Sunken, system, mark},
        {S::PE_IndicatorRadioButton, S::State_Off, system, mark},
        {S::PE_IndicatorRadioButton, S::State_Enabled | S::State_Off, coloured, mark},
        {S::PE_IndicatorRadioButton, S::State_Enabled | S::State_On, coloured, mark},
        {S::PE_FrameGroupBox, S::State_Enabled, system, frame},
        {S::PE_FrameGroupBox, S::State_Enabled, system, frame.translated(3, 2), nullptr, false, 0, u""},
        {S::PE_FrameGroupBox, S::State_Enabled, system, frame, nullptr, false, 0, u"別 Other"},
        {S::PE_FrameGroupBox, S::State_Enabled, system, frame.adjusted(0, 0, 20, 0)},
        {S::PE_FrameGroupBox, S::State_Enabled, coloured, frame},
        {S::PE_FrameGroupBox, S::State_Enabled, coloured, frame, &filled, true},
        {S::PE_FrameGroupBox, S::State_Enabled | S::State_Active, coloured, frame, &filled, true},
        {S::PE_FrameGroupBox, S::State_Enabled, coloured, frame, &filled, true, 0, u"別 Other"},
        {S::PE_FrameGroupBox, S::State_Enabled, coloured, frame, &onScreen, true},
        {S::PE_FrameGroupBox, S::State_Enabled, coloured, frame, &overControl, false},
        {S::PE_FrameGroupBox, S::State_Enabled, black, frame, &filledBlack, true},
        {S::PE_FrameGroupBox, S::State_Enabled, black, frame, &clearBlack, false},
        {S::PE_PanelLineEdit, S::State_Enabled, system, box, nullptr, false, 1},
        {S::PE_PanelLineEdit, S::State_Enabled | S::State_HasFocus, system, box, nullptr, false, 1},
        {S::PE_PanelLineEdit, S::State_Enabled | S::State_HasFocus | S::State_Active, system, box, nullptr, false, 1},
        {S::PE_PanelLineEdit, S::State_Enabled, coloured, box, &onScreen, true, 1},
        {S::PE_PanelLineEdit, S::State_Enabled, coloured, box, &onScreen, true, 0},
        {S::PE_PanelLineEdit, S::State_ReadOnly, coloured, box, &overControl, false, 1},
    };
    for (int round = 0; round < 2; ++round) // the second time from what was kept
        for (const Case& c : cases) {
            SCOPED_TRACE((QString::number(int(c.element) * 1000 + int(c.state)) + QString::fromUtf16(c.title)).toStdString());
            QStyleOptionFrame option;
            option.lineWidth = c.frame;
            option.state = c.state;
            option.palette = c.palette;
            option.rect = c.rect;
            QStyleOptionGroupBox group;
            static_cast<QStyleOption&>(group) = option;
            group.text = QString::fromUtf16(c.title);
            group.subControls = S::SC_GroupBoxFrame | S::SC_GroupBoxLabel;
            group.textAlignment = Qt::AlignLeft;
            group.lineWidth = 1;
            // A kept look has the pixels of the style's own drawing at the
            // same place, wherever that place falls within a device pixel.
            auto draw = [&](const QStyle& by, QPointF shift) {
                QImage image((QSizeF(90, 50) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(c.onColour ? c.palette.color(QPalette::Window) : QColor(Qt::white));
                QPainter p(&image);
                p.translate(shift);
                if (c.element == S::PE_FrameGroupBox)
                    by.drawComplexControl(S::CC_GroupBox, &group, &p, c.widget);
                else
                    by.drawPrimitive(c.element, &option, &p, c.widget);
                return image;
            };
            // Drawn on a clear picture first and then laid on the white, the
            // edges may differ by a few steps of rounding, no more.
            EXPECT_LE(largestDifference(draw(style, {}), draw(*fusion, {})), 4);
        }
}

namespace {

struct Change {
    const char* what;
    std::function<void()> make, undo;
};

// Every change shows at once, stays as shown when drawn again from what was
// kept, and leaves no trace once undone.
void expectFollowsEveryChange(const std::vector<Change>& changes, const std::function<QImage()>& look,
                              const QImage& original)
{
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const QImage changed = look();
        EXPECT_NE(changed, original);
        EXPECT_EQ(look(), changed);
        EXPECT_EQ(look(), changed);
        change.undo();
        EXPECT_EQ(look(), original);
    }
}

} // namespace

// A button's face is kept from its second drawing and copied from then on: it
// looks as drawn and follows every change of what it shows.
TEST(Crisp, ButtonFacesAreKeptAsDrawnAndFollowEveryChange)
{
    forms::Form screen(QStringLiteral("screen"), QString(), 6000, 3000);
    // At the origin a drawn face and a copied one lie on the same pixels.
    forms::GraphicalButton* button = forms::addButton(&screen, QStringLiteral("button"), QStringLiteral("つぎへ Next"),
                                                      0, 0, 1215, 615, QColor(255, 255, 0));
    button->setCheckable(true);
    auto face = [button] { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage drawn = face();
    EXPECT_EQ(face(), drawn); // kept
    EXPECT_EQ(face(), drawn); // copied

    QPixmap marker(16, 16);
    marker.fill(Qt::red);
    QPixmap otherMarker(16, 16);
    otherMarker.fill(Qt::blue);
    button->setIcon(QIcon(marker));
    const QImage withMarker = face();
    const std::vector<Change> changes = {
        {"caption", [&] { button->setText(QStringLiteral("もどる Back")); },
         [&] { button->setText(QStringLiteral("つぎへ Next")); }},
        {"face colour", [&] { forms::setBackColor(button, QColor(128, 255, 255)); },
         [&] { forms::setBackColor(button, QColor(255, 255, 0)); }},
        {"caption colour", [&] { forms::setForeColor(button, Qt::red); }, [&] { forms::setForeColor(button, Qt::black); }},
        {"checked", [&] { button->setChecked(true); }, [&] { button->setChecked(false); }},
        {"held down", [&] { button->setDown(true); }, [&] { button->setDown(false); }},
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"font", [&] { button->setFont(forms::msPGothic(12, true)); }, [&] { button->setFont(QFont()); }},
        {"picture", [&] { button->setIcon(QIcon(otherMarker)); }, [&] { button->setIcon(QIcon(marker)); }},
        {"size", [&] { button->resize(button->width() + 7, button->height()); },
         [&] { button->resize(button->width() - 7, button->height()); }},
    };
    expectFollowsEveryChange(changes, face, withMarker);
}

// A kept look is drawn once and copied from then on; one kept from its second
// drawing is drawn twice, the first time straight onto the painter; a turned
// painter has no device pixels to copy to and always gets it drawn. Either
// way it lies on its ground.
TEST(Crisp, KeptLooksAreDrawnOnceOrTwiceThenCopied)
{
    const qreal ratio = screenRatio();
    using Keeping = forms::Drawing::Keeping;
    struct Case { Keeping keeping; bool turned; int drawings[4]; };
    const Case cases[] = {
        {Keeping::FromFirstDrawing, false, {1, 1, 1, 1}},
        {Keeping::FromSecondDrawing, false, {1, 2, 2, 2}},
        {Keeping::FromFirstDrawing, true, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.keeping) * 10 + c.turned);
        forms::Drawing looks(1024 * 1024);
        const forms::LookKey key("look");
        int drawings = 0;
        for (int round = 0; round < 4; ++round) {
            QImage device((QSizeF(40, 30) * ratio).toSize(), QImage::Format_RGB32);
            device.setDevicePixelRatio(ratio);
            device.fill(Qt::white);
            QPainter p(&device);
            if (c.turned)
                p.rotate(1);
            looks.drawLook(p, QPointF(5, 5), QSize(20, 10), Qt::green, key, c.keeping, [&drawings](QPainter& on) {
                ++drawings;
                on.fillRect(QRect(0, 0, 10, 10), Qt::blue);
            });
            p.end();
            EXPECT_EQ(drawings, c.drawings[round]);
            // Drawn or copied, it is there, on its ground.
            EXPECT_EQ(device.pixelColor((QPointF(10, 10) * ratio).toPoint()), QColor(Qt::blue));
            EXPECT_EQ(device.pixelColor((QPointF(20, 10) * ratio).toPoint()), QColor(Qt::green));
        }
    }
}

// Controls beneath which nothing is painted paint every device pixel of
// themselves on the display: a group frame that fills itself with its colour,
// drawn whole on it from what was kept or, where nothing can be kept, anew;
// and a filled tile.
TEST(Crisp, ControlsNotPaintedBeneathCoverThemselves)
{
    forms::Form screen(QStringLiteral("screen"), QString(), 3000, 1500);
    auto* kept = new QGroupBox(QStringLiteral("題 Title"), &screen);
    kept->setGeometry(7, 5, 101, 61);
    forms::setBackColor(kept, QColor(0, 128, 128));
    auto* drawn = new QGroupBox(QStringLiteral("題 Title"), &screen);
    drawn->setGeometry(113, 9, 57, 45);
    forms::setBackColor(drawn, QColor(0, 128, 128));
    // A brush of more than one colour in its palette: never kept.
    QPalette graded = drawn->palette();
    graded.setBrush(QPalette::Highlight, QLinearGradient(0, 0, 10, 0));
    drawn->setPalette(graded);
    new blend::FilledShape(&screen, QStringLiteral("tile"), 110, 1070, 1095, 975, QColor(255, 255, 192));
    // What the display showed before: a colour that nothing on the screen has.
    auto* before = new QWidget(&screen);
    before->setGeometry(screen.rect());
    forms::setBackColor(before, Qt::magenta);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        before->show();
        before->repaint();
        before->hide();
        screen.repaint();
        const QImage shown = screen.screen()->grabWindow(screen.winId()).toImage();
        ASSERT_FALSE(shown.isNull());
        int showing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                showing += shown.pixel(x, y) == qRgb(255, 0, 255);
        EXPECT_EQ(showing, 0);
    }
}

// A word-wrapping caption on a known colour is kept from its second drawing
// and copied from then on: it looks as drawn and follows every change of what
// it shows and what it lies on.
TEST(Crisp, CaptionsAreKeptAsDrawnAndFollowEveryChange)
{
    forms::Form screen(QStringLiteral("screen"), QString(), 6000, 3000);
    QPalette pal = screen.palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 255));
    screen.setPalette(pal);
    // At the origin a drawn caption and a copied one lie on the same pixels.
    QLabel* label = forms::addLabel(&screen, QStringLiteral("label"), QStringLiteral("香りの印象 Impression of the scent"),
                                    0, 0, 1500, 600);
    auto caption = [&screen, label] {
        return screen.grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage drawn = caption();
    EXPECT_EQ(caption(), drawn); // kept
    EXPECT_EQ(caption(), drawn); // copied

    const std::vector<Change> changes = {
        {"caption", [&] { label->setText(QStringLiteral("別の言葉 Other words")); },
         [&] { label->setText(QStringLiteral("香りの印象 Impression of the scent")); }},
        {"colour", [&] { forms::setForeColor(label, Qt::red); }, [&] { forms::setForeColor(label, Qt::black); }},
        {"font", [&] { label->setFont(forms::msPGothic(12, true)); }, [&] { label->setFont(QFont()); }},
        {"alignment", [&] { label->setAlignment(Qt::AlignRight | Qt::AlignTop); },
         [&] { label->setAlignment(Qt::AlignLeft | Qt::AlignTop); }},
        {"width", [&] { label->resize(label->width() - 30, label->height()); },
         [&] { label->resize(label->width() + 30, label->height()); }},
        {"screen colour",
         [&] {
             QPalette other = screen.palette();
             other.setColor(QPalette::Window, QColor(255, 255, 192));
             screen.setPalette(other);
         },
         [&] { screen.setPalette(pal); }},
    };
    expectFollowsEveryChange(changes, caption, drawn);
}

// A caption on a filled tile lies on the tile's colour, whatever the tile
// hides, and is kept on it; one that reaches over the tile's edge is laid
// over the edge.
TEST(Crisp, CaptionsOnATileLieOnItsColour)
{
    forms::Form screen(QStringLiteral("screen"), QString(), 6000, 3000);
    forms::addLabel(&screen, QStringLiteral("hidden"), QStringLiteral("隠れた言葉"), 600, 600, 1200, 600);
    new blend::FilledShape(&screen, QStringLiteral("tile"), 300, 300, 2400, 1500, QColor(192, 0, 192));
    QLabel* on = forms::addLabel(&screen, QStringLiteral("on"), QStringLiteral("複雑 (Complex)"), 600, 600, 1200, 600);
    // Blank, so that whatever shows where it lies is what lies beneath.
    QLabel* across = forms::addLabel(&screen, QStringLiteral("across"), QStringLiteral("　"), 0, 0, 1200, 600);
    auto shown = [&screen](const QWidget* label) {
        return screen.grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(forms::colourBeneath(on), QColor(192, 0, 192));
    EXPECT_FALSE(forms::colourBeneath(across).isValid());

    const QImage drawn = shown(on);
    EXPECT_EQ(shown(on), drawn); // kept
    EXPECT_EQ(shown(on), drawn); // copied
    // What the caption shows is the caption alone on the tile's colour.
    const QImage blank = [&] {
        on->setText(QStringLiteral("　"));
        const QImage image = shown(on);
        on->setText(QStringLiteral("複雑 (Complex)"));
        return image;
    }();
    EXPECT_EQ(blank.pixel(0, 0), qRgb(192, 0, 192));
    EXPECT_EQ(blank.pixel(blank.width() - 1, blank.height() - 1), qRgb(192, 0, 192));

    const QImage over = shown(across);
    across->hide();
    EXPECT_EQ(shown(across), over);
}
