// Settings files, the recent-file list and worker threads as the programs
// use them.
#include "winui/app.h"
#include "winui/cmdui.h"
#include "winui/profile.h"
#include "winui/recentfiles.h"
#include "winui/worker.h"
#include "winui/wnd.h"

#include "testing/winprog/system_input.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Fixture that gives each test an empty settings file of its own: SetUp builds a path in the temp
// folder named after the process id, deletes any file already there, and points the profile at it;
// TearDown deletes it again.
struct IniFile : ::testing::Test {
    std::string path;
    winui::CProfile profile;
    void SetUp() override
    {
        char dir[MAX_PATH];
        // GetTempPathA returns the folder with a trailing backslash, so the file name can be
        // appended directly.
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "winui_profile_" + std::to_string(GetCurrentProcessId()) + ".ini";
        // A file left by an earlier run that stopped early would otherwise feed stale keys into
        // the reads and section listings below.
        DeleteFileA(path.c_str());
        profile.SetPath(path);
    }
    void TearDown() override { DeleteFileA(path.c_str()); }
};

TEST_F(IniFile, ValuesReadBackAsWritten)
{
    // Each value is one that a line-based ini format could easily alter: blanks at the ends, quote
    // characters, '=' and ';', brackets that look like a section header, a tab, bytes above 127,
    // backslashes, and a 5000-character value whose "end" shows that it was not cut short.
    const std::string values[] = {
        "",
        "plain",
        std::string(5000, 'x') + "end",
        "  leading and trailing blanks  ",
        "\"quoted\"",
        "'single'",
        "\"",
        "key=value; not a comment",
        "tab\tinside",
        "[not a section]",
        "\xe4\xf6\xfc\xdf high bytes",
        "C:\\path with spaces\\file.c",
    };
    // Keys are numbered Key0 to Key11 in write order; the second loop resets n so that each key is
    // read back against the value at the same index.
    int n = 0;
    for (const std::string& v : values) {
        std::string key = "Key" + std::to_string(n++);
        ASSERT_TRUE(profile.WriteString("Odd", key.c_str(), v.c_str())) << v;
    }
    n = 0;
    for (const std::string& v : values) {
        std::string key = "Key" + std::to_string(n++);
        EXPECT_EQ(profile.GetString("Odd", key.c_str(), "default"), v) << key;
    }
    // GetSection must return every key exactly once, in the order written, with the value as
    // stored, so the section's contents must match the array index by index.
    auto section = profile.GetSection("Odd");
    ASSERT_EQ(section.size(), std::size(values));
    for (size_t i = 0; i < section.size(); ++i) {
        EXPECT_EQ(section[i].first, "Key" + std::to_string(i));
        EXPECT_EQ(section[i].second, values[i]) << section[i].first;
    }
}

TEST_F(IniFile, MissingValuesGiveTheDefaultAndLineBreaksAreRefused)
{
    EXPECT_EQ(profile.GetString("None", "Key", "fallback"), "fallback");
    EXPECT_EQ(profile.GetInt("None", "Key", -7), -7);
    // A line break would split the value across two lines of the file, so WriteString refuses it
    // and writes nothing; the read that follows must therefore fall back to its default.
    EXPECT_FALSE(profile.WriteString("S", "Key", "two\nlines"));
    EXPECT_EQ(profile.GetString("S", "Key", "none"), "none");
    ASSERT_TRUE(profile.WriteString("S", "Empty", ""));
    EXPECT_EQ(profile.GetString("S", "Empty", "not used"), ""); // present but empty
}

