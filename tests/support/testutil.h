#pragma once

#include "app/program.h"
#include "forms/form.h"
#include "forms/navigator.h"
#include "support/files.h"
#include "support/installation.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

// The state of the current test's run, fresh for each test: the screens that
// the navigator opens are built with it.
app::RunState& runState();
// What the test program owns as the program does: its navigator, seams and
// random source. Tests swap a seam or reset the source through it.
app::Program& program();
inline media::Installation& installation() { return runState().installation; }
inline blend::BlendState& blendState() { return runState().blend; }

// A program folder of its own for a screen test: the run's installation looks
// there.
class ScreenFolderTest : public ProgramFolderTest {
protected:
    media::Installation& installation() override { return testutil::installation(); }
};

// A control of the open screen by objectName, or null when there is none.
template <class T = QWidget>
T* findControl(const QString& name)
{
    forms::Form* form = forms::navigator().current();
    return form ? form->findChild<T*>(name) : nullptr;
}

// Thrown out of a test by control(): the test fails with the control's name
// and the tests after it still run.
struct MissingControl : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A control of the open screen by objectName, of class T. A missing control
// fails the test instead of handing its caller a null to dereference.
template <class T = QWidget>
T* control(const QString& name)
{
    T* w = findControl<T>(name);
    if (!w) {
        const std::string text = "no control named " + name.toStdString();
        ADD_FAILURE() << text;
        throw MissingControl(text);
    }
    return w;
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

} // namespace testutil
