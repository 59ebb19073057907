/*
 * Tests FieldReader, which splits text into comma-separated fields. It can read from a string,
 * from a file decoded as code page 932, or from a device already open. A table of cases fixes the
 * rules for line ends, blanks and quotes. Further tests bound very long fields and join
 * double-byte characters split between read pieces. They also give broken input a defined result
 * and make moved-from readers report that they are at the end.
 */
#include "media/fieldreader.h"

#include "support/installation.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using media::FieldReader;
using namespace Qt::StringLiterals;

namespace {

// The loop ends only because atEnd turns true after the last field. A reader that never reached
// the end would hang here.
QStringList readAll(FieldReader& r)
{
    QStringList fields;
    while (!r.atEnd())
        fields.append(r.readField());
    return fields;
}

struct Case {
    const char* name;
    QString text;
    QStringList fields;
};

// A line end separates fields just as a comma does. A single separator after the last field adds
// nothing: "a,b," gives two fields. An empty line before the end does add one: "a\r\n\r\n" gives
// "a" and "". Only space and tab count as blanks.
const Case cases[] = {
    {"CR LF ends a line", u"a,b\r\nc,d\r\n"_s, {"a", "b", "c", "d"}},
    {"lone CR ends a line", u"a\rb"_s, {"a", "b"}},
    {"lone LF ends a line", u"a\nb"_s, {"a", "b"}},
    {"LF CR is two line ends", u"\n\r"_s, {"", ""}},
    {"CR CR LF is two line ends", u"a\r\r\nb"_s, {"a", "", "b"}},
    {"last line without line end", u"a,b"_s, {"a", "b"}},
    {"empty input", u""_s, {}},
    {"fields are taken across lines", u"a\r\nb,c\r\n"_s, {"a", "b", "c"}},
    {"empty line is an empty field", u"a\r\n\r\nb\r\n"_s, {"a", "", "b"}},
    {"trailing blank line is a further field", u"a\r\n\r\n"_s, {"a", ""}},
    {"one separator after the last field", u"a,b,"_s, {"a", "b"}},
    {"commas alone", u",,"_s, {"", ""}},
    {"blanks before a field skipped", u"  a,\t b"_s, {"a", "b"}},
    {"blanks at the end of an unquoted field dropped", u"a  ,b\t\r\n"_s, {"a", "b"}},
    {"blanks inside a field kept", u"01 ルミナーレ ,E.D. Givenchy"_s, {"01 ルミナーレ", "E.D. Givenchy"}},
    {"blanks only at the end are a field", u"a,   "_s, {"a", ""}},
    {"blank skipping stops at a line end", u"\t\r\nx"_s, {"", "x"}},
    {"full-width space is not a blank", u"\u3000a"_s, {u"\u3000a"_s}},
    {"quoted field holds commas", u"\"a,b\",c"_s, {"a,b", "c"}},
    {"quoted field keeps its blanks", u"  \" a \" ,b"_s, {" a ", "b"}},
    {"after the closing quote up to the separator dropped", u"\"a\"junk,b"_s, {"a", "b"}},
    {"quoted field runs over a line end", u"\"a\r\nb\",c"_s, {"a\r\nb", "c"}},
    {"unterminated quote runs to the end", u"\"abc,def\r\nx"_s, {"abc,def\r\nx"}},
    {"quote inside an unquoted field is a character", u"ab\"c,d"_s, {"ab\"c", "d"}},
    {"empty quoted field", u"\"\",x"_s, {"", "x"}},
    {"NUL is a character", u"a\0b,c"_s, {u"a\0b"_s, "c"}},
    {"a record as the catalogue writes it", u"\"01 ルミナーレ\",\"E.D. Givenchy\",2,4,1,2\r\n"_s,
     {"01 ルミナーレ", "E.D. Givenchy", "2", "4", "1", "2"}},
};

} // namespace

TEST(FieldReader, Rules)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldReader r = FieldReader::fromText(c.text);
        EXPECT_EQ(readAll(r), c.fields);
        EXPECT_TRUE(r.atEnd());
        EXPECT_EQ(r.readField(), QString()) << "reading past the end gives an empty text";
    }
}

// Each comma ends one field, so a million commas give a million empty fields. An unterminated
// quote is cut at kMaxFieldLength like any other field and still reaches the end.
TEST(FieldReader, LongInputStaysBounded)
{
    // A field past the limit is cut; what follows is read normally.
    FieldReader r = FieldReader::fromText(QString(200000, u'x') + u",y"_s);
    EXPECT_EQ(r.readField(), QString(FieldReader::kMaxFieldLength, u'x'));
    EXPECT_EQ(r.readField(), u"y"_s);
    EXPECT_TRUE(r.atEnd());

    FieldReader commas = FieldReader::fromText(QString(1000000, u','));
    EXPECT_EQ(readAll(commas).size(), 1000000);

    FieldReader quote = FieldReader::fromText(u"\""_s + QString(200000, u'q'));
    EXPECT_EQ(quote.readField().size(), FieldReader::kMaxFieldLength);
    EXPECT_TRUE(quote.atEnd());
}

