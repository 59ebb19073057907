/*
 * Turns the report's arguments into Options, or into a refusal with its reason. parseArguments
 * walks the list once. A bare word, or any word after --, is the single store. Each of --from,
 * --to, --counter and --out may appear once, as --name VALUE or --name=VALUE. A -h or --help met
 * before any refusal ends parsing with help. Dates must be strict YYYY-MM-DD, and any value echoed
 * in a refusal passes through usage::blankPassword first.
 */
#include "options.h"

#include "usage/password.h"

#include <QRegularExpression>

namespace report {

namespace {

std::optional<QDate> parseDate(const QString& text)
{
    // Exactly YYYY-MM-DD: the visits' own form, compared as text.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern rejects a month or day written without its leading zero; QDate then rejects a
    // well-shaped but impossible day such as the 30th of February.
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

ParsedOptions refuse(const QString& why)
{
    ParsedOptions r;
    r.problem = why;
    return r;
}

} // namespace

QString usageLine()
{
    return QStringLiteral(
        "usage: mirufone-report STORE [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--counter NAME] "
        "[--out FILE.html|FILE.pdf]");
}

PageKind pageKindOf(const QString& fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")))
        return PageKind::Html;
    if (lower.endsWith(QLatin1String(".pdf")))
        return PageKind::Pdf;
    return PageKind::None;
}

ParsedOptions parseArguments(const QStringList& args)
{
    Options o;
    bool haveStore = false;
    bool haveFrom = false, haveTo = false, haveCounter = false, haveOut = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == QLatin1String("-h") || arg == QLatin1String("--help"))) {
            ParsedOptions r;
            r.help = true;
            return r;
        }
        // A lone - is taken as a store name, not as an option.
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            if (haveStore)
                return refuse(QStringLiteral("more than one store: ") + usage::blankPassword(arg));
            if (arg.isEmpty())
                return refuse(QStringLiteral("empty store"));
            o.store = arg;
            haveStore = true;
            continue;
        }
        // --name VALUE or --name=VALUE
        QString name = arg;
        QString value;
        bool inlineValue = false;
        // eq > 0 keeps a leading = from splitting; the split is at the first =, so --out=a=b.pdf
        // gives --out with the value a=b.pdf.
        const qsizetype eq = arg.indexOf(u'=');
        if (eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            inlineValue = true;
        }
        bool* seen = nullptr;
        if (name == QLatin1String("--from"))
            seen = &haveFrom;
        else if (name == QLatin1String("--to"))
            seen = &haveTo;
        else if (name == QLatin1String("--counter"))
            seen = &haveCounter;
        else if (name == QLatin1String("--out"))
            seen = &haveOut;
        else
            return refuse(QStringLiteral("unknown option ") + usage::blankPassword(name));
        // seen points at the flag of the option just matched, so one check catches a repeat of any
        // of the four.
        if (*seen)
            return refuse(name + QStringLiteral(" given twice"));
        *seen = true;
        // The next argument is taken as the value even when it starts with -, so --counter -x
        // names the counter -x.
        if (!inlineValue) {
            if (i + 1 >= args.size())
                return refuse(name + QStringLiteral(" needs a value"));
            value = args.at(++i);
        }
        if (name == QLatin1String("--from") || name == QLatin1String("--to")) {
            const std::optional<QDate> date = parseDate(value);
            if (!date)
                return refuse(name + QStringLiteral(" takes a date YYYY-MM-DD, not ") + usage::blankPassword(value));
            (name == QLatin1String("--from") ? o.from : o.to) = *date;
        } else if (name == QLatin1String("--counter")) {
            if (value.isEmpty())
                return refuse(QStringLiteral("--counter needs a name"));
            o.counter = value;
        } else {
            // The file ending decides both the path and whether HTML or PDF is written.
            o.page = pageKindOf(value);
            if (o.page == PageKind::None)
                return refuse(QStringLiteral("--out takes a file ending in .html or .pdf, not ") + usage::blankPassword(value));
            o.out = value;
        }
    }
    if (!haveStore)
        return refuse(QStringLiteral("no store given"));
    // Equal dates are allowed and give a single day; the order is checked only when both ends were
    // given.
    if (o.from.isValid() && o.to.isValid() && o.from > o.to)
        return refuse(QStringLiteral("--from is after --to"));
    ParsedOptions r;
    r.options = o;
    return r;
}

} // namespace report
