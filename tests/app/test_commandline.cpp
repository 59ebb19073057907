/*
 * Checks the command-line parser against tables of argument lists and what each must give. Each
 * list yields a Run, Help, Version or Error outcome, plus the parsed options, or for an error a
 * single line that starts with the program name and names the option and what it accepts. Further
 * checks cover screen names against a list of displays, the take-home address template and its
 * placeholders, and whether a display leaves room for the take-home code beside the screens. Every
 * case goes through parse, so the tables list options only.
 */
#include "app/commandline.h"
#include "app/kioskplan.h"

#include <gtest/gtest.h>

using app::CommandLine;
using Outcome = CommandLine::Outcome;

namespace {

// Builds the argument list as the program receives it: the first entry is the program name, which
// the parser does not treat as an option, so cases can give options alone. Each argument is
// decoded as UTF-8.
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
    // An empty screen string means no --screen was given. The first row gives the defaults: no
    // kiosk, 90 idle seconds, cursor shown. An idle time of 0 is accepted, although 4 is refused
    // below; the refusal text calls 0 never.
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
        // The parser's message is traced, so a case refused against expectation shows the reason
        // in the failure output.
        SCOPED_TRACE(line.message.toStdString());
        // ASSERT ends the whole test at the first case that is not Run, since the option fields
        // mean nothing for the other outcomes.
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
    // --help wins even when it follows a valid --kiosk.
    EXPECT_EQ(parse({"--kiosk", "--help"}).outcome, Outcome::Help);
    EXPECT_EQ(parse({"--version"}).outcome, Outcome::Version);
    // Only the program name and the space after it are checked; the version number itself is free.
    EXPECT_TRUE(app::versionText().startsWith(QStringLiteral("mirufone ")));
}

// Each bad command line is one line naming the option and what it accepts.
TEST(CommandLine, BadOptionsAreOneLineNamingTheOption)
{
    // mentions must appear in the message: the option, or the rejected value in double quotes.
    // accepts is part of the hint about what is allowed. For -1, an empty value and a missing
    // value, only the option name is required, not the value.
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
        // Every error is a single line behind the program name and a colon, so it can go into a
        // log as it stands.
        EXPECT_TRUE(line.message.startsWith(QStringLiteral("mirufone: ")));
        EXPECT_FALSE(line.message.contains(QLatin1Char('\n')));
        EXPECT_TRUE(line.message.contains(QString::fromUtf8(c.mentions)));
        EXPECT_TRUE(line.message.contains(QString::fromUtf8(c.accepts)));
    }
}

TEST(CommandLine, ScreenNamesAreCheckedAgainstTheDisplays)
{
    const QStringList displays{QStringLiteral("HDMI-1"), QStringLiteral("DP-2")};
    // An empty name means no screen was asked for and passes, as does a name among the displays;
    // either gives an empty string.
    EXPECT_TRUE(app::checkScreenName(QString(), displays).isEmpty());
    EXPECT_TRUE(app::checkScreenName(QStringLiteral("DP-2"), displays).isEmpty());
    // An unknown name yields an error that quotes it and lists the displays in the given order,
    // joined by comma and space.
    const QString error = app::checkScreenName(QStringLiteral("VGA-1"), displays);
    EXPECT_TRUE(error.contains(QStringLiteral("\"VGA-1\"")));
    EXPECT_TRUE(error.contains(QStringLiteral("HDMI-1, DP-2")));
    EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    // Help lists the same displays the same way.
    EXPECT_TRUE(app::helpText(displays).contains(QStringLiteral("HDMI-1, DP-2")));
}

