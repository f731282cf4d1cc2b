// Drag selection, auto-scroll, word selection, column blocks with Alt and
// the button-up notifications of CColorEdit.
#include "test_host.h"
#include "system_input.h"

#include "winui/clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts a drag at from and moves in two steps, first to the midpoint (integer halves) and then to
// to, with the same modifiers throughout. No button-up is sent, so the drag stays open and callers
// release the button themselves.
void drag(CTestHost& host, POINT from, POINT to, int modifiers = 0)
{
    host.Mouse(WM_LBUTTONDOWN, from.x, from.y, modifiers);
    host.Mouse(WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2, modifiers);
    host.Mouse(WM_MOUSEMOVE, to.x, to.y, modifiers);
}

TEST(MouseDrag, SelectsFromTheAnchorEitherWay)
{
    CTestHost host;
    host.SetText("abcdefgh\rijklmnop", 0);
    // Row 1 starts at offset 9 (eight letters plus the CR), so the drag runs from offset 2 to 9 +
    // 3 = 12.
    drag(host, host.Cell(2, 0), host.Cell(3, 1));
    EXPECT_EQ(host.SelStart(), 2);
    EXPECT_EQ(host.SelEnd(), 12);
    // The log is cleared first, so the check below can only see a notification raised by the
    // release.
    host.ClearLog();
    POINT up = host.Cell(3, 1);
    host.Mouse(WM_LBUTTONUP, up.x, up.y);
    ASSERT_NE(host.Last(EDN_MOUSESELECT), nullptr);

    // Dragging backwards, from offset 9 + 6 = 15 to offset 1, still gives start 1 and end 15. The
    // caret follows the pointer to column 1 of row 0, not the anchor.
    drag(host, host.Cell(6, 1), host.Cell(1, 0));
    EXPECT_EQ(host.SelStart(), 1);
    EXPECT_EQ(host.SelEnd(), 15);
    EXPECT_EQ(host.Caret().x, 1);
    EXPECT_EQ(host.Caret().y, 0);
}

TEST(MouseDrag, NearestCellBoundaryCounts)
{
    CTestHost host;
    host.SetText("abcdefgh", 0);
    int cw = host.edit.m_nCharWidth;
    POINT from = host.Cell(1, 0);
    // Cell gives column * cw + 1. This point is the last pixel of cell 4, which is nearer the
    // boundary after it, so the selection ends at 5, not 4.
    POINT to{4 * cw + cw - 1, from.y}; // far into cell 4: the boundary after it
    drag(host, from, to);
    EXPECT_EQ(host.SelEnd(), 5);
}

// With noClicks set to 3 and the focus on the view, the first button-down only focuses the
// control. The moves and release after it must leave the selection empty; the second drag, into
// the focused control, selects offsets 1 to 5.
TEST(MouseDrag, WithThreeClicksTheActivatingClickNeverSelects)
{
    CTestHost host;
    host.SetText("abcdefgh", 0);
    host.settings.value.noClicks = 3;
    SetFocus(host.view->m_hWnd);
    POINT a = host.Cell(1, 0), b = host.Cell(5, 0);
    host.Mouse(WM_LBUTTONDOWN, a.x, a.y);
    // Dispatches the button-down that the control left waiting in the queue, so that it is handled
    // before the moves.
    DispatchWaitingMessages(host.edit.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN);
    host.Mouse(WM_MOUSEMOVE, b.x, b.y);
    host.Mouse(WM_MOUSEMOVE, b.x + 1, b.y);
    host.Mouse(WM_LBUTTONUP, b.x, b.y);
    EXPECT_EQ(host.SelStart(), host.SelEnd());
    drag(host, a, b);
    host.Mouse(WM_LBUTTONUP, b.x, b.y);
    EXPECT_EQ(host.SelStart(), 1);
    EXPECT_EQ(host.SelEnd(), 5);
}

