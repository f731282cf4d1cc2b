// The main frame's bookmarks: the bar's creation, the add/delete command,
// the jump to a bookmark, and keeping the bookmarks in the program's
// profile between runs without a workspace.
#include "editor/shell/bookmark_controller.h"

#include "editor/shell/document_navigator.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/document_views.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/view_lines.h"

#include "winui/cmdui.h"
#include "winui/profile.h"
#include "winui/toolbar.h"
#include "winui/splitter.h"

#include <algorithm>

// The bar's own child id, apart from the main tool bar's, so that each bar
// of a dock row can be found by its id.
static const UINT bookmark_bar_id = 0xE80A;

// Routes the add/delete toggle, the jump to the next bookmark, the bar's visibility and every
// bookmark button id to the controller, and takes WM_BOOKMARK_JUMP, whose lParam is a record
// pointer.
BEGIN_MESSAGE_MAP(CBookmarkController, winui::CCmdTarget)
    ON_COMMAND(ID_ADD_BOOKMARK, &CBookmarkController::OnAddBookmark)
    ON_UPDATE_COMMAND_UI(ID_ADD_BOOKMARK, &CBookmarkController::OnUpdateAddBookmark)
    ON_COMMAND(ID_GOTO_NEXT_BOOKMARK, &CBookmarkController::OnGotoNextBookmark)
    ON_COMMAND(ID_VIEW_BOOKMARKS, &CBookmarkController::OnViewBookmarks)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BOOKMARKS, &CBookmarkController::OnUpdateViewBookmarks)
    ON_COMMAND_RANGE(kFirstBookmarkCommand, kLastBookmarkCommand, &CBookmarkController::OnBookmarkButton)
    ON_MESSAGE(WM_BOOKMARK_JUMP, &CBookmarkController::OnBookmarkJump)
END_MESSAGE_MAP()

void CBookmarkController::CreateBar()
{
    // The bar is created visible and then hidden at once, so it appears only when ShowBar is
    // called for the first bookmark or the user shows it.
    if (!bar_.Create(&frame_, WS_CHILD | WS_VISIBLE | winui::CBRS_TOP | winui::CBRS_BORDER_BOTTOM,
                                 bookmark_bar_id))
        return;
    ::ShowWindow(bar_.m_hWnd, SW_HIDE);
    // The fixed size is dropped for a dynamic one so CalcFixedLayout can stack the buttons in a
    // column when docked on a side.
    bar_.m_dwStyle = (bar_.m_dwStyle & ~winui::CBRS_SIZE_FIXED) | winui::CBRS_TOOLTIPS |
                                 winui::CBRS_FLYBY | winui::CBRS_SIZE_DYNAMIC | winui::CBRS_GRIPPER;
    bar_.EnableDocking(winui::CBRS_ALIGN_ANY);
}

void CBookmarkController::DockBar()
{
    if (!bar_.m_hWnd)
        return;
    // The bar is docked at the top first so that the following call has a docked bar to move onto
    // the main tool bar's row; then it is hidden again.
    frame_.DockControlBar(&bar_, winui::AFX_IDW_DOCKBAR_TOP);
    docking_.DockControlBarLeftOf(&bar_, &host_.MainToolBar());
    frame_.ShowControlBar(&bar_, FALSE, FALSE);
}

void CBookmarkController::SetButtonPictures(int addImage, int deleteImage)
{
    addImage_ = addImage;
    deleteImage_ = deleteImage;
    // The main tool bar is assumed to show the add picture at first; OnUpdateAddBookmark changes
    // it only when this differs.
    shownImage_ = addImage;
}

// "%s Line: %d": the title without its modified mark, cut to its last 35
// characters behind "...", and the 1-based line.
static std::string default_bookmark_name(const std::string& docTitle, FileLine line)
{
    std::string title = docTitle;
    while (!title.empty() && (title.back() == '*' || title.back() == ' '))
        title.pop_back();
    if (title.size() > 35)
        title = "..." + title.substr(title.size() - 35);
    return title + " Line: " + std::to_string(line.Value() + 1);
}

static std::string bookmark_title(COvantaView* view)
{
    COvantaDoc* doc = view ? view->GetOvantaDoc() : nullptr;
    // Without a view or document the title is just " Line ". A document without a file is titled
    // by its document title.
    if (!doc)
        return CBookmarkBar::TitleOfPath("");
    const std::string& path = doc->GetPathName();
    return CBookmarkBar::TitleOfPath(path.empty() ? doc->GetTitle() : path);
}

bool CBookmarkController::HasBookmark(const CNColorEditCtrl& editor, FileLine line) const
{
    // The bar answers 1 or 0, turned into a bool here.
    return bar_.HasBookmark(DocumentOfEditor(editor), line) != 0;
}

