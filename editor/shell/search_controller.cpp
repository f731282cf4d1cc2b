// The main frame's find and replace: the Search and Search & Replace
// dialogs, "Find again", find in files with its lines in the output bar's
// "Search results" pane, the find requests (0x419) of the dialogs, the
// editors and macro playback, the search settings, and the TCP link's
// commands and data message.
// The TCP link's header brings Windows Sockets 2, which must come before
// <windows.h>.
#include "editor/tools/tcp_link.h"
#include "winui/work_area.h"

#include "editor/shell/search_controller.h"

#include "editor/shell/file_identity.h"

#include "editor/shell/find_engine.h"
#include "editor/shell/macro_recorder.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/frame_services.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/settings_store.h"

#include "editor/tools/doc_search.h"
#include "editor/tools/find_in_files.h"
#include "editor/tools/output_bar.h"
#include "editor/tools/search_replace_dlg.h"
#include "editor/tools/search_resource.h"

#include "editor/syntax/window/ncoloreditctrl.h"

#include "winui/cmdui.h"
#include "winui/msgbox.h"
#include "winui/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// What the frame keeps for its searches and the TCP link.
struct CFrameSearch {
    // Each dialog is made on first use, kept while its window lives, and destroyed by Close.
    std::unique_ptr<CSearchDlg> searchDlg;
    std::unique_ptr<CSearchReplaceDlg> replaceDlg;
    // Both dialogs get a pointer to these options in PrepareSearchDialog, so a change of their
    // comment box is seen here by the next request.
    SearchOptions options;
    CTcpLink tcp;
    TcpLinkSettings tcpSettings;
};

namespace {

// Kinds of keyboard-macro events.
const uint32_t macro_command = kMacroCommand;
const uint32_t macro_text = kMacroText;
const uint32_t macro_number = kMacroNumber;

// What a search may take of the editor's selection: the text before its
// first line break.
std::string SelectedSearchText(COvantaView* view)
{
    // No view, or an editor without a window, gives the empty text; OnFindRequest ends at once on
    // an empty text.
    if (!view || !view->Editor().m_hWnd)
        return std::string();
    std::string text = view->Editor().Core().SelectedPlainText();
    // For example a selection "foo\r\nbar" gives "foo", and one that starts with a line break
    // gives the empty text.
    const size_t cut = text.find_first_of("\r\n");
    if (cut != std::string::npos)
        text.resize(cut);
    return text;
}

// A search dialog that is made and shown.
bool Shown(const CSearchDlg* dlg)
{
    // A hidden dialog keeps its window, so m_hWnd alone is not enough: the window must also be
    // visible.
    return dlg && dlg->m_hWnd && ::IsWindowVisible(dlg->m_hWnd);
}

// The "Search results" pane as the searches write to it.
class CSearchPaneOutput : public CFindInFilesOutput {
public:
    // Holds references to the pane, the views and the request, so it may live only while
    // RunMultiFileSearch's locals do, where it is made.
    CSearchPaneOutput(COutputEdit& pane, const std::vector<COvantaView*>& views, const SearchRequest& request,
                      bool suppressComments)
        : pane_(pane), views_(views), request_(request), suppressComments_(suppressComments)
    {
    }
    // The first line replaces the pane's whole text, cut to kAppendLineCut characters; every later
    // line goes through the pane's AppendLine.
    void AppendLine(const std::string& line, bool repaint) override
    {
        // The first line starts the emptied pane (no blank line above it).
        if (first_)
            pane_.SetPaneText(line.substr(0, kAppendLineCut).c_str());
        else
            pane_.AppendLine(line);
        first_ = false;
        // The search runs without returning to the message loop, so UpdateWindow paints the new
        // line at once instead of waiting for the end.
        if (repaint)
            pane_.UpdateWindow();
    }
    // The high bit is set while Escape is down; RunMultiFileSearch drops that Escape from the
    // queue after the search.
    bool CancelRequested() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
    // Answers whether an open document holds the file found on disk; false means none of the
    // views' documents names it.
    bool SearchOpenDocument(const std::string& path, int* hits, bool* cancelled) override
    {
        // The file found on disk is named as the search was told to look;
        // the document that holds it may have reached it by another name.
        const CFileIdentity file(path);
        for (COvantaView* view : views_) {
            COvantaDoc* doc = view->GetOvantaDoc();
            // CFileIdentity decides whether the document's path names the same file as the path
            // found.
            if (!doc || !file.Names(doc->GetPathName()))
                continue;
            // The text being edited, not the copy on disk.
            *hits = SearchEditorView(SearchView{&view->Editor().Core(), doc->GetPathName()}, request_,
                                     suppressComments_, *this, cancelled);
            // Returns after the first matching view, so a document with several views is searched
            // once here.
            return true;
        }
        return false;
    }
    // After the summary the caret stands behind the last line, in view.
    void SearchFinished() override
    {
        // An empty selection at the text's end, with the last two arguments set to true.
        const int end = pane_.GetTextLength();
        pane_.SetSel(end, end, true, true);
    }

private:
    COutputEdit& pane_;
    const std::vector<COvantaView*>& views_;
    const SearchRequest& request_;
    bool suppressComments_;
    bool first_ = true;
};

// With firstOnly the break leaves only the inner loop, so each document gives its first
// COvantaView; otherwise every COvantaView of every document. Other view kinds are skipped.
std::vector<COvantaView*> OpenViews(IDocumentRegistry& documents, bool firstOnly)
{
    std::vector<COvantaView*> views;
    for (COvantaDoc* d : documents.Documents()) {
        for (winui::CView* v : d->GetViews()) {
            if (auto* view = dynamic_cast<COvantaView*>(v)) {
                views.push_back(view);
                if (firstOnly)
                    break;
            }
        }
    }
    return views;
}

int SearchOpenDocumentsIn(const std::vector<COvantaView*>& views, const SearchRequest& request,
                          bool suppressComments, CFindInFilesOutput& output)
{
    std::vector<SearchView> list;
    for (COvantaView* view : views) {
        COvantaDoc* doc = view->GetOvantaDoc();
        // A view without a document is still searched, under the empty path.
        list.push_back(SearchView{&view->Editor().Core(), doc ? doc->GetPathName() : std::string()});
    }
    return ::SearchOpenDocuments(list, request, suppressComments, output);
}

} // namespace

