/*
 * Hosts a control bar as an MDI child of the frame's client, so the bar floats among the document
 * windows. Create builds the window with layout held off, AttachBar reparents the bar and sizes
 * the window so its client area matches the size asked for, and RecalcLayout stretches the bar
 * over that area and copies the bar's text into the caption. While a bar is attached, restored
 * sizes and normal positions of this window are written back into the bar's floating size and its
 * dock context's remembered float position. Closing deletes, re-floats hidden or detaches the bar,
 * and ReleaseBar hands the bar to another parent before destroying this window.
 */
#include "editor/docking/mdifloat.h"

#include "editor/docking/dockcontext.h"
#include "editor/docking/dockframe.h"
#include "editor/docking/sizebar.h"

using winui::CControlBar;

namespace {

// Child style for the MDI client with caption, system menu, sizing border and minimize and
// maximize boxes; WS_CLIPCHILDREN keeps this window's own painting off the bar that fills it.
const DWORD kFloatWndStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                             WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Yields a size control bar only for a non-null bar that does not float with others (no
// CBRS_FLOAT_MULTI); otherwise null, so callers skip the floating-size and float-position
// bookkeeping.
CVelloSizeControlBar* single_size_bar(CControlBar* bar)
{
    if (!bar || (bar->m_dwStyle & winui::CBRS_FLOAT_MULTI))
        return nullptr;
    return dynamic_cast<CVelloSizeControlBar*>(bar);
}

} // namespace

BEGIN_MESSAGE_MAP(CVelloMDIFloatWnd, winui::CMDIChildWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_WINDOWPOSCHANGED, &CVelloMDIFloatWnd::OnWindowPosChanged)
    ON_MESSAGE(WM_PARENTNOTIFY, &CVelloMDIFloatWnd::OnParentNotify)
END_MESSAGE_MAP()

CVelloMDIFloatWnd::CVelloMDIFloatWnd() = default;
CVelloMDIFloatWnd::~CVelloMDIFloatWnd() = default;

const char* CVelloMDIFloatWnd::FloatWndClass()
{
    // Registered once per run: double clicks, no cursor, brush or icon.
    static const char* const name = RegisterClass("VelloMDIFloat", CS_DBLCLKS, nullptr, nullptr);
    return name;
}

BOOL CVelloMDIFloatWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // Without the sunken client edge, the live styles that AttachBar passes to AdjustWindowRectEx
    // describe the whole border, so the client area comes out exactly the size asked for.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CVelloMDIFloatWnd::Create(winui::CMDIFrameWnd* pParent, DWORD dwBarStyle)
{
    if (!pParent || !pParent->m_hWnd)
        return FALSE;
    m_dwBarStyle = dwBarStyle;
    // Holds RecalcLayout off while the size messages of creation arrive; cleared again whether
    // creation succeeded or not.
    layoutSuspended_ = true;
    BOOL made = CMDIChildWnd::Create(FloatWndClass(), "", kFloatWndStyle, nullptr, pParent->m_hWnd);
    layoutSuspended_ = false;
    return made;
}

void CVelloMDIFloatWnd::AttachBar(CControlBar* bar, SIZE client)
{
    // The pointer is stored before the handle checks, so even a bar without a window is what
    // RecalcLayout, OnClose and ReleaseBar later see.
    m_pBar = bar;
    if (!bar || !bar->m_hWnd || !m_hWnd)
        return;
    char title[256] = "";
    GetWindowTextA(bar->m_hWnd, title, sizeof title);
    m_strTitle = title;
    ::SetParent(bar->m_hWnd, m_hWnd);
    ::SetWindowPos(bar->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Grows the wanted client size by this window's borders and caption: a 300 x 200 client
    // becomes the outer size that leaves exactly 300 x 200 inside.
    RECT w{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&w, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
}

void CVelloMDIFloatWnd::ReleaseBar(HWND newParent)
{
    CControlBar* bar = m_pBar;
    // Cleared before reparenting and destroying, so the size, close and parent-notify handlers
    // that run during destruction no longer see a bar and leave it alone.
    m_pBar = nullptr;
    if (bar && bar->m_hWnd)
        ::SetParent(bar->m_hWnd, newParent);
    DestroyWindow();
}

void CVelloMDIFloatWnd::RecalcLayout()
{
    // Nothing happens while Create runs or when no bar window is attached; otherwise the bar
    // covers the whole client area from (0, 0).
    if (layoutSuspended_ || !m_hWnd || !m_pBar || !m_pBar->m_hWnd)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::SetWindowPos(m_pBar->m_hWnd, nullptr, 0, 0, client.right, client.bottom,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The caption follows the bar's own window text on each layout, so a renamed bar shows its new
    // name at the next resize.
    char title[256] = "";
    GetWindowTextA(m_pBar->m_hWnd, title, sizeof title);
    m_strTitle = title;
    SetWindowTextIfChanged(m_strTitle);
}

void CVelloMDIFloatWnd::OnSize(UINT type, int cx, int cy)
{
    CVelloSizeControlBar* sizeBar = single_size_bar(m_pBar);
    // Only restored, non-zero sizes of a visible single bar are kept: minimizing, maximizing, a 0
    // x 0 size or a hidden bar would otherwise overwrite the size the bar floats at.
    if (sizeBar && type == SIZE_RESTORED && (cx || cy) &&
        (GetWindowLongA(sizeBar->m_hWnd, GWL_STYLE) & WS_VISIBLE))
        sizeBar->m_sizeFloating = SIZE{cx, cy};
    CMDIChildWnd::OnSize(type, cx, cy);
}

void CVelloMDIFloatWnd::OnClose()
{
    CControlBar* bar = m_pBar;
    if (!bar) {
        DestroyWindow();
        return;
    }
    CVelloSizeControlBar* sizeBar = single_size_bar(bar);
    // Deleting the bar ends this window too, so the method returns at once without touching
    // members.
    if (sizeBar && (sizeBar->m_dwSizeBarStyle & SIZEBAR_DELETE_ON_CLOSE)) {
        delete sizeBar; // takes this window with it
        return;
    }
    // Closing must not take the bar's window with it: the bar goes hidden
    // into a floating window of its own, where showing it finds it again.
    auto* site = dynamic_cast<CDockSite*>(bar->m_pDockSite);
    // Without a dock site there is nowhere to float the bar: it is detached with no parent and
    // this window is destroyed.
    if (!site) {
        ReleaseBar(nullptr);
        return;
    }
    RECT w;
    ::GetWindowRect(m_hWnd, &w);
    ::ShowWindow(bar->m_hWnd, SW_HIDE);
    // The bar floats with its corner at this window's screen corner, top aligned, and is then
    // marked hidden in the site's layout so a later show brings it back there.
    site->FloatControlBar(bar, POINT{w.left, w.top}, winui::CBRS_ALIGN_TOP);
    site->ShowControlBar(bar, FALSE, FALSE);
}

LRESULT CVelloMDIFloatWnd::OnWindowPosChanged(WPARAM, LPARAM)
{
    // The default handling runs first, so the rectangle read below is the window's new one.
    LRESULT result = Default();
    CVelloSizeControlBar* sizeBar = single_size_bar(m_pBar);
    // Minimized or maximized positions are not recorded, so the next float returns to the last
    // normal place.
    if (sizeBar && sizeBar->m_pDockContext && !IsIconic(m_hWnd) && !IsZoomed(m_hWnd)) {
        RECT w;
        ::GetWindowRect(m_hWnd, &w);
        sizeBar->m_pDockContext->m_ptMRUFloatPos = POINT{w.left, w.top};
        sizeBar->m_pDockContext->m_bHasFloatPos = true;
    }
    return result;
}

LRESULT CVelloMDIFloatWnd::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    // The bar's window destroyed by its owner: the empty window goes too.
    if (ForgetDestroyedBar(wParam, lParam, &m_pBar))
        PostMessage(WM_CLOSE);
    return Default();
}

LRESULT CVelloMDIFloatWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A tool bar's clicks and tips go to the frame it belongs to. The MDI
    // frame hands commands it does not handle to its active child, which
    // may be this window: those stay here.
    static bool forwarding = false;
    // The flag is static, shared by every instance: while one command is being sent to the dock
    // site, any nested command reaching a float window goes to the normal handler rather than
    // being sent again.
    if ((message == WM_COMMAND || message == WM_NOTIFY) && !forwarding && m_pBar &&
        m_pBar->m_pDockSite && m_pBar->m_pDockSite->m_hWnd) {
        forwarding = true;
        LRESULT result = ::SendMessageA(m_pBar->m_pDockSite->m_hWnd, message, wParam, lParam);
        forwarding = false;
        return result;
    }
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}
