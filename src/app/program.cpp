/*
 * Lends the Program's drawing, navigator, seams and random source to the screens for as long as it
 * lives, and gives the application its run-wide settings and the screens from the table.
 */
#include "app/program.h"

#include "app/screentable.h"
#include "forms/accessibility.h"
#include "forms/art.h"
#include "forms/controls.h"
#include "forms/screenstyle.h"

#include <QApplication>

namespace app {

Program::Program()
{
    forms::useDrawing(&drawing);
    forms::useNavigator(&navigator);
    forms::useSeams(&seams);
    lucky::useRandomSource(&random);
}

Program::~Program()
{
    // Withdrawn in reverse order of lending, and before the members themselves are destroyed.
    lucky::useRandomSource(nullptr);
    forms::useSeams(nullptr);
    forms::useNavigator(nullptr);
    forms::useDrawing(nullptr);
}

void registerScreens(RunState& state)
{
    // Each closure keeps its own copy of the table's build function and holds `state` by
    // reference.
    for (const Screen& screen : screens())
        forms::navigator().registerScreen(screen.id, [build = screen.build, &state] { return build(state); });
}

void setUp(QApplication& application, RunState& state)
{
    // Moving between screens closes no window; only the user's close ends the run.
    application.setQuitOnLastWindowClosed(false);
    // QApplication takes ownership of the style.
    application.setStyle(new forms::ScreenStyle);
    application.setApplicationName(QStringLiteral("mirufone"));
    forms::installFonts();
    forms::installAccessibility();
    application.setWindowIcon(forms::art::appIcon());
    state.installation.ProgramFolder = QCoreApplication::applicationDirPath();
    registerScreens(state);
}

} // namespace app
