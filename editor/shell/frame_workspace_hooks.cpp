#include "editor/shell/frame_workspace_hooks.h"

#include "editor/shell/bar_code.h"
#include "editor/shell/bookmark_bar.h"
#include "editor/shell/doc_tab_bar.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/position_history.h"

#include "editor/browser/function_bar.h"

int CFrameWorkspaceHooks::FileBarCode()
{
    if (!frame_.FileBar().m_hWnd)
        return options_.fileBar;
    return frame_.GetBarState(frame_.FileBar().m_hWnd);
}

void CFrameWorkspaceHooks::PlaceFileBar(int code)
{
    CDocTabBar& bar = frame_.FileBar();
    if (!bar.m_hWnd)
        return;
    // The tab bar docks at the top or at the bottom only.
    const int side = BarSide(code);
    if (side == 1 || side == 2)
        frame_.DockBarAtSide(bar, side);
    frame_.ShowBar(bar, frame_.OpenDocumentCount() > 0 && !BarHidden(code));
}

int CFrameWorkspaceHooks::BookmarkBarCode()
{
    if (!frame_.BookmarkBar().m_hWnd)
        return options_.bookmarkBar;
    return frame_.GetBarState(frame_.BookmarkBar().m_hWnd);
}

void CFrameWorkspaceHooks::PlaceBookmarkBar(int code)
{
    CBookmarkBar& bar = frame_.BookmarkBar();
    if (!bar.m_hWnd)
        return;
    const int side = BarSide(code);
    if (side >= 1 && side <= 4)
        frame_.DockBarAtSide(bar, side);
    // The bar shows itself with its first bookmark.
    if (BarHidden(code))
        frame_.ShowBar(bar, false);
}

void CFrameWorkspaceHooks::RestoreBookmarks(COvantaDoc* doc)
{
    if (frame_.BookmarkBar().m_hWnd && !frame_.WorkspacePath().empty())
        frame_.BookmarkBar().LoadBookmarks(frame_.WorkspacePath().c_str(), doc);
}

void CFrameWorkspaceHooks::RecordPositions(bool on)
{
    frame_.History().SetEnabled(on);
}

void CFrameWorkspaceHooks::WorkspaceFilesChanged()
{
    if (CFunctionBar* bar = frame_.FunctionBar())
        if (bar->m_hWnd)
            bar->RebuildTree();
}
