/*
 * Checks the code page 932 converter in three ways. A table of byte and text pairs is run through
 * decode and encode in both directions. Broken byte sequences must decode to U+FFFD without
 * swallowing the character after them. A stream Decoder is fed pieces that split double-byte
 * characters, and encode must write '?' for what the code page lacks.
 */
#include "media/cp932.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A row fits the table only if both directions agree: the bytes decode to the text and the text
// encodes back to exactly the same bytes.
struct Mapping {
    const char* name;
    QByteArray bytes;
    QString text;
};

// Codes where code page 932 differs from plain Shift_JIS or where the
// converter needed mending; each maps both ways.
const Mapping mappings[] = {
    {"wave dash", QByteArray("\x81\x60"), u"\uFF5E"_s},
    {"NEC circled one", QByteArray("\x87\x40"), u"\u2460"_s},
    {"IBM small roman one", QByteArray("\xFA\x40"), u"\u2170"_s},
    {"half-width katakana", QByteArray("\xB1"), u"\uFF71"_s},
    {"full-width hyphen-minus", QByteArray("\x81\x7C"), u"\uFF0D"_s},
    {"backslash and tilde stay ASCII", QByteArray("\x5C\x7E"), u"\\~"_s},
    {"control 0x1A", QByteArray("\x1A"), u"\x1A"_s},
    {"control 0x1C", QByteArray("\x1C"), u"\x1C"_s},
    {"control 0x7F", QByteArray("\x7F"), u"\x7F"_s},
    {"NUL", QByteArray("a\0b", 3), u"a\0b"_s},
    {"base name", QByteArray("01 \x83\x8B\x83\x7E\x83\x69\x81\x5B\x83\x8C"), u"01 ルミナーレ"_s},
};

} // namespace

TEST(Cp932, MapsBothWaysAsWindowsDoes)
{
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(cp932::decode(m.bytes), m.text);
        EXPECT_EQ(cp932::encode(m.text), m.bytes);
    }
}

// Only decoding is checked here. A lead byte followed by a byte that cannot be its trail gives one
// U+FFFD, and that following byte is still decoded: "\x81,x" gives U+FFFD, comma, x.
TEST(Cp932, BrokenSequencesBecomeReplacementAndKeepWhatFollows)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"lead byte at the end", QByteArray("ab\x81"), u"ab\uFFFD"_s},
        {"lead byte alone", QByteArray("\x81"), u"\uFFFD"_s},
        {"lead byte before a blank", QByteArray("\x81 x"), u"\uFFFD x"_s},
        {"lead byte before a comma", QByteArray("\x81,x"), u"\uFFFD,x"_s},
        {"lead byte before a line end", QByteArray("\x81\r\nx"), u"\uFFFD\r\nx"_s},
        {"lead byte before 0x1A", QByteArray("\x81\x1A"), u"\uFFFD\u001A"_s},
        {"undefined single byte", QByteArray("a\xA0z"), u"a\uFFFDz"_s},
        {"undefined byte 0xFD", QByteArray("a\xFDz"), u"a\uFFFDz"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::decode(c.bytes), c.text);
    }
}

// The lead byte "\x81" held over from the first call pairs with "\x60" at the start of the second.
// The final call, marked true, turns its own trailing "\x81" into U+FFFD instead of holding it.
TEST(Cp932, StreamJoinsCharactersSplitBetweenPieces)
{
    cp932::Decoder d;
    QString s = d.decode(QByteArray("a\x81"), false);
    s += d.decode(QByteArray("\x60" "b\x87"), false);
    s += d.decode(QByteArray("\x40\x81"), true);
    EXPECT_EQ(s, u"a\uFF5Eb\u2460\uFFFD"_s);
}

// A character outside the Basic Multilingual Plane, stored as a surrogate pair, becomes a single
// '?', not two.
TEST(Cp932, EncodeMarksWhatCodePage932Lacks)
{
    EXPECT_EQ(cp932::encode(u"a\U0001F600b"), QByteArray("a?b"));
    EXPECT_EQ(cp932::encode(u"\u00E9"), QByteArray("?"));
    EXPECT_EQ(cp932::encode(u""), QByteArray());
}
