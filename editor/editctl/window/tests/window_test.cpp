// The window class, creation, message map and notifications of CColorEdit.
#include "test_host.h"
#include "system_input.h"

#include "winui/app.h"
#include "winui/msgbox.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ColorEditWindow, ClassAndCreation)
{
    CTestHost host;
    char name[32] = {};
    GetClassNameA(host.edit.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "CEDIT");
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "CEDIT", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_OWNDC | CS_DBLCLKS));
    EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_TRUE(host.edit.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_EQ(host.edit.m_bCreated, 1);
    EXPECT_EQ(GetFocus(), host.edit.m_hWnd);
    EXPECT_GT(host.edit.m_nCharWidth, 0);
    EXPECT_GT(host.edit.m_nCharHeight, 0);
    EXPECT_EQ(host.edit.Core().m_nVisibleLines, 10);
    RECT rc;
    GetClientRect(host.edit.m_hWnd, &rc);
    // The visible columns are the whole character cells left once the vertical scroll bar's width
    // is taken off the client width; the 10 visible lines are the host's default.
    EXPECT_EQ(host.edit.m_nVisibleColumns,
              (rc.right - GetSystemMetrics(SM_CXVSCROLL)) / host.edit.m_nCharWidth);
    EXPECT_EQ(host.edit.m_dwScrollStyle, static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    LOGFONTA lf{};
    ASSERT_TRUE(host.edit.m_pFont->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -10);
    EXPECT_EQ(lf.lfPitchAndFamily, 48);
    EXPECT_STREQ(lf.lfFaceName, "Courier");
}

TEST(ColorEditWindow, WithoutScrollBarStylesTheWholeClientHoldsLines)
{
    // Without WS_VSCROLL and WS_HSCROLL the control records no scroll style, and all 12 requested
    // lines fit in the client with no row given to a horizontal bar.
    CTestHost host(WS_CHILD | WS_VISIBLE, 12, 30);
    EXPECT_EQ(host.edit.m_dwScrollStyle, 0u);
    EXPECT_EQ(host.edit.Core().m_nVisibleLines, 12);
    EXPECT_FALSE(host.edit.GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(host.edit.GetStyle() & WS_HSCROLL);
}

TEST(ColorEditWindow, TypingNotifiesTheView)
{
    CTestHost host;
    host.SetText("");
    // The test relies on ClearText for a line count of 0, then expects one line as soon as a
    // character is typed.
    host.edit.Core().ClearText();
    EXPECT_EQ(host.edit.GetLineCount(), 0);
    host.ClearLog();
    host.Char('a');
    EXPECT_EQ(host.Text(), "a");
    EXPECT_EQ(host.edit.GetLineCount(), 1);
    // The document became modified once, the view heard the caret move.
    EXPECT_EQ(host.told.modified, std::vector<int>{1});
    EXPECT_GE(host.Count(EDN_CARETMOVED), 1);
    host.ClearLog();
    // Typing a CR adds one file line; the modified flag, already set by 'a', is not reported
    // again.
    host.Char('\r');
    EXPECT_EQ(host.told.linesAdded, std::vector<int>{1});
    EXPECT_TRUE(host.told.modified.empty()) << "already modified";
    host.ClearLog();
    // Shift+Left selects the CR just typed, so Delete removes that line break and the document
    // reports -1 lines.
    host.Key(VK_LEFT, KEYMOD_SHIFT);
    host.Key(VK_DELETE);
    EXPECT_EQ(host.told.linesAdded, std::vector<int>{-1});
}

// A subclass hears the recolour request before every paint and after a
// deletion, as the syntax-aware control does.
class CRecolourEdit : public CColorEdit {
public:
    // Each EDN_RECOLOUR request, with its wParam and lParam, in the order it arrived.
    std::vector<std::pair<WPARAM, LPARAM>> requests;
    LRESULT OnRecolour(WPARAM wp, LPARAM lp)
    {
        requests.emplace_back(wp, lp);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecolourEdit, CColorEdit)
    ON_MESSAGE(EDN_RECOLOUR, &CRecolourEdit::OnRecolour)
END_MESSAGE_MAP()

TEST(ColorEditWindow, RecolourRequestBeforePaintAndAfterDeletion)
{
    CTestHost host;
    CRecolourEdit edit;
    // Not attached to a document, this control gets its own buffers before it is created.
    edit.Core().AllocBuffers(kCapacityStep);
    RECT rc{0, 0, 200, 100};
    ASSERT_TRUE(edit.Create("", WS_CHILD | WS_VISIBLE, rc, host.view->m_hWnd, 102));
    edit.Core().SetText("abc");
    edit.UpdateWindow();
    // Requests from the first paint are dropped so that only those of the next invalidation and
    // paint are counted; a paint's request carries 0 in both parameters.
    edit.requests.clear();
    edit.InvalidateText(1);
    edit.UpdateWindow();
    ASSERT_EQ(edit.requests.size(), 1u);
    EXPECT_EQ(edit.requests[0], std::make_pair(WPARAM(0), LPARAM(0)));
    edit.requests.clear();
    // With the caret at 0, Delete removes 'a'; the request after the deletion carries the
    // control's window handle in lParam, and the text becomes "bc".
    edit.SetSel(0, 0, TRUE, FALSE);
    edit.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    ASSERT_GE(edit.requests.size(), 1u);
    EXPECT_EQ(edit.requests[0].second, reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(edit.GetTextBuffer())), "bc");
}

TEST(ColorEditWindow, TwoControlsOnOneTextShowTheSameEdit)
{
    CTestHost host;
    host.SetText("one\rtwo");
    CColorEdit second;
    // Attached before Create, the second control shows the host's document, so an edit in one is
    // seen in the other's buffer, selection and line count.
    second.Core().AttachDocument(&host.text);
    RECT rc{0, 200, 300, 300};
    ASSERT_TRUE(second.Create("", WS_CHILD | WS_VISIBLE, rc, host.view->m_hWnd, 101));
    host.edit.SetFocus();
    host.edit.SetSel(3, 3, TRUE, TRUE);
    // Typing at offset 3, the end of "one", gives "one!\rtwo" and moves the shared selection to 4.
    host.Type("!");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second.GetTextBuffer()), second.GetTextLength()),
              "one!\rtwo");
    int s = 0, e = 0;
    second.GetSel(s, e);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(second.GetLineCount(), 2);
    // Focused, the other pane shows the caret where the shared selection is.
    host.Key(VK_DOWN);
    second.SetFocus();
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 3 * second.m_nCharWidth);
    EXPECT_EQ(caret.y, 1 * second.m_nCharHeight);
}

