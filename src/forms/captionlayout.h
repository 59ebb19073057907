#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// Line layouts for captions whose runs of ordinary and full-width spaces are
// meant to shape the wrapped text. Toolkit word wrap lets such spaces hang
// past a line's end, which loses the intended look.
namespace impression {

// Width of a piece of text in the font that will draw it.
using Advance = std::function<double(QStringView)>;

// Ordinary or full-width (ideographic) space.
bool isCaptionSpace(QChar c);

// Spaces take room like letters and never hang: a long run of spaces fills the
// rest of a line, whole lines if need be, and pushes the next word down. A word
// that does not fit starts a new line; a word longer than a line breaks between
// letters. Trailing lines of spaces only are dropped, as nothing follows them.
QStringList fillLines(QStringView text, double width, const Advance& advance);

// One name a line: a leading run of spaces stays as the first line's indent,
// every later run of spaces ends a line, and a trailing run is dropped.
QStringList linesAtSpaceRuns(QStringView text);

} // namespace impression
