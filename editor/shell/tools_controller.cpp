// The main frame's tools and output window: the tools tool bar, the output
// bar, the start of the current tool and its commands, and what the output
// panes need of the editor (CToolShell).
#include "editor/shell/tools_controller.h"
#include "editor/editctl/current_folder.h"
#include "editor/shell/bar_code.h"
#include "editor/shell/control_settings.h"
#include "editor/shell/document_navigator.h"

#include "editor/shell/frame_timers.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/status_sink.h"

#include "editor/tools/app_start_dlg.h"
#include "editor/tools/output_bar.h"
#include "editor/tools/tool_menu.h"
#include "editor/tools/tool_profile.h"
#include "editor/tools/tool_start.h"
#include "editor/tools/tool_shell.h"

#include "winui/cmdui.h"
#include "winui/msgbox.h"
#include "winui/profile.h"

#include <shellapi.h>

namespace {

// The question AskToStopRunningTool asks before it cancels the running tool.
const char running_text[] = "There exist already a running application.Hard termination may "
                            "cause unfreed ressources!\nTerminate anyway?";

// What the output panes need of the editor.
class CFrameToolShell : public CToolShell {
public:
    // Holds only references. The option set and the current tool are read on each call, so later
    // changes to them are seen. ToolShell creates this object once, and the controller owns it.
    CFrameToolShell(CToolsHost& host, IDocumentNavigator& navigator, ISettingsPlace& settings,
                    IDocumentRegistry& documents, const SettingsValues& options, const CCurrentTool& tool)
        : host_(host), navigator_(navigator), settings_(settings), documents_(documents), options_(options),
          tool_(tool)
    {
    }

    // Each document of the registry with its id and path name, in the registry's order.
    std::vector<Document> Documents() override
    {
        std::vector<Document> docs;
        for (COvantaDoc* doc : documents_.Documents())
            docs.push_back(Document{doc->Id(), doc->GetPathName()});
        return docs;
    }
    // An empty DocumentId when no editor view is active or the view has no document.
    DocumentId ActiveDocument() override
    {
        COvantaView* view = host_.ActiveOvantaView();
        COvantaDoc* doc = view ? view->GetOvantaDoc() : nullptr;
        return doc ? doc->Id() : DocumentId();
    }
    // The place goes to the frame's navigator; the place left in an editor
    // goes to the position history.
    bool ShowPlace(DocumentId document, const std::string& path, FilePlace at, int length) override
    {
        // A document id the registry no longer finds gives false without navigating; without an
        // id, the place is shown by path.
        DocumentPlace shown;
        if (document) {
            shown.document = documents_.Find(document);
            if (!shown.document)
                return false;
        } else {
            shown.path = path;
        }
        shown.at = at;
        shown.length = length;
        shown.record = true;
        return navigator_.ShowPlace(shown);
    }
    // The current tool's Compiler field is the format the output panes use to read its messages.
    std::string CurrentToolFormat() override { return tool_.Compiler; }
    std::string ExpandToolMacros(const std::string& text) override
    {
        // Without an active view, the text comes back unexpanded.
        std::string result;
        if (COvantaView* view = host_.ActiveOvantaView())
            view->ExpandToolMacros(text.c_str(), result);
        else
            result = text;
        return result;
    }
    std::string ProfilePath() override { return WritablePath(settings_, settings_.Target()); }
    // Derived from the current option set on each call, so option changes reach the output panes.
    ColorEditSettings ControlSettings() override { return EditorSettingsOf(options_).control; }

private:

    CToolsHost& host_;
    IDocumentNavigator& navigator_;
    ISettingsPlace& settings_;
    IDocumentRegistry& documents_;
    const SettingsValues& options_;
    const CCurrentTool& tool_;
};

} // namespace

BEGIN_MESSAGE_MAP(CToolsController, winui::CCmdTarget)
    ON_MESSAGE(WM_START_TOOL, &CToolsController::OnStartTool)
    ON_MESSAGE(WM_TOOL_FINISHED, &CToolsController::OnToolFinished)
    ON_COMMAND_RANGE(ID_TOOL_FIRST, ID_TOOL_LAST, &CToolsController::OnStartToolCommand)
    ON_COMMAND(ID_TOOL_SETTINGS, &CToolsController::OnToolSettings)
    ON_COMMAND(ID_ADD_TOOL, &CToolsController::OnAddTool)
    ON_UPDATE_COMMAND_UI(ID_ADD_TOOL, &CToolsController::OnUpdateAddTool)
    ON_COMMAND(ID_TOOL_CANCEL, &CToolsController::OnCancelTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_CANCEL, &CToolsController::OnUpdateCancelTool)
    ON_COMMAND(ID_TOOLS_BAR, &CToolsController::OnToolsBar)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_BAR, &CToolsController::OnUpdateToolsBar)
    ON_COMMAND(ID_VIEW_OUTPUT, &CToolsController::OnOutputBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, &CToolsController::OnUpdateOutputBar)
