// The text of a document and its views in the real ovanta.exe under Wine:
// a file changed on disk loaded again on Yes and kept on No, every view of
// a C file coloured (split panes and a second window), word wrap between
// words kept while typing, a bookmark that follows edits and their undo,
// a window that keeps its top line through an edit or a new tab width
// made in a second window, the ".org" copy kept after a change through a second window, the status
// bar's UNIX pane as the menu's command, and rows owed after typing in a
// long wrapped line laid out at idle.
// Results are read from the saved files, the profile and the screen.
#include "testing/winprog/ovanta_fixture.h"
#include "program_session.h"
#include "system_input.h"
#include "window_search.h"
#include "testing/kit/test_kit.h"

#include "editor/shell/bookmark_bar.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs_res.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const UINT pane_id = 0xE900;

class OvantaTextViews : public OvantaProgramTest {
protected:
    // Window > New Window on the active document window child: the new
    // window of the same document, once it is active (null or child when
    // none came within 10 s).
    static HWND NewWindow(ProgramSession& s, HWND frame, HWND child)
    {
        s.Command(ID_WINDOW_NEW_CMD);
        HWND second = nullptr;
        WaitUntil([&] { return (second = ActiveChild(frame)) != child && second; }, 10000);
        return second;
    }
    // The caret to the start of a 1-based line (the view's go-to-line).
    static void GotoLine(HWND child, int line)
    {
        SendMessageA(GetDlgItem(child, pane_id), WM_GOTO_LINE, static_cast<WPARAM>(line), 0);
    }
    // Writes a file as another program would, its time a minute later than
    // before, so that its change is seen whatever the clock's grain.
    void ChangeOnDisk(const std::string& name, const std::string& text)
    {
        const std::string path = Work(name);
        FILETIME before{};
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        GetFileTime(h, nullptr, nullptr, &before);
        CloseHandle(h);
        ASSERT_TRUE(write_file(path, text));
        ULARGE_INTEGER t;
        t.LowPart = before.dwLowDateTime;
        t.HighPart = before.dwHighDateTime;
        t.QuadPart += 60ULL * 10000000ULL;
        FILETIME later{t.LowPart, t.HighPart};
        h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        SetFileTime(h, nullptr, nullptr, &later);
        CloseHandle(h);
    }
    // Makes another document window active and then child again, as a user
    // coming back to it does: its view takes the focus and checks its file.
    static HWND ComeBack(HWND frame, HWND other, HWND child)
    {
        Activate(frame, other);
        return Activate(frame, child);
    }
};

// Yes to "Load again?" shows the file as it is now on disk, the caret on
// its line; No keeps the user's text, writes nothing, and a save is then
// the user's own.
TEST_F(OvantaTextViews, ChangedOnDiskLoadsAgainOnYesAndKeepsTheTextOnNo)
{
    ASSERT_TRUE(write_file(Work("r.c"), "one\r\ntwo\r\nthree\r\n"));
    ASSERT_TRUE(write_file(Work("o.c"), "other\r\n"));
    ProgramSession s;
    Start(s, "r.c o.c", "box yes\nbox no\n");
    HWND frame = s.MainWindow();
    HWND r = Child(frame, "r.c"), o = Child(frame, "o.c");
    ASSERT_TRUE(r && o);
    Activate(frame, r);
    GotoLine(r, 2);

    ChangeOnDisk("r.c", "ONE\r\nTWO\r\nTHREE\r\nFOUR\r\n");
    HWND editor = ComeBack(frame, o, r);
    EXPECT_EQ(CountOf(Log(), "changed externaly"), 1) << Log();
    Type(editor, "X");
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("r.c")), "ONE\r\nXTWO\r\nTHREE\r\nFOUR\r\n");

    ChangeOnDisk("r.c", "from outside\r\n");
    editor = ComeBack(frame, o, r);
    EXPECT_EQ(CountOf(Log(), "changed externaly"), 2) << Log();
    // The outside text stays on disk until the user saves; coming back
    // again asks nothing more.
    EXPECT_EQ(read_file(Work("r.c")), "from outside\r\n");
    ComeBack(frame, o, r);
    EXPECT_EQ(CountOf(Log(), "changed externaly"), 2) << Log();
    Type(editor, "Y");
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("r.c")), "ONE\r\nXYTWO\r\nTHREE\r\nFOUR\r\n");
    ASSERT_TRUE(s.Close());
}

