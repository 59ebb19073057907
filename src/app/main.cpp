#include "app/startup.h"

#include <QtGlobal>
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
    return app::run(argc, argv);
}
