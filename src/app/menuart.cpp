#include "app/menuart.h"

#include "forms/art.h"
#include "forms/controls.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace app::art {

using forms::art::cached;
using forms::art::drawLettering;
using forms::art::lettering;

namespace {

const char16_t* const TitleWords = u"ミルフォーネ";
const char16_t* const SloganWords = u"香りで出会う、\nもうひとりのわたし";

struct Words { int id; int w; int h; const char16_t* text; };
const Words ButtonWords[] = {
    {3, 243, 34, u"好きな色や言葉で選ぶ"},
    {2, 220, 35, u"自分の性格に合わせる"},
    {1, 197, 37, u"今日の運勢できめる"},
    {5, 263, 37, u"オリジナルな香りをつくる"},
};

} // namespace

const Banner& title()
{
    static const Banner banner{"menu/title", TitleWords, QSize(412, 161), QColor(255, 250, 245), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(230, 120, 140), 2));
        p.drawLine(20, 140, 392, 140);
        p.drawLine(20, 22, 392, 22);
        QFont font = forms::msPGothic(10, true);
        font.setPixelSize(78);
        drawLettering(p, QRect(0, 20, 412, 120), QString::fromUtf16(TitleWords), QColor(220, 0, 20), font);
    }};
    return banner;
}

const Banner& slogan()
{
    static const Banner banner{"menu/slogan", SloganWords, QSize(313, 103), QColor(245, 255, 245), [](QPainter& p) {
        QFont font = forms::msPGothic(10, true);
        font.setPixelSize(30);
        drawLettering(p, QRect(0, 0, 313, 103), QString::fromUtf16(SloganWords),
                      QColor(0, 140, 60), font);
    }};
    return banner;
}

void drawBanner(QPainter& painter, const Banner& banner)
{
    painter.fillRect(QRect(QPoint(0, 0), banner.size), banner.ground);
    banner.drawLetters(painter);
}

QPixmap picture(const Banner& banner)
{
    return cached(QString::fromLatin1(banner.key), [&banner] {
        // In the screen's own form, which it copies without converting, in
        // half the time of three bytes a pixel. Kept only once the menu is
        // shown, the fourth byte costs the start nothing.
        QImage image(forms::art::devicePixels(banner.size), QImage::Format_RGB32);
        image.setDevicePixelRatio(forms::art::drawingRatio());
        QPainter p(&image);
        drawBanner(p, banner);
        p.end();
        return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    });
}

bool isKept(const Banner& banner) { return forms::art::isReady(QString::fromLatin1(banner.key)); }

QPixmap buttonWords(int which)
{
    for (const Words& entry : ButtonWords) {
        if (entry.id != which)
            continue;
        return cached(QStringLiteral("menu/button%1").arg(which), [&entry] {
            QFont font = forms::msPGothic(10, true);
            font.setPixelSize(entry.h - 8);
            return lettering(QSize(entry.w, entry.h), QString::fromUtf16(entry.text), QColor(0, 0, 200), font);
        });
    }
    return {};
}

QString buttonText(int which)
{
    for (const Words& entry : ButtonWords)
        if (entry.id == which)
            return QString::fromUtf16(entry.text);
    return {};
}

namespace {

// The pond as an 800 x 600 scene.
void drawPond(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient water(0, 0, 0, 600);
    water.setColorAt(0, QColor(40, 90, 110));
    water.setColorAt(1, QColor(15, 45, 70));
    p.fillRect(QRect(0, 0, 800, 600), water);

    // A fixed seed: the same pond at every start.
    QRandomGenerator rng(1912);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 120; ++i) {
        const double x = rng.bounded(800.0), y = rng.bounded(600.0);
        p.setBrush(QColor(120, 170, 190, 40 + rng.bounded(50)));
        p.drawEllipse(QPointF(x, y), 30 + rng.bounded(60.0), 2 + rng.bounded(3.0));
    }
    for (int i = 0; i < 22; ++i) {
        const QPointF c(rng.bounded(800.0), 60 + rng.bounded(540.0));
        const double r = 30 + rng.bounded(40.0);
        const double notch = rng.bounded(360.0);
        QPainterPath pad;
        pad.moveTo(c);
        pad.arcTo(QRectF(c.x() - r, c.y() - r * 0.55, 2 * r, 1.1 * r), notch + 20, 320);
        pad.closeSubpath();
        p.setBrush(QColor(40 + rng.bounded(40), 120 + rng.bounded(50), 50 + rng.bounded(30)));
        p.drawPath(pad);
    }
    for (int i = 0; i < 9; ++i) {
        const QPointF c(60 + rng.bounded(680.0), 120 + rng.bounded(440.0));
        const double r = 16 + rng.bounded(14.0);
        const QColor petal = (i % 3 == 0) ? QColor(255, 245, 250) : QColor(245, 150, 190);
        for (int k = 0; k < 8; ++k) {
            p.save();
            p.translate(c);
            p.rotate(k * 45.0 + i * 7);
            QRadialGradient shade(QPointF(0, -r * 0.6), r);
            shade.setColorAt(0, petal.lighter(110));
            shade.setColorAt(1, petal.darker(115));
            p.setBrush(shade);
            p.drawEllipse(QPointF(0, -r * 0.55), r * 0.28, r * 0.6);
            p.restore();
        }
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(c, r * 0.22, r * 0.22);
    }
}

} // namespace

QImage pondPicture(QSize shown, qreal ratio)
{
    // The scene stretched to the picture's pixels as it is drawn: drawn at
    // its own size and then scaled, it took a second picture and the scaling,
    // and the menu waited for it.
    QImage picture((QSizeF(shown) * ratio).toSize(), QImage::Format_RGB32);
    QPainter p(&picture);
    p.scale(picture.width() / 800.0, picture.height() / 600.0);
    drawPond(p);
    p.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

namespace {

QString pondKey(QSize shown) { return QStringLiteral("menu/lilies-%1x%2").arg(shown.width()).arg(shown.height()); }

} // namespace

void drawPondAhead(QSize shown)
{
    // The largest of the menu's pictures, and the only one that needs no
    // fonts, so it can be drawn beside the program's start.
    const qreal ratio = forms::art::drawingRatio();
    if (qFuzzyCompare(ratio, 1.0))
        return; // ready-made at this ratio
    forms::art::drawAhead(pondKey(shown), [shown, ratio] { return pondPicture(shown, ratio); });
}

QPixmap waterLilies(QSize shown)
{
    // Kept at the size it is shown at: stretching the photograph at every
    // paint, or decoding it whole at start-up, would cost more than the rest
    // of the menu together.
    return cached(pondKey(shown), [shown] {
        // Kept in the form its box shows without a copy of its own.
        return QPixmap::fromImage(pondPicture(shown, forms::art::drawingRatio()), Qt::NoFormatConversion);
    });
}

} // namespace app::art
