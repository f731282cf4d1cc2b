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
#include <sstream>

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
    second.AttachDocument(&doc);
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
// One session of edits on the core and on the oracle side by side, from
// the test's C text with marks on four of its lines.
class MarkSession {
public:
    MarkSession(CColorEditCore& core, CTextState& state, int wrap, bool onWords)
        : core_(core), state_(state), model_(StartText())
    {
        EXPECT_EQ(core_.SetText(start_.c_str()), 1);
        core_.EmptyUndoBuffer();
        // Tabs typed stay tabs, as in the model.
        core_.m_bExpandTabs = 0;
        if (wrap)
            core_.SetWordWrap(wrap, onWords);
        for (int line : {2, 7, 11, 15})
            marks_.emplace_back(AddLineMark(state_, FileLine(line)), model_.IdAt(model_.LineStart(line)));
    }
    static std::string StartText()
    {
        std::string start;
        for (int l = 0; l < 20; ++l)
            start += "line " + std::to_string(l) + (l % 3 ? " some words\t to wrap" : "") +
                     (l % 4 == 1 ? "; { call(); }" : "") + "\r";
        return start;
    }
    int Size() const { return model_.Size(); }
    // A deletion of the plain range [a, b): one undo step. A mark whose
    // character goes stands where the text went, before the character
    // behind it.
    void Delete(int a, int b)
    {
        history_.emplace_back(model_.cells_, marks_);
        core_.SetSel(core_.OffsetOfPlain(a), core_.OffsetOfPlain(b), false, false);
        core_.ReplaceSel("", true, true);
        Deletion gone;
        gone.at = a;
        for (int i = a; i < b; ++i)
            gone.removed += model_.cells_[static_cast<size_t>(i)].c;
        const int behind = b < model_.Size() ? model_.IdAt(b) : 0;
        for (auto& m : marks_) {
            const int i = m.second == 0 ? model_.Size() : model_.IndexOf(m.second);
            if (i < a || i >= b)
                continue;
            gone.marks.push_back({&m - marks_.data(), i - a});
            m.second = behind;
        }
        model_.Replace(a, b, "");
        last_ = gone;
    }
    // An insertion at a plain position: one undo step. Right after a
    // deletion at the same place it replaces what went: the marks that
    // stood in the deleted text keep their line in the new text as far as
    // it has lines, else they stand behind it; the same text put back
    // takes them back to their characters.
    void Insert(int a, const std::string& text)
    {
        history_.emplace_back(model_.cells_, marks_);
        core_.SetSel(core_.OffsetOfPlain(a), core_.OffsetOfPlain(a), false, false);
        core_.ReplaceSel(text.c_str(), true, true);
        model_.Replace(a, a, text);
        const int len = static_cast<int>(text.size());
        auto idAt = [this](int i) { return i < model_.Size() ? model_.IdAt(i) : 0; };
        if (last_.at == a) {
            for (const auto& g : last_.marks) {
                int place = 0;
                if (text == last_.removed) {
                    place = g.offset;
                } else {
                    const int lines = static_cast<int>(std::count(last_.removed.begin(),
                                                                  last_.removed.begin() + g.offset, '\r'));
                    int seen = 0;
                    place = lines == 0 ? 0 : len;
                    for (int j = 0; j < len && lines > 0; ++j)
                        if (text[static_cast<size_t>(j)] == '\r' && ++seen == lines) {
                            place = j + 1;
                            break;
                        }
                }
                marks_[g.mark].second = idAt(a + place);
            }
        }
        last_ = Deletion();
    }
    // Undo of the last step; false when there is none.
    bool Undo()
    {
        if (history_.empty())
            return false;
        EXPECT_EQ(core_.Undo(), 1);
        last_ = Deletion();
        model_.cells_ = history_.back().first;
        marks_ = history_.back().second;
        history_.pop_back();
        return true;
    }
    // The formatter's text, made from the text before it; a text it
    // refuses stays as it is. True when it changed the text.
    bool Format()
    {
        last_ = Deletion();
        std::string text = model_.Text();
        const align_result expected = AlignCSyntax(text, core_.GetTabWidth(), nullptr);
        if (expected != ALIGN_DONE) {
            EXPECT_EQ(FormatCText(core_, nullptr), expected);
            return false;
        }
        if (text == model_.Text()) {
            // Laid out already: no edit, nothing to undo.
            EXPECT_EQ(FormatCText(core_, nullptr), ALIGN_DONE);
            return false;
        }
        history_.emplace_back(model_.cells_, marks_);
        EXPECT_EQ(FormatCText(core_, nullptr), ALIGN_DONE);
        EXPECT_TRUE(model_.Relayout(text, marks_)) << "the formatter keeps the words";
        return true;
    }
    void Wrap(int column, bool onWords) { core_.SetWordWrap(column, onWords); }
    // The text is the oracle's, and every mark whose character is in the
    // text stands on that character's line; the number of marks checked.
    int Check(const std::string& where)
    {
        EXPECT_EQ(PlainText(state_), model_.Text()) << where;
        int checked = 0;
        for (const auto& m : marks_) {
            const int want = model_.LineOf(m.second);
            EXPECT_GE(want, 0) << where << " mark " << m.first << ": the oracle knows where every mark is";
            ++checked;
            EXPECT_EQ(LineOfMark(state_, m.first).Value(), want) << where << " mark " << m.first;
        }
        return checked;
    }

private:
    CColorEditCore& core_;
    CTextState& state_;
    const std::string start_ = StartText();
    MarkModel model_;
    ModelMarks marks_;
    // The deletion just made: where, what, and the marks that stood in it
    // (their index and offset in the deleted text).
    struct Gone {
        ptrdiff_t mark;
        int offset;
    };
    struct Deletion {
        int at = -1;
        std::string removed;
        std::vector<Gone> marks;
    } last_;
    std::vector<std::pair<std::vector<Cell>, ModelMarks>> history_;
};