// Both panes of a split C file and a second window of it show the syntax
// colours, also after typing and moving the caret in the other one.
TEST_F(OvantaTextViews, EveryViewOfACFileIsColoured)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "int x; int y; int z; int w; return 0;\r\n";
    ASSERT_TRUE(write_file(Work("s.c"), text));
    Setting("DefaultSettings", "Split", "1");
    Setting("DefaultSettings", "OpenMaximized", "0");
    ProgramSession s;
    Start(s, "s.c", "");
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "s.c");
    ASSERT_NE(child, nullptr);
    SetForegroundWindow(frame);
    SendMessageA(Client(frame), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    HWND top = nullptr, bottom = nullptr;
    ASSERT_TRUE(SplitRows(child, top, bottom));
    EXPECT_GT(WaitForColours(top), 0) << "the first pane";
    EXPECT_GT(WaitForColours(bottom), 0) << "the second pane";

    SendMessageA(top, WM_SETFOCUS, 0, 0);
    Type(top, "i");
    Key(top, VK_DOWN);
    Key(top, VK_RIGHT);
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_GT(WaitForColours(bottom), 0) << "the second pane after a key in the first";
    EXPECT_GT(WaitForColours(top), 0) << "the first pane after its key";

    // "New Window": a second frame of the same document.
    HWND second = NewWindow(s, frame, child);
    ASSERT_NE(second, child);
    SendMessageA(Client(frame), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second), 0);
    EXPECT_GT(WaitForColours(EditorOf(second)), 0) << WindowTextOf(second);
    ASSERT_TRUE(s.Close());
}

// "Wrap only between words" holds after the text was typed into: the
// breaks a save writes (SaveLineWrap) stand before blanks, not in words.
TEST_F(OvantaTextViews, WrapOnWordsHoldsAfterTyping)
{
    ASSERT_TRUE(write_file(Work("w.txt"), "aaaa bbbb cccc dddd eeee ffff\r\n"));
    Setting("DefaultSettings", "LineWrap", "12");
    Setting("DefaultSettings", "WrapOnWords", "1");
    Setting("DefaultSettings", "SaveLineWrap", "1");
    ProgramSession s;
    Start(s, "w.txt", "save \"" + Work("new.txt") + "\"\n");
    // Changed from the start: the save writes the soft breaks as line ends.
    HWND child = Child(s.MainWindow(), "w.txt *");
    ASSERT_NE(child, nullptr);
    HWND editor = Activate(s.MainWindow(), child);
    GotoLine(child, 1);
    Type(editor, "x");
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("w.txt")), "xaaaa bbbb\r\n cccc dddd\r\n eeee ffff\r\n");
    // A new document wraps the same way.
    s.Command(ID_FILE_NEW_CMD);
    HWND fresh = nullptr;
    WaitUntil([&] { return (fresh = ActiveChild(s.MainWindow())) != child && fresh; }, 10000);
    ASSERT_NE(fresh, child);
    Type(EditorOf(fresh), "aaaa bbbb cccc dddd eeee ffff");
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("new.txt")), "aaaa bbbb\r\n cccc dddd\r\n eeee ffff");
    ASSERT_TRUE(s.Close());
}

