// The bookmark bar in a frame of the test process (adding, finding,
// renumbering, moving lines, the tool tip, the limit of bookmarks), the
// stored value's parts, the position history's ring, the document tab
// bar's rows and the stay-on-top button's place in the caption.
#include "editor/shell/bookmark_bar.h"
#include "editor/editctl/edit_core.h"
#include "editor/shell/doc_tab_bar.h"
#include "editor/shell/position_history.h"
#include "editor/shell/small_toggle_button.h"

#include "winui/frame.h"
#include "winui/msgbox.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

BookmarkRecord Mark(int doc, int line, const std::string& name = "")
{
    BookmarkRecord r;
    r.doc = DocumentId(static_cast<unsigned>(doc));
    r.line = FileLine(line);
    r.top = FileLine(line > 0 ? line - 1 : 0);
    r.szTitle = CBookmarkBar::TitleOfPath("C:\\work\\a.c");
    r.szName = name;
    return r;
}

class BookmarkBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame_.Create(winui::CFrameWnd::FrameClass(), "bookmarks", WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(bar_.Create(&frame_, WS_CHILD | winui::CBRS_TOP, 0xE800));
    }
    void TearDown() override
    {
        if (frame_.m_hWnd)
            frame_.DestroyWindow();
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < bar_.GetCount(); ++i)
            ids.push_back(static_cast<int>(bar_.GetItemID(i)));
        return ids;
    }

    // The frame as the bar sees it: no active editor; the jumps asked for,
    // each answered with the result the test sets.
    struct Host : IBookmarkBarHost {
        std::vector<int> jumpedLines;
        int answer = 0;
        DocumentId ActiveDocument() override { return DocumentId(); }
        int JumpToBookmark(const BookmarkRecord* r) override
        {
            jumpedLines.push_back(r ? r->line.Value() : -1);
            return answer;
        }
        std::string PathOfDocument(DocumentId) override { return "C:\\work\\a.c"; }
        // Documents with a text; the others have none the bar can mark.
        std::map<unsigned, CTextState*> docs;
        CTextState* TextOfDocument(DocumentId doc) override
        {
            auto it = docs.find(doc.Value());
            return it == docs.end() ? nullptr : it->second;
        }
    };

    winui::CFrameWnd frame_;
    Host host_;
    CBookmarkBar bar_{host_};
};

TEST_F(BookmarkBarTest, JumpsGoThroughTheHostAndABookmarkPastTheTextGoes)
{
    bar_.AddBookmark(Mark(1, 10));
    bar_.AddBookmark(Mark(1, 20));
    // "Next bookmark" visits them in turn and wraps.
    bar_.GotoNextBookmark();
    bar_.GotoNextBookmark();
    bar_.GotoNextBookmark();
    EXPECT_EQ(host_.jumpedLines, (std::vector<int>{10, 20, 10}));
    // A button whose document has become too short loses its bookmark.
    host_.answer = -1;
    bar_.OnBookmarkCommand(kFirstBookmarkCommand + 1);
    EXPECT_EQ(host_.jumpedLines.back(), 20);
    ASSERT_EQ(bar_.Count(), 1);
    EXPECT_EQ(bar_.Record(0)->line, FileLine(10));
    // A button that still fits keeps it.
    host_.answer = 0;
    bar_.OnBookmarkCommand(kFirstBookmarkCommand);
    EXPECT_EQ(bar_.Count(), 1);
}

