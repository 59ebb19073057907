/*
 * Breaks caption text into lines for a given width, measuring each candidate line with a
 * caller-given Advance function. wrapCaption splits at line breaks, then walks the text as
 * alternating runs of blanks and stretches of words. At each breaking run it decides whether the
 * run stays on the line or the line ends. It then hands the stretch to wrapInto, which fills lines
 * greedily at QTextBoundaryFinder line breaks and splits pieces too long for a line letter by
 * letter. Both share the open line through a QString reference, so a stretch continues where the
 * previous one stopped. fillLines counts spaces as letters; linesAtSpaceRuns splits at every run
 * without measuring.
 */
#include "forms/captionlayout.h"

#include <QTextBoundaryFinder>

namespace forms {

bool isCaptionSpace(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

namespace {

bool blank(QStringView line)
{
    for (QChar c : line)
        if (!isCaptionSpace(c))
            return false;
    return true;
}

// A run of blanks that is meant to end a line.
bool breakingRun(QStringView run)
{
    // A single ordinary space does not break. Two spaces of any kind break, and so does a lone
    // full-width space.
    return run.size() >= 2 || run.contains(QChar(0x3000));
}

QStringView withoutTrailingBlanks(QStringView s)
{
    while (!s.isEmpty() && isCaptionSpace(s.back()))
        s.chop(1);
    return s;
}

// Greedy wrapping of text without breaking runs onto the lines, the last of
// which stays open for what follows.
void wrapInto(QStringList& lines, QString& line, QStringView text, double width, const Advance& advance)
{
    const auto fits = [&](QStringView more) {
        // Fit is measured without trailing blanks, matching how lines are stored, so a blank at
        // the line's end never forces a break.
        return advance(withoutTrailingBlanks(QString(line).append(more))) <= width;
    };
    const auto newLine = [&] {
        lines << withoutTrailingBlanks(line).toString();
        line.clear();
    };
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.data(), int(text.size()));
    qsizetype start = 0;
    while (start < text.size()) {
        breaks.setPosition(int(start));
        qsizetype end = breaks.toNextBoundary();
        // toNextBoundary returns -1 when no boundary follows. Taking the rest of the text then
        // keeps start moving forward.
        if (end <= start || end > text.size())
            end = text.size();
        const QStringView piece = text.sliced(start, end - start);
        // A line that holds only blanks is not closed, so an oversized piece begins there rather
        // than leaving an empty line.
        if (!fits(piece) && !withoutTrailingBlanks(line).isEmpty())
            newLine();
        if (fits(piece)) {
            line += piece;
        } else {
            // Longer than a line: broken between letters, keeping surrogate
            // pairs whole.
            for (qsizetype i = 0; i < piece.size();) {
                // A high surrogate at the very end of the piece is taken alone.
                const qsizetype n = (piece[i].isHighSurrogate() && i + 1 < piece.size()) ? 2 : 1;
                const QStringView letter = piece.sliced(i, n);
                // A letter wider than the whole width is still placed on its own line, so every
                // letter lands and the loop advances.
                if (!fits(letter) && !withoutTrailingBlanks(line).isEmpty())
                    newLine();
                line += letter;
                i += n;
            }
        }
        start = end;
    }
}

} // namespace

QStringList wrapCaption(QStringView text, double width, const Advance& advance)
{
    // A line break in the text ends a line wherever it stands.
    if (const qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0) {
        // Consecutive line breaks give no empty line: for "a\n\nb" the middle part is empty and
        // wraps to nothing, so the result is ["a", "b"].
        QStringList lines = wrapCaption(text.first(at), width, advance);
        return lines + wrapCaption(text.sliced(at + 1), width, advance);
    }
    QStringList lines;
    QString line;
    qsizetype i = 0;
    while (i < text.size()) {
        // A run of blanks, then the text up to the next run that breaks.
        const bool atStart = i == 0;
        qsizetype runEnd = i;
        while (runEnd < text.size() && isCaptionSpace(text[runEnd]))
            ++runEnd;
        const QStringView run = text.sliced(i, runEnd - i);
        qsizetype end = runEnd;
        // Single ordinary spaces are taken into the stretch, so they wrap as word gaps; the scan
        // stops only at a breaking run.
        while (end < text.size()) {
            if (!isCaptionSpace(text[end])) {
                ++end;
                continue;
            }
            qsizetype next = end;
            while (next < text.size() && isCaptionSpace(text[next]))
                ++next;
            if (breakingRun(text.sliced(end, next - end)))
                break;
            end = next;
        }
        const QStringView words = text.sliced(runEnd, end - runEnd);
        i = end;
        // Text that ends in blanks, or holds only blanks, stops here; blanks-only text yields an
        // empty list.
        if (words.isEmpty())
            break; // a trailing run
        if (atStart) {
            line += run; // the first line's indent
        } else if (!breakingRun(run)) {
            line += run;
        } else if (advance(QString(line).append(run).append(words)) <= width) {
            line += run;
        } else if (!line.isEmpty()) {
            lines << withoutTrailingBlanks(line).toString();
            line.clear();
        }
        wrapInto(lines, line, words, width, advance);
    }
    // The line that wrapInto left open is kept only if it holds more than blanks.
    if (!withoutTrailingBlanks(line).isEmpty())
        lines << withoutTrailingBlanks(line).toString();
    return lines;
}

QStringList fillLines(QStringView text, double width, const Advance& advance)
{
    QStringList lines;
    QString line;
    const auto fits = [&](QStringView more) { return advance(QString(line).append(more)) <= width; };
    const auto newLine = [&] {
        lines << line;
        line.clear();
    };

    qsizetype i = 0;
    while (i < text.size()) {
        if (isCaptionSpace(text[i])) {
            // A space that does not fit opens the next line, which it then starts.
            if (!line.isEmpty() && !fits(text.sliced(i, 1)))
                newLine();
            line += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !isCaptionSpace(text[end]))
            ++end;
        const QStringView word = text.sliced(i, end - i);
        // The line breaks before the word only if the word would fit on a line of its own; a
        // longer word continues on the current line and breaks between letters below.
        if (!fits(word) && !line.isEmpty() && advance(word) <= width)
            newLine();
        for (QChar c : word) {
            // Splits at each QChar, so a word with no room at all still places one letter per
            // line.
            if (!line.isEmpty() && !fits(QStringView(&c, 1)))
                newLine();
            line += c;
        }
        i = end;
    }
    if (!line.isEmpty())
        lines << line;
    // Empty or all-blank text yields an empty list.
    while (!lines.isEmpty() && blank(lines.last()))
        lines.removeLast();
    return lines;
}

QStringList linesAtSpaceRuns(QStringView text)
{
    QStringList lines;
    qsizetype i = 0;
    qsizetype start = 0; // the first line keeps its leading spaces
    while (i < text.size() && isCaptionSpace(text[i]))
        ++i;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && !isCaptionSpace(text[end]))
            ++end;
        // The first line starts at index 0 and keeps its indent. For "  ab cd  " the lines are "
        // ab" and "cd", and the trailing run is dropped.
        lines << text.sliced(start, end - start).toString();
        i = end;
        while (i < text.size() && isCaptionSpace(text[i]))
            ++i;
        start = i;
    }
    return lines;
}

} // namespace forms
