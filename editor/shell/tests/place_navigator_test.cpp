// The navigator that shows a place, on edit controls in a window of the
// test process standing in for the documents' windows: a place in an open
// document, in a file not yet open, lines and columns outside the text, the
// selection's length, the top line, and the position history recorded only
// when the move asks for it.
#include "editor/shell/place_navigator.h"

#include "editor/editctl/window/coloredit.h"

#include "system_input.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The documents' windows: an edit control per open file; files "on disk"
// open into a new one. Bringing an editor forward gives it the focus, as a
// document window's activation does, and tells the history so.
class FakeWindows : public IPlaceWindows {
public:
    struct Doc {
        std::string path;
        std::unique_ptr<CColorEdit> edit;
    };
    std::vector<Doc> docs;
    std::vector<std::pair<std::string, std::string>> disk;
    std::vector<std::string> opened;
    std::vector<CColorEdit*> broughtForward;
    std::string status;
    int marginTop = -1;
    CColorEdit* active = nullptr;
    std::function<void(HWND)> activated;

    CColorEdit& Add(const std::string& path, const std::string& text)
    {
        Doc d;
        d.path = path;
        d.edit = std::make_unique<CColorEdit>();
        RECT r{10, 10, 300, 200};
        d.edit->Create("", WS_CHILD | WS_VISIBLE | WS_VSCROLL, r, TestHostWindow(),
                       100 + static_cast<UINT>(docs.size()));
        d.edit->Core().SetText(text.c_str());
        docs.push_back(std::move(d));
        return *docs.back().edit;
    }

    CColorEdit* EditorOfDocument(COvantaDoc*) override { return nullptr; }
    CColorEdit* EditorOfOpenFile(const std::string& path) override
    {
        for (Doc& d : docs)
            if (_stricmp(d.path.c_str(), path.c_str()) == 0)
                return d.edit.get();
        return nullptr;
    }
    CColorEdit* OpenFile(const std::string& path) override
    {
        opened.push_back(path);
        for (const auto& f : disk)
            if (f.first == path) {
                CColorEdit& edit = Add(path, f.second);
                Activate(edit);
                return &edit;
            }
        return nullptr;
    }
    COvantaDoc* OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return nullptr;
    }
    CColorEdit* ActiveEditor() override { return active; }
    void BringForward(CColorEdit& editor) override
    {
        broughtForward.push_back(&editor);
        Activate(editor);
    }
    void CaretPlaced(CColorEdit& editor) override
    {
        // The margin is drawn from the top row here, as the program's is.
        marginTop = editor.GetTopLine();
        int start = 0, end = 0;
        editor.GetSel(start, end);
        const FilePlace place = editor.Core().PlaceAt(start);
        status = std::to_string(place.line.Value() + 1) + ":" + std::to_string(place.column + 1);
    }

private:
    void Activate(CColorEdit& editor)
    {
        active = &editor;
        if (activated)
            activated(editor.m_hWnd);
    }
};

std::pair<int, int> Sel(const CColorEdit& e)
{
    int s = 0, en = 0;
    e.GetSel(s, en);
    return {s, en};
}

// "l1", "l2", "line three", "l4": line starts 0, 3, 6 and 17; 19 bytes.
const char kText[] = "l1\rl2\rline three\rl4";

class PlaceNavigator : public ::testing::Test {
protected:
    void SetUp() override
    {
        history.SetEnabled(true);
        windows.activated = [this](HWND editor) { navigator.EditorActivated(editor); };
    }

    FakeWindows windows;
    CPositionHistory history{100};
    CPlaceNavigator navigator{windows, history};
};

// A place by the numbers a user reads: a 1-based line and a 0-based column.
DocumentPlace AtPath(const std::string& path, int line, int column = 0, int length = 0)
{
    DocumentPlace place;
    place.path = path;
    place.at = FilePlace{FileLine(line - 1), column};
    place.length = length;
    return place;
}

// The text of the file line that holds the selection's start: the oracle of
// where a place landed, read from the text's own bytes (without tab fill
// and soft breaks) up to the next CR.
std::string LineTextAtSelection(const CColorEdit& edit)
{
    int start = 0, end = 0;
    edit.GetSel(start, end);
    const CPlainText plain = edit.Core().Plain();
    const std::string text = plain.Slice(PlainPos(0), plain.End());
    const size_t at = static_cast<size_t>(edit.Core().PlainAt(start).Value());
    const size_t from = at == 0 ? 0 : text.rfind('\r', at - 1) == std::string::npos ? 0 : text.rfind('\r', at - 1) + 1;
    return text.substr(from, text.find('\r', at) == std::string::npos ? std::string::npos : text.find('\r', at) - from);
}

} // namespace

TEST_F(PlaceNavigator, APlaceInAnOpenDocumentIsSelectedOnceWithTheFocus)
{
    windows.Add("C:\\prj\\other.c", "x");
    CColorEdit& edit = windows.Add("C:\\prj\\main.c", kText);
    // The file's name in another case finds the open document.
    ASSERT_TRUE(navigator.ShowPlace(AtPath("c:\\PRJ\\MAIN.C", 3, 2, 3)));
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_EQ(windows.broughtForward, std::vector<CColorEdit*>{&edit});
    EXPECT_EQ(Sel(edit), std::make_pair(8, 11));
    EXPECT_EQ(windows.status, "3:3");
    EXPECT_TRUE(edit.HasFocus());
}