TEST_F(IniFile, NumbersKeysAndSections)
{
    ASSERT_TRUE(profile.WriteInt("Numbers", "Negative", -12));
    ASSERT_TRUE(profile.WriteInt("Numbers", "Big", 2147483647));
    ASSERT_TRUE(profile.WriteString("Numbers", "Text", "abc"));
    EXPECT_EQ(profile.GetInt("Numbers", "Negative", 0), -12);
    EXPECT_EQ(profile.GetInt("Numbers", "Big", 0), 2147483647);
    // The default applies only to a missing key: text that is present but is not a number reads as
    // 0, not 5.
    EXPECT_EQ(profile.GetInt("Numbers", "Text", 5), 0);
    ASSERT_TRUE(profile.WriteString("Other", "A", "1"));
    // Keys and section names come back in the order they were first written.
    EXPECT_EQ(profile.GetKeys("Numbers"), (std::vector<std::string>{"Negative", "Big", "Text"}));
    EXPECT_EQ(profile.GetSectionNames(), (std::vector<std::string>{"Numbers", "Other"}));
    ASSERT_TRUE(profile.DeleteKey("Numbers", "Big"));
    EXPECT_EQ(profile.GetInt("Numbers", "Big", 3), 3);
    EXPECT_EQ(profile.GetKeys("Numbers"), (std::vector<std::string>{"Negative", "Text"}));
    ASSERT_TRUE(profile.DeleteSection("Numbers"));
    EXPECT_TRUE(profile.GetKeys("Numbers").empty());
    EXPECT_EQ(profile.GetSectionNames(), (std::vector<std::string>{"Other"}));
}

// A CProfile that was never given a path must fail every write and answer every read with its
// default, so nothing lands in some other file.
TEST(Profile, WithoutAPathNothingIsWrittenAnywhere)
{
    winui::CProfile none;
    EXPECT_FALSE(none.WriteString("winui.test", "Key", "value"));
    EXPECT_FALSE(none.WriteInt("winui.test", "Number", 1));
    EXPECT_EQ(none.GetString("winui.test", "Key", "default"), "default");
    EXPECT_EQ(none.GetInt("winui.test", "Number", 4), 4);
    EXPECT_TRUE(none.GetKeys("winui.test").empty());
    char text[16] = {};
    // An empty default makes any value that reached the system-wide file visible as non-empty
    // text.
    GetProfileStringA("winui.test", "Key", "", text, sizeof text); // WIN.INI
    EXPECT_STREQ(text, "");
}

TEST(Profile, TheProgramsOwnFileLiesBesideItsExecutable)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string expected = exe;
    // Everything up to and including the last backslash is kept; for example, an executable
    // "C:\app\t.exe" gives "C:\app\own.ini".
    expected = expected.substr(0, expected.find_last_of('\\') + 1) + "own.ini";
    EXPECT_EQ(winui::CProfile::BesideExecutable("own.ini"), expected);
}

TEST_F(IniFile, RecentFilesKeepTheNewestFirstUpToTheirSize)
{
    // The list holds at most 4 names, stored under "Recent File List" as File1, File2 and so on.
    winui::CRecentFileList list(0, "Recent File List", "File%d", 4);
    // Five additions to a list of four push out the first one added.
    for (const char* p : {"C:\\a.c", "C:\\b.c", "C:\\c.c", "C:\\d.c", "C:\\e.c"})
        list.Add(p);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0], "C:\\e.c");
    EXPECT_EQ(list[3], "C:\\b.c"); // a.c fell off
    // The name matches the existing entry without regard to case, so the count stays at 4, the
    // stored text becomes the new spelling, and b.c is not pushed out.
    list.Add("c:\\C.C");           // the same file in other letters moves up
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0], "c:\\C.C");
    EXPECT_EQ(list[1], "C:\\e.c");
    EXPECT_EQ(list[2], "C:\\d.c");
    EXPECT_EQ(list[3], "C:\\b.c");
    list.WriteList(profile);
    // The newest entry is written to File1 and the oldest to File4.
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), "c:\\C.C");
    EXPECT_EQ(profile.GetString("Recent File List", "File4"), "C:\\b.c");
    winui::CRecentFileList again(0, "Recent File List", "File%d", 4);
    again.ReadList(profile);
    ASSERT_EQ(again.GetCount(), 4);
    EXPECT_EQ(again[2], "C:\\d.c");
    // Fewer entries written later remove the keys of the places left empty.
    again.Remove(0);
    again.Remove(0);
    again.WriteList(profile);
    // WriteList deletes File3 and File4 rather than leaving their old values behind.
    EXPECT_EQ(profile.GetKeys("Recent File List"), (std::vector<std::string>{"File1", "File2"}));
}

