#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The program's own command line. Qt's options are not among them: the
// program hands the toolkit none of its arguments.
namespace app {

struct Options {
    bool kiosk = false;
    int idleSeconds = 90; // 0: never return by itself
    bool hideCursor = false;
    QString screen;       // empty: the primary display
    bool takeHome = false;      // a QR code of the result beside the screens
    QString takeHomeTemplate;   // empty: the code holds plain text
    QString usage;              // where visits are recorded; empty: nowhere
    QString counter;            // the counter's name in them; empty: the host name
};

struct CommandLine {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    Options options;
    QString message; // one line for Error; empty otherwise
};

// Reads the arguments, the program's name first.
CommandLine parseCommandLine(const QStringList& arguments);

// The --help text; names the displays that --screen accepts when known.
QString helpText(const QStringList& screenNames);
QString versionText();

// Empty when NAME is one of the displays, else the one-line usage error.
QString checkScreenName(const QString& name, const QStringList& screenNames);

// The version of take-home code that the options ask a display to have room
// for; 0 without one.
int takeHomeVersion(const Options& options);

// Empty when the plan for a display of displayPixels has room for the
// take-home code that the options ask for, else the one-line usage error.
struct KioskPlan;
QString checkTakeHomeRoom(const Options& options, QSize displayPixels, const KioskPlan& plan);

// Exit status of a usage error.
inline constexpr int UsageErrorStatus = 2;

} // namespace app
