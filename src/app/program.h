#pragma once

#include "blend/blendstore.h"
#include "media/installation.h"
#include "advice/resultboard.h"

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

// Tells the navigator how each screen is built, handing each screen the parts
// of `state` it uses. `state` must outlive every screen built from then on.
void registerScreens(RunState& state);

// Application-wide settings every run needs: style, fonts, icon, the program
// folder (into `state`), the screens. Tests call it too.
void setUp(QApplication& application, RunState& state);

} // namespace app
