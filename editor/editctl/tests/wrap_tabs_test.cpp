// Word wrap, tab width and re-layout, the colour table and attribute ranges,
// selection access.
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>

#include "color_table.h"
#include "edit_fixture.h"
#include "edit_session.h"

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    int column;
    bool onWords;
    const char* expected;
    int breaks;
};

const WrapCase kWrapCases[] = {
    {"plain_25_at_10", "abcdefghijklmnopqrstuvwxy", 10, false, "abcdefghij~klmnopqrst~uvwxy", 2},
    {"exactly_10_gets_no_break", "abcdefghij/x", 10, false, "abcdefghij/x", 0},
    {"short_lines_stay", "abc/def", 10, false, "abc/def", 0},
    {"on_words_breaks_before_blank", "aaaa bbbb cccc", 10, true, "aaaa bbbb~ cccc", 1},
    {"on_words_without_blank_breaks_at_column", "abcdefghijklmn", 10, true, "abcdefghij~klmn", 1},
    {"on_words_blank_run", "a    bbbbbbbbbbbbbb", 4, true, "a   ~ bbb~bbbb~bbbb~bbb", 4},
    {"blank_at_piece_start_makes_progress", " abcdefghijklmn", 5, true, " abcd~efghi~jklmn", 2},
    {"tab_never_split_from_fill", "abcdef>.x", 7, false, "abcdef~>...x", 1},
    {"tab_relaid_in_new_piece", "abcdef>.xy", 8, false, "abcdef>.~xy", 1},
    {"column_one", "abc", 1, false, "a~b~c", 2},
};

