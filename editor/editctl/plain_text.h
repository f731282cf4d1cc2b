// What the text says, read without its layout.
//
// The text keeps its layout in its own bytes: tab fill (byte 1) behind each
// tab and soft breaks (byte 2) where word wrap ends a row. Whatever reads the
// content of the text (find and replace, the lexer, word scans, export)
// reads it through this view instead: the file's own characters, addressed
// by plain positions (PlainPos, text_lines.h), which no new layout moves.
// Only painting, the caret and the mouse look at the layout.
//
// The view walks the store's chunks in place and seeks by the store's
// per-chunk totals, so reading a range costs in proportion to the range,
// not to the text. It holds a reference to the store: it is valid until the
// next edit of the text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "editor/editctl/text_lines.h"
#include "editor/editctl/text_store.h"

// A read-only view of the text's own characters: no tab fill (byte 1), no soft breaks (byte 2).
// Positions are plain positions (PlainPos from text_lines.h).
class CPlainText {
public:
    explicit CPlainText(const CTextStore& store) : store_(store), length_(store.Plain(store.Length())) {}

    int Length() const { return length_; }                // plain bytes in the text
    PlainPos End() const { return PlainPos(length_); }
    uint8_t At(PlainPos p) const;                         // 0 at or past the end
    std::string Slice(PlainPos from, PlainPos to) const;

    // f(const uint8_t* bytes, int n, PlainPos at) for each run of plain bytes in [from, to), in order;
    // stops when f returns false.
    template <class F>
    void Runs(PlainPos from, PlainPos to, F f) const;
    // The same runs, last first (each run's bytes still in ascending order);
    // stops when f returns false.
    template <class F>
    void RunsBackward(PlainPos from, PlainPos to, F f) const;

    // The first plain position at or after from (before to) whose byte is b;
    // to when there is none.
    PlainPos FindByte(PlainPos from, PlainPos to, uint8_t b) const;
    // The last plain position in [from, to) whose byte is b; from - 1 when
    // there is none.
    PlainPos FindByteBackward(PlainPos from, PlainPos to, uint8_t b) const;

    // The word around p: the run of bytes for which isWord(byte) holds that
    // holds p, or, with touching, also one that ends right at p. Words are
    // read in the plain text, so a soft break or a tab's fill never ends
    // one: this is the one rule every word scan of the editor follows.
    // [*start, *end); false (both at p) when there is none.
    template <class IsWord>
    bool WordAround(PlainPos p, IsWord isWord, bool touching, PlainPos* start, PlainPos* end) const;

    // File lines in plain positions: a file line ends at its CR (soft
    // breaks are not in the plain text at all).
    int LineCount() const;                                // at least 1
    FileLine LineOf(PlainPos p) const;                    // the file line holding p
    // The plain position of the file line's first byte (clamped to the
    // lines there are, as CColorEditCore::FileLineStart).
    PlainPos LineStart(FileLine line) const;
    // The plain position of the CR ending the file line; Length() for the last.
    PlainPos LineEnd(FileLine line) const;

    // The laid-out offset of a plain position and back (as the core's
    // OffsetAt / PlainAt): for the window's selection, and nothing else.
    int OffsetOf(PlainPos p) const { return store_.FromPlain(p.Value()); }
    PlainPos PlainOf(int offset) const { return PlainPos(store_.Plain(offset)); }

    // Layout bytes: never part of what the text says.
    static bool IsLayout(uint8_t b) { return b == 1 || b == 2; }
    // The first index in [i, most) of t that holds a layout byte, most when
    // none does: eight bytes at a step, as long runs of text are the rule.
    static int NextLayout(const uint8_t* t, int i, int most)
    {
        const uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        for (; i + 8 <= most; i += 8) {
            uint64_t v;
            std::memcpy(&v, t + i, 8);
            const uint64_t a = v ^ ones, b = v ^ (ones * 2);
            if (((a - ones) & ~a & highs) | ((b - ones) & ~b & highs))
                break;
        }
        while (i < most && !IsLayout(t[i]))
            ++i;
        return i;
    }

private:
    int Clamp(PlainPos p) const { return std::max(0, std::min(p.Value(), length_)); }

    const CTextStore& store_;
    int length_;
};

template <class F>
void CPlainText::Runs(PlainPos from, PlainPos to, F f) const
{
    int p = Clamp(from);
    const int end = Clamp(to);
    if (p >= end)
        return;
    int off = store_.FromPlain(p);
    while (p < end) {
        const uint8_t* t = nullptr;
        const int n = store_.Span(off, &t, nullptr);
        if (n <= 0)
            return;
        int i = 0;
        while (i < n && p < end) {
            while (i < n && IsLayout(t[i]))
                ++i;
            const int most = std::min(n, i + (end - p));
            const int j = NextLayout(t, i, most);
            if (j > i) {
                if (!f(t + i, j - i, PlainPos(p)))
                    return;
                p += j - i;
            }
            i = j;
        }
        off += n;
    }
}

template <class F>
void CPlainText::RunsBackward(PlainPos from, PlainPos to, F f) const
{
    const int start = Clamp(from);
    int p = Clamp(to); // plain bytes before off that are still to be handed
    if (p <= start)
        return;
    // Offset right behind the plain byte p - 1.
    int off = store_.FromPlain(p - 1) + 1;
    while (p > start) {
        const uint8_t* t = nullptr;
        const int n = store_.SpanBefore(off, &t);
        if (n <= 0)
            return;
        int j = n;
        while (j > 0 && p > start) {
            while (j > 0 && IsLayout(t[j - 1]))
                --j;
            int i = j;
            const int least = std::max(0, j - (p - start));
            while (i > least && !IsLayout(t[i - 1]))
                --i;
            if (j > i) {
                p -= j - i;
                if (!f(t + i, j - i, PlainPos(p)))
                    return;
            }
            j = i;
        }
        off -= n;
    }
}

template <class IsWord>
bool CPlainText::WordAround(PlainPos p, IsWord isWord, bool touching, PlainPos* start, PlainPos* end) const
{
    const int at = Clamp(p);
    int e = at;
    Runs(PlainPos(at), End(), [&](const uint8_t* bytes, int n, PlainPos) {
        int i = 0;
        while (i < n && isWord(bytes[i]))
            ++i;
        e += i;
        return i == n;
    });
    int s = at;
    if (e > at || touching) {
        RunsBackward(PlainPos(0), PlainPos(at), [&](const uint8_t* bytes, int n, PlainPos) {
            int i = n;
            while (i > 0 && isWord(bytes[i - 1]))
                --i;
            s -= n - i;
            return i == 0;
        });
    }
    if (s == e) {
        *start = *end = PlainPos(at);
        return false;
    }
    *start = PlainPos(s);
    *end = PlainPos(e);
    return true;
}
