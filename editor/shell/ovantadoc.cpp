#include "editor/shell/ovantadoc.h"
#include "editor/editctl/current_folder.h"

#include "editor/shell/document_events.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/file_identity.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"
#include "editor/shell/status_sink.h"
#include "editor/shell/text_macro_host.h"
#include "editor/shell/view_lines.h"

#include "editor/editctl/edit_core.h"

#include "winui/msgbox.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>

// How the document's own file operations report, with or without a
// window: message boxes over the frame, the load's progress in the status
// bar.
class COvantaDoc::CFileReports : public CNeutralColorEditHost {
public:
    explicit CFileReports(COvantaDoc& doc) : doc_(doc) {}
    void ReportOutOfMemory() override { winui::ShowMessageBox(doc_.Owner(), kOutOfMemoryText, "", MB_OK); }
    int AskYesNo(const char* text, const char* caption) override
    {
        return winui::ShowMessageBox(doc_.Owner(), text, caption, MB_YESNO | MB_ICONEXCLAMATION);
    }
    void ReportFileRefused(const char* text, const char* path) override
    {
        winui::ShowMessageBox(doc_.Owner(), text, path, MB_OK | MB_ICONSTOP);
    }
    void LoadProgress(int64_t bytesRead, int64_t total, int lines) override
    {
        IStatusSink& status = doc_.services_.frame.status;
        status.SetProgressPos(total > 0 ? static_cast<int>(bytesRead * 100 / total) : 0);
        status.SetPaneText(2, std::to_string(lines).c_str());
    }
    int SaveLineWrapSetting() override { return doc_.services_.options.saveLineWrap != 0 ? 1 : 0; }

private:
    COvantaDoc& doc_;
};

COvantaDoc::COvantaDoc(const DocumentServices& services)
    : services_(services), id_(services_.registry.IssueDocumentId()),
      m_text(kUndoPoolSize, [this] { return services_.options.saveLineWrap != 0; }),
      m_reports(new CFileReports(*this))
{
    m_text.State().wrapWidth = services_.options.lineWrap;
    m_text.AddWatcher(this);
}

COvantaDoc::~COvantaDoc()
{
    m_text.RemoveWatcher(this);
}

void COvantaDoc::DocumentChanged(CTextDocument&, const TextDocumentEvent& event)
{
    if (event.kind != TextDocumentEvent::kModifiedChanged)
        return;
    m_bModified = event.modified ? TRUE : FALSE;
    // The title's " *", the tab, and the status pane and Save button where
    // this document is the one shown.
    RefreshTitle();
    if (COvantaView* active = services_.frame.window.ActiveOvantaView(); active && active->GetOvantaDoc() == this)
        services_.frame.status.ShowModifiedState(event.modified ? 1 : 0);
}

HWND COvantaDoc::Owner() const
{
    return services_.frame.window.FrameWindow();
}

COvantaView* COvantaDoc::FirstView() const
{
    return dynamic_cast<COvantaView*>(GetFirstView());
}

void COvantaDoc::SetTitle(const char* title)
{
    std::string shown = title ? title : "";
    if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, " *") == 0)
        shown.resize(shown.size() - 2);
    if (m_text.IsModified())
        shown += " *";
    winui::CDocument::SetTitle(shown.c_str());
}

void COvantaDoc::SetPathName(const char* path, BOOL addToMRU)
{
    winui::CDocument::SetPathName(NormalFilePath(path ? path : "").c_str(), addToMRU);
    services_.registry.UpdateDocumentTitles(this);
}

BOOL COvantaDoc::IsModified()
{
    return m_text.IsModified() ? TRUE : FALSE;
}

void COvantaDoc::SetModifiedFlag(BOOL)
{
    m_bModified = m_text.IsModified() ? TRUE : FALSE;
    RefreshTitle();
}

void COvantaDoc::DeleteContents()
{
    CTextState& s = m_text.State();
    s.FreeBuffers();
    s.length = 0;
    s.lineCount = 0;
    s.capacity = 0;
}

void COvantaDoc::DocumentOpened()
{
    services_.frame.documents.DocumentOpened(this);
}

void COvantaDoc::TakeTextForm()
{
    const SettingsValues& o = services_.options;
    m_text.SetTabWidth(o.tabWidth);
    m_text.SetExpandTabs(o.softTabs != 0);
    if (o.lineWrap != 0 && o.lineWrap < kLongLineWrap)
        m_text.SetWordWrap(o.lineWrap, o.wrapOnWords != 0);
}

