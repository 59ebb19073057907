/*
 * Sets up each screen as a fixed-size window measured in twips, and ties it to an optional result
 * board. showResult marks the screen as showing a result, and withdrawResult clears the board only
 * while that mark is set, so hiding or freeing a screen leaves alone a result it never showed.
 * Closing the window ends the program through the navigator.
 */
#include "forms/form.h"

#include "forms/art.h"
#include "forms/navigator.h"
#include "forms/twips.h"
#include "advice/resultboard.h"

#include <QCloseEvent>

namespace forms {

Form::Form(const QString& name, const QString& caption, int widthTwips, int heightTwips)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowIcon(art::appIcon());
    setFixedSize(px(widthTwips), px(heightTwips));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() { withdrawResult(); }

void Form::showResult(const advice::Result& result)
{
    if (!results_)
        return;
    showingResult_ = true;
    results_->show(result);
}

void Form::withdrawResult()
{
    if (results_ && showingResult_)
        results_->clear();
    showingResult_ = false;
}

void Form::noteChoice(advice::Method method, const QString& choice)
{
    if (results_)
        results_->choose(method, choice);
}

void Form::hideEvent(QHideEvent* event)
{
    withdrawResult();
    QWidget::hideEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The close is accepted first; the navigator then hides the open screen and leaves the event
    // loop.
    navigator().endProgram();
}

void Form::paintEvent(QPaintEvent* event) { QWidget::paintEvent(event); }

void Form::setBackColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}

} // namespace forms
