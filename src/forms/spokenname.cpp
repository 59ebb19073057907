#include "forms/spokenname.h"

namespace forms {

namespace {

// Kana, kanji, full-width forms and Japanese punctuation.
bool isWide(QChar c) { return c.unicode() >= 0x2E80; }

QString oneLine(const QString& text)
{
    const QString plain = text.simplified(); // the ideographic space is a space too
    QString line;
    line.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] == QLatin1Char(' ') && i > 0 && i + 1 < plain.size() && isWide(plain[i - 1])
            && isWide(plain[i + 1]))
            continue;
        line += plain[i];
    }
    return line;
}

} // namespace

QString spokenName(const QString& japanese, const QString& english)
{
    const QString first = oneLine(japanese), second = oneLine(english);
    if (first.isEmpty())
        return second;
    return second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

} // namespace forms
