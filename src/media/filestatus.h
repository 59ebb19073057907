#pragma once

#include <QLoggingCategory>
#include <QString>

namespace media {

// Why a data file was not used, or was used only in part. Screens behave the
// same whatever the reason; the reason is for the log and the data checker.
enum class FileProblem {
    None,       // read as it is
    Missing,    // found in no data folder
    NotAFile,   // a folder, a pipe or a device under the file's name
    Unreadable, // there, but it cannot be opened
    Empty,      // opened, but it holds no record
    TooLong,    // larger than a data file can be: only its start was read
};

// True when the file was read, whole or in part.
constexpr bool wasRead(FileProblem problem)
{
    return problem == FileProblem::None || problem == FileProblem::TooLong;
}

// What became of a data file: true when it was read, whole or in part, and
// the reason when it was not, in the manner of std::expected.
struct FileStatus {
    FileProblem problem = FileProblem::None;
    explicit operator bool() const { return wasRead(problem); }
};

// What a loader read and what became of its file. `value` holds what a load
// that reads nothing answers when the file was not read.
template <class T>
struct Loaded {
    T value{};
    FileProblem problem = FileProblem::None;
    explicit operator bool() const { return wasRead(problem); }
};

// One short English phrase for the log: the reason and what became of the
// file ("missing, not used").
QString describe(FileProblem problem);

} // namespace media

// Data files that were ignored or read only in part, and why.
Q_DECLARE_LOGGING_CATEGORY(lcDataFiles)
