#include "app/program.h"

#include "app/frmIndexPage.h"
#include "blend/BlendixFormula.h"
#include "blend/BlendixPlofile.h"
#include "character/frmSeikaku.h"
#include "forms/art.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/screenstyle.h"
#include "impression/frmCharactor.h"
#include "lucky/frmLucky.h"

#include <QApplication>

namespace app {

void registerScreens(RunState& state)
{
    using forms::Navigator;
    using forms::ScreenId;
    media::Installation& installation = state.installation;
    blend::BlendState& blend = state.blend;
    advice::ResultBoard* board = &state.results;
    // Every screen tells the run's board of the result it shows.
    auto reporting = [board](forms::Form* form) {
        form->setResultBoard(board);
        return form;
    };
    Navigator::registerScreen(ScreenId::IndexPage, [] { return new frmIndexPage; });
    Navigator::registerScreen(ScreenId::Lucky, [=, &installation] { return reporting(new frmLucky(installation)); });
    Navigator::registerScreen(ScreenId::Seikaku,
                              [=, &installation] { return reporting(new frmSeikaku(installation)); });
    Navigator::registerScreen(ScreenId::Charactor,
                              [=, &installation] { return reporting(new frmCharactor(installation)); });
    Navigator::registerScreen(ScreenId::Plofile, [&blend] { return new BlendixPlofile(blend); });
    Navigator::registerScreen(ScreenId::Formula, [=, &blend] { return reporting(new BlendixFormula(blend)); });
}

void setUp(QApplication& application, RunState& state)
{
    // Moving between screens closes no window; only the user's close ends the run.
    application.setQuitOnLastWindowClosed(false);
    application.setStyle(new forms::ScreenStyle);
    application.setApplicationName(QStringLiteral("mirufone"));
    forms::installFonts();
    application.setWindowIcon(forms::art::appIcon());
    state.installation.ProgramFolder = QCoreApplication::applicationDirPath();
    registerScreens(state);
}

} // namespace app
