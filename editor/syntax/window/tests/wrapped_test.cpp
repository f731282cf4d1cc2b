// The control on a word-wrapped text: its keys, clicks, bookmarks and tips
// speak of the lines of the file, however many display rows a line takes.
// The text "one", "alpha beta gamma delta", "three" wrapped at 8 shows as
// the rows "one", "alpha", " beta", " gamma", " delta", "three".
#include "syntax_host.h"

#include "editor/editctl/window/tests/test_host.h"
#include "editor/syntax/window/command_ids.h"

#include "testing/winprog/system_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kWrapped[] = "one\ralpha beta gamma delta\rthree";
const int kWrapColumn = 8;

// The host with the text wrapped and the rows as this file names them.
struct WrappedHost : CSyntaxHost {
    WrappedHost(const char* text = kWrapped)
    {
        SetText(text);
        Wrap(kWrapColumn);
    }
    void CaretAtPlain(int plain)
    {
        const int at = OffsetOfPlain(plain);
        edit->SetSel(at, at, TRUE, TRUE);
    }
    void SelectPlain(int from, int to) { edit->SetSel(OffsetOfPlain(from), OffsetOfPlain(to), TRUE, TRUE); }
};

TEST(WrappedLines, F12MarksTheLineOfTheFile)
{
    WrappedHost host;
    ASSERT_EQ(host.edit->Core().RowCount(), 6) << "the wrap the test expects";
    host.CaretAtPlain(24); // in "delta", on the fifth row
    host.Key(VK_F12);
    ASSERT_EQ(host.shell.bookmarks.size(), 1u);
    EXPECT_EQ(host.shell.bookmarks[0].first, 1);
    EXPECT_EQ(host.shell.bookmarks[0].second, "main.c Line: 2");
}

TEST(WrappedLines, AClickShowsThePlaceInTheFile)
{
    WrappedHost host;
    // Row 3 is " gamma": its fourth cell holds the "m" of "gamma", column
    // 13 of the file's second line.
    Click(host, WM_LBUTTONDOWN, 3, 3);
    Click(host, WM_LBUTTONUP, 3, 3);
    ASSERT_FALSE(host.shell.caretPlaces.empty());
    EXPECT_EQ(host.shell.caretPlaces.back(), std::make_pair(1, 13));
}

TEST(WrappedLines, AFurtherClickSelectsTheWholeLineOfTheFile)
{
    WrappedHost host;
    host.shell.settings.multiClick = 1;
    Click(host, WM_LBUTTONDOWN, 2, 3);
    Click(host, WM_LBUTTONUP, 2, 3);
    Click(host, WM_LBUTTONDBLCLK, 2, 3);
    Click(host, WM_LBUTTONUP, 2, 3);
    Click(host, WM_LBUTTONDOWN, 2, 3);
    Click(host, WM_LBUTTONUP, 2, 3);
    EXPECT_EQ(host.SelStart(), host.OffsetOfPlain(4));
    EXPECT_EQ(host.SelEnd(), host.OffsetOfPlain(27)) << "the line with its line break";
}

TEST(WrappedLines, TabAndShiftTabShiftEachLineOnce)
{
    WrappedHost host;
    host.edit->Core().SetTabWidth(4);
    host.SelectPlain(0, 30);
    host.Char('\t');
    EXPECT_EQ(host.Plain(), "    one\r    alpha beta gamma delta\r    three");
    {
        CHeldModifiers shift(KEYMOD_SHIFT);
        host.edit->SendMessage(WM_CHAR, '\t', 1);
    }
    EXPECT_EQ(host.Plain(), kWrapped);
}

TEST(WrappedLines, EnterKeepsTheIndentOfTheLine)
{
    WrappedHost host("  alpha beta gamma delta");
    host.shell.settings.autoIndent = 1;
    host.CaretAtPlain(24);
    host.Char('\r');
    host.Char('x');
    EXPECT_EQ(host.Plain(), "  alpha beta gamma delta\r  x");
}

