#include "app/program.h"
#include "forms/navigator.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// A fatal Qt message (no display, for one) ends the run with that message and
// a failure status instead of an abort.
void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(messageHandler);
    app::RunState state; // outlives the application, and so every screen
    QApplication application(argc, argv);
    app::setUp(application, state);
    forms::Navigator::moveTo(forms::ScreenId::IndexPage);
    const int status = application.exec();
    forms::Navigator::closeAll();
    return status;
}
