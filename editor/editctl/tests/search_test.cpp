// FindText with escapes, case, whole words and backward; the backward
// helpers; keyword marking.
#include "edit_fixture.h"

#include "editor/editctl/text_search.h"

namespace {

struct FindCase {
    const char* name;
    const char* text;     // notation
    const char* pattern;
    int flags;
    int from;
    int to;
    int expected;
};

const int F = kFindForward;
const int C = kFindMatchCase;
const int W = kFindWholeWord;

const FindCase kFindCases[] = {
    {"plain", "mov a,#1", "a,#", F | C, 0, -1, 4},
    {"case_differs", "MOV A", "mov", F | C, 0, -1, -1},
    {"either_case", "xx MoV", "mOv", F, 0, -1, 3},
    {"either_case_nearer_upper", "xmy Mz", "m", F, 0, -1, 1},
    {"escape_tab", "xxa>b", "a\\tb", F, 0, -1, 2},
    {"escape_cr", "ab/cd", "b\\nc", F, 0, -1, 1},
    {"escape_cr_r", "ab/cd", "b\\rc", F, 0, -1, 1},
    {"double_backslash", "a\\tb", "a\\\\tb", F, 0, -1, 0},
    {"double_backslash_no_tab", "a>b", "a\\\\tb", F, 0, -1, -1},
    {"other_escape_stays", "a\\xb", "a\\xb", F, 0, -1, 0},
    {"whole_word_skips_print_and_int_x", "print int_x int", "int", F | W, 0, -1, 12},
    {"whole_word_at_text_start", "int x", "int", F | W, 0, -1, 0},
    {"whole_word_either_case", "Print INT", "int", F | W, 0, -1, 6},
    {"hit_exactly_at_to", "abcabc", "abc", F, 1, 3, -1},
    {"hit_before_to", "abcabc", "abc", F, 1, 4, 3},
    {"from_not_below_to", "abc", "a", F, 2, 2, -1},
    {"not_found", "abc", "abd", F, 0, -1, -1},
    {"empty_pattern", "abc", "", F, 0, -1, -1},
    {"backward_nearest", "ab ab ab", "ab", C, 5, 0, 3},
    {"backward_at_start", "ab ab ab", "ab", C, 6, 0, 6},
    {"backward_either_case", "AB ab", "Ab", 0, 4, 0, 3},
    {"backward_whole_word", "int xint pint", "int", W, 12, 0, 0},
    {"backward_not_found", "abc", "x", 0, 2, 0, -1},
    {"refuse_flag", "abc", "a", kFindRefuseForward, 0, 1, -1},
};

// A comment test that calls the plain positions of its spans comment.
struct SpanComments : ITextComments {
    std::vector<std::pair<int, int>> spans; // [first, end)
    bool InComment(PlainPos pos) override
    {
        for (const auto& span : spans)
            if (pos.Value() >= span.first && pos.Value() < span.second)
                return true;
        return false;
    }
};

class FindTable : public EditTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTable, Finds)
{
    const FindCase& c = GetParam();
    Put(c.text, 0);
    EXPECT_EQ(core.FindText(c.pattern, c.flags, c.from, c.to, false), c.expected);
    // With a comment test that finds no comment the search is the same.
    SpanComments none;
    EXPECT_EQ(FindTextSkipComments(core, c.pattern, c.flags, c.from, c.to, false, &none), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTable, ::testing::ValuesIn(kFindCases),
                         [](const ::testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

TEST_F(EditTest, FindTextSelectsTheHit)
{
    Put("one/two/three", 0);
    EXPECT_EQ(core.FindText("three", kFindForward, 0, -1, true), 8);
    EXPECT_EQ(state.selStart, 8);
    EXPECT_EQ(state.selEnd, 13);
    EXPECT_EQ(core.GetSelText(), "three");
}

// The search reads the text's own characters: a hit may cross a soft break
// or a tab's fill, and the layout bytes neither end a word nor stand in a
// hit. Each case is laid out for real (tab width, wrap), the hit given as
// a plain position and checked as the selected characters too.
struct LaidOutFindCase {
    const char* name;
    const char* text; // plain text, CR line ends
    int tabWidth;
    int wrap;
    bool onWords;
    const char* pattern;
    int flags;
    int plainHit; // -1: none
};

const LaidOutFindCase kLaidOutFindCases[] = {
    {"across_word_break", "one two three four five six", 4, 10, true, "two three", F, 4},
    {"across_word_break_2", "one two three four five six", 4, 10, true, "three four", F, 8},
    {"across_word_break_backward", "one two three four five six", 4, 10, true, "three four", 0, 8},
    {"across_bare_break", "abcdefghij", 4, 5, false, "defg", F | C, 3},
    {"across_bare_break_backward", "abcdefghij", 4, 5, false, "defg", C, 3},
    {"tab_with_fill", "a\tb", 4, 0, false, "a\tb", F, 0},
    {"tab_with_fill_after_text", "xy a\tb", 4, 0, false, "a\tb", F, 3},
    {"tab_with_fill_backward", "xy a\tb", 4, 0, false, "a\tb", 0, 3},
    {"tab_fill_and_break", "abc\tdefgh", 4, 6, false, "c\td", F, 2},
    {"soft_break_is_no_word_end", "abin", 4, 2, false, "in", F | W, -1},
    {"soft_break_is_no_word_end_backward", "abin", 4, 2, false, "in", W, -1},
    {"whole_word_across_break", "xx print int", 4, 9, false, "int", F | W, 9},
    {"no_hit_in_fill", "a\tb", 8, 0, false, "a\x01", F, -1},
};

class LaidOutFindTable : public EditTest, public ::testing::WithParamInterface<LaidOutFindCase> {};

// "\\t" in the tables' texts stands for a tab.
std::string WithTabs(const char* text)
{
    std::string plain;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\\' && p[1] == 't') {
            plain += '\t';
            ++p;
        } else {
            plain += *p;
        }
    }
    return plain;
}

TEST_P(LaidOutFindTable, FindsThePlainText)
{
    const LaidOutFindCase& c = GetParam();
    const std::string plain = WithTabs(c.text);
    state.expandTabs = 0;
    ASSERT_EQ(core.SetText(plain.c_str()), 1);
    core.SetTabWidth(c.tabWidth);
    core.SetWordWrap(c.wrap, c.onWords);
    ASSERT_GT(state.length, static_cast<int>(plain.size())) << "the case must hold layout bytes";
    const bool forward = (c.flags & F) != 0;
    const int from = forward ? 0 : state.length;
    const int hit = core.FindText(c.pattern, c.flags, from, forward ? -1 : 0, true);
    if (c.plainHit < 0) {
        EXPECT_EQ(hit, -1);
        return;
    }
    ASSERT_GE(hit, 0);
    EXPECT_EQ(core.PlainAt(hit).Value(), c.plainHit);
    int length = 0;
    EXPECT_EQ(core.FindPlain(c.pattern, c.flags, PlainPos(forward ? 0 : -1), PlainPos(-1), &length).Value(), c.plainHit);
    EXPECT_EQ(core.SelectedPlainText(), plain.substr(static_cast<size_t>(c.plainHit), static_cast<size_t>(length)));
    EXPECT_EQ(state.selStart, hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaidOutFindTable, ::testing::ValuesIn(kLaidOutFindCases),
                         [](const ::testing::TestParamInfo<LaidOutFindCase>& i) { return std::string(i.param.name); });

// The search that passes over comments in laid-out texts: the comment test
// is asked plain positions, a hit is selected by its plain characters
// (across a row break or a tab's fill), a backward search goes on the
// pattern's length before a hit in a comment.
struct SkipCommentsCase {
    const char* name;
    const char* text; // plain text, "\\t" a tab
    int wrap;          // bare wrap column, 0 none; tab width 4
    std::vector<std::pair<int, int>> comments;
    const char* pattern;
    int flags;
    int plainHit; // -1: none
};

const SkipCommentsCase kSkipCommentsCases[] = {
    {"forward_past_a_comment", "ab ab ab", 0, {{0, 3}}, "ab", F, 3},
    {"every_hit_in_comments", "ab ab", 0, {{0, 5}}, "ab", F, -1},
    {"hit_cut_by_a_row_break", "defg xxdefg", 5, {{0, 4}}, "defg", F | C, 7},
    {"tab_fill_before_the_hit", "a\\tb ab ab", 0, {{4, 6}}, "ab", F, 7},
    {"tab_fill_inside_the_hit", "a\\tb a\\tb", 0, {{0, 3}}, "a\\tb", F, 4},
    {"backward_past_a_comment", "ab ab ab", 0, {{6, 8}}, "ab", 0, 3},
    {"backward_over_tab_fill", "a\\tb a\\tb", 0, {{4, 7}}, "a\\tb", 0, 0},
    {"backward_cut_hit", "defg xxdefg", 5, {{7, 11}}, "defg", C, 0},
    // The next search starts the pattern's length before the passed hit: an
    // overlapping hit there is not looked at, nor one before the text start.
    {"backward_goes_on_a_length_before", "aaa", 0, {{1, 2}}, "aa", 0, -1},
};

class SkipCommentsTable : public EditTest, public ::testing::WithParamInterface<SkipCommentsCase> {};

TEST_P(SkipCommentsTable, FindsTheFirstHitOutsideComments)
{
    const SkipCommentsCase& c = GetParam();
    const std::string plain = WithTabs(c.text);
    state.expandTabs = 0;
    ASSERT_EQ(core.SetText(plain.c_str()), 1);
    core.SetTabWidth(4);
    core.SetWordWrap(c.wrap, false);
    SpanComments comments;
    comments.spans = c.comments;
    const bool forward = (c.flags & F) != 0;
    core.SetSel(0, 0, false, false);
    const int hit = FindTextSkipComments(core, c.pattern, c.flags, forward ? 0 : state.length, forward ? -1 : 0,
                                         true, &comments);
    if (c.plainHit < 0) {
        EXPECT_EQ(hit, -1);
        EXPECT_EQ(state.selStart, 0) << "the selection stays";
        EXPECT_EQ(state.selEnd, 0);
        return;
    }
    ASSERT_GE(hit, 0);
    EXPECT_EQ(core.PlainAt(hit).Value(), c.plainHit);
    EXPECT_EQ(state.selStart, hit);
    // The pattern's escape for a tab is the table's notation.
    EXPECT_EQ(core.SelectedPlainText(), WithTabs(c.pattern));
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipCommentsTable, ::testing::ValuesIn(kSkipCommentsCases),
                         [](const ::testing::TestParamInfo<SkipCommentsCase>& i) { return std::string(i.param.name); });

// A search through a long wrapped text, its blocks growing: every hit the
// plain text has, in order, both ways.
TEST_F(EditTest, FindsEveryHitOfALongWrappedText)
{
    std::string plain;
    for (int i = 0; plain.size() < 200000; ++i)
        plain += (i % 7 == 0) ? "needle\tin a haystack " : "straw\tstraw straw\r";
    state.expandTabs = 0;
    ASSERT_EQ(core.SetText(plain.c_str()), 1);
    core.SetWordWrap(9, false);
    std::vector<int> want;
    for (size_t p = plain.find("le\tin"); p != std::string::npos; p = plain.find("le\tin", p + 1))
        want.push_back(static_cast<int>(p));
    std::vector<int> got;
    for (PlainPos p(0);;) {
        const PlainPos hit = core.FindPlain("le\\tin", F | C, p, PlainPos(-1));
        if (hit.Value() < 0)
            break;
        got.push_back(hit.Value());
        p = hit + 1;
    }
    EXPECT_EQ(got, want);
    std::vector<int> back;
    for (PlainPos p(-1);;) {
        const PlainPos hit = core.FindPlain("le\\tin", C, p, PlainPos(0));
        if (hit.Value() < 0)
            break;
        back.insert(back.begin(), hit.Value());
        if (hit.Value() == 0)
            break;
        p = hit - 1;
    }
    EXPECT_EQ(back, want);
}

TEST(ReverseHelpers, MemChrAndFindText)
{
    const uint8_t text[] = "abcabc";
    EXPECT_EQ(ReverseMemChr(text + 2, 'c', 1), nullptr) << "count 1 never finds anything";
    EXPECT_EQ(ReverseMemChr(text + 2, 'c', 3), text + 2);
    EXPECT_EQ(ReverseMemChr(text + 2, 'b', 3), text + 1);
    EXPECT_EQ(ReverseMemChr(text + 2, 'a', 3), nullptr) << "the lowest byte examined is not reported";
    EXPECT_EQ(ReverseMemChr(text + 2, 'a', 0), nullptr);
    EXPECT_EQ(ReverseFindText(text + 5, "abc", text, true), text + 3);
    EXPECT_EQ(ReverseFindText(text + 2, "abc", text, true), text);
    EXPECT_EQ(ReverseFindText(text + 5, "ABC", text, true), nullptr);
    EXPECT_EQ(ReverseFindText(text + 5, "ABC", text, false), text + 3);
    EXPECT_EQ(ReverseFindText(text + 5, "abc", text + 1, true), text + 3);
}

TEST_F(EditTest, FindsTheOnlyHitAtTheEndOfALongText)
{
    std::string text;
    while (text.size() < 300000)
        text += "mov a, r0 ; not here/";
    text += "unique_word";
    Put(text, 0);
    EXPECT_EQ(core.FindText("UNIQUE_WORD", kFindForward | kFindWholeWord, 0, -1, false),
              static_cast<int>(text.size()) - 11);
    EXPECT_EQ(core.FindText("unique_word", kFindMatchCase, state.length, 0, false),
              static_cast<int>(text.size()) - 11);
}

// ---------------------------------------------------------------------------
// Keyword marking.

class KeywordTest : public EditTest {
protected:
    // Attributes as digits; '-' for 0.
    std::string Marks() const
    {
        std::string out;
        for (int i = 0; i < state.length; ++i)
            out += state.Attr()[i] ? static_cast<char>('0' + state.Attr()[i]) : '-';
        return out;
    }
};

TEST_F(KeywordTest, PlainWholeWordAndIgnoreCase)
{
    Put("mov movx MOV mov", 0);
    core.HighlightKeyword("mov", 0, state.length, 3 | SYNTAX_WHOLE_WORD, -1);
    EXPECT_EQ(Marks(), "333----------333");
    core.ClearColorRange(-1, 0);
    core.HighlightKeyword("mov", 0, state.length, 4 | SYNTAX_WHOLE_WORD | SYNTAX_IGNORE_CASE, -1);
    EXPECT_EQ(Marks(), "444------444-444");
    core.ClearColorRange(-1, 0);
    core.HighlightKeyword("mov", 0, 5, 5, -1);
    EXPECT_EQ(Marks(), "555-------------") << "the range ends the search";
}

TEST_F(KeywordTest, ToLineEndToWordEndAndProtected)
{
    Put("a ; note/b $var+1", 0);
    core.HighlightKeyword(";", 0, state.length, 2 | SYNTAX_TO_LINE_END, -1);
    EXPECT_EQ(Marks(), "--222222---------");
    core.HighlightKeyword("$", 0, state.length, 6 | SYNTAX_TO_WORD_END, -1);
    EXPECT_EQ(Marks(), "--222222---6666--");
    // A keyword inside text that already carries the protected attribute.
    core.HighlightKeyword("note", 0, state.length, 7, 2);
    EXPECT_EQ(Marks(), "--222222---6666--");
}

TEST_F(KeywordTest, RangeEndIsInclusive)
{
    // "mov" ends exactly at offset 6: it lies inside [0, 6] and, with the
    // byte after the range counting as the text end, it is a whole word.
    Put("mov movx", 0);
    core.HighlightKeyword("mov", 0, 6, 3 | SYNTAX_WHOLE_WORD, -1);
    EXPECT_EQ(Marks(), "333-333-");
    // An unclosed comment is coloured through the last byte of the range.
    Put("a (* bc d", 0);
    core.HighlightKeyword("(*;*)", 0, 6, 4 | SYNTAX_BETWEEN_STRINGS, -1);
    EXPECT_EQ(Marks(), "--44444--");
    Put("; ab/c", 0);
    core.HighlightKeyword(";", 0, 2, 2 | SYNTAX_TO_LINE_END, -1);
    EXPECT_EQ(Marks(), "222---");
}

TEST_F(KeywordTest, BetweenStrings)
{
    Put("x (* c *) y (* d", 0);
    core.HighlightKeyword("(*;*)", 0, state.length, 5 | SYNTAX_BETWEEN_STRINGS, -1);
    EXPECT_EQ(Marks(), "--5555555---5555") << "an unclosed region runs to the range end";
    // A range that starts inside a comment is coloured up to its end.
    Put("(* long/comment *) x", 0);
    core.HighlightKeyword("(*;*)", 8, state.length, 6 | SYNTAX_BETWEEN_STRINGS, -1);
    EXPECT_EQ(Marks(), "--------6666666666--");
    // An opening string in single quotes is not an opening.
    Put("'(*' x *)", 0);
    core.HighlightKeyword("(*;*)", 0, state.length, 6 | SYNTAX_BETWEEN_STRINGS, 0);
    EXPECT_EQ(Marks(), "---------");
}

} // namespace
