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

// A left click in the middle of a widget, as a user would do it.
void click(QWidget* w);

// Writes bytes to a file, creating folders as needed.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace testutil
