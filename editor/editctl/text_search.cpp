// Searching the text: FindText forward and backward with escapes, case and
// whole words, and the search that passes over comments; the backward
// helpers; keyword marking for syntax colouring.
#include "editor/editctl/edit_core.h"
#include "editor/editctl/text_search.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

bool is_letter(uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_word_byte(uint8_t c)
{
    return is_letter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Equal as bytes, or as letters after clearing bit 0x20.
bool same_char(uint8_t a, uint8_t b, bool matchCase)
{
    if (a == b)
        return true;
    return !matchCase && is_letter(a) && is_letter(b) && (a & ~0x20) == (b & ~0x20);
}

// Compares the pattern with the text at p; the text's terminating zero ends
// any comparison that runs past it.
bool matches_at(const uint8_t* t, int p, const std::string& pat, bool matchCase)
{
    for (size_t k = 0; k < pat.size(); ++k) {
        uint8_t c = t[p + static_cast<int>(k)];
        if (!c || !same_char(c, static_cast<uint8_t>(pat[k]), matchCase))
            return false;
    }
    return true;
}

// The escapes of a search text, decided by its first backslash: a double
// backslash there means every double backslash is one backslash and nothing
// else is an escape; otherwise \n and \r are CR and \t is a tab.
std::string decode_escapes(const char* text)
{
    std::string in(text), out;
    size_t first = in.find('\\');
    if (first == std::string::npos)
        return in;
    bool doubled = first + 1 < in.size() && in[first + 1] == '\\';
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\\' && i + 1 < in.size()) {
            char n = in[i + 1];
            if (doubled && n == '\\') {
                out += '\\';
                ++i;
                continue;
            }
            if (!doubled && (n == 'n' || n == 'r')) {
                out += static_cast<char>(kCarriageReturn);
                ++i;
                continue;
            }
            if (!doubled && n == 't') {
                out += static_cast<char>(kTab);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Finds the first byte of a pattern going forward, either case for a
// letter. Each case form keeps its next position, so a form that is rare (or
// absent) is not searched for again and again after every candidate.
class FirstByteScanner {
public:
    FirstByteScanner(const uint8_t* t, int limit, uint8_t c, bool matchCase)
        : t_(t), limit_(limit), c_(c), both_(!matchCase && is_letter(c))
    {
    }

    // Next offset at or after pos, or -1.
    int Next(int pos)
    {
        int a = Form(0, c_, pos);
        if (!both_)
            return a;
        int b = Form(1, static_cast<uint8_t>(c_ ^ 0x20), pos);
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return a < b ? a : b;
    }

private:
    int Form(int k, uint8_t c, int pos)
    {
        if (next_[k] == kUnknown || (next_[k] >= 0 && next_[k] < pos) || (next_[k] == kNone && pos < from_[k])) {
            const void* p = pos < limit_ ? std::memchr(t_ + pos, c, static_cast<size_t>(limit_ - pos)) : nullptr;
            next_[k] = p ? static_cast<int>(static_cast<const uint8_t*>(p) - t_) : kNone;
            from_[k] = pos;
        }
        return next_[k] >= 0 ? next_[k] : -1;
    }

    static const int kUnknown = -2;
    static const int kNone = -1;
    const uint8_t* t_;
    int limit_;
    uint8_t c_;
    bool both_;
    int next_[2] = {kUnknown, kUnknown};
    int from_[2] = {0, 0};
};

// Nearest hit whose first byte lies in [bound, start], searching downwards.
int reverse_find(const uint8_t* t, int start, int bound, const std::string& pat, bool matchCase)
{
    uint8_t c0 = static_cast<uint8_t>(pat[0]);
    bool both = !matchCase && is_letter(c0);
    for (int p = start; p >= bound; --p) {
        uint8_t c = t[p];
        if (c == c0 || (both && c == (c0 ^ 0x20))) {
            if (matches_at(t, p, pat, matchCase))
                return p;
        }
    }
    return -1;
}

} // namespace

const uint8_t* ReverseMemChr(const uint8_t* address, int byte, int count)
{
    // The lowest of the count bytes is never reported: callers pass one byte
    // more than the range they want searched.
    for (int i = 0; i < count - 1; ++i) {
        if (*(address - i) == static_cast<uint8_t>(byte))
            return address - i;
    }
    return nullptr;
}

const uint8_t* ReverseFindText(const uint8_t* start, const char* text, const uint8_t* bound, bool matchCase)
{
    if (!start || !text || !*text || !bound || start < bound)
        return nullptr;
    int p = reverse_find(bound, static_cast<int>(start - bound), 0, text, matchCase);
    return p < 0 ? nullptr : bound + p;
}

namespace {

// The search reads the text in place, chunk by chunk, and steps over the
// layout bytes (tab fill and soft breaks) wherever it compares: candidates
// are found by their first byte in the stored bytes, then compared with the
// plain bytes that follow, so a hit may cross a soft break or a tab's fill
// like any other byte, and the layout is never part of a hit.
bool is_layout(uint8_t b) { return b == kFillByte || b == kSoftBreak; }

// The plain byte at or after offset *at (0 at the end), *at moved behind it.
uint8_t next_plain(const CTextStore& store, int* at)
{
    const int n = store.Length();
    while (*at < n) {
        const uint8_t b = store.At((*at)++);
        if (!is_layout(b))
            return b;
    }
    return 0;
}

// The plain byte before offset at, 0 at the start.
uint8_t plain_before(const CTextStore& store, int at)
{
    while (at > 0) {
        const uint8_t b = store.At(--at);
        if (!is_layout(b))
            return b;
    }
    return 0;
}

// Whether the pattern's plain bytes stand from offset at on (a plain byte
// there); *end gets the offset behind the last one compared. t[0, span)
// are the stored bytes from at on, read directly while they last.
bool plain_match(const CTextStore& store, int at, const uint8_t* t, int span, const std::string& pat, bool matchCase,
                 int* end)
{
    size_t k = 0;
    int i = 0;
    for (; k < pat.size() && i < span; ++i) {
        const uint8_t c = t[i];
        if (is_layout(c))
            continue;
        if (!same_char(c, static_cast<uint8_t>(pat[k]), matchCase))
            return false;
        ++k;
    }
    at += i;
    for (; k < pat.size(); ++k) {
        const uint8_t c = next_plain(store, &at);
        if (!c || !same_char(c, static_cast<uint8_t>(pat[k]), matchCase))
            return false;
    }
    *end = at;
    return true;
}

bool plain_whole_word(const CTextStore& store, int at, int end)
{
    if (is_word_byte(plain_before(store, at)))
        return false;
    return !is_word_byte(next_plain(store, &end));
}

} // namespace

PlainPos CColorEditCore::FindPlain(const char* text, int flags, PlainPos fromPos, PlainPos toPos, int* length) const
{
    const PlainPos none(-1);
    if (length)
        *length = 0;
    if (!text || !*text)
        return none;
    const CTextStore& store = m_pState->store;
    const int n = Plain().Length();
    int from = fromPos.Value(), to = toPos.Value();
    const bool forward = (flags & kFindForward) != 0;
    if (forward) {
        if (to < 0 || to > n)
            to = n;
        if (from < 0)
            from = 0;
        if (from >= to)
            return none;
    }
    if ((flags & kFindRefuseForward) && to >= from)
        return none;
    const std::string pat = decode_escapes(text);
    if (pat.empty())
        return none;
    const bool matchCase = (flags & kFindMatchCase) != 0;
    const bool wholeWord = (flags & kFindWholeWord) != 0;
    if (length)
        *length = static_cast<int>(pat.size());
    // The layout bytes are no characters of the text: a text holding one
    // is found nowhere.
    if (pat.find_first_of("\x01\x02") != std::string::npos)
        return none;
    const uint8_t first = static_cast<uint8_t>(pat[0]);
    const bool both = !matchCase && is_letter(first);
    int end = 0;
    if (forward) {
        // Candidates start at the offsets of the plain bytes [from, to).
        const int limit = to >= n ? store.Length() : store.FromPlain(to);
        for (int off = store.FromPlain(from); off < limit;) {
            const uint8_t* t = nullptr;
            const int span = std::min(store.Span(off, &t, nullptr), limit - off);
            if (span <= 0)
                break;
            FirstByteScanner scan(t, span, first, matchCase);
            for (int p = 0; p < span;) {
                const int c = scan.Next(p);
                if (c < 0)
                    break;
                if (plain_match(store, off + c, t + c, span - c, pat, matchCase, &end) &&
                    (!wholeWord || plain_whole_word(store, off + c, end)))
                    return PlainPos(store.Plain(off + c));
                p = c + 1;
            }
            off += span;
        }
        return none;
    }
    // Backward: the nearest candidate at or below the offset of plain byte
    // from (the text's last byte for the end).
    if (from < 0 || from > n)
        from = n;
    for (int top = from >= n ? store.Length() : store.FromPlain(from) + 1; top > 0;) {
        const uint8_t* t = nullptr;
        const int span = store.SpanBefore(top, &t);
        if (span <= 0)
            break;
        const int base = top - span;
        for (int p = span - 1; p >= 0; --p) {
            const uint8_t c = t[p];
            if (c != first && !(both && c == (first ^ 0x20)))
                continue;
            if (plain_match(store, base + p, t + p, span - p, pat, matchCase, &end) &&
                (!wholeWord || plain_whole_word(store, base + p, end)))
                return PlainPos(store.Plain(base + p));
        }
        top = base;
    }
    return none;
}

namespace {

// The laid-out bounds of FindText as plain positions for FindPlain; false
// when they leave nothing to search. The bounds are checked as offsets, then
// the search runs in the plain text, so that soft breaks and tab fill
// neither cut nor make a hit.
bool plain_bounds(const CColorEditCore& core, int flags, int from, int to, PlainPos* plainFrom, PlainPos* plainTo)
{
    const CTextState& s = core.State();
    if (!s.HasBuffers())
        return false;
    const bool forward = (flags & kFindForward) != 0;
    if (forward) {
        if (to == -1 || to > s.length)
            to = s.length;
        if (from < 0)
            from = 0;
        if (from >= to)
            return false;
    }
    if ((flags & kFindRefuseForward) && to >= from)
        return false;
    *plainFrom = *plainTo = PlainPos(-1);
    if (forward) {
        *plainFrom = core.PlainAt(from);
        *plainTo = core.PlainAt(to);
    } else if (from >= 0 && from <= s.length) {
        *plainFrom = core.PlainAt(from);
    }
    return true;
}

} // namespace

int CColorEditCore::FindText(const char* text, int flags, int from, int to, bool select)
{
    PlainPos plainFrom, plainTo;
    if (!text || !*text || !plain_bounds(*this, flags, from, to, &plainFrom, &plainTo))
        return -1;
    int len = 0;
    const PlainPos hit = FindPlain(text, flags & ~kFindRefuseForward, plainFrom, plainTo, &len);
    if (hit.Value() < 0)
        return -1;
    const int offset = OffsetAt(hit);
    if (select) {
        SetSel(offset, OffsetBehind(hit + len), true, true);
        if (!(flags & kFindNoFocus))
            Host().TakeFocus();
    }
    return offset;
}

int FindTextSkipComments(CColorEditCore& core, const char* pattern, int flags, int from, int to, bool select,
                         ITextComments* comments)
{
    if (!comments)
        return core.FindText(pattern, flags, from, to, select);
    PlainPos at, limit;
    if (!pattern || !*pattern || !plain_bounds(core, flags, from, to, &at, &limit))
        return -1;
    const bool forward = (flags & kFindForward) != 0;
    for (;;) {
        int length = 0;
        const PlainPos hit = core.FindPlain(pattern, flags & ~kFindRefuseForward, at, limit, &length);
        if (hit.Value() < 0)
            return -1;
        if (!comments->InComment(hit)) {
            // By plain position, as FindText selects: a soft break or a
            // tab's fill inside the hit is covered whole.
            if (select)
                core.SetPlainSel(hit, hit + length, true, true);
            return core.OffsetAt(hit);
        }
        if (forward) {
            at = hit + 1;
        } else {
            at = hit - length;
            if (at.Value() < 0)
                return -1;
        }
    }
}

// Marks a keyword of a syntax template in [from, to] (to inclusive) with the
// low byte of its value. The text is only read; every search ends behind
// to, as if the byte after to were the end of the text.
void CColorEditCore::HighlightKeyword(const char* keyword, int from, int last, uint32_t value, int protectedAttr)
{
    CTextState& s = *m_pState;
    if (!keyword || !*keyword || !s.Text())
        return;
    from = std::max(0, std::min(from, s.length));
    // The searches work on the half-open range [from, to).
    int to = (last < 0 || last >= s.length) ? s.length : last + 1;
    if (from >= to)
        return;
    const uint8_t* t = s.Text();
    uint8_t* a = s.Attr();
    uint8_t colour = static_cast<uint8_t>(value & SYNTAX_COLOR_MASK);
    bool wholeWord = (value & SYNTAX_WHOLE_WORD) != 0;
    auto mark = [&](int b, int e) {
        for (int i = std::max(b, 0); i < e && i < s.length; ++i)
            a[i] = colour;
    };
    // Next occurrence of pat whose first byte lies in [pos, to) and which
    // ends by to. Each pattern keeps its scanner for the whole pass: a
    // scanner remembers where its byte is next (and that a byte is nowhere
    // ahead), and one made anew for every hit would search the rest of the
    // text again each time, for the form of a letter the text lacks too.
    auto scanner = [&](const std::string& pat, bool matchCase) {
        return FirstByteScanner(t, to - static_cast<int>(pat.size()) + 1, static_cast<uint8_t>(pat[0]), matchCase);
    };
    auto next = [&](int pos, const std::string& pat, bool matchCase, FirstByteScanner& scan) {
        int n = static_cast<int>(pat.size());
        while (pos + n <= to) {
            int cand = scan.Next(pos);
            if (cand < 0)
                return -1;
            if (matches_at(t, cand, pat, matchCase))
                return cand;
            pos = cand + 1;
        }
        return -1;
    };

    if (value & SYNTAX_BETWEEN_STRINGS) {
        std::string kw(keyword);
        size_t semi = kw.find(';');
        if (semi == std::string::npos || semi == 0 || semi + 1 >= kw.size())
            return;
        std::string open = kw.substr(0, semi), close = kw.substr(semi + 1);
        int olen = static_cast<int>(open.size()), clen = static_cast<int>(close.size());
        FirstByteScanner openScan = scanner(open, true), closeScan = scanner(close, true);
        int pos = from;
        // A range that starts inside a delimited region.
        if (from > 0) {
            int lastOpen = reverse_find(t, from - 1, 0, open, true);
            int lastClose = reverse_find(t, from - 1, 0, close, true);
            if (lastOpen >= 0 && lastOpen > lastClose && lastOpen + olen <= from) {
                int c = next(from, close, true, closeScan);
                int e = c < 0 ? to : c + clen;
                mark(from, e);
                pos = e;
            }
        }
        while (pos < to) {
            int o = next(pos, open, true, openScan);
            if (o < 0)
                break;
            bool quoted = o > 0 && t[o - 1] == '\'' && o + olen < to && t[o + olen] == '\'';
            if ((quoted && protectedAttr != -1) ||
                (wholeWord && o + olen < to && is_word_byte(t[o + olen]))) {
                pos = o + 1;
                continue;
            }
            int cpos = o + olen, e = to;
            for (;;) {
                int c = next(cpos, close, true, closeScan);
                if (c < 0)
                    break;
                bool afterAlnum = c > 0 && is_word_byte(t[c - 1]) && t[c - 1] != '_';
                if (wholeWord && afterAlnum) {
                    cpos = c + 1;
                    continue;
                }
                e = c + clen;
                break;
            }
            mark(o, e);
            pos = e > o ? e : o + 1;
        }
        return;
    }

    std::string kw(keyword);
    bool matchCase = !(value & SYNTAX_IGNORE_CASE);
    int klen = static_cast<int>(kw.size());
    FirstByteScanner scan = scanner(kw, matchCase);
    int pos = from;
    while (pos < to) {
        int p = next(pos, kw, matchCase, scan);
        if (p < 0)
            break;
        pos = p + klen;
        if (wholeWord) {
            if (p > from && is_word_byte(t[p - 1]))
                continue;
            if (p + klen < to && is_word_byte(t[p + klen]))
                continue;
        }
        if (a[p] == static_cast<uint8_t>(protectedAttr))
            continue;
        int e = p + klen;
        if (value & SYNTAX_TO_LINE_END) {
            e = p;
            while (e < to && t[e] != kCarriageReturn)
                ++e;
            while (e > p && a[e - 1] == static_cast<uint8_t>(protectedAttr))
                --e;
        } else if (value & SYNTAX_TO_WORD_END) {
            while (e < to && (t[e] == '_' || (!std::ispunct(t[e]) && t[e] >= '!')))
                ++e;
        }
        mark(p, e);
    }
}
