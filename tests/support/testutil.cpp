/*
 * Helpers for screen tests. SeamRecorder swaps the beep and warning hooks on the one shared
 * program and clears them when it goes. open() moves the navigator, then frees the replaced
 * screen. The remaining functions read a control's twips geometry and caption, check them against
 * a table row, and click.
 */
#include "support/testutil.h"

#include "forms/seams.h"
#include "forms/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace testutil {

SeamRecorder::SeamRecorder()
{
    // The lambdas capture this, so the destructor must clear them before the recorder is gone.
    program().seams.setBeepHook([this] { ++beeps; });
    program().seams.setWarningHook([this](QWidget*, const QString& title, const QString& text) {
        titles << title;
        warnings << text;
    });
}

SeamRecorder::~SeamRecorder()
{
    program().seams.setBeepHook({});
    program().seams.setWarningHook({});
}

// No event loop runs between test steps, so pending deleteLater calls are delivered here.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

forms::Form* open(forms::ScreenId id)
{
    forms::navigator().moveTo(id);
    flushDeletes();
    return forms::navigator().current();
}

QList<QWidget*> visibleTopLevels()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    return shown;
}

QRect twipsGeometry(const QWidget* w)
{
    const QRect g = w->geometry();
    // Each of x, y, width and height is converted on its own.
    return QRect(forms::twips(g.x()), forms::twips(g.y()), forms::twips(g.width()), forms::twips(g.height()));
}

QString caption(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    // Other classes give an empty caption.
    return {};
}

QWidget* expectControl(const char* name, const char* kind, const QRect& twips, const char16_t* caption)
{
    QWidget* w = findControl(QString::fromLatin1(name));
    if (!w) {
        ADD_FAILURE() << "no control named " << name;
        return nullptr;
    }
    // Compares the exact class name, so a subclass fails.
    EXPECT_STREQ(w->metaObject()->className(), kind) << name;
    EXPECT_EQ(twipsGeometry(w), twips) << name;
    EXPECT_EQ(testutil::caption(w), QString::fromUtf16(caption)) << name;
    return w;
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

} // namespace testutil
