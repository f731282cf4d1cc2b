// Where the caret goes for a diagnostic, and which open document a name
// means.
#include "editor/tools/diag_target.h"

#include "editor/editctl/edit_core.h"

#include <gtest/gtest.h>

namespace {

class DiagTarget : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(editor.SetText("line one\rline two\rthird line\rend")); }
    std::pair<int, int> Sel() const
    {
        int s = 0, e = 0;
        editor.GetSel(s, e);
        return {s, e};
    }
    CColorEditCore editor;
};

} // namespace

static FilePlace At(int line, int column) { return FilePlace{FileLine(line), column}; }

// The selected text as the file holds it: without tab fill and soft breaks.
static std::string SelectedFileText(const CColorEditCore& editor)
{
    return editor.SelectedPlainText();
}

TEST_F(DiagTarget, SelectsTheWholeTargetLine)
{
    FilePlace p = diag::SelectTarget(editor, At(1, 0), -1);
    EXPECT_EQ(p, At(1, 0));
    EXPECT_EQ(Sel(), std::make_pair(9, 17));
}

TEST_F(DiagTarget, OutOfRangeLinesAndColumnsStayInTheText)
{
    struct Case {
        int line, column, length;
        int start, end;
    } cases[] = {
        {-5, 0, -1, 0, 8},       // before the first line: the first line
        {98, 0, -1, 29, 32},     // beyond the end: the last line
        {1, -1, 1, 9, 10},       // column -1: the line start
        {1, 50, 1, 17, 18},      // beyond the line: its end
        {3, 2, 100, 31, 32},     // length beyond the text: to its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "," << c.column << "," << c.length);
        diag::SelectTarget(editor, At(c.line, c.column), c.length);
        EXPECT_EQ(Sel(), std::make_pair(c.start, c.end));
    }
}

// A column counts the file's bytes: behind a tab it lands on the character
// that follows the tab's fill.
TEST(DiagTargetTabs, ColumnBehindATabLandsOnTheCharacter)
{
    CColorEditCore editor;
    editor.SetTabWidth(4);
    ASSERT_TRUE(editor.SetText("x\r\tint a;\rint b;"));
    ASSERT_GT(editor.GetTextLength(), 16) << "the tab has its fill";
    EXPECT_EQ(diag::SelectTarget(editor, At(1, 1), 3), At(1, 1));
    EXPECT_EQ(SelectedFileText(editor), "int");
}

// In a word-wrapped text a line and a column of the file are found whatever
// the rows: the oracle is the text the file has there.
TEST(DiagTargetWrapped, FileLinesAndColumnsLandOnTheFileText)
{
    CColorEditCore editor;
    ASSERT_TRUE(editor.SetText("alpha beta gamma delta epsilon zeta\rsecond\r#define X 1"));
    editor.SetWordWrap(10, true);
    ASSERT_GT(editor.RowCount(), editor.FileLineCount()); // the first line has rows of its own
    struct Case {
        int line, column, length;
        const char* selected;
    } cases[] = {
        {2, 0, -1, "#define X 1"},
        {1, 0, -1, "second"},
        {0, 17, 5, "delta"},
        {0, 6, 10, "beta gamma"}, // across a soft break
        {0, 31, -1, "zeta"},
        {0, 11, 5, "gamma"}, // the last word of a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(diag::SelectTarget(editor, At(c.line, c.column), c.length), At(c.line, c.column));
        EXPECT_EQ(SelectedFileText(editor), c.selected);
        // The soft break behind a row's last word is not selected with it:
        // the selection ends right behind its last character.
        int s = 0, e = 0;
        editor.GetSel(s, e);
        EXPECT_EQ(e, editor.OffsetBehind(editor.PlainAt(e)));
    }
}

TEST_F(DiagTarget, EmptyText)
{
    CColorEditCore empty;
    EXPECT_EQ(diag::SelectTarget(empty, At(7, 3), -1), At(0, 0));
}

TEST(FindDocument, ByNameOrFullPath)
{
    std::vector<std::string> docs = {"C:\\src\\Main.c", "C:\\other\\main.c", "D:\\x\\util.c"};
    EXPECT_EQ(diag::FindDocument("main.c", docs, false), 0);
    EXPECT_EQ(diag::FindDocument("c:/elsewhere/MAIN.C", docs, false), 0);
    EXPECT_EQ(diag::FindDocument("C:/other/MAIN.c", docs, true), 1);
    EXPECT_EQ(diag::FindDocument("C:\\nowhere\\main.c", docs, true), -1);
    EXPECT_EQ(diag::FindDocument("C:\\LONGNA~1\\util.c", docs, true, "d:\\x\\UTIL.C"), 2);
    EXPECT_EQ(diag::FindDocument("util.h", docs, false), -1);
    EXPECT_EQ(diag::FindDocument("main.c", {}, false), -1);
}