END_MESSAGE_MAP()

CToolsController::CToolsController(CMainFrameBase& frame, CToolsHost& host, IBarDocking& docking,
                                   IDocumentNavigator& navigator, IMacroPlayer& macros, ISettingsPlace& settings,
                                   SettingsValues& options, const ColorTable& colors, IDocumentRegistry& documents)
    : frame_(frame), host_(host), docking_(docking), navigator_(navigator), macros_(macros), settings_(settings),
      options_(options), colors_(colors), documents_(documents)
{
}

CToolsController::~CToolsController() = default;

// Created on first use and reused afterwards; the output bar is given this pointer when
// ToggleOutputBar creates it.
CToolShell* CToolsController::ToolShell()
{
    if (!m_pToolShell)
        m_pToolShell = std::make_unique<CFrameToolShell>(host_, navigator_, settings_, documents_, options_, m_currentTool);
    return m_pToolShell.get();
}

void CToolsController::CreateToolsBar()
{
    m_wndToolsBar.Create(&frame_);
    m_wndToolsBar.EnableDocking(winui::CBRS_ALIGN_ANY);
    // The bar reads and changes the controller's current tool through this pointer, and shortens
    // path names with ShortenPathName.
    m_wndToolsBar.m_pCurrentTool = &m_currentTool;
    m_wndToolsBar.m_pShorten = &ShortenPathName;
}

void CToolsController::LoadTools()
{
    // Before CreateToolsBar has made the bar's window, there is nothing to load.
    if (!m_wndToolsBar.m_hWnd)
        return;
    m_wndToolsBar.m_strDefaultDir = options_.defaultDir;
    // The option set holds "ExecBar" of the settings target, read with the
    // table's rules when the settings or the workspace were loaded.
    const int execBar = options_.execBar;
    // A side of 1 is passed to LoadTools as 0, and the bar is then docked left of the main tool
    // bar. The bar is docked there too when it floats or sits in no dock bar after loading.
    int side = BarSide(execBar);
    m_wndToolsBar.LoadTools(settings_.Target(), side == 1 ? 0 : side);
    if (side == 1 || m_wndToolsBar.IsFloating() || !CDockSite::DockBarOf(&m_wndToolsBar))
        docking_.DockControlBarLeftOf(&m_wndToolsBar, &host_.MainToolBar());
    // The bar belongs to the documents: it shows once one is open.
    frame_.ShowControlBar(&m_wndToolsBar, host_.OpenDocumentCount() > 0 && m_wndToolsBar.GetToolCount() > 0 && !BarHidden(execBar),
                   FALSE);
}

void CToolsController::FirstDocumentOpened()
{
    // Hidden by the user or hidden when the last document closed while the
    // user had hidden it: it stays so.
    if (m_wndToolsBar.m_hWnd && m_wndToolsBar.GetToolCount() > 0 && !(options_.execBar & (kBarHidden | kBarHeldHidden)) &&
        !m_wndToolsBar.IsVisible())
        frame_.ShowControlBar(&m_wndToolsBar, TRUE, FALSE);
}

void CToolsController::DropTools()
{
    // Used by LoadState before reloading, so the tools of the old target do not add up with the
    // new ones.
    if (m_wndToolsBar.m_hWnd)
        m_wndToolsBar.RemoveAllTools();
}

void CToolsController::LastDocumentClosed()
{
    if (m_wndToolsBar.m_hWnd) {
        // The whole value is replaced: 0 when the bar was visible, kBarHeldHidden when it was
        // hidden. FirstDocumentOpened reads this value later.
        options_.execBar = m_wndToolsBar.IsVisible() ? 0 : kBarHeldHidden;
        frame_.ShowControlBar(&m_wndToolsBar, FALSE, FALSE);
    }
    // A tool working on the documents is stopped with them; the output
    // window's height is kept for the next start.
    if (m_pOutputBar && m_pOutputBar->m_hWnd) {
        if (m_toolRunner.IsRunning())
            StopTool();
        WriteOutputHeight();
    }
}