bool CBookmarkController::AddBookmarkAt(CNColorEditCtrl& editor, FileLine line, const std::string& name)
{
    BookmarkRecord r;
    r.doc = DocumentOfEditor(editor);
    // An editor that belongs to no open document gets no bookmark.
    if (!r.doc)
        return false;
    r.line = line;
    r.top = line > FileLine(0) ? line - 1 : FileLine(0);
    r.szTitle = bookmark_title(ViewOfEditor(documents_, editor));
    r.szName = name;
    bool added = bar_.AddBookmark(r) >= 0;
    // Margins are redrawn even when the bar refused the bookmark, so every window shows the real
    // state.
    RedrawMargins(editor);
    return added;
}

void CBookmarkController::RemoveBookmarkAt(CNColorEditCtrl& editor, FileLine line)
{
    BookmarkRecord r;
    r.doc = DocumentOfEditor(editor);
    r.line = line;
    // Removal goes by document and line; a line without a bookmark changes nothing.
    bar_.RemoveBookmark(r);
    RedrawMargins(editor);
}

void CBookmarkController::RedrawMargins(const CNColorEditCtrl& editor)
{
    COvantaView* view = ViewOfEditor(documents_, editor);
    COvantaDoc* doc = view ? view->GetOvantaDoc() : nullptr;
    if (!doc)
        return;
    // Each window of the document draws its line-number margin again, since a bookmark belongs to
    // the document and not to one window.
    for (winui::CView* v : doc->GetViews())
        if (auto* each = dynamic_cast<COvantaView*>(v))
            each->DrawLineNumbers(nullptr);
}

void CBookmarkController::RemoveBookmarksOf(DocumentId doc)
{
    bar_.RemoveBookmarksOf(doc);
}

void CBookmarkController::RefreshBookmarkButtons()
{
    bar_.UpdateButtonStates();
}

void CBookmarkController::OnAddBookmark()
{
    COvantaView* view = host_.ActiveOvantaView();
    if (!view)
        return;
    COvantaEditCtrl& editor = view->Editor();
    // The same key toggles: a bookmark on the caret's line is deleted, otherwise one is added.
    const FileLine line = CaretFileLine(editor);
    if (HasBookmark(editor, line)) {
        RemoveBookmarkAt(editor, line);
        return;
    }
    // A selection names the bookmark: up to 50 characters whole, else its
    // first 49.
    std::string name = editor.SelectedText();
    // Only the first line of a multi-line selection names the bookmark.
    size_t lineEnd = name.find_first_of("\r\n");
    if (lineEnd != std::string::npos)
        name.resize(lineEnd);
    if (name.size() > 50)
        name.resize(49);
    // Without a selection the name is built from the document title and the 1-based line.
    if (name.empty())
        name = default_bookmark_name(view->GetDocument() ? view->GetDocument()->GetTitle() : "", line);
    AddBookmarkAt(editor, line, name);
}

void CBookmarkController::OnUpdateAddBookmark(winui::CCmdUI* ui)
{
    COvantaView* view = host_.ActiveOvantaView();
    // The menu text is set only for a menu item. The main tool bar's button switches between the
    // add and delete pictures, and a negative picture index leaves it unchanged.
    ui->Enable(host_.ViewUsable());
    const bool has = view && HasBookmark(view->Editor(), CaretFileLine(view->Editor()));
    if (ui->m_hMenu)
        ui->SetText(has ? "Delete Bookmark\tF12" : "Add Bookmark\tF12");
    const int image = has ? deleteImage_ : addImage_;
    winui::CToolBar& toolBar = host_.MainToolBar();
    // The cached picture avoids resetting the tool bar button on every idle update.
    if (image >= 0 && image != shownImage_ && toolBar.m_hWnd) {
        toolBar.SetButtonImage(ID_ADD_BOOKMARK, image);
        shownImage_ = image;
    }
}

void CBookmarkController::OnGotoNextBookmark()
{
    bar_.GotoNextBookmark();
}

void CBookmarkController::OnViewBookmarks()
{
    // The bar is created and docked on the first request, then toggled between shown and hidden.
    if (!bar_.m_hWnd) {
        CreateBar();
        DockBar();
    }
    frame_.ShowControlBar(&bar_, !bar_.IsVisible(), FALSE);
}

void CBookmarkController::OnUpdateViewBookmarks(winui::CCmdUI* ui)
{
    // The menu item is disabled while there are no bookmarks, even when the bar is shown.
    ui->Enable(bar_.Count() > 0);
    ui->SetCheck(bar_.IsVisible() ? 1 : 0);
}

void CBookmarkController::OnBookmarkButton(UINT id)
{
    bar_.OnBookmarkCommand(id);
}

DocumentId CBookmarkController::ActiveDocument()
{
    COvantaView* view = host_.ActiveOvantaView();
    COvantaDoc* doc = view ? view->GetOvantaDoc() : nullptr;
    // With no active view the id is empty, which UpdateButtonStates treats as no document being
    // active.
    return doc ? doc->Id() : DocumentId();
}

DocumentId CBookmarkController::DocumentOfEditor(const CNColorEditCtrl& editor) const
{
    COvantaView* view = ViewOfEditor(documents_, editor);
    COvantaDoc* doc = view ? view->GetOvantaDoc() : nullptr;
    return doc ? doc->Id() : DocumentId();
}