// The system caret belongs to the control with the focus: another control
// that places its caret meanwhile (an output pane written to) leaves it
// where it is, and shows its own where it placed it once it has the focus.
TEST(ColorEditWindow, AControlWithoutTheFocusLeavesTheCaretAlone)
{
    CTestHost host;
    host.SetText("one\rtwo\rthree", 5);
    CColorEdit other;
    RECT rc{0, 200, 300, 300};
    ASSERT_TRUE(other.Create("", WS_CHILD | WS_VISIBLE, rc, host.view->m_hWnd, 101));
    other.Core().SetText("alpha\rbeta\rgamma\rdelta");
    host.edit.SetFocus();
    host.edit.SetSel(5, 5, TRUE, TRUE);
    const POINT before = host.Caret();
    other.SetSel(18, 18, TRUE, TRUE);
    EXPECT_EQ(host.Caret().x, before.x);
    EXPECT_EQ(host.Caret().y, before.y);
    EXPECT_EQ(other.GetCaretLine(), 3);
    EXPECT_EQ(other.GetCaretColumn(), 1);
    other.SetFocus();
    // Once the other control has the focus, the system caret shows its cell, column 1 on row 3.
    EXPECT_EQ(host.Caret().x, 1);
    EXPECT_EQ(host.Caret().y, 3);
}

TEST(ColorEditWindow, MouseSelectionGoesToTheMainWindow)
{
    CTestHost host;
    host.SetText("alpha beta");
    // A double-click on column 7, inside "beta", selects the word from 6 to 10 and reports
    // EDN_MOUSESELECT with the control's handle in lParam.
    host.Mouse(WM_LBUTTONDBLCLK, host.Cell(7, 0).x, host.Cell(7, 0).y);
    const HostMessage* m = host.Last(EDN_MOUSESELECT);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lParam, reinterpret_cast<LPARAM>(host.edit.m_hWnd));
    EXPECT_EQ(host.SelStart(), 6);
    EXPECT_EQ(host.SelEnd(), 10);
}

TEST(ColorEditWindow, ChangedOnDiskPromptIsAskedAsAMessageBox)
{
    CTestHost host;
    // The file goes to SUITE_BINARY_DIR when that variable is set, else to the working directory.
    const char* dir = std::getenv("SUITE_BINARY_DIR");
    std::string path = std::string(dir ? dir : ".") + "/coloredit_changed.txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("first\n", f);
    std::fclose(f);
    ASSERT_EQ(host.edit.Core().LoadFile(path.c_str()), 1);
    // The control's path is the one the check reads.
    EXPECT_EQ(host.edit.Core().GetPathName(), path);
    // A newer file behind the control's back.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    // Adding 1 to the high dword of a FILETIME adds 2^32 units of 100 ns, about 429 seconds, so
    // the file's write time lies after its load.
    ft.dwHighDateTime += 1;
    SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
    // The scripted boxes answer Yes without showing a window and record each call's text, caption
    // and type; the caption is the file's path.
    winui::ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    EXPECT_EQ(host.edit.CheckFileChanged(), IDYES);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "This file has been changed externaly!\n      Load again?");
    EXPECT_EQ(boxes.Calls()[0].caption, path);
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    // The file is removed only when every ASSERT above has passed, since a failed ASSERT returns
    // from the test.
    std::remove(path.c_str());
}

} // namespace

