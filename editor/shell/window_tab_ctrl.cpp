/*
 * Shows one owner-drawn tab per document, with each document's id stored as the tab's item data,
 * and asks m_pShell for open and modified state, the frame window and the path. Selecting a tab
 * activates that document's MDI child. A click on the already selected tab toggles maximize when
 * m_bAltWndSize is set, and a right click shows properties. The tool tip made in Create asks for
 * its text through TTN_NEEDTEXT, which OnNotify answers from the tab under the last mouse position
 * stored by OnMouseMove.
 */
#include "editor/shell/window_tab_ctrl.h"

#include "editor/shell/shell_text.h"

#include <commctrl.h>

#include <cstring>

BEGIN_MESSAGE_MAP(CWindowTabCtrl, winui::CTabCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CWindowTabCtrl::OnSelChange)
    ON_MESSAGE(winui::WM_REFLECT_BASE + WM_DRAWITEM, &CWindowTabCtrl::OnDrawItemReflect)
END_MESSAGE_MAP()

CWindowTabCtrl::CWindowTabCtrl(CWindowTabShell* shell) : m_pShell(shell)
{
    // Without a shell this constructor leaves the flag alone.
    if (m_pShell)
        m_bAltWndSize = m_pShell->AltWndSize() ? 1 : 0;
}

BOOL CWindowTabCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    // Owner drawing is always forced on so that the parent's WM_DRAWITEM comes back reflected to
    // OnDrawItemReflect.
    if (!winui::CTabCtrl::Create(style | TCS_OWNERDRAWFIXED, rect, parent, id))
        return FALSE;
    // The tool tip asks this control for its text, so that each tab shows
    // its own document's path.
    m_hToolTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (m_hToolTip) {
        TOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        // With TTF_IDISHWND and uId set to this window, the whole control is one tool;
        // TTF_SUBCLASS lets the tip see mouse messages without relaying them.
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = m_hWnd;
        ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        // The callback text defers to TTN_NEEDTEXT, and the maximum width set next lets long paths
        // wrap.
        ti.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessageA(m_hToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageA(m_hToolTip, TTM_SETMAXTIPWIDTH, 0, 1000);
    }
    return TRUE;
}

void CWindowTabCtrl::OnDestroy()
{
    if (m_hToolTip)
        ::DestroyWindow(m_hToolTip);
    // Cleared so a later notification finds no tip; Default then passes WM_DESTROY on to the
    // control.
    m_hToolTip = nullptr;
    Default();
}

int CWindowTabCtrl::AddDocument(DocumentId doc, const char* title, int index)
{
    // A negative index appends; DocumentAt reads the id back from the item data.
    return InsertItem(index < 0 ? GetItemCount() : index, title, -1, static_cast<LPARAM>(doc.Value()));
}

int CWindowTabCtrl::FindDocument(DocumentId doc) const
{
    // An invalid id matches no tab; otherwise the first tab holding it wins.
    if (!doc)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (DocumentAt(i) == doc)
            return i;
    return -1;
}

DocumentId CWindowTabCtrl::DocumentAt(int index) const
{
    // Out of range, including HitTest's -1, gives a default id that callers test as false.
    if (index < 0 || index >= GetItemCount())
        return DocumentId();
    return DocumentId(static_cast<unsigned>(GetItemData(index)));
}

// --- drawing ------------------------------------------------------------------

LRESULT CWindowTabCtrl::OnDrawItemReflect(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return TRUE;
}

