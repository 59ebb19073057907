#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Drawn elements of the blend screens: filled rectangles and lines. They take
// no focus and let clicks through, like the shapes they stand for.
namespace blend {

class FilledShape : public QWidget {
    Q_OBJECT
public:
    FilledShape(QWidget* parent, const QString& name, int left, int top, int width, int height,
                const QColor& fill);

    QColor fillColor() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

// A one-pixel line between two points given in twips, in a system colour.
class LineShape : public QWidget {
    Q_OBJECT
public:
    LineShape(QWidget* parent, const QString& name, int x1, int y1, int x2, int y2,
              QPalette::ColorRole colour);

    // End points in twips, as the screen places them; the pixels follow.
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    QPalette::ColorRole colourRole() const { return role_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint from_;
    QPoint to_;
    QPalette::ColorRole role_;
};

} // namespace blend
