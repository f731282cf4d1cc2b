/*
 * Finds windows by running a caller's condition over a system enumeration. The three searches
 * share one callback, which gets the condition and a result slot packed in a pair, stores the
 * first accepted window and stops the enumeration. The class and text helpers read what other
 * processes' windows show, and the typed searches build their conditions from them. StatusPaneText
 * reads a status bar pane of another process by placing the text buffer in that process's memory.
 */
#include "testing/winprog/window_search.h"

#include <commctrl.h>

static BOOL CALLBACK take_wanted(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<std::pair<const WindowCondition*, HWND>*>(param);
    // TRUE continues the enumeration; FALSE after storing the window stops it, so the first match
    // in enumeration order wins.
    if (!(*search->first)(window))
        return TRUE;
    search->second = window;
    return FALSE;
}

HWND TopWindowWhere(const WindowCondition& wanted)
{
    std::pair<const WindowCondition*, HWND> search{&wanted, nullptr};
    EnumWindows(take_wanted, reinterpret_cast<LPARAM>(&search));
    // Null when no window was accepted.
    return search.second;
}

HWND ThreadWindowWhere(DWORD threadId, const WindowCondition& wanted)
{
    std::pair<const WindowCondition*, HWND> search{&wanted, nullptr};
    EnumThreadWindows(threadId, take_wanted, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

HWND DescendantWhere(HWND parent, const WindowCondition& wanted)
{
    std::pair<const WindowCondition*, HWND> search{&wanted, nullptr};
    EnumChildWindows(parent, take_wanted, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

std::string ClassOf(HWND window)
{
    char name[256] = "";
    // A longer name is cut to fit the buffer; a failed call leaves it empty.
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD ProcessOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

std::string WindowTextOf(HWND window)
{
    // The length comes first; the string is then cut to the count WM_GETTEXT reports, which can be
    // less than that length.
    LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                               reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

HWND ProcessWindow(DWORD processId, const char* className)
{
    return TopWindowWhere([&](HWND w) {
        return ProcessOf(w) == processId && IsWindowVisible(w) && lstrcmpiA(ClassOf(w).c_str(), className) == 0;
    });
}

HWND ProcessWindowTitled(DWORD processId, const std::string& caption)
{
    return TopWindowWhere([&](HWND w) {
        if (ProcessOf(w) != processId || !IsWindowVisible(w))
            return false;
        char text[512] = "";
        GetWindowTextA(w, text, sizeof text);
        // A caption longer than 511 characters is cut before it is compared.
        return caption == text;
    });
}

HWND ProcessDialog(DWORD processId, const char* caption)
{
    return TopWindowWhere([&](HWND w) {
        return ProcessOf(w) == processId && IsWindowVisible(w) && ClassOf(w) == "#32770" &&
               (!caption || WindowTextOf(w) == caption);
    });
}

std::string StatusPaneText(HWND frame, int pane)
{
    HWND bar = DescendantWhere(frame, [](HWND w) { return ClassOf(w) == STATUSCLASSNAMEA; });
    DWORD pid = 0;
    GetWindowThreadProcessId(bar, &pid);
    // SB_GETTEXTA writes through its pointer in the bar's own process, so the buffer must be
    // allocated, written and read there.
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!bar || !process)
        return "<no status bar>";
    char text[256] = {};
    if (void* remote = VirtualAllocEx(process, nullptr, sizeof text, MEM_COMMIT, PAGE_READWRITE)) {
        SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(remote));
        // One byte short of the buffer, so its zeroed last byte always ends the string.
        ReadProcessMemory(process, remote, text, sizeof text - 1, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return text;
}