// ID_TCP_SETTINGS goes to OnTcpReceive, which starts receiving on the port.
BEGIN_MESSAGE_MAP(CSearchController, winui::CCmdTarget)
    ON_COMMAND(ID_TCP_SEND, &CSearchController::OnTcpSend)
    ON_COMMAND(ID_TCP_SETTINGS, &CSearchController::OnTcpReceive)
    ON_COMMAND(ID_EDIT_FIND, &CSearchController::OnEditFind)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, &CSearchController::OnUpdateEditFind)
    ON_COMMAND(ID_EDIT_REPLACE, &CSearchController::OnEditReplace)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, &CSearchController::OnUpdateEditReplace)
    ON_COMMAND(ID_EDIT_REPEAT, &CSearchController::OnEditRepeat)
    ON_COMMAND(ID_FIND_IN_FILES, &CSearchController::OnFindInFiles)
    ON_UPDATE_COMMAND_UI(ID_FIND_IN_FILES, &CSearchController::OnUpdateFindInFiles)
    ON_MESSAGE(WM_FIND_REQUEST, &CSearchController::OnFindRequest)
    ON_MESSAGE(WM_EDITOR_MOUSE_SELECTION, &CSearchController::OnEditorSelection)
    ON_MESSAGE(WM_TCP_TEXT, &CSearchController::OnTcpData)
END_MESSAGE_MAP()

CSearchController::CSearchController(CMainFrameBase& frame, ISearchHost& host, IOutputBarSource& output,
                                     ISettingsPlace& settings, SettingsValues& options, CMacroRecorder& macros,
                                     IDocumentRegistry& documents, const IShortcutKeys& shortcuts)
    : frame_(frame), host_(host), output_(output), settings_(settings), options_(options), macros_(macros),
      documents_(documents), shortcuts_(shortcuts)
{
}

// Defined here, where CFrameSearch is a complete type, so that the member owning it can destroy
// it.
CSearchController::~CSearchController() = default;

