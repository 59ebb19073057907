// main() of the kiosk screen tests: an offscreen 3840 x 2160 display, scaled
// as the program scales it in kiosk mode, with an empty program folder.
#include "app/program.h"
#include "app/startup.h"
#include "forms/navigator.h"
#include "support/testutil.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testutil {

// The one run of these tests: the kiosk window forgets the customer in it.
app::RunState& runState()
{
    static app::RunState state;
    return state;
}

app::Program& program()
{
    static app::Program held;
    return held;
}

} // namespace testutil

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("display.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "counter", "x": 0, "y": 0, "width": 3840, "height": 2160,
                   "logicalDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());

    const app::DisplayProbe display = app::probeDisplays(argv[0], QStringLiteral("counter"));
    if (!display.found)
        return 1;
    app::useToolkitScale(display.fit.toolkitScale);
    int qtArgc = 1;
    testutil::program(); // lent before the first screen
    QApplication application(qtArgc, argv);
    app::setUp(application, testutil::runState());
    QTemporaryDir programFolder;
    testutil::installation().ProgramFolder = programFolder.path();
    const int status = RUN_ALL_TESTS();
    forms::navigator().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