void CToolsController::WriteOutputHeight()
{
    // The client height is written to outWndHeight through WriteOption, which updates the option
    // set as well. Callers first check that the output bar and its window exist.
    RECT r;
    m_pOutputBar->GetClientRect(&r);
    WriteOption(settings_, options_, &SettingsValues::outWndHeight, r.bottom);
}

void CToolsController::LoadState(StateStore)
{
    // The store is not looked at: the tools are always dropped and reloaded from the current
    // settings target.
    DropTools();
    LoadTools();
}

void CToolsController::SaveState(StateStore store)
{
    // For the settings store, the output height is saved along with the tools. Any other store
    // saves only the tools.
    if (store == StateStore::Settings) {
        SaveToolSettings();
        return;
    }
    if (m_wndToolsBar.m_hWnd)
        m_wndToolsBar.SaveTools(settings_.Target());
}

void CToolsController::SaveToolSettings()
{
    if (m_wndToolsBar.m_hWnd)
        m_wndToolsBar.SaveTools(settings_.Target());
    if (m_pOutputBar && m_pOutputBar->m_hWnd)
        WriteOutputHeight();
}

void CToolsController::StopTool()
{
    // Waits at most 1000 ms after the cancel; whether the run has ended by then is not checked.
    m_toolRunner.Cancel();
    m_toolRunner.Wait(1000);
}

void CToolsController::ToggleOutputBar()
{
    // The first call creates the bar, docks it at the bottom and uses a positive outWndHeight as
    // its docked height. If creation fails, m_pOutputBar stays empty and the next call tries
    // again. Later calls only toggle the bar's visibility.
    if (!m_pOutputBar) {
        auto bar = std::make_unique<COutputBar>(ToolShell(), &m_toolRunner);
        if (!bar->Create(&frame_, TRUE, host_.EditFont(), &colors_))
            return;
        const int height = options_.outWndHeight;
        if (height > 0)
            bar->m_sizeDockedHorz.cy = height;
        frame_.DockControlBar(bar.get(), winui::AFX_IDW_DOCKBAR_BOTTOM);
        m_pOutputBar = std::move(bar);
        // The place must track the bar before Restore can apply the stored position to it.
        outputPlace_.Track(m_pOutputBar.get());
        // Where the user left it last time.
        outputPlace_.Restore(true);
        frame_.RecalcLayout();
        return;
    }
    frame_.ShowControlBar(m_pOutputBar.get(), !m_pOutputBar->IsVisible(), FALSE);
}

void CToolsController::RestoreOutputBar()
{
    // An existing bar gets its stored place again. Without a bar, one is created only when the
    // stored place says it was visible.
    if (m_pOutputBar)
        outputPlace_.Restore(false);
    else if (outputPlace_.StoredVisible())
        ToggleOutputBar();
}

COutputBar* CToolsController::ShownOutputBar()
{
    // May still return null when the bar cannot be created.
    if (!m_pOutputBar || !m_pOutputBar->IsVisible())
        ToggleOutputBar();
    return m_pOutputBar.get();
}