CFrameSearch& CSearchController::Search()
{
    // The search state is made on the first call; every member reaches it through here, so it
    // exists before any dialog or TCP call, Close included.
    if (!search_)
        search_ = std::make_unique<CFrameSearch>();
    return *search_;
}

void CSearchController::LastDocumentClosed()
{
    // With no document there is nothing to search in: the open dialog
    // takes its plain title and goes.
    CFrameSearch& s = Search();
    // A search dialog with a window comes first; the replace dialog is taken only when there is
    // none, so at most one dialog is hidden.
    CSearchDlg* dlg = s.searchDlg && s.searchDlg->m_hWnd ? s.searchDlg.get() : nullptr;
    if (!dlg && s.replaceDlg && s.replaceDlg->m_hWnd)
        dlg = s.replaceDlg.get();
    if (dlg)
        dlg->UpdateTitle(SW_HIDE);
}

// --- documents and the output pane -------------------------------------------------

COutputEdit* CSearchController::SearchResultsPane()
{
    COutputBar* bar = output_.ShownOutputBar();
    // Without a shown output bar there is no pane; RunMultiFileSearch then searches nothing and
    // reports 0 hits.
    if (!bar)
        return nullptr;
    bar->ShowPane(kPaneSearchResults);
    COutputEdit& pane = bar->Pane(kPaneSearchResults);
    // Emptied first, so each search's results start on a clean pane.
    pane.SetPaneText("");
    return &pane;
}

// --- the dialogs ---------------------------------------------------------------------

void CSearchController::PrepareSearchDialog(CSearchDlg& dlg, bool takeSelection)
{
    // Both dialogs get the same profile, shared options and macro hook, and the key bound to
    // ID_EDIT_REPEAT.
    dlg.SetProfile(&settings_.Profile());
    dlg.SetSharedOptions(&Search().options);
    dlg.SetMacroRecorder([this](uintptr_t value, uint32_t extra, uint32_t kind) {
        macros_.Record(value, static_cast<int>(extra), kind);
    });
    dlg.SetHotKey(shortcuts_.FindCommandKey(ID_EDIT_REPEAT));
    dlg.m_bTakeSelection = takeSelection ? TRUE : FALSE;
    // The dialog's comment box starts from the shared option.
    dlg.m_bNoCommentHits = Search().options.suppressComments ? TRUE : FALSE;
}

CSearchDlg* CSearchController::EnsureSearchDialog(const std::string& text)
{
    // An object whose window has gone (m_hWnd null) is replaced by a new dialog below.
    if (Search().searchDlg && Search().searchDlg->m_hWnd)
        return Search().searchDlg.get();
    auto dlg = std::make_unique<CSearchDlg>();
    PrepareSearchDialog(*dlg, Search().options.findUseSelection);
    dlg->FilterDialogKeys(true);
    // On a failed Create the new dialog is freed and searchDlg stays as it was; callers stop on
    // nullptr.
    if (!dlg->Create(text.c_str(), WM_FIND_REQUEST, frame_.m_hWnd))
        return nullptr;
    dlg->SetComboFont(host_.EditFont());
    dlg->LoadHistory();
    // Stored only after Create succeeded and the history was loaded.
    Search().searchDlg = std::move(dlg);
    return Search().searchDlg.get();
}

void CSearchController::RefreshSearchDialog(CSearchDlg& dlg, const std::string& text)
{
    dlg.SetSearchText(text.c_str(), TRUE);
    dlg.SyncCommentOption();
    dlg.UpdateTitle(SW_SHOW);
    dlg.SetSearchText(text.c_str(), FALSE);
    // With nothing to take over, the focus goes to the find box to type in.
    if (text.empty())
        dlg.m_cbFind.SetFocus();
}

