#pragma once

#include "lucky/luckydraw.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace lucky {

// Draws one tick's circles on a canvas whose whole area is 1000 x 1000 units.
// The scale is taken from the canvas at every call, so it follows the latest
// picture. Circles are round: the radius is measured in units across.
void drawTick(QImage& canvas, const Tick& tick);

// The lucky screen's picture box: a bordered area that keeps what is drawn on
// it in a canvas, so circles survive every repaint. Putting a picture in
// replaces the canvas and sizes the box to the picture (its top-left corner
// stays); an empty picture leaves the area empty at its present size.
class DrawingArea : public QFrame {
    Q_OBJECT
    // The picture display sets this in plain mode.
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)

public:
    explicit DrawingArea(QWidget* parent = nullptr);

    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& picture);

    // What the inner area shows: the picture with everything drawn over it.
    const QImage& canvas() const;

    void draw(const Tick& tick);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The device pixels of a canvas of the given size.
    QSize canvasPixels(QSize size) const;
    QImage blankCanvas(QSize size) const;
    // Makes the canvas blank at the given size.
    void clearCanvas(QSize size);

    QPixmap picture_;
    // Null while the inner area is blank and nothing has asked for it: a
    // screen drawn ahead shows a blank area without holding its pixels.
    mutable QImage canvas_;
    // The colour the canvas holds alone, if it holds nothing else.
    mutable QColor blankIn_;
};

} // namespace lucky
