// Case keeping, number classes, matching preprocessor conditionals, file
// reading for insertion, indenting inserted text, text macro placeholders.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "editor/syntax/text_macro.h"
#include "editor/syntax/text_tools.h"

namespace {

TEST(CaseKeepingTest, MatchLetterCase)
{
    std::string t = "hello";
    // Letter case is copied position by position; the result is 1 when the model covers the whole
    // text.
    EXPECT_EQ(MatchLetterCase(t, "WORLD"), 1);
    EXPECT_EQ(t, "HELLO");
    t = "a1b2c";
    EXPECT_EQ(MatchLetterCase(t, "X-y"), 0); // the model ended first
    // a takes the upper case of X, 1 stays beside -, b takes the lower case of y, and 2 and c keep
    // theirs because the model ended.
    EXPECT_EQ(t, "A1b2c");
    t = "ab";
    EXPECT_EQ(MatchLetterCase(t, "xYz"), 1);
    EXPECT_EQ(t, "aB");
}

TEST(CaseKeepingTest, AllUpperAllLower)
{
    EXPECT_TRUE(IsAllLower("abc"));
    EXPECT_TRUE(IsAllLower("a"));
    EXPECT_FALSE(IsAllUpper("a"));
    EXPECT_TRUE(IsAllUpper("ABC_1"));
    EXPECT_FALSE(IsAllLower("ABC"));
    // A text with no letters counts as both all upper and all lower.
    EXPECT_TRUE(IsAllUpper("12 -"));
    EXPECT_TRUE(IsAllLower("12 -"));
}

TEST(NumberTest, Classes)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0x1F", 2}, {"0XfF", 2}, {"123", 1}, {"-42", 1}, {"  7  ", 1}, {"1a2B", 3}, {"ff", 3},
        {"12 34", 0}, {"0xZZ", 0}, {"0x", 0}, {"12g", 0}, {"", 0}, {"\t -0x10 ", 2},
    };
    // Class 0 is not a number, 1 decimal with an optional sign, 2 hexadecimal with 0x or 0X, 3
    // bare hex digits; digits alone count as decimal, blanks and tabs around are ignored, a blank
    // inside is not.
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyNumber(c.text), c.expected) << c.text;
}

// Each trailing comment gives the offset where its line starts; lines end in \r.
const char kConditionals[] = "#ifdef A\r"       // 0
                             "x\r"              // 9
                             "  #if B\r"        // 11
                             "y\r"              // 19
                             "  #else\r"        // 21
                             "z\r"              // 29
                             "  #endif\r"       // 31
                             "/* #endif */\r"   // 40
                             "s = \"#else\";\r" // 53
                             "#else\r"          // 66
                             "w\r"              // 72
                             "#endif\r";        // 74

TEST(DirectiveTest, MatchingConditionals)
{
    const std::string t = kConditionals;
    const int len = static_cast<int>(t.size());
    // From the outer #ifdef the inner pair is skipped, as are the directives
    // in a comment and a string.
    EXPECT_EQ(FindMatchingDirective(0, t.c_str(), len, "endif", 1), 75);
    EXPECT_EQ(FindMatchingDirective(0, t.c_str(), len, "else", 1), 67);
    // Offset 11 starts the line of the inner #if; the inner #else line starts at 21 with its '#'
    // at 23, and the result 24 is the offset just past that '#'. The results 75 and 67 above point
    // just past the '#' of the outer #endif and #else in the same way.
    EXPECT_EQ(FindMatchingDirective(11, t.c_str(), len, "else", 1), 24);
    EXPECT_EQ(FindMatchingDirective(11, t.c_str(), len, "endif", 1), 34);
    // Backwards from the outer #endif to its #ifdef.
    EXPECT_EQ(FindMatchingDirective(74, t.c_str(), len, "if", -1), 1);
    EXPECT_EQ(FindMatchingDirective(31, t.c_str(), len, "if", -1), 14);
    // Not on a directive line.
    EXPECT_EQ(FindMatchingDirective(9, t.c_str(), len, "endif", 1), -1);
    // No partner.
    const char* open = "#if X\rx\r";
    // The text ends without an #endif.
    EXPECT_EQ(FindMatchingDirective(0, open, 8, "endif", 1), -1);
}

