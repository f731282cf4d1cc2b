// The main frame's side of settings and workspaces: the placement codes of
// the main tool bar, the tools bar, the document tab bar and the bookmark
// bar taken into the option set and the bars placed by them, the bookmarks
// read from a workspace, the position history's recording, the functions
// bar's list of workspace files and what goes when a workspace closes with
// its documents.
#pragma once

#include "editor/shell/workspace_host.h"

#include <windows.h>

#include <string>

class CBookmarkBar;
class CDocTabBar;
class CFunctionBar;
class CPositionHistory;
struct SettingsValues;

namespace winui {
class CControlBar;
}

// What the hooks need of the frame: its bars, their places and the open
// workspace.
class IWorkspaceBarsHost {
public:
    virtual CDocTabBar& FileBar() = 0;
    virtual CBookmarkBar& BookmarkBar() = 0;
    virtual winui::CControlBar& MainToolBar() = 0;
    virtual winui::CControlBar& ToolsBar() = 0;
    virtual CPositionHistory& History() = 0;
    virtual CFunctionBar* FunctionBar() const = 0;
    // The code of a bar's place: 1 top, 2 bottom, 3 right, 4 left, +0x10 hidden.
    virtual int GetBarState(HWND bar) = 0;
    virtual void DockBarAtSide(winui::CControlBar& bar, int side) = 0;
    virtual void ShowBar(winui::CControlBar& bar, bool show) = 0;
    // The output bar put where it was kept (made when it was kept shown).
    virtual void RestoreOutputBar() = 0;
    // The source browser's symbols of the project dropped.
    virtual void ClearSymbols() = 0;
    virtual bool FrameMinimized() const = 0;
    virtual const std::string& WorkspacePath() const = 0;
    // The number of documents open now.
    virtual int OpenDocumentCount() const = 0;

protected:
    ~IWorkspaceBarsHost() = default;
};

class CFrameWorkspaceHooks final : public IWorkspaceEvents {
public:
    explicit CFrameWorkspaceHooks(IWorkspaceBarsHost& frame) : frame_(frame) {}
    // The bars' codes as the settings and a workspace store them, by one
    // rule for both; a minimised frame keeps the codes held.
    void CollectBarCodes(SettingsValues& options);
    // The bars go where the codes put them: the main tool bar and the
    // bookmark bar by 1 top, 2 bottom, 3 right, 4 left, the tab bar at the
    // top or bottom; kBarHidden hides them.
    void PlaceBars(const SettingsValues& options);

    void RestoreBookmarks(COvantaDoc* doc) override;
    void RecordPositions(bool on) override;
    void WorkspaceFilesChanged() override;
    void ClosedFileAdded(const std::string& stored) override;
    void ProjectClosed() override;

private:
    IWorkspaceBarsHost& frame_;
};
