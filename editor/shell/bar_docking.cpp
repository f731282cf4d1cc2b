/*
 * Translates between the main frame's bars and the placement codes of bar_code.h, and docks bars
 * on a side or beside another bar. GetBarState reads a bar's side from the dock bar holding it, or
 * from its window's position when no dock bar holds it, and adds kBarHidden for an invisible
 * window. DockBarAtSide turns such a side back into a dock bar id. All three methods work through
 * the frame given at construction.
 */
#include "editor/shell/bar_docking.h"

#include "editor/shell/bar_code.h"

void CBarDocking::DockControlBarLeftOf(winui::CControlBar* bar, winui::CControlBar* leftOf)
{
    // Layout is recalculated first so that leftOf's window rect shows where it stands now; that
    // rect, shifted 1 pixel to the right, is the spot where the frame docks bar, on leftOf's side.
    frame_.RecalcLayout();
    RECT rect;
    ::GetWindowRect(leftOf->m_hWnd, &rect);
    ::OffsetRect(&rect, 1, 0);
    DWORD style = leftOf->m_dwStyle;
    // The side follows leftOf's alignment bits, tested in the order top, bottom, left; a bar with
    // none of them goes to the right dock bar.
    UINT dock = winui::AFX_IDW_DOCKBAR_RIGHT;
    if (style & winui::CBRS_ALIGN_TOP)
        dock = winui::AFX_IDW_DOCKBAR_TOP;
    else if (style & winui::CBRS_ALIGN_BOTTOM)
        dock = winui::AFX_IDW_DOCKBAR_BOTTOM;
    else if (style & winui::CBRS_ALIGN_LEFT)
        dock = winui::AFX_IDW_DOCKBAR_LEFT;
    frame_.DockControlBar(bar, dock, &rect);
}

int CBarDocking::GetBarState(HWND bar)
{
    // A docked bar is on its dock bar's side, also while it is hidden and
    // its window stands where it was last laid out; a floating one is
    // judged by where its window is.
    static const struct {
        UINT id;
        int code;
    } sides[] = {{winui::AFX_IDW_DOCKBAR_TOP, 1}, {winui::AFX_IDW_DOCKBAR_BOTTOM, 2},
                 {winui::AFX_IDW_DOCKBAR_RIGHT, 3}, {winui::AFX_IDW_DOCKBAR_LEFT, 4}};
    int code = 0;
    auto* controlBar = dynamic_cast<winui::CControlBar*>(winui::CWnd::FromHandle(bar));
    if (CSizeDockBar* dock = CMainFrameBase::DockBarOf(controlBar))
        for (const auto& s : sides)
            if (static_cast<UINT>(::GetDlgCtrlID(dock->m_hWnd)) == s.id)
                code = s.code;
    if (code == 0) {
        RECT frame, rc;
        ::GetWindowRect(frame_.m_hWnd, &frame);
        ::GetWindowRect(bar, &rc);
        // A floating bar taller than wide counts as vertical and takes the nearer side: with the
        // frame from 0 to 1000 and the bar from 100 to 140, 100 < 860 gives 4, the left.
        if (rc.right - rc.left < rc.bottom - rc.top)
            code = rc.left - frame.left < frame.right - rc.right ? 4 : 3;
        else
            code = rc.top - frame.top < frame.bottom - rc.bottom ? 1 : 2;
    }
    if (!(::GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE))
        code += kBarHidden;
    return code;
}

void CBarDocking::DockBarAtSide(winui::CControlBar& bar, int side)
{
    // Index 0 is a placeholder so that sides 1 to 4 index the table directly; any other side is
    // ignored.
    static const UINT docks[] = {0, winui::AFX_IDW_DOCKBAR_TOP, winui::AFX_IDW_DOCKBAR_BOTTOM,
                                 winui::AFX_IDW_DOCKBAR_RIGHT, winui::AFX_IDW_DOCKBAR_LEFT};
    if (!bar.m_hWnd || side < 1 || side > 4)
        return;
    CSizeDockBar* dock = CMainFrameBase::DockBarOf(&bar);
    // The bar is docked only when it is not already on the wanted dock bar, so a bar already on
    // that side keeps its row and place.
    if (!dock || static_cast<UINT>(::GetDlgCtrlID(dock->m_hWnd)) != docks[side])
        frame_.DockControlBar(&bar, docks[side]);
}
