/*
 * Sets up each test's folders and reaches Ovanta's windows for the fixture. Prepare lays out the
 * folders, the program's copy and an empty script; Start then writes the test's script, names it
 * to the session, starts the program in the working folder and waits for its frame. The helpers
 * find windows through the MDI client, through child ids of panes and editors, and through the
 * status bar, reading a message's answer from the program's memory where the message writes
 * through a pointer. Several of them poll with WaitUntil or in loops, because work the program
 * posts finishes later.
 */
#include "testing/winprog/ovanta_fixture.h"

#include "editor/shell/resource.h"
#include "testing/winprog/system_input.h"
#include "testing/winprog/window_search.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>

void OvantaProgramTest::Prepare(const std::string& tmpDir, const std::string& programExe)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the test's name and is removed first, so that nothing of an earlier run
    // is left in it; an error, such as a folder that is not there yet, is ignored.
    dir_ = tmpDir + "\\" + info->name();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    bin_ = dir_ + "\\bin";
    work_ = dir_ + "\\work";
    // An ASSERT here returns only from Prepare, but the fatal failure recorded in SetUp makes
    // gtest skip the test's body.
    ASSERT_TRUE(make_dirs(bin_));
    ASSERT_TRUE(make_dirs(work_));
    exe_ = bin_ + "\\ovanta.exe";
    ASSERT_TRUE(place_program(programExe, exe_));
    ini_ = bin_ + "\\ovanta.ini";
    script_ = dir_ + "\\answers.txt";
    log_ = dir_ + "\\answers.log";
    // An empty script, so that a program started without Start still finds its answers file.
    ASSERT_TRUE(write_file(script_, ""));
}

void OvantaProgramTest::Start(ProgramSession& s, const std::string& args, const std::string& script)
{
    // The script is written before the start, so that the program finds its answers from its first
    // box on.
    ASSERT_TRUE(write_file(script_, script));
    s.SetScript(script_, log_);
    ASSERT_TRUE(s.Start(exe_, args, work_));
    ASSERT_NE(s.WaitForMainWindow(kFrameClass), nullptr);
}

void OvantaProgramTest::Setting(const char* section, const char* key, const std::string& value)
{
    WritePrivateProfileStringA(section, key, value.c_str(), ini_.c_str());
}

std::string OvantaProgramTest::Profile(const char* section, const char* key) const
{
    char value[1024] = "";
    // The default "<missing>" tells an absent key from an empty value; a longer value is cut at
    // the 1024-byte buffer.
    GetPrivateProfileStringA(section, key, "<missing>", value, sizeof value, ini_.c_str());
    return value;
}

HWND OvantaProgramTest::OutputPane(HWND frame, const char* caption)
{
    return DescendantWhere(frame, [caption](HWND w) { return WindowTextOf(w) == caption && ClassOf(w) != "Button"; });
}

std::string PaneText(HWND pane)
{
    const UINT copyAll = 32931; // the pane's context menu's "Copy All"
    if (!PutClipboardText(""))
        return "";
    // SendMessage returns once the pane has handled the command, so the clipboard then holds what
    // it copied.
    SendMessageA(pane, WM_COMMAND, copyAll, 0);
    return ClipboardText();
}