TEST(MouseDrag, AutoScrollBelowTheWindow)
{
    // Ten rows of forty columns with a vertical bar. Sixty lines overflow it, so there is room to
    // scroll down.
    CTestHost host(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 40);
    host.SetText(NumberedLines(60).c_str(), 0);
    // The pixel height of the visible rows. The drag ends 10 pixels below it, which starts the
    // timer with id 1 and a step of 1.
    int bottom = host.edit.Core().m_nVisibleLines * host.edit.m_nCharHeight;
    drag(host, host.Cell(0, 0), POINT{5, bottom + 10});
    EXPECT_EQ(host.edit.m_nAutoScrollTimer, 1u);
    EXPECT_EQ(host.edit.m_nAutoScrollStep, 1);
    {
        // Marks the left button as held in the keyboard state for the tick. A tick that finds it
        // released ends the auto-scroll, as the last tick below does.
        CHeldModifiers button(0, true);
        host.edit.SendMessage(WM_TIMER, 1, 0);
    }
    EXPECT_EQ(host.edit.GetTopLine(), 1u);
    EXPECT_EQ(host.edit.Core().LineFromOffset(host.SelEnd()), 10);
    EXPECT_EQ(host.SelStart(), 0);

    host.Mouse(WM_MOUSEMOVE, 5, bottom + 30);
    EXPECT_EQ(host.edit.m_nAutoScrollStep, 4);
    {
        CHeldModifiers button(0, true);
        host.edit.SendMessage(WM_TIMER, 1, 0);
    }
    EXPECT_EQ(host.edit.GetTopLine(), 5u);
    EXPECT_EQ(host.edit.Core().LineFromOffset(host.SelEnd()), 14);

    // Released: the next tick ends the auto-scroll.
    host.edit.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(host.edit.m_nAutoScrollTimer, 0u);
    EXPECT_EQ(host.edit.GetTopLine(), 5u);
}

TEST(MouseDrag, ButtonUpAndNonClientClickStopAutoScroll)
{
    CTestHost host(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 40);
    host.SetText(NumberedLines(60).c_str(), 0);
    int bottom = host.edit.Core().m_nVisibleLines * host.edit.m_nCharHeight;
    drag(host, host.Cell(0, 0), POINT{5, bottom + 10});
    ASSERT_NE(host.edit.m_nAutoScrollTimer, 0u);
    // A non-client button-down alone, with no button-up, must stop the timer.
    host.edit.SendMessage(WM_NCLBUTTONDOWN, HTNOWHERE, 0);
    EXPECT_EQ(host.edit.m_nAutoScrollTimer, 0u);
    drag(host, host.Cell(0, 0), POINT{5, bottom + 10});
    ASSERT_NE(host.edit.m_nAutoScrollTimer, 0u);
    // The release ends both the timer and the button-down state.
    host.Mouse(WM_LBUTTONUP, 5, bottom + 10);
    EXPECT_EQ(host.edit.m_nAutoScrollTimer, 0u);
    EXPECT_EQ(host.edit.m_bButtonDown, 0);
}

TEST(MouseDrag, AutoCopyPutsTheSelectionOnTheClipboard)
{
    CTestHost host;
    host.SetText("copy me", 0);
    {
        winui::CClipboard clip(nullptr);
        // The clipboard is emptied first, so the check below cannot pass on old content. The
        // object's scope ends before the drag.
        clip.Empty();
    }
    host.settings.value.autoCopy = 1;
    drag(host, host.Cell(0, 0), host.Cell(4, 0));
    POINT up = host.Cell(4, 0);
    host.Mouse(WM_LBUTTONUP, up.x, up.y);
    winui::CClipboard clip(nullptr);
    std::string text;
    ASSERT_TRUE(clip.GetText(text));
    // Columns 0 to 4 cover offsets 0 to 3 of "copy me"; releasing the button with autoCopy set
    // puts exactly those on the clipboard.
    EXPECT_EQ(text, "copy");
}

// One double-click case: the text, the column clicked in row 0, and the selection expected
// afterwards.
struct WordCase {
    const char* text;
    int column;
    int wantStart, wantEnd;
};

