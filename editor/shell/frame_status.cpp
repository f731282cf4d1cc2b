/*
 * Passes the documents' and views' state on to the frame's status bar. Most calls do nothing until
 * the bar's window exists, so they can come before Create. The caret's line and the modified mark
 * go on to the host, and the mark is reported only when it changes.
 */
#include "editor/shell/frame_status.h"

#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"

#include "editor/syntax/window/ncoloreditctrl.h"

#include <cstdio>
#include <string>

void CFrameStatus::Create(winui::CFrameWnd* frame)
{
    bar_.Create(frame, WS_CHILD | WS_VISIBLE | winui::CBRS_BOTTOM | winui::CBRS_BORDER_TOP,
                winui::AFX_IDW_STATUS_BAR);
}

void CFrameStatus::FrameSized()
{
    if (bar_.m_hWnd)
        bar_.PlaceProgress();
}

void CFrameStatus::Clear()
{
    if (!bar_.m_hWnd)
        return;
    bar_.SetPaneText(CEditorStatusBar::kPositionPane, "");
    bar_.SetPaneText(CEditorStatusBar::kSizePane, "");
    bar_.SetReadOnlyText("");
}

void CFrameStatus::UpdateStatusBar(int line, int column, int size)
{
    // The print preview keeps the bar for itself, so position, size and panes are left as they
    // are, and the host hears nothing of the caret either.
    if (!bar_.m_hWnd || host_.InPrintPreview())
        return;
    char text[64];
    std::snprintf(text, sizeof text, "Z: %d, S: %d", line, column);
    bar_.SetPaneText(CEditorStatusBar::kPositionPane, text);
    std::snprintf(text, sizeof text, "%d Byte", size);
    bar_.SetPaneText(CEditorStatusBar::kSizePane, text);
    if (COvantaView* view = host_.ActiveOvantaView()) {
        COvantaDoc* doc = view->GetOvantaDoc();
        // A view without a document clears the UNIX pane.
        bar_.SetPaneText(CEditorStatusBar::kUnixPane, doc && doc->State().unixFormat ? "UNIX" : "");
        SetReadOnlyPane(view->Editor().IsReadOnlyText());
    }
    // The shown line counts from 1, while the host takes it from 0.
    host_.CaretMoved(line - 1);
}

void CFrameStatus::ShowModifiedState(int modified)
{
    // Any nonzero value counts as modified. shownModified_ starts at -1, so the first call always
    // reaches the host.
    const int shown = modified ? 1 : 0;
    if (shown == shownModified_)
        return;
    shownModified_ = shown;
    host_.ModifiedStateChanged(shown != 0);
}

void CFrameStatus::SetReadOnlyPane(bool readOnly)
{
    // The pane is written only when its text would change.
    if (bar_.m_hWnd && bar_.ReadOnlyText() != (readOnly ? "RO" : "RW"))
        bar_.SetReadOnlyText(readOnly ? "RO" : "RW");
}

void CFrameStatus::ShowProgress(bool show)
{
    if (bar_.m_hWnd)
        bar_.ShowProgress(show);
}

void CFrameStatus::SetProgressPos(int percent)
{
    if (bar_.m_hWnd)
        bar_.SetProgressPos(percent);
}

void CFrameStatus::SetProgressMode(int mode)
{
    bar_.SetProgressMode(mode);
}

void CFrameStatus::SetMessageText(const char* text)
{
    if (bar_.m_hWnd)
        bar_.SetPaneText(CEditorStatusBar::kMessagePane, text ? text : "");
}

void CFrameStatus::MenuItemSelected(UINT id, UINT flags, HMENU menu)
{
    std::string prompt;
    // WM_MENUSELECT with flags 0xFFFF and no menu means the menu closed.
    const bool closed = flags == 0xFFFF && !menu;
    if (!closed && !(flags & (MF_POPUP | MF_SEPARATOR)) && id != 0) {
        char text[512] = "";
        // A missing string leaves the prompt empty, which clears the pane.
        if (LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text) > 0)
            prompt = text;
        // The part before a line break is the prompt; the rest is the tip.
        prompt = prompt.substr(0, prompt.find('\n'));
    }
    SetMessageText(prompt.c_str());
}

void CFrameStatus::SetPaneText(int pane, const char* text)
{
    if (bar_.m_hWnd)
        bar_.SetPaneText(pane, text ? text : "");
}
