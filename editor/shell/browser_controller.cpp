// The main frame's source browser: the functions bar and its commands,
// automatic browsing and its start request, the browser's status texts,
// the tag search configuration with section "TagConfig" and the project
// reference.
#include "editor/shell/browser_controller.h"
#include "editor/editctl/current_folder.h"
#include "editor/shell/bar_code.h"
#include "editor/shell/document_navigator.h"

#include "editor/shell/editorstatusbar.h"
#include "editor/shell/project_files.h"
#include "editor/shell/status_sink.h"
#include "editor/shell/workspace_file.h"

#include "editor/shell/ovanta_editor_shell.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"

#include "editor/browser/auto_search_dlg.h"
#include "editor/browser/function_bar.h"
#include "editor/browser/project_html_dlg.h"
#include "editor/browser/project_reference.h"
#include "editor/browser/tag_file.h"
#include "editor/tools/output_bar.h"
#include "editor/editctl/text_store.h"
#include "editor/syntax/plain_lex.h"

#include "winui/cmdui.h"
#include "winui/msgbox.h"

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const char tag_section[] = "TagConfig";

COvantaView* first_view(COvantaDoc* doc)
{
    return doc ? doc->FirstView() : nullptr;
}

// What the functions bar needs of the editor: the bar's ids are turned into
// documents here, through the registry, each time one is used.
class CFrameBrowserShell : public CBrowserShell {
public:
    CFrameBrowserShell(CMainFrameBase& frame, CBrowserHost& host, IDocumentNavigator& navigator,
                       ISettingsPlace& settings, SettingsValues& options,
                       IDocumentRegistry& documents, CProjectFiles& project)
        : frame_(frame), host_(host), navigator_(navigator), settings_(settings), options_(options),
          documents_(documents), project_(project)
    {
    }

