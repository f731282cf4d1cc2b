// The editor's line commands in the real ovanta.exe under Wine: Shift+Tab,
// typed through the system's input, on a word-wrapped line, then saved: the
// file comes back whole but for the indent taken away; and the Save
// button's mark follows the active document, whichever view repaints.
#include "testing/winprog/ovanta_fixture.h"
#include "testing/winprog/system_input.h"
#include "testing/winprog/wait.h"

#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs_res.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace {

class OvantaLineCommands : public OvantaProgramTest {
protected:
    // The frame's tool bar (the Save button's picture tells the mark).
    static HWND ToolBar(HWND frame) { return GetDlgItem(GetDlgItem(frame, 0xE81B), 0xE800); }
    static LRESULT SavePicture(HWND frame)
    {
        return SendMessageA(ToolBar(frame), TB_GETBITMAP, ID_FILE_SAVE_CMD, 0);
    }
};

TEST_F(OvantaLineCommands, ShiftTabOnAWrappedLineTakesItsIndentAndNothingElse)
{
    const std::string line = "    alpha beta gamma delta epsilon zeta eta theta";
    ASSERT_TRUE(write_file(Work("wrapped.c"), line + "\r\n\tiota\r\n"));
    ProgramSession s;
    // "Line wrapping...": on, at column 12, on words.
    Start(s, "wrapped.c",
          "dialog ok check " + std::to_string(IDC_WRAP_DISABLE) + " 0 set " + std::to_string(IDC_WRAP_COLUMN) +
              " 12 check " + std::to_string(IDC_WRAP_ON_WORDS) + " 1\n");
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "wrapped.c");
    ASSERT_NE(child, nullptr);
    HWND editor = Activate(frame, child);
    ASSERT_NE(editor, nullptr);
    s.Command(ID_LINE_WRAP);
    ASSERT_NE(Log().find("dialog 201"), std::string::npos) << Log();

    // Both lines selected, then Shift+Tab as a user types it, right after
    // the pointer came to the text from the desktop: the program handles
    // that crossing (and the display's key map that comes with it) when it
    // comes to it, maybe while the keys arrive, and the Tab keeps its Shift.
    s.Command(ID_EDIT_SELECT_ALL);
    SetForegroundWindow(frame);
    PostMessageA(editor, 0x414, 0, 0); // the editor takes the focus
    ASSERT_TRUE(WaitUntil([&] { return Focus(frame) == editor; }, 5000));
    RECT text;
    GetWindowRect(editor, &text);
    const POINT desktop{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2};
    ASSERT_EQ(WindowFromPoint(desktop), GetDesktopWindow());
    PlayInput({MoveTo(desktop, 150), MoveTo(POINT{(text.left + text.right) / 2, (text.top + text.bottom) / 2}, 0),
               Chord({VK_SHIFT, VK_TAB})},
              nullptr, 300);
    const std::string expected = line.substr(4) + "\r\niota\r\n";
    const std::string saved = SaveUntil(s, "wrapped.c", expected);
    EXPECT_EQ(saved, expected);
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(read_file(Work("wrapped.c")), expected);
}

TEST_F(OvantaLineCommands, TheSaveButtonShowsTheActiveDocument)
{
    ASSERT_TRUE(write_file(Work("changed.txt"), "aaa\r\n"));
    ASSERT_TRUE(write_file(Work("saved.txt"), "bbb\r\n"));
    ProgramSession s;
    Start(s, "changed.txt saved.txt", "");
    HWND frame = s.MainWindow();
    HWND changed = Child(frame, "changed.txt");
    HWND saved = Child(frame, "saved.txt");
    ASSERT_TRUE(changed && saved);
    // Side by side, so that both views paint.
    SendMessageA(Client(frame), WM_MDITILE, MDITILE_VERTICAL, 0);
    const LRESULT plain = SavePicture(frame);
    HWND changedEditor = Activate(frame, changed);
    Type(changedEditor, "x");
    ASSERT_TRUE(WaitUntil([&] { return SavePicture(frame) != plain; }, 5000)) << "the change shows";

    // The saved document's view active and painted: its mark.
    HWND savedEditor = Activate(frame, saved);
    RedrawWindow(savedEditor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(WaitUntil([&] { return SavePicture(frame) == plain; }, 5000)) << "the active text is saved";
    // The changed document's view paints again while the other is active.
    for (int i = 0; i < 3; ++i) {
        RedrawWindow(changedEditor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        SendMessageA(changedEditor, WM_NULL, 0, 0);
        EXPECT_EQ(SavePicture(frame), plain) << "a repaint of another view does not change the mark";
    }
    Activate(frame, changed);
    RedrawWindow(changedEditor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(WaitUntil([&] { return SavePicture(frame) != plain; }, 5000)) << "the changed text again";
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_TRUE(WaitUntil([&] { return SavePicture(frame) == plain; }, 5000));
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(read_file(Work("changed.txt")), "xaaa\r\n");
    EXPECT_EQ(read_file(Work("saved.txt")), "bbb\r\n");
}

} // namespace
