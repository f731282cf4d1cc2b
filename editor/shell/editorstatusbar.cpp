/*
 * Drives the status bar's six panes. Create sets the panes, makes a hidden progress control, loads
 * four animation bitmaps and puts pane 1 into browser mode. Pane 1 switches between the progress
 * control (mode 0) and an owner-drawn animation pane (mode 1); StartPaneAnimation starts a 200 ms
 * timer whose ticks cycle the bitmaps until the job reports finished, after which the pane shows
 * "B". The read-only pane is owner-drawn from roText_. Clicks go through the frame's interface:
 * the position pane asks for a line, the read-only pane flips the file's attribute, the UNIX pane
 * sends the line-end command, and the animation pane starts or cancels the browser.
 */
#include "editor/shell/editorstatusbar.h"

#include "editor/shell/frame_timers.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs_res.h"

#include <commctrl.h>

#include <cstdio>

BEGIN_MESSAGE_MAP(CEditorStatusBar, winui::CStatusBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_MESSAGE(winui::WM_REFLECT_BASE + WM_DRAWITEM, &CEditorStatusBar::OnDrawItemReflect)
END_MESSAGE_MAP()

static const UINT anim_bitmaps[4] = {IDB_BROWSE_ANIM1, IDB_BROWSE_ANIM2, IDB_BROWSE_ANIM3, IDB_BROWSE_ANIM4};

// The order must match the kMessagePane to kUnixPane constants, pane 0 being the message pane.
static const UINT indicators[] = {0,
                                  ID_INDICATOR_PROGRESS,
                                  ID_INDICATOR_POS,
                                  ID_INDICATOR_SIZE,
                                  ID_INDICATOR_RO,
                                  ID_INDICATOR_UNIX};

BOOL CEditorStatusBar::Create(winui::CFrameWnd* parent, DWORD style, UINT id)
{
    if (!winui::CStatusBar::Create(parent, style, id))
        return FALSE;
    // The frame the bar belongs to answers its clicks (when it is Ovanta's).
    frame_ = dynamic_cast<IFrameWindow*>(parent);
    SetIndicators(indicators, 6);
    UINT paneId, paneStyle;
    // The width pane 1 was created with, kept so that mode 0 can restore it after mode 1 has
    // narrowed the pane.
    GetPaneInfo(kProgressPane, paneId, paneStyle, paneWidth_);
    // Gives the read-only pane its owner-drawn style with an empty text, which paints nothing.
    SetReadOnlyText("");
    // Made hidden and zero-sized; PlaceProgress moves it over pane 1. If it cannot be made, every
    // progress call does nothing.
    progress_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD, 0, 0, 0, 0, m_hWnd, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (progress_)
        ::SendMessageA(progress_, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // A bitmap that fails to load stays null: its frame draws nothing, and a null first bitmap
    // skips the width check in SetProgressMode.
    for (int i = 0; i < 4; ++i)
        m_bmpAnim[i] = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(anim_bitmaps[i]), IMAGE_BITMAP, 0, 0, 0));
    // m_bBrowserDone starts at 1, so before any job the pane shows "B" popped out.
    m_nCurrentBmp = 0;
    // Between progress runs the pane belongs to the background browser.
    SetProgressMode(1);
    return TRUE;
}

CEditorStatusBar::~CEditorStatusBar()
{
    // The bar owns the bitmaps and frees each one once.
    for (HBITMAP& bmp : m_bmpAnim)
        if (bmp) {
            DeleteObject(bmp);
            bmp = nullptr;
        }
}

