#pragma once

#include "blend/blendstore.h"
#include "media/installation.h"
#include "advice/resultboard.h"
#include "forms/drawing.h"
#include "forms/navigator.h"
#include "forms/seams.h"
#include "lucky/randomsource.h"

class QApplication;

namespace app {

// What the screens share for the whole run: the installation the program
// was started from, the personal blend's state, and where the screens tell
// of the result on show. main() owns one; a test or a tool makes its own.
struct RunState {
    media::Installation installation;
    blend::BlendState blend;
    advice::ResultBoard results;
};

// What the program owns for its run beside the state its screens share: the
// kept pictures, the navigator that does every move, the beep and warning
// seams, and the random source. While it lives it lends them to the screens
// (forms::drawing(), forms::navigator(), forms::Beep() and Warning(),
// lucky::randomSource()); main() owns one, and a test or a tool makes its own
// and swaps a seam or the source through it. At most one lives at a time.
class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Declared first: the screens the navigator holds are gone before it.
    forms::Drawing drawing;
    forms::Navigator navigator;
    forms::Seams seams;
    lucky::RandomSource random;
};

// Tells the lent navigator how each screen of the table is built, handing each screen the parts
// of `state` it uses. `state` must outlive every screen built from then on.
void registerScreens(RunState& state);

// Application-wide settings every run needs: style, fonts, icon, the program
// folder (into `state`), the screens. Tests call it too.
void setUp(QApplication& application, RunState& state);

} // namespace app