TEST_F(BookmarkBarTest, AddsOncePerLineShowsTheBarAndRenumbersAfterARemoval)
{
    EXPECT_FALSE(bar_.IsVisible());
    EXPECT_EQ(bar_.AddBookmark(Mark(1, 10)), 1);
    EXPECT_TRUE(bar_.IsVisible());
    // The same editor and line again: nothing added.
    EXPECT_EQ(bar_.AddBookmark(Mark(1, 10, "other")), 1);
    EXPECT_EQ(bar_.AddBookmark(Mark(2, 10)), 2);
    EXPECT_EQ(bar_.AddBookmark(Mark(1, 20)), 3);
    const int first = static_cast<int>(kFirstBookmarkCommand);
    EXPECT_EQ(Ids(), (std::vector<int>{first, first + 1, first + 2}));
    EXPECT_EQ(bar_.HasBookmark(DocumentId(2), FileLine(10)), 1);
    EXPECT_EQ(bar_.HasBookmark(DocumentId(2), FileLine(11)), 0);

    bar_.RemoveBookmark(Mark(2, 10));
    EXPECT_EQ(Ids(), (std::vector<int>{first, first + 1}));
    EXPECT_EQ(bar_.Record(1)->line, FileLine(20));
    EXPECT_EQ(bar_.Record(1)->nCommandId, first + 1);

    bar_.RemoveBookmarksOf(DocumentId(1));
    EXPECT_EQ(bar_.Count(), 0);
    EXPECT_FALSE(bar_.IsVisible());
    EXPECT_EQ(bar_.AddBookmark(Mark(3, 0)), 1);
    EXPECT_TRUE(bar_.IsVisible());
}

// A bookmark is a mark in its document's text: edits through any editor
// of the document move it, undo puts it back on its text, and it goes with
// its document.
TEST_F(BookmarkBarTest, BookmarksFollowTheirDocumentsTextWhicheverEditorEditsIt)
{
    CTextDocument a, b;
    CColorEditCore first, second, other;
    first.AttachDocument(&a);
    second.AttachDocument(&a);
    other.AttachDocument(&b);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\r";
    ASSERT_EQ(first.SetText(text.c_str()), 1);
    ASSERT_EQ(other.SetText(text.c_str()), 1);
    first.EmptyUndoBuffer();
    host_.docs[1] = &a.State();
    host_.docs[3] = &b.State();
    bar_.AddBookmark(Mark(1, 10));
    bar_.AddBookmark(Mark(3, 10));
    // The same document's line again: nothing added.
    EXPECT_EQ(bar_.AddBookmark(Mark(1, 10)), 2);
    EXPECT_EQ(bar_.HasBookmark(DocumentId(1), FileLine(10)), 1);
    auto lines = [this] {
        std::vector<int> v;
        for (int i = 0; i < bar_.Count(); ++i)
            v.push_back(bar_.Record(i)->line.Value());
        return v;
    };
    // Three lines inserted at line 5 through the second window.
    const int at = second.FileLineStart(FileLine(5));
    second.SetSel(at, at, false, false);
    second.ReplaceSel("a\rb\rc\r", true, true);
    EXPECT_EQ(lines(), (std::vector<int>{13, 10}));
    EXPECT_EQ(bar_.Record(0)->top, FileLine(12));
    // Lines deleted around it leave it on the line of the deletion; the
    // undo puts it back.
    second.SetSel(second.FileLineStart(FileLine(11)), second.FileLineStart(FileLine(20)), false, false);
    second.ReplaceSel("", true, true);
    EXPECT_EQ(lines(), (std::vector<int>{11, 10}));
    ASSERT_EQ(first.Undo(), 1);
    EXPECT_EQ(lines(), (std::vector<int>{13, 10}));
    // The document closes: its bookmark goes with its mark.
    EXPECT_FALSE(a.State().anchors.Empty());
    bar_.RemoveBookmarksOf(DocumentId(1));
    EXPECT_EQ(bar_.Count(), 1);
    EXPECT_TRUE(a.State().anchors.Empty());
}

