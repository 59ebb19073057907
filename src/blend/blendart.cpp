/*
 * Paints the recipe screen's decoration into a 108 x 99 pixmap: a pale radial glow, then stems,
 * leaves and three blossoms, then two bottles, then a ground line. Each later drawing lies over
 * the earlier ones. The painting runs inside a lambda handed to forms::art::cached under the key
 * "blend/recipe". The two helpers draw one bottle or one flower at a given place and size.
 */
#include "blend/blendart.h"

#include "forms/art.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace blend::art {

namespace {

void bottle(QPainter& p, const QRectF& body, const QColor& scent)
{
    // The neck is a quarter of the body's width, centred on it, and a fifth of its height tall.
    // For body (14, 44, 32, 46) that gives a neck at x 26, width 8, height 9.2, starting at y
    // 34.8.
    const QRectF neck(body.center().x() - body.width() / 8, body.top() - body.height() / 5,
                      body.width() / 4, body.height() / 5);
    // The cap sits a sixth of the body's height above the neck and overhangs it by 2 pixels on
    // each side.
    const QRectF cap(neck.left() - 2, neck.top() - body.height() / 6, neck.width() + 4, body.height() / 6);
    p.setPen(QPen(QColor(70, 60, 90), 1));
    p.setBrush(QColor(205, 170, 70));
    p.drawRoundedRect(cap, 2, 2);
    p.setBrush(QColor(225, 235, 245));
    p.drawRect(neck);
    QPainterPath glass;
    glass.addRoundedRect(body, body.width() / 4, body.width() / 4);
    p.drawPath(glass);
    p.save();
    // The clip keeps the liquid and the highlight inside the rounded glass. The liquid rectangle
    // starts 40% down and runs past the bottom, so the clip's rounded corners shape its lower
    // edge.
    p.setClipPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(scent);
    p.drawRect(QRectF(body.left(), body.top() + body.height() * 0.4, body.width(), body.height()));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(body.left() + body.width() * 0.18, body.top() + body.height() * 0.12,
                         body.width() * 0.16, body.height() * 0.35));
    // restore() drops the clip, the pen and the brush, so the next drawing is not cut to this
    // bottle.
    p.restore();
}

void blossom(QPainter& p, const QPointF& at, double r, const QColor& petal)
{
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    // Five petals 72 degrees apart make a full turn. Each petal spans -1.1r to 0 vertically, so
    // its base touches the centre.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(at);
        p.rotate(72.0 * i);
        p.drawEllipse(QRectF(-r / 2, -r * 1.1, r, r * 1.1));
        // Undoes this petal's translate and rotate, so each petal is turned from the unrotated
        // frame and not from the previous petal.
        p.restore();
    }
    p.setBrush(QColor(250, 215, 60));
    p.drawEllipse(at, r / 2.5, r / 2.5);
}

} // namespace

QPixmap recipeDecoration()
{
    return forms::art::cached(QStringLiteral("blend/recipe"), [] {
        QPixmap pm = forms::art::canvas(QSize(108, 99), Qt::white);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The glow's radius of 60 reaches no corner of the canvas, so the corners take the outer
        // colour.
        QRadialGradient glow(54, 55, 60);
        glow.setColorAt(0, QColor(255, 240, 250));
        glow.setColorAt(1, QColor(235, 245, 255));
        p.fillRect(pm.rect(), glow);

        // Stems and leaves behind the bottles.
        p.setPen(QPen(QColor(70, 140, 70), 1.5));
        // All three stems start at (80, 92) on the ground line drawn last. Each blossom sits just
        // above its stem's upper end.
        p.drawLine(QPointF(80, 92), QPointF(88, 30));
        p.drawLine(QPointF(80, 92), QPointF(98, 42));
        p.drawLine(QPointF(80, 92), QPointF(74, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 170, 90));
        p.drawEllipse(QRectF(84, 58, 12, 6));
        p.drawEllipse(QRectF(72, 64, 10, 5));
        blossom(p, QPointF(88, 28), 8, QColor(240, 120, 170));
        blossom(p, QPointF(99, 40), 6, QColor(200, 140, 230));
        blossom(p, QPointF(73, 34), 6, QColor(255, 170, 120));

        bottle(p, QRectF(14, 44, 32, 46), QColor(245, 140, 190, 200));
        bottle(p, QRectF(50, 56, 24, 34), QColor(130, 200, 235, 200));

        p.setPen(QColor(150, 150, 170));
        p.drawLine(QPointF(6, 92), QPointF(102, 92));
        return pm;
    });
}

} // namespace blend::art
