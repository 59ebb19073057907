/*
 * Checks the advice module's take-home output. It covers the plain and numbers-only texts for each
 * method, the fallback to the shorter text when the QR room runs short, web-address templates
 * filled with percent encoding and their validation, how text splits into QR Byte and Kanji
 * segments, what each version holds, and ResultBoard's signals. The fixed Results at the top feed
 * most tests, and their three fields are used as method, numbered bases and perfume names.
 * Expectations are literal strings and byte arrays, so any change in formatting or encoding fails
 * a comparison.
 */
#include "advice/resultboard.h"
#include "advice/takehome.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace advice;
using Mode = QrSegment::Mode;

namespace {

// Three bases and three perfumes give the fullest text; this is also the case that overflows a
// smaller QR version below.
const Result Questionnaire{Method::Questionnaire,
                           {{1, QStringLiteral("ルミナーレ")}, {14, QStringLiteral("フェリータ")}, {2, QStringLiteral("ソフィエル")}},
                           {QStringLiteral("E.D. Givenchy"), QStringLiteral("CK-One"), QStringLiteral("Pleasures")}};
// Impression is tried with a base alone and, in the next fixture, with a perfume alone.
const Result ImpressionBase{Method::Impression, {{14, QStringLiteral("フェリータ")}}, {}};
const Result ImpressionPerfume{Method::Impression, {}, {QStringLiteral("Les Belles de Ricci")}};
const Result Lucky{Method::Lucky, {{7, QStringLiteral("フルーネア")}}, {}};
// Blend's third base is printed in parentheses, and its perfume's comma must be percent-encoded in
// an address.
const Result Blend{Method::Blend,
                   {{12, QStringLiteral("ヴェリーナ")}, {23, QStringLiteral("ノワゼル")}, {16, QStringLiteral("ミレーナ")}},
                   {QStringLiteral("Chanel No,5")}};

// Builds raw bytes from ints, so values above 0x7F can be listed without narrowing errors in a
// braced list.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

// Base numbers are zero-padded to two digits in text (7 gives 07). Perfumes appear only in the
// whole text, so a perfume-only result's numbers text is just its heading.
TEST(TakeHomeText, PlainTextAndBaseNumbersAloneForEveryMethod)
{
    struct Case { const Result* result; const char16_t* whole; const char16_t* numbers; };
    const Case cases[] = {
        {&Questionnaire, u"性格とかおり\n01 ルミナーレ\n14 フェリータ\n02 ソフィエル\nE.D. Givenchy\nCK-One\nPleasures",
         u"性格とかおり\n01 14 02"},
        {&ImpressionBase, u"キャラクターによる選択\n14 フェリータ", u"キャラクターによる選択\n14"},
        {&ImpressionPerfume, u"キャラクターによる選択\nLes Belles de Ricci", u"キャラクターによる選択"},
        {&Lucky, u"ラッキーフレグランス\n07 フルーネア", u"ラッキーフレグランス\n07"},
        {&Blend, u"おすすめの配合\n12 ヴェリーナ + 23 ノワゼル (+ 16 ミレーナ)\nChanel No,5",
         u"おすすめの配合\n12 + 23 (+ 16)"},
    };
    for (const Case& c : cases) {
        // Names the method in any failure message, since the loop would otherwise hide which case
        // failed.
        SCOPED_TRACE(methodKey(c.result->method).toStdString());
        EXPECT_EQ(plainText(*c.result), QString::fromUtf16(c.whole));
        EXPECT_EQ(baseNumbersText(*c.result), QString::fromUtf16(c.numbers));
    }
}

TEST(TakeHomeText, FallsBackToBaseNumbersWhereTheWholeTextDoesNotFit)
{
    // The questionnaire's whole text needs version 6; its numbers, 2.
    const QString whole = plainText(Questionnaire);
    // With the largest version as the ceiling, qrVersionFor gives the version the whole text
    // needs; the test then shrinks the room by one.
    const int wholeVersion = qrVersionFor(qrSegments(whole), QrLargestVersion);
    ASSERT_GT(wholeVersion, 2);
    EXPECT_EQ(takeHomeText(Questionnaire, {}, wholeVersion).text, whole);
    const TakeHomeText shorter = takeHomeText(Questionnaire, {}, wholeVersion - 1);
    EXPECT_EQ(shorter.text, QStringLiteral("性格とかおり\n01 14 02"));
    // version reports what the chosen text needs, and segments must match what qrSegments makes of
    // that text, so the encoder gets the same split.
    EXPECT_GT(shorter.version, 0);
    EXPECT_EQ(shorter.segments, qrSegments(shorter.text));
    // Nothing fits in no room at all.
    EXPECT_EQ(takeHomeText(Questionnaire, {}, 0).version, 0);
}

// Bases are joined by commas without padding (1,14,2). Commas, spaces and the newlines joining
// perfumes are percent-encoded, and with perfumes off the placeholder becomes empty.
TEST(TakeHomeText, TemplatesAreFilledPercentEncoded)
{
    struct Case { QString tmpl; const Result* result; bool perfumes; QString filled; };
    const Case cases[] = {
        {QStringLiteral("https://shop.example/r?m={method}&b={bases}&p={perfumes}"), &Blend, true,
         QStringLiteral("https://shop.example/r?m=blend&b=12%2C23%2C16&p=Chanel%20No%2C5")},
        {QStringLiteral("http://x.example/{bases}/{perfumes}"), &Questionnaire, true,
         QStringLiteral("http://x.example/1%2C14%2C2/E.D.%20Givenchy%0ACK-One%0APleasures")},
        {QStringLiteral("http://x.example/{bases}/{perfumes}"), &Questionnaire, false,
         QStringLiteral("http://x.example/1%2C14%2C2/")},
        // Names in Japanese go as UTF-8; a filling that looks like a placeholder stays as it is.
        {QStringLiteral("https://x.example/?p={perfumes}{method}"),
         new Result{Method::Lucky, {}, {QStringLiteral("ルミ {bases}")}}, true,
         QStringLiteral("https://x.example/?p=%E3%83%AB%E3%83%9F%20%7Bbases%7Dlucky")},
        // Unknown names and lone braces are left alone.
        {QStringLiteral("https://x.example/{base}{{method}}"), &Lucky, true,
         QStringLiteral("https://x.example/{base}{lucky}")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillTemplate(c.tmpl, *c.result, c.perfumes), c.filled) << c.tmpl.toStdString();
    // Case 3's Result was made with new because the array holds pointers; it is freed once the
    // loop no longer uses it.
    delete cases[3].result;

    // An address too long with its perfumes drops them.
    const QString tmpl = QStringLiteral("https://shop.example/%1?b={bases}&p={perfumes}").arg(QString(60, QLatin1Char('a')));
    const TakeHomeText text = takeHomeText(Questionnaire, tmpl, 5);
    EXPECT_EQ(text.text, fillTemplate(tmpl, Questionnaire, false));
    // An address is all ASCII, so it goes into a single Byte segment.
    ASSERT_EQ(text.segments.size(), 1);
    EXPECT_EQ(text.segments[0].mode, Mode::Byte);
}

// checkTemplate returns an empty string for a usable template and a reason otherwise. The scheme
// matches regardless of case, a host must follow the slashes, and a space, tab or non-ASCII
// character makes the template unusable.
TEST(TakeHomeText, TemplatesMustBeHttpAddressesOfPrintableAscii)
{
    struct Case { QString tmpl; bool usable; };
    const Case cases[] = {
        {QStringLiteral("https://shop.example/?b={bases}"), true},
        {QStringLiteral("HTTP://shop.example/{perfumes}"), true},
        {QStringLiteral("http://x"), true},
        {QStringLiteral("ftp://shop.example/{bases}"), false},
        {QStringLiteral("shop.example/{bases}"), false},
        {QStringLiteral("https://"), false},
        {QStringLiteral("https:///path"), false},
        {QStringLiteral("https://shop.example/a b"), false},
        {QStringLiteral("https://shop.example/香水"), false},
        {QStringLiteral("https://shop.example/\t"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkTemplate(c.tmpl).isEmpty(), c.usable) << c.tmpl.toStdString();
}

// Each segment is a run of characters in one mode; Kanji segments carry two bytes per character
// and Byte segments one. Empty text gives no segments at all.
TEST(QrModel, SegmentsPutWhatTheKanjiModeTakesInIt)
{
    struct Case { const char16_t* text; QList<QrSegment> segments; };
    const Case cases[] = {
        {u"01 ルミナーレ",
         {{Mode::Byte, QByteArray("01 ")},
          {Mode::Kanji, bytes({0x83, 0x8B, 0x83, 0x7E, 0x83, 0x69, 0x81, 0x5B, 0x83, 0x8C})}}},
        {u"性格\nCK", {{Mode::Kanji, bytes({0x90, 0xAB, 0x8A, 0x69})}, {Mode::Byte, QByteArray("\nCK")}}},
        // Half-width katakana is one byte; the IBM extension (0xFBFC) lies
        // outside the Kanji mode's range; what the code page lacks is '?'.
        {u"ｱ髙😀香", {{Mode::Byte, bytes({0xB1, 0xFB, 0xFC, '?'})}, {Mode::Kanji, bytes({0x8D, 0x81})}}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qrSegments(QString::fromUtf16(c.text)), c.segments) << QString::fromUtf16(c.text).toStdString();
}

TEST(QrModel, CapacitiesAtLevelM)
{
    // The largest counts that fit, by mode and version, and one more that does not.
    struct Case { Mode mode; int version; int most; };
    const Case cases[] = {
        {Mode::Byte, 1, 14},    {Mode::Byte, 7, 122},   {Mode::Byte, 9, 180},    {Mode::Byte, 10, 213},
        {Mode::Byte, 27, 1125}, {Mode::Byte, 40, 2331}, {Mode::Kanji, 1, 8},     {Mode::Kanji, 7, 75},
        {Mode::Kanji, 10, 131}, {Mode::Kanji, 40, 1435},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode == Mode::Byte ? "byte" : "kanji") << " version " << c.version);
        // Each mode is filled with one repeated filler byte, and the Kanji count is doubled
        // because each character takes two bytes.
        const int unit = c.mode == Mode::Kanji ? 2 : 1;
        const QList<QrSegment> most = {{c.mode, QByteArray(c.most * unit, char(0x88))}};
        const QList<QrSegment> over = {{c.mode, QByteArray((c.most + 1) * unit, char(0x88))}};
        // At its exact capacity the data needs the case's version. With one character more,
        // nothing up to that version fits, so the answer is 0.
        EXPECT_EQ(qrVersionFor(most, c.version), c.version);
        EXPECT_EQ(qrVersionFor(over, c.version), 0);
    }
    // Versions run from 1 to 40, and outside that range no data bits are available.
    EXPECT_EQ(qrDataBits(0), 0);
    EXPECT_EQ(qrDataBits(41), 0);
}

TEST(QrModel, VersionNeededServesEveryShortestForm)
{
    // Plain text: the longest method name with three numbers.
    const int plain = versionNeeded({});
    EXPECT_EQ(plain, 3); // "キャラクターによる選択\n24 24 24": 239 bits
    // A 500-character perfume makes the whole text far too long, yet the numbers-only fallback
    // still fits in the plain version.
    const Result longest{Method::Impression, {{24, {}}, {24, {}}, {24, {}}}, {QString(500, QLatin1Char('x'))}};
    EXPECT_GT(takeHomeText(longest, {}, plain).version, 0);
    // An address: its own length with the longest key and three numbers.
    const QString tmpl = QStringLiteral("https://shop.example/?m={method}&b={bases}&p={perfumes}");
    EXPECT_EQ(versionNeeded(tmpl), 4); // 55 bytes: "questionnaire" and "24%2C24%2C24"
    // The 21-character prefix plus 2400 letters makes 2421 bytes, more than the 2331 that version
    // 40 holds at level M, so no version serves it.
    EXPECT_EQ(versionNeeded(QStringLiteral("https://shop.example/") + QString(2400, QLatin1Char('a'))), 0);
}

// Showing the result already on show, or clearing an empty board, emits nothing. That leaves two
// shown signals (Lucky, Blend) and one cleared signal.
TEST(ResultBoard, TellsEachChangeOnce)
{
    ResultBoard board;
    QSignalSpy shown(&board, &ResultBoard::shown);
    QSignalSpy cleared(&board, &ResultBoard::cleared);
    board.clear();
    board.show(Lucky);
    board.show(Lucky);
    board.show(Blend);
    EXPECT_EQ(board.current(), Blend);
    board.clear();
    board.clear();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_FALSE(board.current());
}

// Only a number followed by spaces, ideographic space included, is removed together with the
// spaces. A number with nothing after it, or one joined directly to the name, stays.
TEST(ResultBoard, NamesWithoutTheirNumbers)
{
    struct Case { const char16_t* shown; const char16_t* name; };
    const Case cases[] = {
        {u"01 ルミナーレ", u"ルミナーレ"}, {u"7  L'air du Temps", u"L'air du Temps"}, {u"12　ヴェリーナ", u"ヴェリーナ"},
        {u"No.5", u"No.5"},                {u"12", u"12"},                         {u"12 ", u"12 "},
        {u"4711Cologne", u"4711Cologne"},  {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutLeadingNumber(QString::fromUtf16(c.shown)), QString::fromUtf16(c.name));
}
