// CBookmarkController: the main frame's bookmarks. It owns the bookmark
// bar, takes the add/delete, next and view commands and the bar's buttons,
// follows a jump to a bookmark, shows the add or delete picture on the
// tool bar's bookmark button, and keeps the bookmarks of documents opened
// without a workspace in the program's profile between runs. It is the
// bookmark index the views and the editor control reach.
#pragma once

#include "editor/shell/bar_places.h"
#include "editor/shell/bookmark_bar.h"
#include "editor/shell/bookmark_host.h"
#include "editor/shell/bookmark_index.h"
#include "editor/shell/document_navigator.h"
#include "editor/shell/state_part.h"
#include "editor/shell/frame_bases.h"

#include "winui/cmdtarget.h"

#include <string>

class COvantaDoc;
class CNColorEditCtrl;
class IDocumentRegistry;
class ISettingsPlace;

namespace winui {
class CCmdUI;
}

class CBookmarkController : public winui::CCmdTarget,
                            public IBookmarkIndex,
                            public IStatePart,
                            private IBookmarkBarHost {
public:
    // The open documents, and the settings place their bookmarks are kept
    // in.
    CBookmarkController(CMainFrameBase& frame, IBookmarkHost& host, IBarDocking& docking,
                        IDocumentNavigator& navigator, IDocumentRegistry& documents, ISettingsPlace& settings)
        : frame_(frame), host_(host), docking_(docking), navigator_(navigator), documents_(documents),
          settings_(settings)
    {
    }

    CBookmarkBar& Bar() { return bar_; }
    // The bar is made hidden before the frame's sides accept bars, and
    // docked at the top, left of the main tool bar, after.
    void CreateBar();
    void DockBar();
    // The tool bar's pictures of the button: add is the button's own
    // picture, delete the bitmap added to the tool bar.
    void SetButtonPictures(int addImage, int deleteImage);

    // The bookmark index of the views and the editor control: the editors'
    // F12, the margin's bookmarks and the lines they move with.
    bool HasBookmark(const CNColorEditCtrl& editor, FileLine line) const override;
    bool AddBookmarkAt(CNColorEditCtrl& editor, FileLine line, const std::string& name) override;
    void RemoveBookmarkAt(CNColorEditCtrl& editor, FileLine line) override;
    void RemoveBookmarksOf(DocumentId doc) override;
    void RefreshBookmarkButtons() override;
    // A document that opens without a workspace takes its bookmarks from
    // the program's profile; one that closes writes them back there. In a
    // workspace, a file that closes leaves its bookmarks with the
    // workspace's, and takes them back when it opens again.
    void DocumentOpened(COvantaDoc* doc);
    void DocumentClosing(COvantaDoc* doc);
    // At closing, while the documents are still open.
    void SaveSettings();
    // A workspace gets [Bookmarks] of all its documents; the settings keep
    // each document's bookmarks as it closes.
    void SaveState(StateStore store) override;
    // A document's bookmarks are read as it opens; a workspace's bookmarks
    // of files that are not open are kept for its next save.
    void LoadState(StateStore store) override;

private:
    // The bar's host: the active document, the jump, a document's file
    // and text, each found by the document's id when asked.
    DocumentId ActiveDocument() override;
    int JumpToBookmark(const BookmarkRecord* record) override;
    std::string PathOfDocument(DocumentId doc) override;
    CTextState* TextOfDocument(DocumentId doc) override;
    // The id of the document the editor shows (none for another editor).
    DocumentId DocumentOfEditor(const CNColorEditCtrl& editor) const;
    // The kept values of files that are not open now.
    std::vector<std::string> KeptOfClosedFiles() const;
    // The views of the editor's document repaint their margins.
    void RedrawMargins(const CNColorEditCtrl& editor);

    void OnAddBookmark();
    void OnUpdateAddBookmark(winui::CCmdUI* ui);
    void OnGotoNextBookmark();
    void OnViewBookmarks();
    void OnUpdateViewBookmarks(winui::CCmdUI* ui);
    void OnBookmarkButton(UINT id);
    LRESULT OnBookmarkJump(WPARAM, LPARAM record);

    CMainFrameBase& frame_;
    IBookmarkHost& host_;
    IBarDocking& docking_;
    IDocumentNavigator& navigator_;
    IDocumentRegistry& documents_;
    ISettingsPlace& settings_;
    CBookmarkBar bar_{*this};
    // While a workspace is open: the stored bookmarks of its files that
    // are not open, as the workspace file writes them.
    std::vector<std::string> kept_;
    // The bookmark button's pictures: add, delete, and the one it shows.
    int addImage_ = -1;
    int deleteImage_ = -1;
    int shownImage_ = -1;

    DECLARE_MESSAGE_MAP()
};
