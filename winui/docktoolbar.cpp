/*
 * Lets a tool bar be dragged between the sides of its frame or into a floating tool window of its
 * own. A press on the gripper or on the floating caption starts TrackDrag, which runs a modal
 * capture loop. That loop draws an XOR outline along the side DropSide picks, or in the floating
 * window's shape, and ends in DockAt or FloatAt. Both change only the bar's CBRS_ style bits and
 * window parent, then let the frame lay out again. The helper window and the bar point at each
 * other through bar_ and floatWnd_, and each side clears the other's link before it goes. Until
 * the next drag measures again, horz_ and vert_ keep the bar's row and column sizes for the
 * outlines and the floating window.
 */
#include "winui/docktoolbar.h"

#include "winui/frame.h"

#include <algorithm>
#include <cstdlib>

namespace winui {

namespace {

const DWORD kFloatStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
const DWORD kFloatExStyle = WS_EX_TOOLWINDOW;
// How near a side the cursor must be for the bar to dock there.
const int kDockZone = 24;

// Made once on first use and shared by every floating outline drawn later.
HBRUSH halftone_brush()
{
    static HBRUSH brush = [] {
        WORD pattern[8];
        for (int i = 0; i < 8; ++i)
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH b = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
        return b;
    }();
    return brush;
}

// PATINVERT makes drawing the same frame twice restore the screen, which is how DrawOutline
// erases. The side strips skip the top and bottom rows so no corner pixel is inverted twice.
void invert_frame(HDC dc, const RECT& r, int border, HBRUSH brush)
{
    HGDIOBJ old = SelectObject(dc, brush);
    int w = r.right - r.left, h = r.bottom - r.top;
    PatBlt(dc, r.left, r.top, w, border, PATINVERT);
    PatBlt(dc, r.left, r.bottom - border, w, border, PATINVERT);
    PatBlt(dc, r.left, r.top + border, border, h - 2 * border, PATINVERT);
    PatBlt(dc, r.right - border, r.top + border, border, h - 2 * border, PATINVERT);
    SelectObject(dc, old);
}

// Casts through short so that points on monitors left of or above the primary one keep their
// negative sign.
POINT point_of(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

// The floating window: a captioned tool window owned by the frame, holding
// the bar as its only child.
class CFloatingBarWnd : public CWnd {
public:
    explicit CFloatingBarWnd(CDockToolBar* bar) : bar_(bar) {}
    CDockToolBar* bar_;

protected:
    // A caption press drags through the bar instead of moving the window, and a caption double
    // click docks it again.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCAPTION && bar_) {
                bar_->TrackDrag(point_of(lParam));
                return 0;
            }
            break;
        case WM_NCLBUTTONDBLCLK:
            if (wParam == HTCAPTION && bar_) {
                bar_->ToggleDocking();
                return 0;
            }
            break;
        // Closing docks the bar on its last side rather than destroying it. Only a window whose
        // bar has let go is destroyed here.
        case WM_CLOSE:
            if (bar_)
                bar_->DockAt(bar_->lastSide_);
            else
                DestroyWindow();
            return 0;
        case WM_COMMAND:
        case WM_NOTIFY:
            // The bar's clicks and tips belong to its frame.
            if (bar_ && bar_->m_pDockSite && bar_->m_pDockSite->m_hWnd)
                return ::SendMessageA(bar_->m_pDockSite->m_hWnd, message, wParam, lParam);
            break;
        // Clears the bar's handle so the bar never refers to a destroyed window.
        case WM_NCDESTROY:
            if (bar_ && bar_->floatWnd_ == m_hWnd)
                bar_->floatWnd_ = nullptr;
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The floating window owns its C++ object and deletes it once the window is gone.
    void PostNcDestroy() override { delete this; }
};

CDockToolBar::~CDockToolBar()
{
    // Unhooks the window first so its close and destroy handlers leave the dying bar alone.
    // Reparenting takes the bar's window out before the floating window's destruction, which would
    // otherwise take its child with it.
    if (floatWnd_) {
        auto* wnd = dynamic_cast<CFloatingBarWnd*>(FromHandle(floatWnd_));
        if (wnd)
            wnd->bar_ = nullptr;
        if (m_hWnd)
            ::SetParent(m_hWnd, nullptr);
        ::DestroyWindow(floatWnd_);
    }
}

bool CDockToolBar::HasGripper() const
{
    // Only a docked bar that may move and stands on a side gets the band.
    return (m_dwDockStyle & CBRS_ALIGN_ANY) && !IsFloating() && (m_dwStyle & CBRS_ALIGN_ANY);
}

DWORD CDockToolBar::GetSide() const
{
    return IsFloating() ? 0 : m_dwStyle & CBRS_ALIGN_ANY;
}

SIZE CDockToolBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    // The band lies along the bar's run: it widens a row or lengthens a column by kGripperSize,
    // the same amount WM_NCCALCSIZE takes off the client.
    SIZE size = CToolBar::CalcFixedLayout(stretch, horz);
    if (HasGripper()) {
        if (horz)
            size.cx += kGripperSize;
        else
            size.cy += kGripperSize;
    }
    return size;
}

POINT CDockToolBar::GripperPoint() const
{
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    if (m_dwStyle & CBRS_ORIENT_VERT)
        return POINT{(r.left + r.right) / 2, r.top + kGripperSize / 2};
    return POINT{r.left + kGripperSize / 2, (r.top + r.bottom) / 2};
}

void CDockToolBar::DockAt(DWORD align)
{
    // Bits outside the side mask are dropped, and an empty result does nothing.
    align &= CBRS_ALIGN_ANY;
    if (!m_hWnd || !m_pDockSite || !m_pDockSite->m_hWnd || !align)
        return;
    // One side only: the first bit in the order left, top, right, bottom.
    align &= ~(align - 1);
    HWND frame = m_pDockSite->m_hWnd;
    // The floating window goes last, once the bar stands in the frame's
    // layout and the frame has followed.
    HWND old = floatWnd_;
    if (old) {
        // Unhooked before the bar leaves, so the old window's messages no longer act on the bar
        // while it waits to be destroyed.
        if (auto* wnd = dynamic_cast<CFloatingBarWnd*>(FromHandle(old)))
            wnd->bar_ = nullptr;
        floatWnd_ = nullptr;
        ::SetParent(m_hWnd, frame);
    }
    // Last in the layout's order: nearest the client, inside the other bars
    // of that side (the status bar stays at the bottom edge).
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The border goes on the edge that faces the client area.
    const DWORD border = align == CBRS_ALIGN_TOP      ? CBRS_BORDER_BOTTOM
                         : align == CBRS_ALIGN_BOTTOM ? CBRS_BORDER_TOP
                         : align == CBRS_ALIGN_LEFT   ? CBRS_BORDER_RIGHT
                                                      : CBRS_BORDER_LEFT;
    // Also clears CBRS_FLOATING, so IsFloating is false again and HasGripper can hold.
    m_dwStyle = (m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING)) | align | border;
    lastSide_ = align;
    // Left and right sides lay the buttons out in one column.
    SetColumn((align & CBRS_ORIENT_VERT) != 0);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    // The callback runs only after the frame has made room for the bar.
    m_pDockSite->RecalcLayout();
    if (moved)
        moved();
    if (old)
        ::DestroyWindow(old);
}

