// mirufone-report STORE [--from DATE] [--to DATE] [--counter NAME] [--out FILE.html|FILE.pdf]:
// counts the visit records of a store and prints them, and writes them as a
// page with charts. Exit status: 0 done (an empty period included), 1 the
// store cannot be read or the page not written, 2 usage error.

#include "app.h"

int main(int argc, char* argv[]) { return report::runReport(argc, argv); }
