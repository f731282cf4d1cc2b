// One random editing session against a plain model of the text: typing,
// paste, delete, cut, overwrite, column operations, tab width and word wrap
// changes (at the bare column and on words) and undo, driven by a stream of
// choices. After every step the text without its layout (soft breaks and
// tab fill) must equal the model, the line count must match the breaks, the
// layout must be sound, and each undo must give back the text before the
// step it takes back; at the end, undoing everything gives the original.
// The native tests drive it from seeded generators, the fuzz target from
// its input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editctl/edit_core.h"

namespace edit_session {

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

inline bool IsLayoutByte(uint8_t b)
{
    return b == kFillByte || b == kSoftBreak;
}

// The text without soft breaks and tab fill: what a save writes, line ends aside.
inline std::string Plain(const CTextState& s)
{
    std::string out;
    for (int i = 0; i < s.length; ++i)
        if (!IsLayoutByte(s.At(i)))
            out.push_back(static_cast<char>(s.At(i)));
    return out;
}

inline int PlainOffset(const CTextState& s, int raw)
{
    int n = 0;
    for (int i = 0; i < raw && i < s.length; ++i)
        n += !IsLayoutByte(s.At(i));
    return n;
}

class Session {
public:
    explicit Session(Choices& choices) : c_(choices)
    {
        state_.hasModified = true;
        state_.undo = &undo_;
        core_.AttachState(&state_);
    }

    // Runs up to steps steps; an empty result when every check held, else
    // what went wrong first.
    std::string Run(int steps)
    {
        core_.m_bExpandTabs = c_.Next(3) == 0;
        core_.SetTabWidth(1 + c_.Next(8));
        std::string start = Words(c_.Next(120));
        core_.SetText(start.c_str());
        if (c_.Next(2))
            Wrap();
        original_ = Plain(state_);
        if (original_ != start)
            return Fail("SetText", original_, start);
        model_ = original_;
        for (int step = 0; step < steps && !c_.Done() && error_.empty(); ++step) {
            Step();
            if (error_.empty())
                Check("after " + last_);
        }
        if (!error_.empty())
            return error_;
        for (int guard = 0; core_.Undo() && guard < kUndoPoolSize; ++guard) {
        }
        if (Plain(state_) != original_)
            return Fail("undo to the start", Plain(state_), original_);
        model_ = original_;
        Check("after undoing everything");
        return error_;
    }

private:
    std::string Fail(const std::string& what, const std::string& got, const std::string& want)
    {
        if (error_.empty())
            error_ = what + " (steps: " + log_ + ")\n  got:  " + Escape(got) + "\n  want: " + Escape(want);
        return error_;
    }

    static std::string Escape(const std::string& text)
    {
        std::string out;
        for (char ch : text) {
            uint8_t b = static_cast<uint8_t>(ch);
            if (b == kTab)
                out += "\\t";
            else if (b == kCarriageReturn)
                out += "\\r";
            else if (b == kSoftBreak)
                out += "~";
            else if (b == kFillByte)
                out += ".";
            else
                out.push_back(ch);
        }
        return out;
    }

    // A text of words, blanks, tabs and line breaks.
    std::string Words(int length)
    {
        static const char kBytes[] = "aaaabbcdeeefghijklmnoopqrsttuvwxyz     \t\r";
        std::string out;
        for (int i = 0; i < length; ++i)
            out.push_back(kBytes[c_.Next(static_cast<int>(sizeof kBytes) - 1)]);
        return out;
    }

