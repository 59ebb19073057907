#pragma once

// Start-up probes: each runs in a fresh process, shows its first window and,
// at that window's first paint, prints its peak resident memory in KiB and ends.
int runMenuProbe(int argc, char* argv[]);
int runReferenceProbe(int argc, char* argv[]);
// The same two full screen on the display that QT_QPA_PLATFORM describes:
// the menu in kiosk mode, started as the program starts it, and the reference.
int runKioskMenuProbe(int argc, char* argv[]);
int runFullScreenReferenceProbe(int argc, char* argv[]);

// Resident memory of this process in KiB: now, and the peak so far (0 where
// the system does not tell).
long residentKiB();
long peakResidentKiB();
