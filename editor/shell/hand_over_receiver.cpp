#include "editor/shell/hand_over_receiver.h"

#include "editor/shell/document_registry.h"
#include "editor/shell/frame_timers.h"
#include "editor/shell/instance_block.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/shell_text.h"

#include <shellapi.h>

#include "common/os.h"
#include "winui/msgbox.h"

BEGIN_MESSAGE_MAP(CHandOverReceiver, winui::CCmdTarget)
    ON_MESSAGE(WM_HANDOVER, &CHandOverReceiver::OnHandOver)
    ON_MESSAGE(WM_OPEN_HANDED_OVER, &CHandOverReceiver::OnOpenHandedOver)
    ON_MESSAGE(WM_DROPFILES, &CHandOverReceiver::OnDropFiles)
    ON_MESSAGE(WM_ENABLE, &CHandOverReceiver::OnEnable)
END_MESSAGE_MAP()

namespace {

struct ModalSearch {
    HWND frame;
    HWND found;
};

BOOL CALLBACK find_modal(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<ModalSearch*>(data);
    if (::GetWindow(window, GW_OWNER) != search->frame || !::IsWindowVisible(window) || !::IsWindowEnabled(window))
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND FrontWindowOf(HWND frame)
{
    if (!frame || ::IsWindowEnabled(frame))
        return frame;
    // The thread's windows come in z-order: the topmost dialog first.
    ModalSearch search{frame, nullptr};
    ::EnumThreadWindows(::GetWindowThreadProcessId(frame, nullptr), find_modal, reinterpret_cast<LPARAM>(&search));
    return search.found ? search.found : frame;
}

LRESULT CHandOverReceiver::OnHandOver(WPARAM, LPARAM)
{
    // The text is taken at once, so that the sender may write the next
    // one; it is opened after this message has returned.
    handedOver_.push_back(InstanceBlock().Text());
    ::PostMessageA(frame_.m_hWnd, WM_OPEN_HANDED_OVER, 0, 0);
    return 1;
}

LRESULT CHandOverReceiver::OnOpenHandedOver(WPARAM, LPARAM)
{
    // A modal dialog or box disables the frame: it is brought forward (the
    // frame in front of it would look frozen) and the files open once it
    // has closed and the frame is enabled again.
    if (!::IsWindowEnabled(frame_.m_hWnd)) {
        waitingForDialog_ = true;
        if (::IsIconic(frame_.m_hWnd))
            ::ShowWindow(frame_.m_hWnd, SW_RESTORE);
        ::SetForegroundWindow(FrontWindowOf(frame_.m_hWnd));
        return 0;
    }
    while (!handedOver_.empty()) {
        std::string text = handedOver_.front();
        handedOver_.pop_front();
        if (text.empty())
            continue;
        HandOverRequest r = ParseHandOverText(text);
        if (r.path.empty())
            continue;
        if (r.workspace) {
            // The open workspace is closed first, with its questions; a
            // cancelled close keeps it, and so does a workspace that
            // cannot be opened.
            if (host_.WorkspaceOpens(r.path.c_str()) && host_.CloseWorkspace())
                host_.OpenWorkspace(r.path.c_str());
            continue;
        }
        registry_.OpenDocumentAt(r.path.c_str(), r.line);
    }
    if (::IsIconic(frame_.m_hWnd))
        ::ShowWindow(frame_.m_hWnd, SW_RESTORE);
    ::SetForegroundWindow(frame_.m_hWnd);
    return 0;
}

// The frame is enabled again while the dialog ends, inside its message loop,
// which drops what it takes from the queue once it has ended: a message
// posted now could be lost. A timer comes again until it is heard; its
// procedure posts the opening from the program's own loop.
static void CALLBACK open_after_dialog(HWND frame, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(frame, id);
    ::PostMessageA(frame, WM_OPEN_HANDED_OVER, 0, 0);
}

LRESULT CHandOverReceiver::OnEnable(WPARAM enabled, LPARAM)
{
    if (enabled && waitingForDialog_) {
        waitingForDialog_ = false;
        ::SetTimer(frame_.m_hWnd, hand_over_timer, 50, open_after_dialog);
    }
    return 0;
}

LRESULT CHandOverReceiver::OnDropFiles(WPARAM wParam, LPARAM)
{
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The names come in UTF-16: the narrow query would put "?" or a
        // look-alike ("a" for "\u0101") for what the code page lacks, which
        // opens nothing or another file. Such a name is told and left out.
        wchar_t path[MAX_PATH];
        if (!DragQueryFileW(drop, i, path, MAX_PATH))
            continue;
        std::string narrow;
        if (os_narrow_name(path, &narrow))
            registry_.OpenDocumentFile(narrow.c_str());
        else
            winui::ShowMessageBox(frame_.m_hWnd, os_unheld_name_text(narrow).c_str(), "Ovanta",
                                  MB_OK | MB_ICONEXCLAMATION);
    }
    DragFinish(drop);
    return 0;
}