HWND OvantaProgramTest::Child(HWND frame, const std::string& title, int timeoutMs)
{
    HWND found = nullptr;
    WaitUntil([&] {
        // Only the MDI client's direct children without an owner are looked at; the assignment
        // inside the return is true for any window found, which ends the wait.
        for (HWND w = GetWindow(Client(frame), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (GetWindow(w, GW_OWNER) == nullptr && WindowTextOf(w) == title)
                return (found = w) != nullptr;
        return false;
    }, timeoutMs);
    return found;
}

HWND OvantaProgramTest::ActiveChild(HWND frame)
{
    // WM_MDIGETACTIVE returns the active child's handle as its result.
    return reinterpret_cast<HWND>(SendMessageA(Client(frame), WM_MDIGETACTIVE, 0, 0));
}

std::string OvantaProgramTest::StatusPane(HWND frame, int pane)
{
    return StatusPaneText(frame, pane);
}

bool OvantaProgramTest::ClickStatusPane(HWND frame, int pane)
{
    HWND bar = DescendantWhere(frame, [](HWND w) { return ClassOf(w) == STATUSCLASSNAMEA; });
    DWORD pid = 0;
    GetWindowThreadProcessId(bar, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!bar || !process)
        return false;
    RECT rc{};
    // SB_GETRECT writes the rectangle through its pointer, so the buffer lives in the bar's
    // process.
    if (void* remote = VirtualAllocEx(process, nullptr, sizeof rc, MEM_COMMIT, PAGE_READWRITE)) {
        if (SendMessageA(bar, SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(remote)))
            ReadProcessMemory(process, remote, &rc, sizeof rc, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    // The rectangle stays all zero when the message failed or nothing was read, and then false is
    // returned.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return false;
    // The middle in the bar's client coordinates: a pane (100,2)-(300,20) is clicked at (200,11).
    // The messages go straight to the bar, not through the input queue.
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(bar, WM_LBUTTONUP, 0, at);
    return true;
}

HWND OvantaProgramTest::EditorOf(HWND child)
{
    const UINT paneId = 0xE900, editorId = 0x1113;
    HWND pane = GetDlgItem(child, paneId);
    HWND editor = GetDlgItem(pane, editorId);
    // The editor is looked for directly in the pane, and otherwise one level deeper, in a pane of
    // the same id inside it.
    return editor ? editor : GetDlgItem(GetDlgItem(pane, paneId), editorId);
}

HWND OvantaProgramTest::Activate(HWND frame, HWND child)
{
    SendMessageA(Client(frame), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    return EditorOf(child);
}

bool OvantaProgramTest::OpenAndCloseContextMenu(const ProgramSession& s, HWND editor, POINT at)
{
    // Posted, because the menu's modal loop would keep a sent message from returning until the
    // menu closed.
    PostMessageA(editor, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    // "#32768" is the system's window class of menus.
    HWND menu = WaitForProcessWindow(s.ProcessId(), "#32768", 10000);
    if (!menu)
        return false;
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10000);
    // The menu loop has returned once the editor answers again.
    SendMessageA(editor, WM_NULL, 0, 0);
    return !IsWindowVisible(menu);
}

HWND OvantaProgramTest::Focus(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

void OvantaProgramTest::Type(HWND editor, const std::string& text)
{
    for (char c : text)
        SendMessageA(editor, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void OvantaProgramTest::Key(HWND editor, UINT vk)
{
    SendMessageA(editor, WM_KEYDOWN, vk, 1);
    // The key-up lParam: a repeat count of 1, with the previous-state and transition bits set.
    SendMessageA(editor, WM_KEYUP, vk, 0xC0000001);
}

int OvantaProgramTest::CountOf(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search goes on one character after each find, so overlapping parts count: "aa" stands in
    // "aaaa" 3 times. An empty part counts text.size() + 1.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string OvantaProgramTest::SaveUntil(ProgramSession& s, const std::string& name, const std::string& expected) const
{
    std::string text;
    // Up to 40 saves 50 ms apart; the last text read is returned even when it never matched.
    for (int i = 0; i < 40; ++i) {
        s.Command(ID_FILE_SAVE_CMD);
        text = read_file(Work(name));
        if (text == expected)
            break;
        Sleep(50);
    }
    return text;
}

int OvantaProgramTest::ColouredPixels(HWND window)
{
    RECT rc;
    GetWindowRect(window, &rc);
    HDC screen = GetDC(nullptr);
    int coloured = 0;
    // A 200 by 20 block of screen pixels from the window's top-left corner is read from the
    // screen, so whatever lies on top there is what counts; CLR_INVALID points are skipped.
    for (int y = rc.top; y < rc.top + 20; ++y)
        for (int x = rc.left; x < rc.left + 200; ++x) {
            COLORREF c = GetPixel(screen, x, y);
            if (c == CLR_INVALID)
                continue;
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            // A spread above 60 between the highest and lowest channel counts as coloured: grey
            // (128,128,128) has 0, pure red has 255.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 60)
                ++coloured;
        }
    ReleaseDC(nullptr, screen);
    return coloured;
}

int OvantaProgramTest::WaitForColours(HWND window, bool coloured)
{
    int pixels = ColouredPixels(window);
    // Up to 50 rounds of handling messages for 100 ms, until the presence of coloured pixels
    // matches what is wanted.
    for (int i = 0; i < 50 && (pixels > 0) != coloured; ++i) {
        PumpMessages(100);
        pixels = ColouredPixels(window);
    }
    return pixels;
}

bool OvantaProgramTest::SplitRows(HWND child, HWND& top, HWND& bottom)
{
    const UINT paneId = 0xE900, secondRowId = 0xE910, editorId = 0x1113;
    top = bottom = nullptr;
    HWND splitter = GetDlgItem(child, paneId);
    if (!splitter)
        return false;
    // The splitter has no border: its window is its client area. The split
    // box sits at the top of the scroll bar; it is dragged to the middle.
    RECT rc;
    GetWindowRect(splitter, &rc);
    OffsetRect(&rc, -rc.left, -rc.top);
    // The press is 3 pixels left of the right edge and 2 down, and the release is at half the
    // height.
    SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 3, 2));
    SendMessageA(splitter, WM_LBUTTONUP, 0, MAKELPARAM(rc.right - 3, rc.bottom / 2));
    // A timeout is not checked here: the editors found below decide the result.
    WaitUntil([&] { return GetDlgItem(splitter, secondRowId) != nullptr; }, 5000);
    top = GetDlgItem(GetDlgItem(splitter, paneId), editorId);
    bottom = GetDlgItem(GetDlgItem(splitter, secondRowId), editorId);
    return top && bottom;
}
