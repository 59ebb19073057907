/*
 * Checks LeadingNumber over a table of texts. A decimal number is read, with optional sign,
 * fraction and exponent, after leading ASCII spaces and tabs only, and whatever follows it is
 * ignored. The result is 0 when no number starts the text, as with an ideographic space, a
 * full-width digit or a hex prefix. It is also 0 when the value overflows or underflows a double.
 */
#include "character/catalogue.h"

#include <gtest/gtest.h>

using character::LeadingNumber;

TEST(LeadingNumber, DecimalNumberAtTheStart)
{
    struct Case {
        const char16_t* text;
        double value;
    };
    const Case cases[] = {
        {u"", 0},          {u"3", 3},          {u"00042", 42},     {u" 3", 3},        {u"\t 4", 4},
        {u"+2", 2},        {u"-1.5", -1.5},    {u".5", 0.5},       {u"5.", 5},        {u"-.25", -0.25},
        {u"2.5e1", 25},    {u"2E-1", 0.2},     {u"1e+2", 100},     {u"3e", 3},        {u"3e+", 3},
        {u"3 points", 3},  {u"4abc", 4},       {u"1,5", 1},        {u"1.2.3", 1.2},   {u"7\u3000", 7},
        // Not numbers at the start.
        {u"abc", 0},       {u".", 0},          {u"-", 0},          {u"+.e1", 0},      {u"- 3", 0},
        {u"e5", 0},        {u"\u3000 3", 0},   {u"３", 0},         {u"0x1A", 0},      {u"(3)", 0},
        // Beyond a double's range.
        {u"1e999", 0},     {u"-1e999", 0},     {u"1e-400", 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The text is printed in quotes, so a failing case shows which input it was, leading and
        // trailing spaces included.
        EXPECT_EQ(LeadingNumber(text), c.value) << '"' << text.toStdString() << '"';
    }
}