namespace {

TEST(ColorEditWindow, SetEditFontTakesACopyAndNewMetrics)
{
    CTestHost host;
    host.SetText("abc\rdef", 2);
    winui::CFont big;
    // A Courier New font 24 pixels high, larger than the default one 10 pixels high, so the
    // character height must grow.
    ASSERT_TRUE(big.CreateFont(-24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 49, "Courier New"));
    int oldHeight = host.edit.m_nCharHeight;
    // The control makes its own font from big's description: its handle differs and it survives
    // big.DeleteObject, while the metrics and the caret at column 2 follow the new size.
    host.edit.SetEditFont(big, TRUE);
    EXPECT_GT(host.edit.m_nCharHeight, oldHeight);
    EXPECT_NE(host.edit.GetEditFont()->m_hObject, big.m_hObject);
    big.DeleteObject(); // the control keeps its own copy
    LOGFONTA lf{};
    ASSERT_TRUE(host.edit.GetEditFont()->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -24);
    RECT rc;
    GetClientRect(host.edit.m_hWnd, &rc);
    EXPECT_EQ(host.edit.m_nVisibleColumns, rc.right / host.edit.m_nCharWidth);
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 2 * host.edit.m_nCharWidth);
}

TEST(ColorEditWindow, ClearTextPutsTheCaretBackAtTheStart)
{
    CTestHost host;
    host.SetText(NumberedLines(5).c_str(), 30);
    EXPECT_EQ(host.edit.GetCaretLine(), 4);
    host.view->SetFocus();
    EXPECT_EQ(host.edit.GetCaretLine(), 4); // kept while the focus is elsewhere
    host.edit.Core().ClearText();
    EXPECT_EQ(host.edit.GetLineCount(), 0);
    EXPECT_EQ(host.edit.GetCaretLine(), 0);
    EXPECT_EQ(host.edit.GetCaretColumn(), 0);
    host.edit.SetFocus();
    EXPECT_EQ(host.Caret().x, 0);
    EXPECT_EQ(host.Caret().y, 0);

    // Loading a file clears the text the same way.
    const char* dir = std::getenv("SUITE_BINARY_DIR");
    std::string path = std::string(dir ? dir : ".") + "/coloredit_cleared.txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("a\nb\n", f);
    std::fclose(f);
    host.SetText(NumberedLines(5).c_str(), 30);
    host.view->SetFocus();
    ASSERT_EQ(host.edit.Core().LoadFile(path.c_str()), 1);
    EXPECT_EQ(host.edit.GetCaretLine(), 0);
    std::remove(path.c_str());
}

// A new layout of the text (another tab width, a wrap column), whether
// the document or the window's control makes it, moves bytes but no
// character: the selection keeps its characters and the caret stands on
// its character where the new layout shows it.
TEST(ColorEditWindow, ATabWidthOrWrapChangeKeepsCaretAndSelectionOnTheirCharacters)
{
    CTestHost host;
    host.text.SetTabWidth(4);
    host.SetText("ab\tcdef\rgh\tij");
    host.edit.SetFocus();
    CColorEditCore& core = host.edit.Core();
    // "cdef\rg", the caret at its start ('c').
    core.SetPlainSel(PlainPos(3), PlainPos(9), TRUE, TRUE);
    struct Case {
        const char* change;
        void (*make)(CTestHost&);
        POINT caret; // the caret's cell after it: column, row
    } cases[] = {
        {"the document's tab width 8", [](CTestHost& h) { h.text.SetTabWidth(8); }, {8, 0}},
        {"the control's tab width 3", [](CTestHost& h) { h.edit.Core().SetTabWidth(3); }, {3, 0}},
        {"the document's wrap at 3", [](CTestHost& h) { h.text.SetWordWrap(3, false); }, {0, 1}},
        {"the control's wrap off", [](CTestHost& h) { h.edit.SetWordWrap(0, false); }, {3, 0}},
    };
    // The cases run in order on one control and each change stays, so every expected caret cell is
    // for the layout left by all the changes so far.
    for (const Case& c : cases) {
        // With a tab width of 8 the tab after "ab" reaches column 8, where c stands; with a width
        // of 3 it spans one column, from 2 to 3.
        c.make(host);
        // Waiting messages are dispatched before reading, so that the state read below follows any
        // messages the change left queued.
        DispatchWaitingMessages();
        EXPECT_EQ(core.SelectedPlainText(), "cdef\rg") << c.change;
        EXPECT_EQ(core.PlainAt(host.SelStart()).Value(), 3) << c.change;
        const POINT caret = host.Caret();
        EXPECT_EQ(caret.x, c.caret.x) << c.change;
        EXPECT_EQ(caret.y, c.caret.y) << c.change;
    }
}