CTextState* CBookmarkController::TextOfDocument(DocumentId id)
{
    COvantaDoc* doc = documents_.Find(id);
    // A document that is not open gives null, and the bar then keeps its stored lines.
    return doc ? &doc->State() : nullptr;
}

std::string CBookmarkController::PathOfDocument(DocumentId id)
{
    COvantaDoc* doc = documents_.Find(id);
    return doc ? doc->GetPathName() : std::string();
}

LRESULT CBookmarkController::OnBookmarkJump(WPARAM, LPARAM lParam)
{
    // The pointer comes from the message, so JumpToBookmark checks it against the bar's records
    // before using it.
    return JumpToBookmark(reinterpret_cast<const BookmarkRecord*>(lParam));
}

// The bookmark's editor shows its top line, the caret at the start of its
// line; the place left goes to the history.
int CBookmarkController::JumpToBookmark(const BookmarkRecord* r)
{
    // Only records the bar holds are followed; the window is the one the
    // user works in of the document's windows, asked now.
    bool known = false;
    // Compares pointers only, so an unknown pointer is never dereferenced. Record also re-reads
    // each record's lines from its mark.
    for (int i = 0; r && i < bar_.Count(); ++i)
        known = known || bar_.Record(i) == r;
    COvantaDoc* doc = known ? documents_.Find(r->doc) : nullptr;
    COvantaView* view = doc ? CurrentView(*doc) : nullptr;
    // A missing document or window returns 0, so the bar keeps the bookmark for later.
    if (!view)
        return 0;
    const int lines = view->Editor().Core().FileLineCount();
    if (lines <= r->top.Value() || lines <= r->line.Value())
        return -1;
    DocumentPlace place;
    place.editor = &view->Editor();
    // The caret goes to column 0 of the bookmark's line, with the top line scrolled to the
    // window's top.
    place.at = FilePlace{r->line, 0};
    place.top = r->top;
    place.record = true;
    navigator_.ShowPlace(place);
    return 0;
}

void CBookmarkController::DocumentOpened(COvantaDoc* doc)
{
    if (!doc || doc->GetPathName().empty())
        return;
    // Without a workspace, each file's bookmarks come from the program's profile as the file
    // opens. With one, they come from kept_, filled by LoadState.
    if (settings_.WorkspacePath().empty()) {
        bar_.LoadBookmarks(winui::CProfile(settings_.ProfilePath()), doc);
        return;
    }
    // A file of the workspace opened again during the work.
    bar_.AddBookmarksOf(kept_, doc);
}

void CBookmarkController::DocumentClosing(COvantaDoc* doc)
{
    if (!bar_.m_hWnd || !doc)
        return;
    if (settings_.WorkspacePath().empty()) {
        // Writes into the writable copy of the program's profile at once, replacing only this
        // file's entries.
        bar_.SaveBookmarksOf(winui::CProfile(WritablePath(settings_, settings_.ProfilePath())), doc);
        return;
    }
    if (doc->GetPathName().empty())
        return;
    // With a workspace the file's old values in kept_ are replaced by its current bookmarks, ready
    // to be reloaded if the file opens again or saved with the workspace.
    std::vector<std::string> kept;
    for (const std::string& value : kept_)
        if (!CBookmarkBar::ValueOfPath(value, doc->GetPathName()))
            kept.push_back(value);
    for (const std::string& value : bar_.ValuesOf(doc))
        kept.push_back(value);
    kept_ = std::move(kept);
}

std::vector<std::string> CBookmarkController::KeptOfClosedFiles() const
{
    std::vector<std::string> kept;
    const std::vector<COvantaDoc*> open = documents_.Documents();
    // Values of open files are dropped because SaveBookmarks writes those files' current bookmarks
    // from the bar; keeping both would store them twice.
    for (const std::string& value : kept_) {
        const bool isOpen = std::any_of(open.begin(), open.end(), [&value](COvantaDoc* doc) {
            return !doc->GetPathName().empty() && CBookmarkBar::ValueOfPath(value, doc->GetPathName());
        });
        if (!isOpen)
            kept.push_back(value);
    }
    return kept;
}

void CBookmarkController::LoadState(StateStore store)
{
    // kept_ is reset on every load and filled only from a workspace, so the program's profile
    // never feeds it.
    kept_.clear();
    if (store == StateStore::Workspace)
        kept_ = CBookmarkBar::ReadValues(winui::CProfile(settings_.Target()));
}

void CBookmarkController::SaveState(StateStore store)
{
    // Writes the bar's bookmarks followed by the kept values of files no longer open; without a
    // bar window the section is left untouched.
    if (store == StateStore::Workspace && bar_.m_hWnd)
        bar_.SaveBookmarks(winui::CProfile(settings_.Target()), KeptOfClosedFiles());
}

void CBookmarkController::SaveSettings()
{
    // Each open document is treated as closing, so its bookmarks reach the profile or kept_
    // without the document being closed.
    for (COvantaDoc* doc : documents_.Documents())
        DocumentClosing(doc);
}
