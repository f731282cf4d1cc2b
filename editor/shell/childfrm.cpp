/*
 * Builds the document frame's client area and keeps its splitter panes scrolling together. When
 * the Split option is on, OnCreateClient copies the creation context, creates a splitter of up to
 * 2 x 2 panes whose factory makes one COvantaView per pane, and records the splitter's two
 * vertical scroll bars. CChildSplitterWnd passes each vertical scroll to every view of that bar's
 * row. During a thumb drag it moves the active pane and shifts the others by the drag's change.
 * OnSysCommandMsg saves the maximise or restore choice in the options, and ActivateFrame reads
 * that choice the first time the frame is shown.
 */
#include "editor/shell/childfrm.h"

#include "editor/shell/ovanta_messages.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/settings_profile.h"

#include "winui/doc.h"

// Shared by all splitters. Comparing against it separates a continued drag on the same view, where
// a change is computed, from the first move on a new view, where the change stays 0.
COvantaView* CChildSplitterWnd::s_pLastDraggedView = nullptr;

BEGIN_MESSAGE_MAP(CChildSplitterWnd, winui::CSplitterWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_SYNC_SCROLL, &CChildSplitterWnd::OnSyncScrollPos)
END_MESSAGE_MAP()

LRESULT CChildSplitterWnd::OnSyncScrollPos(WPARAM position, LPARAM)
{
    // While OnVScroll drives the other panes, m_bSyncScroll is 0, so positions reported during
    // that forwarding do not move the last-used bar.
    if (m_hLastScrollBar && IsWindow(m_hLastScrollBar) && m_bSyncScroll == 1)
        ::SetScrollPos(m_hLastScrollBar, SB_CTL, static_cast<int>(position), TRUE);
    return 0;
}

void CChildSplitterWnd::OnHScroll(UINT code, UINT pos, HWND bar)
{
    // Kept so a later WM_SYNC_SCROLL can move this bar's thumb.
    m_hLastScrollBar = bar;
    winui::CSplitterWnd::OnHScroll(code, pos, bar);
}

static COvantaView* view_of(HWND pane)
{
    // Null for a missing pane or for a pane that is not a COvantaView.
    return pane ? dynamic_cast<COvantaView*>(winui::CWnd::FromHandle(pane)) : nullptr;
}

void CChildSplitterWnd::OnVScroll(UINT code, UINT pos, HWND bar)
{
    if (!bar)
        return;
    m_hLastScrollBar = bar;
    // The bar's control ID gives its row: the first vertical bar is row 0 and the next is row 1.
    int row = ::GetDlgCtrlID(bar) - static_cast<int>(winui::kVertScrollFirst);
    int activeRow = -1, activeCol = -1;
    GetActivePane(&activeRow, &activeCol);
    COvantaView* active = activeRow >= 0 ? view_of(GetPane(activeRow, activeCol)) : nullptr;
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        // Dragging another row's bar moves focus to that row's first pane, which then becomes the
        // pane driven directly.
        if (activeRow != row) {
            if (HWND first = GetPane(row, 0))
                ::SetFocus(first);
            active = view_of(GetPane(row, 0));
        }
        int delta = 0;
        if (active) {
            int current = active->Editor().GetScrollPos(SB_VERT);
            if (HWND own = active->Editor().GetScrollBarCtrl(SB_VERT))
                current = ::GetScrollPos(own, SB_CTL);
            // Worked example: the same view was dragged last, its bar reads 1000 and the thumb is
            // at 1200, so the change is 200. That change is added to each other pane's own
            // position. On a new view the change stays 0 and the view is remembered.
            if (active == s_pLastDraggedView)
                delta = static_cast<int>(pos) - current;
            else
                s_pLastDraggedView = active;
            ::SendMessageA(active->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar));
        }
        // The other panes of the row keep their distance while the thumb moves.
        for (int c = 0; c < GetColumnCount(); ++c) {
            COvantaView* other = view_of(GetPane(row, c));
            if (!other || other == active)
                continue;
            int own = static_cast<int>(static_cast<double>(other->Editor().GetTopLine()) /
                                       (other->Editor().GetLineCount() > 0 ? other->Editor().GetLineCount() : 1) *
                                       0x7fff);
            // Turned off while the message goes out, so OnSyncScrollPos ignores what this
            // forwarding reports, and turned back on afterwards.
            m_bSyncScroll = 0;
            ::SendMessageA(other->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, own + delta),
                           reinterpret_cast<LPARAM>(bar));
            m_bSyncScroll = 1;
        }
    } else {
        // Line, page and end-scroll codes go unchanged to every pane of the row.
        for (int c = 0; c < GetColumnCount(); ++c)
            if (HWND pane = GetPane(row, c))
                ::SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar));
    }
}

