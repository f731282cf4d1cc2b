// Brace matching, multi-click, indent move, Tab on lines, macro recording,
// focus bookkeeping and the services on the control's own text.
#include "syntax_host.h"

#include "editor/editctl/window/tests/test_host.h"
#include "winui/msgbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

// The recolour before each paint also brings the bookmark buttons up to
// date (which of them belong to this editor).
TEST(Recolour, RefreshesTheBookmarkButtons)
{
    CSyntaxHost host;
    const int before = host.shell.bookmarkRefreshes;
    // The counter is read only after construction, so what is measured is the one refresh that
    // this recolour message (wParam 0) brings.
    EXPECT_EQ(host.edit->SendMessage(EDN_RECOLOUR, 0, 0), 1);
    EXPECT_EQ(host.shell.bookmarkRefreshes, before + 1);
}

TEST(BraceMatching, GotoFindsThePartnerOrSaysThereIsNone)
{
    CSyntaxHost host;
    // The caret at 16 sits just behind the "{" at 15. The "}" stands at 22, after the CR at 16,
    // two blanks, "x;" and the CR at 21.
    host.SetText("if (a[i] == b) {\r  x;\r}", 16);
    host.edit->PrepareBraceGoto();
    // Direction 1 is recorded because the bracket beside the caret opens a pair.
    EXPECT_EQ(host.edit->BraceState().bracket.direction, 1);
    // The answer is the partner's offset, and the caret lands there as an empty selection.
    EXPECT_EQ(host.edit->GoToMatchingBrace(1), 22);
    EXPECT_EQ(host.SelStart(), 22);
    EXPECT_EQ(host.SelEnd(), 22);
    // The brace state must be prepared again at the new caret place 22, in front of the "}".
    // Searching backwards from there gives the "{" at 15.
    host.edit->PrepareBraceGoto();
    EXPECT_EQ(host.edit->GoToMatchingBrace(-1), 15);

    // From here on message boxes are scripted, so the failure's box is recorded with its text and
    // caption and not shown.
    winui::ScriptedMessageBoxes boxes;
    host.SetText("(abc", 1);
    host.edit->PrepareBraceGoto();
    // With no closing partner for the "(" before offset 1, the result is -1 and exactly one box
    // appears.
    EXPECT_EQ(host.edit->GoToMatchingBrace(1), -1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No closing brace found");
    EXPECT_EQ(boxes.Calls()[0].caption, "Goto closing brace");
    EXPECT_EQ(host.SelStart(), 1) << "the caret stays";
}

TEST(BraceMatching, HighlightSkipsCommentsWhenAsked)
{
    CSyntaxHost host;
    // The caret inside the outer pair, behind an inner one; a "}" in a
    // comment and one in a string.
    host.SetText("{ f(); /* } */ \"}\" x; }", 14);
    // Skipping is switched on before the menu is built. Building the menu at the cell records the
    // brace state that HighlightBracePair works from, and the menu itself is only destroyed.
    host.shell.settings.supressComments = 1;
    HMENU menu = host.edit->BuildContextMenu(host.Cell(0, 0));
    DestroyMenu(menu);
    EXPECT_EQ(host.edit->HighlightBracePair('{'), 0);
    EXPECT_EQ(host.SelStart(), 0);
    // The "}" at 10 (in the comment) and at 16 (in the string) are passed over. The pair closes
    // with the last "}" at 22, so the selection ends one past it, at 23.
    EXPECT_EQ(host.SelEnd(), 23);
    host.shell.settings.supressComments = 0;
    // Without skipping, the "}" in the comment closes the pair.
    host.SetText("{ a /* } */ b }", 2);
    menu = host.edit->BuildContextMenu(host.Cell(0, 0));
    DestroyMenu(menu);
    host.edit->HighlightBracePair('{');
    // Here the "}" at offset 7 inside the comment closes the pair, and the selection ends one past
    // it, at 8.
    EXPECT_EQ(host.SelEnd(), 8);
}

TEST(MultiClick, FurtherClicksSelectTheLineThenEverything)
{
    CSyntaxHost host;
    host.shell.settings.multiClick = 1;
    host.SetText("one\rtwo\rthree");
    // Click takes a column and then a row: (1,1) is offset 5, inside "two" (offsets 4 to 6).
    Click(host, WM_LBUTTONDOWN, 1, 1);
    Click(host, WM_LBUTTONUP, 1, 1);
    Click(host, WM_LBUTTONDBLCLK, 1, 1);
    Click(host, WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(host.SelStart(), 4);
    EXPECT_EQ(host.SelEnd(), 7) << "the double click selects the word";
    // A single click after the double click selects "two" with its CR (4 to 8). The next one
    // selects all 13 characters.
    Click(host, WM_LBUTTONDOWN, 1, 1);
    Click(host, WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(host.SelStart(), 4);
    EXPECT_EQ(host.SelEnd(), 8) << "the whole line";
    Click(host, WM_LBUTTONDOWN, 1, 1);
    Click(host, WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(host.SelStart(), 0);
    EXPECT_EQ(host.SelEnd(), 13) << "the whole text";
    // A click at another place, column 2 of row 0, is again an ordinary click, leaving the caret
    // at offset 2.
    Click(host, WM_LBUTTONDOWN, 2, 0);
    Click(host, WM_LBUTTONUP, 2, 0);
    EXPECT_EQ(host.SelStart(), 2);
    EXPECT_EQ(host.SelEnd(), 2) << "an ordinary click again";

    host.shell.settings.multiClick = 0;
    Click(host, WM_LBUTTONDOWN, 1, 1);
    Click(host, WM_LBUTTONUP, 1, 1);
    Click(host, WM_LBUTTONDBLCLK, 1, 1);
    Click(host, WM_LBUTTONUP, 1, 1);
    // With multi-click off, the click after the double click only places the caret at row 2,
    // column 0, which is offset 8.
    Click(host, WM_LBUTTONDOWN, 0, 2);
    Click(host, WM_LBUTTONUP, 0, 2);
    EXPECT_EQ(host.SelStart(), 8);
    EXPECT_EQ(host.SelEnd(), 8);
}

TEST(IndentMove, DraggingShiftsTheSelectedLines)
{
    CSyntaxHost host;
    // The selection 0 to 7 reaches into "ef", so all three lines take part in the move.
    host.SetText("ab\rcd\ref", 0, 7);
    host.edit->ExecuteCommand(ID_EDIT_INDENTMOVE, 0);
    EXPECT_EQ(host.edit->m_bIndentMove, 1);
    Click(host, WM_LBUTTONDOWN, 0, 0);
    Click(host, WM_MOUSEMOVE, 2, 0);
    // Dragging two cells to the right adds two blanks to each line, and the button's release ends
    // the mode.
    Click(host, WM_LBUTTONUP, 2, 0);
    EXPECT_EQ(host.edit->m_bIndentMove, 0);
    EXPECT_EQ(host.Text(), "  ab\r  cd\r  ef");
    EXPECT_EQ(host.SelStart(), 2);
    // The selection starts behind the first line's new blanks and runs to the text's end at 14. It
    // does not end at the old end 7 shifted by six, which would be 13.
    EXPECT_EQ(host.SelEnd(), 14);

    // Esc ends the mode and leaves the text.
    host.edit->ExecuteCommand(ID_EDIT_INDENTMOVE, 0);
    // Character 27 is Esc.
    host.Char(27);
    EXPECT_EQ(host.edit->m_bIndentMove, 0);
    EXPECT_EQ(host.Text(), "  ab\r  cd\r  ef");
}

TEST(Keys, TabShiftsSelectedLinesAndEveryKeyIsRecorded)
{
    CSyntaxHost host;
    host.edit->Core().SetTabWidth(4);
    host.SetText("a\rb\rc", 0, 3);
    host.Char('\t');
    // The selection 0 to 3 ends before the CR at 3, so only "a" and "b" are shifted, each by the
    // tab width of four blanks.
    EXPECT_EQ(host.Text(), "    a\r    b\rc");
    {
        CHeldModifiers shift(KEYMOD_SHIFT);
        // Tab with Shift held is sent as a raw WM_CHAR, and it removes the four blanks again.
        host.edit->SendMessage(WM_CHAR, '\t', 1);
    }
    EXPECT_EQ(host.Text(), "a\rb\rc");
    host.shell.macro.clear();
    host.Char('x');
    host.Key(VK_F5, KEYMOD_CTRL);
    // A character is recorded as kMacroKey with its code. A key press is recorded as kMacroKeyDown
    // with the key, and the modifiers go in extra.
    ASSERT_EQ(host.shell.macro.size(), 2u);
    EXPECT_EQ(host.shell.macro[0].value, 'x');
    EXPECT_EQ(host.shell.macro[0].kind, kMacroKey);
    EXPECT_EQ(host.shell.macro[1].value, VK_F5);
    EXPECT_EQ(host.shell.macro[1].extra, KEYMOD_CTRL);
    EXPECT_EQ(host.shell.macro[1].kind, kMacroKeyDown);
    // A Ctrl character goes no further than the recorder.
    host.SetText("ab", 1);
    {
        CHeldModifiers ctrl(KEYMOD_CTRL);
        // Ctrl+q reaches the recorder only, so "ab" stays as it was.
        host.edit->SendMessage(WM_CHAR, 'q', 1);
    }
    EXPECT_EQ(host.Text(), "ab");
}

TEST(Focus, PositionHistoryBookkeeping)
{
    CSyntaxHost host;
    host.SetText("a\rb\rc", 2);
    host.edit->SetFocus();
    const int activated = host.shell.activated;
    // Moving the focus to the view window counts as leaving for another window.
    host.view->SetFocus();
    EXPECT_EQ(host.shell.pending, 1) << "leaving for another window stores the position";
    host.edit->SendMessage(EDM_TAKEFOCUS);
    EXPECT_TRUE(host.edit->HasFocus());
    EXPECT_EQ(host.shell.activated, activated + 1);
}

TEST(Services, SearchReadInsertFileAndLoad)
{
    CSyntaxHost host;
    host.SetText("a /* b */ b // b\rb");
    // Without skipping, the first "b" is the one inside the block comment at 5.
    EXPECT_EQ(host.edit->FindTextSkipComments("b", kFindForward, 0, -1, false, false), 5);
    EXPECT_EQ(host.edit->FindTextSkipComments("b", kFindForward, 0, -1, true, true), 10);
    EXPECT_EQ(host.SelStart(), 10);
    EXPECT_EQ(host.SelEnd(), 11);
    // Starting from 11, the "b" at 15 lies in the line comment, so the next hit is on the
    // following line, at 17.
    EXPECT_EQ(host.edit->FindTextSkipComments("b", kFindForward, 11, -1, false, true), 17);
    EXPECT_TRUE(host.edit->IsInComment(5));

    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string path = (dir / "syntaxctl_insert.c").string();
    {
        std::ofstream out(path, std::ios::binary);
        // One line ends with CR LF and the other with a bare LF. Both come back ended by a single
        // CR.
        out << "int x;\r\n/* c */\n";
    }
    std::string text;
    EXPECT_TRUE(CNColorEditCtrl::ReadTextFile(path.c_str(), text));
    EXPECT_EQ(text, "int x;\r/* c */\r");
    EXPECT_FALSE(CNColorEditCtrl::ReadTextFile((path + ".none").c_str(), text));

    host.shell.settings.syntax = 1;
    SyntaxTemplatePtr tmpl = MakeCTemplate();
    host.edit->SetSyntaxTemplate(tmpl);
    // FileLost runs first so that the text is not in its fresh state. The load must still leave it
    // unmodified.
    host.text.FileLost(); // whatever the text, the load leaves it unmodified
    EXPECT_EQ(host.edit->LoadFile(path.c_str()), 1);
    EXPECT_EQ(host.edit->GetModify(), 0);
    EXPECT_EQ(host.Text().substr(0, 15), "int x;\r/* c */\r");
    EXPECT_EQ(host.Attributes().substr(0, 15), "222000033333330");
    EXPECT_EQ(host.edit->LoadFile((path + ".none").c_str()), 0);
    std::remove(path.c_str());
}

namespace {

// The file is opened in binary mode so that its line ends are written exactly as given. The stream
// is closed when the function returns, so the file is complete for its caller.
std::string WriteTemp(const std::string& name, const std::string& bytes)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

} // namespace

TEST(LoadFile, ShowsProgressAndTheLineCountAndTellsTheLineEnds)
{
    CSyntaxHost host;
    // Progress after every megabyte read, not after a number of lines.
    std::string lf, crlf;
    int lines = 0;
    while (lf.size() < 3500000) {
        // Starting the numbers at 100000 keeps them at six digits, and the loop stops near 291667
        // lines, far below 999999. The size stops just past 3,500,000 bytes.
        lf += "line " + std::to_string(100000 + lines) + "\n"; // 12 bytes
        ++lines;
    }
    for (int i = 0; i < 1000; ++i)
        crlf += "line " + std::to_string(i) + "\r\n";
    const std::string lfPath = WriteTemp("syntaxctl_lf.c", lf);
    const std::string crlfPath = WriteTemp("syntaxctl_crlf.c", crlf);

    host.shell.status.clear();
    host.shell.panes.clear();
    ASSERT_EQ(host.edit->LoadFile(lfPath.c_str()), 1);
    const std::vector<int>& progress = host.shell.progress;
    // A text of about 3.5 megabytes has three whole megabytes, and a progress report comes after
    // each.
    ASSERT_EQ(progress.size(), 5u) << "0 at the start, after each of three whole megabytes, 0 at the end";
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1));
    // The first megabyte of about 3.5 is near 30 percent and the third is near 90. The last value
    // is the closing 0, so the order check leaves it out.
    EXPECT_GT(progress[1], 25);
    EXPECT_LT(progress[3], 95);
    std::vector<std::string> lineCounts, messages;
    for (size_t i = 0; i < host.shell.status.size(); ++i) {
        if (host.shell.panes[i] == 2)
            lineCounts.push_back(host.shell.status[i]);
        if (host.shell.panes[i] == 0)
            messages.push_back(host.shell.status[i]);
    }
    ASSERT_EQ(lineCounts.size(), 3u);
    // At 12 bytes a line, one megabyte already holds more than 80000 lines. Each count is reported
    // before the end, so the last one stays below the total.
    EXPECT_GT(std::stoi(lineCounts.front()), 80000);
    EXPECT_LT(std::stoi(lineCounts.back()), lines);
    EXPECT_EQ(messages, (std::vector<std::string>{"Load and Reformatting...", ""}));
    EXPECT_EQ(host.edit->Core().State().unixFormat, 1);
    EXPECT_EQ(host.edit->Core().FileLineCount(), lines + 1) << "the final line feed gives an empty last line";

    ASSERT_EQ(host.edit->LoadFile(crlfPath.c_str()), 1);
    EXPECT_EQ(host.edit->Core().State().unixFormat, 0);

    // An empty file: nothing to show progress for.
    const std::string emptyPath = WriteTemp("syntaxctl_empty.c", "");
    host.shell.progress.clear();
    host.shell.panes.clear();
    ASSERT_EQ(host.edit->LoadFile(emptyPath.c_str()), 1);
    EXPECT_TRUE(host.shell.progress.empty());
    // The empty file writes neither a progress report nor a message to pane 0.
    EXPECT_EQ(std::count(host.shell.panes.begin(), host.shell.panes.end(), 0), 0);
    for (const std::string& path : {lfPath, crlfPath, emptyPath})
        std::remove(path.c_str());
}

TEST(SplitPanes, ButtonUpTellsTheViewOnlyWhenThereAreSeveralRows)
{
    CSyntaxHost host;
    host.SetText("abc\rdef", 1);
    // The view stands in the frame as a splitter's pane would; a second
    // row is a sibling pane of the splitter's numbering.
    const int before = host.viewLog.caretMoved;
    // With no sibling pane in the frame, the button's release tells the view nothing.
    Click(host, WM_LBUTTONUP, 2, 0);
    EXPECT_EQ(host.viewLog.caretMoved, before);
    HWND frame = GetParent(host.view->m_hWnd);
    // The STATIC window only provides a sibling with the pane id 0xE910. It is destroyed at the
    // end so that no other test sees a second row.
    HWND secondRow = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, frame,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xE910)),
                                     GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(secondRow, nullptr);
    Click(host, WM_LBUTTONUP, 2, 0);
    EXPECT_EQ(host.viewLog.caretMoved, before + 1);
    DestroyWindow(secondRow);
}
