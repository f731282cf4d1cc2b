// The main frame's settings and workspaces: the list of state parts that
// load from and save to the settings target, the workspace file's writer
// and reader, the workspace commands, the list of recently opened
// workspaces, the closing of the frame while a workspace is open, the
// project's file list and the file properties.
#include "editor/shell/workspace_controller.h"
#include "editor/editctl/current_folder.h"

#include "editor/shell/file_dialogs_res.h"
#include "editor/shell/file_properties_dlg.h"
#include "editor/shell/frame_timers.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/frame_services.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/project_files_dlg.h"
#include "editor/shell/recent_workspaces.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"
#include "editor/shell/status_sink.h"
#include "editor/shell/workspace_file.h"

#include "editor/editctl/window/coloredit.h"
#include "editor/syntax/window/ncoloreditctrl.h"
#include "editor/syntax/syntax_template.h"
#include "editor/tools/output_bar.h"

#include "winui/cmdui.h"
#include "winui/commdlg.h"
#include "winui/msgbox.h"
#include "winui/profile.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <utility>

static const char workspace_filter[] = "Workspaces (*.wsp)|*.wsp|All Files (*.*)|*.*||";

namespace {

uint64_t file_time_value(const FILETIME& t)
{
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// The last-write time of a file that can be opened for reading.
bool last_write_time(const std::string& path, FILETIME& time, DWORD share)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileTime(h, nullptr, nullptr, &time) != FALSE;
    CloseHandle(h);
    return ok;
}

std::string full_path(const std::string& path)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full) : path;
}

std::string now_stamp()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FormatFileTime(now.dwLowDateTime, now.dwHighDateTime);
}

} // namespace

BEGIN_MESSAGE_MAP(CWorkspaceController, winui::CCmdTarget)
    ON_COMMAND(ID_WORKSPACE_OPEN, &CWorkspaceController::OnWorkspaceOpen)
    ON_COMMAND(ID_WORKSPACE_SAVE, &CWorkspaceController::OnWorkspaceSave)
    ON_COMMAND(ID_WORKSPACE_CLOSE, &CWorkspaceController::OnWorkspaceClose)
    ON_UPDATE_COMMAND_UI(ID_WORKSPACE_CLOSE, &CWorkspaceController::OnUpdateWorkspaceClose)
    ON_COMMAND_RANGE(ID_RECENT_WORKSPACE_FIRST, ID_RECENT_WORKSPACE_LAST, &CWorkspaceController::OnRecentWorkspace)
    ON_UPDATE_COMMAND_UI(ID_RECENT_WORKSPACE_FIRST, &CWorkspaceController::OnUpdateRecentWorkspace)
    ON_COMMAND(ID_PROJECT_FILES, &CWorkspaceController::OnProjectFiles)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_FILES, &CWorkspaceController::OnUpdateProjectFiles)
END_MESSAGE_MAP()

CWorkspaceController::CWorkspaceController(CMainFrameBase& frame, CWorkspaceHost& host, WorkspaceFrameParts parts,
                                           ISettingsPlace& settings, SettingsValues& options, ColorTable& colors,
                                           IDocumentRegistry& documents, IRecentFileWriter& recentFiles,
                                           IPrintSettings& printing)
    : frame_(frame), host_(host), frameParts_(parts), settings_(settings), documents_(documents),
      recentFiles_(recentFiles), options_(options), colorTable_(colors),
      projectRule_([this] { return WorkspaceDirectoryOf(WorkspacePath()); }),
      optionSet_(settings, options, colors, host, parts.bars, documents, printing),
      mainPlace_(frame, settings, host), colors_(settings, colors)
{
    project_.SetRule(projectRule_);
}

CWorkspaceController::~CWorkspaceController() = default;

// A project file that opens is no longer among the project's closed files;
// one that closes is again, so the functions bar keeps listing it.
void CWorkspaceController::TrackClosedProjectFile(COvantaDoc* doc, bool closing)
{
    if (WorkspacePath().empty() || !doc || doc->GetPathName().empty())
        return;
    project_.TrackClosed(MakeRelativePath(WorkspaceDirectoryOf(WorkspacePath()), doc->GetPathName()), closing);
}

