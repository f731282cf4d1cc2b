// Clipboard copy, cut and paste of streams and column blocks, and the
// column operations of CColorEdit, with another window's text on the
// clipboard.
#include "test_host.h"

#include "winui/clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens the clipboard with no owner window and empties it before writing, so each test starts from
// exactly this text; a failed ASSERT returns only from this helper, and gtest still marks the test
// failed.
void put_clipboard(const std::string& text)
{
    winui::CClipboard clip(nullptr);
    ASSERT_TRUE(clip.IsOpen());
    clip.Empty();
    ASSERT_TRUE(clip.SetText(text));
}

// Reads the clipboard as text. Tests compare the whole string, including the CRLF pairs the
// control writes between lines.
std::string clipboard()
{
    winui::CClipboard clip(nullptr);
    std::string text;
    clip.GetText(text);
    return text;
}

void set_block(CTestHost& host, int left, int top, int right, int bottom)
{
    CTextState& s = host.edit.Core().State();
    s.columnMode = 1;
    s.columnRect.left = left * host.edit.m_nCharWidth;
    s.columnRect.right = right * host.edit.m_nCharWidth;
    s.columnRect.top = top * host.edit.m_nCharHeight;
    s.columnRect.bottom = bottom * host.edit.m_nCharHeight;
}

TEST(Clipboard, CopyGivesPlainTextWithCrLf)
{
    CTestHost host;
    // With tab expansion off, the stored tab keeps its two 0x01 fill bytes. Copy must drop them
    // and write each stored CR as CRLF.
    host.edit.Core().m_bExpandTabs = 0;
    host.SetText("a\tb\rc", 0, -1);
    ASSERT_EQ(host.Text(), std::string("a\t\x01\x01") + "b\rc");
    put_clipboard("old");
    EXPECT_EQ(host.edit.Copy(0), 1);
    EXPECT_EQ(clipboard(), "a\tb\r\nc");
}

TEST(Clipboard, CopyAppendsAfterTheClipboardText)
{
    CTestHost host;
    // The selection 1..2 is the single "y". With 1 as the argument, Copy joins it to the existing
    // "x" with a CRLF instead of replacing it.
    host.SetText("xyz", 1, 2);
    put_clipboard("x");
    host.edit.Copy(1);
    EXPECT_EQ(clipboard(), "x\r\ny");
}

TEST(Clipboard, NothingSelectedCopiesNothing)
{
    CTestHost host;
    host.SetText("abc", 1);
    put_clipboard("keep");
    EXPECT_EQ(host.edit.Copy(0), 0);
    EXPECT_EQ(clipboard(), "keep");
}

// A copy whose block cannot be made leaves the clipboard as it was, for a
// stream and for a column block alike.
TEST(Clipboard, FailedAllocationKeepsTheOldClipboardText)
{
    // The selection 1..2 is "b". While the failing allocator is set, neither the stream copy nor
    // the column-block copy may touch the clipboard. Column mode stays on after the failures, so
    // the final copy, made with the default allocator restored, is the 2x2 block.
    CTestHost host;
    host.SetText("abc\rdef", 1, 2);
    put_clipboard("old");
    winui::SetClipboardAllocator(winui::FailingClipboardAlloc);
    EXPECT_EQ(host.edit.Copy(0), 0);
    EXPECT_EQ(clipboard(), "old");
    set_block(host, 0, 0, 2, 2);
    EXPECT_EQ(host.edit.Copy(0), 0);
    EXPECT_EQ(clipboard(), "old");
    winui::SetClipboardAllocator(nullptr);
    EXPECT_EQ(host.edit.Copy(0), 1);
    EXPECT_EQ(clipboard(), "ab\r\nde");
}

TEST(Clipboard, PasteTurnsCrLfIntoCr)
{
    CTestHost host;
    host.SetText("<>", 1);
    // Both the CRLF and the lone LF become a single CR. Five characters go in after "<", so the
    // caret ends at 1 + 5 = 6. The log shows one notification adding two lines, and one Undo takes
    // the whole paste back.
    put_clipboard("1\r\n2\n3");
    host.ClearLog();
    host.edit.Paste(0);
    EXPECT_EQ(host.Text(), "<1\r2\r3>");
    EXPECT_EQ(host.SelStart(), 6);
    EXPECT_EQ(host.SelEnd(), 6);
    EXPECT_EQ(host.edit.GetLineCount(), 3);
    EXPECT_EQ(host.told.linesAdded, std::vector<int>{2});
    host.edit.Undo();
    EXPECT_EQ(host.Text(), "<>");
}

TEST(Clipboard, PastedModelBytesAreDropped)
{
    CTestHost host;
    host.SetText("", 0);
    // The fill bytes 0x01 and 0x02 are how the text model marks tab fill, so pasted copies of them
    // are discarded.
    put_clipboard(std::string("a\x01\x02") + "b");
    host.edit.Paste(0);
    EXPECT_EQ(host.Text(), "ab");
}