class WrapTable : public EditTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTable, Wraps)
{
    const WrapCase& c = GetParam();
    Put(c.text, 0);
    EXPECT_EQ(core.SetWordWrap(c.column, c.onWords), c.breaks);
    EXPECT_EQ(Text(), c.expected);
    ExpectModelIntact();
    // Turning wrap off gives the text back.
    core.SetWordWrap(0, false);
    EXPECT_EQ(Text(), c.text);
    ExpectModelIntact();
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapTable, ::testing::ValuesIn(kWrapCases),
                         [](const ::testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

TEST_F(EditTest, WordWrapEdges)
{
    Put("abc", 1);
    EXPECT_EQ(core.SetWordWrap(0, false), 0);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Modified(), 0);

    Put("abcdefghijklmnop", 12);
    EXPECT_EQ(core.SetWordWrap(5, false), 3);
    EXPECT_EQ(Text(), "abcde~fghij~klmno~p");
    EXPECT_EQ(state.selStart, 14) << "the caret stays on its character";
    EXPECT_EQ(core.GetLineCount(), 4);
    EXPECT_TRUE(host.lineDiffs.empty()) << "rows came, no line of the file";
    // Rewrapping at another column replaces the breaks.
    EXPECT_EQ(core.SetWordWrap(8, false), 1);
    EXPECT_EQ(Text(), "abcdefgh~ijklmnop");
    EXPECT_EQ(core.FindLineBreak(0, 20), 8);
    EXPECT_EQ(core.SetWordWrap(0, false), 0);
    EXPECT_EQ(core.GetLineCount(), 1);
    EXPECT_EQ(core.FindLineBreak(0, 20), -1);
}

// ---------------------------------------------------------------------------
// Tabs.

TEST_F(EditTest, TabWidthChangeRelaysTheText)
{
    Put("ab>.x/>...y", 4);
    EXPECT_EQ(core.SetTabWidth(8), 1);
    EXPECT_EQ(Text(), "ab>.....x/>.......y");
    EXPECT_EQ(state.selStart, 8) << "the caret stays on the x";
    EXPECT_EQ(Modified(), 0) << "the tabs are the same text at another width";
    ExpectModelIntact();

    doc.MarkSaved(false);
    EXPECT_EQ(core.SetTabWidth(0), 0) << "tab width 0 is refused";
    EXPECT_EQ(core.SetTabWidth(-3), 0);
    EXPECT_EQ(core.GetTabWidth(), 8);
    EXPECT_EQ(Modified(), 0);

    // Above 100 the text keeps its layout, typing uses the new width.
    EXPECT_EQ(core.SetTabWidth(101), 1);
    EXPECT_EQ(Text(), "ab>.....x/>.......y");
    Put("", 0);
    core.m_bExpandTabs = 0;
    core.InsertChar('\t', 0, false);
    EXPECT_EQ(state.length, 101);

    // In a wrapped text the soft breaks move with the tabs, and with them
    // what a save writes when soft breaks are saved as line breaks: only
    // then that counts as a change.
    for (int saveLineWrap : {1, 0}) {
        core.m_bExpandTabs = 0;
        ASSERT_EQ(core.SetTabWidth(4), 1);
        Put("abcdefgh>...ijklmnop", 0);
        host.saveLineWrap = saveLineWrap;
        ASSERT_GT(core.SetWordWrap(10, false), 0) << "soft breaks were placed";
        doc.MarkSaved(false);
        EXPECT_EQ(core.SetTabWidth(2), 1);
        EXPECT_EQ(Modified(), saveLineWrap);
        ExpectModelIntact();
    }
}

TEST_F(EditTest, RelayoutTabsOfOneLine)
{
    Put("a>..b/c>..d", 0);
    // Width 2 for the first line only.
    EXPECT_EQ(core.RelayoutTabs(1, 2), 9);
    EXPECT_EQ(Text(), "a>b/c>..d");
    EXPECT_EQ(core.RelayoutTabs(5, 8), 13);
    EXPECT_EQ(Text(), "a>b/c>......d");
}

TEST_F(EditTest, UntabifyAndTabsToSpaces)
{
    Put("ab>.c", 0);
    core.UntabifyText();
    EXPECT_EQ(Text(), "ab  c");
    EXPECT_EQ(Modified(), 1);
    Put("abc", 0);
    core.UntabifyText();
    EXPECT_EQ(Modified(), 0) << "a text without tabs is not marked modified";
    uint8_t buf[] = "x\t\x01y";
    EXPECT_EQ(TabsToSpaces(buf, 4), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "x  y");
    EXPECT_EQ(TabsToSpaces(buf, 4), 0);
}

TEST_F(EditTest, SetTextLaysOutTabs)
{
    core.SetText("a\tb\r\tc");
    EXPECT_EQ(Text(), "a>..b/>...c");
    EXPECT_EQ(core.GetLineCount(), 2);
    EXPECT_EQ(state.selStart, state.length);
    ExpectModelIntact();
    core.SetText(nullptr);
    EXPECT_EQ(state.length, 0);
    EXPECT_EQ(core.GetLineCount(), 1);
}

// ---------------------------------------------------------------------------
// Colour table.

class FakeProfile : public CProfileAccess {
public:
    int GetInt(const char* section, const char* key, int def) override
    {
        auto it = values.find(std::string(section) + "/" + key);
        return it == values.end() ? def : it->second;
    }
    void WriteInt(const char* section, const char* key, int value) override
    {
        values[std::string(section) + "/" + key] = value;
    }
    std::map<std::string, int> values;
};

TEST(ColorTable, DefaultsProfileAndSave)
{
    FakeProfile profile;
    profile.values["ColorTable/color5"] = 0x123456; // ignored without color0
    ColorTable table;
    LoadColorTable(table, profile, 0xAAAAAA, 0xBBBBBB);
    EXPECT_EQ(table[0], 0x000000u);
    EXPECT_EQ(table[2], 0xC43ECDu);
    EXPECT_EQ(table[5], 0x928F00u);
    EXPECT_EQ(table[15], 0xAAAAAAu);
    EXPECT_EQ(table[16], 0xFFFFFFu);
    EXPECT_EQ(table[25], 0x000000u);
    EXPECT_EQ(table[30], 0xC0C0C0u);
    EXPECT_EQ(table[31], 0xBBBBBBu);

    profile.values.clear();
    profile.values["ColorTable/color0"] = 0x010203;
    profile.values["ColorTable/color5"] = 0x123456;
    LoadColorTable(table, profile, 0, 0);
    EXPECT_EQ(table[0], 0x010203u);
    EXPECT_EQ(table[5], 0x123456u);
    EXPECT_EQ(table[6], 0u) << "text colours default to 0";
    EXPECT_EQ(table[20], 0xFFFFFFu) << "backgrounds default to white";

    FakeProfile saved;
    SaveColorTable(table, saved);
    EXPECT_EQ(saved.values.size(), 32u);
    EXPECT_EQ(saved.values["ColorTable/color5"], 0x123456);
    EXPECT_EQ(saved.values["ColorTable/color31"], 0xFFFFFF);
}

// Two programs' tables side by side: each loads, is changed and draws on
// its own, and a control given neither keeps the built-in colours.
TEST(ColorTable, TwoTablesStandApart)
{
    FakeProfile first, second;
    first.values["ColorTable/color0"] = 0x111111;
    second.values["ColorTable/color0"] = 0x222222;
    ColorTable a, b;
    LoadColorTable(a, first, 0, 0);
    LoadColorTable(b, second, 0, 0);
    EXPECT_EQ(a[0], 0x111111u);
    EXPECT_EQ(b[0], 0x222222u);

    CColorEditCore drawsA, drawsB, own;
    drawsA.m_pColorTable = a.entries;
    drawsB.m_pColorTable = b.entries;
    EXPECT_EQ(drawsA.SetColor(3, 0x333333), 3);
    EXPECT_EQ(a[3], 0x333333u);
    EXPECT_EQ(b[3], 0u) << "the other table is untouched";
    EXPECT_EQ(drawsB.GetColor(0), 0x222222u);
    EXPECT_EQ(own.GetColor(2), kDefaultColorTable[2]);
    EXPECT_EQ(own.SetColor(2, 0x444444), 2);
    EXPECT_EQ(a[2], 0u);
    EXPECT_EQ(b[2], 0u);
}

TEST_F(EditTest, SetColorRefusesIndicesOutsideTheTable)
{
    const uint32_t before = core.m_pColorTable[0];
    EXPECT_EQ(core.SetColor(3, 0x112233), 3);
    EXPECT_EQ(core.GetColor(3), 0x112233u);
    EXPECT_EQ(core.GetColor(19), 0x112233u) << "masked to 0-15";
    EXPECT_EQ(core.SetColor(32, 0x445566), -1);
    EXPECT_EQ(core.SetColor(-1, 0x445566), -1);
    EXPECT_EQ(core.m_pColorTable[0], before);
    EXPECT_EQ(core.SetColor(17, 0x778899), 17);
    EXPECT_EQ(core.GetBkColor(1), 0x778899u);
}

TEST_F(EditTest, ColorRanges)
{
    Put("0123456789abcdef", 0);
    core.SetColorRange(2, 10, 5, false);
    EXPECT_EQ(Attrs(), "0000022222000000") << "from and to swapped: offsets 5 to 9";
    core.SetColorRange(3, 14, -1, false);
    EXPECT_EQ(Attrs(), "0000022222000033");
    core.ClearColorRange(6, 8);
    EXPECT_EQ(Attrs(), "0000020022000033");
    core.ClearColorRange(-1, 0);
    EXPECT_EQ(Attrs(), "0000000000000000");
}

// ---------------------------------------------------------------------------
// Selection access.

TEST_F(EditTest, SelectionAccess)
{
    Put("abcdef", 0);
    core.SetSel(2, 99, false, false);
    EXPECT_EQ(state.selStart, 2);
    EXPECT_EQ(state.selEnd, 6) << "an end beyond the text is capped";
    int s = 0, e = 0;
    core.GetSel(s, e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 6);
    char buf[8] = "zzzzzzz";
    EXPECT_EQ(core.CopySelText(buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "cdef");
    core.SetSel(-1, 5, false, false);
    EXPECT_EQ(state.selStart, 2);
    EXPECT_EQ(state.selEnd, 2) << "-1 collapses at the caret";
    EXPECT_EQ(core.CopySelText(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "cdef") << "an empty selection leaves the buffer untouched";
    state.columnMode = 1;
    core.GetSel(s, e);
    EXPECT_EQ(e, 3) << "column mode: caret and caret + 1";
    EXPECT_EQ(core.GetSelectionMode(), 2);
}

TEST_F(EditTest, ModifiedFlagNotifiesOnChangeOnly)
{
    Put("a", 0);
    ASSERT_EQ(core.InsertChar('b', 0, true), 1);
    ASSERT_EQ(core.InsertChar('c', 0, true), 1);
    ASSERT_EQ(core.Undo(), 1);
    ASSERT_EQ(core.Undo(), 1);
    ASSERT_EQ(host.modified.size(), 2u);
    EXPECT_EQ(host.modified[0], 1);
    EXPECT_EQ(host.modified[1], 0);
}

} // namespace

namespace {

TEST_F(EditTest, ScrollingBringsTheLineToTheThirdRow)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "/";
    Put(text, 0);
    core.m_nVisibleLines = 10;
    core.SetTopLine(0);
    int at = core.GetLineOffset(50) + 3;
    core.ScrollToOffset(at);
    EXPECT_EQ(core.GetTopLine(), 48);
    EXPECT_EQ(core.m_nTopOffset, core.GetLineOffset(48));
    core.ScrollToOffset(core.GetLineOffset(52));
    EXPECT_EQ(core.GetTopLine(), 48) << "a visible line does not scroll";
    core.SetSel(core.GetLineOffset(80), core.GetLineOffset(80), true, true);
    EXPECT_EQ(core.GetTopLine(), 78);
    EXPECT_EQ(core.m_nCaretLine, 80);
    core.SetSel(core.GetLineOffset(88), core.GetLineOffset(88), true, true);
    EXPECT_EQ(core.GetTopLine(), 79) << "the line just below the window becomes its last";
    core.SetSel(core.GetLineOffset(90), -1, true, true);
    EXPECT_EQ(core.GetTopLine(), 81) << "two lines below the window scroll by two";
    EXPECT_EQ(state.selEnd, state.length);
    core.SetSel(5, 5, true, true);
    EXPECT_EQ(core.GetTopLine(), 0);
    EXPECT_EQ(core.LineFromOffset(core.GetLineOffset(99)), 99);
}

} // namespace

namespace {

// A line far longer than any work area of fixed size.
TEST_F(EditTest, RelayoutOfAVeryLongLine)
{
    std::string line;
    for (int i = 0; i < 20000; ++i)
        line += "a\t";
    core.SetText(line.c_str());
    ASSERT_EQ(state.length, 80000);
    EXPECT_EQ(core.RelayoutTabs(10, 8), 160000);
    EXPECT_EQ(Show(state.Text(), 16), "a>......a>......");
    EXPECT_EQ(core.SetTabWidth(8), 1);
    EXPECT_EQ(state.length, 160000);
    ExpectModelIntact();
}

} // namespace

namespace {

// Wrapping between words is kept by the text: every edit after it breaks
// before blanks again, never inside a word.
TEST_F(EditTest, WrapOnWordsHoldsThroughEdits)
{
    Put("aaaa bbbb cccc", 0);
    core.SetWordWrap(10, true);
    EXPECT_EQ(Text(), "aaaa bbbb~ cccc");
    EXPECT_TRUE(core.WrapOnWords());
    state.selStart = state.selEnd = 2;
    ASSERT_EQ(core.InsertChar('x', 0, true), 1);
    ASSERT_EQ(core.InsertChar('y', 0, true), 1);
    EXPECT_EQ(Text(), "aaxyaa~ bbbb cccc");
    int length = 6;
    state.selStart = state.selEnd = state.length;
    core.InsertText(reinterpret_cast<const uint8_t*>(" ddddd"), length, nullptr, kInsertRecordUndo);
    EXPECT_EQ(Text(), "aaxyaa~ bbbb cccc~ ddddd");
    ExpectModelIntact();
}

} // namespace

namespace {

// One layout for a text and its settings: after an edit the soft breaks
// stand where a wrap of the whole text puts them, whatever came before.
struct CanonicalCase {
    const char* name;
    const char* text;
    int wrap;
    bool onWords;
    int from, to;      // the range replaced (offsets of the wrapped text)
    const char* typed; // what replaces it ("" deletes)
    const char* expected;
};

const CanonicalCase kCanonicalCases[] = {
    // A display line is filled up again after a deletion.
    {"deletion_refills_the_line", "aa bb cc dd ee", 8, true, 3, 6, "", "aa cc dd~ ee"},
    {"deletion_pulls_a_word_up", "aaa bb cccc dd", 7, true, 10, 12, "", "aaa bb~ cc dd"},
    // Typing at the start of a wrapped line moves every row, leaving none
    // of one character.
    {"typing_at_the_line_start", "abcdefghij", 5, false, 0, 0, "x", "xabcd~efghi~j"},
    {"typing_two_at_the_line_start", "abcdefghijklmno", 5, false, 0, 0, "xy", "xyabc~defgh~ijklm~no"},
    {"typing_at_a_row_start", "alpha beta gamma", 10, true, 11, 11, "x", "alpha~ betax~ gamma"},
    // A word moves up into the display line in front of the edit.
    {"word_moves_up", "aaaa bbbbbbb cc", 8, true, 5, 13, "", "aaaa cc"},
};

class Canonical : public EditTest, public ::testing::WithParamInterface<CanonicalCase> {};

TEST_P(Canonical, EditsGiveTheLayoutOfAWholeWrap)
{
    const CanonicalCase& c = GetParam();
    Put(c.text, 0);
    core.SetWordWrap(c.wrap, c.onWords);
    state.selStart = c.from;
    state.selEnd = c.to;
    if (*c.typed == 0) {
        ASSERT_GE(core.DeleteText(true, true, 0), 0);
    }
    for (const char* p = c.typed; *p; ++p)
        ASSERT_EQ(core.InsertChar(*p, 0, true), 1);
    EXPECT_EQ(Text(), c.expected);
    ExpectModelIntact();
    // Wrapping again at the same column finds nothing to do.
    doc.MarkSaved(false);
    core.SetWordWrap(c.wrap, c.onWords);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Modified(), 0);
    // Undo gives the first layout back too.
    while (core.Undo()) {
    }
    core.SetWordWrap(0, false);
    EXPECT_EQ(Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Canonical, ::testing::ValuesIn(kCanonicalCases),
                         [](const ::testing::TestParamInfo<CanonicalCase>& i) { return std::string(i.param.name); });

} // namespace

// "Replace all Tabs" gives each tab the blanks up to its stop in the file's
// line, as saving with tabs to blanks writes it, wherever the rows break;
// one undo step gives the tabs back.
TEST_F(EditTest, ReplaceAllTabsCountsTheFilesColumns)
{
    core.SetTabWidth(4);
    core.m_bExpandTabs = 0;
    Put("abcdefgh>x/ab>y", 0);
    core.SetWordWrap(5, false);
    core.UntabifyText();
    EXPECT_EQ(core.FileLineText(FileLine(0)), "abcdefgh    x");
    EXPECT_EQ(core.FileLineText(FileLine(1)), "ab  y");
    ExpectModelIntact();
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(core.FileLineText(FileLine(0)), "abcdefgh\tx");
    EXPECT_EQ(core.FileLineText(FileLine(1)), "ab\ty");
    EXPECT_FALSE(core.CanUndo()) << "one step";
}

// In a long wrapped line an edit lays out only the rows near it and leaves
// the rest of the line for later; whatever is left is a sound layout, and
// once laid out the text is what a wrap of the whole text makes.
namespace later_layout {

// Words of 1 to 9 letters and a tab now and then, as one line; or
// letters alone, which break at the column between words too.
std::string long_line(int n, bool tabs, bool blanks = true)
{
    std::string out;
    for (int k = 0; static_cast<int>(out.size()) < n; ++k) {
        out += std::string(static_cast<size_t>(1 + k % 9), static_cast<char>('a' + k % 26));
        if (blanks || tabs)
            out += tabs && k % 13 == 5 ? '\t' : blanks ? ' ' : 'z';
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

struct Case {
    const char* name;
    bool onWords;
    bool tabs;
    bool blanks;
    // What is done at plain position 37 of a line of 3,000 characters.
    enum { kType, kDelete, kTypeLineEnd, kPasteAndUndo } what;
    // Whether the rest of the line must wait: between words the rows
    // often come back to their old breaks soon, and nothing is owed.
    bool owes;
};

const Case kCases[] = {
    {"typed_at_the_bare_column", false, false, true, Case::kType, true},
    {"deleted_at_the_bare_column", false, false, true, Case::kDelete, true},
    {"typed_between_words", true, false, true, Case::kType, false},
    {"deleted_between_words", true, false, true, Case::kDelete, false},
    {"deleted_between_words_with_tabs", true, true, true, Case::kDelete, false},
    {"typed_between_words_in_one_long_word", true, false, false, Case::kType, true},
    {"deleted_between_words_in_one_long_word", true, false, false, Case::kDelete, true},
    {"typed_at_the_bare_column_with_tabs", false, true, true, Case::kType, true},
    {"line_end_typed_behind_what_is_owed", false, false, true, Case::kTypeLineEnd, true},
    {"pasted_and_undone", false, false, true, Case::kPasteAndUndo, true},
};

// The text with its layout bytes, and the caret put at a plain place.
class LaidOutText : public EditTest {
protected:
    std::string Bytes() const
    {
        std::string out(static_cast<size_t>(state.length), '\0');
        state.store.CopyOut(0, state.length, reinterpret_cast<uint8_t*>(&out[0]), nullptr);
        return out;
    }
    void At(int plain) { state.selStart = state.selEnd = core.OffsetOfPlain(plain); }
};

class LaterLayout : public LaidOutText, public ::testing::WithParamInterface<Case> {
protected:
    // A line of 3,000 characters at the bare column 20, "Q" typed at 10 with
    // a reach of 40: the rest of the line is owed. The text typed.
    std::string TypedOwingTheRest()
    {
        std::string plain = long_line(3000, false);
        EXPECT_EQ(core.SetText(plain.c_str()), 1);
        core.SetWordWrap(20, false);
        core.SetLayoutReach(40);
        At(10);
        core.InsertChar('Q', 0, true);
        EXPECT_TRUE(core.LayoutOwed());
        return plain.insert(10, "Q");
    }
};

TEST_P(LaterLayout, WhatIsLeftIsSoundAndLaidOutLater)
{
    const Case& c = GetParam();
    const int width = 20;
    std::string plain = long_line(3000, c.tabs, c.blanks);
    ASSERT_EQ(core.SetText(plain.c_str()), 1);
    core.SetTabWidth(4);
    core.SetWordWrap(width, c.onWords);
    core.SetLayoutReach(60);
    core.EmptyUndoBuffer();
    ASSERT_FALSE(core.LayoutOwed());

    switch (c.what) {
    case Case::kType:
        At(37);
        core.InsertChar('Q', 0, true);
        plain.insert(37, "Q");
        break;
    case Case::kDelete:
        At(37);
        core.DeleteText(true, true, 0);
        plain.erase(37, 1);
        break;
    case Case::kTypeLineEnd:
        At(37);
        core.InsertChar('Q', 0, true);
        // Far behind the rows laid out at once, in what was left.
        At(2000);
        core.InsertChar('\r', 0, true);
        plain.insert(37, "Q");
        plain.insert(2000, "\r");
        break;
    case Case::kPasteAndUndo:
        At(37);
        core.ReplaceSel("pasted words", true, true);
        ASSERT_TRUE(core.LayoutOwed());
        core.Undo();
        break;
    }
    if (c.owes) {
        EXPECT_TRUE(core.LayoutOwed()) << "the rest of the line waits";
    }
    std::string raw = Bytes();
    std::string without;
    int col = 0, chars = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char b = raw[i];
        if (b == '\x02' || b == '\r') {
            EXPECT_TRUE(col <= width || chars == 1) << "a row wider than the column ends at " << i;
            col = chars = 0;
            without += b == '\r' ? "\r" : "";
            continue;
        }
        int w = 1;
        if (b == '\t') {
            w = 4 - col % 4;
            EXPECT_EQ(raw.substr(i + 1, static_cast<size_t>(w - 1)), std::string(static_cast<size_t>(w - 1), '\x01'))
                << "the fill of the tab at " << i;
            i += static_cast<size_t>(w - 1);
        } else {
            EXPECT_NE(b, '\x01') << "fill without its tab at " << i;
        }
        without += b;
        col += w;
        ++chars;
    }
    EXPECT_EQ(without, plain);
    EXPECT_EQ(state.lineCount, 1u + static_cast<uint32_t>(std::count(raw.begin(), raw.end(), '\x02') +
                                                          std::count(raw.begin(), raw.end(), '\r')));

    // Laid out in slices, as a window does when idle.
    int slices = 0;
    while (core.SettleLayout(INT32_MAX, 500))
        ASSERT_LT(++slices, 1000);
    EXPECT_FALSE(core.LayoutOwed());
    EXPECT_EQ(Bytes(), edit_session::LayOut(plain, 4, width, c.onWords).raw) << "a wrap of the whole text";
    ExpectModelIntact();
}

INSTANTIATE_TEST_SUITE_P(Cases, LaterLayout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST_F(LaterLayout, OnlyWhatLiesInFrontOfTheAskedPlaceIsLaidOut)
{
    TypedOwingTheRest();
    const int owed = state.layoutDebt.First();
    EXPECT_GT(owed, 10 + 40 - 20);
    EXPECT_LT(owed, 10 + 40 + 2 * 20);
    EXPECT_TRUE(core.SettleLayout(owed, INT32_MAX)) << "nothing owed in front of it";
    EXPECT_EQ(state.layoutDebt.First(), owed);
    // A slice of about the budget, ending at a row's start.
    EXPECT_TRUE(core.SettleLayout(INT32_MAX, 100));
    EXPECT_GE(state.layoutDebt.First(), owed + 100);
    EXPECT_LE(state.layoutDebt.First(), owed + 100 + 20);
    EXPECT_FALSE(core.SettleLayout(INT32_MAX, INT32_MAX));
}

TEST_F(LaterLayout, ASaveWritingTheSoftBreaksLaysOutFirst)
{
    const std::string want = TypedOwingTheRest();
    const std::string path = TempDir() + "/later.txt";
    ASSERT_EQ(core.SaveFile(path.c_str(), false, true, true), 1);
    std::string lines;
    for (size_t at = 0; at < want.size(); at += 20)
        lines += want.substr(at, 20) + (at + 20 < want.size() ? "\n" : "");
    EXPECT_EQ(edit_session::ReadFile(path), lines) << "every line as long as the wrap column";
    EXPECT_FALSE(core.LayoutOwed());
}

// A window lays out the rows it shows as a wrap of the whole text makes
// them. In a line without tabs at the bare column the rows are found
// without what is owed in front of them, which stays owed until the window
// is idle; elsewhere what is owed in front of them in their line is laid
// out first. The window's first row stays on the character it showed.
class ShownRows : public LaidOutText {
protected:
    void Start(const std::string& plain, int width, bool onWords, int reach)
    {
        ASSERT_EQ(core.SetText(plain.c_str()), 1);
        core.SetTabWidth(4);
        core.SetWordWrap(width, onWords);
        core.SetLayoutReach(reach);
        core.EmptyUndoBuffer();
    }
    // From the window's first row to one behind its page, the rows are
    // those of a wrap of the whole text, and the first row begins where
    // one of them begins.
    void ExpectShownAsWrapped(const std::string& plain, int width, bool onWords, const std::string& when)
    {
        const edit_session::Layout want = edit_session::LayOut(plain, 4, width, onWords);
        const std::string raw = Bytes();
        const int top = core.m_nTopOffset;
        ASSERT_TRUE(top == 0 || raw[static_cast<size_t>(top - 1)] == '\x02' || raw[static_cast<size_t>(top - 1)] == '\r')
            << when << ": the first row begins at " << top;
        EXPECT_EQ(core.m_nTopLine, std::count(raw.begin(), raw.begin() + top, '\x02') +
                                        std::count(raw.begin(), raw.begin() + top, '\r'))
            << when << ": the first row's number";
        const int topPlain = core.PlainOffset(top);
        size_t i = 0;
        while (i < want.rows.size() && want.rows[i].plainStart != topPlain)
            ++i;
        ASSERT_LT(i, want.rows.size()) << when << ": no row of the wrap begins at " << topPlain;
        std::string rows;
        for (size_t k = i; k < want.rows.size() && k < i + static_cast<size_t>(core.m_nVisibleLines) + 2; ++k) {
            rows += want.rows[k].raw;
            if (want.rows[k].end)
                rows.push_back(want.rows[k].end);
        }
        EXPECT_EQ(raw.substr(static_cast<size_t>(top), rows.size()), rows) << when << ": the rows shown from " << topPlain;
    }
    // Whatever is not laid out yet is sound, and every row that the rule
    // would not make from its own start begins where layout is owed.
    void ExpectSoundAndOwed(const std::string& plain, int width, bool onWords, const std::string& when)
    {
        const std::string raw = Bytes();
        const std::vector<int> owed = state.layoutDebt.Starts();
        int plainAt = 0;
        for (size_t i = 0; i <= raw.size();) {
            size_t e = i;
            int col = 0, chars = 0;
            for (; e < raw.size() && raw[e] != '\x02' && raw[e] != '\r'; ++e) {
                if (raw[e] == '\x01')
                    continue;
                const int w = raw[e] == '\t' ? edit_session::TabSize(col, 4) : 1;
                if (raw[e] == '\t') {
                    ASSERT_EQ(raw.substr(e + 1, static_cast<size_t>(w - 1)), std::string(static_cast<size_t>(w - 1), '\x01'))
                        << when << ": the fill of the tab at " << e;
                }
                col += w;
                ++chars;
            }
            ASSERT_TRUE(col <= width || chars == 1) << when << ": a row wider than the column ends at " << e;
            size_t lineEnd = plain.find('\r', static_cast<size_t>(plainAt));
            if (lineEnd == std::string::npos)
                lineEnd = plain.size();
            const std::string piece =
                plain.substr(static_cast<size_t>(plainAt), std::min<size_t>(lineEnd - static_cast<size_t>(plainAt), 4 * static_cast<size_t>(width)));
            const int rule = edit_session::LayOut(piece, 4, width, onWords).rows[0].plainEnd;
            ASSERT_TRUE(rule == chars || std::find(owed.begin(), owed.end(), plainAt) != owed.end())
                << when << ": a row of " << chars << " characters at " << plainAt << " where the rule makes " << rule
                << ", and nothing owed there";
            plainAt += chars + (e < raw.size() && raw[e] == '\r');
            i = e + 1;
        }
    }
    void ExpectWrapOfTheWholeText(const std::string& plain, int width, bool onWords, const std::string& when)
    {
        int slices = 0;
        while (core.SettleLayout(INT32_MAX, 500))
            ASSERT_LT(++slices, 10000) << when;
        EXPECT_FALSE(core.LayoutOwed()) << when;
        EXPECT_EQ(Bytes(), edit_session::LayOut(plain, 4, width, onWords).raw) << when << ": a wrap of the whole text";
    }
};

struct ShownCase {
    const char* name;
    bool tabs; // a tab at the end of each line: the rows can be found only in order
    bool onWords;
    bool twoLines;   // a second long line, where the window shows
    double view;     // where the window shows, as a part of the line
    bool owedInFront; // what is owed in front of the page stays owed
};

const ShownCase kShownCases[] = {
    {"bare_column_end_of_the_line", false, false, false, 0.99, true},
    {"bare_column_middle_of_the_line", false, false, false, 0.5, true},
    {"bare_column_second_line", false, false, true, 0.9, true},
    {"bare_column_with_tabs", true, false, false, 0.9, false},
    {"between_words", false, true, false, 0.9, false},
    {"between_words_second_line", false, true, true, 0.9, false},
};

class ShownRowsTable : public ShownRows, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownRowsTable, AreThoseOfAWrapOfTheWholeText)
{
    const ShownCase& c = GetParam();
    const int width = 20;
    // Letters alone: between words too the rows move as far as the line goes.
    const std::string end = c.tabs ? "\tx" : "";
    std::string plain = long_line(4000, false, !c.onWords) + end;
    const int second = c.twoLines ? static_cast<int>(plain.size()) + 1 : 0;
    if (c.twoLines)
        plain += "\r" + long_line(3000, false, !c.onWords) + end;
    Start(plain, width, c.onWords, 40);
    core.m_nVisibleLines = 10;
    // A key near the start of each line: the rest of each line is owed.
    At(10);
    core.InsertChar('Q', 0, true);
    plain.insert(10, "Q");
    if (c.twoLines) {
        At(second + 11);
        core.InsertChar('R', 0, true);
        plain.insert(static_cast<size_t>(second + 11), "R");
    }
    ASSERT_TRUE(core.LayoutOwed());
    const int lineStart = c.twoLines ? second + 1 : 0;
    const int target = lineStart + static_cast<int>((static_cast<int>(plain.size()) - lineStart) * c.view);
    core.ScrollToOffset(core.OffsetOfPlain(target));
    At(target);
    const int firstShown = core.PlainOffset(core.m_nTopOffset);

    core.LayOutShownRows();
    ExpectShownAsWrapped(plain, width, c.onWords, "laid out for the window");
    ExpectSoundAndOwed(plain, width, c.onWords, "laid out for the window");
    const int topPlain = core.PlainOffset(core.m_nTopOffset);
    EXPECT_LE(topPlain, firstShown);
    EXPECT_GT(topPlain + width, firstShown) << "the first row holds the character it showed first";
    EXPECT_EQ(core.PlainOffset(state.selStart), target) << "the caret on its character";
    if (c.owedInFront) {
        EXPECT_LT(state.layoutDebt.First(), 1000) << "what lies in front of the page waits";
        EXPECT_TRUE(core.LayOutShownRows()) << "asked again, nothing more to lay out";
        ExpectShownAsWrapped(plain, width, c.onWords, "asked again");
    }

    ExpectWrapOfTheWholeText(plain, width, c.onWords, "idle");
    EXPECT_EQ(core.PlainOffset(core.m_nTopOffset), topPlain) << "the window shows what it showed";
    ExpectShownAsWrapped(plain, width, c.onWords, "laid out whole");
    ExpectModelIntact();
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownRowsTable, ::testing::ValuesIn(kShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& i) { return std::string(i.param.name); });

// A line of whole rows owed at its end: its last row ends with the line, and
// no row begins at the line's end.
TEST_F(ShownRows, ALineOfWholeRowsOwedAtItsEndKeepsItsLastRow)
{
    const std::string plain = "abc\rxyxyxy\rdef";
    Start(plain, 3, false, 40);
    ASSERT_EQ(Bytes(), edit_session::LayOut(plain, 4, 3, false).raw);
    state.layoutDebt.Add(10); // the line end of "xyxyxy"
    core.m_nVisibleLines = 4;
    core.ScrollToOffset(core.OffsetOfPlain(7));
    core.LayOutShownRows();
    ExpectShownAsWrapped(plain, 3, false, "laid out for the window");
    ExpectWrapOfTheWholeText(plain, 3, false, "settled");
}

// Keys, line ends and deletions anywhere, windows shown anywhere and idle
// slices in between: the window always shows the wrap of the whole text,
// and once everything is laid out the text is that wrap.
TEST_F(ShownRows, RandomEditsAndWindowsShowAWrapOfTheWholeText)
{
    for (uint32_t seed : seeds_to_run(1, 40)) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const bool onWords = pick(0, 3) == 0;
        const int width = pick(0, 1) ? 7 : 20;
        std::string plain = long_line(pick(300, 3000), pick(0, 2) == 0, pick(0, 1) == 0);
        for (int more = pick(0, 2); more > 0; --more)
            plain += "\r" + long_line(pick(0, 2000), pick(0, 2) == 0, pick(0, 1) == 0);
        Start(plain, width, onWords, pick(5, 60));
        core.m_nVisibleLines = pick(0, 12);
        for (int step = 0; step < 80 && !HasFailure(); ++step) {
            const int kind = pick(0, 9);
            const int at = pick(0, static_cast<int>(plain.size()));
            const std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            if (kind < 4) {
                const char ch = kind == 0 ? ' ' : static_cast<char>('a' + pick(0, 25));
                At(at);
                core.InsertChar(static_cast<uint8_t>(ch), 0, true);
                plain.insert(static_cast<size_t>(at), 1, ch);
            } else if (kind < 6) {
                if (at == static_cast<int>(plain.size()))
                    continue;
                At(at);
                core.DeleteText(true, true, 0);
                plain.erase(static_cast<size_t>(at), 1);
            } else if (kind == 6) {
                if (pick(0, 3) != 0)
                    continue;
                At(at);
                core.InsertChar('\r', 0, true);
                plain.insert(static_cast<size_t>(at), "\r");
            } else if (kind == 7 && pick(0, 2) == 0) {
                // Replace all in a stretch: each hit leaves rows short
                // behind it, many in a page.
                const char letter = static_cast<char>('a' + pick(0, 8));
                const int end = std::min(static_cast<int>(plain.size()), at + pick(20, 400));
                for (int p = end - 1; p >= at; --p) {
                    if (plain[static_cast<size_t>(p)] != letter)
                        continue;
                    core.SetPlainSel(PlainPos(p), PlainPos(p + 1), false, false);
                    core.ReplaceSel("xyz", true, true);
                    plain.replace(static_cast<size_t>(p), 1, "xyz");
                }
            } else if (kind < 9) {
                core.ScrollToOffset(core.OffsetOfPlain(at));
                core.LayOutShownRows();
                ExpectShownAsWrapped(plain, width, onWords, when);
            } else {
                core.SettleLayout(INT32_MAX, pick(1, 300));
            }
            std::string text;
            for (char b : Bytes())
                if (b != '\x01' && b != '\x02')
                    text += b;
            ASSERT_EQ(text, plain) << when;
            ExpectSoundAndOwed(plain, width, onWords, when);
        }
        ExpectWrapOfTheWholeText(plain, width, onWords, "seed " + std::to_string(seed));
        if (HasFailure())
            return;
    }
}

} // namespace later_layout

namespace other_window {

using later_layout::long_line;

// Two windows of one document: one edits, lays out its page and pays layout
// owed at idle; the other, placed elsewhere in the text, keeps showing the
// character it showed first, from the row that holds it now.
class TwoWindows : public later_layout::LaidOutText {
protected:
    TwoWindows()
    {
        other.AttachDocument(&doc);
        other.SetHost(&otherHost);
    }
    // The plain range of the row that begins at raw offset top: its first
    // character and the one behind its last (a line end is its last).
    std::pair<int, int> RowAt(int top) const
    {
        const std::string raw = Bytes();
        int plain = 0;
        for (int i = 0; i < top; ++i)
            plain += raw[static_cast<size_t>(i)] != '\x01' && raw[static_cast<size_t>(i)] != '\x02';
        int end = plain;
        size_t i = static_cast<size_t>(top);
        for (; i < raw.size() && raw[i] != '\x02'; ++i) {
            if (raw[i] == '\x01')
                continue;
            ++end;
            if (raw[i] == '\r')
                break;
        }
        // The last row holds the text's end too.
        return {plain, i >= raw.size() ? end + 1 : end};
    }
    void ExpectShowing(int firstChar, const std::string& when)
    {
        const std::string raw = Bytes();
        const int top = other.m_nTopOffset;
        ASSERT_TRUE(top == 0 || raw[static_cast<size_t>(top - 1)] == '\x02' || raw[static_cast<size_t>(top - 1)] == '\r')
            << when << ": the other window's first row begins at " << top;
        EXPECT_EQ(other.m_nTopLine, std::count(raw.begin(), raw.begin() + top, '\x02') +
                                         std::count(raw.begin(), raw.begin() + top, '\r'))
            << when << ": the other window's first row's number";
        const std::pair<int, int> row = RowAt(top);
        EXPECT_TRUE(row.first <= firstChar && firstChar < row.second)
            << when << ": the other window shows " << row.first << ".." << row.second << ", not " << firstChar;
    }
    RecordingHost otherHost;
    CColorEditCore other;
};

// Where the first character shown goes when [at, at + removed) becomes
// inserted characters.
int Moved(int p, int at, int removed, int inserted)
{
    return p < at ? p : p >= at + removed ? p - removed + inserted : at;
}

TEST_F(TwoWindows, LayoutWorkAndEditsInOneWindowKeepTheOtherOnItsText)
{
    for (uint32_t seed : seeds_to_run(1, 30)) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        int width = pick(0, 1) ? 7 : 20;
        std::string plain = long_line(pick(1000, 4000), false, pick(0, 1) == 0);
        for (int more = pick(0, 2); more > 0; --more)
            plain += "\r" + long_line(pick(0, 2000), false, pick(0, 1) == 0);
        ASSERT_EQ(core.SetText(plain.c_str()), 1);
        core.SetTabWidth(4);
        core.SetWordWrap(width, false);
        core.SetLayoutReach(pick(5, 60));
        core.EmptyUndoBuffer();
        core.m_nVisibleLines = pick(1, 12);
        other.m_nVisibleLines = pick(1, 12);
        other.ScrollToOffset(other.OffsetOfPlain(pick(0, static_cast<int>(plain.size()))));
        for (int step = 0; step < 80 && !HasFailure(); ++step) {
            const int kind = pick(0, 9);
            const int at = pick(0, static_cast<int>(plain.size()));
            const std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " kind " +
                                     std::to_string(kind) + " at " + std::to_string(at);
            const int shown = other.PlainOffset(other.m_nTopOffset);
            int first = shown;
            const int selStart = core.PlainOffset(state.selStart), selEnd = core.PlainOffset(state.selEnd);
            bool layoutOnly = false;
            if (kind < 3) {
                const char ch = kind == 0 ? '\r' : static_cast<char>('a' + pick(0, 25));
                At(at);
                core.InsertChar(static_cast<uint8_t>(ch), 0, true);
                plain.insert(static_cast<size_t>(at), 1, ch);
                first = Moved(shown, at, 0, 1);
            } else if (kind < 4) {
                if (at == static_cast<int>(plain.size()))
                    continue;
                At(at);
                core.DeleteText(true, true, 0);
                plain.erase(static_cast<size_t>(at), 1);
                first = Moved(shown, at, 1, 0);
            } else if (kind < 7) {
                core.ScrollToOffset(core.OffsetOfPlain(at));
                core.LayOutShownRows();
                layoutOnly = true;
            } else if (kind < 9) {
                core.SettleLayout(INT32_MAX, pick(1, 300));
                layoutOnly = true;
            } else {
                // The wrap column or the tab width of the document changes.
                if (pick(0, 1)) {
                    width = width == 7 ? 20 : 7;
                    doc.SetWordWrap(width, false);
                } else {
                    doc.SetTabWidth(pick(0, 1) ? 4 : 8);
                }
            }
            ExpectShowing(first, when);
            if (layoutOnly) {
                EXPECT_EQ(core.PlainOffset(state.selStart), selStart) << when << ": the caret on its character";
                EXPECT_EQ(core.PlainOffset(state.selEnd), selEnd) << when << ": the selection on its characters";
            }
            if (pick(0, 9) == 0)
                other.ScrollToOffset(other.OffsetOfPlain(pick(0, static_cast<int>(plain.size()))));
        }
        if (HasFailure())
            return;
    }
}

} // namespace other_window