// The status bar shows the size the file has on disk: tab fill and soft
// breaks that are not saved count for nothing, and opening or re-wrapping
// a text whose saved breaks stay the same does not mark it changed.
TEST_F(OvantaTextViews, SizeIsTheFilesAndWrapSettingsMarkOnlyWhatASaveChanges)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "\tx = " + std::to_string(i) + ";\t/* note */\r\n";
    text += std::string(60, 'L') + "\r\n";
    ASSERT_TRUE(write_file(Work("t.c"), text));
    ASSERT_TRUE(write_file(Work("u.c"), "short\r\nlines\r\n"));
    Setting("DefaultSettings", "TabWidth", "8");
    Setting("DefaultSettings", "LineWrap", "40");
    Setting("DefaultSettings", "SaveLineWrap", "0");
    ProgramSession s;
    Start(s, "t.c", "dialog ok set 1097 30\n");
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "t.c");
    ASSERT_NE(child, nullptr);
    Activate(frame, child);
    EXPECT_EQ(StatusPane(frame, 3), std::to_string(text.size()) + " Byte");
    ASSERT_TRUE(s.Close());

    // Saved breaks: the long line's soft break counts as a line end.
    Setting("DefaultSettings", "SaveLineWrap", "1");
    ProgramSession again;
    Start(again, "t.c u.c", "dialog ok set 1097 30\nbox no\n");
    frame = again.MainWindow();
    child = Child(frame, "t.c *");
    HWND shortLines = Child(frame, "u.c");
    ASSERT_TRUE(child && shortLines);
    Activate(frame, child);
    EXPECT_EQ(StatusPane(frame, 3), std::to_string(text.size() + 2) + " Byte");
    // A new column: the long line's break moves, the short lines get none.
    again.Command(ID_LINE_WRAP);
    EXPECT_NE(Log().find("dialog 201"), std::string::npos) << Log();
    EXPECT_EQ(WindowTextOf(shortLines), "u.c");
    // Closing asks to save the text whose saved breaks differ, and only it.
    ASSERT_TRUE(again.Close());
    EXPECT_EQ(CountOf(Log(), "Save changes"), 1) << Log();
    EXPECT_NE(Log().find("\\t.c?\""), std::string::npos) << Log();
}

// F12 on line 10, two lines made at the top and taken back by two undos:
// the bookmark is on line 10 again, and the profile keeps that line.
TEST_F(OvantaTextViews, BookmarkFollowsEditsAndTheirUndo)
{
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(write_file(Work("b.c"), text));
    Setting("DefaultSettings", "AutoIndent", "1");
    ProgramSession s;
    Start(s, "b.c", "");
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "b.c");
    ASSERT_NE(child, nullptr);
    HWND editor = Activate(frame, child);
    GotoLine(child, 10);
    // The user's keys through the system's queue.
    SetForegroundWindow(frame);
    Sleep(200);
    PlayInput({KeyDown(VK_F12), KeyUp(VK_F12), Chord({VK_CONTROL, VK_HOME}), KeyDown(VK_RETURN), KeyUp(VK_RETURN),
               KeyDown(VK_RETURN), KeyUp(VK_RETURN)},
              nullptr, 300);
    EXPECT_EQ(SaveUntil(s, "b.c", "\r\n\r\n" + text), "\r\n\r\n" + text);
    SetForegroundWindow(frame);
    PlayInput({Chord({VK_CONTROL, 'Z'}), Chord({VK_CONTROL, 'Z'})}, nullptr, 300);
    EXPECT_EQ(SaveUntil(s, "b.c", text), text);
    // An undo with the caret far below the edit moves it too.
    SetForegroundWindow(frame);
    PlayInput({Chord({VK_CONTROL, VK_HOME}), KeyDown(VK_RETURN), KeyUp(VK_RETURN), Chord({VK_CONTROL, VK_END}),
               Chord({VK_CONTROL, 'Z'})},
              nullptr, 300);
    EXPECT_EQ(SaveUntil(s, "b.c", text), text);
    s.Command(kFirstBookmarkCommand);
    Type(editor, "@");
    s.Command(ID_FILE_SAVE_CMD);
    const std::string saved = read_file(Work("b.c"));
    EXPECT_NE(saved.find("\r\n@line 10\r\n"), std::string::npos) << saved;
    ASSERT_TRUE(s.Close());
    char value[1024] = "";
    GetPrivateProfileStringA("Bookmarks", "BMK0", "", value, sizeof value, ini_.c_str());
    EXPECT_EQ(std::string(value), Work("b.c") + " Line:9Name:b.c Line: 10");
}