TEST(Clipboard, PasteSelAfterPasteKeepsItSelected)
{
    CTestHost host;
    host.SetText("ab", 1);
    put_clipboard("xyz");
    // With selAfterPaste set, the three pasted characters stay selected as 1..4 instead of leaving
    // a caret at 4.
    host.settings.value.selAfterPaste = 1;
    host.edit.Paste(0);
    EXPECT_EQ(host.Text(), "axyzb");
    EXPECT_EQ(host.SelStart(), 1);
    EXPECT_EQ(host.SelEnd(), 4);
}

TEST(Clipboard, OverwritePasteReplacesOnlyWhatIsThere)
{
    CTestHost host;
    // Overwrite mode at offset 3 replaces only the "d" that exists there. The rest of "XYZ" is
    // appended instead of failing or truncating.
    host.SetText("abcd", 3);
    host.Key(VK_INSERT);
    put_clipboard("XYZ");
    host.edit.Paste(0);
    EXPECT_EQ(host.Text(), "abcXYZ");
}

TEST(Clipboard, PasteOverALongerSelectionPlacesTheCaretBehindIt)
{
    // Two characters replace three: the length shrinks by one, and the
    // paste is still a paste.
    CTestHost host;
    host.SetText("abcdef", 1, 4);
    put_clipboard("XY");
    host.edit.Paste(0);
    EXPECT_EQ(host.Text(), "aXYef");
    EXPECT_EQ(host.SelStart(), 3);
    EXPECT_EQ(host.SelEnd(), 3);
    EXPECT_EQ(host.Caret().x, 3);
}

TEST(Clipboard, OverwritePasteInTheMiddleIsUndoneInTwoSteps)
{
    CTestHost host;
    // In overwrite mode "XY" replaces "bc". Both Undo calls must report success before the
    // original text is back.
    host.SetText("abcdef", 1);
    host.Key(VK_INSERT);
    put_clipboard("XY");
    host.edit.Paste(0);
    EXPECT_EQ(host.Text(), "aXYdef");
    EXPECT_EQ(host.SelStart(), 3);
    EXPECT_EQ(host.SelEnd(), 3);
    ASSERT_EQ(host.edit.Undo(), 1);
    ASSERT_EQ(host.edit.Undo(), 1);
    EXPECT_EQ(host.Text(), "abcdef");
}

TEST(Clipboard, CutCopiesAndDeletesUnlessReadOnly)
{
    CTestHost host;
    // Offsets 2..9 of "one\rtwo\rthree" are "e\rtwo\rt". They are copied with CRLF line ends, and
    // their removal joins "on" with "hree" into a single line.
    host.SetText("one\rtwo\rthree", 2, 9);
    host.edit.Cut();
    EXPECT_EQ(clipboard(), "e\r\ntwo\r\nt");
    EXPECT_EQ(host.Text(), "onhree");
    EXPECT_EQ(host.edit.GetLineCount(), 1);
    EXPECT_EQ(host.edit.GetModify(), 1);

    host.SetText("abc", 0, 2);
    // Read-only stops the deletion half of Cut but not the copy. Paste is refused entirely.
    host.edit.SetReadOnly(1);
    put_clipboard("");
    host.edit.Cut();
    EXPECT_EQ(clipboard(), "ab");
    EXPECT_EQ(host.Text(), "abc");
    put_clipboard("zz");
    host.edit.Paste(0);
    EXPECT_EQ(host.Text(), "abc");
}

TEST(ColumnBlock, CopyPadsShortLines)
{
    CTestHost host;
    host.SetText("ab\rabcdef", 0);
    // The line "ab" ends before the block's right edge at column 3, so its row is padded with a
    // space. Copying leaves the text untouched.
    set_block(host, 0, 0, 3, 2);
    EXPECT_EQ(host.edit.Copy(0), 1);
    EXPECT_EQ(clipboard(), "ab \r\nabc");
    EXPECT_EQ(host.Text(), "ab\rabcdef");
}

TEST(ColumnBlock, CutDeletesTheBlockFromEveryLine)
{
    CTestHost host;
    host.SetText("abcdef\r12\rxyzuvw", 0);
    // The block takes columns 1-3 from every line. The short line "12" yields "2" plus two padding
    // spaces, and the deleted cells close up in each line. GetSelectionMode reports 1 afterwards,
    // and the caret rests at offset 1.
    set_block(host, 1, 0, 4, 3);
    host.edit.Cut();
    EXPECT_EQ(clipboard(), "bcd\r\n2  \r\nyzu");
    EXPECT_EQ(host.Text(), "aef\r1\rxvw");
    EXPECT_EQ(host.edit.GetSelectionMode(), 1);
    EXPECT_EQ(host.SelStart(), 1);
}