void CSearchController::OnEditFind()
{
    const std::string text = SelectedSearchText(host_.ActiveOvantaView());
    // A dialog that Find in Files left in multi-file or disk-only mode is set back to a
    // single-document search before it is refreshed.
    if (Search().searchDlg && Search().searchDlg->m_hWnd) {
        Search().searchDlg->m_bMultiFile = FALSE;
        Search().searchDlg->SetDiskOnly(FALSE);
        RefreshSearchDialog(*Search().searchDlg, text);
        Search().searchDlg->ShowNormal();
    } else if (!EnsureSearchDialog(text)) {
        return;
    }
    // Both paths, existing and new dialog, end in the plain (not enhanced) form.
    Search().searchDlg->ShowEnhanced(FALSE);
    if (COvantaView* view = host_.ActiveOvantaView())
        KeepSearchDialogsClear(view->Editor());
}

void CSearchController::OnUpdateEditFind(winui::CCmdUI* ui)
{
    // The two dialogs are never offered together: Find is off while the replace dialog shows, and
    // Replace and Find in Files while the other one shows.
    ui->Enable(host_.ViewUsable() && !Shown(Search().replaceDlg.get()));
}

void CSearchController::OnFindInFiles()
{
    COvantaView* view = host_.ActiveOvantaView();
    const bool noDocument = documents_.Documents().empty();
    // Documents open but none active: nothing to take the text from.
    if (!view && !noDocument)
        return;
    const std::string text = SelectedSearchText(view);
    // Taken before EnsureSearchDialog: a new dialog was created with the text already and only
    // needs its title, an old one is refreshed.
    const bool existed = Search().searchDlg && Search().searchDlg->m_hWnd;
    CSearchDlg* dlg = EnsureSearchDialog(text);
    if (!dlg)
        return;
    dlg->m_bMultiFile = TRUE;
    // Without a document there is no selection to take over: off, and the
    // check box says so.
    if (noDocument)
        dlg->SetTakeSelection(FALSE);
    if (existed)
        RefreshSearchDialog(*dlg, text);
    else
        dlg->UpdateTitle(SW_SHOW);
    dlg->ShowEnhanced(TRUE);
    // Without any document only the disk search is offered.
    dlg->SetDiskOnly(noDocument ? TRUE : FALSE);
}

void CSearchController::OnUpdateFindInFiles(winui::CCmdUI* ui)
{
    ui->Enable(!Shown(Search().replaceDlg.get()));
}

void CSearchController::OnEditReplace()
{
    const std::string text = SelectedSearchText(host_.ActiveOvantaView());
    if (Search().replaceDlg && Search().replaceDlg->m_hWnd) {
        RefreshSearchDialog(*Search().replaceDlg, text);
        if (COvantaView* view = host_.ActiveOvantaView())
            KeepSearchDialogsClear(view->Editor());
        return;
    }
    auto dlg = std::make_unique<CSearchReplaceDlg>();
    PrepareSearchDialog(*dlg, Search().options.replaceUseSelection);
    dlg->FilterDialogKeys(true);
    // As for the search dialog, a failed Create stores nothing.
    if (!dlg->Create(text.c_str(), WM_FIND_REQUEST, frame_.m_hWnd))
        return;
    dlg->SetComboFont(host_.EditFont());
    // The saved flags are used only when their low 16 bits are not all zero; 0, or a value with
    // only higher bits set, leaves the dialog's own options.
    const uint32_t flags = static_cast<uint32_t>(settings_.Profile().GetInt("FIND", "Searchflags", 0));
    if (flags & 0xFFFF)
        dlg->SetOptions(flags);
    Search().replaceDlg = std::move(dlg);
    if (COvantaView* view = host_.ActiveOvantaView())
        KeepSearchDialogsClear(view->Editor());
}

void CSearchController::OnUpdateEditReplace(winui::CCmdUI* ui)
{
    ui->Enable(host_.ViewUsable() && !Shown(Search().searchDlg.get()));
}

void CSearchController::OnEditRepeat()
{
    if (Search().searchDlg && Search().searchDlg->m_hWnd) {
        // With a dialog open, Find again is passed to it as its hot key, the search dialog before
        // the replace dialog.
        Search().searchDlg->SendMessage(WM_SEARCH_HOTKEY);
        return;
    }
    if (Search().replaceDlg && Search().replaceDlg->m_hWnd) {
        Search().replaceDlg->SendMessage(WM_SEARCH_HOTKEY);
        return;
    }
    // Without a dialog: the selected text, downwards from one after the
    // caret and once more from the start.
    const std::string text = SelectedSearchText(host_.ActiveOvantaView());
    SearchRequest request;
    request.scope = kScopeFindInDocument;
    request.flags = 0x3B;
    // The request points into the local text; OnFindRequest is called directly and returns before
    // the text goes out of scope. An empty selection ends there with no search.
    request.text = text.c_str();
    OnFindRequest(0, reinterpret_cast<LPARAM>(&request));
}

