// The document's marks (bookmarks) under edits, undo and new layouts. The
// oracle keeps every character of the text with an identity of its own: a
// mark stands on the character it was put on, and undo gives the
// characters back with their identities, so a mark's line is the line of
// its character whenever that character is in the text.
#include "edit_fixture.h"

#include "text_anchors.h"

#include "editor/syntax/c_formatter.h"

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

// A mark of the oracle: the id of the character it stands before, 0 for
// the end of the text.
using ModelMarks = std::vector<std::pair<int, int>>; // mark id, character id

bool IsWordChar(char c)
{
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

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
    // The text laid out anew with the same words (the C formatter's): the
    // words keep their identities, blanks and line ends are new. A mark
    // before a word stays before it; one at blanks goes before the next
    // word of its line; one with no word behind it on its line goes behind
    // the word before it and as many line ends as stood between them, as
    // far as the new text has them before its next word. False when the
    // words are not the same.
    bool Relayout(const std::string& text, ModelMarks& marks)
    {
        std::vector<size_t> words;
        for (size_t i = 0; i < cells_.size(); ++i)
            if (IsWordChar(cells_[i].c))
                words.push_back(i);
        std::vector<Cell> out;
        std::vector<size_t> counterpart(cells_.size(), 0);
        size_t w = 0;
        for (char c : text) {
            if (!IsWordChar(c)) {
                out.push_back({c, next_++});
                continue;
            }
            if (w == words.size() || cells_[words[w]].c != c)
                return false;
            counterpart[words[w]] = out.size();
            out.push_back(cells_[words[w++]]);
        }
        if (w != words.size())
            return false;
        for (auto& m : marks) {
            const int i = m.second == 0 ? Size() : IndexOf(m.second);
            if (i < 0 || i == Size())
                continue; // gone (the oracle does not know where), or at the end
            int j = i;
            while (j < Size() && (cells_[j].c == ' ' || cells_[j].c == '\t'))
                ++j;
            if (j < Size() && IsWordChar(cells_[j].c)) {
                m.second = cells_[j].id;
                continue;
            }
            int before = i - 1;
            while (before >= 0 && !IsWordChar(cells_[before].c))
                --before;
            int lineEnds = 0;
            for (int k = before + 1; k < i; ++k)
                lineEnds += cells_[k].c == '\r';
            size_t k = before < 0 ? 0 : counterpart[static_cast<size_t>(before)] + 1;
            for (; lineEnds > 0 && k < out.size() && !IsWordChar(out[k].c); ++k)
                lineEnds -= out[k].c == '\r';
            m.second = k < out.size() ? out[k].id : 0;
        }
        cells_ = std::move(out);
        return true;
    }
    std::string Text() const
    {
        std::string out;
        for (const Cell& c : cells_)
            out += c.c;
        return out;
    }
    // The line of the character with the id (0: the end); -1 when it is
    // not there.
    int LineOf(int id) const
    {
        int line = 0;
        for (const Cell& c : cells_) {
            if (c.id == id)
                return line;
            line += c.c == '\r';
        }
        return id == 0 ? line : -1;
    }
    int IndexOf(int id) const
    {
        for (size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i].id == id)
                return static_cast<int>(i);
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

// Random edits, undo, new layouts (word wrap on and off) and the C
// formatter's whole-text change, against the oracle: every mark's line is
// that of the text it stood on.
TEST_F(EditTest, MarksFollowTheirTextThroughRandomEditsUndoWrapsAndTheFormatter)
{
    std::mt19937 rng(20261213);
    auto pick = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* pieces[] = {"x",         "\r", "ab\rcd", "\t",       "word ", "\r\r", "longer text here ",
                            "q\tr\r",    "{ a = 1; b(); }", "if (c) d = 2; ", "  e; f;\r", "\r{\r}\r"};
    const int pieceCount = static_cast<int>(sizeof pieces / sizeof pieces[0]);
    int checked = 0, formatted = 0;
    for (int round = 0; round < 300; ++round) {
        std::string start;
        for (int l = 0; l < 20; ++l)
            start += "line " + std::to_string(l) + (l % 3 ? " some words\t to wrap" : "") +
                     (l % 4 == 1 ? "; { call(); }" : "") + "\r";
        Put("");
        ASSERT_EQ(core.SetText(start.c_str()), 1);
        core.EmptyUndoBuffer();
        // Tabs typed stay tabs, as in the model.
        core.m_bExpandTabs = 0;
        if (round % 2)
            core.SetWordWrap(5 + pick(12), pick(2) == 1);
        MarkModel model(start);
        ModelMarks marks;
        for (int line : {2, 7, 11, 15})
            marks.emplace_back(AddLineMark(state, FileLine(line)), model.IdAt(model.LineStart(line)));
        std::vector<std::pair<std::vector<Cell>, ModelMarks>> history;
        for (int step = 0; step < 40; ++step) {
            const int what = pick(10);
            if (what < 6) {
                const int n = model.Size();
                const int a = pick(n + 1);
                const int b = std::min(n, a + (pick(3) == 0 ? pick(40) : 0));
                const std::string text = pick(3) == 0 ? "" : pieces[pick(pieceCount)];
                if (a == b && text.empty())
                    continue;
                // A deletion and an insertion are an undo step each.
                if (a < b) {
                    history.emplace_back(model.cells_, marks);
                    core.SetSel(core.OffsetOfPlain(a), core.OffsetOfPlain(b), false, false);
                    core.ReplaceSel("", true, true);
                    model.Replace(a, b, "");
                }
                if (!text.empty()) {
                    history.emplace_back(model.cells_, marks);
                    core.SetSel(core.OffsetOfPlain(a), core.OffsetOfPlain(a), false, false);
                    core.ReplaceSel(text.c_str(), true, true);
                    model.Replace(a, a, text);
                }
            } else if (what < 8 && !history.empty()) {
                ASSERT_EQ(core.Undo(), 1);
                model.cells_ = history.back().first;
                marks = history.back().second;
                history.pop_back();
            } else if (what == 8) {
                // The formatter's text, made from the text before it; a
                // text it refuses stays as it is.
                std::string text = model.Text();
                const align_result expected = AlignCSyntax(text, core.GetTabWidth(), nullptr);
                if (expected != ALIGN_DONE) {
                    ASSERT_EQ(FormatCText(core, nullptr), expected);
                } else if (text == model.Text()) {
                    // Laid out already: no edit, nothing to undo.
                    ASSERT_EQ(FormatCText(core, nullptr), ALIGN_DONE);
                } else {
                    history.emplace_back(model.cells_, marks);
                    ASSERT_EQ(FormatCText(core, nullptr), ALIGN_DONE);
                    ASSERT_TRUE(model.Relayout(text, marks)) << "the formatter keeps the words";
                    ++formatted;
                }
            } else {
                core.SetWordWrap(pick(3) == 0 ? 0 : 4 + pick(15), pick(2) == 1);
            }
            ASSERT_EQ(PlainText(state), model.Text()) << "round " << round << " step " << step << " what " << what;
            for (const auto& m : marks) {
                const int want = model.LineOf(m.second);
                if (want < 0)
                    continue;
                ++checked;
                EXPECT_EQ(LineOfMark(state, m.first).Value(), want)
                    << "round " << round << " step " << step << " what " << what << " mark " << m.first;
            }
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(formatted, 100);
}

} // namespace
