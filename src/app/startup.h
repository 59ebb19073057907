#pragma once

#include "app/kioskplan.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace app {

// The displays as the toolkit names them, and the fit of the chosen one
// (empty wanted: the primary display). Asks a short-lived application, since
// the scale has to be known before the real one starts.
struct DisplayProbe {
    QStringList names;
    bool found = false;
    KioskFit fit;
    QSize pixels;                      // the chosen display's device pixels
    double ratio = 0;                  // and its own pixel ratio
    QString platform;                  // the toolkit's platform that answered
    std::shared_ptr<void> heldDisplay; // an X connection to hold until the next application has its own
};
// lendEmptyFonts: see StartTuning.
DisplayProbe probeDisplays(char* programName, const QString& wanted, bool lendEmptyFonts = true);

// Makes the next application draw everything larger by scale.
void useToolkitScale(double scale);

// Picks the toolkit's platform where the session offers both Wayland and X
// and nobody chose: Wayland for the kiosk, X for the window. Call before the
// first application.
void choosePlatform(bool kiosk);

// What the start does only to be quicker; the benchmark turns each off to show
// what it gains.
struct StartTuning {
    // The display probe closes with an empty font configuration instead of
    // the real one, which it would load in full only to free it.
    bool lendEmptyFontsToProbe = true;
};

// The whole program: command line, then the menu in a window or in kiosk mode.
int run(int argc, char* argv[], StartTuning tuning = {});

} // namespace app
