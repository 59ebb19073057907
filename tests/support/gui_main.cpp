// main() of the screen tests: an offscreen application set up as the program
// sets itself up, with an empty program folder of its own.
#include "app/program.h"
#include "forms/navigator.h"
#include "media/locator.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // The screens are measured in pixels and fonts, so a developer's scaling,
    // font DPI, style, platform theme or input method must not reach them.
    // Only the platform choice and Qt's diagnostics stay under the caller's
    // control.
    const QStringList kept = {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("QT_LOGGING_RULES"),
                              QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("QT_DEBUG_PLUGINS"),
                              QStringLiteral("QT_FATAL_WARNINGS")};
    for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList()) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        if (name.startsWith(u"QT_") && !kept.contains(name))
            qunsetenv(name.toLocal8Bit().constData());
    }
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
