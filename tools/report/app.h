#pragma once

// The report program from its arguments to its exit status, kept out of
// main() so that main() stays one line.
namespace report {

int runReport(int argc, char* argv[]);

} // namespace report