TEST_F(BookmarkBarTest, NamesTitlesAndTipsAreKeptWholeOrCutWithTheirEnd)
{
    const std::string fifty(50, 'n');
    bar_.AddBookmark(Mark(1, 1, fifty));
    EXPECT_EQ(bar_.Record(0)->szName, fifty);
    EXPECT_EQ(bar_.TipText(0), fifty);
    // Without a name the title is the name.
    bar_.AddBookmark(Mark(1, 2));
    EXPECT_EQ(bar_.Record(1)->szName, "C:\\work\\a.c Line ");
    // A long title is cut to 48 characters.
    BookmarkRecord longTitle = Mark(1, 3);
    longTitle.szTitle = std::string(70, 't');
    bar_.AddBookmark(longTitle);
    EXPECT_EQ(bar_.Record(2)->szTitle.size(), 48u);
    // A tip takes at most 79 characters and its end.
    bar_.AddBookmark(Mark(1, 4, std::string(120, 'x')));
    EXPECT_EQ(bar_.TipText(3), std::string(79, 'x'));
    EXPECT_EQ(CBookmarkBar::TitleOfPath("C:\\a\\very\\long\\path\\to\\some\\source\\file.c"),
              "...ery\\long\\path\\to\\some\\source\\file.c Line ");
}

TEST_F(BookmarkBarTest, BeyondTheLastFreeCommandIdABookmarkIsRefusedWithAMessage)
{
    winui::ScriptedMessageBoxes boxes;
    for (int i = 0; i < kMaxBookmarks; ++i)
        ASSERT_EQ(bar_.AddBookmark(Mark(1, i)), i + 1);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(static_cast<UINT>(bar_.Record(kMaxBookmarks - 1)->nCommandId), kLastBookmarkCommand);
    EXPECT_EQ(bar_.AddBookmark(Mark(1, kMaxBookmarks)), -1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(bar_.Count(), kMaxBookmarks);
    // No bookmark id reaches the program's own commands (up to 32993) or
    // the standard ones (57600 and above).
    EXPECT_GT(kFirstBookmarkCommand, 32993u);
    EXPECT_LT(kLastBookmarkCommand, 57600u);
}

TEST(BookmarkValue, StoredValuesSplitIntoPathLineAndName)
{
    struct Case {
        const char* value;
        const char* path;
        int line;
        const char* name;
    } cases[] = {
        {"C:\\w\\a.c Line:12Name:Entry point", "C:\\w\\a.c", 12, "Entry point"},
        {"  C:\\w\\a.c   Line:7", "C:\\w\\a.c", 7, ""},
        {"C:\\w\\a.c Line:3Name:", "C:\\w\\a.c", 3, ""},
        {"C:\\w\\a.c Line:-4Name:x", "C:\\w\\a.c", 0, "x"},
        {"C:\\w\\a.c 12", "", 0, ""},
        {"C:\\w\\a.c Line:5Name:Line: 6 Name: y", "C:\\w\\a.c", 5, "Line: 6 Name: y"},
    };
    for (const Case& c : cases) {
        std::string path, name;
        int line = -1;
        CBookmarkBar::ParseValue(c.value, path, line, name);
        EXPECT_EQ(path, c.path) << c.value;
        EXPECT_EQ(line, c.line) << c.value;
        EXPECT_EQ(name, c.name) << c.value;
    }
}

class PositionHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (HWND& w : windows_)
            w = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        for (HWND w : windows_)
            if (w)
                DestroyWindow(w);
    }
    PositionEntry At(int window, int top) const
    {
        return PositionEntry{windows_[window], FileLine(top), FilePlace{FileLine(top + 2), top * 10}};
    }
    HWND windows_[3] = {};
};

