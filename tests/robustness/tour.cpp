// mirufone-tour: the program as it starts (same set-up, its own folder as the
// program folder), walked through every screen by clicks on named controls
// and ended with the menu's "おわり" button. Used by the test that checks that
// a run writes nothing. Warning boxes and beeps are counted, not shown, so
// that nothing waits for a user. Prints what it did; exit status 0 when every
// screen was reached and shown and the program ended by itself.
#include "app/program.h"
#include "forms/form.h"
#include "forms/navigator.h"
#include "forms/seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

int warnings = 0;
int beeps = 0;
QStringList visited;
QStringList missing;
QStringList unexposed;

forms::Form* screen() { return forms::navigator().current(); }

// Lets a move finish and the screen paint, as the event loop would.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (forms::Form* form = screen(); form && form->isVisible()) {
        const QString name = form->objectName();
        if (!QTest::qWaitForWindowExposed(form) && !unexposed.contains(name))
            unexposed << name;
        QCoreApplication::processEvents();
        form->repaint();
        if (visited.isEmpty() || visited.last() != name)
            visited << name;
    }
}

template <class T>
T* find(const QString& name)
{
    T* w = screen() ? screen()->findChild<T*>(name) : nullptr;
    if (!w)
        missing << name;
    return w;
}

void press(const QString& name)
{
    if (auto* button = find<QAbstractButton>(name)) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        settle();
    }
}

void clickBox(const QString& name)
{
    if (auto* box = find<QLineEdit>(name)) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        settle();
    }
}

void clickEntries(const QString& name)
{
    if (auto* list = find<QListWidget>(name)) {
        for (int row = 0; row < list->count(); ++row)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(row)).center());
        settle();
    }
}

void tour()
{
    settle();

    press(QStringLiteral("Command2")); // the questionnaire
    for (int q = 1; q <= 4; ++q)
        press(QStringLiteral("Option%1(%2)").arg(q).arg(q % 5));
    press(QStringLiteral("cmdKakunin"));
    for (int i = 0; i < 3; ++i) {
        clickBox(QStringLiteral("Text1(%1)").arg(i));
        clickBox(QStringLiteral("Text2(%1)").arg(i));
    }
    press(QStringLiteral("Command10"));

    press(QStringLiteral("Command3")); // the impression tiles
    press(QStringLiteral("cmdCitrus"));
    for (int t = 1; t <= 9; ++t) {
        press(QStringLiteral("Command%1").arg(t));
        clickEntries(QStringLiteral("List2"));
        clickEntries(QStringLiteral("List1"));
    }
    press(QStringLiteral("Command10"));

    press(QStringLiteral("Command1")); // the lucky draw
    press(QStringLiteral("cmdStart"));
    if (auto* timer = screen() ? screen()->findChild<QTimer*>(QStringLiteral("Timer1")) : nullptr) {
        for (int t = 0; t < 5; ++t)
            if (!QMetaObject::invokeMethod(timer, "timeout"))
                missing << QStringLiteral("Timer1.timeout");
    } else {
        missing << QStringLiteral("Timer1");
    }
    press(QStringLiteral("cmdStop"));
    press(QStringLiteral("Command10"));

    press(QStringLiteral("Command5")); // the personal blend
    press(QStringLiteral("optWarm(0)"));
    press(QStringLiteral("optRich(8)"));
    press(QStringLiteral("cmdNext"));
    if (auto* combo = find<QComboBox>(QStringLiteral("cboBase"))) {
        for (int i = 0; i < combo->count(); i += 5) {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
        }
        settle();
    }
    press(QStringLiteral("Command1")); // back to the profile
    press(QStringLiteral("cmdNext"));
    press(QStringLiteral("Command10"));

    press(QStringLiteral("Command4")); // おわり: the program ends
}

} // namespace

int main(int argc, char* argv[])
{
    app::RunState state;
    app::Program program;
    QApplication application(argc, argv);
    app::setUp(application, state);
    program.seams.setWarningHook([](QWidget*, const QString&, const QString& text) {
        ++warnings;
        std::fprintf(stderr, "warning box: %s\n", qPrintable(text));
    });
    program.seams.setBeepHook([] { ++beeps; });
    forms::navigator().moveTo(forms::ScreenId::IndexPage);
    QTimer::singleShot(0, &application, tour);
    // Should the tour not end the program, the test fails rather than hangs.
    QTimer::singleShot(30000, &application, [] { QCoreApplication::exit(3); });
    const int status = application.exec();
    forms::navigator().closeAll();

    std::printf("visited: %s\n", qPrintable(visited.join(u' ')));
    std::printf("warnings: %d\nbeeps: %d\n", warnings, beeps);
    if (!missing.isEmpty())
        std::printf("missing: %s\n", qPrintable(missing.join(u' ')));
    if (!unexposed.isEmpty())
        std::printf("never shown: %s\n", qPrintable(unexposed.join(u' ')));
    return status == 0 && missing.isEmpty() && unexposed.isEmpty() ? 0 : 1;
}
