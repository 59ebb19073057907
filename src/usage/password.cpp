/*
 * Replaces passwords in a store address with *** by scanning the text rather than parsing it, so
 * an address that no parser accepts is still blanked. The first scheme found anywhere in the text
 * marks where the user part starts. After that point, the user part up to the last '@' and every
 * option whose name holds "password" are blanked. The option scan runs on the text after the user
 * part has been blanked, and its replacements are applied from the end backwards so that recorded
 * offsets stay valid.
 */
#include "usage/password.h"

#include <QRegularExpression>
#include <QUrl>

namespace usage {

QString blankPassword(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("[a-z][a-z0-9+.-]*://|postgres(?:ql)?:/*"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = scheme.match(text);
    if (!found.hasMatch())
        return text;
    const QString blank = QStringLiteral("***");
    QString out = text;
    const qsizetype from = found.capturedEnd();

    // user:password@host: the host comes after the last '@', since a
    // password may hold '@', '/', '?' or '#' written as they are.
    const qsizetype at = out.lastIndexOf(QLatin1Char('@'));
    // With no '@' after the scheme there is no user part, so nothing is blanked here.
    if (at > from) {
        for (qsizetype i = from; i < at; ++i) {
            // A plain ':' is one character wide and an encoded "%3a", in either case, is three;
            // any other character is zero, meaning not a separator.
            const qsizetype width = out.at(i) == QLatin1Char(':') ? 1
                : out.mid(i, 3).compare(QLatin1String("%3a"), Qt::CaseInsensitive) == 0 ? 3
                                                                                         : 0;
            if (width > 0) {
                out.replace(i + width, at - i - width, blank);
                break;
            }
        }
    }

    // ?password=... and its kin, the name as libpq would decode it.
    static const QRegularExpression option(QStringLiteral("[?&]([^=&]*)=([^&]*)"));
    QList<std::pair<qsizetype, qsizetype>> values;
    for (auto it = option.globalMatch(out, from); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The name is percent-decoded before the test, so a name written with encoded letters is
        // caught as well.
        const QString name = QUrl::fromPercentEncoding(m.captured(1).toUtf8());
        if (name.contains(QLatin1String("password"), Qt::CaseInsensitive) && m.capturedLength(2) > 0)
            values.append({m.capturedStart(2), m.capturedLength(2)});
    }
    // Going backwards, each replacement changes only text after the offsets still waiting, so
    // those offsets stay valid.
    for (auto it = values.crbegin(); it != values.crend(); ++it)
        out.replace(it->first, it->second, blank);
    return out;
}

} // namespace usage
