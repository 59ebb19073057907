/*
 * Turns a result on show into the text a visitor takes home and the QR code segments that carry
 * it. qrSegments encodes text as code page 932 and splits it into Byte and Kanji runs; qrBits,
 * qrDataBits and qrVersionFor then find the smallest version at level M that holds them.
 * takeHomeText builds an address from a URL template or plain text, and falls back to a shorter
 * form when the full one fits no version up to the given largest. checkTemplate and
 * unknownPlaceholder vet a template before use.
 */
#include "advice/takehome.h"

#include "media/cp932.h"

#include <QUrl>
#include <algorithm>
#include <iterator>
#include <array>

namespace advice {
namespace {

// Data codewords of versions 1 to 40 at error correction level M.
constexpr std::array<int, QrLargestVersion> DataCodewordsM = {
    16,   28,   44,   64,   86,   108,  124,  154,  182,  216,  254,  290,  334,  365,
    415,  453,  507,  563,  627,  669,  714,  782,  860,  914,  1000, 1062, 1128, 1193,
    1267, 1373, 1455, 1541, 1631, 1725, 1812, 1914, 1992, 2102, 2216, 2334};

// Width of a segment's character count field, in three version bands (1 to 9, 10 to 26, 27 to 40);
// a Kanji segment at version 12 gets 10 bits.
int countBits(QrSegment::Mode mode, int version)
{
    const int band = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    constexpr int byteBits[] = {8, 16, 16};
    constexpr int kanjiBits[] = {8, 10, 12};
    return mode == QrSegment::Mode::Byte ? byteBits[band] : kanjiBits[band];
}

// A lead byte starts a two-byte code page 932 character; qrSegments takes the pair only when a
// second byte follows.
bool isLeadByte(quint8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The double-byte codes that the Kanji mode takes.
bool kanjiModeCode(int code) { return (code >= 0x8140 && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEBBF); }

QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

QString baseLine(const Base& base, bool withName)
{
    return withName && !base.name.isEmpty() ? twoDigits(base.number) + QLatin1Char(' ') + base.name
                                            : twoDigits(base.number);
}

// The bases as the screen shows them: one to a line, or the blend's mix of
// the first two with the third beside it.
QString basesText(const Result& result, bool withNames)
{
    QStringList shown;
    for (const Base& base : result.bases)
        shown << baseLine(base, withNames);
    // Three blend bases read "01 A + 02 B (+ 03 C)"; a blend of any other count is only joined by
    // plus signs.
    if (result.method == Method::Blend && shown.size() == 3)
        return shown[0] + QStringLiteral(" + ") + shown[1] + QStringLiteral(" (+ ") + shown[2] + QLatin1Char(')');
    if (result.method == Method::Blend)
        return shown.join(QStringLiteral(" + "));
    // With names, one base to a line; bare numbers share a line, separated by spaces.
    return shown.join(withNames ? QStringLiteral("\n") : QStringLiteral(" "));
}

QString joinLines(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept << part;
    return kept.join(QLatin1Char('\n'));
}

// Percent-encodes every UTF-8 byte except unreserved characters, so a filled value is ASCII; a
// comma becomes %2C.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

TakeHomeText asAddress(const QString& address, int largestVersion)
{
    TakeHomeText out;
    out.text = address;
    // The whole address is one Byte segment of its Latin-1 bytes; version stays 0 when it fits no
    // version up to largestVersion.
    out.segments = {QrSegment{QrSegment::Mode::Byte, address.toLatin1()}};
    out.version = qrVersionFor(out.segments, largestVersion);
    return out;
}

TakeHomeText asText(const QString& text, int largestVersion)
{
    TakeHomeText out;
    out.text = text;
    out.segments = qrSegments(text);
    out.version = qrVersionFor(out.segments, largestVersion);
    return out;
}

} // namespace

QList<QrSegment> qrSegments(QStringView text)
{
    const QByteArray bytes = cp932::encode(text);
    QList<QrSegment> segments;
    // Appends to the last segment while the mode stays the same, so two Kanji characters then "A"
    // give a 4-byte Kanji segment and a 1-byte Byte one.
    auto add = [&segments](QrSegment::Mode mode, QByteArrayView piece) {
        if (segments.isEmpty() || segments.constLast().mode != mode)
            segments.append(QrSegment{mode, {}});
        segments.last().bytes.append(piece);
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = quint8(bytes[i]);
        // A lead byte as the last byte has no partner and goes alone into Byte mode.
        if (isLeadByte(lead) && i + 1 < bytes.size()) {
            const int code = lead << 8 | quint8(bytes[i + 1]);
            // A two-byte code outside the Kanji ranges still stays together, as two bytes of a
            // Byte segment.
            add(kanjiModeCode(code) ? QrSegment::Mode::Kanji : QrSegment::Mode::Byte, QByteArrayView(bytes).sliced(i, 2));
            i += 2;
        } else {
            add(QrSegment::Mode::Byte, QByteArrayView(bytes).sliced(i, 1));
            ++i;
        }
    }
    return segments;
}

int qrBits(const QList<QrSegment>& segments, int version)
{
    if (version < 1 || version > QrLargestVersion)
        return 0;
    int bits = 0;
    for (const QrSegment& segment : segments) {
        const int count = int(segment.mode == QrSegment::Mode::Kanji ? segment.bytes.size() / 2 : segment.bytes.size());
        // Each segment costs a 4-bit mode indicator, its count field, and 13 bits per Kanji
        // character or 8 per byte: 10 bytes at version 1 take 4 + 8 + 80 = 92 bits.
        bits += 4 + countBits(segment.mode, version) + count * (segment.mode == QrSegment::Mode::Kanji ? 13 : 8);
    }
    return bits;
}

int qrDataBits(int version)
{
    // Data capacity in bits at level M: version 1 holds 16 codewords, so 128 bits.
    return version < 1 || version > QrLargestVersion ? 0 : DataCodewordsM[version - 1] * 8;
}

// Tries versions upward from 1 and returns the first that fits, or 0 if none up to the smaller of
// largestVersion and 40 does; an empty list fits version 1.
int qrVersionFor(const QList<QrSegment>& segments, int largestVersion)
{
    for (int version = 1; version <= std::min(largestVersion, QrLargestVersion); ++version) {
        // A segment's count has to fit its count field too.
        const bool countsFit = std::all_of(segments.begin(), segments.end(), [version](const QrSegment& s) {
            const qsizetype count = s.mode == QrSegment::Mode::Kanji ? s.bytes.size() / 2 : s.bytes.size();
            // The count must be below 2 to the field width: a Byte segment of 256 bytes needs
            // version 10 or more, where the field has 16 bits.
            return count < (qsizetype(1) << countBits(s.mode, version));
        });
        if (countsFit && qrBits(segments, version) <= qrDataBits(version))
            return version;
    }
    return 0;
}

namespace {

// Each method's name as its screen shows it, and its key in an address.
struct MethodWords {
    const char16_t* name;
    const char* key;
};

MethodWords methodWords(Method method)
{
    switch (method) {
    case Method::Questionnaire:
        return {u"性格とかおり", "questionnaire"};
    case Method::Impression:
        return {u"キャラクターによる選択", "impression"};
    case Method::Lucky:
        return {u"ラッキーフレグランス", "lucky"};
    case Method::Blend:
        return {u"おすすめの配合", "blend"};
    }
    return {u"", ""};
}

} // namespace

QString methodName(Method method) { return QString::fromUtf16(methodWords(method).name); }

QString methodKey(Method method) { return QString::fromLatin1(methodWords(method).key); }

QString plainText(const Result& result)
{
    // The fullest form: method name, bases with names one to a line, then each perfume on its own
    // line; empty parts leave no blank lines.
    return joinLines({methodName(result.method), basesText(result, true), result.perfumes.join(QLatin1Char('\n'))});
}

QString baseNumbersText(const Result& result)
{
    // The fallback when the full text fits no allowed version: method name and bare two-digit
    // numbers only.
    return joinLines({methodName(result.method), basesText(result, false)});
}

namespace {
const QString Placeholders[] = {QStringLiteral("{method}"), QStringLiteral("{bases}"), QStringLiteral("{perfumes}")};
} // namespace

// Answers the first brace text that begins no known placeholder, "}" for a stray closing brace, or
// an empty string when every brace belongs to one: "x{base}y" gives "{base}".
QString unknownPlaceholder(const QString& urlTemplate)
{
    for (qsizetype i = 0; i < urlTemplate.size();) {
        const QChar c = urlTemplate.at(i);
        if (c != QLatin1Char('{') && c != QLatin1Char('}')) {
            ++i;
            continue;
        }
        const QStringView rest = QStringView(urlTemplate).sliced(i);
        const auto known = std::find_if(std::begin(Placeholders), std::end(Placeholders),
                                        [rest](const QString& name) { return rest.startsWith(name); });
        if (known != std::end(Placeholders)) {
            i += known->size();
            continue;
        }
        if (c == QLatin1Char('}'))
            return QStringLiteral("}");
        const qsizetype close = urlTemplate.indexOf(QLatin1Char('}'), i + 1);
        const qsizetype open = urlTemplate.indexOf(QLatin1Char('{'), i + 1);
        // Up to its closing brace, unless another opens first: "{bases" in "{bases{method}".
        const qsizetype end = close < 0 || (open >= 0 && open < close) ? (open < 0 ? urlTemplate.size() : open) : close + 1;
        return urlTemplate.mid(i, end - i);
    }
    return {};
}

QString placeholderNames() { return QStringLiteral("{bases}, {perfumes} and {method}"); }

QString fillTemplate(const QString& urlTemplate, const Result& result, bool withPerfumes)
{
    // Base numbers are joined by commas without padding: bases 2, 15 and 24 fill {bases} as
    // "2%2C15%2C24".
    QStringList numbers;
    for (const Base& base : result.bases)
        numbers << QString::number(base.number);
    QString out = urlTemplate;
    // One pass, so that a filling that holds a placeholder's name stays as it is.
    const QString names[] = {QStringLiteral("{method}"), QStringLiteral("{bases}"), QStringLiteral("{perfumes}")};
    const QString values[] = {encoded(methodKey(result.method)), encoded(numbers.join(QLatin1Char(','))),
                              withPerfumes ? encoded(result.perfumes.join(QLatin1Char('\n'))) : QString()};
    QString filled;
    for (qsizetype i = 0; i < out.size();) {
        bool replaced = false;
        for (int n = 0; n < 3; ++n) {
            if (QStringView(out).sliced(i).startsWith(names[n])) {
                filled += values[n];
                i += names[n].size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            filled += out.at(i++);
    }
    return filled;
}

// An address falls back to one without perfumes, plain text to method and numbers; the fallback is
// returned even when its version is also 0.
TakeHomeText takeHomeText(const Result& result, const QString& urlTemplate, int largestVersion)
{
    if (!urlTemplate.isEmpty()) {
        TakeHomeText whole = asAddress(fillTemplate(urlTemplate, result, true), largestVersion);
        return whole.version ? whole : asAddress(fillTemplate(urlTemplate, result, false), largestVersion);
    }
    TakeHomeText whole = asText(plainText(result), largestVersion);
    return whole.version ? whole : asText(baseNumbersText(result), largestVersion);
}

QString checkTemplate(const QString& urlTemplate)
{
    // Control characters, space, DEL and anything beyond ASCII are refused.
    for (const QChar c : urlTemplate)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return QStringLiteral("takes a web address of printable ASCII without spaces (percent-encode the rest)");
    const QString lower = urlTemplate.toLower();
    for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("https://")})
        if (lower.startsWith(scheme) && lower.size() > scheme.size() && lower.at(scheme.size()) != QLatin1Char('/'))
            return {};
    return QStringLiteral("takes an http:// or https:// address");
}

// The version needed for every method with three bases numbered 24 or with one, without perfumes;
// these are the longest of the shortest forms takeHomeText can fall back to.
int versionNeeded(const QString& urlTemplate)
{
    // The longest shortest forms: three two-digit bases, or one with a
    // method of the longest name.
    const QList<Base> three = {{24, {}}, {24, {}}, {24, {}}};
    int needed = 0;
    for (const Method method : {Method::Questionnaire, Method::Impression, Method::Lucky, Method::Blend}) {
        for (const QList<Base>& bases : {three, QList<Base>{{24, {}}}}) {
            const Result longest{method, bases, {}};
            const int version = urlTemplate.isEmpty()
                                    ? qrVersionFor(qrSegments(baseNumbersText(longest)), QrLargestVersion)
                                    : asAddress(fillTemplate(urlTemplate, longest, false), QrLargestVersion).version;
            // One form that fits nowhere makes the whole answer 0, not the largest version of the
            // rest.
            if (version == 0)
                return 0;
            needed = std::max(needed, version);
        }
    }
    return needed;
}

} // namespace advice