int CSearchController::PrepareEditorSearch(const std::string& word)
{
    // Without a search dialog the result is 0; otherwise the dialog takes the word and the
    // direction bits of its request are returned.
    if (!Search().searchDlg || !Search().searchDlg->m_hWnd)
        return 0;
    Search().searchDlg->SetSearchText(word.c_str(), TRUE);
    SearchRequest* request = Search().searchDlg->GetSearchOptions();
    return static_cast<int>(request->flags & kSearchDirectionMask);
}

void CSearchController::PostEditorSearch()
{
    // Only the address of the dialog's request is posted; it is read when the message arrives, so
    // it carries the dialog's request as it is then.
    if (Search().searchDlg && Search().searchDlg->m_hWnd)
        ::PostMessageA(frame_.m_hWnd, WM_FIND_REQUEST, 0, reinterpret_cast<LPARAM>(&Search().searchDlg->m_request));
}

LRESULT CSearchController::OnEditorSelection(WPARAM, LPARAM editor)
{
    COvantaView* view = host_.ActiveOvantaView();
    // The LPARAM is an editor window; only the active view's editor counts.
    if (!view || reinterpret_cast<HWND>(editor) != view->Editor().m_hWnd)
        return 0;
    const std::string text = SelectedSearchText(view);
    if (text.empty())
        return 0;
    // The word goes to the shown search dialog, else to the shown replace dialog, else nowhere.
    if (Shown(Search().searchDlg.get()))
        Search().searchDlg->SetSearchText(text.c_str(), FALSE);
    else if (Shown(Search().replaceDlg.get()))
        Search().replaceDlg->SetSearchText(text.c_str(), FALSE);
    return 0;
}

// --- the find request ------------------------------------------------------------------

LRESULT CSearchController::OnFindRequest(WPARAM closing, LPARAM lParam)
{
    COvantaView* view = host_.ActiveOvantaView();
    // A WPARAM of 1 is no search: the dialog closes, the focus goes back to the editor and its
    // line numbers are drawn again.
    if (closing == 1) {
        if (view) {
            view->Editor().SetFocus();
            view->DrawLineNumbers(nullptr);
        }
        return 0;
    }
    // The dialogs' box may have changed the comment option.
    options_.supressComments = Search().options.suppressComments ? 1 : 0;
    const auto* sent = reinterpret_cast<const SearchRequest*>(lParam);
    // A null request, a null text or an empty text ends here with 0.
    if (!sent || !sent->text || !*sent->text)
        return 0;
    SearchRequest request = *sent;
    // In a request of the replace dialog bit 0x80 keeps the case; there,
    // and in every replacement, comments are skipped by the option alone.
    const bool fromReplaceDialog = Search().replaceDlg && sent == &Search().replaceDlg->m_request;
    const bool commentBit = !fromReplaceDialog && (request.flags & kSearchSkipComments) != 0;
    // For example the search dialog with the comment bit set gives true whatever the option says;
    // the replace dialog gives the option alone, whatever its bit 0x80.
    const bool skipFound = commentBit || (fromReplaceDialog && Search().options.suppressComments);

    switch (request.scope) {
    case kScopeOpenDocuments:
    case kScopeCurrentDocument:
    case kScopeDiskFiles:
        // The searches over several files skip comments when either the bit or the option asks for
        // it.
        return RunMultiFileSearch(request, commentBit || Search().options.suppressComments);
    case kScopeReplaceAllDocuments:
        return ReplaceInAllDocuments(request);
    default:
        break;
    }
    // The scopes left work in the active editor; without one nothing is done.
    if (!view)
        return 0;
    COvantaEditCtrl& editor = view->Editor();
    FindContext context;
    context.owner = frame_.m_hWnd;
    // On each caret move the view is told, its line numbers drawn and the dialogs moved off the
    // found line.
    context.caretMoved = [this, view](CNColorEditCtrl& moved) {
        view->NotifyCaret();
        view->DrawLineNumbers(nullptr);
        KeepSearchDialogsClear(moved);
    };
    switch (request.scope) {
    case kScopeReplaceNext:
        context.skipComments = Search().options.suppressComments;
        return ReplaceNextInEditor(editor, request, context);
    case kScopeReplaceAll:
        context.skipComments = Search().options.suppressComments;
        // Only Replace All gets this, so that it can switch the frame's drawing off and on around
        // its replacements.
        context.frameRedraw = [this](bool on) { FrameRedraw(on); };
        return ReplaceAllInEditor(editor, request, context);
    default:
        context.skipComments = skipFound;
        return FindNextInEditor(editor, request, context);
    }
}

