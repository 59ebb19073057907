/*
 * Checks the caption wrapping rule in forms::wrapCaption against one fixed measure of width. One
 * test walks a table of texts, widths and expected lines, and also requires every returned line to
 * measure no wider than its width. The other wraps one mixed text at widths from 5 to 1000 and
 * checks that, blanks aside, the joined lines give back the text letter for letter.
 */
#include "forms/captionlayout.h"
#include "support/textwidth.h"

#include <gtest/gtest.h>

using forms::wrapCaption;
using testutil::fws;

namespace {

// The same measure is passed to wrapCaption and used in the width check, so both judge a line's
// width the same way.
const auto advance = testutil::fixedAdvance;

// Gives n ASCII spaces; blanks(1) is the single space the table treats as an ordinary word gap,
// while longer runs end lines.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

} // namespace

TEST(CaptionRule, TextAfterARunStartsALineUnlessItFitsWhole)
{
    struct Case {
        const char* what;
        QString text;
        double width;
        QStringList lines;
    };
    const Case cases[] = {
        {"runs of full-width spaces and blanks end lines; the rest wraps as usual",
         QStringLiteral("あいう。") + fws(6) + blanks(1) + QStringLiteral("かきくけ") + blanks(7) + QStringLiteral("さしす。")
             + blanks(3) + fws(6) + blanks(6) + QStringLiteral("たちつてとなにぬ。"),
         60,
         {QStringLiteral("あいう。"), QStringLiteral("かきくけ"), QStringLiteral("さしす。"), QStringLiteral("たちつてとな"),
          QStringLiteral("にぬ。")}},
        {"two blanks before a short word on a narrow button", QStringLiteral("やや曖昧さを含むほうが  よい"), 60,
         {QStringLiteral("やや曖昧さを"), QStringLiteral("含むほうが"), QStringLiteral("よい")}},
        {"three blanks", QStringLiteral("どちらかと言うと明快さを   好む"), 60,
         {QStringLiteral("どちらかと言"), QStringLiteral("うと明快さを"), QStringLiteral("好む")}},
        {"what fits whole stays, run and all", QStringLiteral("あい") + blanks(2) + QStringLiteral("う"), 60,
         {QStringLiteral("あい  う")}},
        {"one full-width space is a run", QStringLiteral("あいう") + fws(1) + QStringLiteral("えお"), 50,
         {QStringLiteral("あいう"), QStringLiteral("えお")}},
        {"a leading run indents, a trailing one is dropped", fws(1) + QStringLiteral("メニューに") + fws(2)
             + QStringLiteral("戻る") + fws(2),
         60, {fws(1) + QStringLiteral("メニューに"), QStringLiteral("戻る")}},
        {"one blank is an ordinary word gap", QStringLiteral("Lucky Fragrance here"), 60,
         {QStringLiteral("Lucky Fragrance"), QStringLiteral("here")}},
        {"a word longer than a line breaks between letters", QStringLiteral("abcdefghijklmnop"), 40,
         {QStringLiteral("abcdefghij"), QStringLiteral("klmnop")}},
        {"a full stop never starts a line", QStringLiteral("あいうえお。か"), 50,
         {QStringLiteral("あいうえ"), QStringLiteral("お。か")}},
        {"a line break ends a line", QStringLiteral("あい\nう"), 50, {QStringLiteral("あい"), QStringLiteral("う")}},
        {"blanks only", fws(3) + blanks(2), 50, {}},
        {"empty", QString(), 50, {}},
    };
    for (const Case& c : cases) {
        // Each failure is tagged with the row's description, so the failing case can be found in
        // the table.
        SCOPED_TRACE(c.what);
        const QStringList lines = wrapCaption(c.text, c.width, advance);
        // Joining with '|' prints the lines apart on failure, so a wrong break point shows.
        EXPECT_EQ(lines, c.lines) << lines.join(u'|').toStdString();
        for (const QString& line : lines)
            EXPECT_LE(advance(line), c.width) << line.toStdString();
    }
}

// However narrow, every letter is drawn exactly once and in order.
TEST(CaptionRule, NoLetterIsLostOrRepeated)
{
    const QString text = QStringLiteral("アンケートにお答え下さい。") + fws(6) + QStringLiteral(" Advisor for Fragrance")
                         + blanks(3) + QStringLiteral("該当する選択肢");
    for (double width : {5.0, 10.0, 23.0, 60.0, 200.0, 1000.0}) {
        SCOPED_TRACE(width);
        QString letters;
        for (const QString& line : wrapCaption(text, width, advance))
            letters += line;
        QString expected = text;
        // Both sides drop ASCII spaces and U+3000 before comparing, because wrapping may drop
        // blanks at line ends but must keep every other letter once and in order.
        expected.remove(QLatin1Char(' ')).remove(QChar(0x3000));
        EXPECT_EQ(letters.remove(QLatin1Char(' ')).remove(QChar(0x3000)), expected);
    }
}
