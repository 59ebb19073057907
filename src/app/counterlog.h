#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <chrono>

// What a counter's kiosk tells the shop's log: how it started, how staff
// ended it, and how busy each hour was. Info lines, on by default.
Q_DECLARE_LOGGING_CATEGORY(lcCounter)

namespace app {

// The facts of a kiosk's start that its first log line gives.
struct KioskStartFacts {
    QString platform;     // the toolkit's platform
    QString displayName;  // empty: unnamed
    QSize displayPixels;  // the display's device pixels
    double factor = 1;    // display pixels per screen pixel
    int idleSeconds = 0;  // 0: never returns by itself
};
QString startLine(const KioskStartFacts& facts);

// How the kiosk was ended ("Ctrl+Alt+Q", "the held おわり button", "SIGTERM").
QString exitLine(const QString& how);

// Customer visits and idle returns since the last count. A visit starts each
// time a screen other than the menu opens from the menu.
class VisitTally {
public:
    struct Counts {
        int visits = 0;
        int idleReturns = 0;
        bool operator==(const Counts&) const = default;
    };

    void screenOpened(bool isMenu);
    void idleReturned();
    // The counts so far; counting starts again from nothing.
    Counts take();

private:
    bool onMenu_ = true;
    Counts counts_;
};

QString countLine(const VisitTally::Counts& counts, std::chrono::milliseconds period);

// Writes the tally's count to the log once every period.
class HourlyCount : public QObject {
public:
    explicit HourlyCount(std::chrono::milliseconds period = std::chrono::hours(1), QObject* parent = nullptr);

    VisitTally& tally() { return tally_; }

private:
    void report();

    std::chrono::milliseconds period_;
    VisitTally tally_;
    QTimer timer_;
};

} // namespace app
