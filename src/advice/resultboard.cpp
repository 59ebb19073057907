#include "advice/resultboard.h"

#include "advice/takehome.h"

#include <QLoggingCategory>

namespace advice {
namespace {
// Off unless asked for: which method's result came up, for whoever watches
// the counter from outside (a test driving the real program).
Q_LOGGING_CATEGORY(lcResults, "mirufone.results", QtInfoMsg)
} // namespace

void ResultBoard::show(const Result& result)
{
    if (current_ == result)
        return;
    current_ = result;
    qCDebug(lcResults, "result on show: %s", qUtf8Printable(methodKey(result.method)));
    emit shown(result);
}

void ResultBoard::clear()
{
    if (!current_)
        return;
    current_.reset();
    emit cleared();
}

QString withoutLeadingNumber(const QString& text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits) >= QLatin1Char('0') && text.at(digits) <= QLatin1Char('9'))
        ++digits;
    qsizetype rest = digits;
    while (rest < text.size() && (text.at(rest) == QLatin1Char(' ') || text.at(rest) == QChar(0x3000)))
        ++rest;
    if (digits == 0 || rest == digits || rest == text.size())
        return text;
    return text.mid(rest);
}

} // namespace advice