void CWorkspaceController::ProjectDocumentSaved(COvantaDoc* doc, const std::string& previousPath)
{
    if (WorkspacePath().empty() || !doc || previousPath.empty() || doc->GetPathName().empty())
        return;
    const std::string dir = WorkspaceDirectoryOf(WorkspacePath());
    if (project_.Renamed(MakeRelativePath(dir, previousPath), MakeRelativePath(dir, doc->GetPathName())))
        frameParts_.events.WorkspaceFilesChanged();
}


const std::string& CWorkspaceController::WorkspacePath() const
{
    return settings_.WorkspacePath();
}

std::vector<std::string> CWorkspaceController::WorkspaceFiles() const
{
    std::vector<std::string> files;
    const std::string dir = WorkspaceDirectoryOf(WorkspacePath());
    for (const std::string& f : project_.Files())
        files.push_back(ExpandStoredPath(dir, f));
    return files;
}

void CWorkspaceController::AddStatePart(IStatePart& part)
{
    parts_.push_back(&part);
}

// Everything the settings or a workspace hold, by the one list: the parts
// save in the reverse order of their loading.
void CWorkspaceController::SaveState(StateStore store)
{
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part)
        (*part)->SaveState(store);
}

void CWorkspaceController::LoadParts(StateStore store)
{
    for (IStatePart* part : parts_)
        part->LoadState(store);
}

void CWorkspaceController::LoadSettings(const char* path)
{
    OptionalSettingsTarget target;
    TargetFor(target, settings_, path);
    LoadParts(StateStore::Settings);
    target.reset();
    frame_.RecalcLayout();
}

bool CWorkspaceController::SaveSettings(const char* path)
{
    settings_.ClearFailedWrites();
    {
        OptionalSettingsTarget target;
        TargetFor(target, settings_, path);
        SaveState(StateStore::Settings);
    }
    return ReportFailedWrites();
}

bool CWorkspaceController::ReportFailedWrites()
{
    for (const std::string& file : settings_.FailedWrites()) {
        const std::string text = (file == settings_.ProfilePath() ? "The settings could not be written to:\n"
                                                                  : "The workspace could not be written to:\n") +
                                 file;
        winui::ShowMessageBox(frame_.m_hWnd, text.c_str(), "Ovanta", MB_OK | MB_ICONEXCLAMATION);
    }
    const bool written = settings_.FailedWrites().empty();
    settings_.ClearFailedWrites();
    return written;
}

// --- the workspace file --------------------------------------------------------------

int CWorkspaceController::SaveWorkspace(const char* path)
{
    if (settings_.WorkspaceSaveMode() == 2)
        return 7;
    if (settings_.WorkspaceSaveMode() == 0) {
        int answer = winui::ShowMessageBox(frame_.m_hWnd, "Save the current Workspace?", "Close Workspace",
                                           MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST);
        if (answer == IDNO)
            return 7;
        if (answer != IDYES)
            return 2;
    }
    // The named file, else the open workspace.
    const std::string target = path ? std::string(path) : settings_.WorkspacePath();
    if (target.empty())
        return 7;
    settings_.ClearFailedWrites();
    WriteWorkspace(target);
    return ReportFailedWrites() ? 1 : 0;
}

void CWorkspaceController::WriteWorkspace(const std::string& target)
{
    ScopedSettingsTarget scoped(settings_, target);
    const std::string dir = WorkspaceDirectoryOf(target);

    SaveState(StateStore::Workspace);

    settings_.WriteString("OpenFiles", nullptr, nullptr);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, target.c_str());

    bool maximized = false;
    if (COvantaDoc* active = frameParts_.windows.ActiveDocument(maximized)) {
        std::string stored = MakeRelativePath(dir, active->GetPathName());
        if (!active->GetPathName().empty() && project_.Contains(stored))
            settings_.WriteString("OpenFiles", "ActFile", FormatActFile(stored, maximized).c_str());
    }
    int number = 0;
    std::vector<std::string> written;
    for (COvantaDoc* doc : documents_.Documents()) {
        const std::string& docPath = doc->GetPathName();
        std::string stored = MakeRelativePath(dir, docPath);
        if (docPath.empty() || !project_.Contains(stored))
            continue;
        FILETIME time{0, 0};
        if (!last_write_time(docPath, time, 0))
            continue;
        DocumentWindowPlace place;
        if (!frameParts_.windows.GetDocumentPlace(doc, place))
            continue;
        OpenFileEntry e;
        e.path = stored;
        e.topLine = place.topLine;
        e.caret = place.caret;
        e.timeLow = time.dwLowDateTime;
        e.timeHigh = time.dwHighDateTime;
        e.state = place.state;
        e.plain = true;
        char key[16];
        std::snprintf(key, sizeof key, "File%d", ++number);
        settings_.WriteString("OpenFiles", key, FormatOpenFileEntry(e).c_str());
        written.push_back(stored);
    }

    // Every project file that is not among the open ones is a closed one,
    // also one whose document could not be read now.
    settings_.WriteString("ClosedFiles", nullptr, nullptr);
    number = 0;
    for (const std::string& closed : ClosedFilesToWrite(project_.Closed(), project_.Files(), written, project_.Rule())) {
        char key[16];
        std::snprintf(key, sizeof key, "File%d", ++number);
        settings_.WriteString("ClosedFiles", key, closed.c_str());
    }
}

