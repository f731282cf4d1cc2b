// One random editing session against a model of the text that knows,
// without asking the code under test, what every step must give. The
// model keeps the plain text (CR line ends, bare tabs) and lays it out
// itself: tab fill for the tab width, soft breaks by the wrap rule (greedy,
// on words or at the bare column). A step is typing, paste, replacing the
// selection, delete forward and backward, cut, overwrite, a column
// operation (block copy and delete, shift, numbering, filling, block paste,
// column text paste) on the characters under its rectangle, a new tab
// width or wrap, "Replace all Tabs", a save (tabs or blanks, CR LF, LF or
// the file's CRs, soft breaks as line ends or not), a reload of what was
// saved, or an undo. After every step the text with its layout must be the
// model's fresh layout, the file lines and display rows must be counted
// right, the caret must stand where the model says, a save must write what
// the model makes of the text, and each undo must give back the text before
// the step it takes back, with the caret where the step began; at the end,
// undoing everything gives the text of the start (or of the last reload).
// The text is a document's, shown by a second window as well and watched
// by two copies kept from what the document tells alone: after every step
// each copy is the model's text and knows "modified" as the document says
// it, and a text other than the one last saved or loaded is modified.
// With a small undo pool the oldest steps are recycled: an undo then gives
// back the text before its step, or says there is nothing to undo.
// The native tests drive it from seeded generators, the fuzz target from
// its input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/editctl/edit_core.h"

namespace edit_session {

// A watcher that keeps a copy of the plain text from the events alone.
struct TextCopy : IDocumentWatcher {
    std::string text;
    bool modified = false;
    std::string error;
    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& e) override
    {
        const CPlainText plain(document.State().store);
        switch (e.kind) {
        case TextDocumentEvent::kTextChanged:
            if (e.at.Value() < 0 || e.at.Value() + e.removed > static_cast<int>(text.size())) {
                if (error.empty())
                    error = "a change told beyond the text at " + std::to_string(e.at.Value());
                return;
            }
            text.replace(static_cast<size_t>(e.at.Value()), static_cast<size_t>(e.removed),
                         plain.Slice(e.at, e.at + e.inserted));
            break;
        case TextDocumentEvent::kTextReplaced:
            text = plain.Slice(PlainPos(0), plain.End());
            break;
        case TextDocumentEvent::kModifiedChanged:
            if (e.modified == modified && error.empty())
                error = "\"modified\" told without a change";
            modified = e.modified;
            break;
        default: // rows moved: the characters are the same
            break;
        }
    }
};

// The choices of a session: bytes of a fuzz input, or a seeded generator.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit Choices(uint32_t seed) : seed_(seed ? seed : 1), generated_(true) {}

    bool Done() const { return !generated_ && at_ >= size_; }
    // A number below bound (bound >= 1).
    int Next(int bound)
    {
        uint32_t v;
        if (generated_) {
            seed_ ^= seed_ << 13;
            seed_ ^= seed_ >> 17;
            seed_ ^= seed_ << 5;
            v = seed_;
        } else {
            v = at_ < size_ ? data_[at_] : 0;
            ++at_;
            if (bound > 256 && at_ < size_)
                v = v << 8 | data_[at_++];
        }
        return static_cast<int>(v % static_cast<uint32_t>(bound));
    }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t at_ = 0;
    uint32_t seed_ = 1;
    bool generated_ = false;
};

const char kSoft = '\x02';
const char kFill = '\x01';

// ---------------------------------------------------------------------------
// The model's layout of a plain text.

// One display row: the plain characters [plainStart, plainEnd) laid out
// from column 0, and what ends it.
struct Row {
    int plainStart = 0;
    int plainEnd = 0;           // its CR, the next row's first character, or the text's end
    std::vector<int> cells;     // the plain character in each column cell
    std::string raw;            // the row as the text model holds it: tabs with fill
    char end = 0;               // '\r', kSoft, or 0 for the text's end
};

struct Layout {
    std::vector<Row> rows;
    std::string raw; // the whole text with its layout

    // The column where the plain character p starts (p at a CR or at the
    // text's end: the column behind its row).
    int ColumnOf(int p) const
    {
        for (const Row& r : rows)
            if (r.plainStart <= p && p < r.plainEnd)
                for (size_t c = 0; c < r.cells.size(); ++c)
                    if (r.cells[c] == p)
                        return static_cast<int>(c);
        for (const Row& r : rows)
            if (r.plainEnd == p && r.end != kSoft)
                return static_cast<int>(r.cells.size());
        return 0;
    }
    // The plain place of a cell of a row: the character in it (a tab's
    // fill cell is its tab), or the row's end.
    int PlaceOf(const Row& r, int cell) const
    {
        return cell < static_cast<int>(r.cells.size()) ? r.cells[static_cast<size_t>(cell)] : r.plainEnd;
    }
};

inline int TabSize(int col, int tabWidth)
{
    return tabWidth - col % tabWidth;
}

// A tab at a column, as itself or as the blanks up to its stop; the column
// moves behind it.
inline std::string TabAt(int& col, int tabWidth, bool blanks)
{
    const int n = TabSize(col, tabWidth);
    col += n;
    return blanks ? std::string(static_cast<size_t>(n), ' ') : std::string("\t");
}

// Lays out the plain text: a display line takes characters while they fit
// the wrap column; when the rest of the line fits, it ends there; else the
// break comes before the first character that does not fit (one character
// at least), or between words before the nearest blank or tab at or in
// front of it that is not the row's first character.
inline Layout LayOut(const std::string& plain, int tabWidth, int wrap, bool onWords)
{
    Layout out;
    const int n = static_cast<int>(plain.size());
    auto width = [&](int i, int col) { return plain[static_cast<size_t>(i)] == '\t' ? TabSize(col, tabWidth) : 1; };
    int lineStart = 0;
    for (;;) {
        int lineEnd = lineStart;
        while (lineEnd < n && plain[static_cast<size_t>(lineEnd)] != '\r')
            ++lineEnd;
        int p = lineStart;
        for (;;) {
            int cut = lineEnd;
            if (wrap > 0) {
                int col = 0, k = p;
                while (k < lineEnd && col + width(k, col) <= wrap)
                    col += width(k++, col);
                if (k < lineEnd) {
                    cut = k > p ? k : p + 1;
                    if (onWords)
                        for (int m = k; m > p; --m)
                            if (plain[static_cast<size_t>(m)] == ' ' || plain[static_cast<size_t>(m)] == '\t') {
                                cut = m;
                                break;
                            }
                }
            }
            Row r;
            r.plainStart = p;
            r.plainEnd = cut;
            int col = 0;
            for (int i = p; i < cut; ++i) {
                const int w = width(i, col);
                r.raw.push_back(plain[static_cast<size_t>(i)]);
                r.raw.append(static_cast<size_t>(w - 1), kFill);
                r.cells.insert(r.cells.end(), static_cast<size_t>(w), i);
                col += w;
            }
            r.end = cut < lineEnd ? kSoft : lineEnd < n ? '\r' : 0;
            out.rows.push_back(r);
            if (cut >= lineEnd)
                break;
            p = cut;
        }
        if (lineEnd >= n)
            break;
        lineStart = lineEnd + 1;
    }
    for (const Row& r : out.rows) {
        out.raw += r.raw;
        if (r.end)
            out.raw.push_back(r.end);
    }
    return out;
}