// A bookmark is the document's: set in one window of a document, it
// follows lines inserted through its other window, its button jumps to its
// text, and the workspace stores the line it stands on now.
TEST_F(OvantaTextViews, ABookmarkFollowsLinesInsertedThroughAnotherWindowOfItsDocument)
{
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(write_file(Work("b.c"), text));
    const std::string wsp = Work("b.wsp");
    ProgramSession s;
    // Each save of the workspace asks for its name.
    const std::string save = "save \"" + wsp + "\"\n";
    Start(s, "b.c", save + save);
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "b.c");
    ASSERT_NE(child, nullptr);
    Activate(frame, child);
    GotoLine(child, 10);
    s.Command(ID_ADD_BOOKMARK);
    HWND second = NewWindow(s, frame, child);
    ASSERT_TRUE(second && second != child);
    HWND editor = Activate(frame, second);
    GotoLine(second, 1);
    Type(editor, "a\rb\rc\r");
    // The first window's bookmark moved with its text, before and after
    // its window gets the focus again.
    s.Command(ID_WORKSPACE_SAVE);
    char value[1024] = "";
    GetPrivateProfileStringA("Bookmarks", "BMK0", "", value, sizeof value, wsp.c_str());
    EXPECT_EQ(std::string(value), Work("b.c") + " Line:12Name:b.c Line: 10");
    Activate(frame, child);
    Activate(frame, second);
    s.Command(kFirstBookmarkCommand);
    Type(EditorOf(ActiveChild(frame)), "@");
    s.Command(ID_FILE_SAVE_CMD);
    const std::string saved = read_file(Work("b.c"));
    EXPECT_NE(saved.find("\r\n@line 10\r\n"), std::string::npos) << saved;
    // Written anew, not read from the first save.
    ASSERT_TRUE(DeleteFileA(wsp.c_str()));
    s.Command(ID_WORKSPACE_SAVE);
    GetPrivateProfileStringA("Bookmarks", "BMK0", "", value, sizeof value, wsp.c_str());
    EXPECT_EQ(std::string(value), Work("b.c") + " Line:12Name:b.c Line: 10");
    ASSERT_TRUE(s.Close());
}

// Two windows of one document: lines typed in the second, and a new tab
// width set there, change the rows of the first, not the line it shows at
// its top. Each line takes one row of the wrap at tab width 4 and two at
// 20. The first window's top line is read from the workspace, which keeps
// it as a line of the file.
TEST_F(OvantaTextViews, AnEditOrATabWidthInOneWindowKeepsTheOtherShowingItsTopLine)
{
    std::string text;
    for (int i = 1; i <= 80; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %02d ", i);
        text += "\t" + std::string(line) + std::string(16, 'x') + "\r\n";
    }
    ASSERT_TRUE(write_file(Work("t.txt"), text));
    Setting("DefaultSettings", "LineWrap", "30");
    Setting("DefaultSettings", "WrapOnWords", "0");
    Setting("DefaultSettings", "SaveLineWrap", "0");
    Setting("DefaultSettings", "TabWidth", "4");
    Setting("DefaultSettings", "OpenMaximized", "0");
    const std::string wsp = Work("t.wsp");
    ProgramSession s;
    // Each save of the workspace asks for its name.
    const std::string save = "save \"" + wsp + "\"\n";
    Start(s, "t.txt", save + save + "dialog ok set " + std::to_string(IDC_TAB_WIDTH) + " 20\n" + save + "box no\n");
    HWND frame = s.MainWindow();
    HWND first = Child(frame, "t.txt");
    ASSERT_NE(first, nullptr);
    // The first window's top line (0-based) as the workspace keeps it.
    auto topLine = [&] {
        s.Command(ID_WORKSPACE_SAVE);
        char value[1024] = "";
        GetPrivateProfileStringA("OpenFiles", "File1", "", value, sizeof value, wsp.c_str());
        const std::string entry = value;
        const size_t comma = entry.find(',');
        return comma == std::string::npos ? -1 : std::atoi(entry.c_str() + comma + 1);
    };
    Activate(frame, first);
    GotoLine(first, 60);
    const int top = topLine();
    ASSERT_GT(top, 0);

    HWND second = NewWindow(s, frame, first);
    ASSERT_TRUE(second && second != first);
    HWND editor = Activate(frame, second);
    GotoLine(second, 1);
    Type(editor, "a\rb\rc\r");
    EXPECT_EQ(topLine(), top + 3);

    s.Command(ID_TAB_SETTINGS);
    ASSERT_NE(Log().find("dialog 132"), std::string::npos) << Log();
    EXPECT_EQ(topLine(), top + 3);
    ASSERT_TRUE(s.Close());
}

