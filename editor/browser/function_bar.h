// CFunctionBar: the functions bar, a sizeable docking dialog bar of the main
// frame (template 203) with a tree of the open documents and the functions
// (Verilog modules, Perl subs) that the editor's parsers find in them. A
// double click opens the symbol's line, the caret marks the function it
// stands in. The bar also owns the source browser's worker, whose maps the
// identifier tips, the tag file and the tag search configuration read.
//
// Tree items carry a record that the bar owns in one table keyed by the
// item; a record is freed only when the tree reports its item deleted, so
// every path that deletes items (Delete key, rebuild, closing a document,
// destruction) frees each record exactly once. Messages that carry an item
// and arrive later (the Delete key, the context menu) find it in that table
// or do nothing.
//
// A document's functions come from the bar's function-list worker, which
// parses a copy of the text taken after the document opened or was saved
// (or the tree was rebuilt), once the messages waiting then (a key typed
// right after the save) are done (after its first parse a C text is not
// copied whole again: the worker is handed what changed since the last
// copy, as the document's change events told it, makes the change to the
// text it kept and walks it again only around the change; the branch then
// tells only the items that changed and the lines moved behind them:
// function_memo.h, text_change_span.h);
// the window then puts the new branch in place of the shown one, changing
// only the items that differ (function_tree_sync.h), in slices between the
// window's messages, so that the window answers while a large branch is
// filled. The bar keeps what each document's branch
// shows, so that it never walks the tree item by item (the tree control
// looks each item of a message up among all its items). A branch that
// comes for a document that closed since, or for an older copy, is dropped.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/browser/browse_worker.h"
#include "editor/browser/function_list_worker.h"
#include "editor/browser/function_tree_sync.h"
#include "editor/editctl/text_lines.h"
#include "editor/symbols/symbol_info.h"
#include "editor/syntax/lexer.h"
#include "editor/browser/tag_config.h"
#include "editor/docking/sizebar.h"
#include "winui/common_controls.h"

class CFunctionBar;
struct CFunctionTreeEntry;

// Private messages of the tree to the bar and of the docking library's bar
// menu to the bar.
const UINT WM_FUNCTION_DELETE_KEY = WM_USER + 0xDE;  // wParam key 46, lParam the item
const UINT WM_FUNCTION_CONTEXT = WM_USER + 0xDF;     // wParam the screen point, lParam the item
const UINT WM_FUNCTION_BAR_MENU = WM_SIZEBAR_EXTENDMENU;  // lParam the menu to append to
// The function-list worker has branches to hand over.
const UINT WM_FUNCTION_LIST_READY = WM_USER + 0xE1;

// What the bar needs of the editor around it. The bar names documents by
// their ids alone; the editor finds the document of an id when it is asked,
// so an id that outlived its document (in a record, a late branch) reaches
// no document: the paths and texts of such an id are empty and what is
// asked of it is not done.
class CBrowserShell {
public:
    virtual ~CBrowserShell() = default;
    // The open documents in the document manager's order.
    virtual std::vector<DocumentId> Documents() = 0;
    virtual std::string DocumentPath(DocumentId doc) = 0;
    virtual std::string DocumentTitle(DocumentId doc) = 0;
    // A copy of the text of the document's first editor, taken now (without
    // the soft breaks of word wrap), in place of what text held (its room is
    // used again: a large text of a mode without a kept last text is copied
    // after every save).
    virtual void DocumentText(DocumentId doc, std::string& text) = 0;
    // What changed in the document's text since the last call, as its
    // change events told it, with the bytes its span holds now put in
    // changed (when given); nothing when that is not known (then the whole
    // text is copied and the copies are compared).
    virtual std::optional<TextChangeSpan> DocumentChange(DocumentId, std::string* /*changed*/) { return std::nullopt; }
    // The document's classes as its lexical model has them now, as far as
    // it has come and at least up to the position atLeast of its text
    // (CTextLex::Known): handed to the workers with a copy of the text,
    // which read them and go on with the same pass past them. None: the
    // workers classify the copy alone.
    virtual CLexRuns DocumentClasses(DocumentId, size_t /*atLeast*/) { return CLexRuns(); }
    // Activates the document's window (maximised or normal as it was),
    // focuses its editor and, when a line is given, puts the caret at the
    // start of that line of the file.
    virtual void ShowDocumentLine(DocumentId doc, std::optional<FileLine> line) = 0;
    // Opens a file; false when it could not be opened.
    virtual bool OpenFile(const std::string& path) = 0;
    // Asks the document to close (the user may still keep it open).
    virtual void CloseDocument(DocumentId doc) = 0;
    // Puts the document's editor in or out of read-only mode.
    virtual void SetDocumentReadOnly(DocumentId doc, bool readOnly) = 0;