TEST(ColorEditWindow, UndoPlacesTheCaret)
{
    CTestHost host;
    host.SetText("abc", 3);
    host.Type("de");
    // The test expects Undo to take back only the last typed character, leaving "abcd" with the
    // caret after d, at column 4.
    host.edit.Undo();
    EXPECT_EQ(host.Text(), "abcd");
    EXPECT_EQ(host.Caret().x, 4);
    EXPECT_GE(host.Count(EDN_CARETMOVED), 1);
}

} // namespace

namespace {

TEST(ColorEditWindow, AControlWithoutTextSurvivesInput)
{
    CTestHost host;
    CColorEdit bare; // no buffers allocated, no document attached
    RECT rc{0, 0, 200, 100};
    // Created without buffers or a document, this control is put through every key, mouse, scroll
    // and clipboard path below with no text to work on.
    ASSERT_TRUE(bare.Create("", WS_CHILD | WS_VISIBLE, rc, host.view->m_hWnd, 103));
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END,
                         VK_PRIOR, VK_NEXT, VK_DELETE, VK_INSERT};
    for (UINT k : keys)
        bare.SendMessage(WM_KEYDOWN, k, 1);
    bare.SendMessage(WM_CHAR, '\b', 1);
    bare.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    bare.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 30));
    bare.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 30));
    bare.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 30));
    bare.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    bare.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    bare.Copy(0);
    bare.Cut();
    bare.Paste(0);
    bare.InvalidateText(1);
    bare.UpdateWindow();
    bare.SendMessage(WM_CHAR, 'a', 1);
    // A typed character lands only when the control has a buffer, so the expected length is 1 with
    // a buffer and 0 without one.
    EXPECT_EQ(bare.GetTextLength(), bare.GetTextBuffer() ? 1 : 0);
}

TEST(ColorEditWindow, LongLineInAControlWithoutScrollBarsKeepsTheCaretInside)
{
    // Five lines of 20 columns and no scroll bars; typing 36 characters runs past the right edge,
    // so the view must scroll sideways to keep the caret within the visible columns.
    CTestHost host(WS_CHILD | WS_VISIBLE, 5, 20);
    host.SetText("", 0);
    host.Type("abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_FALSE(host.edit.GetStyle() & WS_HSCROLL);
    EXPECT_GE(host.Caret().x, 0);
    EXPECT_LT(host.Caret().x, host.edit.m_nVisibleColumns);
    // Home brings both the caret and the view back to column 0.
    host.Key(VK_HOME);
    EXPECT_EQ(host.Caret().x, 0);
    EXPECT_EQ(host.SelStart(), 0);
}

} // namespace

namespace {

TEST(ColorEditWindow, KeysFromTheSystemInputQueue)
{
    CTestHost host;
    host.SetText("", 0);
    // Played input goes to the foreground window's focus, so the host's top-level window is
    // brought forward and messages are pumped for 300 ms before playing.
    SetForegroundWindow(GetAncestor(host.edit.m_hWnd, GA_ROOT));
    host.edit.SetFocus();
    PumpMessages(300);
    PlayInput({Chord({'H'}), Chord({'I'}), Chord({VK_SHIFT, VK_LEFT})}, nullptr, 300);
    EXPECT_EQ(host.Text(), "hi");
    EXPECT_EQ(host.SelStart(), 1);
    EXPECT_EQ(host.SelEnd(), 2);
}

TEST(ColorEditWindow, SplitterBarsTakeTheVerticalPosition)
{
    CTestHost host;
    HWND frame = GetParent(host.view->m_hWnd);
    // A vertical scroll bar with this id, a child of the frame that holds the view, stands in for
    // a splitter bar: the control sends its vertical position to it and hides its own bar.
    HWND bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 16, 100, frame,
                               reinterpret_cast<HMENU>(0xEA10), GetModuleHandleA(nullptr),
                               nullptr);
    ASSERT_NE(bar, nullptr);
    host.SetText(NumberedLines(40).c_str(), 0);
    host.edit.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
    EXPECT_EQ(si.nMax, 0x7fff);
    EXPECT_EQ(si.nPos, static_cast<int>(10.0 / 40 * 0x7fff));
    EXPECT_EQ(si.nPage, static_cast<UINT>(11.0 / 40 * 0x7fff));
    EXPECT_FALSE(host.edit.GetStyle() & WS_VSCROLL); // the pane's own bar is hidden
    DestroyWindow(bar);
}

} // namespace
