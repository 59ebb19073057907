/*
 * Tests two caption-splitting helpers with a fixed-advance width measure. fillLines wraps text to
 * a width and treats a run of spaces as filler that may fill the rest of a line and whole lines
 * after it. linesAtSpaceRuns breaks a caption at every run of spaces, even a single one, keeping
 * only a leading run as an indent.
 */
#include "impression/captionlayout.h"
#include "support/textwidth.h"

#include <gtest/gtest.h>

using impression::fillLines;
using impression::linesAtSpaceRuns;
using testutil::fws;

namespace {

const auto advance = testutil::fixedAdvance;

// A single U+3000 ideographic space; most expected lines are built from it.
const QString F(1, QChar(0x3000));

} // namespace

TEST(CaptionLayout, RunOfSpacesFillsLinesAndPushesTheNextWordDown)
{
    struct Case {
        const char* what;
        QString text;
        double width;
        QStringList lines;
    };
    // By the expected lines, five letters fill a width of 50. A space run keeps filling across
    // line ends, and the word after it starts where the run ends.
    const Case cases[] = {
        {"spaces fill the rest of the line and a whole line", QStringLiteral("あい") + fws(10) + QStringLiteral("うえ"), 50,
         {QStringLiteral("あい") + fws(3), fws(5), fws(2) + QStringLiteral("うえ")}},
        {"a word that does not fit moves whole", QStringLiteral("あい") + F + QStringLiteral("うえお"), 50,
         {QStringLiteral("あい") + F, QStringLiteral("うえお")}},
        {"a word longer than a line breaks between letters", QStringLiteral("あいうえおかき"), 50,
         {QStringLiteral("あいうえお"), QStringLiteral("かき")}},
        {"trailing spaces that wrap leave no blank line", QStringLiteral("あいうえ") + fws(4), 50,
         {QStringLiteral("あいうえ") + F}},
        {"leading ordinary spaces stay", QStringLiteral("  あい") + fws(4) + QStringLiteral("う"), 40,
         {QStringLiteral("  あい") + F, fws(3) + QStringLiteral("う")}},
        {"everything fits on one line", QStringLiteral("あ") + F + QStringLiteral("い"), 50,
         {QStringLiteral("あ") + F + QStringLiteral("い")}},
        {"empty", QString(), 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = fillLines(c.text, c.width, advance);
        EXPECT_EQ(lines, c.lines);
        // Besides matching the table, every produced line must fit the width under the same
        // measure.
        for (const QString& line : lines)
            EXPECT_LE(advance(line), c.width);
    }
}

TEST(CaptionLayout, SpaceRunsEndLinesAndTheLeadingRunIndents)
{
    EXPECT_EQ(linesAtSpaceRuns(fws(5) + QStringLiteral("柑橘") + fws(9) + QStringLiteral("シトラス") +
                               QString(18, QLatin1Char(' ')) + QStringLiteral("Citrus")),
              QStringList({fws(5) + QStringLiteral("柑橘"), QStringLiteral("シトラス"), QStringLiteral("Citrus")}));
    EXPECT_EQ(linesAtSpaceRuns(QStringLiteral("a b  ") + F), QStringList({"a", "b"}));
    EXPECT_EQ(linesAtSpaceRuns(QStringLiteral("word")), QStringList({"word"}));
    // A caption of nothing but spaces yields no lines at all, not one blank line.
    EXPECT_EQ(linesAtSpaceRuns(fws(3)), QStringList());
}