// The changed mark of the title follows the text: an undo back to the
// saved text takes the " *" away, and "Save in UNIX-format" sets it, also
// for the typing that follows.
TEST_F(OvantaTextViews, TheTitlesChangedMarkFollowsUndoAndTheUnixToggle)
{
    ASSERT_TRUE(write_file(Work("m.c"), "one\r\ntwo\r\n"));
    ProgramSession s;
    Start(s, "m.c", "box no\n");
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "m.c");
    ASSERT_NE(child, nullptr);
    HWND editor = Activate(frame, child);
    Type(editor, "xy");
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(child) == "m.c *"; }, 5000)) << WindowTextOf(child);
    s.Command(ID_EDIT_UNDO);
    s.Command(ID_EDIT_UNDO);
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(child) == "m.c"; }, 5000)) << WindowTextOf(child);
    s.Command(ID_SAVE_UNIX);
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(child) == "m.c *"; }, 5000)) << WindowTextOf(child);
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("m.c")), "one\ntwo\n");
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(child) == "m.c"; }, 5000)) << WindowTextOf(child);
    s.Command(ID_SAVE_UNIX);
    s.Command(ID_FILE_SAVE_CMD);
    Type(editor, "z");
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(child) == "m.c *"; }, 5000)) << WindowTextOf(child);
    ASSERT_TRUE(s.Close());

    // A wrapped text whose save would write its soft breaks as line ends
    // is changed from the start, and says so in its title too.
    ASSERT_TRUE(write_file(Work("w.txt"), "aaaa bbbb cccc dddd eeee ffff\r\n"));
    Setting("DefaultSettings", "LineWrap", "12");
    Setting("DefaultSettings", "WrapOnWords", "1");
    Setting("DefaultSettings", "SaveLineWrap", "1");
    ProgramSession again;
    Start(again, "w.txt", "box no\n");
    EXPECT_NE(Child(again.MainWindow(), "w.txt *"), nullptr);
    ASSERT_TRUE(again.Close());
}

// The ".org" copy of the original is kept when its document was changed
// while open, through any of its windows, and deleted when it was not.
TEST_F(OvantaTextViews, TheOrgCopyStaysAfterAChangeThroughASecondWindowAndGoesWithout)
{
    const std::string original = "int a;\r\nint b;\r\n";
    struct Round {
        const char* file;
        bool typeInSecond;
    } rounds[] = {{"o.c", true}, {"p.c", false}};
    Setting("DefaultSettings", "SaveBackup", "0");
    Setting("DefaultSettings", "OrgBackup", "1");
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.file);
        const std::string org = Work(std::string(r.file) + ".org");
        ASSERT_TRUE(write_file(Work(r.file), original));
        ProgramSession s;
        Start(s, r.file, "");
        HWND frame = s.MainWindow();
        HWND child = Child(frame, r.file);
        ASSERT_NE(child, nullptr);
        Activate(frame, child);
        ASSERT_EQ(read_file(org), original);
        HWND second = NewWindow(s, frame, child);
        ASSERT_TRUE(second && second != child);
        if (r.typeInSecond) {
            HWND editor = Activate(frame, second);
            Type(editor, "int c;\r");
            s.Command(ID_FILE_SAVE_CMD);
            ASSERT_EQ(read_file(Work(r.file)), "int c;\r\n" + original);
        }
        s.Command(ID_CLOSE_ALL);
        EXPECT_TRUE(WaitUntil([&] { return ActiveChild(frame) == nullptr; }, 10000));
        if (r.typeInSecond) {
            ASSERT_TRUE(fs::exists(org));
            EXPECT_EQ(read_file(org), original);
        } else {
            EXPECT_FALSE(fs::exists(org));
        }
        EXPECT_EQ(CountOf(Log(), "Save changes"), 0) << Log();
        ASSERT_TRUE(s.Close());
    }
}

