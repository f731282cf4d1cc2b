/*
 * Shows a tree in a docked bar: each open document's symbols, the project's file items and the
 * workspace root; the bar also owns the source browser's worker. Each item's lParam points at a
 * CFunctionTreeEntry owned by m_records, which OnTreeDeleteItem frees. AddBranch registers a
 * document's branch and queues a copy request, and the copy timer runs RequestCopies, which sends
 * the whole text or a change to m_listWorker. OnListReady turns finished lists into
 * CFunctionBranchSync objects, and RunSyncs applies them through CFunctionBranchEdit in time
 * slices, rearming the fill timer until all are done. Expansion is remembered by item name in
 * m_expanded across rebuilds.
 */
#include "editor/browser/function_bar.h"
#include "editor/editctl/current_folder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include "editor/browser/browser_resource.h"
#include "editor/syntax/window/frame_messages.h"
#include "winui/clipboard.h"

// What an item's data points at: its record, image and label, and the
// document whose branch holds it.
struct CFunctionTreeEntry {
    // Owns the item's record; Record() hands out raw pointers into it, valid until the tree's
    // deletion notice for the item.
    std::unique_ptr<CSymbolInfo> record;
    int image = 0;
    std::string label;
    // Default for the root and for file items. OnTreeDeleteItem uses it to forget the branch of a
    // document whose items go outside a sync.
    DocumentId branch;
};

namespace {

using TreeEntry = CFunctionTreeEntry;

// A slice of the window's time for putting branches in place, and the
// timer that brings the next slice once the messages waiting (keys,
// painting) are done.
const auto kSliceTime = std::chrono::milliseconds(15);
// Distinct from kCopyTimer so that OnTimer can tell the two apart.
const UINT_PTR kFillTimer = 0x4F1;
const UINT kSoonMs = 1; // the timers' time: as soon as the system allows
// The copies of the documents' texts are taken when the messages waiting
// are done too: a key typed right after a save is shown first.
const UINT_PTR kCopyTimer = 0x4F2;


// Lowercases only A–Z, so SamePath ignores case for ASCII letters while other bytes must match
// exactly.
std::string Lower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SamePath(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

// Linear search with the case-insensitive comparison of SamePath.
bool Contains(const std::vector<std::string>& list, const std::string& path)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string& p) { return SamePath(p, path); });
}

std::string FileNamePart(const std::string& path)
{
    size_t s = path.find_last_of("\\/");
    return s == std::string::npos ? path : path.substr(s + 1);
}

// Sort callback for TVM_SORTCHILDRENCB; the lParams are the entries' addresses. Items that
// FunctionItemLess ranks neither way compare equal, as does a pair with a missing entry.
int CALLBACK CompareItems(LPARAM a, LPARAM b, LPARAM)
{
    const auto* x = reinterpret_cast<const TreeEntry*>(a);
    const auto* y = reinterpret_cast<const TreeEntry*>(b);
    if (!x || !y)
        return 0;
    if (FunctionItemLess(x->image, x->label, y->image, y->label))
        return -1;
    if (FunctionItemLess(y->image, y->label, x->image, x->label))
        return 1;
    return 0;
}

} // namespace

// An untitled document's title loses everything from its first " *" (for example "Untitled1 *"
// gives "Untitled1"); a document with a path shows the part after the last slash or backslash.
std::string DocumentNodeLabel(const std::string& path, const std::string& title)
{
    if (path.empty()) {
        size_t mark = title.find(" *");
        return mark == std::string::npos ? title : title.substr(0, mark);
    }
    size_t s = path.find_last_of("\\/");
    return s == std::string::npos ? path : path.substr(s + 1);
}

// --- the tree control ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFunctionTreeCtrl, winui::CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, &CFunctionTreeCtrl::OnKeyDown)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CFunctionTreeCtrl::OnKeyDown(NMHDR* header, LRESULT*)
{
    // Posted rather than handled here, so the bar acts after the tree's notification returns;
    // OnDeleteKey checks that the selected item still exists.
    auto* key = reinterpret_cast<NMTVKEYDOWN*>(header);
    if (key->wVKey == VK_DELETE)
        ::PostMessageA(::GetParent(m_hWnd), WM_FUNCTION_DELETE_KEY, VK_DELETE,
                       reinterpret_cast<LPARAM>(GetSelectedItem()));
}

void CFunctionTreeCtrl::OnRButtonDown(UINT, POINT point)
{
    HTREEITEM item = HitTest(point);
    if (!item)
        return;
    // Kept in a member because the posted message carries only its address; OnContextMenu reads
    // m_ptMenu itself.
    m_ptMenu = point;
    ::ClientToScreen(m_hWnd, &m_ptMenu);
    ::PostMessageA(::GetParent(m_hWnd), WM_FUNCTION_CONTEXT, reinterpret_cast<WPARAM>(&m_ptMenu),
                   reinterpret_cast<LPARAM>(item));
}

// --- the bar -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFunctionBar, CVelloSizeDialogBar)
    ON_BN_CLICKED(IDC_FUNCTION_UPDATE, &CFunctionBar::OnUpdateButton)
    ON_BN_CLICKED(IDC_SHOW_FILES, &CFunctionBar::OnUpdateButton)
    ON_COMMAND(ID_COPY_NAME, &CFunctionBar::OnCopyName)
    ON_NOTIFY(NM_DBLCLK, IDC_FUNCTION_TREE, &CFunctionBar::OnTreeDblClk)
    ON_NOTIFY(TVN_DELETEITEMA, IDC_FUNCTION_TREE, &CFunctionBar::OnTreeDeleteItem)
    ON_NOTIFY(TVN_DELETEITEMW, IDC_FUNCTION_TREE, &CFunctionBar::OnTreeDeleteItem)
    ON_NOTIFY(TVN_GETINFOTIPA, IDC_FUNCTION_TREE, &CFunctionBar::OnTreeInfoTipA)
    ON_NOTIFY(TVN_GETINFOTIPW, IDC_FUNCTION_TREE, &CFunctionBar::OnTreeInfoTipW)
    ON_MESSAGE(WM_FUNCTION_DELETE_KEY, &CFunctionBar::OnDeleteKey)
    ON_MESSAGE(WM_FUNCTION_CONTEXT, &CFunctionBar::OnContextMenu)
    ON_MESSAGE(WM_FUNCTION_BAR_MENU, &CFunctionBar::OnBarMenu)
    ON_COMMAND(ID_ADD_TO_PROJECT, &CFunctionBar::OnAddToProject)
    ON_COMMAND(ID_REMOVE_FROM_PROJECT, &CFunctionBar::OnRemoveFromProject)
    ON_COMMAND(ID_CLOSE_FILE, &CFunctionBar::OnCloseFile)
    ON_COMMAND(ID_SET_WRITABLE, &CFunctionBar::OnSetWritable)
    ON_COMMAND(ID_SET_READONLY, &CFunctionBar::OnSetReadonly)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_FUNCTION_LIST_READY, &CFunctionBar::OnListReady)
END_MESSAGE_MAP()