void CWindowTabCtrl::DrawTab(HDC dc, int index, const RECT& rect, bool whole)
{
    const DocumentId doc = DocumentAt(index);
    COLORREF text = RGB(0, 0, 0);
    // The selected tab is blue even when modified; another modified tab is red, drawn darker when
    // it is painted alone.
    if (index == GetCurSel())
        text = 0xFF0000; // blue
    else if (doc && m_pShell && m_pShell->IsOpen(doc) && m_pShell->IsModified(doc))
        text = whole ? RGB(192, 0, 0) : RGB(128, 0, 0);
    RECT fill = rect;
    // A whole redraw insets the fill by 2 on the left, top and right, leaving the bottom edge.
    if (whole) {
        fill.top += 2;
        fill.left += 2;
        fill.right -= 2;
    }
    // A brush is made and deleted per tab, in the background colour DrawItem read from the DC.
    HBRUSH brush = CreateSolidBrush(m_crBack);
    FillRect(dc, &fill, brush);
    DeleteObject(brush);
    std::string title = GetItemText(index);
    COLORREF oldText = SetTextColor(dc, text);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (whole) {
        RECT r = fill;
        // Whole redraws centre the text vertically 4 px from the left; single tabs draw it at 6 px
        // across and 2 px down.
        r.left = rect.left + 4;
        DrawTextA(dc, title.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    } else {
        TextOutA(dc, rect.left + 6, rect.top + 2, title.c_str(), static_cast<int>(title.size()));
    }
    // Restores the DC's mode and colour, which belong to the caller.
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
}

void CWindowTabCtrl::DrawItem(DRAWITEMSTRUCT* dis)
{
    if (!dis)
        return;
    m_crBack = GetBkColor(dis->hDC);
    if (dis->itemAction & ODA_DRAWENTIRE) {
        // A whole redraw: every tab, so that the colours of all stay right
        // when one changes.
        for (int i = 0; i < GetItemCount(); ++i) {
            RECT rc{};
            if (GetItemRect(i, &rc))
                DrawTab(dis->hDC, i, rc, true);
        }
    } else {
        // A partial redraw paints only the item the struct names, in its own rectangle.
        DrawTab(dis->hDC, static_cast<int>(dis->itemID), dis->rcItem, false);
    }
}

// --- mouse --------------------------------------------------------------------

void CWindowTabCtrl::OnSelChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    // With no selection, GetCurSel's -1 becomes an empty id and the handler stops.
    const DocumentId doc = DocumentAt(GetCurSel());
    if (!doc || !m_pShell || !m_pShell->IsOpen(doc))
        return;
    HWND frame = m_pShell->FrameOf(doc);
    HWND client = frame ? ::GetParent(frame) : nullptr;
    if (!client)
        return;
    BOOL maximized = FALSE;
    // Whether the previously active child was maximized decides how the new one is shown: it stays
    // maximized, an iconic predecessor leads to SW_SHOWNORMAL, and otherwise the frame is
    // restored.
    HWND active = reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
    if (maximized)
        ::SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(frame), 0);
    else if (active && ::IsIconic(active))
        ::ShowWindow(frame, SW_SHOWNORMAL);
    else
        ::ShowWindow(frame, SW_RESTORE);
}

void CWindowTabCtrl::OnLButtonDown(UINT flags, POINT point)
{
    int tab = HitTest(point);
    const DocumentId doc = DocumentAt(tab);
    // Only a click on the tab that is already selected toggles its frame, restoring it when iconic
    // or zoomed and maximizing it otherwise.
    if (tab >= 0 && tab == GetCurSel() && m_bAltWndSize && doc && m_pShell && m_pShell->IsOpen(doc)) {
        if (HWND frame = m_pShell->FrameOf(doc)) {
            HWND client = ::GetParent(frame);
            ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
            if (::IsIconic(frame) || ::IsZoomed(frame))
                ::SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(frame), 0);
            else
                ::SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(frame), 0);
        }
    }
    // The default handling still runs so the control selects the tab itself.
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CWindowTabCtrl::OnRButtonDown(UINT flags, POINT point)
{
    const DocumentId doc = DocumentAt(HitTest(point));
    if (doc && m_pShell && m_pShell->IsOpen(doc))
        m_pShell->ShowProperties(doc);
    // Properties are shown before the control's own handling of the click.
    DefWindowProc(WM_RBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CWindowTabCtrl::OnMouseMove(UINT flags, POINT point)
{
    // The position is kept for TipText, which runs later on the tip's request.
    m_ptMouse = point;
    int tab = HitTest(point);
    // The tip is refreshed only when the mouse crosses into another tab or off the tabs, not on
    // every move.
    if (tab != m_nTipTab) {
        // Another tab under the mouse: the tip asks for its text again.
        m_nTipTab = tab;
        if (m_hToolTip)
            ::SendMessageA(m_hToolTip, TTM_UPDATE, 0, 0);
    }
    DefWindowProc(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
}

// --- tool tip -----------------------------------------------------------------

std::string CWindowTabCtrl::TipText() const
{
    const DocumentId doc = DocumentAt(HitTest(m_ptMouse));
    if (!doc || !m_pShell || !m_pShell->IsOpen(doc))
        return std::string();
    // A closed or missing document gives an empty tip.
    return WindowTabTipText(m_pShell->PathOf(doc));
}

bool CWindowTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW)) {
        // Kept in members because the tip reads lpszText after this handler returns.
        m_strTip = TipText();
        if (header->code == TTN_NEEDTEXTA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            info->hinst = nullptr;
            info->lpszText = const_cast<char*>(m_strTip.c_str());
        } else {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // The first call measures the length including the terminator; if it fails, a single
            // null stands in, so lpszText points to an empty string.
            int n = MultiByteToWideChar(CP_ACP, 0, m_strTip.c_str(), -1, nullptr, 0);
            m_strTipW.assign(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
            if (n > 0)
                MultiByteToWideChar(CP_ACP, 0, m_strTip.c_str(), -1, &m_strTipW[0], n);
            info->hinst = nullptr;
            info->lpszText = &m_strTipW[0];
        }
        *result = 0;
        return true;
    }
    // Every other notification goes to the base class.
    return winui::CTabCtrl::OnNotify(wParam, lParam, result);
}