// A click on the status bar's UNIX pane is the menu's command: the text is
// changed by it, a key typed and undone leaves the " *", closing asks to
// save, and the save writes LF line ends.
TEST_F(OvantaTextViews, TheStatusBarsUnixPaneChangesTheTextUntilItIsSaved)
{
    ASSERT_TRUE(write_file(Work("m.c"), "one\r\ntwo\r\n"));
    ProgramSession s;
    Start(s, "m.c", "box yes\n");
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "m.c");
    ASSERT_NE(child, nullptr);
    HWND editor = Activate(frame, child);
    ASSERT_TRUE(ClickStatusPane(frame, 5));
    EXPECT_EQ(StatusPane(frame, 5), "UNIX");
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(child) == "m.c *"; }, 5000)) << WindowTextOf(child);
    Type(editor, "x");
    s.Command(ID_EDIT_UNDO);
    // The undo is back at the saved text, but not at its line ends.
    EXPECT_FALSE(WaitUntil([&] { return WindowTextOf(child) != "m.c *"; }, 1000)) << WindowTextOf(child);
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(CountOf(Log(), "Save changes"), 1) << Log();
    EXPECT_EQ(read_file(Work("m.c")), "one\ntwo\n");
}

// In a long line wrapped bare, the rows that typing at its start leaves
// owed are laid out while the program is idle, also after a jump to the
// end right after the typing: a caret step a moment later shows the size
// a save writes (every soft break as a line end).
TEST_F(OvantaTextViews, RowsOwedAfterTypingInALongWrappedLineAreLaidOutAtIdle)
{
    // 2 MB in full rows of 8 and a last row of one character: one typed
    // at the start moves every break, and the rows stay as many.
    const int rows = 262145;
    const std::string line(8 * (rows - 1) + 1, 'x');
    Setting("DefaultSettings", "LineWrap", "8");
    Setting("DefaultSettings", "WrapOnWords", "0");
    Setting("DefaultSettings", "SaveLineWrap", "1");
    const std::string saved = std::to_string(line.size() + 1 + 2 * (rows - 1) + 2) + " Byte";
    struct Round {
        const char* file;
        bool jump;
    } rounds[] = {{"idle.txt", false}, {"jump.txt", true}};
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.file);
        ASSERT_TRUE(write_file(Work(r.file), line + "\r\n"));
        ProgramSession s;
        Start(s, r.file, "box no\n");
        HWND frame = s.MainWindow();
        HWND child = Child(frame, std::string(r.file) + " *");
        ASSERT_NE(child, nullptr);
        HWND editor = Activate(frame, child);
        GotoLine(child, 1);
        Type(editor, "y");
        if (r.jump) {
            SetForegroundWindow(frame);
            PlayInput({Chord({VK_CONTROL, VK_END})}, nullptr, 0);
        }
        // Caret steps on one row: each lays out its page, not the rows
        // beyond it; what the size counts beyond it is laid out at idle.
        const UINT there = r.jump ? VK_LEFT : VK_RIGHT, back = r.jump ? VK_RIGHT : VK_LEFT;
        EXPECT_TRUE(WaitUntil(
            [&] {
                Key(editor, there);
                Key(editor, back);
                return StatusPane(frame, 3) == saved;
            },
            10000))
            << StatusPane(frame, 3) << " shown, " << saved << " a save writes";
        // The jump was made: the caret is behind the line's end.
        if (r.jump) {
            EXPECT_EQ(StatusPane(frame, 2), "Z: 2, S: 1");
        }
        s.Command(ID_FILE_SAVE_CMD);
        EXPECT_EQ(std::to_string(read_file(Work(r.file)).size()) + " Byte", saved);
        ASSERT_TRUE(s.Close());
    }
}