TEST_F(IniFile, RecentFilesShowInTheMenuInPlaceOfTheirFirstItem)
{
    // The fifth argument is the length limit applied to shown paths, the same limit AbbreviatePath
    // takes.
    winui::CRecentFileList list(0, "Recent File List", "File%d", 4, 20);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 100, "&Open");
    AppendMenuA(menu, MF_STRING, winui::ID_FILE_MRU_FILE1, "Recent File");
    AppendMenuA(menu, MF_STRING, 101, "E&xit");
    // The CCmdUI imitates a menu walk that has reached the placeholder item at position 1 with the
    // first recent-file id.
    winui::CCmdUI ui;
    ui.m_hMenu = menu;
    ui.m_nIndex = 1;
    ui.m_nID = winui::ID_FILE_MRU_FILE1;
    list.UpdateMenu(&ui);
    ASSERT_EQ(GetMenuItemCount(menu), 3); // empty list: the item stays, greyed
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
    list.Add("C:\\one.c");
    list.Add("C:\\very long folder name\\another folder\\R&D.c");
    ui.m_nIndex = 1;
    list.UpdateMenu(&ui);
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    char text[80];
    GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION);
    // The long path is shortened to its root and file name, the '&' in the name is doubled so it
    // is not taken as a mnemonic, and the "&1 " prefix gives the entry its number key.
    EXPECT_STREQ(text, "&1 C:\\...\\R&&D.c");
    GetMenuStringA(menu, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&2 C:\\one.c");
    // The entries use consecutive ids that count up from ID_FILE_MRU_FILE1.
    EXPECT_EQ(GetMenuItemID(menu, 2), winui::ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(GetMenuItemID(menu, 3), 101u);
    // With entries now at positions 1 and 2, the index is left on the last one, so the next step
    // of the walk reaches Exit.
    EXPECT_EQ(ui.m_nIndex, 2u); // the menu walk goes on after the entries
    DestroyMenu(menu);
}

// A file in the current directory, or below it, is shown relative to it;
// one in another folder (also one whose name begins as the current one's)
// keeps its full path.
TEST(RecentFiles, NamesInTheCurrentDirectoryAreShownRelativeToIt)
{
    // The current directory is saved so it can be restored, and the folder name carries the
    // process id so that concurrent runs do not share it.
    char before[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof before, before);
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string dir = std::string(temp) + "winui_recent_" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    winui::CRecentFileList list(0, "Recent File List", "File%d", 4, 30);
    // No backslash follows dir here, so this file lies in a sibling folder whose name begins with
    // dir's name; it must keep its full path.
    list.Add((dir + "x\\c.c").c_str());
    list.Add("C:\\elsewhere\\d.c");
    list.Add((dir + "\\sub\\b.c").c_str());
    // The upper-cased copy of the folder checks that the current-directory comparison ignores
    // case, so a.c is still shown as a bare name.
    std::string upper = dir;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    list.Add((upper + "\\a.c").c_str());
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, winui::ID_FILE_MRU_FILE1, "Recent File");
    winui::CCmdUI ui;
    ui.m_hMenu = menu;
    ui.m_nIndex = 0;
    ui.m_nID = winui::ID_FILE_MRU_FILE1;
    list.UpdateMenu(&ui);
    // The directory is restored before any assertion can stop the test, and the folder can only be
    // removed once it is no longer current; it is empty because no file was ever created in it.
    SetCurrentDirectoryA(before);
    RemoveDirectoryA(dir.c_str());
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[MAX_PATH] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    DestroyMenu(menu);
    ASSERT_EQ(texts.size(), 4u);
    // Entries appear newest first, so the last file added heads the menu.
    EXPECT_EQ(texts[0], "&1 a.c");
    EXPECT_EQ(texts[1], "&2 sub\\b.c");
    EXPECT_EQ(texts[2], "&3 C:\\elsewhere\\d.c");
    EXPECT_EQ(texts[3], "&4 " + winui::AbbreviatePath(dir + "x\\c.c", 30));
}