    // --- the open workspace -----------------------------------------------------
    // The workspace file's full path, empty when no workspace is open (then
    // the lists below are empty and the bar shows no root and no menu).
    virtual std::string WorkspacePath() = 0;
    // The workspace's project files, as the workspace stores them (relative
    // to its folder).
    virtual std::vector<std::string> ProjectFiles() = 0;
    // The project files that are not open in the editor yet.
    virtual std::vector<std::string> UnopenedProjectFiles() = 0;
    // A full file path in the form the lists above hold.
    virtual std::string ProjectRelativePath(const std::string& path) = 0;
    // The project file list gains or loses a file (relative).
    virtual void AddProjectFile(const std::string& relative) = 0;
    virtual void RemoveProjectFile(const std::string& relative) = 0;
    // The file leaves the list of project files not yet open.
    virtual void ForgetUnopenedProjectFile(const std::string& relative) = 0;
    // [DefaultSettings] "ShowFilesInTree" read and written.
    virtual bool ShowFilesInTree() = 0;
    virtual void SetShowFilesInTree(bool on) = 0;
};

// The tree control: tells the bar of the Delete key and of right clicks.
class CFunctionTreeCtrl : public winui::CTreeCtrl {
public:
    POINT m_ptMenu{0, 0}; // the last right click, screen coordinates

protected:
    void OnKeyDown(NMHDR* header, LRESULT* result);
    void OnRButtonDown(UINT flags, POINT point);

    DECLARE_MESSAGE_MAP()
};

class CFunctionBar : public CVelloSizeDialogBar {
public:
    // notify: the window that receives the browser's status texts (0x421).
    CFunctionBar(CBrowserShell* shell, HWND notify);
    ~CFunctionBar() override; // stops and joins the browser's worker

    // Creates the bar from template 203 in the frame, with its tree, image
    // list and caption "C/C++ -Functions"; docking left and right allowed.
    BOOL Create(winui::CFrameWnd* frame, FunctionListMode mode);

    FunctionListMode Mode() const { return m_mode; }
    void SetMode(FunctionListMode mode);

    // The tree: the workspace's root, every open document with its symbols
    // and the project files not yet open. The documents' symbols follow
    // from the worker.
    void RebuildTree();
    // One document parsed again (after it opened or was saved): its node now,
    // its symbols from the worker, put in place of those shown.
    void UpdateDocument(DocumentId doc);
    // The same; the document's node (or null when its symbols stand at the
    // top, Verilog without file nodes).
    HTREEITEM AddDocumentSymbols(DocumentId doc);
    // True while a document's symbols are still on their way into the tree.
    bool IsListPending() const;
    // A document closes: a project file's node turns back into a file item,
    // any other document's items go.
    void DetachDocument(DocumentId doc);
    // Deletes the document's items, remembering their expansion state.
    void RemoveDocument(DocumentId doc, std::map<std::string, bool>* state);
    // The workspace's root (labelled with the file name), its expansion, a
    // project file's item (path as the project list holds it).
    HTREEITEM InsertRootItem(const std::string& workspacePath);
    void ExpandRoot();
    HTREEITEM AddFileItem(const std::string& path);
    // Remembers the expansion state (into state when given) and deletes all
    // items.
    void SaveStateAndClear(std::map<std::string, bool>* state);
    // Marks the symbol that holds the caret's line of the file.
    void TrackCaret(DocumentId doc, FileLine line);

    // --- the source browser ---------------------------------------------------
    // Starts a scan of the configured sources unless one runs or automatic
    // browsing is off; the open documents are copied now, on this thread.
    bool StartBrowseThread(const CTagConfig& config, bool automatic);
    CBrowseWorker& Browser() { return m_worker; }
    bool IsEmpty() const { return m_worker.Maps()->IsEmpty(); }
    // Empties the six maps (a running scan still hands over its own).
    void ClearSymbols() { m_worker.ClearSymbols(); }