TEST(ColumnBlock, DeleteKeyDeletesTheBlock)
{
    CTestHost host;
    host.SetText("abcdef\rabcdef", 0);
    // Delete removes columns 2-3 from both lines as one block, just as Cut does, but without the
    // clipboard.
    set_block(host, 2, 0, 4, 2);
    host.Key(VK_DELETE);
    EXPECT_EQ(host.Text(), "abef\rabef");
    EXPECT_EQ(host.edit.GetSelectionMode(), 1);
}

TEST(ColumnBlock, OneLineBlockIsCopiedAsAStream)
{
    CTestHost host;
    host.SetText("abcdef\rxyz", 0);
    set_block(host, 1, 0, 4, 0);
    host.edit.Copy(0);
    EXPECT_EQ(clipboard(), "bcd");
    EXPECT_EQ(host.edit.GetSelectionMode(), 1);
    EXPECT_EQ(host.SelStart(), 1);
    EXPECT_EQ(host.SelEnd(), 4);
}

TEST(ColumnBlock, PasteAsBlockAddsLinesBelowTheText)
{
    CTestHost host;
    // Pasting as a block at column 4 of the only line puts "1" into that line. It then adds a new
    // line, padded with four spaces to reach column 4, for "2". The three Undo calls remove "2",
    // then the padded line, then "1".
    host.SetText("abcdef", 4);
    put_clipboard("1\r\n2");
    host.edit.Paste(1);
    EXPECT_EQ(host.Text(), "abcd1ef\r    2");
    // Every piece is its own undo step.
    host.edit.Undo();
    EXPECT_EQ(host.Text(), "abcd1ef\r    ");
    host.edit.Undo();
    EXPECT_EQ(host.Text(), "abcd1ef");
    host.edit.Undo();
    EXPECT_EQ(host.Text(), "abcdef");
}

TEST(ColumnBlock, PasteAsBlockPadsShorterLines)
{
    CTestHost host;
    // Each clipboard line lands at column 3 of the next text line. "xy" gets one space first so
    // that its piece starts at the same column.
    host.SetText("abcdef\rxy\rlonger line", 3);
    put_clipboard("1\r\n2\r\n3");
    host.edit.Paste(1);
    EXPECT_EQ(host.Text(), "abc1def\rxy 2\rlon3ger line");
}

TEST(ColumnBlock, PasteAsColumnTextIndentsFollowingLines)
{
    CTestHost host;
    // With argument 2, lines after the first start new lines, indented to the caret's column 2
    // with spaces.
    host.SetText("ab", 2);
    put_clipboard("x\r\ny\r\nz");
    host.edit.Paste(2);
    EXPECT_EQ(host.Text(), "abx\r  y\r  z");
}

TEST(ColumnBlock, RoundTripWithAnotherWindowsText)
{
    CTestHost host;
    // A standard EDIT control supplies CRLF text from another window. Paste(1) at column 2 then
    // inserts its two lines into the two existing lines.
    HWND other = CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_MULTILINE, 0, 0, 200, 100,
                                 host.view->m_hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetWindowTextA(other, "col1\r\ncol2");
    SendMessageA(other, EM_SETSEL, 0, -1);
    SendMessageA(other, WM_COPY, 0, 0);
    host.SetText("A-\rB-", 2);
    host.edit.Paste(1);
    EXPECT_EQ(host.Text(), "A-col1\rB-col2");

    // And back: a block copied here is pasted by the other window.
    set_block(host, 2, 0, 6, 2);
    host.edit.Copy(0);
    SetWindowTextA(other, "");
    SendMessageA(other, WM_PASTE, 0, 0);
    // Copying the 4x2 block and pasting it into the EDIT control must give the same CRLF text that
    // the EDIT control copied at the start.
    char text[64] = {};
    GetWindowTextA(other, text, sizeof text);
    EXPECT_STREQ(text, "col1\r\ncol2");
    DestroyWindow(other);
}

} // namespace

// Each control pastes by its own owner's setting, read when it pastes: one
// setting for all controls would select in both or in neither.
TEST(Clipboard, EachControlPastesByItsOwnersSetting)
{
    // Only this host's owner asks for the selection to stay after a paste. The other host keeps
    // the default 0.
    CTestHost keeping;
    keeping.settings.value.selAfterPaste = 1;
    CTestHost plain;
    keeping.SetText("ab", 1);
    plain.SetText("ab", 1);
    put_clipboard("xyz");
    keeping.edit.Paste(0);
    plain.edit.Paste(0);
    EXPECT_EQ(keeping.SelStart(), 1);
    EXPECT_EQ(keeping.SelEnd(), 4);
    EXPECT_EQ(plain.SelStart(), 4);
    EXPECT_EQ(plain.SelEnd(), 4);
    // The owner changes its setting: the next paste follows it.
    plain.settings.value.selAfterPaste = 1;
    plain.edit.Paste(0);
    EXPECT_EQ(plain.Text(), "axyzxyzb");
    EXPECT_EQ(plain.SelStart(), 4);
    EXPECT_EQ(plain.SelEnd(), 7);
}
