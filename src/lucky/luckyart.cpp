/*
 * Draws the lucky screen's title picture and its START and STOP icons with QPainter. Each drawing
 * is a lambda handed to forms::art::cached or cachedIcon under a fixed key. The title lays
 * confetti dots behind the words, then draws each letter as a path, outlined and then filled, at
 * the largest pixel size that fits. titleWords() supplies the words both for the drawing and for
 * the screen's spoken name.
 */
#include "lucky/luckyart.h"

#include "forms/art.h"
#include "forms/controls.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace lucky::art {

QString titleWords() { return QStringLiteral("ラッキーフレグランス"); }

using forms::art::cached;
using forms::art::cachedIcon;

QPixmap title()
{
    return cached(QStringLiteral("lucky/title"), [] {
        const QSize size(451, 121);
        QPixmap pm = forms::art::canvas(size, QColor(255, 253, 240));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);

        // Confetti dots in the palette's spirit behind the words.
        const QColor dots[] = {QColor(255, 90, 90), QColor(90, 170, 255), QColor(255, 200, 40),
                               QColor(110, 210, 110), QColor(220, 110, 230)};
        p.setPen(Qt::NoPen);
        // Eighteen dots alternate between y 16 and y 106, 25 pixels apart from x 12, so the last
        // centre is at 437; radii run 5 to 13, e.g. i = 2 gives 5 + 14 % 9 = 10.
        for (int i = 0; i < 18; ++i) {
            QColor c = dots[i % 5];
            c.setAlpha(70);
            p.setBrush(c);
            const double r = 5 + (i * 7) % 9;
            p.drawEllipse(QPointF(12 + i * 25.0, (i % 2) ? 16 : 106), r, r);
        }

        // One colour per letter, each outlined so it reads on any colour.
        const QString words = titleWords();
        const QColor letters[] = {QColor(230, 30, 40),  QColor(245, 130, 0),  QColor(225, 185, 0),
                                  QColor(40, 170, 60),  QColor(0, 160, 200),  QColor(30, 80, 220),
                                  QColor(130, 50, 200), QColor(220, 40, 160), QColor(240, 90, 40),
                                  QColor(20, 150, 120)};
        QFont font = forms::msPGothic(10, true);
        // Summed letter by letter, the way the letters are placed below, not as one string's
        // advance.
        const auto widthAt = [&words](const QFont& f) {
            const QFontMetricsF m(f);
            double w = 0;
            for (QChar ch : words)
                w += m.horizontalAdvance(ch);
            return w;
        };
        // As large as fits with a margin on both sides.
        int pixels = 64;
        font.setPixelSize(pixels);
        // Steps down one pixel from 64 until the words fit 451 - 24 = 427 pixels; at the 12-pixel
        // floor they may still overflow.
        while (pixels > 12 && widthAt(font) > size.width() - 24)
            font.setPixelSize(--pixels);
        const QFontMetricsF metrics(font);
        const double width = widthAt(font);
        double x = (size.width() - width) / 2;
        // Centres the span from ascent to descent in the 121-pixel height.
        const double baseline = (size.height() + metrics.ascent() - metrics.descent()) / 2;
        for (qsizetype i = 0; i < words.size(); ++i) {
            QPainterPath glyph;
            // Odd letters sit 4 pixels lower, even ones 4 higher.
            glyph.addText(QPointF(x, baseline + ((i % 2) ? 4 : -4)), font, words.at(i));
            // The 3-pixel outline is drawn first and the fill over it, leaving about 1.5 pixels of
            // outline outside each letter.
            p.setPen(QPen(QColor(60, 40, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(glyph);
            p.setPen(Qt::NoPen);
            // Ten colours; a longer title would repeat them.
            p.setBrush(letters[i % 10]);
            p.drawPath(glyph);
            x += metrics.horizontalAdvance(words.at(i));
        }
        return pm;
    });
}

QIcon startIcon()
{
    return cachedIcon(QStringLiteral("lucky/start"), [] {
        QPixmap pm = forms::art::canvas(QSize(32, 32));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(Qt::white);
        // Inset 1.5 so the 1.5-pixel pen stays inside the 32-pixel icon.
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        QFont font = forms::msPGothic(10, true);
        font.setPixelSize(26);
        p.setFont(font);
        p.setPen(QColor(220, 0, 0));
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        return QIcon(pm);
    });
}

QIcon stopIcon()
{
    return cachedIcon(QStringLiteral("lucky/stop"), [] {
        QPixmap pm = forms::art::canvas(QSize(32, 32));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Glass: a glowing yellow globe narrowing to the neck.
        QPainterPath globe, neck;
        globe.addEllipse(QRectF(6, 2, 20, 19));
        neck.moveTo(10, 16);
        neck.lineTo(22, 16);
        neck.lineTo(20.5, 22);
        neck.lineTo(11.5, 22);
        neck.closeSubpath();
        // United so one outline runs round the whole glass, with no line where globe and neck
        // overlap.
        const QPainterPath glass = globe.united(neck);
        // Centred up and left of the globe's middle at (16, 11.5), so the brightest part sits
        // off-centre.
        QRadialGradient glow(QPointF(13, 8), 16);
        glow.setColorAt(0, QColor(255, 255, 210));
        glow.setColorAt(0.5, QColor(255, 230, 40));
        glow.setColorAt(1, QColor(235, 180, 0));
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(glow);
        p.drawPath(glass);
        // Filament.
        p.setPen(QPen(QColor(200, 90, 0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{14, 21}, {14, 14}, {15, 12}, {16, 14}, {17, 12}, {18, 14}, {18, 21}}));
        // Screw base and contact.
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(QColor(170, 170, 175));
        // Spans 11.5 to 20.5, the same as the neck's bottom edge at y 22.
        p.drawRect(QRectF(11.5, 22, 9, 6));
        p.drawLine(QPointF(11.5, 24), QPointF(20.5, 24));
        p.drawLine(QPointF(11.5, 26), QPointF(20.5, 26));
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(13.5, 28, 5, 2.5), 1, 1);
        return QIcon(pm);
    });
}

} // namespace lucky::art