// Save As onto a file that is open with changes in another window: the
// user is told; No saves nothing; Yes writes this text there and closes
// the other window, so that one file is one document.
TEST_F(OvantaTextViews, SaveAsOntoAFileOpenInAnotherWindowReplacesThatDocumentOrIsCancelled)
{
    ASSERT_TRUE(write_file(Work("a.c"), "from a\r\n"));
    ASSERT_TRUE(write_file(Work("b.c"), "from b\r\n"));
    ProgramSession s;
    Start(s, "a.c b.c",
          "save \"" + Work("b.c") + "\"\nbox no\nsave \"" + Work("b.c") + "\"\nbox yes\n");
    HWND frame = s.MainWindow();
    HWND a = Child(frame, "a.c"), b = Child(frame, "b.c");
    ASSERT_TRUE(a && b);
    Type(Activate(frame, b), "changed ");
    Activate(frame, a);
    s.Command(ID_FILE_SAVE_AS_CMD);
    EXPECT_EQ(CountOf(Log(), "open in another window"), 1) << Log();
    EXPECT_EQ(read_file(Work("b.c")), "from b\r\n");
    EXPECT_TRUE(IsWindow(b));
    s.Command(ID_FILE_SAVE_AS_CMD);
    EXPECT_EQ(CountOf(Log(), "open in another window"), 2) << Log();
    EXPECT_EQ(read_file(Work("b.c")), "from a\r\n");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(b); }, 5000));
    // Save all writes the one document there is.
    s.Command(ID_FILE_SAVE_ALL);
    EXPECT_EQ(read_file(Work("b.c")), "from a\r\n");
    EXPECT_EQ(read_file(Work("a.c")), "from a\r\n");
    ASSERT_TRUE(s.Close());
}