// Each call writes the same data.txt in a temporary folder, overwriting the one before. The folder
// goes when the fixture is destroyed.
class FieldReaderFile : public ::testing::Test {
protected:
    QString file(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"data.txt"_s);
        EXPECT_TRUE(testutil::writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FieldReaderFile, ReadsCodePage932WithCrLf)
{
    FieldReader r;
    ASSERT_TRUE(r.open(file(testutil::cp932Lines({u"a.jpg,ルミナーレ"_s, u"\"b,c.jpg\", ～①ⅰｱ"_s}))));
    EXPECT_EQ(readAll(r), QStringList({"a.jpg", "ルミナーレ", "b,c.jpg", u"～①ⅰｱ"_s}));
}

// The bytes are at − 1 'x', then a comma, then "\x81\x60". With at = 65535, the lead byte \x81 is
// the last byte of the first 65536-byte piece and its trail \x60 is the first byte of the next.
TEST_F(FieldReaderFile, CharacterSplitBetweenReadPiecesIsJoined)
{
    // 64 KiB pieces: put a double-byte character across every boundary nearby.
    for (int at : {65534, 65535, 65536}) {
        SCOPED_TRACE(at);
        QByteArray bytes(at - 1, 'x');
        bytes += ",\x81\x60,\x87\x40\r\n";
        FieldReader r;
        ASSERT_TRUE(r.open(file(bytes)));
        EXPECT_EQ(r.readField().size(), at - 1);
        EXPECT_EQ(r.readField(), u"～"_s);
        EXPECT_EQ(r.readField(), u"①"_s);
        EXPECT_TRUE(r.atEnd());
    }
}

// No byte order mark is recognised. The bytes \xFF and \xFE each decode to U+FFFD, and every zero
// byte stays a NUL character. The only comma splits the input into two fields.
TEST_F(FieldReaderFile, BrokenInputHasADefinedOutcome)
{
    struct Bad {
        const char* name;
        QByteArray bytes;
        QStringList fields;
    } bad[] = {
        {"empty file", QByteArray(), {}},
        {"lead byte at the very end", QByteArray("a,\x81"), {"a", u"\uFFFD"_s}},
        {"lead byte before a separator", QByteArray("\x81,b"), {u"\uFFFD"_s, "b"}},
        {"UTF-16 with byte order mark", QByteArray("\xFF\xFE" "a\0,\0b\0", 8),
         {u"\uFFFD\uFFFDa\0"_s, u"\0b\0"_s}},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        FieldReader r;
        ASSERT_TRUE(r.open(file(b.bytes)));
        EXPECT_EQ(readAll(r), b.fields);
    }
}

// A failed open leaves the reader at the end, and readField then returns a null QString, as it
// does past the end of real input.
TEST_F(FieldReaderFile, MissingFileIsAtEnd)
{
    FieldReader r;
    EXPECT_FALSE(r.open(dir.filePath(u"none.txt"_s)));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readField(), QString());
}

// seek(5) passes over "skip,", so reading starts at the device's current position with "a.jpg".
// The double-byte character is still decoded as code page 932.
TEST(FieldReaderDevice, ReadsFromTheDevicesPositionAndLeavesItOpen)
{
    QBuffer buffer;
    buffer.setData(QByteArray("skip,a.jpg,\x81\x60\r\n"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ASSERT_TRUE(buffer.seek(5));
    FieldReader r;
    r.readFrom(buffer);
    EXPECT_EQ(readAll(r), QStringList({"a.jpg", u"～"_s}));
    EXPECT_TRUE(buffer.isOpen());
}

// A closed or write-only device gives no fields: the reader is at the end at once. readFrom
// returns nothing that could report this.
TEST(FieldReaderDevice, UnreadableDeviceIsAtEnd)
{
    const struct {
        const char* name;
        QIODevice::OpenMode mode;
    } cases[] = {
        {"not open", QIODevice::NotOpen},
        {"open for writing only", QIODevice::WriteOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes("a,b\r\n");
        QBuffer buffer(&bytes);
        if (c.mode != QIODevice::NotOpen) {
            ASSERT_TRUE(buffer.open(c.mode));
        }
        FieldReader r;
        r.readFrom(buffer);
        EXPECT_TRUE(r.atEnd());
        EXPECT_EQ(r.readField(), QString());
    }
}

// The first reader has already taken "a". Move construction and then move assignment carry its
// position, so the last reader goes on with "b" and "c".
TEST(FieldReaderDevice, MovedReaderGoesOnWhereItStood)
{
    QBuffer buffer;
    buffer.setData(QByteArray("a,b,c"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    FieldReader first;
    first.readFrom(buffer);
    EXPECT_EQ(first.readField(), u"a"_s);

    FieldReader second = std::move(first);
    EXPECT_TRUE(first.atEnd()) << "the moved-from reader must not read the device any more";
    EXPECT_EQ(first.readField(), QString());
    FieldReader third;
    third = std::move(second);
    EXPECT_TRUE(second.atEnd());
    EXPECT_EQ(readAll(third), QStringList({"b", "c"}));
}
