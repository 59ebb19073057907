#include "app/program.h"

#include "app/frmIndexPage.h"
#include "blend/BlendixFormula.h"
#include "blend/BlendixPlofile.h"
#include "character/frmSeikaku.h"
#include "forms/art.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "impression/frmCharactor.h"
#include "lucky/frmLucky.h"
#include "media/locator.h"

#include <QApplication>
#include <QStyleFactory>

namespace app {

void registerScreens()
{
    using forms::Navigator;
    using forms::ScreenId;
    Navigator::registerScreen(ScreenId::IndexPage, [] { return new frmIndexPage; });
    Navigator::registerScreen(ScreenId::Lucky, [] { return new frmLucky; });
    Navigator::registerScreen(ScreenId::Seikaku, [] { return new frmSeikaku; });
    Navigator::registerScreen(ScreenId::Charactor, [] { return new frmCharactor; });
    Navigator::registerScreen(ScreenId::Plofile, [] { return new BlendixPlofile; });
    Navigator::registerScreen(ScreenId::Formula, [] { return new BlendixFormula; });
}

void setUp(QApplication& application)
{
    // Moving between screens closes no window; only the user's close ends the run.
    application.setQuitOnLastWindowClosed(false);
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setApplicationName(QStringLiteral("mirufone"));
    forms::installFonts();
    application.setWindowIcon(forms::art::appIcon());
    modBlendix::ProgramFolder = QCoreApplication::applicationDirPath();
    registerScreens();
}

} // namespace app