    std::vector<DocumentId> Documents() override
    {
        std::vector<DocumentId> ids;
        for (COvantaDoc* doc : documents_.Documents())
            ids.push_back(doc->Id());
        return ids;
    }
    std::string DocumentPath(DocumentId id) override
    {
        COvantaDoc* doc = documents_.Find(id);
        return doc ? doc->GetPathName() : std::string();
    }
    std::string DocumentTitle(DocumentId id) override
    {
        COvantaDoc* doc = documents_.Find(id);
        return doc ? doc->GetTitle() : std::string();
    }
    void DocumentText(DocumentId id, std::string& copy) override
    {
        copy.clear();
        COvantaView* view = first_view(documents_.Find(id));
        if (!view || !view->Editor().m_hWnd)
            return;
        // The text's own characters, piece by piece as they are stored (not
        // made contiguous for a copy): no soft breaks and no tab fill, which
        // are the view's layout, not the text's; the scans would read them
        // into names and texts, and lines do not count them.
        const CPlainText plain = view->Editor().Core().Plain();
        const size_t size = static_cast<size_t>(plain.Length());
        // Room for the text to grow a little before the next copy, its
        // pages brought in by one call (a fresh page costs a fault each
        // where the copy writes it first, a large text tens of thousands).
        if (copy.capacity() < size) {
            copy.reserve(size + size / 8);
            CTextStore::Prefault(reinterpret_cast<uint8_t*>(copy.data()), size);
        }
        plain.Runs(PlainPos(0), plain.End(), [&](const uint8_t* bytes, int n, PlainPos) {
            copy.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
            return true;
        });
    }
    std::optional<TextChangeSpan> DocumentChange(DocumentId id, std::string* changed) override
    {
        if (changed)
            changed->clear();
        COvantaView* view = first_view(documents_.Find(id));
        CTextDocument* document = view && view->Editor().m_hWnd ? view->Editor().Core().Document() : nullptr;
        if (!document)
            return std::nullopt;
        const CPlainText plain = view->Editor().Core().Plain();
        std::optional<TextChangeSpan> span =
            document->Part<CTextChangeWatch>().Take(static_cast<size_t>(plain.Length()));
        // Only what the span holds now is copied, not the text around it.
        if (span && changed)
            plain.Runs(PlainPos(static_cast<int>(span->start)), PlainPos(static_cast<int>(span->nowLength - span->tail)),
                       [&](const uint8_t* bytes, int n, PlainPos) {
                           changed->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
                           return true;
                       });
        return span;
    }
    CLexRuns DocumentClasses(DocumentId id, size_t atLeast) override
    {
        COvantaView* view = first_view(documents_.Find(id));
        if (!view || !view->Editor().m_hWnd)
            return CLexRuns();
        const CColorEditCore& core = view->Editor().Core();
        CTextLex* lex = DocumentLex(core);
        const size_t most = static_cast<size_t>(INT_MAX);
        return lex ? lex->Known(core, static_cast<int>(std::min(atLeast, most))) : CLexRuns();
    }
    void ShowDocumentLine(DocumentId id, std::optional<FileLine> line) override
    {
        DocumentPlace place;
        place.document = documents_.Find(id);
        if (!place.document)
            return;
        if (line)
            place.at = FilePlace{*line, 0};
        place.record = true;
        navigator_.ShowPlace(place);
    }
    bool OpenFile(const std::string& path) override
    {
        return navigator_.OpenDocument(path) != nullptr;
    }
    void CloseDocument(DocumentId id) override
    {
        COvantaDoc* doc = documents_.Find(id);
        if (doc && doc->SaveModified())
            doc->OnCloseDocument();
    }
    void SetDocumentReadOnly(DocumentId id, bool readOnly) override
    {
        COvantaView* view = first_view(documents_.Find(id));
        if (view && view->Editor().m_hWnd)
            view->Editor().SetReadOnly(readOnly ? 1 : 0);
    }
    // The open workspace's project: its files in stored form and those of
    // them that are not open.
    std::string WorkspacePath() override { return settings_.WorkspacePath(); }
    std::vector<std::string> ProjectFiles() override { return project_.Files(); }
    std::vector<std::string> UnopenedProjectFiles() override { return project_.Closed(); }
    std::string ProjectRelativePath(const std::string& path) override
    {
        return MakeRelativePath(WorkspaceDirectoryOf(settings_.WorkspacePath()), path);
    }
    void AddProjectFile(const std::string& rel) override { project_.Add(rel); }
    void RemoveProjectFile(const std::string& rel) override { project_.Remove(rel); }
    void ForgetUnopenedProjectFile(const std::string& rel) override { project_.ForgetClosed(rel); }
    bool ShowFilesInTree() override { return options_.showFilesInTree != 0; }
    void SetShowFilesInTree(bool on) override
    {
        WriteOption(settings_, options_, &SettingsValues::showFilesInTree, on ? 1 : 0);
    }

private:
    CMainFrameBase& frame_;
    CBrowserHost& host_;
    IDocumentNavigator& navigator_;
    ISettingsPlace& settings_;
    SettingsValues& options_;
    IDocumentRegistry& documents_;
    CProjectFiles& project_;
};

// Section "TagConfig" of the settings place's target.
class CPlaceTagSettings : public CTagSettings {
public:
    explicit CPlaceTagSettings(ISettingsPlace& settings) : settings_(settings) {}
    std::string Get(const std::string& key, const std::string& def) const override
    {
        return settings_.Profile().GetString(tag_section, key.c_str(), def.c_str());
    }
    bool Write(const std::string& key, const std::string& value) override
    {
        return settings_.WriteString(tag_section, key.c_str(), value.c_str()) != FALSE;
    }
    bool DeleteSection() override { return settings_.WriteString(tag_section, nullptr, nullptr) != FALSE; }

private:
    ISettingsPlace& settings_;
};

FunctionListMode mode_of_command(UINT id)
{
    return id == ID_VERILOG_FUNCTION_LIST ? FunctionListMode::kVerilog
           : id == ID_PERL_FUNCTION_LIST  ? FunctionListMode::kPerl
                                          : FunctionListMode::kC;
}

} // namespace

