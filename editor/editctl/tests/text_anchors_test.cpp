// The document's marks (bookmarks) under edits, undo and new layouts. The
// oracle keeps every character of the text with an identity of its own: a
// mark stands on the character it was put on, and undo gives the
// characters back with their identities, so a mark's line is the line of
// its character whenever that character is in the text.
#include "edit_fixture.h"

#include "text_anchors.h"

#include <algorithm>
#include <random>

namespace {

std::string PlainText(const CTextState& s)
{
    std::string out;
    for (int i = 0; i < s.length; ++i) {
        const uint8_t b = s.At(i);
        if (b != kFillByte && b != kSoftBreak)
            out += static_cast<char>(b);
    }
    return out;
}

TEST_F(EditTest, MarksFollowInsertionsAndDeletionsAboveThem)
{
    Put("l0/l1/l2/l3/l4/l5/l6/l7/l8/l9/l10/l11/");
    const int mark = AddLineMark(state, FileLine(10));
    // Three lines inserted at line 5.
    core.SetSel(core.FileLineStart(FileLine(5)), core.FileLineStart(FileLine(5)), false, false);
    core.ReplaceSel("a\rb\rc\r", true, true);
    EXPECT_EQ(LineOfMark(state, mark), FileLine(13));
    // Inserted below it: nothing moves.
    core.SetSel(core.FileLineStart(FileLine(14)), core.FileLineStart(FileLine(14)), false, false);
    core.ReplaceSel("x\ry\r", true, true);
    EXPECT_EQ(LineOfMark(state, mark), FileLine(13));
    // Lines deleted around it leave it on the line of the deletion; the
    // undo puts it back on its text.
    core.SetSel(core.FileLineStart(FileLine(9)), core.FileLineStart(FileLine(15)), false, false);
    core.ReplaceSel("", true, true);
    EXPECT_EQ(LineOfMark(state, mark), FileLine(9));
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(LineOfMark(state, mark), FileLine(13));
    // Two windows of one document edit one text: the mark follows both.
    CColorEditCore second;
    second.AttachState(&state);
    second.SetSel(0, 0, false, false);
    second.ReplaceSel("new\r", true, true);
    EXPECT_EQ(LineOfMark(state, mark), FileLine(14));
}

TEST_F(EditTest, MarksStayOnTheirLinesUnderNewLayoutsAndTabsToBlanks)
{
    Put(">..word one two three/>..b/c/>..>..d/e/");
    const int onD = AddLineMark(state, FileLine(3));
    const int onE = AddLineMark(state, FileLine(4));
    core.SetWordWrap(6, true);
    EXPECT_EQ(LineOfMark(state, onD), FileLine(3));
    core.UntabifyText();
    EXPECT_EQ(LineOfMark(state, onD), FileLine(3));
    EXPECT_EQ(LineOfMark(state, onE), FileLine(4));
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(LineOfMark(state, onE), FileLine(4));
    core.SetWordWrap(0, false);
    EXPECT_EQ(LineOfMark(state, onE), FileLine(4));
}

// A save that writes the soft breaks as line ends makes them line ends in
// memory: a mark stays on its text, on the line that text now has, and the
// undo of that takes it back.
TEST_F(EditTest, MarksStayOnTheirTextWhenSavedSoftBreaksBecomeLineEnds)
{
    Put("aaaa bbbb cccc/dddd/eeee/");
    core.SetWordWrap(5, true);
    const int mark = AddLineMark(state, FileLine(2));
    const std::string path = TempDir() + "/marks.txt";
    ASSERT_EQ(core.SaveFile(path.c_str(), false, true, false), 1);
    const std::string plain = PlainText(state);
    const size_t at = plain.find("eeee");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(LineOfMark(state, mark).Value(), static_cast<int>(std::count(plain.begin(), plain.begin() + at, '\r')));
    EXPECT_GT(LineOfMark(state, mark).Value(), 2);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(LineOfMark(state, mark), FileLine(2));
}

// The oracle's text: characters with identities.
struct Cell {
    char c;
    int id;
};

class MarkModel {
public:
    explicit MarkModel(const std::string& text)
    {
        for (char c : text)
            cells_.push_back({c, next_++});
    }
    void Replace(int from, int to, const std::string& text)
    {
        std::vector<Cell> in;
        for (char c : text)
            in.push_back({c, next_++});
        cells_.erase(cells_.begin() + from, cells_.begin() + to);
        cells_.insert(cells_.begin() + from, in.begin(), in.end());
    }
    std::string Text() const
    {
        std::string out;
        for (const Cell& c : cells_)
            out += c.c;
        return out;
    }
    // The line of the character with the id; -1 when it is not there.
    int LineOf(int id) const
    {
        int line = 0;
        for (const Cell& c : cells_) {
            if (c.id == id)
                return line;
            line += c.c == '\r';
        }
        return -1;
    }
    int IdAt(int i) const { return cells_[static_cast<size_t>(i)].id; }
    int LineStart(int line) const
    {
        int seen = 0;
        for (size_t i = 0; i < cells_.size() && seen < line; ++i)
            if (cells_[i].c == '\r' && ++seen == line)
                return static_cast<int>(i) + 1;
        return 0;
    }
    int Size() const { return static_cast<int>(cells_.size()); }
    std::vector<Cell> cells_;

private:
    int next_ = 1;
};

TEST_F(EditTest, MarksFollowTheirTextThroughRandomEditsUndoAndWraps)
{
    std::mt19937 rng(20261213);
    auto pick = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* pieces[] = {"x", "\r", "ab\rcd", "\t", "word ", "\r\r", "longer text here ", "q\tr\r"};
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        std::string start;
        for (int l = 0; l < 20; ++l)
            start += "line " + std::to_string(l) + (l % 3 ? " some words\t to wrap" : "") + "\r";
        Put("");
        ASSERT_EQ(core.SetText(start.c_str()), 1);
        core.EmptyUndoBuffer();
        // Tabs typed stay tabs, as in the model.
        core.m_bExpandTabs = 0;
        if (round % 2)
            core.SetWordWrap(5 + pick(12), pick(2) == 1);
        MarkModel model(start);
        std::vector<std::pair<int, int>> marks; // mark id, character id
        for (int line : {2, 7, 11, 15}) {
            marks.emplace_back(AddLineMark(state, FileLine(line)), model.IdAt(model.LineStart(line)));
        }
        std::vector<std::vector<Cell>> history;
        for (int step = 0; step < 40; ++step) {
            const int what = pick(10);
            if (what < 6) {
                const int n = model.Size();
                const int a = pick(n + 1);
                const int b = std::min(n, a + (pick(3) == 0 ? pick(40) : 0));
                const std::string text = pick(3) == 0 ? "" : pieces[pick(8)];
                if (a == b && text.empty())
                    continue;
                // A deletion and an insertion are an undo step each.
                if (a < b) {
                    history.push_back(model.cells_);
                    core.SetSel(core.OffsetOfPlain(a), core.OffsetOfPlain(b), false, false);
                    core.ReplaceSel("", true, true);
                    model.Replace(a, b, "");
                }
                if (!text.empty()) {
                    history.push_back(model.cells_);
                    core.SetSel(core.OffsetOfPlain(a), core.OffsetOfPlain(a), false, false);
                    core.ReplaceSel(text.c_str(), true, true);
                    model.Replace(a, a, text);
                }
            } else if (what < 9 && !history.empty()) {
                ASSERT_EQ(core.Undo(), 1);
                model.cells_ = history.back();
                history.pop_back();
            } else {
                core.SetWordWrap(pick(3) == 0 ? 0 : 4 + pick(15), pick(2) == 1);
            }
            ASSERT_EQ(PlainText(state), model.Text()) << "round " << round << " step " << step;
            for (const auto& m : marks) {
                const int want = model.LineOf(m.second);
                if (want < 0)
                    continue;
                ++checked;
                EXPECT_EQ(LineOfMark(state, m.first).Value(), want)
                    << "round " << round << " step " << step << " mark " << m.first;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

} // namespace