    // --- what tests and the frame look at ------------------------------------
    HWND TreeWindow() const { return m_wndTree.m_hWnd; }
    // The record of a live item, null for an item the tree no longer has.
    const CSymbolInfo* Record(HTREEITEM item) const;
    // The document's node, null when it has none.
    HTREEITEM DocumentNode(DocumentId doc) const;
    HTREEITEM MarkedItem() const { return m_hCaretItem; }
    HTREEITEM RootItem() const { return m_hRoot; }
    // The context menu of an item (null when it gets none): the item becomes
    // the context item that the menu's commands work on. The caller destroys
    // the menu.
    HMENU MakeContextMenu(HTREEITEM item);
    // The tip over an item: a file's full path for document nodes and file
    // items, empty for the rest.
    std::string TipText(HTREEITEM item);
    HTREEITEM ContextItem() const { return m_hContextItem; }

protected:
    void OnSizeOrStateChanged(int cx, int cy, BOOL bFloating, int nFlags) override;
    void OnUpdateButton();
    void OnCopyName();
    void OnTreeDblClk(NMHDR* header, LRESULT* result);
    void OnTreeDeleteItem(NMHDR* header, LRESULT* result);
    void OnTreeInfoTipA(NMHDR* header, LRESULT* result);
    void OnTreeInfoTipW(NMHDR* header, LRESULT* result);
    LRESULT OnDeleteKey(WPARAM key, LPARAM item);
    LRESULT OnContextMenu(WPARAM point, LPARAM item);
    LRESULT OnBarMenu(WPARAM, LPARAM menu);
    void OnAddToProject();
    void OnRemoveFromProject();
    void OnCloseFile();
    void OnSetWritable();
    void OnSetReadonly();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    LRESULT OnListReady(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    friend class CFunctionBranchEdit;

    // What the tree shows of a document's symbols, and the new branch
    // being put in place.
    struct DocumentBranch {
        HTREEITEM parent = nullptr; // its node, or the top (Verilog without file nodes)
        std::vector<ShownFunctionItem> shown;
        std::unique_ptr<CFunctionBranchSync> sync;
        unsigned shows = 0;   // the worker's generation whose branch shown is in full (0: none)
        unsigned syncing = 0; // the generation of the branch sync puts in place
    };

    HTREEITEM Insert(HTREEITEM parent, const std::string& label, int image, std::unique_ptr<CSymbolInfo> record);
    // The document's node (made or brought up to date), its list asked
    // for; true when the top items changed (a node made or relabelled).
    bool AddBranch(DocumentId doc);
    HTREEITEM MakeDocumentNode(DocumentId doc, const std::string& path);
    // Copies the texts of the documents whose lists are wanted and hands
    // them to the worker.
    void RequestCopies();
    // Puts branches in place for a slice of time; a timer brings the rest.
    void RunSyncs();
    void SyncFinished(DocumentId doc);
    // Ends a branch's sync where it stands.
    void Settle(DocumentBranch& branch);
    // Forgets the document's branch (its items are going or gone).
    void DropBranch(DocumentId doc);
    void RedrawOff();
    void SetItemState(HTREEITEM item, UINT mask, UINT state);
    HTREEITEM TopParent() const { return m_hRoot ? m_hRoot : TVI_ROOT; }
    HTREEITEM FindFileItem(const std::string& relative) const;
    bool InProjectList(const std::string& relative);
    bool InProject(const std::string& relative);
    std::string FullPath(const std::string& relative);
    std::string ItemPath(HTREEITEM item);
    void SetImage(HTREEITEM item, int image);
    int Image(HTREEITEM item) const;
    void SetContextReadOnly(bool readOnly);
    void SortChildren(HTREEITEM parent);
    void RememberExpansion();
    void RestoreExpansion();
    void DeleteItem(HTREEITEM item);
    void ClearMark();
    void PlaceTree(int cx, int cy);

    CBrowserShell* m_shell;
    HWND m_hNotify;
    FunctionListMode m_mode = FunctionListMode::kC;
    CFunctionTreeCtrl m_wndTree;
    CBrowseWorker m_worker;
    std::atomic<HWND> m_hListReady{nullptr}; // where the function-list worker posts
    CFunctionListWorker m_listWorker;
    std::map<DocumentId, DocumentBranch> m_branches;
    std::vector<DocumentId> m_copiesWanted; // lists asked for, their texts not copied yet
    std::set<DocumentId> m_kept;            // C texts handed to the worker, which it keeps
    bool m_bSyncing = false;   // the sync deletes: its branches stay
    bool m_bRedrawOff = false; // the tree does not redraw until the slice ends
    DocumentId m_syncDoc;
    std::unordered_map<HTREEITEM, std::unique_ptr<CFunctionTreeEntry>> m_records;
    std::map<std::string, bool> m_expanded;
    HTREEITEM m_hActivated = nullptr;
    HTREEITEM m_hCaretItem = nullptr;
    DocumentId m_caretDoc;
    FileLine m_caretLine{-1};
    HTREEITEM m_hRoot = nullptr;
    winui::CImageList m_images;
    HTREEITEM m_hContextItem = nullptr;
    std::string m_strContextPath; // the context item's file, as the project list holds it
};

// The label of a document's node: the file name part of its path, or for
// an untitled document its title cut before the " *" mark.
std::string DocumentNodeLabel(const std::string& path, const std::string& title);

