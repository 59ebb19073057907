// main() of the screen tests: an offscreen application set up as the program
// sets itself up. Each test starts as a fresh run with an empty program folder.
#include "app/program.h"
#include "forms/navigator.h"
#include "support/testutil.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<app::Program> program;
std::unique_ptr<app::RunState> current;
QString emptyProgramFolder;

// A fresh run's state for every test, so that no test sees what another left
// behind: no data folder, no catalogue read, an empty profile.
class FreshRunPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // The screens of the last test hold the state that is replaced.
        forms::navigator().closeAll();
        testutil::flushDeletes();
        auto next = std::make_unique<app::RunState>();
        next->installation.ProgramFolder = emptyProgramFolder;
        app::registerScreens(*next);
        current = std::move(next);
    }
};

} // namespace

namespace testutil {

app::RunState& runState() { return *current; }
app::Program& program() { return *::program; }

} // namespace testutil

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
    // A suite that is run at a chosen device pixel ratio asks for it by name.
    if (const QByteArray ratio = qgetenv("MIRUFONE_TEST_SCALE"); !ratio.isEmpty())
        qputenv("QT_SCALE_FACTOR", ratio);
    ::testing::InitGoogleTest(&argc, argv);
    current = std::make_unique<app::RunState>();
    program = std::make_unique<app::Program>(); // one for every test, as one run has one
    QApplication application(argc, argv);
    app::setUp(application, *current);
    QTemporaryDir programFolder;
    emptyProgramFolder = programFolder.path();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunPerTest);
    const int status = RUN_ALL_TESTS();
    forms::navigator().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    current.reset();
    program.reset();
    return status;
}
