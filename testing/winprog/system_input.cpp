/*
 * Feeds synthetic mouse and key input through SendInput while the calling thread's message queue
 * keeps moving. PlayInput starts a player thread that walks a list of InputStep values, sending
 * each and then sleeping its ms. Meanwhile the calling thread dispatches its messages every 5 ms
 * and calls an optional callback until the player sets a shared atomic flag; it then joins and
 * pumps for a settle time. The step builders and DragSteps only make lists, and nothing is sent
 * until PlayInput plays them.
 */
#include "system_input.h"

#include <atomic>
#include <thread>

namespace {

// A zeroed keyboard event for a virtual key; time stays 0, which lets the system stamp it.
INPUT KeyInput(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

void SendKey(WORD vk, bool up)
{
    INPUT in = KeyInput(vk, up);
    SendInput(1, &in, sizeof in);
}

// All presses, then all releases in the reverse order, in one call: no
// other input and no update of the modifiers from the display comes
// between them in the queue.
void SendChord(const std::vector<WORD>& keys)
{
    std::vector<INPUT> inputs;
    for (WORD vk : keys)
        inputs.push_back(KeyInput(vk, false));
    for (auto vk = keys.rbegin(); vk != keys.rend(); ++vk)
        inputs.push_back(KeyInput(*vk, true));
    // sizeof(INPUT) is the size of one element, as SendInput expects, not the size of the vector.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace

void DispatchWaitingMessages()
{
    MSG msg;
    // Loops until nothing is waiting, so messages posted while dispatching are handled in the same
    // call.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void DispatchWaitingMessages(HWND window, UINT first, UINT last)
{
    MSG msg;
    // The filter leaves messages outside first..last, or of other windows, queued in their order.
    while (PeekMessageA(&msg, window, first, last, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::vector<MSG> TakeWaitingMessages(HWND window, UINT first, UINT last)
{
    std::vector<MSG> taken;
    MSG msg;
    // Removed without TranslateMessage or dispatch, so no window procedure sees them.
    while (PeekMessageA(&msg, window, first, last, PM_REMOVE))
        taken.push_back(msg);
    return taken;
}

HWND TestHostWindow()
{
    // A function-local static: the class is registered and the window made once, on the first
    // call, and later calls return the same handle.
    static const HWND window = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SuiteTestHost";
        // The system colour index plus one, the form a class brush accepts.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&wc);
        return CreateWindowExA(0, wc.lpszClassName, "Test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                               10, 10, 700, 400, nullptr, nullptr, nullptr, nullptr);
    }();
    return window;
}

void SendAbsoluteMouse(DWORD flags, POINT at)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute input spans 0..65535 over the primary screen, so the last pixel maps to 65535; e.g.
    // x 959 on a 1920-wide screen gives 959*65535/1919 = 32750.
    in.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

InputStep MoveTo(POINT at, DWORD ms) { return InputStep{InputStep::Move, at, {}, ms}; }
InputStep LeftDown(POINT at, DWORD ms) { return InputStep{InputStep::LeftDown, at, {}, ms}; }
InputStep LeftUp(POINT at, DWORD ms) { return InputStep{InputStep::LeftUp, at, {}, ms}; }
InputStep KeyDown(WORD key, DWORD ms) { return InputStep{InputStep::KeyDown, POINT{0, 0}, {key}, ms}; }
InputStep KeyUp(WORD key, DWORD ms) { return InputStep{InputStep::KeyUp, POINT{0, 0}, {key}, ms}; }
InputStep Chord(std::initializer_list<WORD> keys, DWORD ms) { return InputStep{InputStep::Chord, POINT{0, 0}, keys, ms}; }
InputStep WaitFor(DWORD ms) { return InputStep{InputStep::Wait, POINT{0, 0}, {}, ms}; }

void PumpMessages(DWORD ms)
{
    // The unsigned difference cast to signed stays right across the tick counter's wrap; the do
    // loop dispatches at least once, even for ms 0.
    const DWORD until = GetTickCount() + ms;
    do {
        DispatchWaitingMessages();
        Sleep(5);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        DispatchWaitingMessages();
        // Waits up to 5 ms, but wakes as soon as input or a message arrives for this thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

void PlayInput(const std::vector<InputStep>& steps, const std::function<void()>& whileRunning, DWORD settleMs)
{
    std::atomic<bool> done{false};
    // steps and done are captured by reference; they outlive the thread because join comes before
    // this function returns.
    std::thread player([&steps, &done] {
        for (const InputStep& s : steps) {
            switch (s.kind) {
            case InputStep::Move: SendAbsoluteMouse(0, s.at); break;
            case InputStep::LeftDown: SendAbsoluteMouse(MOUSEEVENTF_LEFTDOWN, s.at); break;
            case InputStep::LeftUp: SendAbsoluteMouse(MOUSEEVENTF_LEFTUP, s.at); break;
            case InputStep::KeyDown: SendKey(s.keys.front(), false); break;
            case InputStep::KeyUp: SendKey(s.keys.front(), true); break;
            case InputStep::Chord: SendChord(s.keys); break;
            case InputStep::Wait: break;
            }
            // The pause follows every kind of step, so a Wait step is only its ms.
            Sleep(s.ms);
        }
        done = true;
    });
    // This thread keeps dispatching so that its windows receive the input the player sends.
    while (!done) {
        DispatchWaitingMessages();
        if (whileRunning)
            whileRunning();
        Sleep(5);
    }
    player.join();
    // Messages for input still queued when the player finished are handled here.
    PumpMessages(settleMs);
}

std::vector<InputStep> DragSteps(POINT from, POINT to, WORD heldKey, int moves)
{
    std::vector<InputStep> steps;
    steps.push_back(MoveTo(from, 200));
    steps.push_back(LeftDown(from, 200));
    for (int k = 1; k <= moves; ++k)
        steps.push_back(MoveTo(POINT{from.x + (to.x - from.x) * k / moves, from.y + (to.y - from.y) * k / moves}, 80));
    // The last move is handled before the release: a drag ends where it is.
    steps.back().ms += 150;
    if (heldKey)
        steps.push_back(KeyDown(heldKey, 100));
    steps.push_back(LeftUp(to, 100));
    if (heldKey)
        steps.push_back(KeyUp(heldKey));
    return steps;
}