TEST_F(PlaceNavigator, AFileNotYetOpenIsOpenedAndOneThatCannotBeShowsNothing)
{
    windows.disk.push_back({"C:\\prj\\util.a51", "a\rb\rc"});
    ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\prj\\util.a51", 2, 0, -1)));
    EXPECT_EQ(windows.opened, std::vector<std::string>{"C:\\prj\\util.a51"});
    ASSERT_EQ(windows.docs.size(), 1u);
    EXPECT_EQ(Sel(*windows.docs[0].edit), std::make_pair(2, 3));
    // Open now: the second time nothing is opened.
    ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\prj\\util.a51", 3)));
    EXPECT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(Sel(*windows.docs[0].edit), std::make_pair(4, 4));

    EXPECT_FALSE(navigator.ShowPlace(AtPath("C:\\prj\\gone.a51", 1)));
    EXPECT_EQ(windows.opened.size(), 2u);
    EXPECT_EQ(windows.broughtForward.size(), 2u);
    // A place that names no document at all.
    EXPECT_FALSE(navigator.ShowPlace(AtPath("", 1)));
}

TEST_F(PlaceNavigator, LinesColumnsAndLengthsStayInTheText)
{
    CColorEdit& edit = windows.Add("C:\\a.c", kText);
    struct Case {
        int line, column, length;
        std::pair<int, int> selection;
    };
    const Case cases[] = {
        {3, 0, -1, {6, 16}},   // the whole line
        {3, 5, 3, {11, 14}},   // a selection length
        {99, 0, 0, {17, 17}},  // a line past the end: the last line
        {99, 0, -1, {17, 19}}, // and all of it
        {2, 50, 0, {5, 5}},    // a column past the line end: its end
        {3, -1, 1, {6, 7}},    // a column before the line: its start
        {3, 5, 100, {11, 19}}, // a length past the text: its end
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\a.c", c.line, c.column, c.length)));
        EXPECT_EQ(Sel(edit), c.selection) << "line " << c.line << " column " << c.column << " length " << c.length;
    }
}

// In a word-wrapped text the rows outnumber the lines: a place names a line
// and a column of the file, and lands there (the oracle: the file line's own
// text, and the characters selected).
TEST_F(PlaceNavigator, AJumpInAWrappedTextLandsOnTheLineOfTheFile)
{
    CColorEdit& edit = windows.Add("C:\\w.c", "/* a comment long enough to be wrapped twice */\r"
                                                "int value = 1; /* and one more wrapped line */\r"
                                                "#define LAST 3\r");
    edit.SetWordWrap(12, true);
    ASSERT_GT(edit.Core().RowCount(), 8);
    ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\w.c", 3)));
    EXPECT_EQ(LineTextAtSelection(edit), "#define LAST 3");
    EXPECT_EQ(windows.status, "3:1");
    // A column of the file behind soft breaks.
    ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\w.c", 2, 26, 4)));
    EXPECT_EQ(LineTextAtSelection(edit), "int value = 1; /* and one more wrapped line */");
    EXPECT_EQ(edit.Core().SelectedPlainText(), "more");
    EXPECT_EQ(windows.status, "2:27");
}

// A place of the history is a line and a column of the file: a new wrap
// (or none) before the user comes back does not move it.
TEST_F(PlaceNavigator, AHistoryPlaceSurvivesANewLayout)
{
    CColorEdit& edit = windows.Add("C:\\h.c", "alpha beta gamma delta epsilon zeta eta theta\r"
                                                "iota kappa lambda mu nu xi omicron pi rho\r"
                                                "sigma tau upsilon\r");
    edit.SetWordWrap(10, true);
    ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\h.c", 2, 18, 0)));
    const PositionEntry kept = PositionOf(edit);
    EXPECT_EQ(kept.caret, (FilePlace{FileLine(1), 18}));
    for (int wrap : {0, 7, 25}) {
        SCOPED_TRACE(wrap);
        edit.SetWordWrap(wrap, true);
        edit.SetSel(0, 0, false, false);
        DocumentPlace back;
        back.editor = &edit;
        back.at = kept.caret;
        back.top = kept.top;
        ASSERT_TRUE(navigator.ShowPlace(back));
        EXPECT_EQ(LineTextAtSelection(edit), "iota kappa lambda mu nu xi omicron pi rho");
        int start = 0, end = 0;
        edit.GetSel(start, end);
        EXPECT_EQ(edit.Core().Plain().Slice(edit.Core().PlainAt(start), edit.Core().PlainAt(start) + 2), "mu");
    }
}

