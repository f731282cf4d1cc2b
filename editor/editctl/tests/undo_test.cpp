// Undo: every record kind, the pool of 400 and what lies beyond it.
#include "edit_fixture.h"

#include <algorithm>

namespace {

TEST_F(EditTest, UndoTypedCharacterAndTabs)
{
    Put("ab", 1);
    ASSERT_EQ(core.InsertChar('x', 0, true), 1);
    state.selEnd = state.selStart;
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(state.selStart, 1);

    // A typed tab with expand tabs on: one record per blank.
    Put("a", 1);
    core.m_bExpandTabs = 1;
    core.InsertChar('\t', 0, true);
    EXPECT_EQ(Text(), "a   ");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(core.Undo(), 0);

    // Without expand tabs: one record for the tab and its fill bytes.
    Put("a", 1);
    core.m_bExpandTabs = 0;
    core.InsertChar('\t', 0, true);
    EXPECT_EQ(Text(), "a>..");
    EXPECT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "a");
    EXPECT_FALSE(core.CanUndo());
}

struct DeletionUndoCase {
    const char* name;
    const char* text;
    int caret;
    bool forward;
    const char* afterDelete;
    int caretAfterUndo;
};

const DeletionUndoCase kDeletionUndoCases[] = {
    {"delete_forward", "abc", 1, true, "ac", 1},
    {"backspace", "abc", 2, false, "ac", 2},
    {"delete_forward_tab", "a>..b", 1, true, "ab", 1},
    {"backspace_tab", "a>..b", 4, false, "ab", 4},
    {"backspace_cr", "ab/c", 3, false, "abc", 3},
};

class DeletionUndo : public EditTest, public ::testing::WithParamInterface<DeletionUndoCase> {};

TEST_P(DeletionUndo, RestoresByteAttributeAndCaret)
{
    const DeletionUndoCase& c = GetParam();
    Put(c.text, c.caret);
    for (int i = 0; i < state.length; ++i)
        state.Attr()[i] = static_cast<uint8_t>(1 + i % 5);
    std::string attrs = Attrs();
    int lines = core.GetLineCount();
    ASSERT_GE(core.DeleteText(c.forward, true, 0), 0);
    state.selEnd = state.selStart;
    EXPECT_EQ(Text(), c.afterDelete);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(state.selStart, c.caretAfterUndo) << "forward: before the byte; backward: behind it";
    EXPECT_EQ(core.GetLineCount(), lines);
    // The restored byte gets its old attribute (a tab's fill takes the tab's).
    int at = c.forward ? c.caret : c.caretAfterUndo - 1;
    while (at > 0 && state.Text()[at] == 1)
        --at;
    EXPECT_EQ(Attrs()[at], attrs[at]);
    ExpectModelIntact();
    EXPECT_FALSE(core.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Cases, DeletionUndo, ::testing::ValuesIn(kDeletionUndoCases),
                         [](const ::testing::TestParamInfo<DeletionUndoCase>& i) { return std::string(i.param.name); });

TEST_F(EditTest, UndoPasteOverSelectionTakesTwoSteps)
{
    Put("hello world", 6, 11);
    for (int i = 0; i < state.length; ++i)
        state.Attr()[i] = 3;
    int len = 4;
    core.InsertText(reinterpret_cast<const uint8_t*>("moon"), len, nullptr,
                    kInsertExpandTabs | kInsertRecordUndo);
    EXPECT_EQ(Text(), "hello moon");
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "hello ") << "first the inserted text goes";
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "hello world") << "then the replaced text comes back";
    EXPECT_EQ(Attrs(), "33333333333");
    EXPECT_EQ(state.selStart, 6);
    EXPECT_EQ(state.selEnd, 6);
    EXPECT_EQ(core.Undo(), 0);
}

TEST_F(EditTest, UndoReplacedRangeSelectsNothingAndRestores)
{
    Put("one two", 4);
    const uint8_t old[] = "two";
    const uint8_t oldAttr[] = {5, 5, 5};
    core.RecordUndo(kUndoReplaced, 4, 7, old, oldAttr);
    // What the replacing operation did: "two" became "TWO".
    state.selStart = 4;
    state.selEnd = 7;
    int len = 3;
    core.InsertText(reinterpret_cast<const uint8_t*>("TWO"), len, nullptr, 0);
    EXPECT_EQ(Text(), "one TWO");
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "one two");
    EXPECT_EQ(Attrs(), "0000555");
}