    // A caret position that is a position of the text (never a fill byte).
    int Caret()
    {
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

    // The model's range of the selection.
    void PlainSelection(int& a, int& b) const
    {
        a = PlainOffset(state_, state_.selStart);
        b = PlainOffset(state_, state_.selEnd);
    }

    void Push(const std::string& before) { history_.push_back(before); }

    void Wrap()
    {
        static const int kColumns[] = {0, 1, 3, 5, 8, 13, 20, 40};
        int column = kColumns[c_.Next(8)];
        bool onWords = c_.Next(2) != 0;
        core_.m_bWrapOnWords = onWords;
        core_.SetWordWrap(column, onWords);
        Note(column ? (onWords ? "wrap-words" : "wrap") + std::to_string(column) : "wrap-off");
    }

    void Note(const std::string& what)
    {
        last_ = what;
        log_ += what + " ";
    }

    void Step()
    {
        switch (c_.Next(14)) {
        case 0:
        case 1:
        case 2:
            Type();
            break;
        case 3:
            Paste();
            break;
        case 4:
            Delete(true);
            break;
        case 5:
            Delete(false);
            break;
        case 6:
            Cut();
            break;
        case 7:
            Overwrite();
            break;
        case 8:
            Column();
            break;
        case 9: {
            int width = 1 + c_.Next(8);
            core_.SetTabWidth(width);
            Note("tabs" + std::to_string(width));
            break;
        }
        case 10:
            Wrap();
            break;
        default:
            Undo();
            break;
        }
    }

    void Type()
    {
        static const char kTyped[] = "xyz \t\r";
        Select();
        char ch = kTyped[c_.Next(6)];
        int a, b;
        PlainSelection(a, b);
        std::string inserted(1, ch);
        if (ch == '\t' && core_.m_bExpandTabs) {
            int tw = core_.GetTabWidth();
            int start = state_.selStart;
            inserted.assign(static_cast<size_t>(tw - core_.LayoutColumn(start) % tw), ' ');
        }
        Note(std::string("type") + (ch == '\t' ? "TAB" : ch == '\r' ? "CR" : std::string(1, ch)) + "@" +
             std::to_string(a) + "-" + std::to_string(b));
        std::string before = model_;
        core_.BeginUndoStep();
        bool done = core_.InsertChar(static_cast<uint8_t>(ch), 0, true) == 1;
        core_.EndUndoStep();
        if (!done)
            return;
        state_.selEnd = state_.selStart;
        Push(before);
        model_.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), inserted);
    }

