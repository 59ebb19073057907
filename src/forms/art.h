#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// Pictures embedded in the program. They are drawn by code once per run and
// kept, so a screen that is shown again costs no drawing.
namespace forms::art {

// The picture under the given key: rendered ahead at build time where the
// program carries it as a resource, else drawn on first use; kept ever after.
QPixmap cached(const QString& key, const std::function<QPixmap()>& draw);
QIcon cachedIcon(const QString& key, const std::function<QIcon()>& draw);

// Writes every picture drawn so far below the folder, named by key
// ("menu/title.argb", "forms/return@16.argb"), in the form cached() reads
// from the resources; returns their names.
QStringList exportCache(const QString& folder);

// A transparent (or filled) pixmap of the given size.
QPixmap canvas(QSize size, const QColor& fill = Qt::transparent);

// Text drawn centred on a canvas, shrunk until it fits.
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
