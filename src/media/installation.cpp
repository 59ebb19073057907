/*
 * Remembers the last problem reported for each file name and logs a warning only when it changes
 * to something other than None.
 */
#include "media/installation.h"

namespace media {

void Installation::report(const QString& fileName, FileProblem problem)
{
    const auto it = reported_.constFind(fileName);
    if (it != reported_.constEnd() && *it == problem)
        return;
    reported_.insert(fileName, problem);
    if (problem != FileProblem::None)
        qCWarning(lcDataFiles).noquote() << fileName + QStringLiteral(": ") + describe(problem);
}

} // namespace media
