#pragma once

#include "forms/form.h"
#include "forms/navigator.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace testutil {

// Replaces the beep and the warning box for its lifetime and counts them.
class SeamRecorder {
public:
    SeamRecorder();
    ~SeamRecorder();
    int beeps = 0;
    QStringList warnings; // texts
    QStringList titles;
};

// Opens a screen through the navigator and frees the one it replaced.
forms::Form* open(forms::ScreenId id);

// Frees screens that a move has unloaded.
void flushDeletes();

// The visible top-level windows, in no particular order.
QList<QWidget*> visibleTopLevels();

// A widget's geometry relative to its parent, in twips.
QRect twipsGeometry(const QWidget* w);

// A control of the open screen by objectName; fails the test when missing.
template <class T = QWidget>
T* control(const QString& name)
{
    forms::Form* form = forms::Navigator::current();
    return form ? form->findChild<T*>(name) : nullptr;
}

// The caption a control shows: a button's or label's text, a frame's title,
// a text box's text.
QString caption(const QWidget* w);

// The common part of a screen's control table: the control of the open screen
// with that name exists, is of that class, and has that place, size (twips)
// and caption. Returns it for further checks, or null after a failure.
QWidget* expectControl(const char* name, const char* kind, const QRect& twips, const char16_t* caption);

// A left click in the middle of a widget, as a user would do it.
void click(QWidget* w);

// Writes bytes to a file, creating folders as needed.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace testutil
