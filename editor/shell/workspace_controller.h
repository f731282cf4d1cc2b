// CWorkspaceController: the main frame's settings and workspaces. It loads
// the option set from the settings target and saves it there, writes and
// reads workspace files with their project files, open files and bar
// places, runs the workspace commands and the list of recently opened
// workspaces, keeps the [Bars] places of the sizeable bars, and handles the
// option toggles and help command beside them, "Administrate project.." and
// the file properties.
#pragma once

#include "editor/shell/frame_bases.h"
#include "editor/shell/project_files.h"
#include "editor/shell/state_part.h"
#include "editor/shell/workspace_host.h"

#include "winui/cmdtarget.h"

#include <memory>
#include <string>
#include <vector>

class CBrowserController;
class COvantaDoc;
class CRecentWorkspaceList;
class CToolsController;
class IDocumentRegistry;
class IPrintSettings;
class IRecentFileWriter;
class ISettingsPlace;
struct SettingsValues;

namespace winui {
class CCmdUI;
}

class CWorkspaceController : public winui::CCmdTarget {
public:
    // The settings and workspaces are read from and written to the settings
    // place; a workspace opens and closes the registry's documents and
    // writes the recent-file list; the settings keep the printer font.
    CWorkspaceController(CMainFrameBase& frame, CWorkspaceHost& host, ISettingsPlace& settings,
                         SettingsValues& options, IDocumentRegistry& documents, IRecentFileWriter& recentFiles,
                         IPrintSettings& printing, CToolsController& tools, CBrowserController& browser);
    ~CWorkspaceController() override;

    // A part whose state the settings and workspaces keep; loading and
    // saving go through the parts in the order they were added.
    void AddStatePart(IStatePart& part);
    // The listed parts read their state from the settings place's target.
    void LoadParts(StateStore store);
    // The option set from and to the settings target, or the file at path
    // for the one call.
    void LoadSettings(const char* path = nullptr);
    // False when the file could not be written: the user was told which.
    bool SaveSettings(const char* path = nullptr);
    // 1 when written, 0 when the file could not be written (the user was
    // told which), 7 (No) or 2 (Cancel) when the user declined.
    int SaveWorkspace(const char* path = nullptr);
    void LoadWorkspace(const char* path);
    // Saves or closes what is open, then opens the workspace at path.
    void OpenWorkspace(const char* path);
    // False when the user cancelled and the workspace stays open.
    bool CloseWorkspace();
    // Before the frame closes: the open workspace is saved; false when the
    // user cancelled and the frame stays.
    bool SaveBeforeClose();
    // The main window's place in the settings target ("Ovanta"/"Main"), and
    // the frame moved to the stored one.
    void SaveMainPlace();
    void RestoreMainPlace();
    // The colour table from and to the settings target (the selection's
    // colours default to the system's).
    void LoadColors();
    void SaveColors();
    // What the frame's destruction saves: the option set into the profile,
    // or the closing time into the open workspace.
    void SaveOnDestroy();

    // The open workspace's file (empty when none) and its project files as
    // full paths, in list order.
    const std::string& WorkspacePath() const;
    std::vector<std::string> WorkspaceFiles() const;
    CProjectFiles& Project() { return project_; }
    // A project file that opens or closes.
    void TrackClosedProjectFile(COvantaDoc* doc, bool closing);
    // A document was saved, perhaps under another name: a project file
    // saved under a new one takes the new name into the project and keeps
    // the old one there as a closed file.
    void ProjectDocumentSaved(COvantaDoc* doc, const std::string& previousPath);

    // The folders of the option set: "DefaultDir" and "LastDir" entered,
    // each replaced when it cannot be (at start, and when settings or a
    // workspace load).
    void EnterDirectories(bool workspace);
    // The bars go where the option set's placement codes put them.
    void PlaceBarsAtStart();
    // [Bars]: the sizeable bars' places (side, row, sizes, floating place,
    // visibility) under key. Restoring puts bar there, shown when show is
    // set; false when nothing usable is stored. The stored visibility is
    // false also when nothing is stored.
    bool RestoreBarPlacement(winui::CControlBar* bar, const char* key, bool show);
    bool StoredBarVisible(const char* key);
    void SaveBarPlacements();
    // "Last opened Workspaces" is greyed in a menu while the list is empty.
    void UpdateRecentWorkspacePopup(HMENU menu);
    // The modal "Properties" of a document's file.
    void ShowFileProperties(COvantaDoc* doc);

private:
    void ApplyLoadedOptions(bool workspace);
    void CollectBarCodes(SettingsValues& o);
    // Everything the settings or a workspace keep, into the target.
    void SaveState(StateStore store);
    bool LeaveForWorkspace(bool askFirst, const char* question);
    void EnterWorkspace(const std::string& path);
    // Saves the workspace without asking first (the user has just asked
    // for it or confirmed what goes into it); SaveWorkspace's result.
    int SaveWorkspaceUnasked(const char* path);
    // The workspace file's sections that a save writes, into target.
    void WriteWorkspace(const std::string& target);
    // Tells the user of each file a write failed for since the failures
    // were cleared, and clears them; true when there was none.
    bool ReportFailedWrites();
    void WriteRecentWorkspaces();
    CRecentWorkspaceList* RecentWorkspaces();

    void OnWorkspaceOpen();
    void OnWorkspaceSave();
    void OnWorkspaceClose();
    void OnUpdateWorkspaceClose(winui::CCmdUI* ui);
    void OnRecentWorkspace(UINT id);
    void OnUpdateRecentWorkspace(winui::CCmdUI* ui);
    void OnProjectFiles();
    void OnUpdateProjectFiles(winui::CCmdUI* ui);

    CMainFrameBase& frame_;
    CWorkspaceHost& host_;
    ISettingsPlace& settings_;
    SettingsValues& options_;
    IDocumentRegistry& documents_;
    IRecentFileWriter& recentFiles_;
    IPrintSettings& printing_;
    CToolsController& tools_;
    CBrowserController& browser_;
    CProjectFiles project_;
    std::unique_ptr<CRecentWorkspaceList> m_pRecentWorkspaces;
    std::vector<IStatePart*> parts_;

    DECLARE_MESSAGE_MAP()
};
