#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// The arithmetic of kiosk mode, apart from any widget: how large the screens
// are drawn on a display, where they sit, and when an idle counter returns.
namespace app {

// The largest screen, in pixels at 96 dpi; every screen fits in it.
inline constexpr QSize LargestScreen(792, 573);

struct KioskFit {
    double factor = 1;       // display pixels per screen pixel
    double toolkitScale = 1; // the factor over what the display scales already
    QSize area;              // the display in scaled pixels, rounded
};

// One factor for every screen: the largest that lets the largest screen fit
// on a display of displayPixels (device pixels) whose own pixel ratio is
// displayRatio, and at which a window the size of the display keeps exactly
// that size through the toolkit's rounding. An empty display or ratio gives
// factor 1.
KioskFit fitToDisplay(QSize displayPixels, double displayRatio, QSize largest = LargestScreen);

// The same, with a factor of at most `atMost` (the largest exact one up to
// it); the screens are then smaller than the display allows.
KioskFit fitAtMost(QSize displayPixels, double displayRatio, double atMost, QSize largest = LargestScreen);

// Top-left corner that centres a screen of formSize in area.
QPoint centredIn(QSize area, QSize formSize);

// Where the screens sit on the display: centred, or against its left edge
// (centred from top to bottom) or its top edge (centred from side to side),
// so that the surround gathers on the other side for the take-home code.
enum class ScreensAt { Centre, Left, Top };

// Top-left corner of a screen of formSize in area, placed so.
QPoint placeIn(QSize area, QSize formSize, ScreensAt at);

// What the idle counter does after idleMs without input, with an idle time
// of idleSeconds (not 0).
struct IdleStep {
    enum class Phase { Quiet, Countdown, Return };
    Phase phase = Phase::Quiet;
    int secondsLeft = 0;   // what the countdown shows
    qint64 nextCheckMs = 0; // when to look again; never under a second
};

// The countdown covers the last twenty seconds: time enough for a slow reader
// to see it and touch the screen. A shorter idle time counts down its last
// half at most, whole seconds, so that the screen under it stays usable
// for the rest.
inline constexpr int CountdownSeconds = 20;
int countdownSeconds(int idleSeconds);
inline constexpr qint64 ShortestCheckMs = 1000;

IdleStep idleStep(int idleSeconds, qint64 idleMs);

// What the kiosk does when the display it fills may have changed, judged from
// the display's device pixels and ratio when it started, what they are now
// (empty: no display at all), and whether it was gone meanwhile. The toolkit
// keeps its scale for the whole run, so a new fit means starting again.
enum class DisplayChange { Keep, Wait, StartAgain };
DisplayChange displayChange(QSize startedPixels, double startedRatio, QSize nowPixels, double nowRatio, bool goneMeanwhile);

// The countdown's letters on a window of windowHeight pixels: a twentieth of
// it, never under 22.
int countdownTextPixels(int windowHeight);

// Where the take-home code goes: in the display's room to the right of the
// largest screen, or below it; never over a screen. With the screens
// centred, on the side that leaves more; against the left edge, to the
// right; against the top edge, below.
struct TakeHomeRoom {
    QRect area;             // device pixels; empty where the screens leave none
    int captionHeight = 0;  // device pixels under the code kept for its caption
    int smallestModule = 4; // device pixels
    int largestVersion = 0; // 0: not even the smallest code fits
};

// A module is never under 4 device pixels, nor under two screen pixels, so
// that a phone reads it from the same distance on every display.
inline constexpr int SmallestModulePixels = 4;
// The caption's height, in screen pixels.
inline constexpr int TakeHomeCaptionHeight = 96;

TakeHomeRoom takeHomeRoom(QSize displayPixels, const KioskFit& fit, ScreensAt at = ScreensAt::Centre,
                          QSize largest = LargestScreen);

// How the kiosk fills a display that must leave room for a take-home code of
// codeVersion (0: no code): the screens centred at the full fit where the
// surround holds the code; else against one edge (left on a display wider
// than the screens, top on a narrower one), at the largest factor, not under
// 1, at which either edge leaves the room. Where none does, the full fit
// centred, and a room too small (room.largestVersion < codeVersion).
struct KioskPlan {
    KioskFit fit;
    ScreensAt at = ScreensAt::Centre;
    TakeHomeRoom room;
    bool fits = true; // the code of codeVersion has its room
};
KioskPlan planKiosk(QSize displayPixels, double displayRatio, int codeVersion, QSize largest = LargestScreen);

// What a code of `version` with its caption needs beside or below the
// screens at factor 1, in pixels.
QSize takeHomeNeeds(int version);

struct TakeHomePlace {
    QRect code;    // device pixels, the quiet zone included
    QRect caption; // device pixels, under the code
    int module = 0;
};

// A code of `version` in the room: modules as large as the room allows, of
// a whole number of device pixels; the code and its caption centred in the
// room. A null place where it does not fit.
TakeHomePlace placeTakeHome(const TakeHomeRoom& room, int version);

} // namespace app
