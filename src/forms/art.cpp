#include "forms/art.h"

#include "forms/controls.h"

#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace forms::art {

QPixmap cached(const QString& key, const std::function<QPixmap()>& draw)
{
    static QHash<QString, QPixmap> store;
    auto it = store.find(key);
    if (it == store.end())
        it = store.insert(key, draw());
    return *it;
}

QIcon cachedIcon(const QString& key, const std::function<QIcon()>& draw)
{
    static QHash<QString, QIcon> store;
    auto it = store.find(key);
    if (it == store.end())
        it = store.insert(key, draw());
    return *it;
}

QPixmap canvas(QSize size, const QColor& fill)
{
    QPixmap pm(size);
    pm.fill(fill);
    return pm;
}

QPixmap lettering(QSize size, const QString& text, const QColor& colour, QFont font,
                  const QColor& background)
{
    QPixmap pm = canvas(size, background);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect box = QRect(QPoint(0, 0), size).adjusted(2, 2, -2, -2);
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * 96 / 72)));
    // Every font size tried costs a font engine: scale once to the box, then
    // step down only the little that rounding may still need.
    auto need = [&] { return QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text); };
    QRect needed = need();
    if (!box.contains(needed)) {
        const double scale = qMin(double(box.width()) / needed.width(), double(box.height()) / needed.height());
        font.setPixelSize(qMax(6, int(font.pixelSize() * scale)));
        for (needed = need(); !box.contains(needed) && font.pixelSize() > 6; needed = need())
            font.setPixelSize(font.pixelSize() - 1);
    }
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
    return pm;
}

QPixmap rainbowTitle(QSize size, const QString& text)
{
    QPixmap pm = canvas(size, Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, size.width(), 0);
    const QColor stops[] = {QColor(230, 40, 40), QColor(245, 150, 30), QColor(235, 210, 30),
                            QColor(60, 180, 70), QColor(40, 120, 220), QColor(130, 60, 200)};
    for (int i = 0; i < 6; ++i)
        band.setColorAt(i / 5.0, stops[i]);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    const int inset = size.height() / 8;
    p.drawRoundedRect(QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset),
                      size.height() / 4.0, size.height() / 4.0);
    QFont font = msPGothic(10, true);
    font.setPixelSize(size.height() / 2);
    p.end();
    const QPixmap words = lettering(size - QSize(4 * inset, 2 * inset), text, Qt::white, font);
    QPainter q(&pm);
    q.drawPixmap(2 * inset, inset, words);
    return pm;
}

QPixmap bottle(int side)
{
    QPixmap pm = canvas(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    // Cap, neck and a rounded glass body with pink scent inside.
    p.setPen(QPen(QColor(60, 40, 90), 1));
    p.setBrush(QColor(200, 160, 40));
    p.drawRect(QRectF(12.5, 2.5, 7, 5));
    p.setBrush(QColor(210, 230, 245));
    p.drawRect(QRectF(14.5, 7.5, 3, 4));
    QPainterPath body;
    body.addRoundedRect(QRectF(5.5, 11.5, 21, 18), 6, 6);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 110, 170));
    p.setClipPath(body);
    p.drawRect(QRectF(5.5, 18, 21, 12));
    p.setClipping(false);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(9, 14, 4, 6));
    return pm;
}

namespace {

QPixmap drawReturnSign(int side)
{
    QPixmap pm = canvas(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    const QPointF diamond[] = {{16, 0.5}, {31.5, 16}, {16, 31.5}, {0.5, 16}};
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(255, 220, 0));
    p.drawPolygon(diamond, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(13.5, 7, 5, 11));
    const QPointF head[] = {{8.5, 17}, {23.5, 17}, {16, 26}};
    p.drawPolygon(head, 3);
    return pm;
}

} // namespace

QIcon appIcon()
{
    return cachedIcon(QStringLiteral("forms/bottle"), [] { return QIcon(bottle(32)); });
}

QIcon returnIcon()
{
    return cachedIcon(QStringLiteral("forms/return"), [] {
        QIcon icon;
        icon.addPixmap(drawReturnSign(32));
        icon.addPixmap(drawReturnSign(16));
        return icon;
    });
}

} // namespace forms::art
