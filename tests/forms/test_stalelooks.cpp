// Kept looks against the same controls drawn by a keeper that held nothing:
// whatever changes in what a control's drawing reads, what is shown changes
// with it.
#include "app/program.h"
#include "forms/controls.h"
#include "forms/drawing.h"
#include "forms/form.h"
#include "impression/tilewidgets.h"
#include "lucky/drawingarea.h"
#include "support/testutil.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <qdrawutil.h>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// A control as it lies on its screen, drawn at a device pixel ratio.
QImage look(QWidget* control, qreal ratio)
{
    QImage image((QSizeF(control->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(control->parentWidget()->palette().color(QPalette::Window));
    QPainter painter(&image);
    control->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// What is shown from what was kept, drawn often enough to be kept, and what
// the same control shows from a keeper that held nothing before.
struct Shown {
    QImage kept;
    QImage fresh;
    // Device pixels that differ between the two: none where the look kept
    // follows what its control is now.
    int differing() const
    {
        if (kept.size() != fresh.size())
            return -1;
        int count = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x)
                count += kept.pixel(x, y) != fresh.pixel(x, y);
        return count;
    }
};

// `redraw` makes again what the control keeps before it paints, if anything.
Shown shownAt(QWidget* control, qreal ratio, const std::function<void()>& redraw)
{
    auto drawn = [&] {
        for (int time = 0; time < 2; ++time) {
            if (redraw)
                redraw();
            look(control, ratio);
        }
        if (redraw)
            redraw();
        return look(control, ratio);
    };
    const QImage kept = drawn();
    forms::Drawing fresh;
    forms::useDrawing(&fresh);
    const QImage anew = drawn();
    forms::useDrawing(&testutil::program().drawing);
    return {kept, anew};
}

struct Change {
    const char* what;
    std::function<void()> make, undo;
};

struct Control {
    const char* what;
    QWidget* widget;
    QString text; // as it was made
    std::function<void(const QString&)> setText;
    std::function<void(bool)> setChecked, setDown;
    std::function<void()> redraw;
};

} // namespace

// Every kind of kept look (a button's face, a label's and a tile's caption,
// the style's option marks, group frames and text-box panels, the lucky
// draw's canvas) is kept, then each input its drawing reads is changed and
// changed back: what is shown from what was kept is, every time, what the
// same control shows from a keeper that held nothing, pixel for pixel, at
// the ratio of the run and at another.
TEST(StaleLooks, EveryKeptLookShowsWhatItsControlIsNow)
{
    forms::Form screen(QStringLiteral("screen"), QString(), 9000, 6000);
    forms::setBackColor(&screen, QColor(250, 240, 200));
    auto* button = forms::addButton(&screen, QStringLiteral("button"), QStringLiteral("つぎへ Next"), 100, 100,
                                    1215, 975, QColor(255, 255, 0));
    QPixmap marker(16, 16);
    marker.fill(Qt::red);
    button->setIcon(QIcon(marker));
    button->setIconSize(QSize(16, 16));
    QPixmap otherMarker(16, 16);
    otherMarker.fill(Qt::blue);
    button->setCheckable(true);
    auto* plain = forms::addButton(&screen, QStringLiteral("plain"), QStringLiteral("はい Yes"), 3400, 100, 1215, 615,
                                   QColor(192, 255, 192));
    plain->setCheckable(true);
    QLabel* label = forms::addLabel(&screen, QStringLiteral("label"), QStringLiteral("かおりの 説明 A caption"),
                                    1500, 100, 1800, 600);
    auto* family = new impression::FamilyLabel(&screen, QStringLiteral("family"), QStringLiteral("花  Flower"));
    family->setGeometry(240, 10, 120, 40);
    auto* radio = new QRadioButton(QStringLiteral("はい Yes"), &screen);
    radio->setGeometry(10, 120, 120, 24);
    auto* group = new QGroupBox(QStringLiteral("題 Title"), &screen);
    group->setGeometry(140, 110, 160, 70);
    auto* edit = new QLineEdit(QStringLiteral("入力 Input"), &screen);
    edit->setGeometry(310, 120, 120, 26);
    auto* area = new lucky::DrawingArea(&screen);
    area->setGeometry(10, 200, 60, 60);
    // Its back colour shows through the picture's clear half.
    QPixmap picture(40, 30);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(0, 0, 20, 30, Qt::darkGreen);
    area->setPicture(picture);

    const auto textOf = [](auto* widget) { return [widget](const QString& text) { widget->setText(text); }; };
    const auto checkOf = [](QAbstractButton* widget) { return [widget](bool on) { widget->setChecked(on); }; };
    const auto downOf = [](QAbstractButton* widget) { return [widget](bool on) { widget->setDown(on); }; };
    const std::vector<Control> controls = {
        {"button face", button, button->text(), textOf(button), checkOf(button), downOf(button), {}},
        {"button face without a picture", plain, plain->text(), textOf(plain), checkOf(plain), downOf(plain), {}},
        {"label caption", label, label->text(), textOf(label), {}, {}, {}},
        {"tile caption", family, family->text(), textOf(family), {}, {}, {}},
        {"option mark", radio, radio->text(), textOf(radio), checkOf(radio), downOf(radio), {}},
        {"group frame", group, group->title(), [group](const QString& text) { group->setTitle(text); }, {}, {}, {}},
        {"text box", edit, edit->text(), textOf(edit), {}, {}, {}},
        // Its canvas is made when it is given a picture.
        {"lucky canvas", area, {}, {}, {}, {}, [area] { area->setPicture(area->picture()); }},
    };

    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QWidget other;
    other.setGeometry(0, 0, 50, 50);

    for (const Control& control : controls) {
        SCOPED_TRACE(control.what);
        QWidget* widget = control.widget;
        std::vector<Change> changes = {
            {"text colour", [&] { forms::setForeColor(widget, Qt::blue); },
             [&] { forms::setForeColor(widget, Qt::black); }},
            {"own colour", [&] { forms::setBackColor(widget, QColor(128, 255, 255)); },
             [&] { widget->setAutoFillBackground(false); widget->setPalette(QPalette()); }},
            {"screen colour", [&] { forms::setBackColor(&screen, QColor(200, 220, 255)); },
             [&] { forms::setBackColor(&screen, QColor(250, 240, 200)); }},
            {"font", [&] { widget->setFont(forms::msPGothic(14, true)); }, [&] { widget->setFont(QFont()); }},
            // Most often the same lines, only drawn otherwise.
            {"slant", [&] {
                 QFont slanted = widget->font();
                 slanted.setItalic(true);
                 widget->setFont(slanted);
             }, [&] { widget->setFont(QFont()); }},
            {"size", [&] { widget->resize(widget->width() + 7, widget->height() + 3); },
             [&] { widget->resize(widget->width() - 7, widget->height() - 3); }},
            {"disabled", [&] { widget->setEnabled(false); }, [&] { widget->setEnabled(true); }},
            // What a control draws disabled beyond its colours.
            {"disabled in the same colours", [&] {
                 QPalette same = widget->palette();
                 for (int role = 0; role < QPalette::NColorRoles; ++role)
                     same.setBrush(QPalette::Disabled, QPalette::ColorRole(role),
                                   same.brush(QPalette::Active, QPalette::ColorRole(role)));
                 widget->setPalette(same);
                 widget->setEnabled(false);
             }, [&] {
                 widget->setEnabled(true);
                 widget->setPalette(QPalette());
             }},
            {"hover", [&] { widget->setAttribute(Qt::WA_UnderMouse, true); },
             [&] { widget->setAttribute(Qt::WA_UnderMouse, false); }},
            {"focus", [&] {
                 widget->setFocusPolicy(Qt::StrongFocus);
                 widget->setFocus();
             }, [&] { widget->clearFocus(); }},
            {"inactive window", [&] {
                 other.show();
                 QApplication::setActiveWindow(&other);
             }, [&] {
                 other.hide();
                 QApplication::setActiveWindow(&screen);
             }},
        };
        if (control.setText)
            changes.push_back({"text", [&] { control.setText(QStringLiteral("もどる Back")); },
                               [&] { control.setText(control.text); }});
        if (control.setChecked)
            changes.push_back({"checked", [&] { control.setChecked(true); }, [&] { control.setChecked(false); }});
        if (control.setDown)
            changes.push_back({"pressed", [&] { control.setDown(true); }, [&] { control.setDown(false); }});
        if (auto* face = qobject_cast<forms::GraphicalButton*>(widget); face && !face->icon().isNull()) {
            changes.push_back({"picture", [&, face] { face->setIcon(QIcon(otherMarker)); },
                               [&, face] { face->setIcon(QIcon(marker)); }});
            changes.push_back({"picture size", [face] { face->setIconSize(QSize(24, 24)); },
                               [face] { face->setIconSize(QSize(16, 16)); }});
        }
        if (widget == area)
            changes.push_back({"picture", [&] {
                QPixmap other(40, 30);
                other.fill(Qt::magenta);
                area->setPicture(other);
            }, [&] { area->setPicture(picture); }});

        QApplication::setActiveWindow(&screen);
        for (const qreal ratio : {qApp->devicePixelRatio(), 2.5}) {
            SCOPED_TRACE(ratio);
            const Shown before = shownAt(widget, ratio, control.redraw);
            ASSERT_EQ(before.differing(), 0);
            for (const Change& change : changes) {
                SCOPED_TRACE(change.what);
                change.make();
                const Shown changed = shownAt(widget, ratio, control.redraw);
                EXPECT_EQ(changed.differing(), 0);
                change.undo();
                const Shown back = shownAt(widget, ratio, control.redraw);
                EXPECT_EQ(back.differing(), 0);
            }
        }
    }
}

namespace {

// Draws a look of the given kind through `drawing` and counts its drawings.
void drawCounted(forms::Drawing& drawing, const char* what, int& drawings)
{
    const qreal ratio = qApp->devicePixelRatio();
    QImage device((QSizeF(40, 30) * ratio).toSize(), QImage::Format_RGB32);
    device.setDevicePixelRatio(ratio);
    QPainter painter(&device);
    drawing.drawLook(painter, QPointF(5, 5), QSize(20, 10), Qt::green, forms::LookKey(what),
                     forms::Drawing::Keeping::FromFirstDrawing, [&drawings](QPainter&) { ++drawings; });
}

} // namespace

// The idle return forgets what was kept since the screens were drawn ahead
// (looks, shaped and wrapped texts) and keeps what was drawn ahead; a change
// of the application's font forgets everything.
TEST(StaleLooks, WhatIsForgottenWhen)
{
    forms::Drawing drawing;
    int ahead = 0, visit = 0, shaped = 0, wrapped = 0;
    const QFont font = QApplication::font();
    const auto shape = [&shaped] {
        ++shaped;
        return forms::ShapedLine{};
    };
    const auto wrap = [&wrapped] {
        ++wrapped;
        return QStringList{QStringLiteral("x")};
    };
    auto drawAll = [&] {
        drawCounted(drawing, "visit", visit);
        drawing.shapedLine(QStringLiteral("visit"), font, shape);
        drawing.wrappedLines(QStringLiteral("visit"), font, 10, wrap);
    };
    {
        const forms::Drawing::Ahead drawnAhead(&drawing);
        drawCounted(drawing, "ahead", ahead);
    }
    drawAll();
    drawAll();
    EXPECT_EQ(visit + shaped + wrapped, 3) << "kept at once";

    drawing.clearVisit();
    drawCounted(drawing, "ahead", ahead);
    drawAll();
    EXPECT_EQ(ahead, 1);
    EXPECT_EQ(visit + shaped + wrapped, 6);

    QFont other = font;
    other.setPointSizeF(font.pointSizeF() + 1);
    QApplication::setFont(other);
    QApplication::setFont(font);
    drawCounted(drawing, "ahead", ahead);
    EXPECT_EQ(ahead, 2);
}

// A look that is one colour inside its edges (a frame) is kept as its edges
// and that colour: a fraction of the bytes, and the same pixels as drawing it
// in place.
TEST(StaleLooks, AFrameIsKeptAsItsEdgesWithTheSamePixels)
{
    const qreal ratio = qApp->devicePixelRatio();
    const QSize size(200, 100); // whole device pixels at every ratio under test
    const auto frame = [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 200, 16), QColor(192, 192, 255)); // a title band
        p.setPen(QPen(QColor(40, 40, 160), 1.5));
        p.drawRect(QRectF(1, 1, 197, 97));
    };
    const auto drawn = [&](forms::Drawing& drawing) {
        QImage device((QSizeF(220, 120) * ratio).toSize(), QImage::Format_RGB32);
        device.setDevicePixelRatio(ratio);
        device.fill(Qt::white);
        QPainter painter(&device);
        drawing.drawLook(painter, QPointF(0, 0), size, Qt::green, forms::LookKey("frame"),
                         forms::Drawing::Keeping::FromFirstDrawing, frame);
        return device;
    };
    forms::Drawing keeping;
    forms::Drawing keepingNothing(0);
    const QImage inPlace = drawn(keepingNothing);
    EXPECT_EQ(keepingNothing.lookCount(), 0);
    EXPECT_EQ(drawn(keeping), inPlace);
    EXPECT_EQ(drawn(keeping), inPlace) << "copied";
    EXPECT_EQ(keeping.lookCount(), 1);
    EXPECT_LT(keeping.lookBytes(), qint64(size.width() * ratio * size.height() * ratio * 4) / 3);
}