// The file a save writes: line ends for CRs (and for soft breaks when
// asked), a tab as a tab or as blanks to its stop in the file's line.
inline std::string Saved(const Layout& layout, int tabWidth, bool blanks, bool softToLineEnd, bool lfOnly,
                         bool crOnly)
{
    const std::string lineEnd = lfOnly ? "\n" : crOnly ? "\r" : "\r\n";
    std::string out;
    int col = 0;
    for (const Row& r : layout.rows) {
        for (char ch : r.raw) {
            if (ch == kFill)
                continue;
            if (ch == '\t') {
                out += TabAt(col, tabWidth, blanks);
            } else {
                out.push_back(ch);
                ++col;
            }
        }
        if (r.end == '\r' || (r.end == kSoft && softToLineEnd)) {
            out += lineEnd;
            col = 0;
        }
    }
    return out;
}

// The text a file loads as: LF, CR LF and a CR alone each end a line; a
// line end at the end gives an empty last line.
struct Loaded {
    std::string text;
    bool crOnly = false; // the first line end is a CR alone
};

inline Loaded Load(const std::string& file)
{
    Loaded out;
    bool first = true;
    for (size_t i = 0; i < file.size(); ++i) {
        const char ch = file[i];
        if (ch == '\n' || ch == '\r') {
            const bool lone = ch == '\r' && (i + 1 >= file.size() || file[i + 1] != '\n');
            if (first)
                out.crOnly = lone;
            first = false;
            if (ch == '\r' && !lone)
                ++i;
            out.text.push_back('\r');
        } else {
            out.text.push_back(ch);
        }
    }
    return out;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------

class Session {
public:
    // path: a file the session may write and read; saves: how many times
    // at most it saves the text there (each save waits for the disk).
    // pool: the undo pool's records (small: steps are recycled).
    Session(Choices& choices, std::string path, int saves, int pool = kUndoPool)
        : c_(choices), path_(std::move(path)), savesLeft_(saves), pool_(pool)
    {
        core_.AttachDocument(&doc_);
        // A second window of the document, and two watchers of its own.
        other_.AttachDocument(&doc_);
        for (TextCopy* copy : {&copyA_, &copyB_})
            doc_.AddWatcher(copy);
    }
    ~Session()
    {
        for (TextCopy* copy : {&copyA_, &copyB_})
            doc_.RemoveWatcher(copy);
    }

    // Runs up to steps steps; an empty result when every check held, else
    // what went wrong first. Each step's checks read the whole text: with a
    // textBudget (>= 0) the steps stop once the lengths of the texts they
    // started from add up to more, so that a session over a long text
    // stays short.
    std::string Run(int steps, long textBudget = -1)
    {
        core_.m_bExpandTabs = c_.Next(3) == 0;
        expandTabs_ = core_.m_bExpandTabs != 0;
        // How far behind an edit the core lays out at once: the default, or
        // so little that the rest of a line is often left for later.
        static const int kReaches[] = {1, 2, 5, 17, 60, CColorEditCore::kDefaultLayoutReach};
        core_.SetLayoutReach(kReaches[c_.Next(6)]);
        tabWidth_ = 1 + c_.Next(8);
        core_.SetTabWidth(tabWidth_);
        if (c_.Next(2))
            Wrap();
        std::string start = Words(c_.Next(120));
        const int how = c_.Next(4);
        if (how != 0 && c_.Next(40) == 0)
            start.insert(static_cast<size_t>(c_.Next(static_cast<int>(start.size()) + 1)), LongLine());
        if (how == 0) {
            core_.SetText(start.c_str());
            model_ = start;
            caret_ = static_cast<int>(model_.size());
            Note("text");
        } else {
            // A file with CR LF, LF or CR line ends.
            static const char* const kEnds[] = {"\r\n", "\n", "\r"};
            std::string file;
            for (char ch : start)
                file += ch == '\r' ? std::string(kEnds[how - 1]) : std::string(1, ch);
            if (!WriteFile(path_, file))
                return "cannot write " + path_;
            fileWritten_ = true;
            Reload();
            noRows_ = model_.empty();
        }
        original_ = model_;
        Check("at the start");
        for (int step = 0; step < steps && !c_.Done() && error_.empty(); ++step) {
            if (textBudget >= 0 && (textBudget -= static_cast<long>(model_.size())) < 0)
                break;
            Step();
            if (error_.empty())
                Check("after " + last_);
        }
        if (!error_.empty())
            return error_;
        // Undoing everything passes the texts before each step: one with a
        // line too long for a display line is cut for its length, as the
        // step's own undo would cut it.
        bool longOnTheWay = Longest() > static_cast<size_t>(kLongLineLimit);
        for (const Before& b : history_) {
            size_t run = 0;
            for (char ch : b.text) {
                run = ch == '\r' ? 0 : run + 1;
                longOnTheWay = longOnTheWay || run > static_cast<size_t>(kLongLineLimit);
            }
        }
        if (pool_ < kUndoPool) {
            // Steps were recycled: undone one by one, each gives back the
            // text before it, until the history says there is no more.
            while (!history_.empty() && error_.empty()) {
                Undo();
                if (error_.empty())
                    Check("after an undo at the end");
            }
            if (error_.empty() && core_.CanUndo())
                Fail("undo left after the last step", "yes", "no");
            return error_;
        }
        for (int guard = 0; core_.Undo() && guard < kUndoPool; ++guard) {
        }
        model_ = original_;
        caretKnown_ = selEndKnown_ = false;
        if (longOnTheWay && wrap_ == 0 && state_.wrapForLength)
            cutForLength_ = true;
        CutByInsertion();
        core_.SettleAllLayout();
        Check("after undoing everything");
        return error_;
    }

    // A whole-text change of the C formatter's kind, which the test that
    // links the formatter gives: what it makes of a plain text (false: it
    // refuses, and the text stays), and running it on the core (true when
    // it did not refuse).
    struct Reformat {
        std::function<bool(std::string& text, int tabWidth)> model;
        std::function<bool(CColorEditCore& core)> run;
    };
    void SetReformat(Reformat reformat) { reformat_ = std::move(reformat); }

private:
    static const int kUndoPool = 1200; // more records than a session of 120 steps makes

    // --- reporting -----------------------------------------------------------

    void Fail(const std::string& what, const std::string& got, const std::string& want)
    {
        if (!error_.empty())
            return;
        // Long texts: around the first difference.
        size_t from = 0;
        while (from < got.size() && from < want.size() && got[from] == want[from])
            ++from;
        from = from > 60 ? from - 60 : 0;
        auto near = [&](const std::string& t) {
            std::string part = from < t.size() ? t.substr(from, 200) : std::string();
            return (from ? "..." : "") + Escape(part) + (from + 200 < t.size() ? "..." : "");
        };
        error_ = what + " (steps: " + log_ + ")\n  got:  " + near(got) + "\n  want: " + near(want);
    }

    static std::string Escape(const std::string& text)
    {
        std::string out;
        for (char ch : text) {
            if (ch == '\t')
                out += "\\t";
            else if (ch == '\r')
                out += "\\r";
            else if (ch == '\n')
                out += "\\n";
            else if (ch == kSoft)
                out += "~";
            else if (ch == kFill)
                out += ".";
            else
                out.push_back(ch);
        }
        return out;
    }

    void Note(const std::string& what)
    {
        last_ = what;
        log_ += what + " ";
    }

    // --- reading the control's text (where a step acts, not what it did) ----

    std::string Raw() const
    {
        std::string out(static_cast<size_t>(state_.length), '\0');
        state_.store.CopyOut(0, state_.length, reinterpret_cast<uint8_t*>(&out[0]), nullptr);
        return out;
    }

    // The characters of the text in front of a place of it.
    int PlainAt(int raw) const
    {
        const std::string text = Raw();
        const auto end = text.begin() + std::max(0, std::min(raw, state_.length));
        return static_cast<int>(std::count_if(text.begin(), end, [](char ch) { return ch != kFill && ch != kSoft; }));
    }

    // The column of a place of the text in its display row.
    int ColumnAt(int raw) const
    {
        int start = raw;
        while (start > 0 && state_.At(start - 1) != kCarriageReturn && state_.At(start - 1) != kSoftBreak)
            --start;
        return raw - start;
    }

    // A caret position that is a position of the text (never a fill byte);
    // often the start of a display row, where an edit can move a word up
    // into the row before.
    int Caret()
    {
        if (c_.Next(3) == 0) {
            const std::string text = Raw();
            std::vector<int> starts;
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == kSoft)
                    starts.push_back(static_cast<int>(i) + 1);
            if (!starts.empty())
                return starts[static_cast<size_t>(c_.Next(static_cast<int>(starts.size())))];
        }
        int p = c_.Next(state_.length + 1);
        while (p < state_.length && state_.At(p) == kFillByte)
            ++p;
        return p;
    }

    void Select()
    {
        int a = Caret(), b = c_.Next(4) ? a : Caret();
        if (b < a)
            std::swap(a, b);
        state_.selStart = a;
        state_.selEnd = b;
    }

    // --- the model ---------------------------------------------------------------

    Layout Now() const { return LayOut(model_, tabWidth_, wrap_, onWords_); }

    // The text an insertion puts in at a plain place: tabs as blanks when
    // expand tabs is on, up to their stops in the file's line.
    std::string Expanded(const std::string& text, int at) const
    {
        int col = FileColumn(at);
        std::string out;
        for (char ch : text) {
            if (ch == '\t') {
                out += TabAt(col, tabWidth_, expandTabs_);
            } else {
                out.push_back(ch);
                col = ch == '\r' ? 0 : col + 1;
            }
        }
        return out;
    }

    // The column of a plain place in its file line (tabs to their stops),
    // whatever the rows.
    int FileColumn(int at) const
    {
        int col = 0;
        int start = at;
        while (start > 0 && model_[static_cast<size_t>(start - 1)] != '\r')
            --start;
        for (int i = start; i < at; ++i)
            col += model_[static_cast<size_t>(i)] == '\t' ? TabSize(col, tabWidth_) : 1;
        return col;
    }

    // After a key, the caret stands where the character behind it is shown:
    // at a row's start, behind the soft break, not at the end of the row
    // before.
    void CaretOnItsRow()
    {
        if (error_.empty() && state_.selStart < state_.length && state_.At(state_.selStart) == kSoftBreak)
            Fail("caret in front of a soft break after " + last_, std::to_string(state_.selStart), "behind it");
    }

    // A step that undo takes back as one: the text before it and where the
    // caret stands after the undo.
    void Push(const std::string& before, int caret) { history_.push_back({before, caret}); }

    void SetCaret(int caret, int selEnd = -1)
    {
        caret_ = caret;
        caretKnown_ = true;
        selEnd_ = selEnd;
        selEndKnown_ = selEnd >= 0;
    }

    // Replaces [a, b) of the model by text; the steps undo takes back.
    void Replace(int a, int b, const std::string& text)
    {
        if (b > a) {
            Push(model_, a);
            model_.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
        }
        if (!text.empty()) {
            Push(model_, a);
            model_.insert(static_cast<size_t>(a), text);
        }
    }

    // --- the steps -----------------------------------------------------------

    // A text of words, blanks, tabs and line breaks.
    std::string Words(int length)
    {
        static const char kBytes[] = "aaaabbcdeeefghijklmnoopqrsttuvwxyz     \t\r";
        std::string out;
        for (int i = 0; i < length; ++i)
            out.push_back(kBytes[c_.Next(static_cast<int>(sizeof kBytes) - 1)]);
        return out;
    }

    void Step()
    {
        const std::string before = model_;
        reloaded_ = false;
        Act();
        if (reloaded_)
            noRows_ = model_.empty();
        else if (model_ != before)
            noRows_ = false;
        CutByInsertion();
    }

    // Without a wrap, an insertion that makes a line too long for one
    // display line cuts it for its length, as the loader does.
    void CutByInsertion()
    {
        if (!cutForLength_ && wrap_ == 0 && state_.wrapForLength) {
            cutForLength_ = Longest() > static_cast<size_t>(kLongLineLimit);
            if (!cutForLength_)
                Fail("cut for length after " + last_, "cut", "no line that long");
        }
    }

    size_t Longest() const
    {
        size_t longest = 0;
        for (size_t from = 0; from <= model_.size();) {
            size_t cr = model_.find('\r', from);
            if (cr == std::string::npos)
                cr = model_.size();
            longest = std::max(longest, cr - from);
            from = cr + 1;
        }
        return longest;
    }

    void Act()
    {
        if (c_.Next(8) == 0)
            return Search();
        switch (c_.Next(20)) {
        case 0:
        case 1:
        case 2:
            Type();
            break;
        case 3:
            Paste();
            break;
        case 4:
            ReplaceSelection();
            break;
        case 5:
            Delete(true);
            break;
        case 6:
            Delete(false);
            break;
        case 7:
            Cut();
            break;
        case 8:
            Overwrite();
            break;
        case 9:
        case 10:
            Column();
            break;
        case 11: {
            tabWidth_ = 1 + c_.Next(8);
            core_.SetTabWidth(tabWidth_);
            Note("tabs" + std::to_string(tabWidth_));
            // A text laid out anew: caret and selection keep their
            // characters.
            break;
        }
        case 12:
            Wrap();
            break;
        case 13:
        case 14:
            if (savesLeft_ > 0) {
                --savesLeft_;
                Save();
            }
            break;
        case 15:
            if (!fileWritten_)
                break;
            Note("reload");
            Reload();
            break;
        case 16:
            Untabify();
            break;
        case 17:
            if (reformat_.run)
                Format();
            else
                Undo();
            break;
        case 19:
            BigStep();
            break;
        default:
            Undo();
            break;
        }
    }

    // A line longer than the loader takes in one piece (32,767 bytes): it
    // is cut into pieces joined by soft breaks, and saved as one line.
    std::string LongLine()
    {
        const size_t n = 32760 + static_cast<size_t>(c_.Next(16));
        std::string out;
        while (out.size() < n)
            out += "long line\twith words ";
        out.resize(n);
        return out;
    }

    // One step of more records than the undo pool holds: it cannot be
    // undone whole, so it is not undone at all (never in part), and the
    // steps before it are gone with it.
    void BigStep()
    {
        if (bigSteps_ > 0 || c_.Next(8) != 0)
            return;
        ++bigSteps_;
        const int p = Caret();
        state_.selStart = state_.selEnd = p;
        const int a = PlainAt(p);
        Note("big-step@" + std::to_string(a));
        core_.BeginUndoStep();
        int typed = 0;
        for (; typed <= pool_; ++typed) {
            if (core_.InsertChar('w', 0, true) != 1)
                break;
            state_.selEnd = state_.selStart;
        }
        core_.EndUndoStep();
        if (typed <= pool_)
            return Fail("typing refused in a long step", std::to_string(typed), "");
        model_.insert(static_cast<size_t>(a), static_cast<size_t>(typed), 'w');
        SetCaret(a + typed);
        if (core_.CanUndo())
            return Fail("a step larger than the undo pool can be undone", "yes", "no");
        history_.clear();
        original_ = model_;
    }

    void Wrap()
    {
        static const int kColumns[] = {0, 1, 3, 5, 8, 13, 20, 40};
        wrap_ = kColumns[c_.Next(8)];
        onWords_ = c_.Next(2) != 0;
        core_.SetWordWrap(wrap_, onWords_);
        cutForLength_ = false;
        Note(wrap_ ? (onWords_ ? "wrap-words" : "wrap") + std::to_string(wrap_) : "wrap-off");
    }

    void Type()
    {
        static const char kTyped[] = "xyz \t\r";
        Select();
        const char ch = kTyped[c_.Next(6)];
        const int a = PlainAt(state_.selStart), b = PlainAt(state_.selEnd);
        std::string inserted(1, ch);
        if (ch == '\t' && expandTabs_)
            inserted.assign(static_cast<size_t>(TabSize(FileColumn(a), tabWidth_)), ' ');
        Note(std::string("type") + (ch == '\t' ? "TAB" : ch == '\r' ? "CR" : std::string(1, ch)) + "@" +
             std::to_string(a) + "-" + std::to_string(b));
        const std::string before = model_;
        core_.BeginUndoStep();
        const bool done = core_.InsertChar(static_cast<uint8_t>(ch), 0, true) == 1;
        core_.EndUndoStep();
        state_.selEnd = state_.selStart;
        if (!done)
            return Fail("typing refused", "", "");
        model_.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), inserted);
        Push(before, a);
        SetCaret(a + static_cast<int>(inserted.size()));
        CaretOnItsRow();
    }

    // The clipboard's text at the caret, over the selection or overwriting.
    void Paste()
    {
        Select();
        PasteSelected(Words(1 + c_.Next(30)));
    }

    void PasteSelected(const std::string& text)
    {
        const bool overwrite = c_.Next(3) == 0, keep = c_.Next(2) != 0;
        const int n = static_cast<int>(model_.size());
        const int a = PlainAt(state_.selStart);
        const int b = overwrite ? std::min(n, a + static_cast<int>(text.size())) : PlainAt(state_.selEnd);
        const std::string inserted = Expanded(text, a);
        Note(std::string(overwrite ? "paste-over" : "paste") + std::to_string(text.size()) + "@" + std::to_string(a) +
             "-" + std::to_string(b));
        if (core_.PasteText(text, overwrite, keep) != 1)
            return Fail("paste refused", "", "");
        Replace(a, b, inserted);
        const int end = a + static_cast<int>(inserted.size());
        SetCaret(keep ? a : end, end);
    }

    void ReplaceSelection()
    {
        Select();
        const std::string text = Words(1 + c_.Next(12));
        const int a = PlainAt(state_.selStart), b = PlainAt(state_.selEnd);
        const std::string inserted = Expanded(text, a);
        Note("replace" + std::to_string(text.size()) + "@" + std::to_string(a) + "-" + std::to_string(b));
        const uint32_t version = state_.version;
        core_.ReplaceSel(text.c_str(), true, true);
        if (state_.version == version)
            return Fail("replacing the selection refused", "", "");
        Replace(a, b, inserted);
        const int end = a + static_cast<int>(inserted.size());
        SetCaret(end, end);
    }

    void Delete(bool forward)
    {
        const int p = Caret();
        state_.selStart = state_.selEnd = p;
        const int a = PlainAt(p);
        // What goes: the file's character at the caret or before it,
        // wherever the row breaks; a fill byte stands for its tab.
        int erase = -1;
        if (forward && a < static_cast<int>(model_.size()))
            erase = a;
        else if (!forward && a > 0)
            erase = a - 1;
        Note(std::string(forward ? "del@" : "bs@") + std::to_string(a));
        const uint32_t version = state_.version;
        core_.DeleteText(forward, true, 0);
        state_.selEnd = state_.selStart;
        if (erase >= 0) {
            if (state_.version == version)
                return Fail("deletion refused", "", "");
            Push(model_, a);
            model_.erase(static_cast<size_t>(erase), 1);
        }
        SetCaret(erase >= 0 ? erase : a);
        CaretOnItsRow();
    }

    void Cut()
    {
        int a = Caret(), b = Caret();
        if (b < a)
            std::swap(a, b);
        if (a == b)
            return;
        state_.selStart = a;
        state_.selEnd = b;
        const int pa = PlainAt(a), pb = PlainAt(b);
        Note("cut@" + std::to_string(pa) + "-" + std::to_string(pb));
        core_.DeleteText(true, true, 0);
        state_.selEnd = state_.selStart;
        if (pb > pa) {
            Push(model_, pa);
            model_.erase(static_cast<size_t>(pa), static_cast<size_t>(pb - pa));
        }
        SetCaret(pa);
    }

    void Overwrite()
    {
        const int p = Caret();
        state_.selStart = state_.selEnd = p;
        const int a = PlainAt(p);
        const char ch = "xyz "[c_.Next(4)];
        Note(std::string("over") + ch + "@" + std::to_string(a));
        // The file's character at the caret, also in front of a soft break.
        const size_t i = static_cast<size_t>(a);
        const bool inserts = i >= model_.size() || model_[i] == '\r' || model_[i] == '\t';
        if (!core_.OverwriteChar(static_cast<uint8_t>(ch)))
            return Fail("overwrite refused", "", "");
        if (inserts) {
            Push(model_, a);
            model_.insert(static_cast<size_t>(a), 1, ch);
        } else if (model_[static_cast<size_t>(a)] != ch) {
            Push(model_, a);
            model_[static_cast<size_t>(a)] = ch;
        }
        SetCaret(a + 1);
    }

    // --- column operations: on the characters under the rectangle of the
    // rows the model lays out ---------------------------------------------

    // A piece: plain [at, end) goes, or text goes in at at (its tabs laid
    // out where it goes when expand is set).
    struct Piece {
        int at;
        int end;
        std::string text;
        bool expand;
    };

    // Applies pieces top-down, each moved by those before it; one undo step
    // (caret at the first piece) or one per piece. The plain bytes each
    // brought (negative: took).
    std::vector<int> Apply(const std::vector<Piece>& pieces, bool oneStep)
    {
        std::vector<int> applied;
        const std::string before = model_;
        int shift = 0;
        int first = -1;
        for (const Piece& p : pieces) {
            const int at = p.at + shift;
            int n = 0;
            if (p.end > p.at) {
                if (!oneStep)
                    Push(model_, at);
                model_.erase(static_cast<size_t>(at), static_cast<size_t>(p.end - p.at));
                n = -(p.end - p.at);
            } else if (!p.text.empty()) {
                const std::string text = p.expand ? Expanded(p.text, at) : p.text;
                if (!oneStep)
                    Push(model_, at);
                model_.insert(static_cast<size_t>(at), text);
                n = static_cast<int>(text.size());
            }
            if (n != 0 && first < 0)
                first = at;
            applied.push_back(n);
            shift += n;
        }
        if (oneStep && first >= 0)
            Push(before, first);
        return applied;
    }

    // Where a plain place is after pieces that brought or took bytes.
    static int Moved(int place, const std::vector<Piece>& pieces, const std::vector<int>& applied)
    {
        int out = place;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const int at = pieces[k].at, n = applied[k];
            if (n > 0 && at < place)
                out += n;
            else if (n < 0 && place >= at - n)
                out += n;
            else if (n < 0 && place > at)
                out -= place - at;
        }
        return out;
    }

    void Column()
    {
        // An empty file loaded has no rows at all; the rows of a line cut
        // for its length are not the model's.
        if (noRows_ || cutForLength_)
            return;
        // Rows are chosen on a screen, which shows them laid out whole.
        core_.SettleAllLayout();
        const Layout layout = Now();
        const int rows = static_cast<int>(layout.rows.size());
        const int first = c_.Next(rows);
        const int last = first + c_.Next(4);
        const int column = c_.Next(10);
        Select();
        const int caret = PlainAt(state_.selStart), selEnd = PlainAt(state_.selEnd);
        const int n = static_cast<int>(model_.size());
        auto row = [&](int r) -> const Row& { return layout.rows[static_cast<size_t>(r)]; };
        auto length = [&](int r) { return static_cast<int>(row(r).cells.size()); };
        std::vector<Piece> pieces;
        switch (c_.Next(6)) {
        case 0: {
            const int count = c_.Next(7) - 3;
            Note("shift" + std::to_string(count) + "@" + std::to_string(first) + "-" + std::to_string(last) + ":" +
                 std::to_string(column));
            const int result = core_.ShiftColumn(column, first, last, count, 'q');
            if (first >= last || last >= rows) {
                if (result != 0)
                    Fail("a shift of a bad range done", "", "");
                return SetCaret(caret, selEnd);
            }
            for (int r = first; r <= last; ++r) {
                if (length(r) < column || count == 0)
                    continue;
                const int at = layout.PlaceOf(row(r), column);
                if (count < 0) {
                    const int to = std::min(length(r), column - count);
                    if (to > column)
                        pieces.push_back({at, layout.PlaceOf(row(r), to - 1) + 1, "", false});
                } else {
                    pieces.push_back({at, at, std::string(static_cast<size_t>(count), 'q'), true});
                }
            }
            const std::vector<int> applied = Apply(pieces, true);
            const int c = Moved(caret, pieces, applied);
            SetCaret(c, std::max(c, Moved(selEnd, pieces, applied)));
            return;
        }
        case 1:
        case 2: {
            const bool number = c_.Next(2) != 0;
            const bool keep = c_.Next(2) != 0;
            if (number) {
                const int hex = c_.Next(2), prefix = c_.Next(2), from = c_.Next(20);
                Note(std::string("number") + (hex ? "x" : "") + std::to_string(from) + "@" + std::to_string(first) +
                     "-" + std::to_string(last) + ":" + std::to_string(column));
                core_.NumberColumn(column, first, last, hex, prefix, from, keep);
                const int largest = from + last - first;
                static const int kDec[] = {9, 99, 999, 9999, 99999};
                static const int kHex[] = {0xFF, 0xFFF, 0xFFFF, 0xFFFFF, 0xFFFFFF};
                int digits = 0;
                for (int k = 0; k < 5 && !digits; ++k)
                    if (largest <= (hex ? kHex[k] : kDec[k]))
                        digits = hex ? k + 2 : k + 1;
                if (!digits)
                    return SetCaret(caret, selEnd); // refused
                for (int r = first, value = from; r <= last && r < rows; ++r, ++value) {
                    if (length(r) < column && r == rows - 1)
                        continue;
                    char text[32];
                    std::snprintf(text, sizeof text, hex ? (prefix ? "0x%0*X" : "%0*X") : "%0*d", digits, value);
                    const int at = layout.PlaceOf(row(r), std::min(column, length(r)));
                    pieces.push_back({at, at, text, true});
                }
            } else {
                const int shorter = c_.Next(2), atEnd = c_.Next(2), pad = c_.Next(2);
                Note(std::string("fill") + (atEnd ? "-end" : pad ? "-pad" : shorter ? "-short" : "") + "@" +
                     std::to_string(first) + "-" + std::to_string(last) + ":" + std::to_string(column));
                core_.FillColumn(column, first, last, "f\tg", shorter, atEnd, pad, keep);
                for (int r = first; r <= last && r < rows; ++r) {
                    const int end = row(r).plainEnd;
                    if (atEnd) {
                        if (length(r) > 0)
                            pieces.push_back({end, end, "f\tg", true});
                    } else if (length(r) >= column) {
                        const int at = layout.PlaceOf(row(r), column);
                        pieces.push_back({at, at, "f\tg", true});
                    } else if (pad) {
                        pieces.push_back({end, end, std::string(static_cast<size_t>(column - length(r)), ' ') + "f\tg",
                                          true});
                    } else if (shorter && r < rows - 1) {
                        pieces.push_back({end, end, "f\tg", true});
                    }
                }
            }
            int inserted = 0;
            for (int k : Apply(pieces, true))
                inserted += k;
            SetCaret(std::min(caret, n + inserted), keep ? std::min(selEnd + inserted, n + inserted) : -1);
            if (!keep)
                selEnd_ = caret_, selEndKnown_ = true;
            return;
        }
        case 3: {
            // The block of width cells from the column over the rows: what
            // it shows is copied, and every character under it deleted.
            const int width = 1 + c_.Next(4);
            const int lines = last - first + 1;
            Note("block-delete" + std::to_string(width) + "@" + std::to_string(first) + "-" + std::to_string(last) +
                 ":" + std::to_string(column));
            bool deleted = false;
            const std::string copied = core_.ColumnBlockText(first, lines, column, width, true, &deleted);
            std::string want;
            std::set<int> gone;
            for (int r = first; r <= last; ++r) {
                std::string shown(static_cast<size_t>(width), ' ');
                if (r < rows && length(r) > column) {
                    const int to = std::min(length(r), column + width);
                    for (int c = column; c < to; ++c) {
                        shown[static_cast<size_t>(c - column)] = row(r).raw[static_cast<size_t>(c)];
                        gone.insert(row(r).cells[static_cast<size_t>(c)]);
                    }
                }
                for (char ch : shown)
                    if (ch != kFill)
                        want.push_back(ch);
                if (r < last)
                    want += "\r\n";
            }
            if (copied != want)
                return Fail("block copy", copied, want);
            if (deleted != !gone.empty())
                return Fail("block deletion told", deleted ? "deleted" : "nothing", gone.empty() ? "nothing" : "deleted");
            const Row& top = row(std::min(first, rows - 1));
            const int corner = layout.PlaceOf(top, std::min(column, static_cast<int>(top.cells.size())));
            if (!gone.empty()) {
                Push(model_, *gone.begin());
                for (auto it = gone.rbegin(); it != gone.rend(); ++it)
                    model_.erase(static_cast<size_t>(*it), 1);
            }
            SetCaret(corner, corner);
            return;
        }
        case 4: {
            // Each line of the text at the column of the next row, a
            // shorter row padded first, a missing one added: a step each.
            Note("block-paste@" + std::to_string(first) + ":" + std::to_string(column));
            const std::string text = "k1\rk\t2\rk3";
            core_.InsertColumnBlock(column, first, text);
            if (length(first) < column)
                return SetCaret(caret, selEnd);
            size_t pos = 0;
            for (int r = first;; ++r) {
                const size_t cr = text.find('\r', pos);
                const std::string piece = text.substr(pos, cr == std::string::npos ? std::string::npos : cr - pos);
                int at;
                if (r >= rows) {
                    at = n;
                    pieces.push_back({at, at, "\r" + std::string(static_cast<size_t>(column), ' '), false});
                } else {
                    at = layout.PlaceOf(row(r), std::min(column, length(r)));
                    if (length(r) < column)
                        pieces.push_back({at, at, std::string(static_cast<size_t>(column - length(r)), ' '), false});
                }
                pieces.push_back({at, at, piece, true});
                if (cr == std::string::npos)
                    break;
                pos = cr + 1;
            }
            Apply(pieces, false);
            const int c = layout.PlaceOf(row(first), column);
            SetCaret(c, c);
            return;
        }
        default: {
            // The text with every line after the first indented to the
            // column, at the caret over the selection.
            Note("column-text@" + std::to_string(caret) + ":" + std::to_string(column));
            std::string work = "t1\rt2\rt3";
            core_.InsertColumnText(column, work);
            std::string indented;
            for (char ch : work) {
                indented.push_back(ch);
                if (ch == '\r')
                    indented.append(static_cast<size_t>(column), ' ');
            }
            Replace(caret, selEnd, indented);
            const int end = caret + static_cast<int>(indented.size());
            SetCaret(end, end);
            return;
        }
        }
    }

    void Untabify()
    {
        Note("untabify");
        core_.UntabifyText();
        if (model_.find('\t') == std::string::npos)
            return;
        // Each tab: the blanks up to its stop in the file's line.
        std::string out;
        int col = 0;
        for (char ch : model_) {
            if (ch == '\t') {
                out += TabAt(col, tabWidth_, true);
            } else {
                out.push_back(ch);
                col = ch == '\r' ? 0 : col + 1;
            }
        }
        Push(model_, static_cast<int>(model_.find('\t')));
        model_ = out;
        caretKnown_ = selEndKnown_ = false;
    }

    // --- find and replace: in the text's own characters, checked against a
    // plain string search of the model ----------------------------------

    static bool WordByte(char ch)
    {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    }

    // What FindText must find in the model: forward the first hit starting
    // at or after from, backward the nearest starting at or before it; a
    // hit that is no whole word is passed over (one byte on, or back).
    int ModelFind(const std::string& pat, bool forward, bool wholeWord, int from) const
    {
        const int n = static_cast<int>(model_.size()), len = static_cast<int>(pat.size());
        auto whole = [&](int p) {
            return !(p > 0 && WordByte(model_[static_cast<size_t>(p) - 1])) &&
                   !(p + len < n && WordByte(model_[static_cast<size_t>(p + len)]));
        };
        if (forward) {
            for (size_t p = model_.find(pat, static_cast<size_t>(from)); p != std::string::npos;
                 p = model_.find(pat, p + 1))
                if (!wholeWord || whole(static_cast<int>(p)))
                    return static_cast<int>(p);
            return -1;
        }
        for (int p = from; p >= 0; --p) {
            const size_t hit = model_.rfind(pat, static_cast<size_t>(p));
            if (hit == std::string::npos)
                return -1;
            if (!wholeWord || whole(static_cast<int>(hit)))
                return static_cast<int>(hit);
            p = static_cast<int>(hit);
        }
        return -1;
    }

    // A text to look for: mostly a piece of the text itself (across a row
    // break or a tab's fill as often as not), sometimes one that may not
    // be there.
    std::string Pattern()
    {
        if (model_.empty() || c_.Next(4) == 0)
            return Words(1 + c_.Next(3));
        const int n = static_cast<int>(model_.size());
        const int at = c_.Next(n);
        return model_.substr(static_cast<size_t>(at), static_cast<size_t>(1 + c_.Next(std::min(6, n - at))));
    }

    static std::string Show(const std::string& pat)
    {
        std::string out;
        for (char ch : pat)
            out += ch == '\t' ? "TAB" : ch == '\r' ? "CR" : std::string(1, ch);
        return out;
    }

    void Search()
    {
        if (c_.Next(3) == 0)
            return ReplaceAll();
        const std::string pat = Pattern();
        const bool forward = c_.Next(3) != 0, wholeWord = c_.Next(3) == 0;
        const int from = Caret();
        const int plainFrom = PlainAt(from);
        Note("find" + std::string(forward ? ">" : "<") + (wholeWord ? "w" : "") + "'" + Show(pat) + "'@" +
             std::to_string(plainFrom));
        const int flags = kFindMatchCase | (forward ? kFindForward : 0) | (wholeWord ? kFindWholeWord : 0) |
                          kFindNoFocus;
        const int want = ModelFind(pat, forward, wholeWord, forward ? plainFrom : std::min(plainFrom, static_cast<int>(model_.size())));
        const int got = core_.FindPlain(pat.c_str(), flags, PlainPos(plainFrom), PlainPos(-1)).Value();
        if (got != want)
            return Fail("plain search hit", std::to_string(got), std::to_string(want));
        const int hit = core_.FindText(pat.c_str(), flags, from, forward ? -1 : 0, true);
        if ((hit < 0) != (want < 0) || (hit >= 0 && PlainAt(hit) != want))
            return Fail("search hit", hit < 0 ? "none" : std::to_string(PlainAt(hit)), std::to_string(want));
        if (want >= 0)
            SetCaret(want, want + static_cast<int>(pat.size()));
    }

    // The hits from the text's start replaced, the search going on behind
    // each replacement in plain positions (as the frame's replace all
    // does): exactly the hits the model's string replacement finds, none
    // skipped when a replacement lays its rows out anew.
    void ReplaceAll()
    {
        const std::string pat = Pattern();
        static const char* const kReplacements[] = {"", "q", "xy", " ", "r\rs", "qqq qqq"};
        const std::string rep = kReplacements[c_.Next(6)];
        Note("replace-all'" + Show(pat) + "'by'" + Show(rep) + "'");
        // The first few hits: each is two undo records, and the session must
        // be able to undo all of its steps.
        const int most = 12;
        int count = 0;
        for (PlainPos pos(0); count < most;) {
            int length = 0;
            const PlainPos hit = core_.FindPlain(pat.c_str(), kFindForward | kFindMatchCase, pos, PlainPos(-1), &length);
            if (hit.Value() < 0)
                break;
            ++count;
            core_.SetPlainSel(hit, hit + length, false, false);
            if (core_.SelectedPlainText() != pat)
                return Fail("selected hit", core_.SelectedPlainText(), pat);
            const uint32_t version = state_.version;
            core_.ReplaceSel(rep.c_str(), true, true);
            if (state_.version == version)
                return Fail("replacing a hit refused", "", "");
            state_.selEnd = state_.selStart;
            pos = core_.PlainAt(state_.selStart);
        }
        int want = 0;
        for (size_t p = model_.find(pat); p != std::string::npos && want < most; p = model_.find(pat, p + rep.size())) {
            Replace(static_cast<int>(p), static_cast<int>(p + pat.size()), rep);
            ++want;
        }
        if (count != want)
            return Fail("replacements", std::to_string(count), std::to_string(want));
        caretKnown_ = selEndKnown_ = false;
    }

    // --- files ---------------------------------------------------------------

    void Save()
    {
        const bool blanks = c_.Next(4) == 0, softToLineEnd = c_.Next(2) != 0, lfOnly = c_.Next(3) == 0;
        Note(std::string("save") + (blanks ? "-blanks" : "") + (softToLineEnd ? "-wrapped" : "") +
             (lfOnly ? "-lf" : ""));
        doc_.FileLost(); // whatever the text, the save must leave it unmodified
        if (core_.SaveFile(path_.c_str(), blanks, softToLineEnd, lfOnly) != 1)
            return Fail("save failed", path_, "");
        fileWritten_ = true;
        const std::string want =
            Saved(Now(), tabWidth_, blanks, softToLineEnd && wrap_ != 0, lfOnly, crOnly_);
        const std::string got = ReadFile(path_);
        if (got != want)
            return Fail("saved file", got, want);
        if (doc_.IsModified())
            Fail("modified after saving", "1", "0");
        if (softToLineEnd && wrap_ != 0 && !cutForLength_)
            SoftBreaksSaved(blanks);
        savedText_ = model_;
        savedKnown_ = true;
    }

    // A save that wrote the soft breaks as line ends made them line ends
    // in the text too, as one undo step: the lines of the text are the
    // file's, and a jump to a line of the file on disk lands on it.
    void SoftBreaksSaved(bool blanks)
    {
        std::string lines;
        int first = -1;
        for (const Row& r : Now().rows) {
            lines += model_.substr(static_cast<size_t>(r.plainStart), static_cast<size_t>(r.plainEnd - r.plainStart));
            if (r.end == kSoft && first < 0)
                first = r.plainEnd;
            if (r.end)
                lines.push_back('\r');
        }
        if (first >= 0) {
            Push(model_, first);
            model_ = lines;
            caretKnown_ = selEndKnown_ = false;
        }
        std::vector<std::string> disk(1);
        for (char ch : Load(ReadFile(path_)).text) {
            if (ch == '\r')
                disk.emplace_back();
            else
                disk.back().push_back(ch);
        }
        if (core_.FileLineCount() != static_cast<int>(disk.size()))
            return Fail("file lines after a save with soft breaks as line ends",
                        std::to_string(core_.FileLineCount()), std::to_string(disk.size()));
        // A jump to a line of the file and a column in it.
        const int line = c_.Next(static_cast<int>(disk.size()));
        const std::string& want = disk[static_cast<size_t>(line)];
        std::string text = core_.FileLineText(FileLine(line));
        if (blanks) {
            std::string out;
            int col = 0;
            for (char ch : text) {
                if (ch == '\t') {
                    out += TabAt(col, tabWidth_, true);
                } else {
                    out.push_back(ch);
                    ++col;
                }
            }
            text = out;
        }
        if (text != want)
            return Fail("line " + std::to_string(line + 1) + " after a save with soft breaks as line ends", text, want);
        int start = 0;
        for (int k = 0; k < line; ++k)
            start = static_cast<int>(model_.find('\r', static_cast<size_t>(start))) + 1;
        const int column = c_.Next(static_cast<int>(want.size()) + 1);
        const int at = core_.OffsetAt(FilePlace{FileLine(line), column});
        if (!blanks && PlainAt(at) != start + column)
            Fail("jump to line " + std::to_string(line + 1) + " column " + std::to_string(column),
                 std::to_string(PlainAt(at)), std::to_string(start + column));
    }

    // Loads the file again, as a document does when it is reloaded: what
    // undo knew of the old text goes.
    void Reload()
    {
        const Loaded loaded = Load(ReadFile(path_));
        // By the document itself, or through a window's core.
        if ((c_.Next(2) ? doc_.LoadFile(path_.c_str()) : core_.LoadFile(path_.c_str())) != 1)
            return Fail("load failed", path_, "");
        core_.EmptyUndoBuffer();
        history_.clear();
        if (doc_.IsModified())
            Fail("modified after loading", "1", "0");
        model_ = loaded.text;
        original_ = model_;
        reloaded_ = true;
        savedText_ = model_;
        savedKnown_ = true;
        crOnly_ = loaded.crOnly;
        // Without a wrap of the user's, a line of 32,768 bytes or more is
        // cut into pieces for its length.
        cutForLength_ = wrap_ == 0 && Longest() >= static_cast<size_t>(kAppendLineLimit);
        if (cutForLength_ != (state_.wrapForLength != 0))
            Fail("cut for length after loading", std::to_string(state_.wrapForLength), std::to_string(cutForLength_));
        if (model_.find('\t') != std::string::npos)
            expandTabs_ = false;
        if (expandTabs_ != (core_.m_bExpandTabs != 0))
            Fail("expand tabs after loading", std::to_string(core_.m_bExpandTabs), std::to_string(expandTabs_));
        SetCaret(0, 0);
    }

    void Undo()
    {
        if (history_.empty())
            return;
        Note("undo");
        if (core_.Undo() != 1) {
            // A recycled step is not undone in part: nothing is left.
            if (pool_ < kUndoPool && !core_.CanUndo()) {
                history_.clear();
                original_ = model_;
                return;
            }
            return Fail("undo refused", Raw(), history_.back().text);
        }
        model_ = history_.back().text;
        if (history_.back().caret >= 0)
            SetCaret(history_.back().caret);
        else
            caretKnown_ = selEndKnown_ = false;
        history_.pop_back();
    }

    // The whole text laid out anew as C (after a piece of C pasted, at
    // times): the text the model makes of it, one undo step; a text it
    // refuses stays as it is, and one laid out already is no step.
    void Format()
    {
        static const char* const kC[] = {"{\r", "}\r", "if (a) {\rb = 1;\r}\r", "int f(void)\r{\rreturn 0;\r}\r",
                                         "a = b; c = d;\r"};
        if (c_.Next(2)) {
            Select();
            PasteSelected(kC[c_.Next(5)]);
            if (!error_.empty())
                return;
            Check("after a piece of C");
            if (!error_.empty())
                return;
        }
        std::string text = model_;
        const bool accepted = reformat_.model(text, tabWidth_);
        Note(accepted ? "format" : "format-refused");
        const bool done = reformat_.run(core_);
        if (done != accepted)
            return Fail("the formatter's answer", std::to_string(done), std::to_string(accepted));
        if (!accepted || text == model_)
            return;
        Push(model_, -1);
        model_ = text;
        caretKnown_ = selEndKnown_ = false;
    }

    // --- the checks ------------------------------------------------------------

    void Check(const std::string& when)
    {
        // Every watcher heard every change once and in order.
        for (const TextCopy* copy : {&copyA_, &copyB_}) {
            if (!copy->error.empty())
                return Fail(copy->error + " " + when, "", "");
            if (copy->text != model_)
                return Fail("a watcher's copy " + when, copy->text, model_);
            if (copy->modified != doc_.IsModified())
                return Fail("\"modified\" as told " + when, std::to_string(copy->modified),
                            std::to_string(doc_.IsModified()));
        }
        if (other_.GetModify() != core_.GetModify())
            return Fail("\"modified\" in the second window " + when, std::to_string(other_.GetModify()),
                        std::to_string(core_.GetModify()));
        if (savedKnown_ && model_ != savedText_ && !doc_.IsModified())
            return Fail("unmodified with another text than the saved one " + when, "0", "1");
        const std::string raw = Raw();
        std::string plain;
        for (char ch : raw)
            if (ch != kFill && ch != kSoft)
                plain.push_back(ch);
        if (plain != model_)
            return Fail("text " + when, plain, model_);
        if (core_.LayoutOwed()) {
            // Whatever is left to lay out later is a sound layout already.
            Sound(raw, when);
            if (!error_.empty() || c_.Next(2) == 0)
                return;
            WindowAtCaret(when);
            if (!error_.empty())
                return;
            core_.SettleAllLayout();
            if (core_.LayoutOwed())
                return Fail("layout left owed after settling " + when, "owed", "");
            return Check(when + ", laid out");
        }
        // A line cut for its length keeps pieces of its own rule.
        const Layout layout = Now();
        if (!cutForLength_ && raw != layout.raw)
            return Fail("layout " + when, raw, layout.raw);
        const int rows = static_cast<int>(state_.lineCount);
        const int want = static_cast<int>(layout.rows.size());
        if (!cutForLength_ && (state_.length == 0 ? rows > 1 : rows != want))
            return Fail("display rows " + when, std::to_string(rows), std::to_string(want));
        const int fileLines = 1 + static_cast<int>(std::count(model_.begin(), model_.end(), '\r'));
        if (core_.FileLineCount() != fileLines)
            return Fail("file lines " + when, std::to_string(core_.FileLineCount()), std::to_string(fileLines));
        if (core_.PlainOffset(state_.length) != static_cast<int>(model_.size()))
            return Fail("plain length counted " + when, std::to_string(core_.PlainOffset(state_.length)),
                        std::to_string(model_.size()));
        auto place = [&](const char* what, int raw, int want) {
            if (raw < 0 || raw > state_.length || (raw < state_.length && state_.At(raw) == kFillByte))
                return Fail(std::string(what) + " not on a place of the text " + when, std::to_string(raw), "");
            if (PlainAt(raw) != want)
                return Fail(std::string(what) + " " + when, std::to_string(PlainAt(raw)), std::to_string(want));
        };
        if (caretKnown_)
            place("caret", state_.selStart, caret_);
        if (selEndKnown_)
            place("selection end", state_.selEnd, selEnd_);
    }

    // A window of a few rows shown at the caret lays out its rows as the
    // rule lays out the whole text, whatever it leaves owed in front of
    // them, and keeps a sound layout.
    void WindowAtCaret(const std::string& when)
    {
        const int top = core_.m_nTopLine, rows = core_.m_nVisibleLines;
        core_.m_nVisibleLines = 4;
        core_.ScrollToOffset(state_.selStart);
        core_.LayOutShownRows();
        const std::string raw = Raw();
        const int shown = core_.m_nTopOffset;
        if (!cutForLength_) {
            const Layout layout = Now();
            const int topPlain = PlainAt(shown);
            size_t i = 0;
            while (i < layout.rows.size() && layout.rows[i].plainStart != topPlain)
                ++i;
            std::string want;
            for (size_t k = i; k < layout.rows.size() && k < i + 6; ++k)
                want += layout.rows[k].raw + (layout.rows[k].end ? std::string(1, layout.rows[k].end) : std::string());
            const bool begins = shown == 0 || raw[static_cast<size_t>(shown - 1)] == kSoft || raw[static_cast<size_t>(shown - 1)] == '\r';
            if (i == layout.rows.size() || !begins)
                Fail("the first row of a window at the caret " + when, std::to_string(topPlain), "a row's start");
            else if (raw.compare(static_cast<size_t>(shown), want.size(), want) != 0)
                Fail("the rows of a window at the caret " + when, raw.substr(static_cast<size_t>(shown), want.size()), want);
        }
        Sound(raw, when + ", a window shown");
        core_.m_nVisibleLines = rows;
        core_.m_nTopLine = top;
    }

    // A layout whose rows may break elsewhere than the rule says: no row
    // wider than the wrap column unless it holds one character, every tab
    // with the fill its column in the row gives it, and as many rows
    // counted as it has.
    void Sound(const std::string& raw, const std::string& when)
    {
        int col = 0, chars = 0, rows = 1;
        for (size_t i = 0; i < raw.size(); ++i) {
            const char ch = raw[i];
            if (ch == kSoft || ch == '\r') {
                if (ch == kSoft && wrap_ == 0)
                    return Fail("a soft break without a wrap " + when, std::to_string(i), "");
                if (wrap_ > 0 && !cutForLength_ && col > wrap_ && chars > 1)
                    return Fail("a row wider than the wrap column " + when, std::to_string(col), std::to_string(wrap_));
                col = chars = 0;
                ++rows;
                continue;
            }
            if (ch == kFill)
                return Fail("tab fill without its tab " + when, std::to_string(i), "");
            int w = 1;
            if (ch == '\t') {
                w = TabSize(col, tabWidth_);
                for (int k = 1; k < w; ++k)
                    if (i + static_cast<size_t>(k) >= raw.size() || raw[i + static_cast<size_t>(k)] != kFill)
                        return Fail("a tab's fill " + when, std::to_string(i), std::to_string(w - 1));
                i += static_cast<size_t>(w - 1);
            }
            col += w;
            ++chars;
        }
        if (wrap_ > 0 && !cutForLength_ && col > wrap_ && chars > 1)
            return Fail("a row wider than the wrap column " + when, std::to_string(col), std::to_string(wrap_));
        if (!raw.empty() && static_cast<int>(state_.lineCount) != rows)
            return Fail("display rows " + when, std::to_string(state_.lineCount), std::to_string(rows));
        // (In texts of a few thousand characters: the check costs a
        // layout of each row.)
        if (wrap_ > 0 && !cutForLength_ && model_.size() < 4000) {
            // Every row the rule would not make from its own start begins
            // where the layout is owed (it is laid out again from there).
            int plainAt = 0;
            size_t i = 0;
            const auto& owed = state_.layoutDebt.Starts();
            while (i <= raw.size()) {
                size_t e = i;
                while (e < raw.size() && raw[e] != kSoft && raw[e] != '\r')
                    ++e;
                int chars = 0;
                for (size_t k = i; k < e; ++k)
                    chars += raw[k] != kFill;
                // The rule's first row from plainAt.
                size_t lineEnd = model_.find('\r', static_cast<size_t>(plainAt));
                if (lineEnd == std::string::npos)
                    lineEnd = model_.size();
                const Layout l = LayOut(model_.substr(static_cast<size_t>(plainAt), std::min<size_t>(lineEnd - static_cast<size_t>(plainAt), 200)), tabWidth_, wrap_, onWords_);
                const int want = l.rows.empty() ? 0 : l.rows[0].plainEnd;
                if (want != chars && std::find(owed.begin(), owed.end(), plainAt) == owed.end())
                    return Fail("an odd row not owed at " + std::to_string(plainAt) + " " + when, std::to_string(chars), std::to_string(want));
                plainAt += chars + (e < raw.size() && raw[e] == '\r');
                i = e + 1;
            }
        }
    }

    struct Before {
        std::string text;
        int caret;
    };

    Choices& c_;
    std::string path_;
    int savesLeft_;
    bool fileWritten_ = false;
    const int pool_;
    CTextDocument doc_{pool_};
    CTextState& state_ = doc_.State();
    CColorEditCore core_;
    CColorEditCore other_;
    TextCopy copyA_, copyB_;
    Reformat reformat_;
    // The text last saved or loaded (once known).
    std::string savedText_;
    bool savedKnown_ = false;
    // The model.
    std::string model_;
    std::string original_;
    int tabWidth_ = 4;
    int wrap_ = 0;
    bool onWords_ = false;
    bool expandTabs_ = true;
    bool crOnly_ = false;
    bool noRows_ = false;  // an empty file was loaded: the text has no rows
    bool cutForLength_ = false; // a long line was cut by the loader, not wrapped by the rule
    int bigSteps_ = 0;
    bool reloaded_ = false;
    int caret_ = 0;
    bool caretKnown_ = false;
    int selEnd_ = 0;
    bool selEndKnown_ = false;
    std::vector<Before> history_;
    std::string last_;
    std::string log_;
    std::string error_;
};

} // namespace edit_session
