#pragma once

class QApplication;

namespace app {

// Tells the navigator how each screen is built.
void registerScreens();

// Application-wide settings every run needs: style, fonts, icon, the program
// folder, the screens. Tests call it too.
void setUp(QApplication& application);

} // namespace app