TEST_F(PositionHistoryTest, BackAndForwardWalkTheRecordedPlaces)
{
    CPositionHistory h(100);
    PositionEntry e;
    // Off until switched on.
    EXPECT_EQ(h.RecordPosition(At(0, 1)), -1);
    EXPECT_EQ(h.GoBack(e), 0);
    h.SetEnabled(true);
    EXPECT_EQ(h.RecordPosition(At(0, 1)), 1);
    EXPECT_EQ(h.RecordPosition(At(1, 5)), 2);
    EXPECT_EQ(h.RecordPosition(At(2, 9)), 3);
    ASSERT_EQ(h.GoBack(e), 1);
    EXPECT_EQ(e.hWnd, windows_[2]);
    ASSERT_EQ(h.GoBack(e), 1);
    EXPECT_EQ(e.hWnd, windows_[1]);
    EXPECT_EQ(e.caret, (FilePlace{FileLine(7), 50}));
    ASSERT_EQ(h.GoBack(e), 1);
    EXPECT_EQ(e.hWnd, windows_[0]);
    // The first slot holds: back stays there.
    ASSERT_EQ(h.GoBack(e), 1);
    EXPECT_EQ(e.hWnd, windows_[0]);
    ASSERT_EQ(h.GoForward(e), 1);
    EXPECT_EQ(e.hWnd, windows_[1]);
    ASSERT_EQ(h.GoForward(e), 1);
    ASSERT_EQ(h.GoForward(e), 0);
    EXPECT_TRUE(h.IsNextEmpty());

    // Reset empties it; a window that is gone is not recorded.
    h.Reset();
    EXPECT_EQ(h.GoBack(e), 0);
    DestroyWindow(windows_[2]);
    EXPECT_EQ(h.RecordPosition(PositionEntry{windows_[2], FileLine(0), FilePlace{}}), -1);
    windows_[2] = nullptr;
}

TEST_F(PositionHistoryTest, RepeatsOfAnEditorAreMergedAndTheRingSkipsItsEnds)
{
    CPositionHistory h(100);
    h.SetEnabled(true);
    // Editor windows merge the same window and top line; others do not.
    h.SetMergesRepeats([](HWND) { return true; });
    h.RecordPosition(At(0, 1));
    EXPECT_EQ(h.RecordPosition(PositionEntry{windows_[0], FileLine(1), FilePlace{FileLine(7), 3}}), 1);
    h.SetMergesRepeats([](HWND) { return false; });
    EXPECT_EQ(h.RecordPosition(At(0, 1)), 2);

    h.Reset();
    for (int i = 1; i <= 99; ++i)
        h.RecordPosition(At(i % 2, i));
    EXPECT_EQ(h.Slot(98).top, FileLine(99));
    EXPECT_EQ(h.WritePosition(), 1);
    h.RecordPosition(At(0, 100));
    EXPECT_EQ(h.Slot(1).top, FileLine(100));
    EXPECT_EQ(h.Slot(0).top, FileLine(1));
    EXPECT_TRUE(h.Slot(99).Empty());
}

TEST(DocTabRows, TabsBeyondTheWidthLessFiftyStartANewRow)
{
    const int widths[] = {100, 100, 100, 100, 100};
    int last = 0;
    EXPECT_EQ(CDocTabBar::CountRows(widths, 5, 600, &last), 1);
    EXPECT_EQ(last, 500);
    EXPECT_EQ(CDocTabBar::CountRows(widths, 5, 500, &last), 2);
    EXPECT_EQ(last, 100);
    EXPECT_EQ(CDocTabBar::CountRows(widths, 5, 250, &last), 3);
    EXPECT_EQ(CDocTabBar::CountRows(widths, 0, 250, &last), 1);
}

TEST(OnTopButton, SitsInTheCaptionLeftOfTheSystemButtons)
{
    const RECT owner{100, 50, 900, 650};
    // 18-pixel caption buttons and a 4-pixel frame: full height, 4 below the top.
    RECT r = CSmallToggleButton::PlaceFor(owner, 19, 18, 4);
    EXPECT_EQ(r.top, 54);
    EXPECT_EQ(r.bottom - r.top, 18);
    EXPECT_EQ(r.left, 900 - 4 * 19 - 6);
    EXPECT_EQ(r.right - r.left, 19);
    // 22-pixel buttons: 6 below the top and 18 high.
    r = CSmallToggleButton::PlaceFor(owner, 22, 22, 4);
    EXPECT_EQ(r.top, 56);
    EXPECT_EQ(r.bottom - r.top, 18);
}

} // namespace
