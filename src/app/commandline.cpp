/*
 * Turns the program's argument list into one CommandLine outcome: run with options, help, version,
 * or a one-line usage error that starts with the program's name. parseCommandLine lets
 * QCommandLineParser split the arguments, then checks them in a fixed order: parse failures, stray
 * arguments, repeated valued options, help and version, then each option's value and how options
 * depend on --usage and --kiosk. It returns at the first problem, so each message names one cause.
 * Echoed text such as an unknown option, a stray argument or a bad value goes through
 * usage::blankPassword first. Take-home checks use the advice functions at parse time, and
 * checkTakeHomeRoom later, once a display and its KioskPlan are known.
 */
#include "app/commandline.h"

#include "app/kioskplan.h"
#include "advice/takehome.h"
#include "usage/password.h"

#include <QCommandLineParser>
#include <algorithm>

namespace app {
namespace {

// Also handed to the parser as the only argument when none come in, because
// QCommandLineParser::parse takes the first argument as the program's name and never as an option.
const QString Program = QStringLiteral("mirufone");

// Every usage error reads as "mirufone: " followed by the cause, e.g. "mirufone: --counter takes
// the counter's name, and works only with --usage".
QString usageError(const QString& what) { return Program + QStringLiteral(": ") + what; }

// Both the missing-value and the bad-value messages for --idle-seconds use this text, each with
// its own ending appended.
const QString IdleAccepts = QStringLiteral("--idle-seconds takes 0 (never) or a whole number of seconds from 5 to 3600");
const QString UsageAccepts =
    QStringLiteral("--usage takes an SQLite file or a postgresql:// address, where visits are recorded");
const QString CounterAccepts = QStringLiteral("--counter takes the counter's name, and works only with --usage");
// The placeholder list comes from advice::placeholderNames, so the message names the placeholders
// the advice code itself offers.
const QString TemplateAccepts = QStringLiteral("--take-home-url takes an http:// or https:// address, in which %1 "
                                               "are filled in")
                                    .arg(advice::placeholderNames());

// The option as the user wrote it, one dash or two, without its value.
QString asTyped(const QStringList& arguments, const QString& name)
{
    // The parser reports an unknown option without its dashes, so this looks for the first
    // argument whose part before '=' is the name with one or two dashes. For "-kiosks=1" it gives
    // "-kiosks". When nothing matches, the two-dash form is shown.
    for (const QString& argument : arguments) {
        // section(0, 0) is the text before the first '=', or the whole argument when it has none.
        const QString bare = argument.section(QLatin1Char('='), 0, 0);
        if (bare == QLatin1Char('-') + name || bare == QStringLiteral("--") + name)
            return bare;
    }
    return QStringLiteral("--") + name;
}

// For "HDMI-1" and an empty name it gives "HDMI-1, (unnamed)"; for an empty list it gives "(none
// found)", so a message never ends in a blank.
QString listed(const QStringList& names)
{
    QStringList shown;
    for (const QString& name : names)
        shown << (name.isEmpty() ? QStringLiteral("(unnamed)") : name);
    return shown.isEmpty() ? QStringLiteral("(none found)") : shown.join(QStringLiteral(", "));
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // A single dash before a word reads as a long option, so "-kiosk" means --kiosk and not the
    // letters k, i, o, s, k; "-h" then matches the help option's short name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption kiosk(QStringLiteral("kiosk"));
    const QCommandLineOption idle(QStringLiteral("idle-seconds"), QString(), QStringLiteral("N"));
    const QCommandLineOption hideCursor(QStringLiteral("hide-cursor"));
    const QCommandLineOption screen(QStringLiteral("screen"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption takeHome(QStringLiteral("take-home"));
    const QCommandLineOption takeHomeUrl(QStringLiteral("take-home-url"), QString(), QStringLiteral("TEMPLATE"));
    const QCommandLineOption usage(QStringLiteral("usage"), QString(), QStringLiteral("STORE"));
    const QCommandLineOption counter(QStringLiteral("counter"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({kiosk, idle, hideCursor, screen, takeHome, takeHomeUrl, usage, counter, help, version});

    CommandLine result;
    // Starts as Error so that every early return below reports an error; only the last step sets
    // Run.
    result.outcome = CommandLine::Outcome::Error;
    if (!parser.parse(arguments.isEmpty() ? QStringList{Program} : arguments)) {
        // Unknown options come first. Otherwise the parser failed over a missing value, and the
        // substring tests pick the option its error text mentions. --screen is the one valued
        // option left for the last branch.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            result.message = usageError(QStringLiteral("unknown option %1; the options are --kiosk, "
                                                       "--idle-seconds N, --hide-cursor, --screen NAME, --take-home, "
                                                       "--take-home-url TEMPLATE, --usage STORE, --counter NAME, --help, --version")
                                            .arg(usage::blankPassword(asTyped(arguments, unknown.constFirst()))));
        } else if (parser.errorText().contains(QLatin1String("idle-seconds"))) {
            result.message = usageError(IdleAccepts + QStringLiteral(", and needs that number"));
        } else if (parser.errorText().contains(QLatin1String("take-home-url"))) {
            result.message = usageError(TemplateAccepts);
        } else if (parser.errorText().contains(QLatin1String("usage"))) {
            result.message = usageError(UsageAccepts);
        } else if (parser.errorText().contains(QLatin1String("counter"))) {
            result.message = usageError(CounterAccepts);
        } else {
            result.message = usageError(QStringLiteral("--screen takes the name of a display, as --help lists them"));
        }
        return result;
    }
    // The program takes no file or other plain argument; only the first one is echoed.
    if (!parser.positionalArguments().isEmpty()) {
        result.message = usageError(QStringLiteral("takes no file or other argument, not \"%1\"; see --help")
                                        .arg(usage::blankPassword(parser.positionalArguments().constFirst())));
        return result;
    }
    // Repeating an option with a value would leave one of the values unused.
    for (const QString& name : {QStringLiteral("idle-seconds"), QStringLiteral("screen"), QStringLiteral("take-home-url"),
                                QStringLiteral("usage"), QStringLiteral("counter")}) {
        // values() lists each occurrence, so "--screen A --screen B" gives two and is refused.
        // This runs before help and version, so "--help" does not hide a repeat.
        if (parser.values(name).size() > 1) {
            result.message = usageError(QStringLiteral("--%1 may be given only once").arg(name));
            return result;
        }
    }
    // Help and version come after the syntax checks, so "--help --bogus" is still an error. When
    // both are given, help wins.
    if (parser.isSet(help)) {
        result.outcome = CommandLine::Outcome::Help;
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = CommandLine::Outcome::Version;
        return result;
    }

    Options& options = result.options;
    options.kiosk = parser.isSet(kiosk);
    if (parser.isSet(idle)) {
        const QString text = parser.value(idle);
        bool isNumber = false;
        const int seconds = text.toInt(&isNumber);
        // Only 0 or 5 to 3600 is accepted: 4 and 3601 are refused, and 0 passes. The trimmed
        // comparison refuses " 30", whatever toInt makes of it.
        if (!isNumber || text.trimmed() != text || (seconds != 0 && (seconds < 5 || seconds > 3600))) {
            result.message = usageError(IdleAccepts + QStringLiteral(", not \"%1\"").arg(usage::blankPassword(text)));
            return result;
        }
        // Without the option, the default of 90 from Options stays.
        options.idleSeconds = seconds;
    }
    options.hideCursor = parser.isSet(hideCursor);
    options.screen = parser.value(screen);
    // "--screen=" gives an empty value, which would silently mean the primary display, so it is
    // refused.
    if (parser.isSet(screen) && options.screen.isEmpty()) {
        result.message = usageError(QStringLiteral("--screen takes the name of a display, as --help lists them"));
        return result;
    }
    // One code on show: plain text or an address, not both.
    if (parser.isSet(takeHome) && parser.isSet(takeHomeUrl)) {
        // Checked before the template is examined, so this message wins over any fault in the
        // template itself.
        result.message = usageError(QStringLiteral("--take-home and --take-home-url exclude each other: "
                                                   "--take-home for plain text, --take-home-url for an address"));
        return result;
    }
    // Either option turns the code on. An empty template then means plain text, so the template
    // alone tells the two apart later.
    options.takeHome = parser.isSet(takeHome) || parser.isSet(takeHomeUrl);
    options.takeHomeTemplate = parser.value(takeHomeUrl);
    if (parser.isSet(takeHomeUrl)) {
        // Order of checks: the address's form, then its braces, then its length. Each check may
        // assume the ones before it passed.
        const QString why = advice::checkTemplate(options.takeHomeTemplate);
        if (!why.isEmpty()) {
            result.message = usageError(QStringLiteral("--take-home-url %1, not \"%2\"").arg(why, usage::blankPassword(options.takeHomeTemplate)));
            return result;
        }
        const QString unknown = advice::unknownPlaceholder(options.takeHomeTemplate);
        if (!unknown.isEmpty()) {
            result.message = usageError(QStringLiteral("--take-home-url fills in %1 only, not \"%2\"")
                                            .arg(advice::placeholderNames(), unknown));
            return result;
        }
        // 0 means the shortest form of the longest result fits in no code up to version 40.
        if (advice::versionNeeded(options.takeHomeTemplate) == 0) {
            result.message = usageError(QStringLiteral("--take-home-url: the address is too long for any QR code"));
            return result;
        }
    }
    options.usage = parser.value(usage);
    // "--usage=" would mean recording nowhere, against what the option asks for, so it is refused.
    if (parser.isSet(usage) && options.usage.isEmpty()) {
        result.message = usageError(UsageAccepts);
        return result;
    }
    options.counter = parser.value(counter);
    // A name of only blanks is refused, and so is a counter without --usage. This holds with or
    // without --kiosk.
    if (parser.isSet(counter) && (options.counter.trimmed().isEmpty() || !parser.isSet(usage))) {
        result.message = usageError(CounterAccepts);
        return result;
    }
    // The desk program has no idle return, no hidden pointer and opens where
    // the desktop puts it, and has no surround for a take-home code: these
    // only mean something in kiosk mode.
    if (!options.kiosk) {
        // names().constFirst() is the name without dashes, giving e.g. "--screen works only with
        // --kiosk". --usage and --counter are absent here and work in either mode.
        for (const QCommandLineOption* o : {&idle, &hideCursor, &screen, &takeHome, &takeHomeUrl}) {
            if (parser.isSet(*o)) {
                result.message = usageError(QStringLiteral("--%1 works only with --kiosk").arg(o->names().constFirst()));
                return result;
            }
        }
    }
    // Reached only once every check has passed.
    result.outcome = CommandLine::Outcome::Run;
    return result;
}

QString helpText(const QStringList& screenNames)
{
    QString text = QStringLiteral(
        "Usage: mirufone [--kiosk [--idle-seconds N] [--hide-cursor] [--screen NAME]\n"
        "                [--take-home | --take-home-url TEMPLATE]]\n"
        "                [--usage STORE [--counter NAME]]\n"
        "The fragrance advisor. Without options it opens its menu in a window.\n"
        "\n"
        "  --kiosk            fill a display with the screens for a shop counter:\n"
        "                     no window frame, return to the menu when idle, and an\n"
        "                     end only by holding おわり for 3 seconds or Ctrl+Alt+Q\n"
        "  --idle-seconds N   return to the menu after N seconds without a touch,\n"
        "                     5 to 3600, or 0 for never (default 90); the last 20\n"
        "                     (at most the last half) count down on the screen\n"
        "  --hide-cursor      show no mouse pointer, for touch screens\n"
        "  --screen NAME      the display to fill (default the primary one)\n"
        "  --take-home        beside a result, a QR code of it (method, bases and\n"
        "                     perfumes as text) for the customer's phone\n"
        "  --take-home-url TEMPLATE\n"
        "                     the same as a web address: TEMPLATE is an http:// or\n"
        "                     https:// address in which {bases}, {perfumes} and\n"
        "                     {method} are filled in, percent-encoded\n"
        "  --usage STORE      record each visit, anonymously, in STORE: an SQLite\n"
        "                     file or a postgresql://USER@HOST:PORT/DATABASE\n"
        "                     address (the password in ~/.pgpass); see\n"
        "                     mirufone-report\n"
        "  --counter NAME     the counter's name in the records (default the host\n"
        "                     name)\n"
        "  -h, --help         show this text and end\n"
        "  --version          show the version and end\n");
    // The display list is appended after the fixed text, so --help shows "(none found)" when no
    // display names are known.
    text += QStringLiteral("\nDisplays: %1\n").arg(listed(screenNames));
    return text;
}

// A single line ending in a newline, ready to print as it stands; the version comes from the
// MIRUFONE_VERSION macro.
QString versionText() { return Program + QStringLiteral(" ") + QStringLiteral(MIRUFONE_VERSION) + QLatin1Char('\n'); }

QString checkScreenName(const QString& name, const QStringList& screenNames)
{
    // An empty name means the primary display and always passes. Any other name must match one of
    // the displays exactly.
    if (name.isEmpty() || screenNames.contains(name))
        return {};
    return usageError(QStringLiteral("--screen: no display named \"%1\"; the displays are %2")
                          .arg(usage::blankPassword(name), listed(screenNames)));
}

int takeHomeVersion(const Options& options)
{
    // 0 without take-home. Otherwise it is the version that advice::versionNeeded gives for the
    // template, with an empty template for plain text.
    return options.takeHome ? advice::versionNeeded(options.takeHomeTemplate) : 0;
}

QString checkTakeHomeRoom(const Options& options, QSize displayPixels, const KioskPlan& plan)
{
    const int needed = takeHomeVersion(options);
    // No error when no code is asked for or none fits (needed below 1), or when the plan fits and
    // its room holds a code of at least the needed version.
    if (needed < 1 || (plan.fits && plan.room.largestVersion >= needed))
        return {};
    // The room at the screens' own size, beside them or below them.
    const QSize room = takeHomeNeeds(needed);
    // Beside adds the widths and keeps the taller height; below keeps the wider width and adds the
    // heights. Were LargestScreen 800x600 and the room 300x400, beside would be 1100x600 and below
    // 800x1000.
    const QSize beside(LargestScreen.width() + room.width(), std::max(LargestScreen.height(), room.height()));
    const QSize below(std::max(LargestScreen.width(), room.width()), LargestScreen.height() + room.height());
    const auto shown = [](QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); };
    // Each multi-argument arg() fills the lowest markers left: the first fills %1 and %2, the two
    // integer calls fill %3 and %4, and the last fills %5 and %6.
    return usageError(QStringLiteral("%1: a display of %2 has no room for the code, which needs %3 x %4 pixels "
                                     "beside or below the screens at their own size (a display of %5 or %6 at least)")
                          .arg(options.takeHomeTemplate.isEmpty() ? QStringLiteral("--take-home")
                                                                  : QStringLiteral("--take-home-url"),
                               shown(displayPixels))
                          .arg(room.width())
                          .arg(room.height())
                          .arg(shown(beside), shown(below)));
}

} // namespace app