TEST_F(EditTest, UndoOverwriteRestoresOldCharacterAndColour)
{
    Put("abc", 1);
    state.Attr()[1] = 4;
    // Overwrite mode typed x over b: the record holds the old byte.
    core.RecordUndo(kUndoOverwritten, 2, 2, 'b', 4);
    state.Text()[1] = 'x';
    state.Attr()[1] = 0;
    state.selStart = state.selEnd = 2;
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Attrs(), "040");
    EXPECT_EQ(state.selStart, 1) << "the caret stands before the restored character";
}

TEST_F(EditTest, UndoWithEmptyHistoryDropsTheSelection)
{
    Put("abcdef", 1, 4);
    EXPECT_EQ(core.Undo(), 0);
    EXPECT_EQ(state.selStart, 4);
    EXPECT_EQ(state.selEnd, 4);
    EXPECT_EQ(Text(), "abcdef");
}

TEST_F(EditTest, UndoNotifiesRecolourAndLineChange)
{
    Put("ab", 2);
    core.InsertChar('\r', 0, true);
    host = RecordingHost();
    ASSERT_EQ(core.Undo(), 1);
    ASSERT_EQ(host.recolours.size(), 1u);
    EXPECT_EQ(host.recolours[0], 0);
    ASSERT_EQ(host.lineDiffs.size(), 1u);
    EXPECT_EQ(host.lineDiffs[0], -1);
}

TEST_F(EditTest, PoolKeepsTheLast400Steps)
{
    Put("", 0);
    for (int i = 0; i < 401; ++i) {
        ASSERT_EQ(core.InsertChar('a' + i % 26, 0, true), 1);
        state.selEnd = state.selStart;
    }
    EXPECT_EQ(state.length, 401);
    int undone = 0;
    while (core.Undo() == 1)
        ++undone;
    EXPECT_EQ(undone, 400);
    EXPECT_EQ(Text(), "a") << "the oldest step was overwritten and stays";
    EXPECT_EQ(core.Undo(), 0);
}

TEST_F(EditTest, EmptyUndoBufferAndNoList)
{
    Put("ab", 1);
    core.InsertChar('x', 0, true);
    EXPECT_TRUE(core.CanUndo());
    core.EmptyUndoBuffer();
    EXPECT_FALSE(core.CanUndo());
    EXPECT_EQ(core.Undo(), 0);
    EXPECT_EQ(Text(), "axb");

    CColorEditCore alone;
    alone.SetText("abc");
    alone.SetSel(1, 1, false, false);
    alone.InsertChar('x', 0, true);
    EXPECT_FALSE(alone.CanUndo());
    EXPECT_EQ(alone.Undo(), 0);
    EXPECT_EQ(alone.GetModify(), 0) << "a stand-alone control keeps no modified flag";
}

TEST_F(EditTest, UndoRefusedWhileReadOnly)
{
    Put("ab", 1);
    core.InsertChar('x', 0, true);
    state.readOnly = 1;
    EXPECT_EQ(core.Undo(), 0);
    EXPECT_EQ(Text(), "axb");
    EXPECT_TRUE(core.CanUndo());
}

} // namespace

namespace {

// Edits recorded as one step go back with one Undo; the steps before and
// after it stay steps of their own.
TEST_F(EditTest, EditsRecordedAsOneStepGoBackTogether)
{
    Put("abc def", 7);
    ASSERT_EQ(core.InsertChar('!', 0, true), 1);
    state.selEnd = state.selStart;
    core.BeginUndoStep();
    state.selStart = 0;
    state.selEnd = 4;
    ASSERT_GE(core.DeleteText(true, true, 0), 0);
    state.selStart = state.selEnd = 4;
    int length = 4;
    ASSERT_EQ(core.InsertText(reinterpret_cast<const uint8_t*>("abc "), length, nullptr, kInsertRecordUndo), 4);
    core.EndUndoStep();
    ASSERT_EQ(Text(), "def!abc ");
    ASSERT_EQ(core.InsertChar('?', 0, true), 1);

    EXPECT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "def!abc ");
    EXPECT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "abc def!");
    EXPECT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "abc def");
    EXPECT_FALSE(core.CanUndo());
}

} // namespace

