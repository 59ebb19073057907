/*
 * Turns each FileProblem into the short English phrase that Installation::report writes to the
 * lcDataFiles category, which is defined here for the whole program.
 */
#include "media/filestatus.h"

Q_LOGGING_CATEGORY(lcDataFiles, "mirufone.datafiles")

namespace media {

QString describe(FileProblem problem)
{
    switch (problem) {
    case FileProblem::None:
        return QStringLiteral("read");
    case FileProblem::Missing:
        return QStringLiteral("missing, not used");
    case FileProblem::NotAFile:
        return QStringLiteral("not a file, not used");
    case FileProblem::Unreadable:
        return QStringLiteral("unreadable, not used");
    case FileProblem::Empty:
        return QStringLiteral("empty, not used");
    case FileProblem::TooLong:
        return QStringLiteral("too long, only its start was read");
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; the phrase is
    // then empty.
    return {};
}

} // namespace media
