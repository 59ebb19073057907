/*
 * Draws the questionnaire's pictures (a rainbow title, a speech bubble, a confirmation arrow sign
 * and a smiling-face icon) with QPainter at fixed design sizes. Each picture function hands a key
 * and a drawing lambda to forms::art::cached or cachedIcon, which look for a kept or shipped copy
 * before they call the lambda. The word functions give the texts that the pictures draw. All
 * coordinates are in device-independent pixels on canvases from forms::art::canvas, so the same
 * drawing code serves any drawing ratio.
 */
#include "character/seikakuart.h"

#include "forms/art.h"
#include "forms/controls.h"

#include <QPainter>
#include <QPainterPath>

namespace character::art {

using forms::art::cached;
using forms::art::canvas;

QString titleWords() { return QStringLiteral("性格とかおり"); }
QString bubbleWords() { return QStringLiteral("こんな香りを\nおすすめします！"); }
QString confirmWords() { return QStringLiteral("確認"); }

QPixmap title()
{
    // The key also names the resource :/art/character/title.argb, which cached() loads instead of
    // drawing when the ratio is 1.
    return cached(QStringLiteral("character/title"),
                  [] { return forms::art::rainbowTitle(QSize(376, 99), titleWords()); });
}

QPixmap bubble()
{
    return cached(QStringLiteral("character/bubble"), [] {
        const QSize size(257, 168);
        QPixmap pm = canvas(size, QColor(192, 192, 255));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);

        // The bubble with its tail pointing down to the answers below it.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(8, 8, 241, 118), 40, 40);
        QPainterPath tail;
        tail.moveTo(150, 118);
        tail.lineTo(196, 160);
        tail.lineTo(186, 116);
        tail.closeSubpath();
        // Uniting the two paths gives one outline, so no stroke crosses the tail's base. That base
        // (y 116 to 118) lies inside the rectangle, above its bottom edge at y 126.
        shape = shape.united(tail);
        p.setPen(QPen(QColor(90, 90, 160), 2));
        p.setBrush(Qt::white);
        p.drawPath(shape);

        // Each character in the next colour of the rainbow, on two lines.
        const QColor rainbow[] = {QColor(225, 30, 40), QColor(240, 130, 0), QColor(210, 180, 0),
                                  QColor(30, 160, 60), QColor(20, 110, 220), QColor(60, 40, 180),
                                  QColor(150, 40, 190)};
        QFont font = forms::msPGothic(10, true);
        font.setPixelSize(26);
        p.setFont(font);
        const QFontMetrics fm(font);
        const QStringList lines = bubbleWords().split(QLatin1Char('\n'));
        int colour = 0;
        // bubbleWords() must split into at least two lines; any third line would not be drawn.
        for (int l = 0; l < 2; ++l) {
            const QString& line = lines[l];
            // Each line is centred on its own: its start is half of (257 minus the line's
            // advance). Letters are drawn one at a time so each can take its own pen.
            int x = (size.width() - fm.horizontalAdvance(line)) / 2;
            // Baselines 58 and 96 keep both lines inside the rounded body, which spans y 8 to 126.
            const int baseline = 58 + l * 38;
            for (const QChar ch : line) {
                // The colour counter runs on across lines. The six letters of こんな香りを use colours 0
                // to 5, so the second line starts at violet (6) and then wraps back to red.
                p.setPen(rainbow[colour++ % std::size(rainbow)]);
                p.drawText(x, baseline, QString(ch));
                x += fm.horizontalAdvance(ch);
            }
        }
        return pm;
    });
}

QPixmap confirmFace()
{
    return cached(QStringLiteral("character/confirm"), [] {
        const QSize size(69, 68);
        QPixmap pm = canvas(size, QColor(0, 255, 255));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // A sign-shaped arrow: a red body with a point to the right.
        const QPointF arrow[] = {{3, 16}, {40, 16}, {40, 3}, {66, 34}, {40, 65}, {40, 52}, {3, 52}};
        p.setPen(QPen(QColor(120, 0, 0), 2));
        p.setBrush(QColor(220, 20, 20));
        p.drawPolygon(arrow, int(std::size(arrow)));
        QFont font = forms::msPGothic(10, true);
        font.setPixelSize(18);
        p.setFont(font);
        p.setPen(Qt::white);
        // The text box spans the arrow's body band (y 16 to 52), left of the point, so the word
        // sits on the red body.
        p.drawText(QRectF(4, 16, 50, 36), Qt::AlignCenter, confirmWords());
        return pm;
    });
}

namespace {

QPixmap drawSmile(int side)
{
    QPixmap pm = canvas(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32-unit grid and scaled to the requested side, so side 16 draws
    // the same face at half size.
    p.scale(side / 32.0, side / 32.0);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(9.5, 9, 4, 6));
    p.drawEllipse(QRectF(18.5, 9, 4, 6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arc angles in sixteenths of a degree. The arc starts 20° below three o'clock and
    // sweeps 140° clockwise to 20° below nine o'clock, which gives the mouth's lower curve.
    p.drawArc(QRectF(8, 8, 16, 15), -20 * 16, -140 * 16);
    return pm;
}

} // namespace

QIcon smile()
{
    return forms::art::cachedIcon(QStringLiteral("character/smile"), [] {
        QIcon icon;
        // Both sizes are added so the icon can hand out a pixmap drawn for small sizes instead of
        // only shrinking the 32-pixel one.
        icon.addPixmap(drawSmile(32));
        icon.addPixmap(drawSmile(16));
        return icon;
    });
}

} // namespace character::art
