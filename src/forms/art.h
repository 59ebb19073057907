#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

// Pictures embedded in the program. They are drawn by code once per run and
// kept, so a screen that is shown again costs no drawing.
namespace forms::art {

// The device pixel ratio pictures are drawn at: that of the screens (the
// highest where they differ), so that a picture is as sharp as the text
// beside it; 1 without an application.
qreal drawingRatio();

// Draws at another ratio for its lifetime, e.g. for a window on a screen of
// its own ratio, or to compare with what a screen shows.
class RatioScope {
public:
    explicit RatioScope(qreal ratio);
    ~RatioScope();
    RatioScope(const RatioScope&) = delete;
    RatioScope& operator=(const RatioScope&) = delete;

private:
    qreal saved;
};

// The picture under the given key, at drawingRatio(): at ratio 1 rendered
// ahead at build time where the program carries it as a resource, else
// drawn on first use; kept ever after, once per ratio.
QPixmap cached(const QString& key, const std::function<QPixmap()>& draw);
QIcon cachedIcon(const QString& key, const std::function<QIcon()>& draw);
// Whether cached() gives the picture under the key without drawing it: kept
// already at drawingRatio(), or at ratio 1, where the pictures are small and
// carried as resources.
bool isReady(const QString& key);
// Starts drawing the picture under the key, at drawingRatio(), on another
// thread; cached() then waits for it rather than drawing it. `draw` must not
// use fonts or anything else of the GUI thread's.
void drawAhead(const QString& key, std::function<QImage()> draw);

// Writes every picture drawn so far at ratio 1 below the folder, named by key
// ("menu/title.argb", "forms/return@16.argb"), in the form cached() reads
// from the resources; returns their names.
QStringList exportCache(const QString& folder);

// The device pixels of a picture of the given size in device-independent
// pixels, at drawingRatio().
QSize devicePixels(QSize size);

// A transparent (or filled) pixmap of the given size in device-independent
// pixels, holding size x drawingRatio() device pixels.
QPixmap canvas(QSize size, const QColor& fill = Qt::transparent);

// The pixel size at which text wrapped at word boundaries fits the box: the
// font's own where it fits, else the largest smaller one that does, 6 at the
// least. A font sized in points counts at 96 dots an inch.
int fittingPixelSize(const QRect& box, const QString& text, QFont font);

// Text drawn centred in the area, shrunk until it fits.
void drawLettering(QPainter& painter, const QRect& area, const QString& text, const QColor& colour, QFont font);

// The same on a canvas of its own.
QPixmap lettering(QSize size, const QString& text, const QColor& colour, QFont font,
                  const QColor& background = Qt::transparent);

// White letters on a rainbow band: the title pictures of the advice screens.
QPixmap rainbowTitle(QSize size, const QString& text);

// The common window icon: a perfume bottle, 32 x 32.
QIcon appIcon();

// The same bottle at any size, for the desktop's icon theme.
QPixmap bottle(int side);

// The return button's icon: a yellow diamond sign with a black down arrow,
// 32 x 32 and 16 x 16.
QIcon returnIcon();

} // namespace forms::art
