// main() of the screen tests: an offscreen application set up as the program
// sets itself up, with an empty program folder of its own.
#include "app/program.h"
#include "forms/navigator.h"
#include "media/locator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    app::setUp(application);
    QTemporaryDir programFolder;
    modBlendix::ProgramFolder = programFolder.path();
    const int status = RUN_ALL_TESTS();
    forms::Navigator::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
