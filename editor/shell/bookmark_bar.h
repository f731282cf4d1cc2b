// CBookmarkBar: the tool bar of bookmarks. Each bookmark marks a line of a
// document and is one button: a click jumps to the line (through
// the bar's host), its tool tip shows the bookmark's
// name, a right click renames it. The buttons of the active document are
// shown pressed. A bookmark is a mark in its document's text, which every
// edit through any window of the document moves and undo moves back, so
// its line is always that of the text it was set on. The bar hides itself when the last bookmark goes,
// and saves and loads the bookmarks in the "Bookmarks" section of a profile
// (the program's profile or a workspace file).
//
// Button command ids are kFirstBookmarkCommand + index, a range that no
// other command of the program uses; beyond kMaxBookmarks no bookmark is
// added (the user is told).
#pragma once

#include "editor/editctl/document_id.h"
#include "editor/editctl/text_lines.h"
#include "editor/editctl/text_state.h"
#include "winui/profile.h"
#include "winui/toolbar.h"

#include <memory>
#include <string>
#include <vector>

class CNColorEditCtrl;
class COvantaDoc;

const UINT kFirstBookmarkCommand = 0xB000;
const int kMaxBookmarks = 1000;
const UINT kLastBookmarkCommand = kFirstBookmarkCommand + kMaxBookmarks - 1;
// Bitmaps of the bar's two button images.
const UINT kBookmarkBitmap = 166;
const UINT kBookmarkBitmap2 = 167;

struct BookmarkRecord {
    // The document, by its id: the window a jump goes to is asked of the
    // document's windows when the jump is made.
    DocumentId doc;
    // The bookmark's mark in the document's text (0: none).
    int mark = 0;
    // The line of the file the bookmark marks, and the one shown at the top
    // after a jump: lines of the file, which word wrap does not move. The
    // bar reads them from the mark whenever it uses them.
    FileLine line;
    FileLine top;
    int nCommandId = 0; // command id of the button
    std::string szTitle; // path (shortened) and " Line "
    std::string szName;  // tool tip; the title when none was given
};

// What the bar needs of the frame: the active document, whose buttons
// show pressed, the jump to a bookmark, and a document's file and text,
// asked by its id whenever the bar uses them.
class IBookmarkBarHost {
public:
    // No id without an active view.
    virtual DocumentId ActiveDocument() = 0;
    // Shows the bookmark's line in a window of its document: -1 when the
    // document has fewer lines than the bookmark needs (the bar removes it
    // then), else 0.
    virtual int JumpToBookmark(const BookmarkRecord* record) = 0;
    // Empty for a document without a file, or one that is not open.
    virtual std::string PathOfDocument(DocumentId doc) = 0;
    // The document's text (null: not open).
    virtual CTextState* TextOfDocument(DocumentId doc) = 0;

protected:
    ~IBookmarkBarHost() = default;
};

class CBookmarkBar : public winui::CToolBar {
public:
    explicit CBookmarkBar(IBookmarkBarHost& host) : host_(host) {}
    ~CBookmarkBar() override = default;

    // Creates the tool bar and adds the two button images.
    BOOL Create(winui::CFrameWnd* parent, DWORD style, UINT id);
    // On a left or right side the buttons stand in a column, so that the
    // bar's width of one button shows them all.
    SIZE CalcFixedLayout(BOOL stretch, BOOL horz) override;

    // Adds a button for a copy of the record unless one with the same
    // document and line exists; the copy gets its mark in the document. The number of bookmarks; -1 when the bar is
    // full (a message says so) or has no window.
    int AddBookmark(const BookmarkRecord& record);
    int FindBookmark(const BookmarkRecord& record) const;
    int HasBookmark(DocumentId doc, FileLine line) const;
    void RemoveBookmark(const BookmarkRecord& record);
    // The document closes: its bookmarks go with it.
    void RemoveBookmarksOf(DocumentId doc);
    // Buttons of the active document pressed, the others released.
    void UpdateButtonStates();
    // Jumps to the bookmarks in turn; 0 when there is none.
    int GotoNextBookmark();
    // Writes the section "Bookmarks" of the profile anew: the bar's
    // bookmarks, then the stored values of files that are not open.
    void SaveBookmarks(const winui::CProfile& target, const std::vector<std::string>& others = {}) const;
    // The stored values of the document's bookmarks.
    std::vector<std::string> ValuesOf(COvantaDoc* doc) const;
    // Every stored value of the section, in key order.
    static std::vector<std::string> ReadValues(const winui::CProfile& source);
    // Adds the bookmarks among the stored values that belong to the
    // document.
    void AddBookmarksOf(const std::vector<std::string>& values, COvantaDoc* doc);
    // Whether a stored value belongs to the file, however either name
    // spells it.
    static bool ValueOfPath(const std::string& value, const std::string& path);
    // Replaces the document's entries in the section by its bookmarks now,
    // keeping the entries of other files (the program's profile keeps the
    // bookmarks of every file between runs).
    void SaveBookmarksOf(const winui::CProfile& target, COvantaDoc* doc) const;
    // Adds the bookmarks of the section that belong to the document.
    void LoadBookmarks(const winui::CProfile& source, COvantaDoc* doc);
    // The same from a workspace file (nothing without one).
    void LoadBookmarks(const char* workspaceFile, COvantaDoc* doc);
    // A button's command: jump to its bookmark; a bookmark that lies
    // beyond its document's text is removed.
    void OnBookmarkCommand(UINT id);

    // How many bookmarks the bar holds.
    int Count() const { return m_nCount; }

    // A bookmark, its lines read from its mark.
    const BookmarkRecord* Record(int index) const
    {
        if (index < 0 || index >= m_nCount)
            return nullptr;
        Follow(*records_[static_cast<size_t>(index)]);
        return records_[static_cast<size_t>(index)].get();
    }
    // The tool tip of a button: its name, or its title and 1-based line,
    // cut to 80 characters.
    std::string TipText(int index) const;
    // The title of a bookmark in a document of the given path.
    static std::string TitleOfPath(const std::string& path);
    // Splits a stored value "<path> Line:<n>Name:<name>".
    static void ParseValue(const std::string& value, std::string& path, int& line, std::string& name);

    // Buttons are always enabled; their state comes from UpdateButtonStates.
    void OnUpdateCmdUI(winui::CFrameWnd*, BOOL) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    IBookmarkBarHost& host_;
    int m_nCount = 0;
    int m_nNext = 0;
    int m_nImage = 0;
    void RemoveAt(int index);
    void Renumber();
    // After buttons went: the next-jump index, the bar hidden when empty,
    // else renumbered and laid out again.
    void BookmarksRemoved();
    void ShowBar(BOOL show);
    void RecalcFrame() const;
    bool OnToolTip(LPARAM lParam);
    void Rename(POINT point);
    int ButtonAt(POINT point) const;
    void FreeAll();
    std::string PathOf(const BookmarkRecord& r) const;
    // A record's lines read from its mark.
    void Follow(BookmarkRecord& r) const;
    bool OfDocument(const BookmarkRecord& r, COvantaDoc* doc) const;
    std::string ValueOf(const BookmarkRecord& r) const;

    std::vector<std::unique_ptr<BookmarkRecord>> records_;
};
