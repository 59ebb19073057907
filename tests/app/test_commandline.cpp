#include "app/commandline.h"

#include <gtest/gtest.h>

using app::CommandLine;
using Outcome = CommandLine::Outcome;

namespace {

CommandLine parse(std::initializer_list<const char*> args)
{
    QStringList arguments{QStringLiteral("mirufone")};
    for (const char* a : args)
        arguments << QString::fromUtf8(a);
    return app::parseCommandLine(arguments);
}

} // namespace

TEST(CommandLine, GoodOptionsGiveTheirValues)
{
    struct Case { std::initializer_list<const char*> args; bool kiosk; int idle; bool hide; const char* screen; };
    const Case cases[] = {
        {{}, false, 90, false, ""},
        {{"--kiosk"}, true, 90, false, ""},
        {{"--kiosk", "--idle-seconds", "5"}, true, 5, false, ""},
        {{"--kiosk", "--idle-seconds=3600"}, true, 3600, false, ""},
        {{"--kiosk", "--idle-seconds", "0"}, true, 0, false, ""},
        {{"--hide-cursor", "--kiosk"}, true, 90, true, ""},
        {{"--kiosk", "--screen", "HDMI-1"}, true, 90, false, "HDMI-1"},
        {{"--kiosk", "--screen=DP-2", "--hide-cursor", "--idle-seconds", "120"}, true, 120, true, "DP-2"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        SCOPED_TRACE(line.message.toStdString());
        ASSERT_EQ(line.outcome, Outcome::Run);
        EXPECT_EQ(line.options.kiosk, c.kiosk);
        EXPECT_EQ(line.options.idleSeconds, c.idle);
        EXPECT_EQ(line.options.hideCursor, c.hide);
        EXPECT_EQ(line.options.screen, QString::fromLatin1(c.screen));
    }
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElseThatIsValid)
{
    EXPECT_EQ(parse({"--help"}).outcome, Outcome::Help);
    EXPECT_EQ(parse({"-h"}).outcome, Outcome::Help);
    EXPECT_EQ(parse({"--kiosk", "--help"}).outcome, Outcome::Help);
    EXPECT_EQ(parse({"--version"}).outcome, Outcome::Version);
    EXPECT_TRUE(app::versionText().startsWith(QStringLiteral("mirufone ")));
}

// Each bad command line is one line naming the option and what it accepts.
TEST(CommandLine, BadOptionsAreOneLineNamingTheOption)
{
    struct Case { std::initializer_list<const char*> args; const char* mentions; const char* accepts; };
    const Case cases[] = {
        {{"-reverse"}, "-reverse", "--kiosk"},
        {{"-stylesheet", "x.qss"}, "-stylesheet", "--kiosk"},
        {{"-platform", "xcb"}, "-platform", "--kiosk"},
        {{"--fullscreen"}, "--fullscreen", "--kiosk"},
        {{"--kiosk", "--idle-seconds", "4"}, "\"4\"", "from 5 to 3600"},
        {{"--kiosk", "--idle-seconds", "3601"}, "\"3601\"", "from 5 to 3600"},
        {{"--kiosk", "--idle-seconds", "-1"}, "--idle-seconds", "from 5 to 3600"},
        {{"--kiosk", "--idle-seconds", "ninety"}, "\"ninety\"", "0 (never)"},
        {{"--kiosk", "--idle-seconds", "90s"}, "\"90s\"", "0 (never)"},
        {{"--kiosk", "--idle-seconds", ""}, "--idle-seconds", "from 5 to 3600"},
        {{"--kiosk", "--idle-seconds"}, "--idle-seconds", "from 5 to 3600"},
        {{"--kiosk", "--idle-seconds", "30", "--idle-seconds", "40"}, "--idle-seconds", "only once"},
        {{"--kiosk", "--screen"}, "--screen", "name of a display"},
        {{"--kiosk", "--screen="}, "--screen", "name of a display"},
        {{"--hide-cursor"}, "--hide-cursor", "only with --kiosk"},
        {{"--idle-seconds", "30"}, "--idle-seconds", "only with --kiosk"},
        {{"--screen", "HDMI-1"}, "--screen", "only with --kiosk"},
        {{"--kiosk", "extra"}, "\"extra\"", "no file or other argument"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        SCOPED_TRACE(line.message.toStdString());
        EXPECT_EQ(line.outcome, Outcome::Error);
        EXPECT_TRUE(line.message.startsWith(QStringLiteral("mirufone: ")));
        EXPECT_FALSE(line.message.contains(QLatin1Char('\n')));
        EXPECT_TRUE(line.message.contains(QString::fromUtf8(c.mentions)));
        EXPECT_TRUE(line.message.contains(QString::fromUtf8(c.accepts)));
    }
}

TEST(CommandLine, ScreenNamesAreCheckedAgainstTheDisplays)
{
    const QStringList displays{QStringLiteral("HDMI-1"), QStringLiteral("DP-2")};
    EXPECT_TRUE(app::checkScreenName(QString(), displays).isEmpty());
    EXPECT_TRUE(app::checkScreenName(QStringLiteral("DP-2"), displays).isEmpty());
    const QString error = app::checkScreenName(QStringLiteral("VGA-1"), displays);
    EXPECT_TRUE(error.contains(QStringLiteral("\"VGA-1\"")));
    EXPECT_TRUE(error.contains(QStringLiteral("HDMI-1, DP-2")));
    EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    EXPECT_TRUE(app::helpText(displays).contains(QStringLiteral("HDMI-1, DP-2")));
}
