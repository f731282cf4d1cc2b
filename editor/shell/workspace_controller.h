// CWorkspaceController: the main frame's settings and workspaces. Loading
// and saving the settings or a workspace go through its one list of state
// parts (it holds the option set, the main window's place and the colour
// table among them); it writes and reads the workspace file's project
// files and open files, runs the workspace commands and the list of
// recently opened workspaces, "Administrate project.." and the file
// properties.
#pragma once

#include "editor/shell/color_table_part.h"
#include "editor/shell/file_identity.h"
#include "editor/shell/frame_bases.h"
#include "editor/shell/hand_over_receiver.h"
#include "editor/shell/main_place_part.h"
#include "editor/shell/option_set_part.h"
#include "editor/shell/project_files.h"
#include "editor/shell/state_part.h"
#include "editor/shell/workspace_host.h"

#include "winui/cmdtarget.h"

#include <memory>
#include <string>
#include <vector>

class COvantaDoc;
class CRecentWorkspaceList;
class IDocumentRegistry;
class IPrintSettings;
class IRecentFileWriter;
class ISettingsPlace;
struct ColorTable;
struct SettingsValues;

namespace winui {
class CCmdUI;
}

class CWorkspaceController : public winui::CCmdTarget, public IHandOverHost {
public:
    // The settings and workspaces are read from and written to the settings
    // place; the options are the set in force; a workspace opens and closes
    // the registry's documents and writes the recent-file list; the
    // settings keep the printer font; the frame's other parts are reached
    // through parts.
    CWorkspaceController(CMainFrameBase& frame, CWorkspaceHost& host, WorkspaceFrameParts parts,
                         ISettingsPlace& settings, SettingsValues& options, ColorTable& colors,
                         IDocumentRegistry& documents, IRecentFileWriter& recentFiles, IPrintSettings& printing);
    ~CWorkspaceController() override;

    // A part whose state the settings and workspaces keep. The parts load
    // in the order they were added and save in the reverse order: a part
    // listed before others is loaded before them and saved after them, so
    // the option set, which the later parts read when they load and put
    // their values into when they save, is listed before them. The order
    // of saving is the order of the sections in a new file.
    void AddStatePart(IStatePart& part);
    // The controller's own parts, for the frame's list.
    IStatePart& OptionSetPart() { return optionSet_; }
    IStatePart& MainPlacePart() { return mainPlace_; }
    IStatePart& ColorTablePart() { return colors_; }
    // Everything the settings keep from and to the settings target, or the
    // file at path for the one call.
    void LoadSettings(const char* path = nullptr);
    // False when the file could not be written: the user was told which.
    bool SaveSettings(const char* path = nullptr);
    // 1 when written, 0 when the file could not be written (the user was
    // told which), 7 (No) or 2 (Cancel) when the user declined.
    int SaveWorkspace(const char* path = nullptr);
    void LoadWorkspace(const char* path);
    // Saves or closes what is open, then opens the workspace at path.
    void OpenWorkspace(const char* path) override;
    // False when the user cancelled and the workspace stays open.
    bool CloseWorkspace() override;
    // False, with "Can't open this workspace!", for a workspace file that
    // is not there or cannot be read.
    bool WorkspaceOpens(const char* path) override;
    // Before the frame closes: the open workspace is saved; false when the
    // user cancelled and the frame stays.
    bool SaveBeforeClose();
    // What the frame's destruction saves: the settings into the profile,
    // or the closing time into the open workspace, and the recent lists
    // into the profile; the user is told when the profile could not be
    // written.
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

    // "Last opened Workspaces" is greyed in a menu while the list is empty.
    void UpdateRecentWorkspacePopup(HMENU menu);
    // The modal "Properties" of a document's file.
    void ShowFileProperties(COvantaDoc* doc);

private:
    // Everything the settings or a workspace keep, from and into the
    // settings place's target.
    void LoadParts(StateStore store);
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
    // The list of workspaces into the profile file; Save also tells the
    // user when the file could not be written.
    void WriteRecentWorkspaces();
    void SaveRecentWorkspaces();
    // The open workspace saved before it is left (closed, replaced, or the
    // program ends): as SaveWorkspace, except that a workspace that could
    // not be written is left only when the user says so (0), else 2.
    int SaveBeforeLeaving();
    // Whether a workspace file is there and can be read now.
    static bool WorkspaceReadable(const std::string& path);
    // [Project] "Savetime" into a workspace file that exists.
    static void StampSaveTime(const std::string& workspace);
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
    WorkspaceFrameParts frameParts_;
    ISettingsPlace& settings_;
    IDocumentRegistry& documents_;
    IRecentFileWriter& recentFiles_;
    SettingsValues& options_;
    ColorTable& colorTable_;
    // The project's names are one file as the document registry says.
    CStoredFileRule projectRule_;
    CProjectFiles project_;
    COptionSetPart optionSet_;
    CMainPlacePart mainPlace_;
    CColorTablePart colors_;
    std::unique_ptr<CRecentWorkspaceList> m_pRecentWorkspaces;
    std::vector<IStatePart*> parts_;

    DECLARE_MESSAGE_MAP()
};