// A face around a picture and a word, and a word on nothing: what is not the
// one colour is kept with the edges, and that colour filled or left, at a
// place that falls within a device pixel.
TEST(StaleLooks, ALookMostlyOfOneColourIsKeptAsTheRestWithTheSamePixels)
{
    const qreal ratio = qApp->devicePixelRatio();
    const QSize size(200, 100);
    struct Case {
        const char* name;
        QColor ground;
        std::function<void(QPainter&)> draw;
    };
    const Case cases[] = {
        {"face", QColor(255, 192, 255),
         [](QPainter& p) {
             QPalette palette;
             palette.setColor(QPalette::Button, QColor(255, 192, 255));
             const QBrush face = palette.brush(QPalette::Button);
             qDrawWinButton(&p, QRect(0, 0, 200, 100), palette, false, &face);
             p.fillRect(QRectF(80.5, 20.25, 40, 40), Qt::darkBlue); // a picture
             p.fillRect(QRectF(90, 30, 20, 20), Qt::yellow);
             p.drawText(QRectF(70, 65, 60, 20), Qt::AlignCenter, QStringLiteral("OK"));
         }},
        {"word on nothing", QColor(),
         [](QPainter& p) {
             p.setPen(QColor(40, 40, 160, 200));
             p.drawText(QRectF(60, 40, 80, 20), Qt::AlignCenter, QStringLiteral("語 word"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = [&](forms::Drawing& drawing) {
            QImage device((QSizeF(220, 120) * ratio).toSize(), QImage::Format_RGB32);
            device.setDevicePixelRatio(ratio);
            // A look lies on its ground; one on nothing, on stripes that show
            // through where it is empty.
            device.fill(c.ground.isValid() ? c.ground : QColor(Qt::white));
            QPainter painter(&device);
            for (int y = 0; y < 120 && !c.ground.isValid(); y += 6)
                painter.fillRect(QRectF(0, y, 220, 3), QColor(200, 240, 200));
            drawing.drawLook(painter, QPointF(3.3, 5.6), size, c.ground, forms::LookKey(c.name),
                             forms::Drawing::Keeping::FromFirstDrawing, c.draw);
            return device;
        };
        forms::Drawing keeping;
        forms::Drawing keepingNothing(0);
        const QImage inPlace = drawn(keepingNothing);
        EXPECT_EQ(drawn(keeping), inPlace);
        EXPECT_EQ(drawn(keeping), inPlace) << "copied";
        EXPECT_EQ(keeping.lookCount(), 1);
        EXPECT_LT(keeping.lookBytes(), qint64(size.width() * ratio * size.height() * ratio * 4) / 3);
    }
}
