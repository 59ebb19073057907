#include "blend/shapes.h"

#include "forms/keptlooks.h"
#include "forms/twips.h"

#include <QApplication>
#include <QPainter>

namespace blend {

FilledShape::FilledShape(QWidget* parent, const QString& name, int left, int top, int width,
                         int height, const QColor& fill)
    : QWidget(parent), fill_(fill)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It covers what lies beneath, which is then not painted at all, and
    // captions on it lie on its colour.
    setAttribute(Qt::WA_OpaquePaintEvent, fill.alpha() == 255);
    forms::setFilledWithin(this, fill);
    setFocusPolicy(Qt::NoFocus);
    forms::setTwipsGeometry(this, left, top, width, height);
}

void FilledShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // To its last device pixel, where an edge falls between two.
    p.fillRect(rect().adjusted(-1, -1, 1, 1), fill_);
    // The solid one-pixel border in the window-text colour that such a shape carries.
    p.setPen(QApplication::palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

LineShape::LineShape(QWidget* parent, const QString& name, int x1, int y1, int x2, int y2,
                     QPalette::ColorRole colour)
    : QWidget(parent), from_(x1, y1), to_(x2, y2), role_(colour)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The widget covers the line's pixels and nothing else.
    const QPoint a(forms::px(x1), forms::px(y1));
    const QPoint b(forms::px(x2), forms::px(y2));
    setGeometry(QRect(a, b).normalized());
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QApplication::palette().color(role_));
}

} // namespace blend