BEGIN_MESSAGE_MAP(CBrowserController, winui::CCmdTarget)
    ON_COMMAND_RANGE(ID_FUNCTION_LIST, ID_FUNCTION_LIST, &CBrowserController::OnFunctionListCommand)
    ON_COMMAND_RANGE(ID_VERILOG_FUNCTION_LIST, ID_VERILOG_FUNCTION_LIST, &CBrowserController::OnFunctionListCommand)
    ON_COMMAND_RANGE(ID_PERL_FUNCTION_LIST, ID_PERL_FUNCTION_LIST, &CBrowserController::OnFunctionListCommand)
    ON_UPDATE_COMMAND_UI(ID_FUNCTION_LIST, &CBrowserController::OnUpdateFunctionListCommand)
    ON_UPDATE_COMMAND_UI(ID_VERILOG_FUNCTION_LIST, &CBrowserController::OnUpdateFunctionListCommand)
    ON_UPDATE_COMMAND_UI(ID_PERL_FUNCTION_LIST, &CBrowserController::OnUpdateFunctionListCommand)
    ON_COMMAND(ID_AUTO_SEARCH, &CBrowserController::OnAutoSearch)
    ON_UPDATE_COMMAND_UI(ID_AUTO_SEARCH, &CBrowserController::OnUpdateAutoSearch)
    ON_COMMAND(ID_AUTOSEARCH_CONFIG, &CBrowserController::OnAutoSearchConfig)
    ON_COMMAND(ID_HTML_PROJECT, &CBrowserController::OnProjectReference)
    ON_MESSAGE(WM_OP_HTML_REFERENCE, &CBrowserController::OnHtmlReferenceMessage)
    ON_MESSAGE(WM_BROWSER_REQUEST, &CBrowserController::OnBrowserRequest)
    ON_MESSAGE(WM_BROWSER_STATUS, &CBrowserController::OnBrowserStatus)
    ON_MESSAGE(WM_FUNCTION_UPDATE_DOCUMENT, &CBrowserController::OnFunctionUpdateDocument)
END_MESSAGE_MAP()

CBrowserController::CBrowserController(CMainFrameBase& frame, CBrowserHost& host, IBarDocking& docking,
                                       IDocumentNavigator& navigator, IStatusSink& status,
                                       ISettingsPlace& settings, SettingsValues& options, IDocumentRegistry& documents,
                                       CProjectFiles& project)
    : frame_(frame), host_(host), docking_(docking), navigator_(navigator), status_(status), settings_(settings),
      options_(options), documents_(documents), project_(project)
{
}

CBrowserController::~CBrowserController() = default;

void CBrowserController::StopBrowser()
{
    if (m_pFunctionBar)
        m_pFunctionBar->Browser().Stop();
}

void CBrowserController::ClearSymbols()
{
    if (m_pFunctionBar)
        m_pFunctionBar->ClearSymbols();
}

// --- settings -------------------------------------------------------------------

FunctionListMode CBrowserController::FunctionListModeSetting() const
{
    const SettingsValues& o = options_;
    if (o.verilog)
        return FunctionListMode::kVerilog;
    if (o.perl)
        return FunctionListMode::kPerl;
    return FunctionListMode::kC;
}

void CBrowserController::LoadBrowserSettings(bool workspace)
{
    CPlaceTagSettings settings(settings_);
    m_tagConfig = LoadTagConfig(settings);
    m_bAutoSearch = (m_tagConfig.flags & kBrowseAutomatic) != 0;
    // An output bar brought back with the settings shows its "Tags" pane
    // by them.
    SyncTagsPane();
    m_nFunctionList = options_.functionList;
    int side = BarSide(m_nFunctionList);
    if (workspace) {
        // A workspace shows its project in the functions bar, at the right
        // for side 3 and at the left otherwise.
        if (!m_pFunctionBar)
            CreateFunctionBar(FunctionListModeSetting(), true, side == 3);
        else if (!m_pFunctionBar->IsVisible())
            frame_.ShowControlBar(m_pFunctionBar.get(), TRUE, FALSE);
        return;
    }
    // A bar that was shown when the program closed comes back shown.
    if (side == 3 || side == 4)
        CreateFunctionBar(FunctionListModeSetting(), !BarHidden(m_nFunctionList), side == 3);
}

void CBrowserController::SaveState(StateStore store)
{
    WriteTagFlags();
    // The option set, written after the parts, takes the bar's code.
    int code = m_nFunctionList;
    // A bar put away with the last document keeps the place it had then;
    // one hidden by the user is not made at the next start.
    if (store == StateStore::Settings && m_pFunctionBar && m_pFunctionBar->m_hWnd && !functionBarParked_) {
        RECT r;
        ::GetWindowRect(m_pFunctionBar->m_hWnd, &r);
        WriteOption(settings_, options_, &SettingsValues::browseWndHeight, r.right - r.left);
        code = (m_nFunctionList & 0x30) ? 0 : docking_.GetBarState(m_pFunctionBar->m_hWnd);
    }
    options_.functionList = code;
}

// --- the functions bar ----------------------------------------------------------