TEST(WrappedLines, IndentMoveShiftsTheLinesOfTheFile)
{
    WrappedHost host;
    host.SelectPlain(0, 30);
    host.edit->ExecuteCommand(ID_EDIT_INDENTMOVE, 0);
    Click(host, WM_LBUTTONDOWN, 0, 0);
    Click(host, WM_MOUSEMOVE, 2, 0);
    Click(host, WM_LBUTTONUP, 2, 0);
    EXPECT_EQ(host.Plain(), "  one\r  alpha beta gamma delta\r  three");
}

TEST(WrappedLines, TheScrollTipCountsLinesOfTheFile)
{
    // Every line takes three rows ("alpha", " beta", " gamma").
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "alpha beta gamma\r";
    WrappedHost host(text.c_str());
    ASSERT_EQ(host.edit->Core().RowCount(), 601);
    host.edit->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0x4000), 0);
    HWND tip = FindWindowA("OvantaInfoTip", nullptr);
    ASSERT_NE(tip, nullptr);
    char shown[32] = {};
    GetWindowTextA(tip, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), std::to_string(host.edit->Core().m_nTopLine / 3 + 1));
    host.edit->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0x4000), 0);
}

// A line of 200,000 characters at the bare column, and a key at its start
// that leaves the rest of the line for later.
void TypeAtTheStartOfALongLine(CSyntaxHost& host)
{
    host.SetText(std::string(200000, 'x').c_str(), 0, 0);
    host.edit->SetWordWrap(kWrapColumn, false);
    host.edit->Core().SetLayoutReach(64);
    host.edit->SetSel(0, 0, TRUE, TRUE);
    host.Char('a');
}

// What a key leaves owed in a very long wrapped line is laid out while the
// window is idle: the control's own timers and the layout's do not take
// each other's ticks.
TEST(WrappedLines, WhatAKeyLeavesOwedIsLaidOutWhileTheWindowIsIdle)
{
    CSyntaxHost host;
    TypeAtTheStartOfALongLine(host);
    host.Paint();
    ASSERT_TRUE(host.edit->Core().LayoutOwed()) << "the key left the rest of the line for later";
    EXPECT_TRUE(PumpMessagesUntil([&] { return !host.edit->Core().LayoutOwed(); }, 5000))
        << "the idle window pays what is owed";
    // Ctrl+End right after: the rows behind are the wrap's own.
    const int rows = host.edit->Core().RowCount();
    EXPECT_EQ(rows, (200001 + kWrapColumn - 1) / kWrapColumn);
}

// Ctrl+End right after a key at the start of a very long line: the page
// at the end shows the wrap's own rows at once, what lies in front of it is
// laid out while the window is idle, and the window keeps showing the
// text it showed.
TEST(WrappedLines, AJumpAfterAKeyShowsTheWrapsRowsAtOnce)
{
    CSyntaxHost host;
    TypeAtTheStartOfALongLine(host);
    host.Key(VK_END, KEYMOD_CTRL);
    host.Paint();
    CColorEditCore& core = host.edit->Core();
    ASSERT_EQ(host.SelStart(), core.GetTextLength());
    ASSERT_TRUE(core.LayoutOwed());
    EXPECT_LT(core.State().layoutDebt.First(), 1000) << "what lies in front of the page waits";
    const int top = core.m_nTopLine;
    const int topPlain = core.PlainOffset(core.m_nTopOffset);
    EXPECT_EQ(topPlain % kWrapColumn, 0) << "the first row shown is one of the wrap's";
    for (int k = 0; k < core.m_nVisibleLines && topPlain + k * kWrapColumn <= 200001; ++k)
        EXPECT_EQ(core.PlainOffset(core.RowStart(DisplayRow(top + k))), topPlain + k * kWrapColumn) << "row " << k;
    const int caretRow = core.RowAt(host.SelStart()).Value();
    EXPECT_GE(caretRow, top);
    EXPECT_LT(caretRow, top + core.m_nVisibleLines) << "the caret in the window";

    EXPECT_TRUE(PumpMessagesUntil([&] { return !core.LayoutOwed(); }, 5000)) << "the idle window pays what is owed";
    EXPECT_EQ(core.PlainOffset(core.m_nTopOffset), topPlain) << "the window shows what it showed";
    EXPECT_EQ(core.RowCount(), (200001 + kWrapColumn - 1) / kWrapColumn);
    EXPECT_EQ(core.m_nTopLine, topPlain / kWrapColumn);
}

} // namespace
