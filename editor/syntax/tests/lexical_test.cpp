// String and comment tests, comment delimiter searches, bracket partners and
// balances, class names and the clean-ups, over small C texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/syntax/lexical.h"

namespace {

// A text with one "`" that marks the position under test; the mark is
// removed. "\r" ends lines as in the editor; the texts are plain (the
// file's own characters), as the editor's plain reader hands them.
struct Marked {
    // Both marks are dropped from the notation, so pos and expected are offsets into the plain
    // text. For example, "x = \"a`b\";" gives the text x = "ab"; with pos 6, on the b.
    std::string text;
    int pos = -1;
    int expected = -1; // "^" marks an expected result position
    // Each mark records text.size() at the moment it is read, which is the offset of the next kept
    // character. If a mark appears twice, the later one wins.
    explicit Marked(const char* notation)
    {
        for (const char* p = notation; *p; ++p) {
            if (*p == '`')
                pos = static_cast<int>(text.size());
            else if (*p == '^')
                expected = static_cast<int>(text.size());
            else
                text += *p;
        }
    }
    const char* Begin() const { return text.c_str(); }
    // The tests pass this together with Begin(), so a function can scan from the text start up to
    // the marked character.
    const char* At() const { return text.c_str() + pos; }
};

// Holds one yes/no answer per marked position. The string, comment and preprocessor suites all
// share it.
struct PosCase {
    const char* name;
    const char* text;
    bool expected;
};

// The case names use only letters, digits and underscores, which gtest requires in parameter
// names.
std::string CaseName(const ::testing::TestParamInfo<PosCase>& i) { return i.param.name; }

// Per opening_quote_counts and closing_quote_is_outside, the opening quote counts as inside a
// literal and the closing quote as outside. Both "\r" and "\n" end an unclosed literal.
const PosCase kStringCases[] = {
    {"inside", "x = \"a`b\";", true},
    {"opening_quote_counts", "x = `\"ab\";", true},
    {"closing_quote_is_outside", "x = \"ab`\";", false},
    {"after_string", "x = \"ab\"`;", false},
    {"brace_in_char_literal", "c = '`{';", true},
    {"quote_in_char_literal_flips_nothing", "c = '\"'; s = \"`x\";", true},
    {"quote_char_literal_then_code", "c = '\"'; `x;", false},
    {"escaped_quote_stays_inside", "s = \"a\\\"b`c\";", true},
    {"escaped_backslash_ends", "s = \"a\\\\\"; `x;", false},
    {"quote_in_line_comment", "// it's \"`x", false},
    {"string_of_previous_line", "s = \"a\";\rx`y", false},
    {"unterminated_ends_with_line", "s = \"a\r`x", false},
    {"lf_ends_line", "s = \"a\n`b", false},
};

class StringTest : public ::testing::TestWithParam<PosCase> {};

TEST_P(StringTest, AgreesWithCompiler)
{
    Marked m(GetParam().text);
    EXPECT_EQ(IsInsideString(m.At(), m.Begin()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringTest, ::testing::ValuesIn(kStringCases), CaseName);

const PosCase kCommentCases[] = {
    {"line_comment", "x = 1; // c`omment", true},
    {"line_comment_behind_division", "a = b / c; // `note", true},
    {"before_line_comment", "a = b `/ c; // note", false},
    {"block", "/* a`b */", true},
    {"on_opener", "`/* ab */", true},
    {"on_closing_slash", "/* ab *`/ x", true},
    {"after_closer", "/* ab */` x", false},
    {"opener_in_string", "s = \"/* `x */\";", false},
    {"opener_behind_line_comment", "// /* \rx`y", false},
    {"line_comment_in_string", "s = \"//\"; `x", false},
    {"multi_line_with_apostrophes", "/* don't\r  it's `x\r*/", true},
    {"after_multi_line_with_apostrophes", "/* it's\r it's */ `x", false},
    {"after_multi_line_closer_with_quote", "/* say \"hi\r it's */ `x", false},
    {"slash_star_slash_does_not_close", "/*/ `x", true},
    {"block_ends_before_line", "/* a */\r`x", false},
    {"opener_on_earlier_line_behind_comment", "/* a\r// /* b\r`c", true},
    {"double_slash_inside_block", "/* // */ `x", false},
    {"char_literal_slash", "c = '/'; `x", false},
};

class CommentTest : public ::testing::TestWithParam<PosCase> {};

TEST_P(CommentTest, AgreesWithCompiler)
{
    Marked m(GetParam().text);
    EXPECT_EQ(IsInsideComment(m.At(), m.Begin()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommentTest, ::testing::ValuesIn(kCommentCases), CaseName);

// Only blanks or a tab may stand before the "#" at a line start, and the line after a directive is
// not part of it.
const PosCase kPreprocessorCases[] = {
    {"directive", "  #define `X 1", true},
    {"tab_before_hash", "\t#if `X", true},
    {"hash_inside_line", "x # `y", false},
    {"next_line_is_not", "#if X\r`y", false},
};

class PreprocessorTest : public ::testing::TestWithParam<PosCase> {};

TEST_P(PreprocessorTest, LineStart)
{
    Marked m(GetParam().text);
    EXPECT_EQ(IsPreprocessorLine(m.At(), m.Begin()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreprocessorTest, ::testing::ValuesIn(kPreprocessorCases), CaseName);

// An expected value of -1 means no delimiter is found.
struct DelimiterCase {
    const char* name;
    const char* text; // "`" marks the offset searched from
    int open;         // FindLastCommentOpen (offset, 0)
    int close;        // FindLastCommentClose (offset, 0)
};

const DelimiterCase kDelimiterCases[] = {
    {"both", "/* a */ `b", 0, 5},
    {"opener_at_offset_counts", "x `/* a", 2, -1},
    {"closer_must_end_before_offset", "/* a *`/", 0, -1},
    {"in_string", "x = \"/* */\"; `y", -1, -1},
    {"behind_line_comment_searches_line_before", "/* a\r// /* b\r`c", 0, -1},
    {"closer_after_apostrophe", "/* a\rit's */ `c", 0, 10},
    {"quote_in_char_literal", "c = '\"'; /* x */ `y", 9, 14},
    {"none", "int `x;", -1, -1},
};

class DelimiterTest : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(DelimiterTest, LastOpenerAndCloser)
{
    Marked m(GetParam().text);
    // The second argument is the lower bound of the backward search.
    EXPECT_EQ(FindLastCommentOpen(m.pos, 0, m.Begin()), GetParam().open);
    EXPECT_EQ(FindLastCommentClose(m.pos, 0, m.Begin()), GetParam().close);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelimiterTest, ::testing::ValuesIn(kDelimiterCases),
                         [](const ::testing::TestParamInfo<DelimiterCase>& i) { return std::string(i.param.name); });

// In t, the first comment spans 0..6 and the second spans 8..14, and x is at 16.
TEST(DelimiterTest, LowerBoundsLimitBothSearches)
{
    const char* t = "/* a */ /* b */ x";
    EXPECT_EQ(FindLastCommentOpen(16, 1, t), 8);
    // With bound 9, the opener at 8 lies below the bound, so neither opener is found. With bound
    // 1, the opener at 0 is excluded in the same way.
    EXPECT_EQ(FindLastCommentOpen(16, 9, t), -1);
    EXPECT_EQ(FindLastCommentClose(16, 6, t), 13);
    // The closer at 13 starts below bound 14, so none is found. With bound 6, the closer at 5 is
    // excluded and the one at 13 remains.
    EXPECT_EQ(FindLastCommentClose(16, 14, t), -1);
}

TEST(DelimiterTest, ForwardSearches)
{
    const char* t = "s = \"/*\"; // /* x\r/* real */ y";
    const int len = static_cast<int>(std::string(t).size());
    EXPECT_EQ(FindCommentOpen(0, len, t), 18);
    // The end bound excludes an opener that starts at it: with end 18 the opener at 18 is not
    // found.
    EXPECT_EQ(FindCommentOpen(0, 18, t), -1);
    EXPECT_EQ(FindCommentClose(20, len, t), 26);
    // The same rule holds for closers: with end 26 the closer at 26 is not found.
    EXPECT_EQ(FindCommentClose(20, 26, t), -1);
}

// A search for the next opener that starts behind a comment it saw close:
// a "//" inside that comment, on the line where it closes, starts no line
// comment, and the "/*" behind the closer opens one.
TEST(DelimiterTest, ASlashPairInsideAClosedCommentHidesNoOpener)
{
    // from is the offset the forward search starts at, and open is the expected opener offset, or
    // -1.
    const struct {
        const char* text;
        int from, open;
    } rows[] = {
        {"/* a\r // b */ x; /* c */", 13, 17},
        {"/* a // b */ x; /* c */", 12, 16},
        {"/* a\r b // */ /* c */", 13, 14},
        // Behind "//" in code the opener is still none.
        {"x; // a /* b */", 2, -1},
        {"/* a */ x; // b /* c */", 7, -1},
    };
    // SCOPED_TRACE adds the row's text to any failure, so a failing row can be identified.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(FindCommentOpen(r.from, static_cast<int>(std::strlen(r.text)), r.text), r.open);
    }
}

struct BracketCase {
    const char* name;
    const char* text; // "`" marks the bracket searched from, "^" its partner
    bool skipComments;
};

// The cases missing and not_a_bracket contain no "^", so expected stays -1, which matches a null
// hit. With skipComments false, a bracket inside a comment counts as the partner.
const BracketCase kClosingCases[] = {
    {"nested", "`{ a { b } c ^} d", true},
    {"string_and_char_literals", "f`(\")\", ')', x^) y", true},
    {"comment_skipped", "`( a /* ) */ b ^) c", true},
    {"comment_counted", "`( a /* ^) */ b ) c", false},
    {"line_comment_skipped", "`{ // }\r^}", true},
    {"other_kinds_ignored", "`( [ ^) ]", true},
    {"missing", "`( a ( b )", true},
    {"apostrophe_in_multi_line_comment", "`{\r/* it's\r } */\r^}", true},
    {"escaped_quote_in_string", "`{ s = \"\\\"}\"; ^}", true},
    {"not_a_bracket", "`x ( )", true},
};

std::string BracketName(const ::testing::TestParamInfo<BracketCase>& i) { return i.param.name; }

class ClosingBracketTest : public ::testing::TestWithParam<BracketCase> {};

TEST_P(ClosingBracketTest, FindsPartner)
{
    Marked m(GetParam().text);
    const char* hit = FindClosingBracket(m.At(), GetParam().skipComments, m.Begin());
    // A null hit is mapped to -1 so that it compares with an expected value left at -1.
    EXPECT_EQ(hit ? static_cast<int>(hit - m.Begin()) : -1, m.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingBracketTest, ::testing::ValuesIn(kClosingCases), BracketName);

// In crlf_lines, "\r\n" line ends must not upset the backward search. The case missing has no
// partner, so no "^" appears.
const BracketCase kOpeningCases[] = {
    {"nested", "^{ a { b } c `}", true},
    {"string_and_char_literals", "f^(\"(\", '(', x `)", true},
    {"comment_skipped", "^( a /* ( */ b `)", true},
    {"comment_counted", "( a /* ^( */ b `)", false},
    {"line_comment_skipped", "^{\r// {\r`}", true},
    {"block_comment_over_lines_skipped", "^{\r/* {\r it's { */\r`}", true},
    {"missing", "a ) `)", true},
    {"crlf_lines", "^{\r\n a;\r\n`}", true},
};

class OpeningBracketTest : public ::testing::TestWithParam<BracketCase> {};

TEST_P(OpeningBracketTest, FindsPartner)
{
    Marked m(GetParam().text);
    const char* hit = FindOpeningBracket(m.At(), GetParam().skipComments, m.Begin());
    EXPECT_EQ(hit ? static_cast<int>(hit - m.Begin()) : -1, m.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningBracketTest, ::testing::ValuesIn(kOpeningCases), BracketName);

TEST(ClosingBracketTest, EndBoundsTheSearch)
{
    // In t, "{" is at 0 and "}" is at 4.
    const char* t = "{ a } b";
    // The end pointer is exclusive: t + 4 leaves out the "}", so nothing is found, while t + 5
    // includes it.
    EXPECT_EQ(FindClosingBracket(t, true, t, t + 4), nullptr);
    EXPECT_EQ(FindClosingBracket(t, true, t, t + 5), t + 4);
}

TEST(BalanceTest, BracesInLiteralsAndCommentsDoNotCount)
{
    // Valid C whose literals and comments hold braces: balanced.
    const std::string t = "int f() { char c = '{'; s = \"{{\"; /* { */ // {\r return '}'; }";
    // Each call passes a pointer to the last character of the range and the number of characters
    // from the text start through it.
    EXPECT_EQ(CountBraceBalance(t.c_str() + t.size() - 1, static_cast<int>(t.size())), 0);
    // The second argument is the range end; passing null here takes the whole text.
    EXPECT_EQ(CountBracketBalance(t.c_str(), nullptr, '{', t.c_str()), 0);
    // Up to the first brace only: one open.
    const size_t open = t.find('{');
    // The length open + 1 makes the range end on the first "{", so exactly one brace is open.
    EXPECT_EQ(CountBraceBalance(t.c_str() + open, static_cast<int>(open + 1)), 1);
    EXPECT_EQ(CountBracketBalance(t.c_str(), t.c_str() + open + 1, '{', t.c_str()), 1);
}

TEST(BalanceTest, OtherBracketsAndRanges)
{
    // There are three "(" against two ")", giving 1, while the one "[" and one "]" give 0.
    const char* t = "a[(b)] + ((c)";
    EXPECT_EQ(CountBracketBalance(t, nullptr, '(', t), 1);
    EXPECT_EQ(CountBracketBalance(t, nullptr, '[', t), 0);
    // A range that starts inside a block comment counts nothing there.
    const char* u = "/* ( ( */ (";
    EXPECT_EQ(CountBracketBalance(u + 4, nullptr, '(', u), 1);
}

TEST(ClassNameTest, LastClassInCode)
{
    const std::string t =
        "class A {}; /* class B */ const char* s = \"class D\";\rclass  C : public A { int classy; };";
    std::string name;
    // The search runs backward from the end pointer and skips "class" inside the comment and the
    // string. It returns the keyword's position and writes the name, skipping extra blanks.
    const char* hit = FindLastClassName(t.c_str() + t.size(), name, t.c_str());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit - t.c_str(), static_cast<long>(t.find("class  C")));
    EXPECT_EQ(name, "C");
    // Limited before C: A.
    hit = FindLastClassName(t.c_str() + t.find("class  C"), name, t.c_str());
    EXPECT_EQ(hit, t.c_str());
    EXPECT_EQ(name, "A");
    // None: empty name and null.
    const char* u = "subclass x; classic y;";
    EXPECT_EQ(FindLastClassName(u + 22, name, u), nullptr);
    // When nothing is found, the name is cleared rather than left as "A".
    EXPECT_EQ(name, "");
}

TEST(CleanupTest, NormalizeBlanks)
{
    // A run of blanks and tabs becomes one blank, and "\n" becomes "\r".
    std::string s = "unsigned\t  int *ptr\nq";
    NormalizeBlanks(s);
    EXPECT_EQ(s, "unsigned int *ptr\rq");
    char buf[] = "a \t b\n";
    // The char-buffer form works in place and returns the new length: "a \t b\n" becomes "a b\r",
    // which is 4.
    EXPECT_EQ(NormalizeBlanks(buf), 4);
    EXPECT_STREQ(buf, "a b\r");
}

TEST(CleanupTest, StripLineComments)
{
    // Line comments are cut up to the line end, keeping the line break and the blank before "//".
    // A "//" inside a string or a block comment stays.
    std::string s = "int a; // x\rchar* u = \"http://h\"; /* // */ int b; // y";
    StripLineComments(s);
    EXPECT_EQ(s, "int a; \rchar* u = \"http://h\"; /* // */ int b; ");
    char buf[] = "x; // a\r\ny;";
    // The 11-character buffer shrinks to "x; \r\ny;", which is 7 characters, and "\r\n" survives
    // whole.
    EXPECT_EQ(StripLineComments(buf, 11), 7);
    EXPECT_STREQ(buf, "x; \r\ny;");
}

} // namespace
