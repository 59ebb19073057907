// The one table of screens. It lives in app, the one layer that may name
// every screen class, and in a file of its own: the tools that open screens
// link it without the kiosk's window, the start-up or the visit records.
#include "app/screentable.h"

#include "app/frmIndexPage.h"
#include "app/program.h"
#include "blend/BlendixFormula.h"
#include "blend/BlendixPlofile.h"
#include "character/frmSeikaku.h"
#include "impression/frmCharactor.h"
#include "lucky/frmLucky.h"

namespace app {
namespace {

using forms::ScreenId;

// Every screen but the blend's profile tells the run's board of the result it shows.
forms::Form* reporting(forms::Form* form, RunState& state)
{
    form->setResultBoard(&state.results);
    return form;
}

constexpr Screen Table[] = {
    {ScreenId::IndexPage, "frmIndexPage", [](RunState&) -> forms::Form* { return new frmIndexPage; }, true,
     &frmIndexPage::drawPicturesAhead},
    {ScreenId::Lucky, "frmLucky",
     [](RunState& s) { return reporting(new frmLucky(s.installation), s); }, true, nullptr},
    {ScreenId::Seikaku, "frmSeikaku",
     [](RunState& s) { return reporting(new frmSeikaku(s.installation), s); }, true, nullptr},
    {ScreenId::Charactor, "frmCharactor",
     [](RunState& s) { return reporting(new frmCharactor(s.installation), s); }, true, nullptr},
    {ScreenId::Plofile, "BlendixPlofile", [](RunState& s) -> forms::Form* { return new BlendixPlofile(s.blend); },
     true, nullptr},
    {ScreenId::Formula, "BlendixFormula", [](RunState& s) { return reporting(new BlendixFormula(s.blend), s); },
     true, nullptr},
};

} // namespace

std::span<const Screen> screens() { return Table; }

} // namespace app