CBrowserShell* CBrowserController::BrowserShell()
{
    if (!m_pBrowserShell)
        m_pBrowserShell =
            std::make_unique<CFrameBrowserShell>(frame_, host_, navigator_, settings_, options_, documents_, project_);
    return m_pBrowserShell.get();
}

bool CBrowserController::CreateFunctionBar(FunctionListMode mode, bool visible, bool right)
{
    if (m_pFunctionBar)
        return true;
    auto bar = std::make_unique<CFunctionBar>(BrowserShell(), frame_.m_hWnd);
    if (!bar->Create(&frame_, mode))
        return false;
    if (const int width = options_.browseWndHeight; width > 0)
        bar->m_sizeDockedVert.cx = width;
    frame_.DockControlBar(bar.get(), right ? winui::AFX_IDW_DOCKBAR_RIGHT : winui::AFX_IDW_DOCKBAR_LEFT);
    m_pFunctionBar = std::move(bar);
    functionPlace_.Track(m_pFunctionBar.get());
    // Where the user left it last time.
    functionPlace_.Restore(false);
    m_pFunctionBar->RebuildTree();
    frame_.ShowControlBar(m_pFunctionBar.get(), visible ? TRUE : FALSE, FALSE);
    frame_.RecalcLayout();
    return true;
}

void CBrowserController::OnFunctionListCommand(UINT id)
{
    FunctionListMode mode = mode_of_command(id);
    functionBarParked_ = false; // the user's choice counts from here
    WriteOption(settings_, options_, &SettingsValues::verilog, mode == FunctionListMode::kVerilog ? 1 : 0);
    WriteOption(settings_, options_, &SettingsValues::perl, mode == FunctionListMode::kPerl ? 1 : 0);
    if (!m_pFunctionBar) {
        CreateFunctionBar(mode, true, false);
        m_nFunctionList = 0;
        return;
    }
    const bool visible = m_pFunctionBar->IsVisible() != FALSE;
    if (visible && m_pFunctionBar->Mode() == mode) {
        frame_.ShowControlBar(m_pFunctionBar.get(), FALSE, FALSE);
        m_nFunctionList = kBarHidden;
        return;
    }
    if (m_pFunctionBar->Mode() != mode) {
        m_pFunctionBar->SetMode(mode);
        m_pFunctionBar->RebuildTree();
    }
    if (!visible)
        frame_.ShowControlBar(m_pFunctionBar.get(), TRUE, FALSE);
    m_nFunctionList = 0;
}

void CBrowserController::OnUpdateFunctionListCommand(winui::CCmdUI* ui)
{
    bool on = m_pFunctionBar && m_pFunctionBar->IsVisible() && m_pFunctionBar->Mode() == mode_of_command(ui->m_nID);
    ui->SetCheck(on ? 1 : 0);
}

void CBrowserController::LastDocumentClosed()
{
    // Without a workspace the bar lists only open documents: with the last
    // one it goes, its width and place written for the next document (a
    // workspace's bar keeps the project's files).
    if (!m_pFunctionBar || !m_pFunctionBar->m_hWnd || !settings_.WorkspacePath().empty() ||
        !m_pFunctionBar->IsVisible())
        return;
    RECT r;
    ::GetWindowRect(m_pFunctionBar->m_hWnd, &r);
    WriteOption(settings_, options_, &SettingsValues::browseWndHeight, r.right - r.left);
    m_nFunctionList = docking_.GetBarState(m_pFunctionBar->m_hWnd);
    WriteOption(settings_, options_, &SettingsValues::functionList, m_nFunctionList);
    frame_.ShowControlBar(m_pFunctionBar.get(), FALSE, FALSE);
    m_pFunctionBar->ClearSymbols();
    functionBarParked_ = true;
}

void CBrowserController::DocumentOpened(COvantaDoc* doc)
{
    if (functionBarParked_) {
        functionBarParked_ = false;
        if (m_pFunctionBar && m_pFunctionBar->m_hWnd && !m_pFunctionBar->IsVisible())
            frame_.ShowControlBar(m_pFunctionBar.get(), TRUE, FALSE);
    }
    // The document's view comes after this call: its branch follows once
    // the messages in the queue are done.
    if (m_pFunctionBar && m_pFunctionBar->m_hWnd)
        ::PostMessageA(frame_.m_hWnd, WM_FUNCTION_UPDATE_DOCUMENT, doc ? doc->Id().Value() : 0, 0);
}