void CDockToolBar::MeasureBoth()
{
    // A floating bar always counts as a row. The other arrangement is measured first, so the bar
    // ends in the one it shows now.
    const bool column = !IsFloating() && (m_dwStyle & CBRS_ORIENT_VERT);
    SetColumn(!column);
    (column ? horz_ : vert_) = CToolBar::CalcFixedLayout(FALSE, column);
    SetColumn(column);
    (column ? vert_ : horz_) = CToolBar::CalcFixedLayout(FALSE, !column);
}

SIZE CDockToolBar::FloatingWindowSize() const
{
    // Always the row size plus the caption and borders of the floating style, because a floating
    // bar is laid out as a row.
    RECT r{0, 0, horz_.cx, horz_.cy};
    AdjustWindowRectEx(&r, kFloatStyle, FALSE, kFloatExStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void CDockToolBar::FloatAt(POINT pt)
{
    if (!m_hWnd || !m_pDockSite || !m_pDockSite->m_hWnd)
        return;
    // The side is recorded only when leaving a dock, so floating again keeps the side it
    // originally came from. A style with no side bit keeps the old one.
    if (!IsFloating())
        lastSide_ = m_dwStyle & CBRS_ALIGN_ANY ? m_dwStyle & CBRS_ALIGN_ANY : lastSide_;
    // CBRS_ALIGN_TOP while floating makes the bar lay out as a row, and CBRS_FLOATING turns the
    // gripper off.
    m_dwStyle = (m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | CBRS_FLOATING | CBRS_ALIGN_TOP;
    // The frame's layout without the bar first, then the bar's window.
    m_pDockSite->RecalcLayout();
    MeasureBoth();
    SetColumn(false);
    SIZE client = horz_;
    SIZE size = FloatingWindowSize();
    // Kept on a screen: at least the caption stays reachable.
    RECT want{pt.x, pt.y, pt.x + size.cx, pt.y + size.cy};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromRect(&want, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        // Worked example: with a work area ending at 1920 and a window 300 wide, a corner at x
        // 1800 becomes 1620. With an oversized window the left and top bounds win, because max is
        // applied last.
        pt.x = std::max(std::min(pt.x, work.right - size.cx), work.left);
        pt.y = std::max(std::min(pt.y, work.bottom - size.cy), work.top);
    }
    if (!floatWnd_) {
        auto* wnd = new CFloatingBarWnd(this);
        // The caption repeats the bar's window text, cut at 127 characters.
        char title[128] = "";
        ::GetWindowTextA(m_hWnd, title, sizeof title);
        // Owned by the top-level window, so the floating bar stays above its frame and goes with
        // it.
        HWND owner = GetAncestor(m_pDockSite->m_hWnd, GA_ROOT);
        if (!wnd->CreateEx(kFloatExStyle, RegisterClass("WinuiFloatingBar", CS_DBLCLKS, nullptr,
                                                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                           title, kFloatStyle, pt.x, pt.y, size.cx, size.cy, owner, nullptr)) {
            delete wnd;
            return;
        }
        floatWnd_ = wnd->m_hWnd;
        ::SetParent(m_hWnd, floatWnd_);
    } else {
        ::SetWindowPos(floatWnd_, nullptr, pt.x, pt.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, client.cx, client.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    ::ShowWindow(floatWnd_, SW_SHOWNA);
    // Remembered for ToggleDocking's next float.
    lastFloat_ = pt;
    hasFloatPos_ = true;
    if (moved)
        moved();
}

void CDockToolBar::ToggleDocking()
{
    if (IsFloating()) {
        DockAt(lastSide_);
        return;
    }
    POINT pt = lastFloat_;
    // The first float without a recorded position goes 2 * kDockZone (48 px) right of and below
    // the bar's current corner.
    if (!hasFloatPos_) {
        RECT r;
        ::GetWindowRect(m_hWnd, &r);
        pt = POINT{r.left + 2 * kDockZone, r.top + 2 * kDockZone};
    }
    FloatAt(pt);
}

DWORD CDockToolBar::DropSide(POINT pt, bool ctrl) const
{
    // Ctrl forces a floating drop.
    if (ctrl || !m_pDockSite)
        return 0;
    RECT c;
    ::GetClientRect(m_pDockSite->m_hWnd, &c);
    MapWindowPoints(m_pDockSite->m_hWnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
    RECT reach = c;
    // Points farther than kDockZone outside the client area float at once.
    InflateRect(&reach, kDockZone, kDockZone);
    if (!PtInRect(&reach, pt))
        return 0;
    struct Side {
        DWORD align;
        int distance;
    } sides[] = {
        {CBRS_ALIGN_TOP, std::abs(pt.y - c.top)},
        {CBRS_ALIGN_BOTTOM, std::abs(pt.y - c.bottom)},
        {CBRS_ALIGN_LEFT, std::abs(pt.x - c.left)},
        {CBRS_ALIGN_RIGHT, std::abs(pt.x - c.right)},
    };
    DWORD best = 0;
    // Only sides within kDockZone qualify, and only sides that docking allows. The strict
    // comparison lets ties keep the earlier entry (top, bottom, left, right). For example, 10 px
    // below the client's top picks the top side; a point deep inside the client returns 0.
    int bestDistance = kDockZone + 1;
    for (const Side& s : sides) {
        if ((m_dwDockStyle & s.align) && s.distance < bestDistance) {
            best = s.align;
            bestDistance = s.distance;
        }
    }
    return best;
}

RECT CDockToolBar::Outline(POINT pt, DWORD side) const
{
    if (!side) {
        SIZE size = FloatingWindowSize();
        // Places the window's shape so the cursor keeps the offset of the press in the dragged
        // window.
        return RECT{pt.x - grab_.x, pt.y - grab_.y, pt.x - grab_.x + size.cx, pt.y - grab_.y + size.cy};
    }
    RECT c;
    ::GetClientRect(m_pDockSite->m_hWnd, &c);
    MapWindowPoints(m_pDockSite->m_hWnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
    // A docked outline spans the whole client edge, as thick as the cached row height or column
    // width.
    const SIZE horz = horz_, vert = vert_;
    switch (side) {
    case CBRS_ALIGN_TOP:
        return RECT{c.left, c.top, c.right, c.top + horz.cy};
    case CBRS_ALIGN_BOTTOM:
        return RECT{c.left, c.bottom - horz.cy, c.right, c.bottom};
    case CBRS_ALIGN_LEFT:
        return RECT{c.left, c.top, c.left + vert.cx, c.bottom};
    default:
        return RECT{c.right - vert.cx, c.top, c.right, c.bottom};
    }
}

void CDockToolBar::DrawOutline(HDC dc, const RECT& r, bool floating, bool erase)
{
    // Erases the previous outline with the same border and brush it was drawn with, which is why
    // shownFloating_ is kept.
    if (!IsRectEmpty(&shown_))
        invert_frame(dc, shown_, shownFloating_ ? 3 : 2,
                     shownFloating_ ? halftone_brush() : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    shown_ = RECT{0, 0, 0, 0};
    if (erase)
        return;
    invert_frame(dc, r, floating ? 3 : 2,
                 floating ? halftone_brush() : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    shown_ = r;
    shownFloating_ = floating;
}

void CDockToolBar::TrackDrag(POINT start)
{
    if (!m_hWnd || !m_pDockSite || !(m_dwDockStyle & CBRS_ALIGN_ANY))
        return;
    // A capture held by another window means some other drag is running.
    if (::GetCapture() && ::GetCapture() != m_hWnd)
        return;
    RECT from;
    ::GetWindowRect(floatWnd_ ? floatWnd_ : m_hWnd, &from);
    MeasureBoth();
    SIZE size = FloatingWindowSize();
    // Clamped inside the floating window: a press 500 px into a long docked bar whose window is
    // 300 wide gives 299, so the outline stays under the cursor.
    grab_ = POINT{std::min<LONG>(start.x - from.left, size.cx - 1),
                  std::min<LONG>(start.y - from.top, size.cy - 1)};
    // A screen DC lets the outline cross every window.
    HDC dc = GetDC(nullptr);
    shown_ = RECT{0, 0, 0, 0};
    POINT pt = start;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool drop = false;
    auto show = [&] {
        DWORD side = DropSide(pt, ctrl);
        DrawOutline(dc, Outline(pt, side), side == 0, false);
    };
    show();
    ::SetCapture(m_hWnd);
    // The loop runs only while this bar holds the capture, so losing the capture ends the drag as
    // a cancel.
    while (::GetCapture() == m_hWnd) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // Reposting WM_QUIT lets the application's own loop still end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            drop = true;
            break;
        }
        if (msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE) {
            pt = point_of(msg.lParam);
            // Mouse messages arrive relative to the captured window's client area.
            ClientToScreen(msg.hwnd, &pt);
            show();
        } else if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_CONTROL) {
            ctrl = msg.message == WM_KEYDOWN;
            show();
        } else {
            // Other messages are dispatched, so windows keep painting under the outline.
            DispatchMessageA(&msg);
        }
    }
    // The outline is erased before the screen DC is released.
    DrawOutline(dc, RECT{}, false, true);
    ReleaseDC(nullptr, dc);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DWORD side = DropSide(pt, ctrl);
    // A cancel, or a release at the start point, changes nothing.
    if (!drop || (pt.x == start.x && pt.y == start.y))
        return;
    if (!side) {
        RECT r = Outline(pt, 0);
        FloatAt(POINT{r.left, r.top});
    } else if (side != GetSide()) {
        DockAt(side);
    }
}

LRESULT CDockToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        LRESULT result = CToolBar::WindowProc(message, wParam, lParam);
        // The gripper band is taken from the client area's leading edge, clamped so the rectangle
        // never turns negative.
        if (HasGripper() && lParam) {
            RECT* r = reinterpret_cast<RECT*>(lParam); // rgrc[0] in both forms
            if (m_dwStyle & CBRS_ORIENT_VERT)
                r->top = std::min<LONG>(r->top + kGripperSize, r->bottom);
            else
                r->left = std::min<LONG>(r->left + kGripperSize, r->right);
        }
        return result;
    }
    case WM_NCPAINT: {
        LRESULT result = CToolBar::WindowProc(message, wParam, lParam);
        if (!HasGripper())
            return result;
        // Window DC coordinates start at the window's own top left corner, hence the band at 0,0.
        HDC dc = GetWindowDC(m_hWnd);
        RECT w;
        ::GetWindowRect(m_hWnd, &w);
        const bool vert = (m_dwStyle & CBRS_ORIENT_VERT) != 0;
        RECT band = vert ? RECT{0, 0, w.right - w.left, kGripperSize}
                         : RECT{0, 0, kGripperSize, w.bottom - w.top};
        FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
        // One raised line along the band.
        RECT line = vert ? RECT{2, 3, band.right - 2, 6} : RECT{3, 2, 6, band.bottom - 2};
        DrawEdge(dc, &line, BDR_RAISEDINNER, BF_RECT);
        ReleaseDC(m_hWnd, dc);
        return result;
    }
    case WM_NCHITTEST:
        // Reporting the band as caption makes the system send WM_NCLBUTTONDOWN with HTCAPTION,
        // which the next case handles.
        if (HasGripper()) {
            RECT w;
            ::GetWindowRect(m_hWnd, &w);
            POINT p = point_of(lParam);
            bool inBand = (m_dwStyle & CBRS_ORIENT_VERT) ? p.y < w.top + kGripperSize
                                                         : p.x < w.left + kGripperSize;
            if (inBand && PtInRect(&w, p))
                return HTCAPTION;
        }
        break;
    case WM_NCLBUTTONDOWN:
        // The drag is done here instead of by the default caption move.
        if (wParam == HTCAPTION && HasGripper()) {
            TrackDrag(point_of(lParam));
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && HasGripper()) {
            ToggleDocking();
            return 0;
        }
        break;
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}

} // namespace winui
