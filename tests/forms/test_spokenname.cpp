/*
 * Checks forms::spokenName, which joins a Japanese caption and an English one into one spoken
 * string. Japanese comes first. Line breaks and U+3000 ideographic spaces inside Japanese vanish,
 * and runs of ordinary spaces shrink to one. A blank input gives an empty string.
 */
#include "forms/spokenname.h"

#include <gtest/gtest.h>

using forms::spokenName;

TEST(SpokenName, JapaneseThenEnglishEachOnOneLine)
{
    struct Case {
        const char* what;
        QString japanese, english, spoken;
    };
    // Each row holds an input pair and the exact expected result; the last two rows show that
    // halves holding only spaces add nothing.
    const Case cases[] = {
        {"Japanese words, then the English caption", QStringLiteral("好きな色や言葉で選ぶ"),
         QStringLiteral("Selection by Color, adjective"), QStringLiteral("好きな色や言葉で選ぶ Selection by Color, adjective")},
        {"a line break between Japanese lines is no pause", QStringLiteral("香りで出会う、\nもうひとりのわたし"), QString(),
         QStringLiteral("香りで出会う、もうひとりのわたし")},
        {"ideographic spaces that place a caption's lines go",
         QStringLiteral("　メニューに　　戻る"), QStringLiteral("to Menu"), QStringLiteral("メニューに戻る to Menu")},
        {"a space between Japanese and Latin letters stays, one of a run",
         QStringLiteral("涼しい    (Cool)"), QString(), QStringLiteral("涼しい (Cool)")},
        {"full-width digits are Japanese", QStringLiteral("おすすめ　No.１"), QString(), QStringLiteral("おすすめ No.１")},
        {"English words keep single spaces", QString(), QStringLiteral("  Selection by\n One's  Character "),
         QStringLiteral("Selection by One's Character")},
        {"English alone", QString(), QStringLiteral("to Menu"), QStringLiteral("to Menu")},
        {"Japanese alone", QStringLiteral("確認"), QString(), QStringLiteral("確認")},
        {"only spaces: no name", QStringLiteral("　 \n"), QStringLiteral(" "), QString()},
        {"nothing: no name", QString(), QString(), QString()},
    };
    // The row's label is streamed into each failed expectation, so a report names the rule that
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(spokenName(c.japanese, c.english), c.spoken) << c.what;
}