CFunctionBar::CFunctionBar(CBrowserShell* shell, HWND notify)
    : CVelloSizeDialogBar(SIZEBAR_CONTEXT_MENU), m_shell(shell), m_hNotify(notify),
      m_worker([notify](const char* text) { ::PostMessageA(notify, WM_BROWSER_STATUS, reinterpret_cast<WPARAM>(text), 0); },
               // After the last status text: the new maps are in place.
               [notify] { ::PostMessageA(notify, WM_BROWSER_STATUS, 0, kBrowserScanDone); }),
      m_listWorker([this] {
          if (HWND bar = m_hListReady.load())
              ::PostMessageA(bar, WM_FUNCTION_LIST_READY, 0, 0);
      })
{
}

CFunctionBar::~CFunctionBar()
{
    m_hListReady = nullptr;
    m_listWorker.Stop();
    // The window (and the tree's deletions) go while the records still exist.
    if (m_hWnd)
        DestroyWindow();
    m_worker.Stop();
}

BOOL CFunctionBar::Create(winui::CFrameWnd* frame, FunctionListMode mode)
{
    m_mode = mode;
    if (!CreateFromId(frame, IDD_FUNCTION_BAR, WS_CHILD | WS_VISIBLE | winui::CBRS_LEFT, IDD_FUNCTION_BAR))
        return FALSE;
    HWND tree = ::GetDlgItem(m_hWnd, IDC_FUNCTION_TREE);
    if (!tree || !m_wndTree.SubclassWindow(tree))
        return FALSE;
    ::SendMessageA(tree, TVM_SETINDENT, 20, 0);
    // If the bitmap fails to load, the tree simply has no images.
    if (m_images.Load(IDB_FUNCTION_IMAGES, 16, 1, RGB(255, 255, 255)))
        m_wndTree.SetImageList(m_images);
    m_dwStyle |= 0x0FB0;
    EnableDocking(winui::CBRS_ALIGN_LEFT | winui::CBRS_ALIGN_RIGHT);
    ::SetWindowTextA(m_hWnd, "C/C++ -Functions");
    SetMode(mode);
    RECT client;
    GetClientRect(&client);
    PlaceTree(client.right, client.bottom);
    // Set last, so the list worker's callback posts WM_FUNCTION_LIST_READY only once the bar is
    // fully set up; the destructor and OnDestroy clear it again.
    m_hListReady = m_hWnd;
    return TRUE;
}

