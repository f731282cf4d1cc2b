/*
 * Carries the workspace's bar settings between the frame's bars and SettingsValues.
 * CollectBarCodes reads each existing bar's docking state into the options, and PlaceBars docks
 * and shows the bars from them. The other hooks pass workspace events on to the bookmark bar, the
 * position history, the function bar and the tools bar. Each bar is touched only once its window
 * exists; until then the held codes stay and the events are dropped.
 */
#include "editor/shell/frame_workspace_hooks.h"

#include "editor/shell/bar_code.h"
#include "editor/shell/bookmark_bar.h"
#include "editor/shell/browser_controller.h"
#include "editor/shell/doc_tab_bar.h"
#include "editor/shell/position_history.h"
#include "editor/shell/settings_store.h"
#include "editor/shell/tools_controller.h"
#include "editor/shell/workspace_controller.h"
#include "editor/shell/workspace_file.h"

#include "editor/browser/function_bar.h"

void CFrameWorkspaceHooks::ShowBar(winui::CControlBar& bar, bool show)
{
    frame_.ShowControlBar(&bar, show ? TRUE : FALSE, FALSE);
}

void CFrameWorkspaceHooks::CollectBarCodes(SettingsValues& o)
{
    // A minimized frame's bar states are not read, so the options keep the codes they held.
    if (::IsIconic(frame_.m_hWnd))
        return;
    // A bar not made keeps the code held.
    const int fileCode = bars_.tabs.m_hWnd ? docking_.GetBarState(bars_.tabs.m_hWnd) : o.fileBar;
    o.fileBar = StoredFileBarCode(fileCode, o.fileBar);
    if (bars_.mainToolBar.m_hWnd)
        o.toolBar = docking_.GetBarState(bars_.mainToolBar.m_hWnd);
    if (bars_.tools.ToolsBar().m_hWnd)
        o.execBar = StoredExecBarCode(docking_.GetBarState(bars_.tools.ToolsBar().m_hWnd), o.execBar);
    const int bookmarkCode =
        bars_.bookmarks.m_hWnd ? docking_.GetBarState(bars_.bookmarks.m_hWnd) : o.bookmarkBar;
    // The bookmark code is stored without its hidden bit, so a later PlaceBars never hides that
    // bar by itself.
    o.bookmarkBar = bookmarkCode & ~kBarHidden;
}

void CFrameWorkspaceHooks::PlaceBars(const SettingsValues& o)
{
    winui::CControlBar& toolBar = bars_.mainToolBar;
    if (toolBar.m_hWnd) {
        docking_.DockBarAtSide(toolBar, BarSide(o.toolBar));
        ShowBar(toolBar, !BarHidden(o.toolBar));
    }
    CBookmarkBar& bookmarks = bars_.bookmarks;
    if (bookmarks.m_hWnd) {
        const int side = BarSide(o.bookmarkBar);
        // Only sides 1 to 4 dock the bar; any other code leaves it where it is.
        if (side >= 1 && side <= 4)
            docking_.DockBarAtSide(bookmarks, side);
        // The bar shows itself with its first bookmark.
        if (BarHidden(o.bookmarkBar))
            ShowBar(bookmarks, false);
    }
    CDocTabBar& tabs = bars_.tabs;
    if (tabs.m_hWnd) {
        // The tab bar docks at the top or at the bottom only.
        const int side = BarSide(o.fileBar);
        if (side == 1 || side == 2)
            docking_.DockBarAtSide(tabs, side);
        // With no document open, the tab bar stays hidden whatever its code says.
        ShowBar(tabs, host_.OpenDocumentCount() > 0 && !BarHidden(o.fileBar));
    }
    bars_.tools.RestoreOutputBar();
}

void CFrameWorkspaceHooks::RestoreBookmarks(COvantaDoc* doc)
{
    const std::string& workspace = bars_.workspace.WorkspacePath();
    // Bookmarks are kept with the workspace, so with no workspace path nothing is loaded.
    if (bars_.bookmarks.m_hWnd && !workspace.empty())
        bars_.bookmarks.LoadBookmarks(workspace.c_str(), doc);
}

void CFrameWorkspaceHooks::RecordPositions(bool on)
{
    bars_.history.SetEnabled(on);
}

void CFrameWorkspaceHooks::WorkspaceFilesChanged()
{
    // The function bar may not exist, or may have no window yet; either way the tree is left
    // alone.
    if (CFunctionBar* bar = bars_.browser.FunctionBar())
        if (bar->m_hWnd)
            bar->RebuildTree();
}

void CFrameWorkspaceHooks::ClosedFileAdded(const std::string& stored)
{
    // The stored name is added as it stands, one item for the closed file.
    if (CFunctionBar* bar = bars_.browser.FunctionBar())
        if (bar->m_hWnd)
            bar->AddFileItem(stored);
}

void CFrameWorkspaceHooks::ProjectClosed()
{
    winui::CControlBar& toolsBar = bars_.tools.ToolsBar();
    // Closing the project hides the tools bar and drops the browser's symbols.
    if (toolsBar.m_hWnd)
        ShowBar(toolsBar, false);
    bars_.browser.ClearSymbols();
}
