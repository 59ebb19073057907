#pragma once

#include "forms/captionlayout.h"

// The tiles lay their captions out by the screens' common caption rules.
namespace impression {

using forms::Advance;
using forms::fillLines;
using forms::isCaptionSpace;
using forms::linesAtSpaceRuns;

} // namespace impression