void CFunctionBar::SetMode(FunctionListMode mode)
{
    m_mode = mode;
    // The files check box is shown only in Verilog mode, and its check mirrors the shell's
    // setting.
    HWND showFiles = ::GetDlgItem(m_hWnd, IDC_SHOW_FILES);
    if (!showFiles)
        return;
    ::ShowWindow(showFiles, mode == FunctionListMode::kVerilog ? SW_SHOW : SW_HIDE);
    ::SendMessageA(showFiles, BM_SETCHECK, m_shell && m_shell->ShowFilesInTree() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CFunctionBar::OnSizeOrStateChanged(int cx, int cy, BOOL floating, int flags)
{
    CVelloSizeDialogBar::OnSizeOrStateChanged(cx, cy, floating, flags);
    RECT client;
    GetClientRect(&client);
    PlaceTree(client.right, client.bottom);
}

void CFunctionBar::PlaceTree(int cx, int cy)
{
    HWND button = ::GetDlgItem(m_hWnd, IDC_FUNCTION_UPDATE);
    if (!m_wndTree.m_hWnd || !button)
        return;
    RECT r;
    ::GetWindowRect(button, &r);
    // The tree starts 12 pixels below the update button's height; for a 23-pixel button it starts
    // at y 35 and gets cy minus 35 pixels, or 0 when the bar is shorter.
    int top = (r.bottom - r.top) + 12;
    ::MoveWindow(m_wndTree.m_hWnd, 0, top, cx, cy > top ? cy - top : 0, TRUE);
}

// Null for any handle missing from m_records, which is how handlers detect items deleted since
// their message was posted.
const CSymbolInfo* CFunctionBar::Record(HTREEITEM item) const
{
    auto it = m_records.find(item);
    return it == m_records.end() ? nullptr : it->second->record.get();
}

HTREEITEM CFunctionBar::Insert(HTREEITEM parent, const std::string& label, int image,
                               std::unique_ptr<CSymbolInfo> record)
{
    auto entry = std::make_unique<TreeEntry>();
    entry->record = std::move(record);
    entry->image = image;
    entry->label = label;
    // The entry's address goes in as lParam; if insertion fails, the unique_ptr frees the entry.
    // The record must not be null, because its treeItem is written.
    HTREEITEM item = m_wndTree.InsertItem(label.c_str(), parent, TVI_LAST, image, image,
                                          reinterpret_cast<LPARAM>(entry.get()));
    if (!item)
        return nullptr;
    entry->record->treeItem = item;
    m_records[item] = std::move(entry);
    return item;
}

void CFunctionBar::OnTreeDeleteItem(NMHDR* header, LRESULT*)
{
    // The one place where an item's record is freed.
    HTREEITEM item = reinterpret_cast<NMTREEVIEWA*>(header)->itemOld.hItem;
    auto it = m_records.find(item);
    if (it == m_records.end())
        return;
    // An item of a branch that goes other than by the branch's sync: what
    // the bar knew of that branch no longer holds.
    if (DocumentId doc = it->second->branch; doc && !m_bSyncing)
        m_branches.erase(doc);
    m_records.erase(it);
    // Handles cached in members are cleared so that none of them keeps naming a deleted item.
    if (item == m_hActivated)
        m_hActivated = nullptr;
    if (item == m_hCaretItem)
        m_hCaretItem = nullptr;
    if (item == m_hRoot)
        m_hRoot = nullptr;
    if (item == m_hContextItem)
        m_hContextItem = nullptr;
}

void CFunctionBar::DeleteItem(HTREEITEM item)
{
    // Only handles the bar knows are deleted; the tree's deletion notice then frees their entries
    // in OnTreeDeleteItem.
    if (m_records.count(item))
        m_wndTree.DeleteItem(item);
}

// Looks only at the direct children of TopParent, for a record of this document with firstLine
// kNoLine, which is the node rather than a symbol; a null document gives null.
HTREEITEM CFunctionBar::DocumentNode(DocumentId doc) const
{
    if (!doc)
        return nullptr;
    for (HTREEITEM item = m_wndTree.GetChildItem(TopParent()); item; item = m_wndTree.GetNextSiblingItem(item)) {
        const CSymbolInfo* r = Record(item);
        if (r && r->document == doc && r->firstLine == kNoLine)
            return item;
    }
    return nullptr;
}

// File items are the records with a file and no document; the path comparison ignores case.
HTREEITEM CFunctionBar::FindFileItem(const std::string& relative) const
{
    if (relative.empty())
        return nullptr;
    for (HTREEITEM item = m_wndTree.GetChildItem(TopParent()); item; item = m_wndTree.GetNextSiblingItem(item)) {
        const CSymbolInfo* r = Record(item);
        if (r && !r->document && r->file && SamePath(*r->file, relative))
            return item;
    }
    return nullptr;
}

bool CFunctionBar::InProjectList(const std::string& relative)
{
    // Without a workspace, nothing is in the project.
    return !m_shell->WorkspacePath().empty() && Contains(m_shell->ProjectFiles(), relative);
}

bool CFunctionBar::InProject(const std::string& relative)
{
    // Covers the files the project lists and those it holds without their being open.
    return InProjectList(relative) || (!m_shell->WorkspacePath().empty() &&
                                       Contains(m_shell->UnopenedProjectFiles(), relative));
}

// Resolves against the workspace file's folder. With workspace "C:\w\a.prj", ".\src\x.c" and
// "src\x.c" both give "C:\w\src\x.c", while "D:\y.c" and "\y.c" come back unchanged.
std::string CFunctionBar::FullPath(const std::string& relative)
{
    std::string dir = m_shell->WorkspacePath();
    size_t s = dir.find_last_of("\\/");
    dir = s == std::string::npos ? std::string() : dir.substr(0, s);
    if (relative.size() > 1 && relative[0] == '.' && (relative[1] == '\\' || relative[1] == '/'))
        return dir + relative.substr(1);
    if (relative.size() > 1 && (relative[1] == ':' || relative[0] == '\\' || relative[0] == '/'))
        return relative;
    return dir.empty() ? relative : dir + "\\" + relative;
}

std::string CFunctionBar::ItemPath(HTREEITEM item)
{
    const CSymbolInfo* r = Record(item);
    if (!r)
        return std::string();
    // A document item gives its path relative to the project, any other item its stored file.
    if (r->document)
        return m_shell->ProjectRelativePath(m_shell->DocumentPath(r->document));
    return r->file.value_or("");
}

int CFunctionBar::Image(HTREEITEM item) const
{
    auto it = m_records.find(item);
    return it == m_records.end() ? -1 : it->second->image;
}

void CFunctionBar::SetImage(HTREEITEM item, int image)
{
    auto it = m_records.find(item);
    // Nothing is sent when the image is unchanged; the entry's image and the control's stay in
    // step.
    if (it == m_records.end() || it->second->image == image)
        return;
    it->second->image = image;
    TVITEMA tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    tv.iImage = tv.iSelectedImage = image;
    ::SendMessageA(m_wndTree.m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

HTREEITEM CFunctionBar::MakeDocumentNode(DocumentId doc, const std::string& path)
{
    std::string label = DocumentNodeLabel(path, m_shell->DocumentTitle(doc));
    const bool workspace = !m_shell->WorkspacePath().empty();
    const std::string relative = workspace && !path.empty() ? m_shell->ProjectRelativePath(path) : std::string();
    const bool inProject = workspace && !relative.empty() && InProject(relative);
    const int image = inProject ? kImageProjectFile : kImageOtherFile;
    if (inProject) {
        // The project file's item becomes the document's node. It stays
        // among the files that are not open until the document has loaded
        // (the workspace takes it off that list then): a file that fails to
        // load is still the project's.
        if (HTREEITEM item = FindFileItem(relative)) {
            // The file item's record is rewritten as a document node (no lines, no owner). From
            // then on FindFileItem no longer finds it, because its record has a document.
            auto& entry = m_records[item];
            entry->branch = doc;
            entry->record->document = doc;
            entry->record->firstLine = entry->record->lastLine = kNoLine;
            entry->record->owner = nullptr;
            entry->record->name = label;
            entry->record->file = path;
            entry->label = label;
            m_wndTree.SetItemText(item, label.c_str());
            SetImage(item, image);
            return item;
        }
    }
    auto record = std::make_unique<CSymbolInfo>();
    record->document = doc;
    record->firstLine = record->lastLine = kNoLine;
    record->name = label;
    if (!path.empty())
        record->file = path;
    // A new node of a Perl document starts as a file outside the project;
    // its context menu shows the truth.
    HTREEITEM node =
        Insert(TopParent(), label, m_mode == FunctionListMode::kPerl ? kImageOtherFile : image, std::move(record));
    // Tagging the branch lets OnTreeDeleteItem forget the document's branch if the node goes other
    // than by a sync.
    if (node)
        m_records[node]->branch = doc;
    return node;
}

// --- the documents' branches ---------------------------------------------------------

// The sync's changes, made to the bar's tree: items carry their entries in
// the bar's table, new ones take the expansion they had before, and the
// tree stops redrawing until the slice ends.
class CFunctionBranchEdit : public IFunctionTreeEdit {
public:
    explicit CFunctionBranchEdit(CFunctionBar& bar) : bar_(bar) {}

    ShownFunctionItem InsertItem(void* parent, void* after, bool last, FunctionBranchItem& item) override
    {
        // Any change to the tree turns redraw off until RunSyncs ends the slice.
        bar_.RedrawOff();
        auto entry = std::make_unique<TreeEntry>();
        entry->record = std::move(item.record);
        entry->image = item.image;
        entry->label = item.label;
        // m_syncDoc is the document that RunSyncs is syncing at the moment.
        entry->branch = bar_.m_syncDoc;
        TVINSERTSTRUCTA insert{};
        insert.hParent = static_cast<HTREEITEM>(parent);
        // Placement: last puts the item at the end, a given sibling puts it after that sibling,
        // and no sibling puts it first.
        insert.hInsertAfter = last ? TVI_LAST : after ? static_cast<HTREEITEM>(after) : TVI_FIRST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
        insert.item.pszText = const_cast<char*>(entry->label.c_str());
        insert.item.iImage = insert.item.iSelectedImage = item.image;
        insert.item.lParam = reinterpret_cast<LPARAM>(entry.get());
        insert.item.stateMask = TVIS_EXPANDED;
        const std::optional<std::string>& name = entry->record->name;
        // The item opens expanded when its name is in m_expanded, which keeps the state across a
        // rebuild or a re-sync.
        insert.item.state = name && bar_.m_expanded.count(*name) ? TVIS_EXPANDED : 0;
        auto made = reinterpret_cast<HTREEITEM>(
            ::SendMessageA(bar_.m_wndTree.m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        ShownFunctionItem shown;
        // When insertion fails, the entry is freed here and an empty ShownFunctionItem is
        // returned.
        if (!made)
            return shown;
        entry->record->treeItem = made;
        shown.handle = made;
        shown.data = entry.get();
        bar_.m_records[made] = std::move(entry);
        return shown;
    }

    void DeleteItem(void* handle) override
    {
        bar_.RedrawOff();
        // The deletion notice arrives while m_bSyncing is set, so the document's branch entry is
        // kept.
        bar_.m_wndTree.DeleteItem(static_cast<HTREEITEM>(handle));
    }

    void UpdateItem(const ShownFunctionItem& shown, FunctionBranchItem& item) override
    {
        auto* entry = static_cast<TreeEntry*>(shown.data);
        auto handle = static_cast<HTREEITEM>(shown.handle);
        // The record is always replaced; the control is touched only when the label or image
        // differ, so a record-only update costs no redraw.
        entry->record = std::move(item.record);
        entry->record->treeItem = handle;
        if (entry->label != item.label) {
            bar_.RedrawOff();
            entry->label = item.label;
            bar_.m_wndTree.SetItemText(handle, entry->label.c_str());
        }
        if (entry->image != item.image) {
            bar_.RedrawOff();
            bar_.SetImage(handle, item.image);
        }
    }

    void MoveLines(const ShownFunctionItem& shown, int from, int by) override
    {
        CSymbolInfo& record = *static_cast<TreeEntry*>(shown.data)->record;
        if (record.firstLine >= from) {
            record.firstLine += by;
            record.lastLine += by;
        }
    }

private:
    CFunctionBar& bar_;
};

HTREEITEM CFunctionBar::AddDocumentSymbols(DocumentId doc)
{
    UpdateDocument(doc);
    return DocumentNode(doc);
}

void CFunctionBar::UpdateDocument(DocumentId doc)
{
    if (!m_wndTree.m_hWnd || !m_shell || !doc)
        return;
    // Top-level items are sorted only when AddBranch changed them.
    if (AddBranch(doc))
        SortChildren(TopParent());
    ExpandRoot();
}

// Returns whether the top-level items changed, so the caller can sort. Verilog with files hidden
// puts the symbols straight under TopParent, and any file item of the document is removed.
bool CFunctionBar::AddBranch(DocumentId doc)
{
    const std::string path = m_shell->DocumentPath(doc);
    HTREEITEM parent = TopParent();
    bool topChanged = false;
    if (m_mode != FunctionListMode::kVerilog || m_shell->ShowFilesInTree()) {
        HTREEITEM node = DocumentNode(doc);
        const CSymbolInfo* r = node ? Record(node) : nullptr;
        if (node && r && r->file.value_or("") != path) {
            // Saved under another name: the node of that name (perhaps a
            // project file's item) is the document's now.
            RemoveDocument(doc, &m_expanded);
            node = nullptr;
        }
        if (node) {
            // The same file: its label and project membership may have
            // changed (an untitled document's title, the project's list).
            const std::string label = DocumentNodeLabel(path, m_shell->DocumentTitle(doc));
            auto& entry = m_records[node];
            if (entry->label != label) {
                entry->label = label;
                entry->record->name = label;
                m_wndTree.SetItemText(node, label.c_str());
                topChanged = true;
            }
            // Perl nodes keep their image here; their context menu sets it.
            if (m_mode != FunctionListMode::kPerl && !m_shell->WorkspacePath().empty() && !path.empty()) {
                const bool inProject = InProject(m_shell->ProjectRelativePath(path));
                SetImage(node, inProject ? kImageProjectFile : kImageOtherFile);
            }
        } else {
            node = MakeDocumentNode(doc, path);
            if (!node)
                return false;
            topChanged = true;
            // Its symbols are still to come: the node takes its remembered
            // state now, they come into it.
            const CSymbolInfo* made = Record(node);
            if (made && made->name && m_expanded.count(*made->name))
                SetItemState(node, TVIS_EXPANDED, TVIS_EXPANDED);
        }
        parent = node;
    } else if (!m_shell->WorkspacePath().empty() && !path.empty()) {
        // The symbols stand at the top: the document's file item goes.
        std::string relative = m_shell->ProjectRelativePath(path);
        if (HTREEITEM item = FindFileItem(relative)) {
            DeleteItem(item);
            topChanged = true;
        }
    }
    // An existing branch is kept. If its parent changed, the items it listed hung under the old
    // node and are forgotten.
    auto [at, fresh] = m_branches.try_emplace(doc);
    if (!fresh && at->second.parent != parent)
        at->second = DocumentBranch(); // the items it knew went with the old node
    at->second.parent = parent;
    // A document is queued once, however often it is asked for.
    if (std::find(m_copiesWanted.begin(), m_copiesWanted.end(), doc) == m_copiesWanted.end())
        m_copiesWanted.push_back(doc);
    ::SetTimer(m_hWnd, kCopyTimer, kSoonMs, nullptr);
    return topChanged;
}

void CFunctionBar::RequestCopies()
{
    ::KillTimer(m_hWnd, kCopyTimer);
    std::vector<DocumentId> wanted;
    // Emptying the queue first means documents queued during the loop wait for the next timer.
    wanted.swap(m_copiesWanted);
    if (!m_wndTree.m_hWnd || !m_shell)
        return;
    const std::vector<DocumentId> open = m_shell->Documents();
    for (DocumentId doc : wanted) {
        // Documents closed, or whose branch was dropped, since they were queued are skipped.
        if (!m_branches.count(doc) || std::find(open.begin(), open.end(), doc) == open.end())
            continue;
        FunctionListRequest request;
        request.document = doc;
        request.path = m_shell->DocumentPath(doc);
        request.mode = m_mode;
        // A C text the worker parsed before comes as what changed since;
        // the first, or one whose change is not known, whole.
        const bool whole = m_mode != FunctionListMode::kC || !m_kept.count(doc);
        std::string changed;
        request.change = m_shell->DocumentChange(doc, whole ? nullptr : &changed);
        if (request.change && !whole) {
            request.onLast = true;
            // The walk around the change reads a window beyond it: the
            // model's classes reach that far.
            request.classes = m_shell->DocumentClasses(
                doc, request.change->nowLength - request.change->tail + CFunctionListMemo::kFirstWindow);
            request.patches.push_back({*request.change, std::move(changed)});
        } else {
            request.text = m_listWorker.TakeSpareText();
            m_shell->DocumentText(doc, request.text);
            request.classes = m_shell->DocumentClasses(doc, 0);
            // A change whose length differs from the text just copied is dropped, so the worker
            // never gets a change that does not match the text.
            if (request.change && request.change->nowLength != request.text.size())
                request.change.reset();
        }
        // m_kept records the documents whose C text the worker holds; any other mode always sends
        // the whole text.
        if (m_mode == FunctionListMode::kC)
            m_kept.insert(doc);
        else
            m_kept.erase(doc);
        // What changed since the branch shown in full may come alone.
        const DocumentBranch& branch = m_branches[doc];
        // A branch in mid-sync sends base 0, the value its shows has while its items are mixed.
        request.base = branch.sync ? 0 : branch.shows;
        m_listWorker.Request(std::move(request));
    }
}

bool CFunctionBar::IsListPending() const
{
    // Pending while copies are queued, while the worker is busy, or while any branch sync is
    // unfinished.
    if (!m_copiesWanted.empty() || !m_listWorker.IsIdle())
        return true;
    return std::any_of(m_branches.begin(), m_branches.end(), [](const auto& b) { return b.second.sync != nullptr; });
}

LRESULT CFunctionBar::OnListReady(WPARAM, LPARAM)
{
    std::vector<FunctionListResult> results = m_listWorker.TakeResults();
    if (results.empty() || !m_wndTree.m_hWnd || !m_shell)
        return 0;
    const std::vector<DocumentId> open = m_shell->Documents();
    for (FunctionListResult& result : results) {
        // A document closed since, a copy older than the last, or a branch
        // of the tree's former mode: nothing.
        auto it = m_branches.find(result.document);
        if (it == m_branches.end() || result.mode != m_mode ||
            std::find(open.begin(), open.end(), result.document) == open.end() ||
            result.generation != m_listWorker.Latest(result.document))
            continue;
        DocumentBranch& branch = it->second;
        if (result.wantsWhole) {
            // The worker no longer keeps the text the change was told
            // from: the whole text goes to it.
            m_kept.erase(result.document);
            if (std::find(m_copiesWanted.begin(), m_copiesWanted.end(), result.document) == m_copiesWanted.end())
                m_copiesWanted.push_back(result.document);
            ::SetTimer(m_hWnd, kCopyTimer, kSoonMs, nullptr);
            continue;
        }
        // An unfinished sync is cut short: the items it placed become the shown list, and the
        // branch counts as mixed.
        Settle(branch);
        if (result.branch.partial && branch.shows != result.base) {
            // What changed since a branch the tree no longer shows in full:
            // the whole branch is asked for.
            if (std::find(m_copiesWanted.begin(), m_copiesWanted.end(), result.document) == m_copiesWanted.end())
                m_copiesWanted.push_back(result.document);
            ::SetTimer(m_hWnd, kCopyTimer, kSoonMs, nullptr);
            continue;
        }
        // syncing holds the generation until RunSyncs finishes and moves it into shows.
        branch.syncing = result.generation;
        branch.shows = 0; // a mix of the two until the sync ends
        // Under its node a branch stands in the tree's order; at the top,
        // among other documents' items, it is sorted with them afterwards.
        const bool sorted = branch.parent != TopParent();
        // The sync takes the shown items over, so shown is left empty until the sync hands them
        // back.
        branch.sync = std::make_unique<CFunctionBranchSync>(branch.parent, std::move(branch.shown),
                                                            std::move(result.branch), sorted);
        branch.shown.clear();
    }
    RunSyncs();
    return 0;
}

void CFunctionBar::RunSyncs()
{
    ::KillTimer(m_hWnd, kFillTimer);
    if (!m_wndTree.m_hWnd)
        return;
    // Each call works for at most kSliceTime (15 ms); branches not reached in that time wait for
    // the fill timer.
    const auto end = std::chrono::steady_clock::now() + kSliceTime;
    auto more = [end] { return std::chrono::steady_clock::now() < end; };
    CFunctionBranchEdit edit(*this);
    std::vector<DocumentId> finished;
    bool left = false;
    // While m_bSyncing is set, deletions made by a sync leave m_branches alone, and InsertItem
    // tags new entries with m_syncDoc.
    m_bSyncing = true;
    for (auto& [doc, branch] : m_branches) {
        if (!branch.sync)
            continue;
        if (!more()) {
            left = true;
            break;
        }
        m_syncDoc = doc;
        if (branch.sync->Run(edit, more)) {
            branch.shown = branch.sync->TakeShown();
            branch.sync.reset();
            branch.shows = branch.syncing;
            finished.push_back(doc);
        } else {
            left = true;
        }
    }
    m_bSyncing = false;
    m_syncDoc = DocumentId();
    // Redraw comes back once per slice, and only if an edit turned it off.
    if (m_bRedrawOff) {
        m_bRedrawOff = false;
        ::SendMessageA(m_wndTree.m_hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(m_wndTree.m_hWnd, nullptr, TRUE);
    }
    // SyncFinished runs after redraw is back and m_bSyncing is cleared, because it sorts and marks
    // items.
    for (DocumentId doc : finished)
        SyncFinished(doc);
    // The rest once the messages that wait (keys, painting) are done: a
    // timer's message comes after them.
    if (left)
        ::SetTimer(m_hWnd, kFillTimer, kSoonMs, nullptr);
}

void CFunctionBar::OnTimer(UINT_PTR id)
{
    // Any other timer goes to the default handling.
    if (id == kFillTimer)
        RunSyncs();
    else if (id == kCopyTimer)
        RequestCopies();
    else
        Default();
}

void CFunctionBar::RedrawOff()
{
    // Only the first change of a slice sends WM_SETREDRAW; RunSyncs turns redraw back on.
    if (m_bRedrawOff)
        return;
    m_bRedrawOff = true;
    ::SendMessageA(m_wndTree.m_hWnd, WM_SETREDRAW, FALSE, 0);
}

void CFunctionBar::SyncFinished(DocumentId doc)
{
    auto it = m_branches.find(doc);
    if (it == m_branches.end())
        return;
    // A branch at the top is sorted among the other top items once its sync is complete.
    if (it->second.parent == TopParent())
        SortChildren(TopParent());
    // The caret's function is marked again in the new list.
    if (doc == m_caretDoc) {
        const FileLine line = m_caretLine;
        // Resetting m_caretDoc makes TrackCaret mark the line again instead of returning early as
        // unchanged.
        m_caretDoc = DocumentId();
        TrackCaret(doc, line);
    }
}

void CFunctionBar::Settle(DocumentBranch& branch)
{
    if (!branch.sync)
        return;
    branch.shown = branch.sync->TakeShown();
    branch.sync.reset();
    branch.shows = 0; // part old, part new
}

void CFunctionBar::DropBranch(DocumentId doc)
{
    m_branches.erase(doc);
    // Also removes the document from the copy queue, so RequestCopies sends nothing for it.
    m_copiesWanted.erase(std::remove(m_copiesWanted.begin(), m_copiesWanted.end(), doc), m_copiesWanted.end());
}

void CFunctionBar::SetItemState(HTREEITEM item, UINT mask, UINT state)
{
    TVITEMA tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = mask;
    tv.state = state;
    ::SendMessageA(m_wndTree.m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void CFunctionBar::SortChildren(HTREEITEM parent)
{
    TVSORTCB sort{};
    // Sorts only the direct children of parent.
    sort.hParent = parent;
    sort.lpfnCompare = CompareItems;
    ::SendMessageA(m_wndTree.m_hWnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

void CFunctionBar::RememberExpansion()
{
    // Only items with children are expanded: the top items and the root's,
    // and the items of the branches that have children (the tree is not
    // walked item by item: each of its messages looks the item up among
    // all). A branch being put in place keeps what it had.
    auto note = [this](HTREEITEM item) {
        const CSymbolInfo* r = Record(item);
        if (r && r->name && (m_wndTree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED))
            m_expanded[*r->name] = true;
    };
    for (HTREEITEM item = m_wndTree.GetChildItem(TVI_ROOT); item; item = m_wndTree.GetNextSiblingItem(item)) {
        note(item);
        if (item == m_hRoot)
            for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child))
                note(child);
    }
    // A std::function so that the lambda can call itself for nested children.
    std::function<void(const std::vector<ShownFunctionItem>&)> shown = [&](const std::vector<ShownFunctionItem>& items) {
        for (const ShownFunctionItem& item : items)
            if (!item.children.empty()) {
                note(static_cast<HTREEITEM>(item.handle));
                shown(item.children);
            }
    };
    // Branches in mid-sync are skipped: their shown list was moved into the sync.
    for (const auto& entry : m_branches)
        if (!entry.second.sync)
            shown(entry.second.shown);
}

void CFunctionBar::RestoreExpansion()
{
    // Only the top items and the root's children are restored; deeper items get their state from
    // InsertItem when their branch is placed.
    auto restore = [this](HTREEITEM item) {
        const CSymbolInfo* r = Record(item);
        if (!r || !r->name || !m_expanded.count(*r->name))
            return;
        // A node whose symbols are still to come takes the state alone.
        if (m_wndTree.GetChildItem(item))
            m_wndTree.Expand(item);
        else
            SetItemState(item, TVIS_EXPANDED, TVIS_EXPANDED);
    };
    for (HTREEITEM item = m_wndTree.GetChildItem(TVI_ROOT); item; item = m_wndTree.GetNextSiblingItem(item)) {
        restore(item);
        if (item == m_hRoot)
            for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child))
                restore(child);
    }
}

void CFunctionBar::SaveStateAndClear(std::map<std::string, bool>* state)
{
    if (!m_wndTree.m_hWnd)
        return;
    // The swaps let RememberExpansion write into state while m_expanded keeps its content. When
    // state is m_expanded itself (as in RebuildTree), the map ends up holding just the current
    // expansions.
    if (state) {
        state->clear();
        std::swap(*state, m_expanded);
        m_expanded.clear();
        RememberExpansion();
        std::swap(*state, m_expanded);
    }
    // Done before the items go, while the caret item's record still exists.
    ClearMark();
    // Results already on their way are then ignored, and the worker holds no texts any more, so
    // every later request is a whole copy.
    m_listWorker.ForgetAll();
    m_kept.clear();
    m_branches.clear();
    m_copiesWanted.clear();
    // Each deleted item's notice frees its entry in OnTreeDeleteItem; m_branches is already empty
    // by then.
    m_wndTree.DeleteAllItems();
}

HTREEITEM CFunctionBar::InsertRootItem(const std::string& workspacePath)
{
    if (!m_wndTree.m_hWnd || workspacePath.empty())
        return nullptr;
    // At most one root: an existing root is returned as it is.
    if (m_hRoot)
        return m_hRoot;
    std::string label = FileNamePart(workspacePath);
    auto record = std::make_unique<CSymbolInfo>();
    record->firstLine = record->lastLine = kNoLine;
    record->name = label;
    m_hRoot = Insert(TVI_ROOT, label, kImageRoot, std::move(record));
    return m_hRoot;
}

void CFunctionBar::ExpandRoot()
{
    if (m_hRoot)
        m_wndTree.Expand(m_hRoot);
}

HTREEITEM CFunctionBar::AddFileItem(const std::string& path)
{
    if (!m_wndTree.m_hWnd || path.empty())
        return nullptr;
    // An existing item for the path is returned. A new item is labelled with the file name and
    // keeps the full relative path as its name.
    if (HTREEITEM item = FindFileItem(path))
        return item;
    auto record = std::make_unique<CSymbolInfo>();
    record->firstLine = record->lastLine = kNoLine;
    record->file = path;
    record->name = path;
    return Insert(TopParent(), FileNamePart(path), kImageFileItem, std::move(record));
}

void CFunctionBar::RebuildTree()
{
    if (!m_wndTree.m_hWnd || !m_shell)
        return;
    ::SendMessageA(m_wndTree.m_hWnd, WM_SETREDRAW, FALSE, 0);
    // Redraw stays off for the whole rebuild. Sorting is done once, after every branch and file
    // item is in place, whatever AddBranch returned.
    SaveStateAndClear(&m_expanded);
    const std::string workspace = m_shell->WorkspacePath();
    if (!workspace.empty())
        InsertRootItem(workspace);
    // The documents' nodes now, their symbols (in the tree's order) from the
    // worker.
    for (DocumentId doc : m_shell->Documents())
        AddBranch(doc);
    if (!workspace.empty())
        for (const std::string& file : m_shell->UnopenedProjectFiles())
            AddFileItem(file);
    SortChildren(TopParent());
    ExpandRoot();
    RestoreExpansion();
    // With the caret reset, the next TrackCaret marks the line even when it is unchanged.
    m_caretDoc = DocumentId();
    m_caretLine = FileLine(-1);
    ::SendMessageA(m_wndTree.m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_wndTree.m_hWnd, nullptr, TRUE);
}

void CFunctionBar::RemoveDocument(DocumentId doc, std::map<std::string, bool>* state)
{
    if (!m_wndTree.m_hWnd)
        return;
    if (state) {
        std::swap(*state, m_expanded);
        m_expanded.clear();
        RememberExpansion();
        std::swap(*state, m_expanded);
    }
    if (doc == m_caretDoc) {
        m_caretDoc = DocumentId();
        m_caretLine = FileLine(-1);
    }
    DropBranch(doc);
    std::vector<HTREEITEM> gone;
    // Only top-level children of this document are collected: its node (whose children go with it)
    // or, when symbols stand at the top, each symbol.
    for (HTREEITEM item = m_wndTree.GetChildItem(TopParent()); item; item = m_wndTree.GetNextSiblingItem(item)) {
        const CSymbolInfo* r = Record(item);
        if (r && r->document == doc)
            gone.push_back(item);
    }
    for (HTREEITEM item : gone)
        DeleteItem(item);
}

void CFunctionBar::DetachDocument(DocumentId doc)
{
    if (!m_wndTree.m_hWnd || !m_shell)
        return;
    if (doc == m_caretDoc) {
        m_caretDoc = DocumentId();
        m_caretLine = FileLine(-1);
    }
    // A branch still on its way is not wanted any more.
    m_listWorker.Forget(doc);
    m_kept.erase(doc);
    const std::string path = m_shell->DocumentPath(doc);
    const bool workspace = !m_shell->WorkspacePath().empty();
    const std::string relative = workspace && !path.empty() ? m_shell->ProjectRelativePath(path) : std::string();
    // A file of the project stays in the tree as a file item (the node and
    // its symbols go at once: deleting them one by one costs the tree far
    // more); any other document leaves it.
    const bool keep = !relative.empty() && InProject(relative);
    RemoveDocument(doc, nullptr);
    if (keep) {
        AddFileItem(relative);
        SortChildren(TopParent());
    }
}

void CFunctionBar::ClearMark()
{
    // Clears only the mark's state; the tree's real selection is left as it is.
    if (m_hCaretItem && m_records.count(m_hCaretItem))
        SetItemState(m_hCaretItem, TVIS_SELECTED, 0);
    m_hCaretItem = nullptr;
}

void CFunctionBar::TrackCaret(DocumentId doc, FileLine caret)
{
    // Nothing happens when the document and line are the same as last time.
    if (!m_wndTree.m_hWnd || (doc == m_caretDoc && caret == m_caretLine))
        return;
    m_caretDoc = doc;
    m_caretLine = caret;
    // Symbols count the lines of the file, as the caret's line does.
    const int line = caret.Value();
    ClearMark();
    // The mark is the selected state set by hand; the real selection is cleared so that only one
    // item looks selected.
    m_wndTree.SelectItem(nullptr);
    auto branch = m_branches.find(doc);
    // The branch's parent when it is a document node; otherwise DocumentNode, which finds nothing
    // when symbols stand at the top.
    HTREEITEM node = branch != m_branches.end() && branch->second.parent != TopParent() ? branch->second.parent
                                                                                          : DocumentNode(doc);
    if (!node)
        return;
    HTREEITEM mark = node;
    // The symbols as the branch knows them (a branch being put in place
    // marks its node; it marks again when done).
    auto holds = [line](const ShownFunctionItem& item) {
        const CSymbolInfo* r = static_cast<const TreeEntry*>(item.data)->record.get();
        return r && r->firstLine <= line && line <= r->lastLine;
    };
    if ((m_wndTree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED) && branch != m_branches.end() &&
        !branch->second.sync) {
        // An item that holds the line is marked before its members are checked, so a member is
        // marked only when its parent does not hold the line; only a top match is scrolled into
        // view.
        for (const ShownFunctionItem& child : branch->second.shown) {
            if (holds(child)) {
                mark = static_cast<HTREEITEM>(child.handle);
                m_wndTree.EnsureVisible(mark);
                break;
            }
            auto member = std::find_if(child.children.begin(), child.children.end(), holds);
            if (member != child.children.end()) {
                mark = static_cast<HTREEITEM>(member->handle);
                break;
            }
        }
    }
    // With no symbol found, or the node collapsed, the node itself is marked.
    SetItemState(mark, TVIS_SELECTED, TVIS_SELECTED);
    m_hCaretItem = mark;
}

void CFunctionBar::OnTreeDblClk(NMHDR*, LRESULT* result)
{
    HTREEITEM item = m_wndTree.GetSelectedItem();
    const CSymbolInfo* r = Record(item);
    if (!r || !m_shell)
        return;
    *result = 1;
    if (!r->document) {
        if (item == m_hRoot || !r->file)
            return;
        // Project files are stored relative to the workspace's folder.
        const std::string path = *r->file;
        const std::string workspace = m_shell->WorkspacePath();
        size_t s = workspace.find_last_of("\\/");
        if (s != std::string::npos)
            EnterFolder(workspace.substr(0, s), FolderChange::kProjectFileOpened);
        // Folders are changed before the open, so the relative path resolves against the workspace
        // folder.
        if (!m_shell->OpenFile(path)) {
            // A file that does not open now (gone for the moment, held by
            // another program) stays in the project and in the tree: the
            // user was told, and the next save keeps it.
            if (workspace.empty()) {
                DeleteItem(item);
            } else if (!FindFileItem(path)) {
                AddFileItem(path);
                SortChildren(TopParent());
            }
        }
        return;
    }
    ClearMark();
    m_hActivated = item;
    std::optional<FileLine> line;
    // A line is passed only for symbols. Outside Verilog, an item with children just activates its
    // document.
    if (r->firstLine != kNoLine && (m_mode == FunctionListMode::kVerilog || !m_wndTree.GetChildItem(item)))
        line = FileLine(r->firstLine);
    m_shell->ShowDocumentLine(r->document, line);
}

LRESULT CFunctionBar::OnDeleteKey(WPARAM, LPARAM itemParam)
{
    HTREEITEM item = reinterpret_cast<HTREEITEM>(itemParam);
    // The item may have gone since the key was pressed.
    const CSymbolInfo* r = Record(item);
    // Acts only after some item has been activated by a double-click, and never on the root.
    if (!r || !m_hActivated || !m_shell || item == m_hRoot)
        return 0;
    const bool workspace = !m_shell->WorkspacePath().empty();
    // The path is taken before the close, which may delete the item and its record.
    const std::string relative = workspace ? ItemPath(item) : std::string();
    if (DocumentId doc = r->document) {
        // Closing the document takes its items (and perhaps this one) away;
        // when the user keeps it open (the save question answered with
        // Cancel) nothing more happens.
        m_shell->CloseDocument(doc);
        const std::vector<DocumentId> open = m_shell->Documents();
        if (std::find(open.begin(), open.end(), doc) != open.end())
            return 0;
    }
    // The file leaves both of the project's lists as well as the tree.
    if (workspace && !relative.empty()) {
        if (Contains(m_shell->ProjectFiles(), relative))
            m_shell->RemoveProjectFile(relative);
        if (Contains(m_shell->UnopenedProjectFiles(), relative))
            m_shell->ForgetUnopenedProjectFile(relative);
        // The closed document's node may have become a file item.
        if (HTREEITEM file = FindFileItem(relative))
            DeleteItem(file);
    }
    DeleteItem(item);
    return 0;
}

HMENU CFunctionBar::MakeContextMenu(HTREEITEM item)
{
    m_hContextItem = nullptr;
    m_strContextPath.clear();
    // Project files come with workspaces; without one there is no menu.
    const CSymbolInfo* r = Record(item);
    if (!r || !m_shell || m_shell->WorkspacePath().empty() || item == m_hRoot)
        return nullptr;
    const int image = Image(item);
    // Only file images get a menu, so the image is what tells a file node from a symbol.
    const bool fileNode = image == kImageProjectFile || image == kImageOtherFile || image == kImageFileItem;
    if (!fileNode)
        return nullptr; // symbols get no menu
    const std::string relative = ItemPath(item);
    if (relative.empty())
        return nullptr; // an untitled document has no file yet
    HMENU loaded = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_FUNCTION_MENU));
    if (!loaded)
        return nullptr;
    // The popup is taken off the loaded menu, so destroying that menu leaves the popup;
    // OnContextMenu destroys it after use.
    HMENU popup = ::GetSubMenu(loaded, 0);
    ::RemoveMenu(loaded, 0, MF_BYPOSITION); // the popup lives on alone
    ::DestroyMenu(loaded);
    if (!popup)
        return nullptr;
    // The image is set to match the project's list as it is now.
    if (InProjectList(relative)) {
        ::EnableMenuItem(popup, ID_ADD_TO_PROJECT, MF_BYCOMMAND | MF_GRAYED);
        ::EnableMenuItem(popup, ID_REMOVE_FROM_PROJECT, MF_BYCOMMAND | MF_ENABLED);
        if (image == kImageOtherFile)
            SetImage(item, kImageProjectFile);
    } else {
        ::EnableMenuItem(popup, ID_ADD_TO_PROJECT, MF_BYCOMMAND | MF_ENABLED);
        ::EnableMenuItem(popup, ID_REMOVE_FROM_PROJECT, MF_BYCOMMAND | MF_GRAYED);
        if (image == kImageProjectFile)
            SetImage(item, kImageOtherFile);
    }
    // Stored for the command handlers, which run while TrackPopupMenu's caller waits.
    m_hContextItem = item;
    m_strContextPath = relative;
    ::AppendMenuA(popup, MF_STRING, ID_COPY_NAME, "Copy Name");
    if (r->document)
        ::AppendMenuA(popup, MF_STRING, ID_CLOSE_FILE, "Close File");
    // The read-only state is read from the file at the moment the menu is built.
    DWORD attributes = ::GetFileAttributesA(FullPath(relative).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ::AppendMenuA(popup, MF_STRING, ID_SET_WRITABLE, "Set Writable");
    else
        ::AppendMenuA(popup, MF_STRING, ID_SET_READONLY, "Set Readonly");
    return popup;
}

std::string CFunctionBar::TipText(HTREEITEM item)
{
    const CSymbolInfo* r = Record(item);
    const int image = Image(item);
    if (!r || !m_shell || item == m_hRoot ||
        (image != kImageProjectFile && image != kImageOtherFile && image != kImageFileItem))
        return std::string();
    if (r->document)
        return m_shell->DocumentPath(r->document);
    return r->file ? FullPath(*r->file) : std::string();
}

void CFunctionBar::OnTreeInfoTipA(NMHDR* header, LRESULT* result)
{
    auto* tip = reinterpret_cast<NMTVGETINFOTIPA*>(header);
    *result = 0;
    if (!tip->pszText || tip->cchTextMax <= 0)
        return;
    std::string text = TipText(tip->hItem);
    // The text is cut to fit the buffer: with cchTextMax 80, at most 79 bytes plus the terminator.
    size_t n = std::min(text.size(), static_cast<size_t>(tip->cchTextMax - 1));
    std::memcpy(tip->pszText, text.data(), n);
    tip->pszText[n] = 0;
}

void CFunctionBar::OnTreeInfoTipW(NMHDR* header, LRESULT* result)
{
    auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(header);
    *result = 0;
    if (!tip->pszText || tip->cchTextMax <= 0)
        return;
    std::string text = TipText(tip->hItem);
    int n = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, tip->pszText, tip->cchTextMax);
    // When the text does not fit, the conversion fails and the tip is left empty.
    if (n <= 0)
        tip->pszText[0] = 0;
    tip->pszText[tip->cchTextMax - 1] = 0;
}

LRESULT CFunctionBar::OnContextMenu(WPARAM, LPARAM itemParam)
{
    // The item may have gone since the click; the point is the control's own
    // copy, not the address the message carries.
    HMENU menu = MakeContextMenu(reinterpret_cast<HTREEITEM>(itemParam));
    if (!menu)
        return 0;
    const POINT pt = m_wndTree.m_ptMenu;
    // TPM_RETURNCMD returns the chosen command instead of posting it. The command is sent
    // synchronously, so its handler still finds m_hContextItem set.
    UINT command = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, pt.x,
                                                      pt.y, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (command)
        ::SendMessageA(m_hWnd, WM_COMMAND, command, 0);
    m_hContextItem = nullptr;
    m_strContextPath.clear();
    return 0;
}

void CFunctionBar::OnAddToProject()
{
    HTREEITEM item = m_hContextItem;
    const std::string relative = m_strContextPath;
    m_hContextItem = nullptr;
    if (!Record(item) || relative.empty() || !m_shell || m_shell->WorkspacePath().empty())
        return;
    if (!Contains(m_shell->ProjectFiles(), relative))
        m_shell->AddProjectFile(relative);
    // Only an item shown as outside the project changes in place; any other item means a rebuild.
    if (Image(item) == kImageOtherFile)
        SetImage(item, kImageProjectFile);
    else
        RebuildTree();
}

void CFunctionBar::OnRemoveFromProject()
{
    HTREEITEM item = m_hContextItem;
    const std::string relative = m_strContextPath;
    m_hContextItem = nullptr;
    if (!Record(item) || relative.empty() || !m_shell || m_shell->WorkspacePath().empty())
        return;
    m_shell->RemoveProjectFile(relative);
    // A file the project held without its being open has no other place in the tree, so its item
    // goes.
    if (Contains(m_shell->UnopenedProjectFiles(), relative)) {
        // A file that is not open has nothing left in the tree.
        m_shell->ForgetUnopenedProjectFile(relative);
        DeleteItem(item);
    } else if (Image(item) == kImageFileItem) {
        DeleteItem(item);
    } else if (Image(item) == kImageProjectFile) {
        SetImage(item, kImageOtherFile);
    } else if (Image(item) != kImageOtherFile) {
        RebuildTree();
    }
}

void CFunctionBar::OnCloseFile()
{
    HTREEITEM item = m_hContextItem;
    m_hContextItem = nullptr;
    const CSymbolInfo* r = Record(item);
    if (r && r->document && m_shell)
        m_shell->CloseDocument(r->document);
}

void CFunctionBar::SetContextReadOnly(bool readOnly)
{
    HTREEITEM item = m_hContextItem;
    const std::string relative = m_strContextPath;
    m_hContextItem = nullptr;
    const CSymbolInfo* r = Record(item);
    if (!r || !m_shell)
        return;
    const std::string path = r->document ? m_shell->DocumentPath(r->document) : FullPath(relative);
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    attributes = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    // A file left with no attribute at all gets FILE_ATTRIBUTE_NORMAL, the value the API takes for
    // none.
    if (attributes == 0)
        attributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileAttributesA(path.c_str(), attributes))
        return; // the editor keeps the mode that matches the file
    // The document's mode changes only after the file's attribute did.
    if (r->document)
        m_shell->SetDocumentReadOnly(r->document, readOnly);
}

void CFunctionBar::OnSetWritable()
{
    SetContextReadOnly(false);
}

void CFunctionBar::OnSetReadonly()
{
    SetContextReadOnly(true);
}

LRESULT CFunctionBar::OnBarMenu(WPARAM, LPARAM menu)
{
    // "Copy Name" is appended only when the selection is an item the bar knows.
    if (menu && Record(m_wndTree.GetSelectedItem()))
        ::AppendMenuA(reinterpret_cast<HMENU>(menu), MF_STRING, ID_COPY_NAME, "Copy Name");
    return 0;
}

void CFunctionBar::OnCopyName()
{
    // From the context menu the item under the click, else the selection.
    HTREEITEM item = Record(m_hContextItem) ? m_hContextItem : m_wndTree.GetSelectedItem();
    m_hContextItem = nullptr;
    if (!Record(item))
        return;
    winui::CClipboard clip(m_hWnd);
    // The clipboard is emptied and then set; if it does not open, it is left as it was.
    if (clip.IsOpen() && clip.Empty())
        clip.SetText(m_wndTree.GetItemText(item));
}

void CFunctionBar::OnUpdateButton()
{
    // In Verilog mode the check box's state is saved before the rebuild reads it.
    if (m_mode == FunctionListMode::kVerilog && m_shell)
        m_shell->SetShowFilesInTree(::IsDlgButtonChecked(m_hWnd, IDC_SHOW_FILES) == BST_CHECKED);
    HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    RebuildTree();
    ::SetCursor(old);
}

void CFunctionBar::OnDestroy()
{
    // The list worker then posts nothing more to this window, and the timers and branches go
    // before the tree's items do.
    m_hListReady = nullptr;
    m_listWorker.ForgetAll();
    m_kept.clear();
    ::KillTimer(m_hWnd, kFillTimer);
    ::KillTimer(m_hWnd, kCopyTimer);
    m_branches.clear();
    m_copiesWanted.clear();
    if (m_wndTree.m_hWnd)
        m_wndTree.DeleteAllItems();
    Default();
}

bool CFunctionBar::StartBrowseThread(const CTagConfig& config, bool automatic)
{
    BrowseRequest request;
    // The automatic bit is forced on or off, and a request without it is refused right away.
    request.flags = automatic ? (config.flags | kBrowseAutomatic) : (config.flags & ~kBrowseAutomatic);
    request.searchPaths = config.searchPaths;
    request.fileFilter = config.fileFilter;
    if (!automatic || !m_worker.IsIdle())
        return false;
    // Snapshots of the documents are taken only under the same condition that makes the scan read
    // documents rather than search paths.
    if (m_shell && ((request.flags & kBrowseOpenDocuments) || request.searchPaths.empty()))
        for (DocumentId doc : m_shell->Documents()) {
            request.documents.push_back({doc, m_shell->DocumentPath(doc), std::string(), CLexRuns()});
            m_shell->DocumentText(doc, request.documents.back().text);
            request.documents.back().classes = m_shell->DocumentClasses(doc, 0);
        }
    return m_worker.Start(std::move(request));
}