void CSearchController::FrameRedraw(bool on)
{
    ::SendMessageA(frame_.m_hWnd, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    // WM_SETREDRAW TRUE does not repaint by itself, so the frame and all its children are
    // invalidated and repainted here.
    if (on)
        ::RedrawWindow(frame_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// A dialog that covers the line of the found text goes above that line,
// or below it when there is no room above.
void CSearchController::KeepSearchDialogsClear(CNColorEditCtrl& editor)
{
    if (!editor.m_hWnd)
        return;
    RECT client;
    ::GetClientRect(editor.m_hWnd, &client);
    // At least 1, so a zero character height cannot make every line's place 0.
    const int height = std::max(1, static_cast<int>(editor.GetCharSize().cy));
    const int y = (editor.GetCaretLine() - editor.GetTopLine()) * height;
    // A caret line out of the client area moves no dialog.
    if (y < client.top || y >= client.bottom)
        return;
    POINT corners[2] = {{client.left, y}, {client.right, y + height}};
    ::MapWindowPoints(editor.m_hWnd, nullptr, corners, 2);
    const RECT line{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    for (CSearchDlg* dlg : {Search().searchDlg.get(), static_cast<CSearchDlg*>(Search().replaceDlg.get())}) {
        if (!Shown(dlg))
            continue;
        RECT rc, overlap;
        ::GetWindowRect(dlg->m_hWnd, &rc);
        if (!IntersectRect(&overlap, &rc, &line))
            continue;
        const int h = rc.bottom - rc.top;
        // For example line top 300 and dialog height 200 give 100, above the line; line top 150
        // gives -50, under a work area top of 0, so the dialog goes to the line's bottom.
        const int top = line.top - h >= work.top ? line.top - h : line.bottom;
        ::SetWindowPos(dlg->m_hWnd, nullptr, rc.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int CSearchController::RunMultiFileSearch(SearchRequest request, bool suppressComments)
{
    // Only the open-documents search keeps the request's direction; every other scope has its
    // direction bits replaced by kSearchForward.
    if (request.scope != kScopeOpenDocuments)
        request.flags = (request.flags & ~kSearchDirectionMask) | kSearchForward;
    // Busy is set and cleared around the search even when no pane is shown.
    if (Search().searchDlg)
        Search().searchDlg->m_bBusy = TRUE;
    int hits = 0;
    if (COutputEdit* pane = SearchResultsPane()) {
        // The pane keeps the request's flags and text with the results.
        pane->m_nSearchFlags = static_cast<int>(request.flags);
        pane->m_strSearchText = request.text ? request.text : "";
        // Every view, not only the first of each document; the disk search uses them to search the
        // text being edited instead of the file.
        const std::vector<COvantaView*> views = OpenViews(documents_, false);
        CSearchPaneOutput output(*pane, views, request, suppressComments);
        if (request.scope == kScopeOpenDocuments) {
            hits = SearchOpenDocumentsIn(views, request, suppressComments, output);
        } else if (request.scope == kScopeCurrentDocument) {
            hits = SearchCurrentDocumentIn(request, suppressComments, output);
        } else {
            // The walk holds the window until it ends: the wait cursor
            // says so.
            HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
            hits = ::SearchDiskFiles(request, suppressComments, output);
            ::SetCursor(previous);
        }
        // Only when there was a pane; the Escape is still drained below in any case.
        pane->InvalidateText(1);
    }
    // The Escape that stopped the search is used up: left in the queue it
    // would close the dialog that stays open.
    MSG msg;
    // Each Escape key message at the head of the queue is removed; the loop stops at the first key
    // message that is another key.
    while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_NOREMOVE) && msg.wParam == VK_ESCAPE)
        PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
    if (Search().searchDlg)
        Search().searchDlg->m_bBusy = FALSE;
    return hits;
}

int CSearchController::SearchCurrentDocumentIn(const SearchRequest& request, bool suppressComments,
                                        CFindInFilesOutput& output)
{
    // With no active view the editor stays null and the path empty.
    SearchView active{nullptr, std::string()};
    if (COvantaView* view = host_.ActiveOvantaView()) {
        active.editor = &view->Editor().Core();
        if (COvantaDoc* doc = view->GetOvantaDoc())
            active.path = doc->GetPathName();
    }
    return ::SearchCurrentDocument(active, request, suppressComments, output);
}

int CSearchController::ReplaceInAllDocuments(const SearchRequest& request)
{
    // Counts all replacements, and the documents with at least one.
    int replaces = 0;
    int documents = 0;
    FindContext context;
    context.owner = frame_.m_hWnd;
    context.skipComments = Search().options.suppressComments;
    // One pass per document: its views share one text, and a second pass
    // would replace inside the replacements of the first.
    for (COvantaView* view : OpenViews(documents_, true)) {
        const int n = ReplaceAllFromStart(view->Editor(), request, context);
        replaces += n;
        // For example three documents with 5, 0 and 2 replacements report "7 Replaces in 2 files
        // processed".
        if (n > 0)
            ++documents;
        // Every view of the document shows the one changed text, so each is repainted and its line
        // numbers drawn.
        if (COvantaDoc* doc = view->GetOvantaDoc()) {
            for (winui::CView* v : doc->GetViews()) {
                if (auto* other = dynamic_cast<COvantaView*>(v)) {
                    other->Editor().InvalidateText(1);
                    other->DrawLineNumbers(nullptr);
                }
            }
        }
    }
    // Two ints and the text fit in 96 chars; snprintf would cut anything longer.
    char text[96];
    std::snprintf(text, sizeof text, "%d Replaces in %d files processed", replaces, documents);
    winui::ShowMessageBox(frame_.m_hWnd, text, "Search & Replace in all open files..", MB_OK | MB_ICONINFORMATION);
    return replaces;
}

// --- settings ----------------------------------------------------------------------------

void CSearchController::LoadState(StateStore)
{
    // Settings first, then the open dialogs' lists and places.
    LoadSettings();
    ReloadDialogs();
}

void CSearchController::SaveState(StateStore)
{
    // The options are written back into options_ first; then the dialogs' settings and places go
    // to the profile.
    CollectOptions(options_);
    ::SaveSearchSettings(settings_.Profile(), Search().searchDlg.get(), Search().replaceDlg.get());
    ::SaveSearchDialogPlaces(settings_.Profile(), Search().searchDlg.get(), Search().replaceDlg.get());
}

void CSearchController::LoadSettings()
{
    // From the option set, which has read and checked the keys.
    const SettingsValues& o = options_;
    Search().options.findUseSelection = o.fndUseSel != 0;
    Search().options.replaceUseSelection = o.repUseSel != 0;
    // Through SetSuppressComments, so open dialogs' boxes follow the loaded value.
    SetSuppressComments(o.supressComments != 0);
    Search().tcpSettings.receivePort = o.tcpPortNo;
    Search().tcpSettings.sendServer = o.sendToServer;
    Search().tcpSettings.sendPort = o.sendToPort;
}

void CSearchController::CollectOptions(SettingsValues& o)
{
    o.fndUseSel = Search().options.findUseSelection ? 1 : 0;
    o.repUseSel = Search().options.replaceUseSelection ? 1 : 0;
    o.supressComments = Search().options.suppressComments ? 1 : 0;
    o.tcpPortNo = Search().tcpSettings.receivePort;
    o.sendToServer = Search().tcpSettings.sendServer;
    o.sendToPort = Search().tcpSettings.sendPort;
}

void CSearchController::SetSuppressComments(bool on)
{
    // One option for the searches, both dialogs' boxes and the editors'
    // brace searches.
    Search().options.suppressComments = on;
    options_.supressComments = on ? 1 : 0;
    // Both pointers are cast to the base type so the braced list has one element type.
    for (CSearchDlg* dlg : {static_cast<CSearchDlg*>(Search().searchDlg.get()),
                            static_cast<CSearchDlg*>(Search().replaceDlg.get())})
        if (dlg && dlg->m_hWnd)
            dlg->SyncCommentOption();
}

void CSearchController::ReloadDialogs()
{
    // Each dialog is paired with its profile key under [Ovanta], which holds its place.
    const struct {
        CSearchDlg* dialog;
        const char* key;
    } dialogs[] = {{Search().searchDlg.get(), "FIND"}, {Search().replaceDlg.get(), "REPLACE"}};
    for (const auto& d : dialogs) {
        if (!d.dialog || !d.dialog->m_hWnd)
            continue;
        // The lists start again from what the settings hold.
        for (int id : {IDC_SEARCH_DIRECTORY, IDC_FILE_FILTER})
            if (HWND combo = d.dialog->GetDlgItem(id))
                ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        d.dialog->LoadHistory();
        int left = 0, top = 0;
        const std::string place = settings_.Profile().GetString("Ovanta", d.key, "");
        // For example "120, 80" gives left 120 and top 80; a value that does not give two numbers
        // leaves the dialog where it is.
        if (std::sscanf(place.c_str(), " %d ,%d", &left, &top) == 2) {
            RECT r;
            ::GetWindowRect(d.dialog->m_hWnd, &r);
            // The dialog keeps its size and is moved into the work area.
            RECT at = winui::ClampToWorkArea(RECT{left, top, left + r.right - r.left, top + r.bottom - r.top});
            ::SetWindowPos(d.dialog->m_hWnd, nullptr, at.left, at.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void CSearchController::Close()
{
    // Calls Search(), so the search state is made if there was none; the link stops before both
    // dialogs are destroyed.
    Search().tcp.Stop();
    Search().searchDlg.reset();
    Search().replaceDlg.reset();
}

// --- TCP link ------------------------------------------------------------------------------

void CSearchController::OnTcpSend()
{
    TcpLinkSettings& settings = Search().tcpSettings;
    // Copied before the send so that only a changed server or port is written to the settings and
    // to options_.
    const TcpLinkSettings before = settings;
    const bool sent = Search().tcp.SendToPort(frame_.m_hWnd, settings);
    if (settings.sendServer != before.sendServer || settings.sendPort != before.sendPort) {
        WriteOption(settings_, options_, &SettingsValues::sendToServer, settings.sendServer);
        WriteOption(settings_, options_, &SettingsValues::sendToPort, settings.sendPort);
    }
    // Recorded only after a send: the command, then the server text, then the port, in that order.
    if (!sent)
        return;
    macros_.Record(ID_TCP_SEND, 0, macro_command);
    macros_.Record(reinterpret_cast<uintptr_t>(settings.sendServer.c_str()), 0, macro_text);
    macros_.Record(static_cast<uintptr_t>(settings.sendPort), 0, macro_number);
}

void CSearchController::OnTcpReceive()
{
    // As for sending: a changed port is written even when receiving did not start, and only a
    // start is recorded.
    const int before = Search().tcpSettings.receivePort;
    const bool started = Search().tcp.ReceiveFromPort(frame_.m_hWnd, Search().tcpSettings);
    if (Search().tcpSettings.receivePort != before) {
        WriteOption(settings_, options_, &SettingsValues::tcpPortNo, Search().tcpSettings.receivePort);
    }
    if (started) {
        macros_.Record(ID_TCP_SETTINGS, 0, macro_command);
        macros_.Record(static_cast<uintptr_t>(Search().tcpSettings.receivePort), 0, macro_number);
    }
}

LRESULT CSearchController::OnTcpData(WPARAM buffer, LPARAM count)
{
    // The data message goes to the link with the frame's window.
    return Search().tcp.OnTcpData(frame_.m_hWnd, buffer, count);
}
