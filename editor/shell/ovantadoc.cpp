#include "editor/shell/ovantadoc.h"
#include "editor/editctl/current_folder.h"

#include "editor/shell/document_events.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/file_identity.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"
#include "editor/shell/status_sink.h"
#include "editor/shell/text_macro_host.h"
#include "editor/shell/view_lines.h"

#include "editor/editctl/edit_core.h"

#include "winui/msgbox.h"


COvantaDoc::COvantaDoc(const DocumentServices& services)
    : services_(services), id_(services_.registry.IssueDocumentId()),
      m_text(kUndoPoolSize, [this] { return services_.options.saveLineWrap != 0; })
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

BOOL COvantaDoc::OnNewDocument()
{
    if (!winui::CDocument::OnNewDocument())
        return FALSE;
    COvantaView* view = FirstView();
    if (!view)
        return FALSE;
    COvantaEditCtrl& edit = view->Editor();
    if (!m_text.State().HasBuffers() && !edit.Core().AllocBuffers(kCapacityStep))
        return FALSE;
    edit.Core().SetTabWidth(services_.options.tabWidth);
    edit.Core().m_bExpandTabs = services_.options.softTabs;
    edit.Core().SetTabDisplay(services_.options.showTabs);
    // A new text wraps as an opened one does.
    if (services_.options.lineWrap != 0 && services_.options.lineWrap < kLongLineWrap)
        edit.SetWordWrap(services_.options.lineWrap, services_.options.wrapOnWords != 0);
    DocumentOpened();
    services_.frame.status.UpdateStatusBar(1, 1, 0);
    services_.frame.status.ShowModifiedState(0);
    return TRUE;
}

BOOL COvantaDoc::OnOpenDocument(const char* path)
{
    IStatusSink& status = services_.frame.status;
    COvantaView* view = FirstView();
    if (!view)
        return FALSE;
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

    COvantaEditCtrl& edit = view->Editor();
    edit.Core().SetTabWidth(services_.options.tabWidth);
    edit.Core().SetTabDisplay(services_.options.showTabs);
    // The file's line-end form is the one it is saved in: a save with it
    // changes nothing.
    m_text.State().unixFormat = FileHasLfOnlyLineEnds(full.c_str()) ? 1 : 0;
    if (!edit.LoadFile(full.c_str())) {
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
    edit.Core().m_bExpandTabs = services_.options.softTabs;
    if (services_.options.lineWrap != 0 && services_.options.lineWrap < kLongLineWrap)
        edit.SetWordWrap(services_.options.lineWrap, services_.options.wrapOnWords != 0);

    DocumentOpened();
    status.UpdateStatusBar(1, 1, view->DiskSize());
    status.SetReadOnlyPane(edit.IsReadOnlyText());
    // A save that would turn soft breaks into line breaks changes the
    // file: the document says so once the text is wrapped.
    m_bModified = m_text.IsModified() ? TRUE : FALSE;
    status.ShowModifiedState(m_bModified);
    RefreshTitle();
    status.ShowProgress(false);
    return TRUE;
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
    COvantaView* view = FirstView();
    if (!view || !path || !*path)
        return FALSE;
    COvantaEditCtrl& edit = view->Editor();
    const SettingsValues& o = services_.options;
    if (o.saveBackup && edit.GetModify() && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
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
    ITextMacroHost& macros = services_.frame.textMacros;
    const bool reloadMacros = macros.MacrosBeforeSave(path, edit);
    if (!edit.SaveFile(path, o.saveLineWrap != 0, m_text.LfOnly())) {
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
    COvantaView* view = FirstView();
    if (!view)
        return FALSE;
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
    // the template of its new name.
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
    std::string dir = DirectoryOf(GetPathName());
    if (!dir.empty()) {
        EnterFolder(dir, FolderChange::kDocumentSaved);
        services_.options.lastDir = dir;
    }
    DWORD attributes = GetFileAttributesA(GetPathName().c_str());
    view->Editor().SetReadOnly(attributes != INVALID_FILE_ATTRIBUTES &&
                               (attributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0);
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
