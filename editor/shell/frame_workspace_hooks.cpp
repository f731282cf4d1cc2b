#include "editor/shell/frame_workspace_hooks.h"

#include "editor/shell/bar_code.h"
#include "editor/shell/bookmark_bar.h"
#include "editor/shell/doc_tab_bar.h"
#include "editor/shell/position_history.h"
#include "editor/shell/settings_store.h"
#include "editor/shell/workspace_file.h"

#include "editor/browser/function_bar.h"

void CFrameWorkspaceHooks::CollectBarCodes(SettingsValues& o)
{
    if (frame_.FrameMinimized())
        return;
    // A bar not made keeps the code held.
    const int fileCode = frame_.FileBar().m_hWnd ? frame_.GetBarState(frame_.FileBar().m_hWnd) : o.fileBar;
    o.fileBar = StoredFileBarCode(fileCode, o.fileBar);
    if (frame_.MainToolBar().m_hWnd)
        o.toolBar = frame_.GetBarState(frame_.MainToolBar().m_hWnd);
    if (frame_.ToolsBar().m_hWnd)
        o.execBar = StoredExecBarCode(frame_.GetBarState(frame_.ToolsBar().m_hWnd), o.execBar);
    const int bookmarkCode =
        frame_.BookmarkBar().m_hWnd ? frame_.GetBarState(frame_.BookmarkBar().m_hWnd) : o.bookmarkBar;
    o.bookmarkBar = bookmarkCode & ~kBarHidden;
}

void CFrameWorkspaceHooks::PlaceBars(const SettingsValues& o)
{
    winui::CControlBar& toolBar = frame_.MainToolBar();
    if (toolBar.m_hWnd) {
        frame_.DockBarAtSide(toolBar, BarSide(o.toolBar));
        frame_.ShowBar(toolBar, !BarHidden(o.toolBar));
    }
    CBookmarkBar& bookmarks = frame_.BookmarkBar();
    if (bookmarks.m_hWnd) {
        const int side = BarSide(o.bookmarkBar);
        if (side >= 1 && side <= 4)
            frame_.DockBarAtSide(bookmarks, side);
        // The bar shows itself with its first bookmark.
        if (BarHidden(o.bookmarkBar))
            frame_.ShowBar(bookmarks, false);
    }
    CDocTabBar& tabs = frame_.FileBar();
    if (tabs.m_hWnd) {
        // The tab bar docks at the top or at the bottom only.
        const int side = BarSide(o.fileBar);
        if (side == 1 || side == 2)
            frame_.DockBarAtSide(tabs, side);
        frame_.ShowBar(tabs, frame_.OpenDocumentCount() > 0 && !BarHidden(o.fileBar));
    }
    frame_.RestoreOutputBar();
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

void CFrameWorkspaceHooks::ClosedFileAdded(const std::string& stored)
{
    if (CFunctionBar* bar = frame_.FunctionBar())
        if (bar->m_hWnd)
            bar->AddFileItem(stored);
}

void CFrameWorkspaceHooks::ProjectClosed()
{
    if (frame_.ToolsBar().m_hWnd)
        frame_.ShowBar(frame_.ToolsBar(), false);
    frame_.ClearSymbols();
}