LRESULT CBrowserController::OnFunctionUpdateDocument(WPARAM id, LPARAM)
{
    // By its id: the document may have closed since, and another one come
    // to its place in memory.
    const DocumentId doc(static_cast<unsigned>(id));
    if (m_pFunctionBar && documents_.Find(doc))
        m_pFunctionBar->UpdateDocument(doc);
    return 0;
}

void CBrowserController::DocumentClosing(COvantaDoc* doc)
{
    if (m_pFunctionBar)
        m_pFunctionBar->DetachDocument(doc->Id());
}

void CBrowserController::CaretMoved(int line)
{
    if (!m_pFunctionBar || !m_pFunctionBar->IsVisible())
        return;
    COvantaView* view = host_.ActiveOvantaView();
    if (COvantaDoc* doc = view ? view->GetOvantaDoc() : nullptr)
        m_pFunctionBar->TrackCaret(doc->Id(), FileLine(line));
}

// --- automatic browsing ---------------------------------------------------------

void CBrowserController::SyncTagsPane()
{
    if (COutputBar* bar = host_.OutputBar(); bar && bar->m_hWnd)
        bar->EnableTagsTab(m_bAutoSearch);
}

void CBrowserController::WriteTagFlags()
{
    if (m_bAutoSearch)
        m_tagConfig.flags |= kBrowseAutomatic;
    else
        m_tagConfig.flags &= ~kBrowseAutomatic;
    settings_.WriteString(tag_section, "flags", std::to_string(m_tagConfig.flags).c_str());
}

