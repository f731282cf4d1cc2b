// Wrapping again after an edit: only what the edit can have moved, by the
// rule that wraps the whole text (wrap_rule.h), so that the soft breaks are
// always those a wrap of the whole text would make. The display lines are
// laid out anew from the first one whose break looks at the edited text
// (the one before the edit, when a word can move up into it), and the work
// stops where a new break falls on an old soft break behind the edit (the
// rest of the line was wrapped by the same rule from there), at the latest
// at the line's end.
//
// A line cut into pieces for its length when it was loaded keeps a rule of
// its own: a display line that still fits keeps its old break, so that a
// key costs a display line or two even inside one very long line.
#include "editor/editctl/text_editing.h"

#include "editor/editctl/text_document.h"
#include "editor/editctl/text_range.h"
#include "editor/editctl/wrap_rule.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Whether the store holds exactly text in [from, to).
bool stored_as(const CTextStore& store, int from, int to, const std::vector<uint8_t>& text)
{
    if (to - from != static_cast<int>(text.size()))
        return false;
    for (int at = from; at < to;) {
        const uint8_t* old = nullptr;
        const int n = std::min(store.Span(at, &old, nullptr), to - at);
        if (n <= 0 || std::memcmp(old, text.data() + (at - from), static_cast<size_t>(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

// One character of the old text: a tab stands for itself and its fill.
struct Item {
    int raw;       // where it stood
    int oldBreak;  // a soft break that stood right before it, or -1
    uint8_t b;
    uint8_t a;
};

// Reads the old text from an offset on, one character at a time, span by
// span of the store.
class ItemReader {
public:
    ItemReader(const CTextState& s, int from) : s_(s), r_(from) {}

    // The next character of the hard line; false at its CR or the text end
    // (End() tells where that is).
    bool Next(Item& it)
    {
        int pending = -1;
        while (r_ < s_.length) {
            uint8_t b = Byte(r_);
            if (b == kSoftBreak || b == kFillByte) {
                if (b == kSoftBreak)
                    pending = r_;
                ++r_;
                continue;
            }
            if (b == kCarriageReturn)
                return false;
            it.raw = r_;
            it.oldBreak = pending;
            it.b = b;
            it.a = attr_[r_ - spanStart_];
            ++r_;
            if (b == kTab)
                while (r_ < s_.length && Byte(r_) == kFillByte)
                    ++r_;
            return true;
        }
        return false;
    }
    // Reads characters of the hard line into items until it holds want of
    // them, a span of the store at a time; false when the line ended before.
    bool Fill(std::vector<Item>& items, size_t want)
    {
        int pending = -1;
        while (items.size() < want) {
            if (r_ >= s_.length)
                return false;
            Byte(r_);
            const uint8_t* t = text_ + (r_ - spanStart_);
            const uint8_t* a = attr_ + (r_ - spanStart_);
            const int n = spanEnd_ - r_;
            int i = 0;
            for (; i < n && items.size() < want; ++i) {
                const uint8_t b = t[i];
                if (b == kSoftBreak) {
                    pending = r_ + i;
                } else if (b == kCarriageReturn) {
                    r_ += i;
                    return false;
                } else if (b != kFillByte) {
                    // Fill bytes are skipped where they stand.
                    items.push_back(Item{r_ + i, pending, b, a[i]});
                    pending = -1;
                }
            }
            r_ += i;
        }
        return true;
    }
    int End() const { return r_; }
    void Skip() { ++r_; }

private:
    uint8_t Byte(int i)
    {
        if (i < spanStart_ || i >= spanEnd_) {
            spanStart_ = i;
            spanEnd_ = i + s_.store.Span(i, &text_, &attr_);
        }
        return text_[i - spanStart_];
    }

    const CTextState& s_;
    int r_;
    const uint8_t* text_ = nullptr;
    const uint8_t* attr_ = nullptr;
    int spanStart_ = 0, spanEnd_ = 0;
};

// Whether the old display line from raw on, up to its soft break or line
// end, holds no tab: it can begin a row at column 0 as it stands.
bool row_rest_without_tab(const CTextStore& store, int raw, int length)
{
    for (int at = raw; at < length;) {
        const uint8_t* t = nullptr;
        const int n = store.Span(at, &t, nullptr);
        if (n <= 0)
            return true;
        for (int i = 0; i < n; ++i) {
            if (t[i] == kSoftBreak || t[i] == kCarriageReturn)
                return true;
            if (t[i] == kTab || t[i] == kFillByte)
                return false;
        }
        at += n;
    }
    return true;
}

} // namespace

void CTextEditing::RelayoutAfterEdit(int from, int to)
{
    CTextState& s = *m_pState;
    const int frontier = LayOutFrom(from, to, m_nLayoutReach);
    if (frontier >= 0)
        s.layoutDebt.Add(frontier);
}

bool CTextEditing::SettleLayout(int upTo, int budget)
{
    CTextState& s = *m_pState;
    if (!s.wrapWidth || !s.HasBuffers()) {
        s.layoutDebt.Clear();
        return false;
    }
    if (s.layoutDebt.Empty())
        return false;
    const Shown before = ShownNow();
    int changedFrom = -1;
    PayOwed(0, upTo, budget, kSettleSlice, changedFrom);
    LaidOut(changedFrom, before);
    return !s.layoutDebt.Empty();
}

void CTextEditing::PayOwed(int from, int upTo, int budget, int slice, int& changedFrom)
{
    CTextState& s = *m_pState;
    for (int q; budget > 0 && (q = s.layoutDebt.FirstFrom(from)) >= 0 && q < upTo;) {
        const int raw = s.store.FromPlain(q);
        // No further than a row behind the place asked for.
        const int near = s.store.FromPlain(upTo) - raw + s.wrapWidth;
        const int reach = std::max(1, std::min({budget, slice, near}));
        const uint32_t version = s.version;
        const int frontier = LayOutFrom(raw, raw, reach);
        if (s.version != version && (changedFrom < 0 || m_nLastSpliceStart < changedFrom))
            changedFrom = m_nLastSpliceStart;
        // Whatever the work passed is laid out by the rule now; where it
        // came back to the old breaks, the rest was laid out by the rule
        // already, but for rows where other work stopped, which are
        // still owed.
        s.layoutDebt.Paid(q, std::max(frontier, q + 1));
        if (frontier > q)
            s.layoutDebt.Add(frontier);
        budget -= reach;
    }
}

bool CTextEditing::LayOutBareRows(int lineStart, int lineEnd, int from, int upTo, int& changedFrom)
{
    CTextState& s = *m_pState;
    const int w = s.wrapWidth;
    if (s.wrapOnWords || s.wrapForLength || s.store.Tabs(lineStart, lineEnd) != 0)
        return false;
    // Every row of the line holds the wrap column's characters but the
    // last, which holds at least one: the rule's rows start every w
    // characters from the line's start.
    const int first = s.store.Plain(lineStart);
    const int last = s.store.Plain(lineEnd);
    int row = first + (from - first) / w * w;
    if (row >= last && row > first)
        row -= w;
    while (row < upTo) {
        // (From the line's start, whatever layout byte stands there.)
        const int a0 = row == first ? lineStart : s.store.FromPlain(row);
        const bool begins = row == first ? s.store.FromPlain(first) == lineStart : s.At(a0 - 1) == kSoftBreak;
        if (begins) {
            // From a rule start that begins a row, the rows are the rule's
            // up to the first that begins where layout is owed.
            const int q = s.layoutDebt.FirstFrom(row);
            if (q < 0 || q >= upTo)
                break;
            // Owed at the line's end: its last row, which holds at least
            // one character (no row begins at the line end itself).
            const int owedAt = q >= last && last > first ? last - 1 : q;
            const int owedRow = first + (owedAt - first) / w * w;
            if (owedRow > row) {
                row = owedRow;
                continue;
            }
        }
        // A row that holds the rule start in front of it: the part in
        // front of it becomes a row shorter than the rule makes it.
        const bool cut = !begins && row != first;
        const int cutRow = cut ? s.store.Plain(GetLineStart(a0)) : -1;
        const uint32_t version = s.version;
        int frontier = -1, stop = -1;
        const int reach = std::max(1, s.store.FromPlain(upTo) - a0);
        if (!BareWrapWithoutTabs(a0, a0, reach, &frontier, true, &stop))
            return false;
        if (s.version != version && (changedFrom < 0 || m_nLastSpliceStart < changedFrom))
            changedFrom = m_nLastSpliceStart;
        if (cut)
            s.layoutDebt.Add(cutRow);
        s.layoutDebt.Paid(row, stop);
        if (frontier >= 0) {
            s.layoutDebt.Add(frontier);
            break;
        }
        if (stop <= row)
            return false; // no progress: the general way
        row = stop;
    }
    return true;
}

int CTextEditing::LayOutFrom(int from, int to, int reach)
{
    CTextState& s = *m_pState;
    const int w = s.wrapWidth;
    if (!w || !s.HasBuffers() || s.length == 0)
        return -1;
    const bool onWords = s.wrapOnWords != 0;
    const bool keepFitting = s.wrapForLength != 0;
    const int tw = TabWidth();
    from = std::max(0, std::min(from, s.length));
    to = std::max(from, std::min(to, s.length));

    // The display line of the edit, found through the counted breaks.
    auto line_start = [&](int at) {
        int n = s.store.CountBreaks(0, at, true);
        int found = 0;
        return n == 0 ? 0 : s.store.AfterNthBreak(n, true, &found);
    };
    // Whether the display line from rowStart, to choose its break, looks
    // at a character at or behind at (or at the line's end there).
    auto looks_at = [&](int rowStart, int at) {
        ItemReader reader(s, rowStart);
        Item it;
        int col = 0;
        bool first = true;
        while (reader.Next(it)) {
            if (it.raw >= at)
                return true;
            const int n = wrap_rule::Width(it.b, col, tw);
            // A first character too wide for the column: whether one
            // follows it decides.
            if (col + n > w && !first)
                return false;
            if (col + n > w)
                return reader.Next(it) ? it.raw >= at : reader.End() >= at;
            col += n;
            first = false;
        }
        return reader.End() >= at;
    };
    int a0 = line_start(from);
    int col0 = 0;
    // A line cut for its length keeps its own cheap rule: no reach.
    if (keepFitting)
        reach = -1;
    int frontier = -1;
    if (!onWords && !keepFitting && BareWrapWithoutTabs(a0, to, reach, &frontier))
        return frontier;
    if (keepFitting) {
        if (!onWords && PlainWrapInPlace(a0, to))
            return -1;
        // Between words, the line before it too, whose break looks at the
        // first characters of this one. At the bare column the characters
        // in front of the edit keep their places and columns: the work
        // starts at the edit.
        if (onWords) {
            if (a0 > 0 && s.At(a0 - 1) == kSoftBreak)
                a0 = line_start(a0 - 1);
        } else if (from - a0 < w) {
            col0 = from - a0;
            a0 = from;
        }
    } else {
        // Characters move up into a display line in front of the edit when
        // its break was chosen by what stood where the edit is. Whatever a
        // display line fits a later one fits too, so once one line's choice
        // lies wholly in front of the edit, so do those of the lines before.
        while (a0 > 0 && s.At(a0 - 1) == kSoftBreak) {
            const int prev = line_start(a0 - 1);
            if (!looks_at(prev, from))
                break;
            a0 = prev;
        }
    }
    std::vector<uint8_t> text, attr;
    // Caret and selection end land on the new place of the character they
    // stood before (behind a soft break made in front of it).
    int* tracked[2] = {&s.selStart, &s.selEnd};
    int mapped[2] = {-1, -1};
    auto map_up_to = [&](int raw) {
        for (int k = 0; k < 2; ++k)
            if (mapped[k] < 0 && *tracked[k] >= a0 && *tracked[k] <= raw)
                mapped[k] = static_cast<int>(text.size());
    };
    auto emit = [&](const Item& it, int& col) {
        map_up_to(it.raw);
        col += push_laid_out(it.b, it.a, col, tw, text, attr);
    };

    int regionEnd = -1;
    int frontierRaw = -1; // where the work stopped for its reach
    try {
        ItemReader reader(s, a0);
        std::vector<Item> items;
        while (regionEnd < 0) {
            // One hard line, display line by display line; items[p] is the
            // first character of the display line being made.
            items.clear();
            bool ended = false;
            // Read ahead a little: the rule looks at the next characters.
            auto have = [&](size_t k) {
                if (k < items.size())
                    return true;
                if (!ended)
                    ended = !reader.Fill(items, k + 64);
                return k < items.size();
            };
            auto byte_at = [&](size_t k) { return items[k].b; };
            size_t p = 0;
            for (;;) {
                // The first display line may begin in front of the work.
                const int start = p == 0 ? col0 : 0;
                size_t j = 0;
                size_t brk = wrap_rule::NextBreak(p, start, w, onWords, tw, have, byte_at, &j);
                if (keepFitting && brk != wrap_rule::kRestFits) {
                    // Behind the edit, a display line that still fits up
                    // to its old break keeps it; between words only a
                    // break before a blank or tab, or one in a line that
                    // has no other place to break.
                    for (size_t k = p + 1; k <= j; ++k) {
                        if (items[k].oldBreak < to)
                            continue;
                        bool keep = !onWords || wrap_rule::BreaksBefore(items[k].b);
                        if (!keep) {
                            keep = true;
                            for (size_t m = p + 1; m < k && keep; ++m)
                                keep = !wrap_rule::BreaksBefore(items[m].b);
                        }
                        if (keep)
                            brk = k;
                        break;
                    }
                }
                if (brk == wrap_rule::kRestFits) {
                    // The hard line ends in this display line.
                    int c = start;
                    for (size_t k = p; k < items.size(); ++k)
                        emit(items[k], c);
                    break;
                }
                int c = start;
                for (size_t k = p; k < brk; ++k)
                    emit(items[k], c);
                // Far enough behind the edit, the rest of the line may wait
                // (layout_debt.h).
                const bool farEnough = reach >= 0 && items[brk].raw >= to + reach;
                if (items[brk].oldBreak >= to) {
                    // The break falls where it fell before: the rest of
                    // the text keeps its layout.
                    map_up_to(items[brk].oldBreak);
                    text.push_back(kSoftBreak);
                    attr.push_back(0);
                    regionEnd = items[brk].oldBreak + 1;
                    break;
                }
                if (farEnough && items[brk].oldBreak < 0 && row_rest_without_tab(s.store, items[brk].raw, s.length)) {
                    // The old display line from here on begins a row of
                    // its own, shorter than the rule makes it.
                    text.push_back(kSoftBreak);
                    attr.push_back(0);
                    regionEnd = frontierRaw = items[brk].raw;
                    break;
                }
                text.push_back(kSoftBreak);
                attr.push_back(0);
                p = brk;
                col0 = 0;
                // Characters before the display line are not needed again.
                if (p > 4096) {
                    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(p));
                    p = 0;
                }
            }
            if (regionEnd >= 0)
                break;
            int end = reader.End();
            if (end >= s.length || end >= to) {
                regionEnd = end; // the CR (or the text end) stays
                break;
            }
            // A CR inside the edit: the next hard line was touched too.
            col0 = 0;
            map_up_to(end);
            text.push_back(kCarriageReturn);
            attr.push_back(s.AttrAt(end));
            reader.Skip();
        }
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return -1;
    }
    frontier = frontierRaw >= 0 ? s.store.Plain(frontierRaw) : -1;
    // Unchanged layout: nothing to write.
    const int oldLen = regionEnd - a0;
    if (stored_as(s.store, a0, regionEnd, text))
        return frontier;
    int delta = static_cast<int>(text.size()) - oldLen;
    int newPos[2];
    for (int k = 0; k < 2; ++k) {
        int t = *tracked[k];
        if (t < a0)
            newPos[k] = t;
        else if (mapped[k] >= 0 && t < regionEnd)
            newPos[k] = a0 + mapped[k];
        else if (t >= regionEnd)
            newPos[k] = t + delta;
        else
            newPos[k] = a0 + static_cast<int>(text.size());
    }
    SpliceLayout(a0, regionEnd, std::move(text), std::move(attr));
    s.selStart = std::min(newPos[0], s.length);
    s.selEnd = std::min(newPos[1], s.length);
    return frontier;
}

void CTextEditing::SpliceLayout(int start, int end, std::vector<uint8_t> text, std::vector<uint8_t> attr)
{
    Edit e;
    e.start = start;
    e.end = e.regionEnd = end;
    e.insLen = static_cast<int>(text.size());
    e.text = std::move(text);
    e.attr = std::move(attr);
    e.layoutOnly = true;
    m_nLastSpliceStart = start;
    if (PlanGrowth(e))
        CommitEdit(e);
}

// At the bare column, the display line of an edit that holds no tab and
// no break: its columns are its bytes. When it still fits, every break
// keeps its place; when it overflows by at most a display line, one soft
// break at the column is all. True when that settled it.
bool CTextEditing::PlainWrapInPlace(int lineStart, int to)
{
    CTextState& s = *m_pState;
    const int w = s.wrapWidth;
    int found = 0;
    int next = s.store.AfterNthBreak(s.store.CountBreaks(0, to, true) + 1, true, &found);
    int lineEnd = next < 0 ? s.length : next - 1;
    if (s.store.CountBreaks(lineStart, lineEnd, true) != 0 || s.store.Tabs(lineStart, lineEnd) != 0)
        return false;
    int length = lineEnd - lineStart;
    if (length <= w)
        return true;
    if (length - w > w)
        return false;
    const int at = lineStart + w;
    int caret = s.selStart, selEnd = s.selEnd;
    SpliceLayout(at, at, std::vector<uint8_t>(1, kSoftBreak), std::vector<uint8_t>(1, 0));
    // Caret and selection end behind the break move with the text.
    s.selStart = caret >= at ? caret + 1 : caret;
    s.selEnd = selEnd >= at ? selEnd + 1 : selEnd;
    return true;
}

// At the bare column, a line without tabs: each display line takes the
// wrap column's number of characters, so the rows from the edit's on are
// made by copying the characters and putting a soft break behind every
// so many, a span of the store at a time, until a new break falls on an
// old one behind the edit (the rest keeps its layout) or the line ends.
// The same rows the rule makes (a row before the edit's is full and does
// not look at the edit), at the speed of a copy: a key in a long line moves
// every break behind it. True when that settled it.
bool CTextEditing::BareWrapWithoutTabs(int a0, int to, int reach, int* frontier, bool atRow, int* stopAt)
{
    *frontier = -1;
    CTextState& s = *m_pState;
    const int w = s.wrapWidth;
    if (s.store.CountBreaks(a0, to, false) != 0)
        return false; // a CR inside the edit: more than one line
    int found = 0;
    const int crs = to > 0 ? s.store.CountBreaks(0, to, false) : 0;
    const int next = s.store.AfterNthBreak(crs + 1, false, &found);
    const int lineEnd = next < 0 ? s.length : next - 1;
    if (lineEnd < a0 || s.store.Tabs(a0, lineEnd) != 0)
        return false;
    // A row made to begin at a0: a soft break in front of it, unless one
    // stands there or the line begins there.
    const bool breakFirst = atRow && a0 > 0 && s.At(a0 - 1) != kSoftBreak && s.At(a0 - 1) != kCarriageReturn;
    // Otherwise the display line before it too: whether its break stays
    // depends on a character following it (an edit at the line's end can
    // take it).
    if (!atRow && a0 > 0 && s.At(a0 - 1) == kSoftBreak) {
        const int n = s.store.CountBreaks(0, a0 - 1, true);
        a0 = n == 0 ? 0 : s.store.AfterNthBreak(n, true, &found);
        if (s.store.Tabs(a0, lineEnd) != 0)
            return false;
    }
    std::vector<uint8_t> text, attr;
    int* tracked[2] = {&s.selStart, &s.selEnd};
    int mapped[2] = {-1, -1};
    int regionEnd = lineEnd;
    int frontierRaw = -1; // where the work stopped for its reach
    try {
        // Characters copied: the line's, or those up to the reach and a
        // display line more.
        size_t chars = static_cast<size_t>(lineEnd - a0);
        if (reach >= 0)
            chars = std::min(chars, static_cast<size_t>(to - a0) + static_cast<size_t>(reach) + static_cast<size_t>(w));
        const size_t room = chars + chars / static_cast<size_t>(w) + 2;
        text.resize(room);
        attr.resize(room);
    } catch (const std::bad_alloc&) {
        return false; // the general way reports it
    }
    size_t o = 0;
    if (breakFirst) {
        text[o] = kSoftBreak;
        attr[o++] = 0;
    }
    int col = 0;
    int softBefore = -1; // an old soft break right before the next character
    bool stop = false;
    for (int at = a0; at < lineEnd && !stop;) {
        const uint8_t* t = nullptr;
        const uint8_t* a = nullptr;
        const int n = std::min(s.store.Span(at, &t, &a), lineEnd - at);
        if (std::memchr(t, kFillByte, static_cast<size_t>(n)))
            return false; // a fill byte without its tab: the general way
        int i = 0;
        while (i < n) {
            if (t[i] == kSoftBreak) {
                softBefore = at + i;
                ++i;
                continue;
            }
            if (col == w) {
                const bool farEnough = reach >= 0 && at + i >= to + reach;
                if (softBefore >= to) {
                    // The break falls where it fell: the rest stays.
                    regionEnd = softBefore;
                    stop = true;
                    break;
                }
                if (farEnough) {
                    // The rest of the line may wait (layout_debt.h): the
                    // old display line from here on is a row of its own.
                    if (softBefore >= 0) {
                        regionEnd = softBefore;
                    } else {
                        text[o] = kSoftBreak;
                        attr[o++] = 0;
                        regionEnd = at + i;
                    }
                    frontierRaw = at + i;
                    stop = true;
                    break;
                }
                text[o] = kSoftBreak;
                attr[o++] = 0;
                col = 0;
            }
            // A run of characters up to an old soft break, the span's end
            // or the column.
            const void* brk = std::memchr(t + i, kSoftBreak, static_cast<size_t>(n - i));
            const int runEnd = brk ? static_cast<int>(static_cast<const uint8_t*>(brk) - t) : n;
            const int m = std::min(runEnd - i, w - col);
            const int raw = at + i;
            // Caret and selection end on the new place of the character
            // they stood before, behind a break made in front of it.
            for (int k = 0; k < 2; ++k)
                if (mapped[k] < 0 && *tracked[k] >= a0 && *tracked[k] < raw + m)
                    mapped[k] = static_cast<int>(o) + std::max(0, *tracked[k] - raw);
            std::memcpy(text.data() + o, t + i, static_cast<size_t>(m));
            std::memcpy(attr.data() + o, a + i, static_cast<size_t>(m));
            o += static_cast<size_t>(m);
            col += m;
            i += m;
            softBefore = -1;
        }
        if (!stop)
            at += n;
    }
    text.resize(o);
    attr.resize(o);
    if (frontierRaw >= 0)
        *frontier = s.store.Plain(frontierRaw);
    if (stopAt)
        *stopAt = frontierRaw >= 0 ? *frontier : regionEnd < lineEnd ? s.store.Plain(regionEnd) : s.store.Plain(lineEnd) + 1;
    // Unchanged layout: nothing to write.
    const int oldLen = regionEnd - a0;
    if (stored_as(s.store, a0, regionEnd, text))
        return true;
    const int delta = static_cast<int>(text.size()) - oldLen;
    int newPos[2];
    for (int k = 0; k < 2; ++k) {
        const int t = *tracked[k];
        if (t < a0)
            newPos[k] = t;
        else if (mapped[k] >= 0)
            newPos[k] = a0 + mapped[k];
        else if (t >= regionEnd && regionEnd < lineEnd)
            newPos[k] = t + delta;
        else if (t >= lineEnd)
            newPos[k] = t + delta;
        else
            newPos[k] = a0 + static_cast<int>(text.size());
    }
    SpliceLayout(a0, regionEnd, std::move(text), std::move(attr));
    s.selStart = std::min(newPos[0], s.length);
    s.selEnd = std::min(newPos[1], s.length);
    return true;
}