// One file, whatever spelling names it, is one document with one title: a
// lower-case drive on the command line, its folder's short name and other
// capitals in the Open dialog, its recent-file entry, and a Save As onto
// it from another window. With a document of another folder open it shows
// its full path, spelled as the file system spells it; the recent-file
// list keeps that one spelling.
TEST_F(OvantaTextViews, OneFileByAnySpellingIsOneDocumentWithOneTitle)
{
    ASSERT_TRUE(CreateDirectoryA(Work("LongFolderName").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Work("other").c_str(), nullptr));
    const std::string file = Work("LongFolderName\\Source.c");
    ASSERT_TRUE(write_file(file, "int x;\r\n"));
    ASSERT_TRUE(write_file(Work("other\\o.c"), "o\r\n"));
    // The disk's spelling, the drive letter in capitals.
    std::string normal = file;
    normal[0] = static_cast<char>(toupper(static_cast<unsigned char>(normal[0])));
    std::string lowerDrive = file;
    lowerDrive[0] = static_cast<char>(tolower(static_cast<unsigned char>(lowerDrive[0])));
    char folder[MAX_PATH] = "";
    ASSERT_GT(GetShortPathNameA(Work("LongFolderName").c_str(), folder, sizeof folder), 0u);
    std::string shortName = std::string(folder) + "\\SOURCE.C";
    shortName[0] = static_cast<char>(tolower(static_cast<unsigned char>(shortName[0])));
    ASSERT_NE(shortName.find('~'), std::string::npos) << shortName;

    ProgramSession s;
    Start(s, lowerDrive + " other\\o.c",
          "open \"" + shortName + "\"\nsave \"" + shortName + "\"\nbox no\n");
    HWND frame = s.MainWindow();
    HWND source = Child(frame, normal);
    HWND o = Child(frame, "o.c");
    ASSERT_TRUE(source && o) << WindowTextOf(ActiveChild(frame));
    auto documentWindows = [&frame, source] {
        std::vector<std::string> titles;
        for (HWND w = GetWindow(Client(frame), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (ClassOf(w) == ClassOf(source))
                titles.push_back(WindowTextOf(w));
        std::sort(titles.begin(), titles.end());
        return titles;
    };
    const std::vector<std::string> one{normal, "o.c"};
    EXPECT_EQ(documentWindows(), one);

    s.Command(ID_FILE_OPEN_CMD);
    EXPECT_EQ(ActiveChild(frame), source);
    EXPECT_EQ(documentWindows(), one);

    // The recent-file list: o.c newest, then the file.
    Activate(frame, o);
    s.Command(ID_FILE_MRU_FIRST + 1);
    EXPECT_EQ(ActiveChild(frame), source);
    EXPECT_EQ(documentWindows(), one);

    // Save As onto the file from o.c's window is a save onto the open
    // document's file: the user is asked, and No writes nothing.
    Activate(frame, o);
    s.Command(ID_FILE_SAVE_AS_CMD);
    EXPECT_EQ(CountOf(Log(), "open in another window"), 1) << Log();
    EXPECT_EQ(read_file(file), "int x;\r\n");
    EXPECT_EQ(documentWindows(), one);
    ASSERT_TRUE(s.Close());

    std::vector<std::string> recent;
    for (int i = 1; i <= 8; ++i) {
        const std::string entry = Profile("Recent File List", ("File" + std::to_string(i)).c_str());
        if (entry != "<missing>")
            recent.push_back(entry.substr(0, entry.find(',')));
    }
    EXPECT_EQ(std::count_if(recent.begin(), recent.end(),
                            [](std::string e) {
                                CharLowerBuffA(&e[0], static_cast<DWORD>(e.size()));
                                return e.find("source.c") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(recent);
    EXPECT_NE(std::find(recent.begin(), recent.end(), normal), recent.end()) << ::testing::PrintToString(recent);
}

// A workspace keeps the bookmarks of its files that are not open: one
// closed in the workspace's file, one closed during the work; the latter
// gets its bookmark back when it opens again.
TEST_F(OvantaTextViews, AWorkspaceKeepsTheBookmarksOfItsFilesThatAreNotOpen)
{
    for (const char* name : {"a.c", "b.c", "c.c"})
        ASSERT_TRUE(write_file(Work(name), "one\r\ntwo\r\nthree\r\nfour\r\n"));
    const std::string wsp = Work("p.wsp");
    const std::string a = Work("a.c") + " Line:1Name:in a";
    const std::string b = Work("b.c") + " Line:2Name:in b";
    const std::string c = Work("c.c") + " Line:3Name:in c";
    ASSERT_TRUE(write_file(wsp, "[ClosedFiles]\r\nFile1=.\\c.c\r\n[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\n"
                                "File2=.\\b.c,0,0,0,0\r\n[Bookmarks]\r\nBMK0=" +
                                    a + "\r\nBMK1=" + b + "\r\nBMK2=" + c + "\r\n"));
    ProgramSession s;
    Start(s, "-w" + wsp, "open \"" + Work("b.c") + "\"\nbox yes\n");
    HWND frame = s.MainWindow();
    HWND bChild = Child(frame, "b.c");
    ASSERT_TRUE(Child(frame, "a.c") && bChild);
    auto stored = [&wsp] {
        std::vector<std::string> values;
        for (int i = 0;; ++i) {
            char value[1024] = "";
            GetPrivateProfileStringA("Bookmarks", ("BMK" + std::to_string(i)).c_str(), "", value, sizeof value,
                                     wsp.c_str());
            if (!*value)
                break;
            values.push_back(value);
        }
        std::sort(values.begin(), values.end());
        return values;
    };
    Activate(frame, bChild);
    s.Command(ID_FILE_CLOSE_CMD);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(bChild); }, 5000));
    s.Command(ID_WORKSPACE_SAVE);
    EXPECT_EQ(stored(), (std::vector<std::string>{a, b, c}));
    s.Command(ID_FILE_OPEN_CMD);
    HWND again = Child(frame, "b.c");
    ASSERT_NE(again, nullptr);
    s.Command(ID_WORKSPACE_SAVE);
    EXPECT_EQ(stored(), (std::vector<std::string>{a, b, c}));
    // The bookmark of b.c is on its line again: its button jumps there.
    Activate(frame, again);
    GotoLine(again, 4);
    s.Command(kFirstBookmarkCommand + 1);
    Type(EditorOf(ActiveChild(frame)), "@");
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("b.c")), "one\r\ntwo\r\n@three\r\nfour\r\n");
    ASSERT_TRUE(s.Close());
}

} // namespace