TEST(CommandLine, TakeHomeOptions)
{
    // tmpl does two jobs: in the good table it is the template expected back, and in the bad table
    // it is text the error must contain, with takeHome unused.
    struct Case { std::initializer_list<const char*> args; bool takeHome; const char* tmpl; };
    const Case cases[] = {
        {{"--kiosk"}, false, ""},
        {{"--kiosk", "--take-home"}, true, ""},
        {{"--kiosk", "--take-home-url", "https://shop.example/?b={bases}"}, true, "https://shop.example/?b={bases}"},
        {{"--take-home-url=http://x.example/{perfumes}", "--kiosk"}, true, "http://x.example/{perfumes}"},
        {{"--kiosk", "--take-home-url", "http://x.example/{bases}{perfumes}{method}"}, true,
         "http://x.example/{bases}{perfumes}{method}"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        SCOPED_TRACE(line.message.toStdString());
        ASSERT_EQ(line.outcome, Outcome::Run);
        EXPECT_EQ(line.options.takeHome, c.takeHome);
        EXPECT_EQ(line.options.takeHomeTemplate, QString::fromLatin1(c.tmpl));
    }

    // The template here is 21 characters plus 2400, so 2421 in all. The string is built at run
    // time and must outlive the bad table, which keeps only its c_str pointer.
    const std::string longAddress = "--take-home-url=https://shop.example/" + std::string(2400, 'a');
    // Refused here: either take-home option without --kiosk, a scheme other than http or https, a
    // missing scheme or value, a space, a repeated option, an overlong address, and both options
    // together.
    const Case bad[] = {
        {{"--take-home"}, false, "--take-home works only with --kiosk"},
        {{"--take-home-url", "https://x.example/"}, false, "--take-home-url works only with --kiosk"},
        {{"--kiosk", "--take-home-url", "ftp://x.example/{bases}"}, false, "http:// or https://"},
        {{"--kiosk", "--take-home-url", "shop.example/{bases}"}, false, "http:// or https://"},
        {{"--kiosk", "--take-home-url", "https://x.example/a b"}, false, "printable ASCII"},
        {{"--kiosk", "--take-home-url"}, false, "http:// or https://"},
        {{"--kiosk", "--take-home-url", "http://a/", "--take-home-url", "http://b/"}, false, "only once"},
        {{"--kiosk", longAddress.c_str()}, false, "too long for any QR code"},
        // Plain text or an address: both at once is refused, in either order.
        {{"--kiosk", "--take-home", "--take-home-url", "http://x.example/"}, false,
         "--take-home and --take-home-url exclude each other"},
        {{"--kiosk", "--take-home-url=http://x.example/", "--take-home"}, false,
         "--take-home and --take-home-url exclude each other"},
    };
    for (const Case& c : bad) {
        const CommandLine line = parse(c.args);
        SCOPED_TRACE(line.message.toStdString());
        EXPECT_EQ(line.outcome, Outcome::Error);
        EXPECT_FALSE(line.message.contains(QLatin1Char('\n')));
        EXPECT_TRUE(line.message.contains(QString::fromUtf8(c.tmpl)));
    }
    // Even with no displays, help documents the template option.
    EXPECT_TRUE(app::helpText({}).contains(QStringLiteral("--take-home-url TEMPLATE")));
}

// A brace that opens no placeholder would reach the phone unfilled: refused,
// naming it and the placeholders that are filled in.
TEST(CommandLine, TakeHomeUrlTakesItsOwnPlaceholdersOnly)
{
    // named is the exact fragment the message quotes: an unknown or upper-case name, empty braces,
    // an unclosed brace up to the next brace or the end, a lone closing brace, the first of
    // doubled braces, and a near miss such as the singular {perfume}.
    struct Case { const char* tmpl; const char* named; };
    const Case cases[] = {
        {"https://shop.example/?b={nope}", "\"{nope}\""},
        {"https://shop.example/?b={Bases}", "\"{Bases}\""},          // the names are lower case
        {"https://shop.example/?b={bases}&m={method}&x={}", "\"{}\""},
        {"https://shop.example/?b={bases", "\"{bases\""},            // never closed
        {"https://shop.example/?b={base{method}", "\"{base\""},
        {"https://shop.example/?b=bases}", "\"}\""},
        {"https://shop.example/?p={{perfumes}}", "\"{\""},
        {"https://shop.example/{perfume}s", "\"{perfume}\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        const CommandLine line = parse({"--kiosk", "--take-home-url", c.tmpl});
        EXPECT_EQ(line.outcome, Outcome::Error);
        // The whole message is fixed: the three placeholders, then the quoted fragment.
        EXPECT_EQ(line.message, QStringLiteral("mirufone: --take-home-url fills in {bases}, {perfumes} and {method} only, "
                                               "not %1")
                                    .arg(QString::fromLatin1(c.named)));
    }
}

// The display must have room for the code that the longest result's shortest
// form needs, the screens moved and made smaller as far as factor 1; without
// the option nothing is asked of it. A refusal names the option given and the
// room it needs.
TEST(CommandLine, TakeHomeNeedsRoomOnTheDisplay)
{
    // Parses the options, plans the kiosk layout for the display at factor 1 with the code version
    // the options need, then asks for a refusal. An empty string means there is room; with --kiosk
    // alone no code is asked for, so 640x480 passes.
    auto check = [](std::initializer_list<const char*> args, QSize display) {
        const CommandLine line = parse(args);
        EXPECT_EQ(line.outcome, Outcome::Run) << line.message.toStdString();
        return app::checkTakeHomeRoom(line.options, display,
                                      app::planKiosk(display, 1, app::takeHomeVersion(line.options)));
    };
    // 55 bytes filled in need version 4.
    const char* address = "--take-home-url=https://shop.example/?m={method}&b={bases}&p={perfumes}";
    // A null refusal means the display must be accepted; otherwise the text is a prefix the
    // refusal must start with.
    struct Case { std::initializer_list<const char*> args; QSize display; const char* refusal; };
    // At 800x600 the screens at their own size take 792x573: the text code needs 148 x 244, so
    // 792+148 = 940 wide or 573+244 = 817 tall. The address needs 164 x 260, so 956 or 833. At
    // 940x640 the text fits beside the screens but the address does not.
    const Case cases[] = {
        {{"--kiosk"}, {640, 480}, nullptr},
        {{"--kiosk", "--take-home"}, {1920, 1080}, nullptr},
        {{"--kiosk", "--take-home"}, {1366, 768}, nullptr},
        {{"--kiosk", "--take-home"}, {1280, 1024}, nullptr},
        {{"--kiosk", "--take-home"}, {1280, 800}, nullptr},
        {{"--kiosk", "--take-home"}, {1280, 720}, nullptr},
        {{"--kiosk", "--take-home"}, {1024, 768}, nullptr},
        {{"--kiosk", "--take-home"}, {1080, 1920}, nullptr},
        {{"--kiosk", address}, {1366, 768}, nullptr},
        {{"--kiosk", address}, {1280, 720}, nullptr},
        {{"--kiosk", address}, {1024, 768}, nullptr},
        {{"--kiosk", "--take-home"}, {800, 600},
         "mirufone: --take-home: a display of 800x600 has no room for the code, which needs 148 x 244 pixels "
         "beside or below the screens at their own size (a display of 940x573 or 792x817 at least)"},
        {{"--kiosk", "--take-home"}, {640, 480}, "mirufone: --take-home: a display of 640x480 has no room"},
        {{"--kiosk", address}, {800, 600},
         "mirufone: --take-home-url: a display of 800x600 has no room for the code, which needs 164 x 260 pixels "
         "beside or below the screens at their own size (a display of 956x573 or 792x833 at least)"},
        // Room for the text's version 3, not for the address's 4.
        {{"--kiosk", "--take-home"}, {940, 640}, nullptr},
        {{"--kiosk", address}, {940, 640}, "mirufone: --take-home-url: a display of 940x640 has no room"},
    };
    for (const Case& c : cases) {
        const QString refusal = check(c.args, c.display);
        SCOPED_TRACE(testing::Message() << c.display.width() << "x" << c.display.height() << ": "
                                        << refusal.toStdString());
        if (!c.refusal) {
            EXPECT_TRUE(refusal.isEmpty());
            continue;
        }
        // A prefix lets the short cases check only the opening of the message, leaving its numbers
        // to the longer ones.
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusal)));
        EXPECT_FALSE(refusal.contains(QLatin1Char('\n')));
    }
}
