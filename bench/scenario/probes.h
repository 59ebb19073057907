#pragma once

#include <QByteArray>

// Start-up probes: each runs in a fresh process, shows its first window and
// ends once it is shown, printing one line: its peak resident memory in KiB;
// where the benchmark passed the time it started the process
// (ProbeStartVariable), also the milliseconds from then, whether the window
// was confirmed on the display, and the window's size in device pixels.
// ProbeUntilVariable says when a window counts as shown:
//   (unset)  at its first paint;
//   display  once its first paint is on the X server and reads back as the
//            window renders itself (see probes.cpp);
//   hold     never: the probe lives ProbeHoldVariable milliseconds from its
//            start and prints its peak memory then.
// With MIRUFONE_SCENARIO_TRACE set, a display probe tells each check on its
// standard error; MIRUFONE_SCENARIO_DUMP=PREFIX saves both pictures of each.
inline constexpr char ProbeStartVariable[] = "MIRUFONE_PROBE_START_NS";
inline constexpr char ProbeUntilVariable[] = "MIRUFONE_PROBE_UNTIL";
inline constexpr char ProbeHoldVariable[] = "MIRUFONE_PROBE_HOLD_MS";

// The program's runs leave out the settings named here (comma-separated):
//   fonts      the display probe closes with empty fonts (app::StartTuning)
inline constexpr char WithoutVariable[] = "MIRUFONE_SCENARIO_WITHOUT";
bool without(const char* setting);

// Nanoseconds on the steady clock that every process on the machine shares.
qint64 steadyNs();

// The desk menu as main() starts it, and the reference of thirty plain
// controls in a 792 x 573 window.
int runMenuProbe(int argc, char* argv[]);
int runReferenceProbe(int argc, char* argv[]);
// The program exactly as main() starts it with --kiosk, and the reference
// shown full screen, on the display that QT_QPA_PLATFORM describes.
int runKioskMenuProbe(int argc, char* argv[]);
int runFullScreenReferenceProbe(int argc, char* argv[]);
// For a probe under a Wayland compositor: waits for a line on the standard
// input (the benchmark's go, once the compositor's output has its size),
// then becomes the probe argv[2] on Wayland, timed from that moment.
int runAfterGo(int argc, char* argv[]);

// Resident memory of this process in KiB: now, and the peak so far (0 where
// the system does not tell).
long residentKiB();
long peakResidentKiB();
