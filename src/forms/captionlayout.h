#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// Line layouts for captions whose runs of ordinary and full-width spaces are
// meant to shape the wrapped text. Toolkit word wrap lets such spaces hang
// past a line's end, which loses the intended look.
namespace forms {

// Width of a piece of text in the font that will draw it.
using Advance = std::function<double(QStringView)>;

// Ordinary or full-width (ideographic) space.
bool isCaptionSpace(QChar c);

// The wrapping of every caption and label: a run of two or more blanks, or
// one holding a full-width space, ends the line unless the run and the text
// after it fit whole on it; such a run is not drawn where it ends a line. A
// leading run indents the first line, a trailing run is dropped. Between the
// runs the text wraps as usual: at blanks and where Japanese text may break,
// between letters where a word is longer than a line. Lines carry no
// trailing blanks. A line break character always ends a line.
QStringList wrapCaption(QStringView text, double width, const Advance& advance);

// Spaces take room like letters and never hang: a long run of spaces fills the
// rest of a line, whole lines if need be, and pushes the next word down. A word
// that does not fit starts a new line; a word longer than a line breaks between
// letters. Trailing lines of spaces only are dropped, as nothing follows them.
QStringList fillLines(QStringView text, double width, const Advance& advance);

// One name a line: a leading run of spaces stays as the first line's indent,
// every later run of spaces ends a line, and a trailing run is dropped.
QStringList linesAtSpaceRuns(QStringView text);

} // namespace forms