TEST(ReadFileTest, LinesEndWithCr)
{
    // The file is placed under the directory given by SYNTAX_TMP_DIR.
    const std::string path = std::string(SYNTAX_TMP_DIR) + "_insert.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "a\r\nb\nc";
    }
    std::string text;
    // CRLF and LF both come back as \r, and a last line without a break gets one.
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text, "a\rb\rc\r");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
    }
    // An empty file and a missing file both fail.
    EXPECT_FALSE(ReadTextFile(path, text));
    EXPECT_FALSE(ReadTextFile(path + ".missing", text));
}

TEST(WordTest, IdentifierAtOffset)
{
    const std::string t = "x = my_var2+1;";
    int start = -1;
    std::string word;
    // Offset 6 lies inside my_var2, which starts at 4; the result 7 is the length of the word.
    EXPECT_EQ(WordAtOffset(t.c_str(), static_cast<int>(t.size()), 6, start, word), 7);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(word, "my_var2");
    // At the + sign and at the text end there is no word, and -1 comes back.
    EXPECT_EQ(WordAtOffset(t.c_str(), static_cast<int>(t.size()), 11, start, word), -1);
    EXPECT_EQ(WordAtOffset(t.c_str(), static_cast<int>(t.size()), 14, start, word), -1);
}

TEST(IndentTest, ContinuationLines)
{
    std::string t = "a\rb\rc";
    // Every line but the first gets the two blanks.
    IndentTextLines(t, 2);
    EXPECT_EQ(t, "a\r  b\r  c");
}

class MacroTest : public ::testing::Test {
protected:
    MacroTest()
    {
        c.now.tm_year = 105; // 2005
        c.now.tm_mon = 2;    // March
        c.now.tm_mday = 7;
        c.now.tm_wday = 1;   // Monday
        c.now.tm_hour = 9;
        c.now.tm_min = 5;
        c.title = "main.c *";
        c.path = "C:\\src\\main.c";
        c.haveUser = true;
        c.user = "ann";
        c.workspace = "C:\\work\\robot.v1.wsp";
    }
    // Expand works on a copy, so each call starts from the given literal.
    std::string Expand(std::string t)
    {
        ExpandTextMacro(t, c);
        return t;
    }
    TextMacroContext c;
};

TEST_F(MacroTest, DatesTimeAndWeekdays)
{
    // $dd gives day.month.year, $de month/day/year and $t hours:minutes, each part with two
    // digits.
    EXPECT_EQ(Expand("$dd $de $t"), "07.03.05 03/07/05 09:05");
    EXPECT_EQ(Expand("[$wd][$we]"), "[Mo ][Mo ]");
    c.now.tm_wday = 3;
    // For Wednesday $wd gives Mi and $we gives We, each followed by a blank.
    EXPECT_EQ(Expand("$wd$we"), "Mi We ");
    c.now.tm_year = 99;
    // Year 99 prints as 99 and year 105 as 05: two digits of the year.
    EXPECT_EQ(Expand("$dd"), "07.03.99");
    std::string out = "keep";
    // A weekday form of 3 inserts nothing, and a date form of 5 returns 0.
    InsertWeekdayText(out, c.now, 3);
    EXPECT_EQ(out, "keep");
    EXPECT_EQ(InsertDateText(out, c.now, 5), 0);
}

TEST_F(MacroTest, NamesKeepTheirColumn)
{
    // Enough blanks: the text behind them stays in its column.
    EXPECT_EQ(Expand("File: $FILE          |"), "File: main.c         |");
    EXPECT_EQ(Expand("File: $FILE          |").find('|'), std::string("File: $FILE          |").find('|'));
    // Too few: the line grows.
    EXPECT_EQ(Expand("$FILE |"), "main.c |");
    // A value shorter than the placeholder is padded.
    c.title = "a.c";
    EXPECT_EQ(Expand("$FILE|"), "a.c  |");
    EXPECT_EQ(Expand("$PATH"), "C:\\src\\main.c");
    EXPECT_EQ(Expand("$USER|"), "ann   |");
    // $PRJ shows the workspace file name up to its first dot: robot from robot.v1.wsp.
    EXPECT_EQ(Expand("$PRJ|"), "robot|");
    c.workspace.clear();
    c.path.clear();
    // An empty value leaves as many blanks as the placeholder has characters: four for $PRJ, five
    // for $PATH.
    EXPECT_EQ(Expand("$PRJ|$PATH|"), "    |     |");
    c.haveUser = false;
    // Without a known user the placeholder stays as written.
    EXPECT_EQ(Expand("$USER"), "$USER");
    EXPECT_EQ(Expand("no placeholders"), "no placeholders");
}

} // namespace