TEST(WordSelection, DoubleClickSelectsTheWordUnderThePointer)
{
    // In "abc_1+x", letters, digits and '_' form one word (0 to 5), while '+' ends it. In the last
    // case the offsets run 0 to 4 for the first word, a blank at 5, and 6 to 10 for the second, so
    // column 7 gives 6 to 11.
    const WordCase cases[] = {
        {"abc_1+x", 1, 0, 5},
        {"abc_1+x", 6, 6, 7},
        {"one   two", 4, 4, 4},                  // a blank: nothing
        {"one   two", 3, 3, 3},                  // the blank right behind a word too
        {"on\ttwo", 3, 2, 2},                    // a cell of a tab: nothing
        {"one two", 7, 4, 7},                    // behind the line's last word: that word
        {"gr\xF6\xDF" "e \xC4pfel", 7, 6, 11}, // umlauts belong to words
    };
    for (const WordCase& c : cases) {
        CTestHost host;
        host.SetText(c.text, 0);
        POINT pt = host.Cell(c.column, 0);
        // A down-up pair comes first, as real input sends before a double click, and the log is
        // cleared after it, so Count sees only the double click's notifications.
        host.Mouse(WM_LBUTTONDOWN, pt.x, pt.y);
        host.Mouse(WM_LBUTTONUP, pt.x, pt.y);
        host.ClearLog();
        host.Mouse(WM_LBUTTONDBLCLK, pt.x, pt.y);
        EXPECT_EQ(host.SelStart(), c.wantStart) << c.text;
        EXPECT_EQ(host.SelEnd(), c.wantEnd) << c.text;
        // A notification is expected only when the double click selected something.
        EXPECT_EQ(host.Count(EDN_MOUSESELECT), c.wantStart != c.wantEnd ? 1 : 0) << c.text;
    }
}

// A soft break cuts a row, not a word: a double click on either part of a
// word cut by a bare wrap selects the whole word; a tab's fill between
// words is still no word.
TEST(WordSelection, DoubleClickSelectsAWordAcrossASoftBreak)
{
    const struct {
        const char* text;
        int wrap;
        int column, row;
        // The expected selection contains no soft-break character, only the word's own letters.
        const char* word; // the selected characters
    } cases[] = {
        {"abcdefgh xy", 5, 2, 0, "abcdefgh"},
        {"abcdefgh xy", 5, 1, 1, "abcdefgh"},
        {"abcdefgh xy", 5, 5, 0, "abcdefgh"}, // right of the row's end: the word cut there
        {"ab cdefghijkl", 4, 1, 2, "cdefghijkl"},
        {"ab\tcdefgh", 6, 1, 1, "cdefgh"},
    };
    for (const auto& c : cases) {
        CTestHost host;
        // Gives the tab of the last case a width of four cells, so the word after it starts at
        // column 4.
        host.edit.Core().SetTabWidth(4);
        host.SetText(c.text, 0);
        // Wraps at the given column without moving the caret or selection. A ten-letter word in
        // four-column rows crosses at least two breaks.
        host.edit.SetWordWrap(c.wrap, false);
        POINT pt = host.Cell(c.column, c.row);
        host.Mouse(WM_LBUTTONDOWN, pt.x, pt.y);
        host.Mouse(WM_LBUTTONUP, pt.x, pt.y);
        host.Mouse(WM_LBUTTONDBLCLK, pt.x, pt.y);
        EXPECT_EQ(host.edit.Core().SelectedPlainText(), c.word) << c.text << " at " << c.column << "," << c.row;
        // Releases the button, so the double click ends before the host is destroyed.
        host.Mouse(WM_LBUTTONUP, pt.x, pt.y);
    }
}

