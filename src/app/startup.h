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
    QString platform;                  // the toolkit's platform that answered
    std::shared_ptr<void> heldDisplay; // an X connection to hold until the next application has its own
};
DisplayProbe probeDisplays(char* programName, const QString& wanted);

// Makes the next application draw everything larger by scale.
void useToolkitScale(double scale);

// Picks the toolkit's platform where the session offers both Wayland and X
// and nobody chose: Wayland for the kiosk, X for the window. Call before the
// first application.
void choosePlatform(bool kiosk);

// Has the allocator keep what screens free for the next screen. Call first.
// False where the allocator is not one that can be told (or refuses).
bool keepFreedMemory();

// The whole program: command line, then the menu in a window or in kiosk mode.
int run(int argc, char* argv[]);

} // namespace app
