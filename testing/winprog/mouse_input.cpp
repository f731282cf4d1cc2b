/*
 * Builds the mouse input of a drag, a click and a double click as steps and plays them through
 * PlayInput, and finds the places in screen coordinates that tests aim at: a tool bar, its buttons
 * and gripper, and a window's caption. A tool bar is sought first among the frame's own children,
 * then in a top-level window the frame owns. A button's rectangle comes from the tool bar's own
 * process, since TB_GETITEMRECT writes its answer through a pointer.
 */
#include "mouse_input.h"

#include "system_input.h"
#include "window_search.h"

#include <commctrl.h>

#include <vector>

void MouseDrag(POINT from, POINT to, WORD key)
{
    // Ctrl goes down after the last move and up after the button, as
    // DragSteps plays a held key; another key (Escape) goes down and up
    // before the button.
    std::vector<InputStep> steps = DragSteps(from, to, key == VK_CONTROL ? key : 0);
    // The chord goes in before the drag's final step, so the key is pressed and released while the
    // button is still down.
    if (key && key != VK_CONTROL)
        steps.insert(steps.end() - 1, Chord({key}, 100));
    PlayInput(steps, nullptr, 500);
}

void MouseClick(POINT at)
{
    PlayInput({MoveTo(at, 200), LeftDown(at, 60), LeftUp(at, 0)}, nullptr, 400);
}

void MouseDoubleClick(POINT at)
{
    // The presses follow each other with only short pauses, so that they count as one double
    // click.
    PlayInput({MoveTo(at, 200), LeftDown(at, 0), LeftUp(at, 30), LeftDown(at, 0), LeftUp(at, 0)}, nullptr, 500);
}

HWND FloatingToolBarWindow(HWND frame)
{
    return TopWindowWhere([frame](HWND window) {
        // A floating tool bar's window is owned by the frame and holds the tool bar as a child.
        return GetWindow(window, GW_OWNER) == frame && FindWindowExA(window, nullptr, "ToolbarWindow32", nullptr);
    });
}

HWND FindToolBar(HWND frame)
{
    if (HWND docked = FindWindowExA(frame, nullptr, "ToolbarWindow32", nullptr))
        return docked;
    HWND floating = FloatingToolBarWindow(frame);
    return floating ? FindWindowExA(floating, nullptr, "ToolbarWindow32", nullptr) : nullptr;
}

RECT ToolButtonRect(HWND toolbar, UINT id)
{
    RECT rect{};
    // An unknown command id gives -1, and the empty rectangle is returned.
    int index = static_cast<int>(SendMessageA(toolbar, TB_COMMANDTOINDEX, id, 0));
    DWORD pid = 0;
    GetWindowThreadProcessId(toolbar, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (index < 0 || !process) {
        if (process)
            CloseHandle(process);
        return rect;
    }
    // The rectangle's buffer is allocated in the tool bar's process, where the pointer of the
    // message must be valid.
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        DWORD_PTR ok = 0;
        // SMTO_ABORTIFHUNG and the 5 s limit keep a hung program from blocking the test; ok stays
        // 0 when the message failed, and then nothing is read.
        SendMessageTimeoutA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, &ok);
        SIZE_T got = 0;
        if (ok)
            ReadProcessMemory(process, remote, &rect, sizeof rect, &got);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    // The item's rectangle is in the tool bar's client coordinates; its two corners are mapped to
    // the screen.
    MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT ToolBarGripper(HWND toolbar)
{
    RECT r{};
    GetWindowRect(toolbar, &r);
    // Taller than wide means a vertical bar with its gripper across the top: a rectangle
    // (0,0)-(30,200) gives (15,4).
    if (r.bottom - r.top > r.right - r.left)
        return POINT{(r.left + r.right) / 2, r.top + 4};
    return POINT{r.left + 4, (r.top + r.bottom) / 2};
}

POINT CaptionPointOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // Halfway between the outer edge and the client area, left of the
    // caption's buttons.
    return POINT{r.left + (r.right - r.left) / 3, (r.top + client.top) / 2 + 1};
}

RECT RectIn(HWND window, HWND reference)
{
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE ClientSize(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

POINT ClientPointOnScreen(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}
