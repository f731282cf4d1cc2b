/*
 * Implements the document tab bar: a control bar at the frame's bottom that holds a multi-line tab
 * control, with tabs found by the document's Id. Adding, removing or renaming a tab calls
 * LayoutTabs. LayoutTabs measures every tab, counts the rows they wrap into, resizes the bar to
 * fit and asks the dock site to lay out again. PlaceTabs then fits the tab control inside the bar.
 * WindowProc places the tabs again after a resize, and when the bar switches between floating and
 * docked it toggles the client edge and redoes the layout.
 */
#include "editor/shell/doc_tab_bar.h"

#include "editor/shell/ovantadoc.h"

#include "winui/doc.h"
#include "winui/frame.h"
#include "winui/mdi.h"
#include "winui/view.h"

#include <vector>

// Shared by all tab bars: the floating state seen at the last position change, so the style
// switches only when that state changes.
bool CDocTabBar::s_bWasFloating = false;

static const char tab_bar_class[] = "Ovanta.DocTabBar";

BOOL CDocTabBar::Create(winui::CFrameWnd* frame, BOOL visible)
{
    winui::InitCommonControlClasses();
    RegisterClass(tab_bar_class, CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | winui::CBRS_ALIGN_BOTTOM | winui::CBRS_BORDER_BOTTOM;
    if (visible)
        style |= WS_VISIBLE;
    if (!CreateBar(0, tab_bar_class, "", style, frame, kDocTabBarId))
        return FALSE;
    // The height of a dialog template 15 units high.
    m_nBaseHeight = MulDiv(15, HIWORD(GetDialogBaseUnits()), 8);
    // Starts at zero width and one row high; LayoutTabs sets the real size.
    m_sizeDefault = SIZE{0, m_nBaseHeight};
    RECT rc{0, 0, 0, 0};
    if (!m_wndTabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_MULTILINE | TCS_TOOLTIPS, rc, m_hWnd,
                          kDocTabCtrlId))
        return FALSE;
    ::SendMessageA(m_wndTabs.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    ::SetWindowLongA(m_wndTabs.m_hWnd, GWL_EXSTYLE,
                     ::GetWindowLongA(m_wndTabs.m_hWnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // PlaceTabs does nothing until this is set.
    m_bCreated = 1;
    // Height added for each row after the first.
    m_nRowHeight = 19;
    LayoutTabs();
    return TRUE;
}

std::string CDocTabBar::TabLabel(winui::CDocument* doc, const char* title)
{
    // An explicit title wins, then the path, then the document title. Only the part after the last
    // backslash is shown, so C:\a\b.txt becomes b.txt.
    std::string label = title ? title : (doc ? doc->GetPathName() : "");
    if (label.empty() && doc)
        label = doc->GetTitle();
    size_t slash = label.rfind('\\');
    return slash == std::string::npos ? label : label.substr(slash + 1);
}

int CDocTabBar::FindTab(COvantaDoc* doc) const
{
    if (!doc || !m_wndTabs.m_hWnd)
        return -1;
    return m_wndTabs.FindDocument(doc->Id());
}

void CDocTabBar::AddTab(COvantaDoc* doc, const char* title)
{
    if (!m_wndTabs.m_hWnd || !doc)
        return;
    std::string label = TabLabel(doc, title);
    m_wndTabs.AddDocument(doc->Id(), label.c_str(), 0);
    m_wndTabs.SetCurSel(0);
    LayoutTabs();
}

void CDocTabBar::RemoveTab(COvantaDoc* doc)
{
    int index = FindTab(doc);
    if (index < 0)
        return;
    m_wndTabs.DeleteItem(index);
    LayoutTabs();
}

void CDocTabBar::RenameTab(COvantaDoc* doc, const char* title)
{
    int index = FindTab(doc);
    if (index < 0)
        return;
    std::string label = TabLabel(doc, title);
    m_wndTabs.SetItemText(index, label.c_str());
    LayoutTabs();
}

void CDocTabBar::SelectTab(COvantaDoc* doc)
{
    int index = FindTab(doc);
    // Selecting the tab that is already current is skipped.
    if (index >= 0 && m_wndTabs.GetCurSel() != index)
        m_wndTabs.SetCurSel(index);
}

void CDocTabBar::RedrawTabs()
{
    if (m_wndTabs.m_hWnd)
        ::RedrawWindow(m_wndTabs.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// A tab that pushes the running sum past available - 50 starts a new row, unless it is the first
// tab of its row, so an over-wide tab gets a row to itself. Example: widths 100, 100, 100 with 300
// available give sums 100, 200 and 300; 300 is above 250, so 2 rows result and the last row is 100
// wide.
int CDocTabBar::CountRows(const int* widths, int count, int available, int* lastRowWidth)
{
    int rows = 1;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += widths[i];
        if (sum > available - 50 && sum != widths[i]) {
            ++rows;
            sum = widths[i];
        }
    }
    if (lastRowWidth)
        *lastRowWidth = sum;
    return rows;
}

void CDocTabBar::LayoutTabs()
{
    if (!m_hWnd || !m_wndTabs.m_hWnd)
        return;
    const bool floating = IsFloating() != 0;
    HWND parent = ::GetParent(m_hWnd);
    RECT client{};
    ::GetClientRect(floating || !parent ? m_hWnd : parent, &client);
    std::vector<int> widths;
    for (int i = 0; i < m_wndTabs.GetItemCount(); ++i) {
        RECT r{};
        m_wndTabs.GetItemRect(i, &r);
        widths.push_back(r.right - r.left);
    }
    int last = 0;
    m_nRows = CountRows(widths.data(), static_cast<int>(widths.size()), client.right, &last);
    int width;
    if (floating) {
        // A floating bar is as wide as its last row plus 50, the margin CountRows subtracts.
        width = last + 50;
    } else {
        RECT w{};
        ::GetWindowRect(parent ? parent : m_hWnd, &w);
        // A docked bar takes its parent's full window width.
        width = w.right - w.left;
    }
    // With a dialog base-unit height of 16, the base height is MulDiv(15,16,8) = 30, and 3 rows
    // give 2*19+30 = 68 pixels.
    m_sizeDefault = SIZE{width, (m_nRows - 1) * m_nRowHeight + m_nBaseHeight};
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_sizeDefault.cx, m_sizeDefault.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceTabs();
    if (m_pDockSite && m_pDockSite->m_hWnd)
        m_pDockSite->RecalcLayout();
}

// Vertical docking swaps width and height.
SIZE CDocTabBar::CalcFixedLayout(BOOL, BOOL horz)
{
    if (horz)
        return m_sizeDefault;
    return SIZE{m_sizeDefault.cy, m_sizeDefault.cx};
}

void CDocTabBar::PlaceTabs()
{
    if (!m_bCreated || !m_wndTabs.m_hWnd)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Insets keep the tabs off the bar's edges, and the clamps stop a too-small bar from giving a
    // negative size.
    rc.top += 4;
    rc.left += 9;
    rc.right -= 2;
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    ::MoveWindow(m_wndTabs.m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

LRESULT CDocTabBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        // The base class handles the message first, so the client size is current when the tabs
        // are placed.
        LRESULT r = winui::CControlBar::WindowProc(message, wParam, lParam);
        PlaceTabs();
        return r;
    }
    case WM_WINDOWPOSCHANGED: {
        LRESULT r = winui::CControlBar::WindowProc(message, wParam, lParam);
        const bool floating = IsFloating() != 0;
        // Floating drops the client edge and docking adds it back; the layout is then redone for
        // the new width.
        if (floating != s_bWasFloating && m_wndTabs.m_hWnd) {
            LONG ex = ::GetWindowLongA(m_wndTabs.m_hWnd, GWL_EXSTYLE);
            ex = floating ? (ex & ~WS_EX_CLIENTEDGE) : (ex | WS_EX_CLIENTEDGE);
            ::SetWindowLongA(m_wndTabs.m_hWnd, GWL_EXSTYLE, ex);
            s_bWasFloating = floating;
            LayoutTabs();
        }
        return r;
    }
    }
    return winui::CControlBar::WindowProc(message, wParam, lParam);
}