namespace {

// Replacing every tab by blanks is one step: one undo gives the tabs back.
TEST_F(EditTest, UntabifyIsOneUndoStep)
{
    Put("a>..b/>...c", 1);
    core.UntabifyText();
    EXPECT_EQ(Text(), "a   b/    c");
    EXPECT_EQ(Modified(), 1);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "a>..b/>...c");
    EXPECT_FALSE(core.CanUndo());
}

// A new layout between an edit and its undo moves nothing the undo needs:
// after a tab width change, undo takes back the typed Z, not the tab; after
// wrapping, the typed X goes and the b the user never touched stays.
TEST_F(EditTest, UndoAfterANewLayoutTakesBackTheEdit)
{
    Put("a>..bcd", 7);
    core.m_bExpandTabs = 0;
    ASSERT_EQ(core.InsertChar('Z', 0, true), 1);
    ASSERT_EQ(core.SetTabWidth(8), 1);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "a>......bcd");

    Put("aaaa bbbb cccc", 2);
    ASSERT_EQ(core.InsertChar('X', 0, true), 1);
    core.SetWordWrap(5, true);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "aaaa~ bbbb~ cccc");
}

} // namespace

namespace {

// Lines behind an edit move by its line difference, told with the line of
// the edit: after two Enters at the start and two undos, a mark kept on
// line 10 by those reports is on line 10 again, whatever line the caret
// stood on.
TEST_F(EditTest, LineChangesAreToldAtTheLineOfTheEdit)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "line" + std::to_string(i) + "/";
    Put(text, 0);
    core.m_nCaretLine = 10; // where the caret stood before Ctrl+Home
    ASSERT_EQ(core.InsertChar('\r', 0, true), 1);
    core.m_nCaretLine = 1;
    ASSERT_EQ(core.InsertChar('\r', 0, true), 1);
    core.m_nCaretLine = 2;
    ASSERT_EQ(core.Undo(), 1);
    ASSERT_EQ(core.Undo(), 1);
    const std::vector<std::pair<int, int>> want = {{1, 0}, {1, 1}, {-1, 1}, {-1, 0}};
    EXPECT_EQ(host.lineChanges, want);
    int mark = 10;
    for (const auto& change : host.lineChanges)
        if (mark > change.second)
            mark = std::max(change.second, mark + change.first);
    EXPECT_EQ(mark, 10);
}

// Undo back to the text as it was saved or loaded clears the modified
// flag (and tells the window); any other text, or a history the pool has
// given up, keeps it.
TEST_F(EditTest, UndoBackToTheSavedTextIsNotModified)
{
    const std::string path = TempDir() + "/saved.txt";
    Put("abc", 3);
    core.m_bExpandTabs = 0;
    ASSERT_EQ(core.InsertChar('x', 0, true), 1);
    ASSERT_EQ(core.SaveFile(path.c_str(), false, false, true), 1);
    EXPECT_EQ(Modified(), 0);
    ASSERT_EQ(core.InsertChar('y', 0, true), 1);
    ASSERT_EQ(core.InsertChar('z', 0, true), 1);
    EXPECT_EQ(Modified(), 1);
    host.modified.clear();
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Modified(), 1);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "abcx");
    EXPECT_EQ(Modified(), 0);
    EXPECT_EQ(host.modified, (std::vector<int>{0}));
    // Past the saved text the text differs again; undo marks it modified.
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Modified(), 1);
    // A new edit after undo: coming back by undo to "abc" is not the
    // saved text.
    ASSERT_EQ(core.InsertChar('q', 0, true), 1);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Modified(), 1);

    // Loaded text (the document clears the flag), then an edit and its undo.
    ASSERT_EQ(core.LoadFile(path.c_str()), 1);
    EXPECT_EQ(Modified(), 0);
    ASSERT_EQ(core.InsertChar('w', 0, true), 1);
    EXPECT_EQ(Modified(), 1);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Modified(), 0);

    // A history the pool gave up never comes back to the saved mark.
    Put("", 0);
    ASSERT_EQ(core.SaveFile(path.c_str(), false, false, true), 1);
    for (int i = 0; i < kUndoPoolSize + 5; ++i)
        ASSERT_EQ(core.InsertChar('a', 0, true), 1);
    while (core.Undo() == 1) {
    }
    EXPECT_EQ(Modified(), 1);
}

} // namespace