BOOL COvantaDoc::OnNewDocument()
{
    if (!winui::CDocument::OnNewDocument())
        return FALSE;
    // The document makes its text itself; the views show it (their tab
    // display is their own, set as each is made).
    if (!m_text.MakeBuffers())
        return FALSE;
    // A new text wraps as an opened one does.
    TakeTextForm();
    DocumentOpened();
    services_.frame.status.UpdateStatusBar(1, 1, 0);
    services_.frame.status.ShowModifiedState(0);
    return TRUE;
}

BOOL COvantaDoc::OnOpenDocument(const char* path)
{
    IStatusSink& status = services_.frame.status;
    status.ShowProgress(true);
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const std::string message = std::string("Failed to open document.\n\n") + path;
        winui::ShowMessageBox(Owner(), message.c_str(), "Ovanta", MB_OK | MB_ICONEXCLAMATION);
        status.ShowProgress(false);
        return FALSE;
    }
    CloseHandle(h);
    SetPathName(path);
    const std::string& full = GetPathName();

    m_text.SetTabWidth(services_.options.tabWidth);
    // The document reads the file, with the line-end form a save keeps;
    // every view hears of it.
    status.SetPaneText(0, "Load and Reformatting...");
    const int loaded = m_text.LoadFile(full.c_str(), m_reports.get());
    status.SetPaneText(0, "");
    if (!loaded) {
        status.ShowProgress(false);
        return FALSE;
    }
    // The original is kept once the file is open: a refused file leaves
    // nothing beside it.
    if (services_.options.orgBackup) {
        m_strBackupPath = full + ".org";
        CopyFileA(full.c_str(), m_strBackupPath.c_str(), FALSE);
        SetFileAttributesA(m_strBackupPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::string dir = DirectoryOf(full);
    if (!dir.empty()) {
        EnterFolder(dir, FolderChange::kDocumentOpened);
        services_.options.lastDir = dir;
    }
    TakeTextForm();

    DocumentOpened();
    status.UpdateStatusBar(1, 1, DiskSize());
    status.SetReadOnlyPane(m_text.State().readOnly != 0);
    // A save that would turn soft breaks into line breaks changes the
    // file: the document says so once the text is wrapped.
    m_bModified = m_text.IsModified() ? TRUE : FALSE;
    status.ShowModifiedState(m_bModified);
    RefreshTitle();
    status.ShowProgress(false);
    return TRUE;
}

int COvantaDoc::DiskSize()
{
    const int64_t size = m_text.DiskSize(services_.options.saveLineWrap != 0, m_text.LfOnly());
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(size, 0), INT_MAX));
}

// The extension of a path ("" without one).
static std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot);
}

