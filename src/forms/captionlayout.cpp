#include "impression/captionlayout.h"

namespace impression {

bool isCaptionSpace(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

namespace {

bool blank(QStringView line)
{
    for (QChar c : line)
        if (!isCaptionSpace(c))
            return false;
    return true;
}

} // namespace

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
        if (!fits(word) && !line.isEmpty() && advance(word) <= width)
            newLine();
        for (QChar c : word) {
            if (!line.isEmpty() && !fits(QStringView(&c, 1)))
                newLine();
            line += c;
        }
        i = end;
    }
    if (!line.isEmpty())
        lines << line;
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
        lines << text.sliced(start, end - start).toString();
        i = end;
        while (i < text.size() && isCaptionSpace(text[i]))
            ++i;
        start = i;
    }
    return lines;
}

} // namespace impression