    void Paste()
    {
        Select();
        std::string text = Words(1 + c_.Next(30));
        if (core_.m_bExpandTabs)
            for (char& ch : text)
                if (ch == '\t')
                    ch = ' '; // the blanks of an expanded tab depend on their column
        int a, b;
        PlainSelection(a, b);
        Note("paste" + std::to_string(text.size()) + "@" + std::to_string(a) + "-" + std::to_string(b));
        int length = static_cast<int>(text.size());
        std::string before = model_;
        InsertStatus status;
        core_.InsertText(reinterpret_cast<const uint8_t*>(text.data()), length, nullptr,
                         kInsertExpandTabs | kInsertRecordUndo, &status);
        if (status != kInsertDone)
            return;
        // The replaced selection is a step of its own.
        if (b > a) {
            Push(before);
            before.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
        }
        Push(before);
        model_.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), text);
    }

    void Delete(bool forward)
    {
        int p = Caret();
        state_.selStart = state_.selEnd = p;
        int a = PlainOffset(state_, p);
        // What goes: the byte at the caret or before it; a fill byte stands
        // for its tab, a soft break for nothing of the text.
        int erase = -1;
        if (forward && p < state_.length) {
            erase = state_.At(p) == kSoftBreak ? -1 : a;
        } else if (!forward && p > 0) {
            erase = state_.At(p - 1) == kSoftBreak ? -1 : a - 1;
        }
        Note(std::string(forward ? "del@" : "bs@") + std::to_string(a));
        std::string before = model_;
        uint32_t version = state_.version;
        core_.DeleteText(forward, true, 0);
        // A soft break alone is layout: no step to undo.
        if (state_.version == version || erase < 0)
            return;
        Push(before);
        model_.erase(static_cast<size_t>(erase), 1);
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
        int pa, pb;
        PlainSelection(pa, pb);
        Note("cut@" + std::to_string(pa) + "-" + std::to_string(pb));
        std::string before = model_;
        if (core_.DeleteText(true, true, 0) < 0 || pa == pb)
            return;
        Push(before);
        model_.erase(static_cast<size_t>(pa), static_cast<size_t>(pb - pa));
    }

    void Overwrite()
    {
        int p = Caret();
        state_.selStart = state_.selEnd = p;
        int a = PlainOffset(state_, p);
        char ch = "xyz "[c_.Next(4)];
        Note(std::string("over") + ch + "@" + std::to_string(a));
        uint8_t at = p < state_.length ? state_.At(p) : 0;
        bool inserts = p >= state_.length || at == kCarriageReturn || at == kSoftBreak || at == kTab;
        std::string before = model_;
        uint32_t version = state_.version;
        if (!core_.OverwriteChar(static_cast<uint8_t>(ch)))
            return;
        if (inserts) {
            Push(before);
            model_.insert(static_cast<size_t>(a), 1, ch);
        } else if (state_.version != version) {
            Push(before);
            model_[static_cast<size_t>(a)] = ch;
        }
    }

    // Column operations count columns in bytes of the display lines; what
    // they make is taken from the text, and checked through their undo.
    void Column()
    {
        int lines = core_.GetLineCount();
        int first = c_.Next(lines > 0 ? lines : 1);
        int last = first + c_.Next(4);
        int column = c_.Next(10);
        std::string before = model_;
        core_.BeginUndoStep();
        switch (c_.Next(5)) {
        case 0:
            Note("shift@" + std::to_string(first));
            core_.ShiftColumn(column, first, last, c_.Next(7) - 3, 'q');
            break;
        case 1:
            Note("number@" + std::to_string(first));
            {
                // One choice after the other, the same with every compiler.
                int hex = c_.Next(2), prefix = c_.Next(2), from = c_.Next(20);
                bool keep = c_.Next(2) != 0;
                core_.NumberColumn(column, first, last, hex, prefix, from, keep);
            }
            break;
        case 2:
            Note("fill@" + std::to_string(first));
            {
                int shorter = c_.Next(2), atEnd = c_.Next(2), pad = c_.Next(2);
                bool keep = c_.Next(2) != 0;
                core_.FillColumn(column, first, last, "f\tg", shorter, atEnd, pad, keep);
            }
            break;
        case 3:
            Note("block@" + std::to_string(first));
            core_.InsertColumnBlock(column, first, "k1\rk2\rk3");
            break;
        default:
            Note("blockcut@" + std::to_string(first));
            core_.ColumnBlockText(first, last - first + 1, column, 1 + c_.Next(4), true);
            break;
        }
        core_.EndUndoStep();
        std::string now = Plain(state_);
        if (now != before) {
            Push(before);
            model_ = now;
        }
    }

    void Undo()
    {
        if (history_.empty())
            return;
        Note("undo");
        if (core_.Undo() != 1) {
            Fail("undo refused", Plain(state_), history_.back());
            return;
        }
        model_ = history_.back();
        history_.pop_back();
    }

    // The text equals the model; the line count matches its breaks; every
    // tab has its fill for its column; display lines keep to the wrap column.
    void Check(const std::string& when)
    {
        std::string plain = Plain(state_);
        if (plain != model_) {
            Fail("text " + when, plain, model_);
            return;
        }
        const int n = state_.length;
        const int wrap = state_.wrapWidth;
        const int tw = core_.GetTabWidth();
        int breaks = 0, col = 0;
        for (int i = 0; i < n; ++i) {
            uint8_t b = state_.At(i);
            if (b == kCarriageReturn || (b == kSoftBreak && wrap)) {
                ++breaks;
                col = 0;
                continue;
            }
            if (b == kSoftBreak) {
                Fail("soft break without wrap " + when, Escape(std::string(1, static_cast<char>(b))), "");
                return;
            }
            if (b == kFillByte) {
                Fail("fill byte without its tab at " + std::to_string(i) + " " + when, Raw(), "");
                return;
            }
            int width = 1;
            if (b == kTab && tw <= 100) {
                width = tw - col % tw;
                for (int k = 1; k < width; ++k) {
                    if (i + k >= n || state_.At(i + k) != kFillByte) {
                        Fail("tab at " + std::to_string(i) + " without its fill " + when, Raw(), "");
                        return;
                    }
                }
                i += width - 1;
            }
            col += width;
            if (wrap && col > wrap && col > width) {
                Fail("display line beyond the wrap column at " + std::to_string(i) + " " + when, Raw(), "");
                return;
            }
        }
        // Between words: a soft break stands before a blank or a tab, unless
        // the display line before it holds none to break at.
        if (wrap && state_.wrapOnWords) {
            int lineStart = 0;
            for (int i = 0; i < n; ++i) {
                uint8_t b = state_.At(i);
                if (b == kCarriageReturn) {
                    lineStart = i + 1;
                } else if (b == kSoftBreak) {
                    uint8_t next = i + 1 < n ? state_.At(i + 1) : 0;
                    bool blankBefore = false;
                    for (int k = lineStart + 1; k < i && !blankBefore; ++k)
                        blankBefore = state_.At(k) == kBlank || state_.At(k) == kTab;
                    if (next != kBlank && next != kTab && blankBefore) {
                        Fail("soft break inside a word at " + std::to_string(i) + " " + when, Raw(),
                             Raw().substr(static_cast<size_t>(lineStart), static_cast<size_t>(i + 2 - lineStart)));
                        return;
                    }
                    lineStart = i + 1;
                }
            }
        }
        int want = n == 0 ? -1 : breaks + 1;
        int lines = static_cast<int>(state_.lineCount);
        if (want < 0 ? lines > 1 : lines != want)
            Fail("line count " + when, std::to_string(lines), std::to_string(want));
    }

    std::string Raw() const
    {
        std::string out;
        for (int i = 0; i < state_.length; ++i)
            out.push_back(static_cast<char>(state_.At(i)));
        return out;
    }

    Choices& c_;
    CUndoList undo_;
    CTextState state_;
    CColorEditCore core_;
    std::string original_;
    std::string model_;
    std::vector<std::string> history_;
    std::string last_;
    std::string log_;
    std::string error_;
};

} // namespace edit_session