BOOL COvantaDoc::SaveWithBackup(const char* path)
{
    if (!path || !*path)
        return FALSE;
    const SettingsValues& o = services_.options;
    if (o.saveBackup && m_text.IsModified() && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        std::string backup = path;
        size_t dot = backup.rfind('.');
        size_t slash = backup.find_last_of("\\/");
        if (o.replaceFileExt && dot != std::string::npos &&
            (slash == std::string::npos || dot > slash))
            backup.resize(dot);
        backup += o.backupFileExt.empty() ? ".bak" : o.backupFileExt;
        m_strBackupPath = backup;
        CopyFileA(path, backup.c_str(), FALSE);
        SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // The macros of a text are brought up to date in its window, or in
    // the document's text where no window shows it.
    ITextMacroHost& macros = services_.frame.textMacros;
    COvantaView* view = FirstView();
    const bool reloadMacros = view ? macros.MacrosBeforeSave(path, view->Editor())
                                   : macros.MacrosBeforeSave(path, m_text, MacroContext());
    if (!m_text.SaveFile(path, false, o.saveLineWrap != 0, m_text.LfOnly(), m_reports.get())) {
        // The file on disk is untouched (the text goes through a temporary
        // and a rename); the document stays modified.
        std::string message = "The file could not be saved:\n";
        message += path;
        message += "\n\nThe file on disk was not changed and the text stays modified.";
        winui::ShowMessageBox(Owner(), message.c_str(), "Ovanta",
                              MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (reloadMacros)
        macros.LoadTextMacros();
    return TRUE;
}

TextMacroContext COvantaDoc::MacroContext() const
{
    TextMacroContext context;
    const std::time_t t = std::time(nullptr);
    context.now = *std::localtime(&t);
    context.title = GetTitle();
    context.path = m_text.State().path;
    char user[256];
    DWORD size = sizeof user;
    context.haveUser = GetUserNameA(user, &size) != 0;
    if (context.haveUser)
        context.user = user;
    context.workspace = services_.settings.WorkspacePath();
    return context;
}

bool COvantaDoc::TakeOverFileOf(const char* path)
{
    COvantaDoc* other = services_.registry.FindFile(path);
    if (!other || other == this)
        return true;
    // One file is one document: the other window's document goes, or the
    // save does not happen.
    std::string message = other->GetPathName();
    message += "\n\nThis file is open in another window.";
    if (other->IsModified())
        message += " Its changes will be lost.";
    message += "\nSave this text under its name and close the other window?";
    if (winui::ShowMessageBox(Owner(), message.c_str(), "Ovanta", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    other->OnCloseDocument();
    return true;
}

BOOL COvantaDoc::OnSaveDocument(const char* path)
{
    if (!TakeOverFileOf(path))
        return FALSE;
    const std::string previousPath = GetPathName();
    const std::string oldExtension = ExtensionOf(previousPath);
    BOOL ok = SaveWithBackup(path);
    if (!ok)
        return FALSE;
    // The normal path, and the titles by their rule.
    SetPathName(path);
    // A text without a template, or saved under another extension, takes
    // the template of its new name (a view without one chooses as it is
    // made).
    if (COvantaView* view = FirstView()) {
        COvantaEditCtrl& edit = view->Editor();
        if (!edit.GetSyntaxTemplate() || _stricmp(oldExtension.c_str(), ExtensionOf(path).c_str()) != 0) {
            SyntaxTemplatePtr before = edit.GetSyntaxTemplate();
            edit.ChooseDefaultTemplate();
            // The template is the document's: every view recolours with it.
            if (edit.GetSyntaxTemplate() != before)
                for (winui::CView* v : GetViews())
                    if (auto* other = dynamic_cast<COvantaView*>(v)) {
                        other->Editor().SendMessage(EDN_RECOLOUR, 1, 0);
                        other->Editor().InvalidateText(1);
                    }
        }
    }
    std::string dir = DirectoryOf(GetPathName());
    if (!dir.empty()) {
        EnterFolder(dir, FolderChange::kDocumentSaved);
        services_.options.lastDir = dir;
    }
    DWORD attributes = GetFileAttributesA(GetPathName().c_str());
    m_text.State().readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
    services_.frame.documents.DocumentSaved(this, previousPath);
    return TRUE;
}

BOOL COvantaDoc::DoSave(const char* path, BOOL replace)
{
    // A failed save leaves any file of the chosen name as it was: the text
    // is written through a temporary, so nothing is deleted afterwards.
    return winui::CDocument::DoSave(path, replace);
}

BOOL COvantaDoc::SaveModified()
{
    m_bModified = m_text.IsModified() ? TRUE : FALSE;
    // The original's copy goes with a document that was never changed,
    // through whichever window.
    if (!m_strBackupPath.empty() && !m_text.ChangedSinceOpened() &&
        m_strBackupPath.size() > 4 &&
        m_strBackupPath.compare(m_strBackupPath.size() - 4, 4, ".org") == 0)
        DeleteFileA(m_strBackupPath.c_str());
    return winui::CDocument::SaveModified();
}

void COvantaDoc::StoreRecentPosition(COvantaView* view)
{
    if (!view || GetPathName().empty())
        return;
    COvantaEditCtrl& edit = view->Editor();
    // The top line of the file and the caret as a plain position: both
    // stay right whatever wrap and tab layout the file is opened with.
    services_.registry.UpdateRecentFilePosition(GetPathName().c_str(), TopFileLine(edit).Value(),
                                                edit.Core().PlainAt(m_text.State().selStart).Value());
}

void COvantaDoc::OnCloseDocument()
{
    IDocumentEvents& frame = services_.frame.documents;
    frame.DocumentClosing(this);
    StoreRecentPosition(FirstView());
    // The frames and views go first; the buffers are freed after them
    // (DeleteContents), so no control paints from freed storage.
    winui::CDocument::OnCloseDocument();
    frame.DocumentClosed();
}