// Random edits, undo, new layouts (word wrap on and off) and the C
// formatter's whole-text change, against the oracle: every mark's line is
// that of the text it stood on.
class RandomMarks : public EditTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RandomMarks, FollowTheirTextThroughEditsUndoWrapsAndTheFormatter)
{
    std::mt19937 rng(GetParam());
    auto pick = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* pieces[] = {"x",         "\r", "ab\rcd", "\t",       "word ", "\r\r", "longer text here ",
                            "q\tr\r",    "{ a = 1; b(); }", "if (c) d = 2; ", "  e; f;\r", "\r{\r}\r"};
    const int pieceCount = static_cast<int>(sizeof pieces / sizeof pieces[0]);
    int checked = 0, formatted = 0;
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        Put("");
        const int wrap = round % 2 ? 5 + pick(12) : 0;
        MarkSession session(core, state, wrap, wrap && pick(2) == 1);
        for (int step = 0; step < 40; ++step) {
            const int what = pick(10);
            if (what < 6) {
                const int n = session.Size();
                const int a = pick(n + 1);
                const int b = std::min(n, a + (pick(3) == 0 ? pick(40) : 0));
                const std::string text = pick(3) == 0 ? "" : pieces[pick(pieceCount)];
                if (a == b && text.empty())
                    continue;
                // A deletion and an insertion are an undo step each.
                if (a < b)
                    session.Delete(a, b);
                if (!text.empty())
                    session.Insert(a, text);
            } else if (what < 8) {
                session.Undo();
            } else if (what == 8) {
                formatted += session.Format();
            } else {
                session.Wrap(pick(3) == 0 ? 0 : 4 + pick(15), pick(2) == 1);
            }
            checked += session.Check("seed " + std::to_string(GetParam()) + " round " + std::to_string(round) +
                                     " step " + std::to_string(step) + " what " + std::to_string(what));
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(checked, rounds * 40);
    EXPECT_GT(formatted, rounds / 4);
}

// Shrunk sessions that once left a mark lines away from its text. A step
// is "D a b" (delete the plain range), "I a text" (insert; "/" for a line
// end), "F" (the formatter), "U" (undo) or "W column" (bare wrap).
class MarkSessions : public EditTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MarkSessions, LeaveEveryMarkOnItsText)
{
    Put("");
    MarkSession session(core, state, 0, false);
    std::istringstream steps(GetParam());
    std::string step;
    int n = 0;
    while (std::getline(steps, step, '|')) {
        std::istringstream in(step);
        std::string what;
        in >> what;
        if (what == "D") {
            int a = 0, b = 0;
            in >> a >> b;
            session.Delete(a, b);
        } else if (what == "I") {
            int a = 0;
            in >> a;
            std::string text;
            std::getline(in, text);
            text = text.substr(text.find('"') + 1);
            text.resize(text.rfind('"'));
            std::replace(text.begin(), text.end(), '/', '\r');
            session.Insert(a, text);
        } else if (what == "F") {
            session.Format();
        } else if (what == "U") {
            EXPECT_TRUE(session.Undo());
        } else if (what == "W") {
            int column = 0;
            in >> column;
            session.Wrap(column, false);
        }
        session.Check("step " + std::to_string(n++) + ":" + step);
    }
}

const char* const kMarkSessions[] = {
    "D 202 215 | D 82 101 | D 428 443 | D 4 21 | I 4 \"word \" | F | I 256 \"if (c) d = 2; \" | D 446 466 | U | U | U",
};
INSTANTIATE_TEST_SUITE_P(Shrunk, MarkSessions, ::testing::ValuesIn(kMarkSessions));

// The seeds the gate replays, so that its answer is the same every time;
// SUITE_SEED adds one more (a number, or "random" for one drawn now).
INSTANTIATE_TEST_SUITE_P(Seeds, RandomMarks, ::testing::ValuesIn(seeds_to_run(1, 16)));

} // namespace