// The root and the file name are always kept, and "\..." replaces the folders nearest the root
// until the text fits. For example, the 33-character firmware path becomes 28 characters with
// board kept, which fits 30; at 25 board is dropped (22 characters); at 20 and at 5 only root and
// file name remain, even above the limit. A name with no folder is left as it is.
TEST(RecentFiles, LongPathsAreShortenedFromTheFront)
{
    struct {
        const char* path;
        int max;
        const char* shown;
    } cases[] = {
        {"C:\\src\\main.c", 30, "C:\\src\\main.c"},
        {"C:\\projects\\board\\firmware\\main.c", 30, "C:\\...\\board\\firmware\\main.c"},
        {"C:\\projects\\board\\firmware\\main.c", 25, "C:\\...\\firmware\\main.c"},
        {"C:\\projects\\board\\firmware\\main.c", 20, "C:\\...\\main.c"},
        {"C:\\projects\\board\\firmware\\main.c", 5, "C:\\...\\main.c"},
        {"\\\\server\\share\\deep\\deeper\\file.txt", 30, "\\\\server\\share\\...\\file.txt"},
        {"name_without_folder_that_is_long.c", 10, "name_without_folder_that_is_long.c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(winui::AbbreviatePath(c.path, c.max), c.shown) << c.path;
}

// Worker threads report to a window by posted messages.
const UINT WM_WORK_STEP = WM_APP + 1;

class CProgressWnd : public winui::CWnd {
public:
    std::vector<WPARAM> steps;
    DWORD senderThread = 0;
    // Records the step number from wParam and the posting thread's id from lParam.
    LRESULT OnStep(WPARAM step, LPARAM thread)
    {
        steps.push_back(step);
        senderThread = static_cast<DWORD>(thread);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProgressWnd, winui::CWnd)
    ON_MESSAGE(WM_WORK_STEP, &CProgressWnd::OnStep)
END_MESSAGE_MAP()

struct Worker : ::testing::Test {
    CProgressWnd wnd;
    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, winui::CWnd::RegisterClass("winui.test.progress"), "", WS_POPUP,
                                 0, 0, 10, 10, nullptr, nullptr));
    }
    // Handles the messages until the window has count steps.
    void PumpUntil(size_t count)
    {
        // Steps arrive only while messages are dispatched on this thread, so the test pumps until
        // the count is reached or the wait times out.
        PumpMessagesUntil([&] { return wnd.steps.size() >= count; }, 2500);
    }
};

TEST_F(Worker, PostsItsStepsToTheWindowAndEnds)
{
    winui::CWorkerThread worker;
    HWND target = wnd.m_hWnd;
    // The lambda captures only the HWND by value; the worker never touches the CProgressWnd object
    // itself.
    ASSERT_TRUE(worker.Start([target](winui::CWorkerThread& self) {
        for (WPARAM i = 1; i <= 5; ++i)
            self.Post(target, WM_WORK_STEP, i, static_cast<LPARAM>(GetCurrentThreadId()));
    }));
    // The worker is joined before pumping; its posts wait in this thread's queue and are then
    // dispatched in posting order.
    EXPECT_TRUE(worker.Join(10000));
    EXPECT_FALSE(worker.IsRunning());
    PumpUntil(5);
    EXPECT_EQ(wnd.steps, (std::vector<WPARAM>{1, 2, 3, 4, 5}));
    // The recorded thread id shows that the steps were posted from the worker, not from the test
    // thread.
    EXPECT_NE(wnd.senderThread, GetCurrentThreadId());
}