BEGIN_MESSAGE_MAP(CChildFrame, CChildFrameBase)
    ON_MESSAGE(WM_SYSCOMMAND, &CChildFrame::OnSysCommandMsg)
END_MESSAGE_MAP()

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCTA cs, winui::CCreateContext* context)
{
    // Without the Split option or a context, the base frame makes its usual single client.
    if (!options_.split || !context)
        return CChildFrameBase::OnCreateClient(cs, context);
    // The context is copied into the frame because the pane factory keeps a pointer to it and also
    // runs for panes made by later splits.
    paneContext_ = *context;
    paneContext_.m_pCurrentFrame = this;
    winui::CCreateContext* ctx = &paneContext_;
    m_wndSplitter.m_createPane = [this, ctx](HWND splitter, int, int, UINT id) -> HWND {
        // Each pane is made by the template's view factory, with what the
        // template gives its views.
        winui::CCmdTarget* made = ctx->m_pNewViewClass ? ctx->m_pNewViewClass() : nullptr;
        auto* view = dynamic_cast<COvantaView*>(made);
        if (!view) {
            // An object that is not a COvantaView is deleted, and no pane is made.
            delete made;
            return nullptr;
        }
        if (!view->Create(splitter, id, ctx, WS_CHILD | WS_VISIBLE, 0)) {
            delete view;
            return nullptr;
        }
        // A pane made by a later split joins the text at once.
        if (m_hWnd && ::IsWindowVisible(m_hWnd))
            view->OnInitialUpdate();
        // The first pane made becomes the active view when the frame has none yet.
        if (!GetActiveView())
            SetActiveView(view, FALSE);
        return view->m_hWnd;
    };
    BOOL ok = m_wndSplitter.Create(m_hWnd, 2, 2, SIZE{10, 10},
                                   WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0xE900);
    // The two vertical bars' handles are read only if the splitter was created.
    for (int i = 0; i < 2 && ok; ++i)
        m_hVScrollBar[i] = ::GetDlgItem(m_wndSplitter.m_hWnd, winui::kVertScrollFirst + i);
    return ok;
}

LRESULT CChildFrame::OnSysCommandMsg(WPARAM wParam, LPARAM lParam)
{
    // The system uses the four low bits of a WM_SYSCOMMAND code, so they are masked off before
    // comparing.
    UINT command = static_cast<UINT>(wParam & 0xFFF0);
    // Only the user's maximising and restoring say how documents are to
    // open; switching windows (Ctrl+Tab), the menus, moving and minimising
    // leave the setting as it is.
    if (command == SC_MAXIMIZE || command == SC_RESTORE)
        if (auto* view = dynamic_cast<COvantaView*>(GetActiveView()))
            WriteOption(view->Services().settings, options_, &SettingsValues::openMaximized,
                        command == SC_MAXIMIZE ? 1 : 0);
    // The message is always passed on, so the window still maximises or restores.
    return DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
}

void CChildFrame::ActivateFrame(int cmdShow)
{
    // Only the first showing, with a default or plain show command, opens maximised. Later
    // activations keep whatever state the user chose.
    if (!shown_ && options_.openMaximized && (cmdShow == -1 || cmdShow == SW_SHOW))
        cmdShow = SW_SHOWMAXIMIZED;
    shown_ = true;
    CChildFrameBase::ActivateFrame(cmdShow);
}
