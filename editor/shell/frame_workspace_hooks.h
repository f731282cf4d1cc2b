// The main frame's side of settings and workspaces: the placement codes of
// the main tool bar, the tools bar, the document tab bar and the bookmark
// bar taken into the option set and the bars placed by them, the bookmarks
// read from a workspace, the position history's recording, the functions
// bar's list of workspace files and what goes when a workspace closes with
// its documents.
#pragma once

#include "editor/shell/bar_places.h"
#include "editor/shell/frame_bases.h"
#include "editor/shell/workspace_host.h"

#include <windows.h>

#include <string>

class CBookmarkBar;
class CBrowserController;
class CDocTabBar;
class CPositionHistory;
class CToolsController;
class CWorkspaceController;
struct SettingsValues;

namespace winui {
class CControlBar;
}

// The frame's parts whose bars the hooks place and whose codes they store:
// the bars with the position history, the tools with the tools bar and the
// output bar, the browser with the functions bar and its symbols, and the
// workspace controller with the open workspace. The bars are made before
// the hooks, the controllers are only reached after the frame is made.
struct FrameBars {
    CDocTabBar& tabs;
    CBookmarkBar& bookmarks;
    winui::CControlBar& mainToolBar;
    CPositionHistory& history;
    CToolsController& tools;
    CBrowserController& browser;
    const CWorkspaceController& workspace;
};

// What the hooks need of the frame itself: the number of open documents.
class IWorkspaceBarsHost {
public:
    virtual int OpenDocumentCount() const = 0;

protected:
    ~IWorkspaceBarsHost() = default;
};

class CFrameWorkspaceHooks final : public IWorkspaceEvents, public IBarCodes {
public:
    CFrameWorkspaceHooks(CMainFrameBase& frame, IBarDocking& docking, FrameBars bars, IWorkspaceBarsHost& host)
        : frame_(frame), docking_(docking), bars_(bars), host_(host)
    {
    }
    // The bars' codes as the settings and a workspace store them, by one
    // rule for both; a minimised frame keeps the codes held.
    void CollectBarCodes(SettingsValues& options) override;
    // The bars go where the codes put them: the main tool bar and the
    // bookmark bar by 1 top, 2 bottom, 3 right, 4 left, the tab bar at the
    // top or bottom; kBarHidden hides them.
    void PlaceBars(const SettingsValues& options) override;

    void RestoreBookmarks(COvantaDoc* doc) override;
    void RecordPositions(bool on) override;
    void WorkspaceFilesChanged() override;
    void ClosedFileAdded(const std::string& stored) override;
    void ProjectClosed() override;

private:
    void ShowBar(winui::CControlBar& bar, bool show);

    CMainFrameBase& frame_;
    IBarDocking& docking_;
    FrameBars bars_;
    IWorkspaceBarsHost& host_;
};