void CEditorStatusBar::SetProgressMode(int mode)
{
    if (mode == 0) {
        // Mode 0 restores the remembered width with a plain style.
        SetPaneInfo(kProgressPane, ID_INDICATOR_PROGRESS, 0, paneWidth_);
        PlaceProgress();
        if (progress_)
            ::ShowWindow(progress_, SW_SHOW);
    } else {
        RECT rc{};
        // Example: a 22-pixel-high pane gives 17; with a 16-pixel-wide first bitmap the floor is
        // 20, so the pane is 20 wide.
        GetItemRect(kReadOnlyPane, &rc);
        // As wide as the bar is high, less a little; never narrower than
        // the picture (the bar has no height yet while it is created).
        int width = rc.bottom - rc.top - 5;
        BITMAP info{};
        if (m_bmpAnim[0] && GetObjectA(m_bmpAnim[0], sizeof info, &info) && width < info.bmWidth + 4)
            width = info.bmWidth + 4;
        SetPaneInfo(kProgressPane, ID_INDICATOR_ANIM, SBT_POPOUT, width);
        // Popped out once the job is done, flat while it animates.
        SetAnimationPaneStyle(m_bBrowserDone ? SBT_POPOUT : 0);
        if (progress_)
            ::ShowWindow(progress_, SW_HIDE);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CEditorStatusBar::PlaceProgress()
{
    if (!progress_)
        return;
    RECT rc{};
    if (GetItemRect(kProgressPane, &rc))
        ::MoveWindow(progress_, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

// The style rides in the pane-index word of SB_SETTEXTA, so each call replaces the previous
// border.
void CEditorStatusBar::SetAnimationPaneStyle(UINT style)
{
    // Owner-drawn: the bitmap or "B" is drawn by this bar.
    SendMessage(SB_SETTEXTA, kProgressPane | SBT_OWNERDRAW | style, 0);
}

void CEditorStatusBar::ShowProgress(bool show)
{
    if (!progress_)
        return;
    // The mode changes only when pane 1's id disagrees with the wanted state, so repeated calls do
    // not rebuild the pane; the position is always reset to 0.
    if (show != (GetItemID(kProgressPane) == ID_INDICATOR_PROGRESS))
        SetProgressMode(show ? 0 : 1);
    PlaceProgress();
    ::SendMessageA(progress_, PBM_SETPOS, 0, 0);
    ::ShowWindow(progress_, show ? SW_SHOW : SW_HIDE);
    if (show)
        ::UpdateWindow(progress_);
}

// Values outside 0 to 100 are clamped: -5 shows 0, 150 shows 100.
void CEditorStatusBar::SetProgressPos(int percent)
{
    if (!progress_)
        return;
    ::SendMessageA(progress_, PBM_SETPOS, static_cast<WPARAM>(percent < 0 ? 0 : percent > 100 ? 100 : percent), 0);
    ::UpdateWindow(progress_);
}

void CEditorStatusBar::SetReadOnlyText(const char* text)
{
    // Null becomes empty. The pane is handed roText_'s own buffer, which stays valid until the
    // next call, and that call hands over the new one.
    roText_ = text ? text : "";
    // Owner-drawn: the pane's data is the text the drawing reads.
    SendMessage(SB_SETTEXTA, kReadOnlyPane | SBT_OWNERDRAW,
                reinterpret_cast<LPARAM>(roText_.c_str()));
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// --- the background browser's pane ------------------------------------------------

void CEditorStatusBar::StartPaneAnimation(CPaneJob job)
{
    // Replaces any earlier job; since the timer id is the same, SetTimer below restarts the one
    // timer rather than adding a second.
    m_job = std::move(job);
    m_bHasJob = true;
    m_bBrowserDone = 0;
    // The pane is drawn at once only in animation mode; in progress mode the timer still ticks and
    // watches the job.
    if (GetItemID(kProgressPane) == ID_INDICATOR_ANIM) {
        SetAnimationPaneStyle(0);
        if (HDC dc = ::GetDC(m_hWnd)) {
            DrawAnimationPane(dc, false);
            ::ReleaseDC(m_hWnd, dc);
        }
    }
    ::SetTimer(m_hWnd, kAnimationTimer, 200, nullptr);
}

void CEditorStatusBar::DrawAnimationPane(HDC dc, bool disabled)
{
    RECT rc{};
    if (!GetItemRect(kProgressPane, &rc))
        return;
    if (m_bBrowserDone) {
        FillRect(dc, &rc, GetSysColorBrush(COLOR_MENU));
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        DrawTextA(dc, "B", 1, &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        SetTextColor(dc, oldText);
        SetBkMode(dc, oldMode);
        return;
    }
    // Disabled always draws the first bitmap greyed; otherwise m_nCurrentBmp modulo 4 picks the
    // frame.
    HBITMAP bmp = m_bmpAnim[disabled ? 0 : m_nCurrentBmp % 4];
    if (!bmp)
        return;
    BITMAP info{};
    GetObjectA(bmp, sizeof info, &info);
    // Centred: a 16-wide bitmap in a 20-wide pane starting at x 100 is drawn at 102.
    int x = rc.left + (rc.right - rc.left - info.bmWidth) / 2;
    int y = rc.top + (rc.bottom - rc.top - info.bmHeight) / 2;
    if (disabled) {
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bmp), 0, x, y, info.bmWidth, info.bmHeight,
                   DST_BITMAP | DSS_DISABLED);
        return;
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void CEditorStatusBar::OnTimer(UINT_PTR id)
{
    if (id == kAnimationTimer) {
        // Stops when there is no job, the job has no finished callback, or it reports finished;
        // the pane is then marked done, popped out and repainted.
        if (!m_bHasJob || !m_job.finished || m_job.finished()) {
            ::KillTimer(m_hWnd, kAnimationTimer);
            m_bBrowserDone = 1;
            if (GetItemID(kProgressPane) == ID_INDICATOR_ANIM)
                SetAnimationPaneStyle(SBT_POPOUT);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        } else if (GetItemID(kProgressPane) == ID_INDICATOR_ANIM) {
            // Frames cycle 0, 1, 2, 3, 0 and advance only while pane 1 is the animation pane.
            m_nCurrentBmp = (m_nCurrentBmp + 1) % 4;
            if (HDC dc = ::GetDC(m_hWnd)) {
                DrawAnimationPane(dc, false);
                ::ReleaseDC(m_hWnd, dc);
            }
        }
        return;
    }
    // Other timers go to default processing.
    DefWindowProc(WM_TIMER, id, 0);
}

LRESULT CEditorStatusBar::OnDrawItemReflect(WPARAM, LPARAM lParam)
{
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // Pane 1 draws the animation or "B"; of the other panes only the read-only one is drawn here,
    // and an empty text leaves it unpainted.
    if (dis && static_cast<int>(dis->itemID) == kProgressPane) {
        DrawAnimationPane(dis->hDC, false);
        return TRUE;
    }
    if (!dis || static_cast<int>(dis->itemID) != kReadOnlyPane)
        return FALSE;
    if (roText_.empty())
        return TRUE;
    // "RO" is drawn on red, any other text on the button face colour.
    COLORREF fill = roText_ == "RO" ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNFACE);
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dis->hDC, &dis->rcItem, brush);
    DeleteObject(brush);
    int oldMode = SetBkMode(dis->hDC, TRANSPARENT);
    RECT rc = dis->rcItem;
    DrawTextA(dis->hDC, roText_.c_str(), -1, &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    SetBkMode(dis->hDC, oldMode);
    return TRUE;
}

void CEditorStatusBar::OnLButtonDown(UINT flags, POINT point)
{
    IFrameWindow* frame = frame_;
    COvantaView* view = frame ? frame->ActiveOvantaView() : nullptr;
    if (!view)
        return; // without a document window the click means nothing
    COvantaDoc* doc = view->GetOvantaDoc();
    auto hit = [&](int pane) {
        RECT rc{};
        return GetItemRect(pane, &rc) && PtInRect(&rc, point);
    };
    if (hit(kPositionPane)) {
        frame->AskGotoLine();
    } else if (hit(kReadOnlyPane) && doc && !doc->GetPathName().empty()) {
        const char* path = doc->GetPathName().c_str();
        DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // Example: a read-only file loses FILE_ATTRIBUTE_READONLY, the editor becomes writable
            // and the pane reads "RW"; editor and pane change only when the file system accepted
            // the change.
            bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
            DWORD changed = readOnly ? attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)
                                     : attributes | FILE_ATTRIBUTE_READONLY;
            if (SetFileAttributesA(path, changed)) {
                view->Editor().SetReadOnly(readOnly ? 0 : 1);
                SetReadOnlyText(readOnly ? "RW" : "RO");
            }
        }
    } else if (hit(kUnixPane) && doc) {
        // The menu's command: one body for the choice of line ends.
        ::SendMessageA(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_SAVE_UNIX, 0), 0);
    } else if (hit(kProgressPane) && GetItemID(kProgressPane) == ID_INDICATOR_ANIM) {
        // A job without a stopRequested callback counts as not asked to stop.
        bool stopAsked = m_bHasJob && m_job.stopRequested && m_job.stopRequested();
        if (!m_bHasJob || stopAsked || m_bBrowserDone) {
            // Idle (or already stopping): the click starts the browser.
            ::PostMessageA(frame->FrameWindow(), WM_BROWSER_REQUEST, 0, 0);
        } else {
            // A greyed first bitmap shows the cancel; the job is asked to stop and the frame gets
            // browser_stop_timer after 10 seconds.
            if (HDC dc = ::GetDC(m_hWnd)) {
                DrawAnimationPane(dc, true);
                ::ReleaseDC(m_hWnd, dc);
            }
            SetPaneText(kMessagePane, "Auto browser cancelled!");
            if (m_job.requestStop)
                m_job.requestStop();
            ::SetTimer(frame->FrameWindow(), browser_stop_timer, 10000, nullptr);
        }
    }
    // Every click, acted on or not, still reaches default processing.
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}