TEST(WordSelection, DraggingOutOfTheWordExtendsIt)
{
    CTestHost host;
    host.SetText("alpha beta gamma", 0);
    POINT pt = host.Cell(7, 0);
    host.Mouse(WM_LBUTTONDOWN, pt.x, pt.y);
    host.Mouse(WM_LBUTTONUP, pt.x, pt.y);
    // A double click on column 7 selects "beta", offsets 6 to 10.
    host.Mouse(WM_LBUTTONDBLCLK, pt.x, pt.y);
    ASSERT_EQ(host.SelStart(), 6);
    ASSERT_EQ(host.SelEnd(), 10);
    POINT beyond = host.Cell(13, 0);
    // Moving to column 13 keeps the word's start at 6 and moves the end to the pointer.
    host.Mouse(WM_MOUSEMOVE, beyond.x, beyond.y);
    EXPECT_EQ(host.SelStart(), 6);
    EXPECT_EQ(host.SelEnd(), 13);
    host.Mouse(WM_LBUTTONUP, beyond.x, beyond.y);
    // The release clears the multi-click state.
    EXPECT_EQ(host.edit.m_bMultiClick, 0);
}

TEST(ColumnBlock, AltDragMakesABlock)
{
    CTestHost host;
    host.SetText("abcdef\rabcdef\rabcdef", 0);
    // Alt held during the drag turns on column mode (mode 2) instead of a stream selection.
    drag(host, host.Cell(1, 0), host.Cell(4, 1), KEYMOD_ALT);
    EXPECT_EQ(host.edit.GetSelectionMode(), 2);
    const CTextRect& block = host.edit.Core().State().columnRect;
    // The rectangle is in pixels. Columns 1 to 4 span one to four character widths, and rows 0 and
    // 1 give a bottom of two row heights.
    EXPECT_EQ(block.left, 1 * host.edit.m_nCharWidth);
    EXPECT_EQ(block.right, 4 * host.edit.m_nCharWidth);
    EXPECT_EQ(block.top, 0);
    EXPECT_EQ(block.bottom, 2 * host.edit.m_nCharHeight);
    host.edit.Copy(0);
    winui::CClipboard clip(nullptr);
    std::string text;
    clip.GetText(text);
    // Copying joins each row's cut with CR LF.
    EXPECT_EQ(text, "bcd\r\nbcd");
    // Closed here, before the click below acts on the control.
    clip.Close();
    // A click without Alt leaves column mode.
    host.Click(0, 2);
    EXPECT_EQ(host.edit.GetSelectionMode(), 1);
}

TEST(ColumnBlock, AltKeysGrowABlockFromTheCaret)
{
    CTestHost host;
    host.SetText("abcdef\rabcdef\rabcdef", 1);
    // From offset 1, two Alt+Right presses and one Alt+Down grow a block over columns 1 to 3 of
    // rows 0 and 1. The caret ends at the block's far corner.
    host.Key(VK_RIGHT, KEYMOD_ALT);
    host.Key(VK_RIGHT, KEYMOD_ALT);
    host.Key(VK_DOWN, KEYMOD_ALT);
    EXPECT_EQ(host.edit.GetSelectionMode(), 2);
    const CTextRect& block = host.edit.Core().State().columnRect;
    EXPECT_EQ(block.left, 1 * host.edit.m_nCharWidth);
    EXPECT_EQ(block.right, 3 * host.edit.m_nCharWidth);
    EXPECT_EQ(block.bottom, 2 * host.edit.m_nCharHeight);
    EXPECT_EQ(host.Caret().x, 3);
    EXPECT_EQ(host.Caret().y, 1);
}

TEST(ColumnBlock, AltDownWithAStreamOverTwoLinesOnlyDefaults)
{
    CTestHost host;
    host.SetText("abcdef\rabcdef\rabcdef", 2, 10);
    host.Key(VK_DOWN, KEYMOD_ALT);
    // Alt+Down leaves both the mode and the stream selection as they were.
    EXPECT_EQ(host.edit.GetSelectionMode(), 1);
    EXPECT_EQ(host.SelStart(), 2);
    EXPECT_EQ(host.SelEnd(), 10);
    // Without a selection and column mode, Alt+Down does nothing either.
    host.SetText("abcdef\rabcdef", 2);
    host.Key(VK_DOWN, KEYMOD_ALT);
    EXPECT_EQ(host.edit.GetSelectionMode(), 1);
}

} // namespace