// One step of more records than the pool holds is never undone in part:
// a column block deleted over 600 rows comes back whole with one undo;
// a step that still makes more records than the pool is dropped whole.
TEST_F(EditTest, AStepLargerThanThePoolIsUndoneWholeOrNotAtAll)
{
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "ab" + std::to_string(i % 10) + "cd/";
    Put(text, 0);
    const std::string before = Text();
    bool deleted = false;
    core.ColumnBlockText(0, 600, 1, 2, true, &deleted);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(core.FileLineText(FileLine(599)), "acd");
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Text(), before) << "every row back with one undo";
    EXPECT_FALSE(core.CanUndo());

    Put("x", 1);
    ASSERT_EQ(core.InsertChar('y', 0, true), 1);
    core.BeginUndoStep();
    for (int i = 0; i <= kUndoPoolSize; ++i) {
        ASSERT_EQ(core.InsertChar('z', 0, true), 1);
        state.selEnd = state.selStart;
    }
    core.EndUndoStep();
    EXPECT_FALSE(core.CanUndo()) << "the step cannot be kept whole, and nothing of it is undone";
    EXPECT_EQ(core.Undo(), 0);
    EXPECT_EQ(Text(), "xy" + std::string(kUndoPoolSize + 1, 'z'));
}

namespace {

// A full pool gives up its oldest step whole: a step of several records
// (a replacement: the old text out, the new in) whose first record is
// recycled by later typing is never taken back in half. Every undo gives a
// text that stood between two steps, and undoing everything ends at the
// first text or at the text right after the step, never between.
TEST_F(EditTest, AFullPoolGivesUpTheOldestStepWhole)
{
    for (int poolSize : {3, 4, 5, 7}) {
        for (int pieces : {1, 2, 3}) {
            for (int typed = 0; typed <= 8; ++typed) {
                CUndoList small(poolSize);
                state.undo = &small;
                Put("first count line/middle line/last count line", 0);
                std::vector<std::string> between{Text()};
                core.BeginUndoStep();
                for (int p = 0; p < pieces; ++p) {
                    // "count" (or what stands there) out, "total" in.
                    const int at = p == 0 ? 6 : p == 1 ? 34 : 0;
                    state.selStart = at;
                    state.selEnd = at + 5;
                    ASSERT_GE(core.DeleteText(true, true, 0), 0);
                    state.selStart = state.selEnd = at;
                    int length = 5;
                    ASSERT_EQ(core.InsertText(reinterpret_cast<const uint8_t*>("total"), length, nullptr,
                                              kInsertRecordUndo),
                              5);
                }
                core.EndUndoStep();
                between.push_back(Text());
                for (int t = 0; t < typed; ++t) {
                    state.selStart = state.selEnd = state.length;
                    ASSERT_EQ(core.InsertChar('z', 0, true), 1);
                    between.push_back(Text());
                }
                const std::string where = "pool " + std::to_string(poolSize) + ", pieces " +
                                          std::to_string(pieces) + ", typed " + std::to_string(typed);
                int undone = 0;
                while (core.Undo() == 1) {
                    ++undone;
                    ASSERT_LE(undone, typed + 1) << where;
                    EXPECT_EQ(Text(), between[between.size() - 1 - static_cast<size_t>(undone)]) << where;
                }
                // Two records a piece, one a typed character: what the
                // pool cannot hold goes from the oldest step on, whole.
                const bool stepKept = 2 * pieces + typed <= poolSize;
                const size_t oldestKept = stepKept ? 0 : static_cast<size_t>(std::max(1, typed - poolSize + 1));
                EXPECT_EQ(Text(), between[oldestKept]) << where;
                state.undo = &undo;
            }
        }
    }
}

} // namespace