TEST_F(PlaceNavigator, TheTopLineAndAnEditorOfItsOwn)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r";
    CColorEdit& first = windows.Add("C:\\long.c", text);
    CColorEdit second;
    RECT r{10, 210, 300, 380};
    second.Create("", WS_CHILD | WS_VISIBLE | WS_VSCROLL, r, TestHostWindow(), 99);
    second.Core().SetText(text.c_str());
    const int firstTop = first.GetTopLine();
    // The place of a second window of the same file goes to that window.
    DocumentPlace place;
    place.editor = &second;
    place.at = FilePlace{FileLine(120), 0};
    place.top = FileLine(119);
    ASSERT_TRUE(navigator.ShowPlace(place));
    EXPECT_EQ(second.GetTopLine(), 119);
    EXPECT_EQ(LineTextAtSelection(second), "line 120");
    EXPECT_EQ(first.GetTopLine(), firstTop);
    // Wrapped, the top row is the first row of the top line.
    second.SetWordWrap(3, false);
    ASSERT_TRUE(navigator.ShowPlace(place));
    EXPECT_EQ(second.GetTopLine(), second.Core().FirstRowOf(FileLine(119)).Value());
    EXPECT_EQ(LineTextAtSelection(second), "line 120");
    second.SetWordWrap(0, false);
    // A top line past the text shows the last line.
    place.top = FileLine(5000);
    ASSERT_TRUE(navigator.ShowPlace(place));
    EXPECT_LE(second.GetTopLine(), 200);
    // No place leaves the caret where it is and only brings the window up.
    second.SetSel(12, 12, false, false);
    place.at.reset();
    place.top.reset();
    ASSERT_TRUE(navigator.ShowPlace(place));
    EXPECT_EQ(Sel(second), std::make_pair(12, 12));
    EXPECT_TRUE(second.HasFocus());
    // An editor whose window is gone shows nothing.
    second.DestroyWindow();
    EXPECT_FALSE(navigator.ShowPlace(place));
}

// A text shorter than its window does not scroll: a place with a top line
// leaves the text at its start, and the margin (drawn as the caret is
// placed) and the caret are drawn for the rows the window shows.
TEST_F(PlaceNavigator, ATextShorterThanTheWindowStaysAtItsStart)
{
    CColorEdit& edit = windows.Add("C:\\short.c", kText);
    for (int top : {2, 3}) {
        DocumentPlace place = AtPath("C:\\short.c", 4);
        place.top = FileLine(top);
        ASSERT_TRUE(navigator.ShowPlace(place));
        DispatchWaitingMessages();
        EXPECT_EQ(edit.GetTopLine(), 0) << top;
        EXPECT_EQ(windows.marginTop, 0) << top;
        POINT caret{-1, -1};
        GetCaretPos(&caret);
        EXPECT_EQ(caret.y, 3 * edit.GetCharSize().cy) << top;
        EXPECT_EQ(LineTextAtSelection(edit), "l4");
    }
}

TEST_F(PlaceNavigator, TheHistoryRecordsThePlaceLeftOnlyWhenAsked)
{
    CColorEdit& a = windows.Add("C:\\a.c", kText);
    CColorEdit& b = windows.Add("C:\\b.c", kText);
    ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\a.c", 2)));
    ASSERT_TRUE(history.IsEmpty());

    // The editor had settled on a place; a move that does not ask records
    // nothing, not even through the focus change.
    navigator.SetPendingPosition(PositionEntry{a.m_hWnd, FileLine(0), FilePlace{FileLine(1), 0}});
    ASSERT_TRUE(navigator.ShowPlace(AtPath("C:\\b.c", 4)));
    EXPECT_TRUE(history.IsEmpty());
    EXPECT_EQ(windows.active, &b);

    // Asked: the caret's place in the active editor is kept.
    DocumentPlace back = AtPath("C:\\a.c", 3, 1, 0);
    back.record = true;
    ASSERT_TRUE(navigator.ShowPlace(back));
    PositionEntry left;
    ASSERT_EQ(history.GoBack(left), 1);
    EXPECT_EQ(left.hWnd, b.m_hWnd);
    EXPECT_EQ(left.caret, (FilePlace{FileLine(3), 0}));
    EXPECT_EQ(history.GoBack(left), 1); // the first slot again: one entry
    EXPECT_EQ(left.hWnd, b.m_hWnd);

    // A place given as the one left (the word of "Go to Definition Of").
    history.Reset();
    const PositionEntry word{a.m_hWnd, FileLine(0), FilePlace{FileLine(1), 1}};
    ASSERT_TRUE(navigator.ShowPlaceFrom(AtPath("C:\\b.c", 1), word));
    ASSERT_EQ(history.GoBack(left), 1);
    EXPECT_EQ(left.caret, (FilePlace{FileLine(1), 1}));
    // Nothing is recorded when the place cannot be shown.
    history.Reset();
    EXPECT_FALSE(navigator.ShowPlaceFrom(AtPath("C:\\none.c", 1), word));
    EXPECT_TRUE(history.IsEmpty());
    // Recording stays as it was: off while a workspace loads.
    history.SetEnabled(false);
    back.record = true;
    ASSERT_TRUE(navigator.ShowPlace(back));
    EXPECT_FALSE(history.IsEnabled());
    EXPECT_TRUE(history.IsEmpty());
}
