#pragma once

#include "forms/navigator.h"

#include <span>

namespace forms { class Form; }

namespace app {

struct RunState;

// One screen of the program, as the start-up, the kiosk and the tools see it.
struct Screen {
    forms::ScreenId id;
    const char* name;                  // the objectName its form carries
    forms::Form* (*build)(RunState&);  // a new one, handed the parts of the run it uses
    bool builtAhead;                   // the kiosk builds (and once draws) it out of sight
    void (*drawPicturesAhead)();       // started beside the program's start; null for none
};

// Every screen, the menu first: the program opens it first.
std::span<const Screen> screens();

} // namespace app