TEST_F(Worker, StopsWhenAskedAndIsJoined)
{
    winui::CWorkerThread worker;
    HWND target = wnd.m_hWnd;
    // The worker thread increments this counter while the test thread reads it, so it is volatile
    // and updated with InterlockedIncrement.
    LONG volatile steps = 0;
    ASSERT_TRUE(worker.Start([target, &steps](winui::CWorkerThread& self) {
        while (!self.StopRequested()) {
            InterlockedIncrement(&steps);
            self.Post(target, WM_WORK_STEP, 0, 0);
            Sleep(2);
        }
    }));
    // Three delivered steps prove the worker's loop is running before the stop is requested.
    PumpUntil(3);
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.Start([](winui::CWorkerThread&) {})); // one thread at a time
    worker.RequestStop();
    EXPECT_TRUE(worker.Join(10000));
    // Any step taken after Join returned would show up as a change during the 50 ms sleep.
    LONG atStop = steps;
    Sleep(50);
    EXPECT_EQ(steps, atStop); // nothing runs after the join
    EXPECT_FALSE(worker.IsRunning());
    // The same object starts again after the join, with the flag cleared.
    ASSERT_TRUE(worker.Start([](winui::CWorkerThread& self) {
        if (self.StopRequested())
            Sleep(0);
    }));
    EXPECT_TRUE(worker.Join(10000));
}

// Leaving the inner scope runs the destructor, which must request a stop and wait; otherwise the
// loop would never end and finished would still be 0 when it is checked.
TEST_F(Worker, TheDestructorStopsAndJoinsAndPostsToAGoneWindowFail)
{
    LONG volatile finished = 0;
    {
        winui::CWorkerThread worker;
        ASSERT_TRUE(worker.Start([&finished](winui::CWorkerThread& self) {
            while (!self.StopRequested())
                Sleep(2);
            InterlockedExchange(&finished, 1);
        }));
    }
    EXPECT_EQ(finished, 1);
    HWND gone = wnd.m_hWnd;
    wnd.DestroyWindow();
    // The static Post, called with only a window and a message, reports failure for a window that
    // has been destroyed.
    EXPECT_FALSE(winui::CWorkerThread::Post(gone, WM_WORK_STEP));
}

// The message loop's filters and idle handlers.
TEST(MessageLoop, FiltersSeeMessagesFirstAndIdleHandlersRunUntilSatisfied)
{
    winui::CWinApp app;
    CProgressWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, winui::CWnd::RegisterClass("winui.test.progress"), "", WS_POPUP, 0,
                             0, 10, 10, nullptr, nullptr));
    std::vector<std::string> seen;
    // Returning TRUE uses up the message so it is never dispatched: step 1 reaches only the
    // filter, while step 2 passes on to OnStep.
    int eat = app.AddMessageFilter([&](MSG* msg) -> BOOL {
        if (msg->message != WM_WORK_STEP)
            return FALSE;
        seen.push_back("filter " + std::to_string(msg->wParam));
        return msg->wParam == 1; // the first step is used up here
    });
    std::vector<LONG> idleCounts;
    bool quitting = false;
    // The handler asks for more idle time while the count is below 2; at 2 it posts the quit
    // message, and the quitting flag keeps it from recording any later calls.
    app.AddIdleHandler([&](LONG count) -> BOOL {
        if (quitting)
            return FALSE;
        idleCounts.push_back(count);
        if (count < 2)
            return TRUE;
        quitting = true;
        PostQuitMessage(0);
        return FALSE;
    });
    wnd.PostMessage(WM_WORK_STEP, 1);
    wnd.PostMessage(WM_WORK_STEP, 2);
    winui::PumpWaitingMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"filter 1", "filter 2"}));
    EXPECT_EQ(wnd.steps, (std::vector<WPARAM>{2}));
    app.RemoveMessageFilter(eat);
    wnd.PostMessage(WM_WORK_STEP, 1);
    winui::PumpWaitingMessages();
    EXPECT_EQ(wnd.steps, (std::vector<WPARAM>{2, 1}));
    // The loop calls OnIdle with rising counts while a handler asks for
    // more; a message starts the count again.
    idleCounts.clear();
    wnd.PostMessage(WM_WORK_STEP, 9);
    EXPECT_EQ(winui::RunMessageLoop(&app), 0);
    EXPECT_EQ(wnd.steps.back(), 9u);
    ASSERT_GE(idleCounts.size(), 3u);
    // After step 9 is handled the count restarts at 0 and rises until the handler posts the quit,
    // so the last three counts are 0, 1, 2, and the loop returns the quit code 0.
    EXPECT_EQ(std::vector<LONG>(idleCounts.end() - 3, idleCounts.end()), (std::vector<LONG>{0, 1, 2}));
}