void CWorkspaceController::LoadWorkspace(const char* path)
{
    if (!path)
        return;
    ScopedSettingsTarget scoped(settings_, path);
    const std::string dir = WorkspaceDirectoryOf(path);
    winui::CProfile& profile = settings_.Profile();

    // Everything the workspace keeps, before its files open.
    LoadParts(StateStore::Workspace);

    uint32_t low = 0, high = 0;
    const bool haveSaveTime = ParseFileTime(profile.GetString("Project", "SaveTime", ""), low, high);
    const uint64_t saveTime = (static_cast<uint64_t>(high) << 32) | low;

    // [ClosedFiles] in the order of the file, so that saving writes them
    // back the same way.
    project_.Closed().clear();
    for (int i = 1;; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%d", i);
        std::string value = profile.GetString("ClosedFiles", key, "");
        if (value.empty())
            break;
        project_.Closed().push_back(value);
        project_.Add(value);
    }
    if (!project_.Closed().empty())
        host_.ProjectFilesListed();

    for (int i = 1;; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%d", i);
        std::string value = profile.GetString("OpenFiles", key, "");
        if (value.empty())
            break;
        OpenFileEntry e = ParseOpenFileEntry(value);
        if (e.path.empty())
            continue;
        const std::string file = ExpandStoredPath(dir, e.path);
        if (e.bare) {
            documents_.OpenDocumentFile(file.c_str());
            continue;
        }
        std::string stored = MakeRelativePath(dir, file);
        project_.Add(stored);
        auto* doc = dynamic_cast<COvantaDoc*>(documents_.OpenDocumentFile(file.c_str()));
        if (!doc) {
            // A project file that does not open now stays in the project
            // as a closed one.
            project_.TrackClosed(stored, true);
            continue;
        }
        FILETIME time{0, 0};
        const bool haveFileTime = last_write_time(file, time, FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (RestoresPosition(haveSaveTime, saveTime, haveFileTime, file_time_value(time))) {
            frameParts_.windows.RestoreDocumentPlace(doc, e.topLine < 0 ? 0 : e.topLine, e.caret < 0 ? 0 : e.caret,
                                                     e.plain);
            frameParts_.events.RestoreBookmarks(doc);
        }
        if (e.fields == 5 && e.state == 'm')
            frameParts_.windows.MinimizeDocument(doc);
    }

    std::string active;
    char state = 0;
    ParseActFile(profile.GetString("OpenFiles", "ActFile", ""), active, state);
    if (!active.empty()) {
        active = ExpandStoredPath(dir, active);
        if (COvantaDoc* doc = documents_.FindFile(active))
            frameParts_.windows.ActivateDocument(doc, state == 'M');
        EnterFolder(DirectoryOf(active), FolderChange::kWorkspaceOpened);
    }
    frameParts_.events.WorkspaceFilesChanged();
    frame_.RecalcLayout();
}

// --- the workspace commands ------------------------------------------------------------

void CWorkspaceController::WriteRecentWorkspaces()
{
    if (!m_pRecentWorkspaces)
        return;
    ScopedSettingsTarget profile(settings_, settings_.ProfilePath());
    m_pRecentWorkspaces->WriteList(settings_.Profile());
}

void CWorkspaceController::SaveRecentWorkspaces()
{
    settings_.ClearFailedWrites();
    WriteRecentWorkspaces();
    ReportFailedWrites();
}

CRecentWorkspaceList* CWorkspaceController::RecentWorkspaces()
{
    if (!m_pRecentWorkspaces) {
        m_pRecentWorkspaces = std::make_unique<CRecentWorkspaceList>(settings_);
        m_pRecentWorkspaces->ReadList(winui::CProfile(settings_.ProfilePath()));
    }
    return m_pRecentWorkspaces.get();
}

// Saves what the current state needs before another workspace comes:
// false when the user cancelled.
bool CWorkspaceController::LeaveForWorkspace(bool askFirst, const char* question)
{
    if (documents_.Documents().empty()) {
        project_.Files().clear();
        project_.Closed().clear();
        return true;
    }
    int answer = IDNO;
    if (askFirst)
        answer = winui::ShowMessageBox(frame_.m_hWnd, question, "Load Workspace",
                                       MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
    if (!settings_.WorkspacePath().empty()) {
        if (SaveBeforeLeaving() == 2)
            return false;
        SaveRecentWorkspaces();
    } else {
        // The settings and the list of workspaces go to the same file: one
        // report when it cannot be written.
        settings_.ClearFailedWrites();
        SaveState(StateStore::Settings);
        WriteRecentWorkspaces();
        ReportFailedWrites();
    }
    if (!askFirst)
        answer = winui::ShowMessageBox(frame_.m_hWnd, question, "Load Workspace",
                                       MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
    // The lists go only once the documents have gone: Cancel at a document's
    // save question keeps the open workspace whole, and its next save
    // writes the files it had.
    if (answer == IDYES) {
        if (!documents_.SaveAllModified())
            return false;
        documents_.CloseAllDocuments(false);
    }
    project_.Files().clear();
    project_.Closed().clear();
    settings_.WriteString("Project", "Savetime", now_stamp().c_str());
    return true;
}

void CWorkspaceController::EnterWorkspace(const std::string& path)
{
    frameParts_.events.RecordPositions(false);
    // Reads and writes go to the workspace while it is open.
    settings_.SetWorkspacePath(path);
    LoadWorkspace(path.c_str());
    frameParts_.events.RecordPositions(true);
}

void CWorkspaceController::OpenWorkspace(const char* path)
{
    if (!path || !*path)
        return;
    // The profile functions take a name without a folder from the system's
    // folder: a workspace named on the command line is made full first.
    const std::string full = full_path(path);
    // A workspace that is not there, or cannot be read, would open as an
    // empty one under its name and be written over at closing: what is open
    // stays as it is.
    if (!WorkspaceOpens(full.c_str()))
        return;
    if (!LeaveForWorkspace(true, "Close all open documents?"))
        return;
    EnterWorkspace(full);
    if (CRecentWorkspaceList* recent = RecentWorkspaces()) {
        recent->Add(full.c_str());
        SaveRecentWorkspaces();
    }
}

void CWorkspaceController::OnWorkspaceOpen()
{
    winui::CFileDialog dlg(true, nullptr, settings_.WorkspacePath().c_str(), OFN_HIDEREADONLY,
                           workspace_filter, frame_.m_hWnd);
    dlg.SetInitialDir(options_.defaultDir);
    if (dlg.DoModal() != IDOK)
        return;
    OpenWorkspace(dlg.GetPathName().c_str());
    frameParts_.status.ShowProgress(false);
}

void CWorkspaceController::OnWorkspaceSave()
{
    winui::CFileDialog dlg(false, nullptr, settings_.WorkspacePath().c_str(),
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, workspace_filter, frame_.m_hWnd);
    dlg.SetInitialDir(options_.defaultDir);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = WithWorkspaceExtension(full_path(dlg.GetPathName()));
    const std::string previous = settings_.WorkspacePath();
    const CProjectFiles before = project_;
    // The project's names are stored relative to the workspace's folder:
    // saved in another folder, they are made relative to that one.
    if (!previous.empty())
        project_.Rebase(WorkspaceDirectoryOf(previous), WorkspaceDirectoryOf(path));
    settings_.SetWorkspacePath(path);
    // A new workspace is made of the documents that are open.
    if (previous.empty() && project_.Files().empty()) {
        const std::string dir = WorkspaceDirectoryOf(path);
        for (COvantaDoc* doc : documents_.Documents())
            if (!doc->GetPathName().empty())
                project_.Files().push_back(MakeRelativePath(dir, doc->GetPathName()));
    }
    if (SaveWorkspaceUnasked(nullptr) != 1) {
        // Not written (the user was told): what was open stays open.
        project_ = before;
        settings_.SetWorkspacePath(previous);
        return;
    }
    if (CRecentWorkspaceList* recent = RecentWorkspaces()) {
        recent->Add(path.c_str());
        SaveRecentWorkspaces();
    }
    frameParts_.events.WorkspaceFilesChanged();
}

bool CWorkspaceController::CloseWorkspace()
{
    if (settings_.WorkspacePath().empty())
        return true;
    const std::string workspace = settings_.WorkspacePath();
    if (SaveBeforeLeaving() == 2)
        return false;
    int answer = documents_.Documents().empty()
                     ? IDYES
                     : winui::ShowMessageBox(frame_.m_hWnd, "Close all open Documents?", "Close Workspace",
                                             MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST);
    // Cancel keeps the workspace open with its documents and its settings.
    if (answer == IDYES && !documents_.SaveAllModified())
        answer = IDCANCEL;
    if (answer != IDYES && answer != IDNO)
        return false;

    settings_.ClearFailedWrites();
    {
        // Everything the profile keeps comes back (the workspace is still
        // the open one while it loads, so that nothing is written to it).
        ScopedSettingsTarget profile(settings_, settings_.ProfilePath());
        recentFiles_.WriteRecentFileList();
        if (answer == IDYES)
            documents_.CloseAllDocuments(false);
        LoadSettings();
        // The background of the active syntax template, when it has one of
        // its own.
        std::string syntax = options_.activeSyntax.empty() ? "C/C++" : options_.activeSyntax;
        ApplyBackColor(colorTable_, options_, settings_.Profile().GetInt(syntax.c_str(), "BackColor", -1));
        if (answer == IDYES) {
            // The project's tools bar and symbols go with its documents.
            frameParts_.events.ProjectClosed();
            project_.Closed().clear();
        } else {
            documents_.UpdateAllDocuments(kHintFont);
            documents_.UpdateAllDocuments(kHintRecolour);
            documents_.UpdateAllDocuments(kHintLayout);
        }
    }
    {
        // The workspace keeps its own recent files and the closing time.
        ScopedSettingsTarget closing(settings_, workspace);
        frameParts_.events.RecordPositions(true);
        recentFiles_.WriteRecentFileList();
        StampSaveTime(workspace);
    }
    ReportFailedWrites();

    settings_.SetWorkspacePath(std::string());
    project_.Files().clear();
    project_.Closed().clear();
    frameParts_.events.WorkspaceFilesChanged();
    frame_.RecalcLayout();
    return true;
}

void CWorkspaceController::OnWorkspaceClose()
{
    CloseWorkspace();
}

void CWorkspaceController::OnUpdateWorkspaceClose(winui::CCmdUI* ui)
{
    ui->Enable(!WorkspacePath().empty());
}

void CWorkspaceController::OnRecentWorkspace(UINT id)
{
    CRecentWorkspaceList* recent = RecentWorkspaces();
    if (!recent)
        return;
    int n = static_cast<int>(id - ID_RECENT_WORKSPACE_FIRST);
    if (n < 0 || n >= recent->GetCount())
        return;
    const std::string path = (*recent)[n];
    if (!WorkspaceReadable(path)) {
        winui::ShowMessageBox(frame_.m_hWnd, "Can't open this workspace!", "Open workspace", MB_OK | MB_ICONSTOP);
        // A file that is there but held by another program stays listed.
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            recent->Remove(n);
            SaveRecentWorkspaces();
        }
        return;
    }
    recent->Add(path.c_str());
    if (!LeaveForWorkspace(false, "Close all open documents before?"))
        return;
    SaveRecentWorkspaces();
    EnterWorkspace(path);
    frameParts_.status.ShowProgress(false);
}

void CWorkspaceController::OnUpdateRecentWorkspace(winui::CCmdUI* ui)
{
    if (CRecentWorkspaceList* recent = RecentWorkspaces())
        recent->UpdateMenu(ui);
}

void CWorkspaceController::UpdateRecentWorkspacePopup(HMENU menu)
{
    if (CRecentWorkspaceList* recent = RecentWorkspaces())
        recent->UpdatePopupEntry(menu);
}

bool CWorkspaceController::SaveBeforeClose()
{
    return settings_.WorkspacePath().empty() || SaveBeforeLeaving() != 2;
}

int CWorkspaceController::SaveBeforeLeaving()
{
    const int result = SaveWorkspace();
    if (result != 0)
        return result;
    // Not written (the user was told which file): leaving now would lose
    // what the workspace holds.
    const int answer = winui::ShowMessageBox(
        frame_.m_hWnd,
        "The workspace was not saved. Leave it anyway?\n"
        "No keeps it open, so that \"Save Workspace\" can save it under another name.",
        "Ovanta", MB_YESNO | MB_ICONEXCLAMATION | MB_TOPMOST);
    return answer == IDYES ? 0 : 2;
}

bool CWorkspaceController::WorkspaceOpens(const char* path)
{
    if (path && WorkspaceReadable(full_path(path)))
        return true;
    winui::ShowMessageBox(frame_.m_hWnd, "Can't open this workspace!", "Open workspace", MB_OK | MB_ICONSTOP);
    return false;
}

bool CWorkspaceController::WorkspaceReadable(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           winui::CProfile::Readable(path);
}

void CWorkspaceController::StampSaveTime(const std::string& workspace)
{
    // Only into a workspace that is there: the stamp alone must not make a
    // file the user never saved.
    if (GetFileAttributesA(workspace.c_str()) != INVALID_FILE_ATTRIBUTES)
        WritePrivateProfileStringA("Project", "Savetime", now_stamp().c_str(), workspace.c_str());
}

void CWorkspaceController::SaveOnDestroy()
{
    // Everything that goes into the profile file now, with one report when
    // it cannot be written: the list of workspaces, the settings (without
    // a workspace) and the recent files.
    settings_.ClearFailedWrites();
    WriteRecentWorkspaces();
    if (!settings_.WorkspacePath().empty())
        StampSaveTime(settings_.WorkspacePath());
    {
        ScopedSettingsTarget profile(settings_, settings_.ProfilePath());
        if (settings_.WorkspacePath().empty())
            SaveState(StateStore::Settings);
        recentFiles_.WriteRecentFileList();
    }
    ReportFailedWrites();
}

void CWorkspaceController::OnProjectFiles()
{
    if (WorkspacePath().empty())
        return;
    const std::string workspace = WorkspacePath();
    CProjectFilesDlg dlg(project_.Files(), project_.Closed(), workspace, frame_.m_hWnd, project_.Rule());
    for (COvantaDoc* doc : documents_.Documents())
        dlg.m_openPaths.push_back(doc->GetPathName());
    dlg.m_strInitialDir = options_.defaultDir;
    IWorkspaceEvents& events = frameParts_.events;
    dlg.m_onClosedFileAdded = [&events](const std::string& stored) { events.ClosedFileAdded(stored); };
    if (dlg.DoModal() != IDOK)
        return;
    // Written without the question: the user has just confirmed the list.
    SaveWorkspaceUnasked(workspace.c_str());
    frameParts_.events.WorkspaceFilesChanged();
}

void CWorkspaceController::OnUpdateProjectFiles(winui::CCmdUI* ui)
{
    ui->Enable(!WorkspacePath().empty());
}

void CWorkspaceController::ShowFileProperties(COvantaDoc* doc)
{
    COvantaView* view = doc ? doc->FirstView() : nullptr;
    if (!view)
        return;
    FilePropertiesSource source;
    source.path = doc->GetPathName();
    source.textLength = doc->State().length;
    source.lineCount = static_cast<int>(doc->State().lineCount);
    source.unixFormat = doc->State().unixFormat != 0;
    source.countLinesOfCode = [view] { return view->Editor().CountLinesOfCode(); };
    // Editors that know the file as it is now take the times the dialog
    // sets as known: the change is the user's own, not one from outside.
    std::vector<CColorEditCore*> current;
    for (winui::CView* v : doc->GetViews()) {
        auto* ovantaView = dynamic_cast<COvantaView*>(v);
        if (ovantaView && ovantaView->Editor().Core().FileStatusCurrent())
            current.push_back(&ovantaView->Editor().Core());
    }
    CFilePropertiesDlg dlg(std::move(source), frame_.m_hWnd);
    dlg.DoModal();
    if (dlg.TimesSet())
        for (CColorEditCore* core : current)
            core->RefreshFileStatus();
}

int CWorkspaceController::SaveWorkspaceUnasked(const char* path)
{
    const int mode = settings_.WorkspaceSaveMode();
    settings_.SetWorkspaceSaveMode(1);
    const int result = SaveWorkspace(path);
    settings_.SetWorkspaceSaveMode(mode);
    return result;
}