bool CToolsController::AskToStopRunningTool()
{
    // No is the default button. Declining returns false and leaves the run alone. On yes, the run
    // is cancelled and the frame's tool_stop_timer is set to 2000 ms.
    if (winui::ShowMessageBox(frame_.m_hWnd, running_text, "Start Tool..",
                              MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return false;
    m_toolRunner.Cancel();
    ::SetTimer(frame_.m_hWnd, tool_stop_timer, 2000, nullptr);
    return true;
}

void CToolsController::StartTool()
{
    // Only a running tool that captures or redirects output blocks a new start; a run with neither
    // does not stop the new one.
    if (m_toolRunner.IsRunning() && (m_currentTool.RedirToFile || m_currentTool.CaptureOut)) {
        // The user starts the tool again once the old run has ended.
        AskToStopRunningTool();
        return;
    }
    COvantaView* view = host_.ActiveOvantaView();
    std::function<std::string(const std::string&)> expand;
    // Without an active view, expand stays empty and PrepareToolStart gets no expander.
    if (view)
        expand = [view](const std::string& text) {
            std::string result;
            view->ExpandToolMacros(text.c_str(), result);
            return result;
        };
    // Chooses the action from the current tool and from whether an MDI child window is active. The
    // cases below end there; shell open, capture and redirect go on.
    ToolStart start = PrepareToolStart(m_currentTool, frame_.MDIGetActive() != nullptr, expand);
    switch (start.action) {
    case ToolStartAction::kNothing:
        return;
    case ToolStartAction::kEditSettings:
        OnToolSettings();
        return;
    case ToolStartAction::kPlayMacro:
        macros_.PlayKeyboardMacro(start.program.c_str());
        return;
    case ToolStartAction::kTooLong:
        winui::ShowMessageBox(frame_.m_hWnd, "Application name is too long", "Start program",
                              MB_OK | MB_ICONSTOP);
        return;
    default:
        break;
    }
    // Only modified documents that have a path are saved; untitled ones are skipped.
    if (m_currentTool.SaveBeforeRun) {
        for (COvantaDoc* doc : documents_.Documents())
            if (doc->IsModified() && !doc->GetPathName().empty())
                doc->OnSaveDocument(doc->GetPathName().c_str());
    }
    // The folder changes before the shell open or the output run, so a relative program or file
    // name is found from AppDir.
    if (m_currentTool.ChangeDir)
        EnterFolder(m_currentTool.AppDir, FolderChange::kToolStarted);

    if (start.action == ToolStartAction::kShellOpen) {
        HINSTANCE r = ShellExecuteA(frame_.m_hWnd, "open", start.program.c_str(),
                                    start.parameters.empty() ? nullptr : start.parameters.c_str(),
                                    m_currentTool.AppDir.empty() ? nullptr
                                                                 : m_currentTool.AppDir.c_str(),
                                    SW_SHOW);
        // ShellExecute reports failure with a value of 32 or less.
        if (reinterpret_cast<INT_PTR>(r) <= 32)
            CToolRunner::ReportStartError(frame_.m_hWnd, start.program, GetLastError());
        return;
    }

    // A capture or redirect run needs the output pane; if the bar cannot be made, nothing starts.
    if (!m_pOutputBar || !m_pOutputBar->IsVisible())
        ToggleOutputBar();
    if (!m_pOutputBar)
        return;
    m_pOutputBar->ShowPane(kPaneOutput);
    COutputEdit& pane = m_pOutputBar->Pane(kPaneOutput);
    // The pane is cleared to the command line and two CRs before the run writes to it.
    pane.SetPaneText((start.commandLine + "\r\r").c_str());
    pane.m_nNextMessage = -1;
    // Relative names in the output are the start folder's.
    std::string base = start.startDir;
    // With no start folder, the current folder is both the base for relative names and the folder
    // the run starts in.
    if (base.empty())
        base = CurrentFolder();
    pane.m_strBaseDir = base;
    // kCapture captures the output, and any other action that reaches this point redirects it. The
    // run writes to the pane's window and notifies the frame's window.
    m_toolRunner.Start(start.action == ToolStartAction::kCapture ? CToolRunner::Mode::kCapture
                                                                 : CToolRunner::Mode::kRedirect,
                       start.program, start.commandLine, start.startDir, pane.m_hWnd, frame_.m_hWnd);
}

LRESULT CToolsController::OnStartTool(WPARAM, LPARAM)
{
    StartTool();
    return 0;
}

LRESULT CToolsController::OnToolFinished(WPARAM, LPARAM)
{
    // Nothing is done when a tool finishes; the message is only acknowledged.
    return 0;
}

void CToolsController::UpdateToolMenu(HMENU menu)
{
    UpdateStartToolMenu(menu, m_wndToolsBar.Tools(), m_toolRunner.IsRunning());
}

bool CToolsController::ToolRunning() const
{
    return m_toolRunner.IsRunning();
}

void CToolsController::OnStartToolCommand(UINT id)
{
    m_wndToolsBar.StartToolByCommand(id);
}

void CToolsController::OnToolSettings()
{
    // Fills the dialog from the current tool. shown keeps the values as shown so that edits to the
    // paths can be told apart afterwards.
    CAppStartDlg dlg(frame_.m_hWnd);
    dlg.m_tool.AppExe = m_currentTool.AppExe;
    dlg.m_tool.AppParms = m_currentTool.AppParms;
    dlg.m_tool.CaptureOut = m_currentTool.CaptureOut;
    dlg.m_tool.SaveBeforeRun = m_currentTool.SaveBeforeRun;
    dlg.m_tool.Compiler = m_currentTool.Compiler;
    dlg.m_tool.AppDir = m_currentTool.AppDir;
    dlg.m_tool.RedirToFile = m_currentTool.RedirToFile;
    dlg.m_tool.ChangeDir = m_currentTool.ChangeDir;
    dlg.m_strDefaultDir = options_.defaultDir;
    const CToolInfo shown = dlg.m_tool;
    if (dlg.DoModal() != IDOK)
        return;
    // The tool on the bar keeps what was chosen, so that its next start
    // does not bring the old values back; its paths change only where they
    // were edited (the current tool may hold their short form).
    if (CToolInfo* record = m_wndToolsBar.CurrentToolRecord()) {
        if (dlg.m_tool.AppExe != shown.AppExe)
            record->AppExe = dlg.m_tool.AppExe;
        if (dlg.m_tool.AppDir != shown.AppDir)
            record->AppDir = dlg.m_tool.AppDir;
        // The other fields are copied whether or not they changed.
        record->AppParms = dlg.m_tool.AppParms;
        record->CaptureOut = dlg.m_tool.CaptureOut;
        record->SaveBeforeRun = dlg.m_tool.SaveBeforeRun;
        record->Compiler = dlg.m_tool.Compiler;
        record->RedirToFile = dlg.m_tool.RedirToFile;
        record->ChangeDir = dlg.m_tool.ChangeDir;
    }
    m_currentTool.AppExe = dlg.m_tool.AppExe;
    m_currentTool.AppParms = dlg.m_tool.AppParms;
    m_currentTool.CaptureOut = dlg.m_tool.CaptureOut;
    m_currentTool.SaveBeforeRun = dlg.m_tool.SaveBeforeRun;
    m_currentTool.Compiler = dlg.m_tool.Compiler;
    m_currentTool.AppDir = dlg.m_tool.AppDir;
    m_currentTool.RedirToFile = dlg.m_tool.RedirToFile;
    m_currentTool.ChangeDir = dlg.m_tool.ChangeDir;
    // The current tool, with all the chosen values, is saved to the settings target's profile.
    CProfileToolStore store{winui::CProfile(settings_.Target())};
    SaveCurrentTool(store, m_currentTool);
}

void CToolsController::OnAddTool()
{
    CAppStartDlg dlg(frame_.m_hWnd);
    // A new tool starts with output captured, documents saved before the run, no redirection to a
    // file and a change to its folder.
    dlg.m_tool.CaptureOut = 1;
    dlg.m_tool.SaveBeforeRun = 1;
    dlg.m_tool.RedirToFile = 0;
    dlg.m_tool.ChangeDir = 1;
    dlg.m_strDefaultDir = options_.defaultDir;
    if (dlg.DoModal() != IDOK)
        return;
    // CommandId is set to 0 before the tool is handed to AddTool.
    dlg.m_tool.CommandId = 0;
    m_wndToolsBar.AddTool(dlg.m_tool);
}

void CToolsController::OnUpdateAddTool(winui::CCmdUI* ui)
{
    // Enabled while the bar holds fewer than kMaxTools tools.
    ui->Enable(m_wndToolsBar.GetToolCount() < kMaxTools);
}

void CToolsController::OnCancelTool()
{
    // Does nothing when no tool runs; otherwise the user is asked before the run is cancelled.
    if (m_toolRunner.IsRunning())
        AskToStopRunningTool();
}

void CToolsController::OnUpdateCancelTool(winui::CCmdUI* ui)
{
    ui->Enable(m_toolRunner.IsRunning());
}

void CToolsController::OnToolsBar()
{
    // Nothing happens before the bar's window exists.
    if (m_wndToolsBar.m_hWnd)
        frame_.ShowControlBar(&m_wndToolsBar, !m_wndToolsBar.IsVisible(), FALSE);
}

void CToolsController::OnUpdateToolsBar(winui::CCmdUI* ui)
{
    // The command is enabled only when the bar has tools; the check mark follows the bar's
    // visibility.
    ui->Enable(m_wndToolsBar.GetToolCount() > 0);
    ui->SetCheck(m_wndToolsBar.IsVisible() ? 1 : 0);
}

void CToolsController::OnOutputBar()
{
    ToggleOutputBar();
    // The host is told after the toggle, so it sees the bar's new state.
    host_.OutputBarToggled();
}

void CToolsController::OnUpdateOutputBar(winui::CCmdUI* ui)
{
    // Checked only when the bar exists and is visible.
    ui->SetCheck(m_pOutputBar && m_pOutputBar->IsVisible() ? 1 : 0);
}
