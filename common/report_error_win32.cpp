#include "common/report_error.h"

#include <windows.h>

#include <atomic>
#include <mutex>

static std::atomic<report_box_hook> box_hook{nullptr};
static std::atomic<HWND> box_owner{nullptr};

void report_error_set_owner(void* window)
{
    box_owner.store(static_cast<HWND>(window));
}

void report_error_set_box_hook(report_box_hook hook)
{
    box_hook.store(hook);
}

// One box at a time: while one is up its owner stays disabled, and a box
// reported meanwhile by another thread (the serial reader's) waits for it.
// Two at once would each enable the frame when closed, so that the frame
// took clicks while the other box was still up, and could bury it.
static std::mutex box_lock;
// Boxes up on this thread: a box's own message loop may report again.
static thread_local int boxes_up = 0;

int report_error_show(int code, const std::string& title, const std::string& text)
{
    std::unique_lock<std::mutex> one_at_a_time(box_lock, std::defer_lock);
    HWND owner = nullptr;
    if (boxes_up > 0) {
        // Reported from within this thread's own box: the new box belongs
        // to that one (the thread's active window), in front of it.
        owner = GetActiveWindow();
    } else {
        one_at_a_time.lock();
        // The topmost window of the desktop may be any process's, and a
        // box owned by it comes up behind the program.
        owner = box_owner.load();
        if (!owner || !IsWindow(owner))
            owner = GetActiveWindow();
    }
    boxes_up++;
    const UINT type = MB_OK | MB_ICONSTOP;
    int result;
    if (report_box_hook hook = box_hook.load())
        result = hook(owner, text.c_str(), title.c_str(), type);
    else
        result = MessageBoxA(owner, text.c_str(), title.c_str(), type);
    boxes_up--;
    if (code < 0)
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    return result;
}
