/*
 * Draws the pictures of the colour and impression screen in code: a title picture, a
 * recommendation lettering and a bent arrow icon. Each goes through forms::art's cached helpers
 * under its own key, and the lambda given there does the drawing.
 */
#include "impression/charactorart.h"

#include "forms/art.h"
#include "forms/controls.h"

#include <QPainter>
#include <QPainterPath>

namespace impression::art {

QString titleWords() { return QStringLiteral("キャラクター\nによる選択"); }
QString recommendWords() { return QStringLiteral("こんな香りを\nおすすめします。"); }

QPixmap titlePicture()
{
    return forms::art::cached(QStringLiteral("charactor/title"), [] {
        // The band alone, then the words at a size that fills it on two lines.
        QPixmap pm = forms::art::rainbowTitle(QSize(271, 139), QString());
        QFont font = forms::msPGothic(10, true);
        font.setPixelSize(32);
        QPainter p(&pm);
        // The 231 x 99 lettering sits 20 pixels in from each edge of the 271 x 139 band: 20 + 231
        // + 20 = 271 and 20 + 99 + 20 = 139.
        p.drawPixmap(20, 20, forms::art::lettering(QSize(231, 99), titleWords(), Qt::white, font));
        return pm;
    });
}

QPixmap recommendLettering()
{
    return forms::art::cached(QStringLiteral("charactor/recommend"), [] {
        QFont font = forms::msPGothic(10, true);
        font.setPixelSize(22);
        return forms::art::lettering(QSize(171, 87), recommendWords(),
                                     QColor(220, 0, 0), font);
    });
}

namespace {

QPixmap drawBentArrow(int side)
{
    QPixmap pm = forms::art::canvas(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The arrow is laid out on a 32-unit grid, so one path serves both sizes: at side 16 the scale
    // is 0.5 and the 5-unit pen draws 2.5 pixels wide.
    p.scale(side / 32.0, side / 32.0);
    // A shaft coming in from the left, turning down, and a head pointing down.
    QPainterPath shaft;
    shaft.moveTo(3, 7);
    shaft.lineTo(12, 7);
    shaft.quadTo(20, 7, 20, 15);
    shaft.lineTo(20, 20);
    p.setPen(QPen(QColor(128, 128, 128), 5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    // The head's base at y 19 lies above the shaft's flat end at y 20, so the two overlap and no
    // gap shows between them; both are centred on x 20.
    const QPointF head[] = {{12, 19}, {28, 19}, {20, 30}};
    p.drawPolygon(head, 3);
    return pm;
}

} // namespace

QIcon bentArrow()
{
    return forms::art::cachedIcon(QStringLiteral("charactor/arrow"), [] {
        QIcon icon;
        icon.addPixmap(drawBentArrow(32));
        icon.addPixmap(drawBentArrow(16));
        return icon;
    });
}

} // namespace impression::art