LRESULT CBrowserController::OnBrowserRequest(WPARAM, LPARAM)
{
    if (!m_bAutoSearch) {
        if (winui::ShowMessageBox(frame_.m_hWnd, "The auto browser function is currently disabled!\nEnable?", "Autobrowser",
                                  MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return 0;
        m_bAutoSearch = true;
        WriteTagFlags();
        SyncTagsPane();
    }
    if (!m_pFunctionBar) {
        if (!CreateFunctionBar(FunctionListModeSetting(), false, false))
            return 0;
        m_nFunctionList = 0;
    }
    if (m_pFunctionBar->StartBrowseThread(m_tagConfig, m_bAutoSearch) && host_.StatusBar().m_hWnd) {
        // The status bar animates while the scan runs; it reaches the
        // worker through the frame, so that a bar closed meanwhile is seen.
        CPaneJob job;
        job.finished = [this] { return !m_pFunctionBar || m_pFunctionBar->Browser().IsIdle(); };
        job.stopRequested = [this] { return m_pFunctionBar && m_pFunctionBar->Browser().StopFlag().load(); };
        job.requestStop = [this] {
            if (m_pFunctionBar)
                m_pFunctionBar->Browser().RequestStop();
        };
        host_.StatusBar().StartPaneAnimation(std::move(job));
    }
    return 0;
}

LRESULT CBrowserController::OnBrowserStatus(WPARAM text, LPARAM done)
{
    if (done == kBrowserScanDone) {
        // Files of the search paths that the scan could not read are told,
        // not passed over: their symbols are missing.
        if (!m_pFunctionBar)
            return 0;
        const std::shared_ptr<CBrowserMaps> maps = m_pFunctionBar->Browser().Maps();
        if (!maps->unreadFiles.empty())
            status_.SetMessageText(UnreadFilesText(maps->unreadFiles).c_str());
        return 0;
    }
    // The texts are the browser's constants; they live as long as the program.
    status_.SetMessageText(text ? reinterpret_cast<const char*>(text) : "");
    return 0;
}

void CBrowserController::OnAutoSearch()
{
    m_bAutoSearch = !m_bAutoSearch;
    WriteTagFlags();
    SyncTagsPane();
    if (m_bAutoSearch && (!m_pFunctionBar || m_pFunctionBar->IsEmpty()))
        ::PostMessageA(frame_.m_hWnd, WM_BROWSER_REQUEST, 0, 0);
}

void CBrowserController::OnUpdateAutoSearch(winui::CCmdUI* ui)
{
    ui->SetCheck(m_bAutoSearch ? 1 : 0);
}

void CBrowserController::OnAutoSearchConfig()
{
    CAutoSearchConfigDlg dlg(m_tagConfig, frame_.m_hWnd);
    dlg.m_strDialogFolder = options_.lastDir;
    dlg.m_strFileFilter = kOpenFileFilters;
    dlg.m_bCanExport = m_pFunctionBar && !m_pFunctionBar->IsEmpty();
    dlg.m_exportTagFile = [this] {
        if (!m_pFunctionBar)
            return;
        std::string path = TagFilePath("", settings_.WorkspacePath(), settings_.ProfilePath());
        HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        ExportTagFile(m_pFunctionBar->Browser(), path);
        ::SetCursor(old);
    };
    if (dlg.DoModal() != IDOK)
        return;
    bool automatic = m_bAutoSearch;
    m_tagConfig = dlg.Result();
    m_bAutoSearch = automatic;
    CPlaceTagSettings settings(settings_);
    // The section is written whole; the automatic bit comes from the switch.
    CTagConfig stored = m_tagConfig;
    stored.flags = automatic ? (stored.flags | kBrowseAutomatic) : (stored.flags & ~kBrowseAutomatic);
    SaveTagConfig(stored, settings);
    if (m_pFunctionBar)
        m_pFunctionBar->Browser().RequestStop();
}

// --- project reference ------------------------------------------------------------

void CBrowserController::OnProjectReference()
{
    // The status bar shows its progress control until the command ends,
    // however it ends.
    status_.ShowProgress(true);
    WriteProjectReference();
    status_.ShowProgress(false);
}

void CBrowserController::WriteProjectReference()
{
    SettingsValues& o = options_;
    std::vector<CProjectHtmlDlg::Entry> entries;
    for (COvantaDoc* doc : documents_.Documents())
        entries.push_back({doc->Id(), doc->GetTitle()});
    CProjectHtmlDlg dlg(entries, frame_.m_hWnd);
    dlg.SetOptionWord(static_cast<unsigned>(o.htmlProjectFlags));
    dlg.m_strTemplate = o.htmlTemplate;
    dlg.m_strDialogFolder = options_.lastDir;
    if (dlg.DoModal() != IDOK)
        return;
    // Kept with the other options, and written at once like them.
    const unsigned options = dlg.OptionWord();
    WriteOption(settings_, options_, &SettingsValues::htmlProjectFlags, static_cast<int>(options));
    if (!dlg.m_strTemplate.empty())
        WriteOption(settings_, options_, &SettingsValues::htmlTemplate, dlg.m_strTemplate);
    COvantaView* active = host_.ActiveOvantaView();
    if (!active)
        return;
    // The documents' texts are copied here, with the soft breaks of word
    // wrap left out by the writer; no editor is changed.
    std::vector<ReferenceDocument> docs;
    for (DocumentId id : dlg.m_documents)
        if (COvantaDoc* doc = documents_.Find(id)) {
            docs.push_back({doc->GetTitle(), doc->GetPathName(), std::string(), CLexRuns()});
            BrowserShell()->DocumentText(id, docs.back().text);
            docs.back().classes = BrowserShell()->DocumentClasses(id, 0);
        }
    EnterFolder(DirectoryOf(active->GetDocument()->GetPathName()), FolderChange::kReferenceWritten);
    std::string out = ProjectHtmlPath(settings_.WorkspacePath(), CurrentFolder());
    HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    std::string why;
    project_html_result r = WriteProjectHtml(options & kReferenceOwnTemplate ? dlg.m_strTemplate : std::string(),
                                             options, docs, settings_.WorkspacePath(), out, &why);
    ::SetCursor(old);
    if (r != PROJECT_HTML_OK) {
        status_.SetMessageText(("Project reference not written: " + why).c_str());
        return;
    }
    ::ShellExecuteA(frame_.m_hWnd, "open", out.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

int CBrowserController::LookupSymbols(const std::string& name, CSymbolHitLists& hits)
{
    if (!FunctionBar() || name.empty())
        return 0;
    // Maps once handed over never change; holding them keeps them alive.
    std::shared_ptr<CBrowserMaps> maps = FunctionBar()->Browser().Maps();
    if (name[0] == '.')
        return AppendSymbolHits(maps->types, name.substr(1), hits);
    int count = 0;
    for (const CSymbolMap* map : {&maps->defines, &maps->variables, &maps->types, &maps->functions, &maps->enums,
                                  &maps->declarations})
        count += AppendSymbolHits(*map, name, hits);
    return count;
}