const UINT ID_REFRESH = 41;

class CCommandWnd : public winui::CWnd {
public:
    int refreshes = 0;
    void OnRefresh() { ++refreshes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandWnd, winui::CWnd)
    ON_COMMAND(ID_REFRESH, &CCommandWnd::OnRefresh)
END_MESSAGE_MAP()

TEST(MessageLoop, AnAcceleratorFilterTurnsKeysIntoCommands)
{
    winui::CWinApp app;
    CCommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, winui::CWnd::RegisterClass("winui.test.keys"), "", WS_POPUP, 0, 0,
                             10, 10, nullptr, nullptr));
    // The one-entry table maps the virtual key F5 to ID_REFRESH.
    ACCEL accel{FVIRTKEY, VK_F5, static_cast<WORD>(ID_REFRESH)};
    HACCEL table = CreateAcceleratorTableA(&accel, 1);
    int filter = app.AddMessageFilter(winui::AcceleratorFilter(wnd.m_hWnd, table));
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_F5, 0x003F0001);
    // F6 has no entry in the table, so it passes through to the window as a plain key and no
    // command is sent.
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_F6, 0x00400001);
    winui::PumpWaitingMessages();
    EXPECT_EQ(wnd.refreshes, 1); // F5 only, as an accelerator command
    app.RemoveMessageFilter(filter);
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_F5, 0x003F0001);
    winui::PumpWaitingMessages();
    EXPECT_EQ(wnd.refreshes, 1);
    DestroyAcceleratorTable(table);
}

TEST(MessageLoop, AModelessDialogFilterMovesTheFocusWithTab)
{
    winui::CWinApp app;
    // "#32770" is the system dialog class; WS_EX_CONTROLPARENT and WS_TABSTOP on the edit controls
    // give Tab navigation its targets.
    HWND dlg = CreateWindowExA(WS_EX_CONTROLPARENT, "#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                               100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(dlg, nullptr);
    HWND edits[2];
    for (int i = 0; i < 2; ++i)
        edits[i] = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30 * i,
                                   100, 20, dlg, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(i + 1)),
                                   GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(dlg);
    SetFocus(edits[0]);
    ASSERT_EQ(GetFocus(), edits[0]);
    // Without the filter Tab is only a key for the edit control.
    PostMessageA(edits[0], WM_KEYDOWN, VK_TAB, 0x000F0001);
    winui::PumpWaitingMessages();
    EXPECT_EQ(GetFocus(), edits[0]);
    app.AddMessageFilter(winui::DialogMessageFilter(dlg));
    PostMessageA(edits[0], WM_KEYDOWN, VK_TAB, 0x000F0001);
    winui::PumpWaitingMessages();
    EXPECT_EQ(GetFocus(), edits[1]);
    DestroyWindow(dlg);
    // The filter of a gone dialog uses nothing.
    MSG msg{};
    msg.hwnd = edits[1];
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    // PreTranslateMessage returns FALSE because no filter took the message.
    EXPECT_FALSE(app.PreTranslateMessage(&msg));
}

} // namespace
