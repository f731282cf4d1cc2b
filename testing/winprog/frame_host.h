// frame_host: the one host of the in-process tests of a frame. The frame is
// the test's own class (a winui frame: its map chains the parts under test,
// or it is the docking frame under test), made by its Create at a place on
// the screen for one test and destroyed with the host; it deletes itself
// with its window. Each step ends with the waiting messages handled.
//
// The other hosts of window tests differ in kind, and stay apart:
// - TestHostWindow (system_input.h) is one plain window for the whole test
//   process that controls are put in: no frame class, no commands, and it
//   outlives the tests (a window that goes costs the virtual display).
// - The edit control's test host (editor/editctl/window/tests/test_host.h)
//   holds its control in a view of a frame that records the notifications
//   reaching it; it, too, is one for the process, and the syntax-aware
//   control's host puts its view in the same frame.
// - QuietFrame (editor/shell/tests/quiet_frame.h) has no window at all: it
//   is what a frame answers its documents with nothing open.
// - A frame the test keeps as an object of its own (a member or a local,
//   not deleted with its window: a bar's or a layout's test) needs no host.
#pragma once

#include "system_input.h"

#include <windows.h>

#include <utility>

template <class Frame>
class FrameHost {
public:
    // The frame's object; its window comes with Create.
    template <class... Args>
    explicit FrameHost(Args&&... args) : frame(new Frame(std::forward<Args>(args)...))
    {
    }
    ~FrameHost() { Close(); }
    FrameHost(const FrameHost&) = delete;
    FrameHost& operator=(const FrameHost&) = delete;

    // Makes the frame's window at place (screen); false when it could not
    // be made (the object is then deleted).
    bool Create(const char* title, DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                RECT place = RECT{40, 40, 840, 640}, HMENU menu = nullptr)
    {
        if (!frame->Create(nullptr, title, style, &place, nullptr, menu)) {
            delete frame;
            frame = nullptr;
            return false;
        }
        made_ = true;
        hwnd = frame->m_hWnd;
        DispatchWaitingMessages();
        return true;
    }
    // Shows the frame in front.
    void Show()
    {
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        UpdateWindow(hwnd);
        DispatchWaitingMessages();
    }
    // Destroys the frame's window, and the frame with it, before the host
    // goes; a frame whose window was never made is deleted here. (A test
    // whose frame closed itself sets hwnd to null.)
    void Close()
    {
        if (!made_)
            delete frame;
        else if (hwnd && IsWindow(hwnd))
            DestroyWindow(hwnd);
        hwnd = nullptr;
        frame = nullptr;
        DispatchWaitingMessages();
    }

    Frame* frame;
    HWND hwnd = nullptr;

private:
    bool made_ = false;
};
