// Laying out the whole text: tab fill bytes for a tab width, and the soft
// breaks of word wrap. Both are done in one pass that builds the new text
// beside the old one, so a failed growth changes nothing.
#include "editor/editctl/text_editing.h"

#include "editor/editctl/text_document.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "editor/editctl/text_range.h"
#include "editor/editctl/wrap_rule.h"

namespace {

// One character of a logical line: a tab stands for itself without fill.
// [oldStart, oldEnd) is the range of old offsets that map onto it, so that a
// caret on a dropped soft break or fill byte lands on a real character.
struct Item {
    int oldStart;
    int oldEnd;
    uint8_t b;
    uint8_t a;
};

struct Builder {
    std::vector<uint8_t> text;
    std::vector<uint8_t> attr;
    int oldSel[2];
    int newSel[2] = {-1, -1};
    int tabWidth;
    int softBreaks = 0;

    void Map(int oldStart, int oldEnd)
    {
        for (int k = 0; k < 2; ++k) {
            if (newSel[k] < 0 && oldSel[k] >= oldStart && oldSel[k] < oldEnd)
                newSel[k] = static_cast<int>(text.size());
        }
    }

    // Emits items [from, to) laid out from column 0.
    void Emit(const std::vector<Item>& items, size_t from, size_t to)
    {
        int col = 0;
        for (size_t k = from; k < to; ++k) {
            const Item& it = items[k];
            Map(it.oldStart, it.oldEnd);
            col += push_laid_out(it.b, it.a, col, tabWidth, text, attr);
        }
    }

    void SoftBreak()
    {
        text.push_back(kSoftBreak);
        attr.push_back(0);
        ++softBreaks;
    }

    // Cuts one logical line into display lines by the wrap rule.
    void Wrap(const std::vector<Item>& items, int w, bool onWords)
    {
        const size_t q = items.size();
        auto have = [&](size_t k) { return k < q; };
        auto at = [&](size_t k) { return items[k].b; };
        size_t p = 0;
        for (;;) {
            size_t brk = wrap_rule::NextBreak(p, 0, w, onWords, tabWidth, have, at);
            if (brk == wrap_rule::kRestFits) {
                Emit(items, p, q);
                return;
            }
            Emit(items, p, brk);
            SoftBreak();
            p = brk;
        }
    }
};

} // namespace

int CTextEditing::RebuildText(int tabWidth, int wrapWidth, bool onWords, bool removeSoftBreaks)
{
    CTextState& s = *m_pState;
    if (!s.Text() || s.length == 0)
        return 0;
    const uint8_t* t = s.Text();
    const uint8_t* at = s.Attr();
    int n = s.length;
    Builder bd;
    bd.tabWidth = tabWidth > 0 ? tabWidth : 1;
    bd.oldSel[0] = s.selStart;
    bd.oldSel[1] = s.selEnd;
    bool wrapBreaks = !removeSoftBreaks && s.wrapWidth != 0;
    try {
        bd.text.reserve(static_cast<size_t>(n) + (wrapWidth ? static_cast<size_t>(n / wrapWidth) : 0) + 16);
        bd.attr.reserve(bd.text.capacity());
        std::vector<Item> items;
        int i = 0;
        for (;;) {
            items.clear();
            int cursor = i;
            bool inTab = false;
            while (i < n) {
                uint8_t b = t[i];
                if (b == kCarriageReturn || (wrapBreaks && b == kSoftBreak))
                    break;
                if (removeSoftBreaks && b == kSoftBreak) {
                    ++i;
                    continue;
                }
                if (b == kFillByte && inTab) {
                    items.back().oldEnd = ++i;
                    cursor = i;
                    continue;
                }
                inTab = b == kTab;
                items.push_back({cursor, i + 1, b, at[i]});
                cursor = ++i;
            }
            if (wrapWidth > 0 && removeSoftBreaks)
                bd.Wrap(items, wrapWidth, onWords);
            else
                bd.Emit(items, 0, items.size());
            if (i >= n) {
                bd.Map(cursor, n + 1);
                break;
            }
            bd.Map(cursor, i + 1);
            bd.text.push_back(t[i]);
            bd.attr.push_back(at[i]);
            ++i;
        }
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return -1;
    }
    // Every line is laid out anew: nothing is left for later.
    if (removeSoftBreaks)
        s.layoutDebt.Clear();

    int newLength = static_cast<int>(bd.text.size());
    bool changed = newLength != n || std::memcmp(bd.text.data(), t, static_cast<size_t>(n)) != 0;
    m_nRebuildChanged = changed;
    if (!changed) {
        s.selStart = bd.newSel[0] >= 0 ? bd.newSel[0] : newLength;
        s.selEnd = bd.newSel[1] >= 0 ? bd.newSel[1] : newLength;
        return bd.softBreaks;
    }
    if (static_cast<int64_t>(s.capacity) <= newLength &&
        !EnsureCapacity(static_cast<uint32_t>(newLength - s.length + 1)))
        return -1;
    std::memcpy(s.Text(), bd.text.data(), bd.text.size());
    std::memcpy(s.Attr(), bd.attr.data(), bd.attr.size());
    if (newLength < s.length) {
        std::memset(s.Text() + newLength, 0, static_cast<size_t>(s.length - newLength));
        std::memset(s.Attr() + newLength, 0, static_cast<size_t>(s.length - newLength));
    }
    s.Text()[newLength] = 0;
    s.Attr()[newLength] = 0;
    s.store.FlatWritten(newLength);
    s.length = newLength;
    s.selStart = bd.newSel[0] >= 0 ? bd.newSel[0] : newLength;
    s.selEnd = bd.newSel[1] >= 0 ? bd.newSel[1] : newLength;
    ++s.version;
    return bd.softBreaks;
}

int CTextEditing::SetTabWidth(int width)
{
    CTextState& s = *m_pState;
    if (width <= 0)
        return 0; // a tab of no width has no tab stop
    if (width == s.tabWidth)
        return 1;
    s.tabWidth = width;
    if (width > 100 || !s.HasBuffers() || s.length == 0)
        return 1;
    int oldStart = s.selStart, oldEnd = s.selEnd;
    bool wrap = s.wrapWidth != 0;
    TellRowsMoving();
    if (RebuildText(width, s.wrapWidth, s.wrapOnWords != 0, wrap) < 0) {
        TellRowsMoved();
        return 1;
    }
    // The new layout kept caret and selection on their characters.
    s.lineCount = 1 + static_cast<uint32_t>(CountBreaks(0, s.length));
    TellRowsMoved();
    Host().SelectionSet(oldStart, oldEnd, false, true);
    Host().TextChanged(-1);
    // The tabs stay tabs, so the file's text is the same; only soft breaks
    // that moved may change what a save writes.
    if (wrap && m_nRebuildChanged)
        TellFormChanged();
    return 1;
}

int CTextEditing::RelayoutTabs(int offset, int width)
{
    CTextState& s = *m_pState;
    if (!s.HasBuffers() || width <= 0)
        return s.length;
    offset = std::max(0, std::min(offset, s.length));
    int a = RowStartOf(offset);
    int b = GetLineEnd(offset);
    bool hasTab = false;
    for (int i = a; i < b && !hasTab; ++i)
        hasTab = s.At(i) == kTab;
    if (!hasTab)
        return s.length;
    std::vector<uint8_t> text, attr;
    try {
        std::vector<uint8_t> line(static_cast<size_t>(b - a)), lineAttr(line.size());
        s.store.CopyOut(a, b, line.data(), lineAttr.data());
        append_laid_out(line.data(), lineAttr.data(), 0, b - a, 0, width, text, attr);
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return s.length;
    }
    Edit e;
    if (!PlanEdit(e, a, b, text.data(), static_cast<int>(text.size()), attr.data(), 0, false))
        return s.length;
    int delta = static_cast<int>(text.size()) - (b - a);
    CommitEdit(e);
    if (s.selStart >= b)
        s.selStart += delta;
    if (s.selEnd >= b)
        s.selEnd += delta;
    s.selStart = std::min(s.selStart, s.length);
    s.selEnd = std::min(s.selEnd, s.length);
    return s.length;
}

int TabsToSpaces(uint8_t* buffer, int length)
{
    if (!buffer || length <= 0 || !std::memchr(buffer, kTab, static_cast<size_t>(length)))
        return 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == kTab || buffer[i] == kFillByte)
            buffer[i] = kBlank;
    }
    return 1;
}

void CTextEditing::UntabifyText()
{
    CTextState& s = *m_pState;
    if (s.readOnly || !s.HasBuffers() || s.length == 0 || s.store.Tabs(0, s.length) == 0)
        return;
    std::vector<uint8_t> old, oldAttr, text, attr;
    try {
        old.resize(static_cast<size_t>(s.length));
        oldAttr.resize(old.size());
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return;
    }
    s.store.CopyOut(0, s.length, old.data(), oldAttr.data());
    // From the first tab to the last one's fill: each tab becomes the
    // blanks up to its stop in the file's line (the rule of saving with
    // tabs to blanks), wherever the display rows break.
    const int first = static_cast<int>(std::find(old.begin(), old.end(), kTab) - old.begin());
    int last = s.length - 1;
    while (old[static_cast<size_t>(last)] != kTab)
        --last;
    const int end = skip_fill(s, last + 1);
    const int tw = TabWidth();
    const int caret = s.selStart, selEnd = s.selEnd;
    int caretAt = -1, selEndAt = -1;
    try {
        int col = TabStopColumn(first);
        for (int i = first; i < end; ++i) {
            if (caretAt < 0 && i >= caret)
                caretAt = static_cast<int>(text.size());
            if (selEndAt < 0 && i >= selEnd)
                selEndAt = static_cast<int>(text.size());
            const uint8_t b = old[static_cast<size_t>(i)];
            if (b == kFillByte || b == kSoftBreak)
                continue; // layout: made anew for the new text
            if (b == kTab) {
                const int n = tw - col;
                text.insert(text.end(), static_cast<size_t>(n), kBlank);
                attr.insert(attr.end(), static_cast<size_t>(n), oldAttr[static_cast<size_t>(i)]);
                col = 0;
                continue;
            }
            text.push_back(b);
            attr.push_back(oldAttr[static_cast<size_t>(i)]);
            col = b == kCarriageReturn ? 0 : (col + 1) % tw;
        }
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return;
    }
    const int plainFirst = PlainOffset(first), plainEnd = PlainOffset(end);
    const int delta = static_cast<int>(text.size()) - (plainEnd - plainFirst);
    auto moved = [&](int offset, int inside) {
        if (offset < first)
            return PlainOffset(offset);
        if (offset >= end)
            return PlainOffset(offset) + delta;
        return plainFirst + inside;
    };
    const int newCaret = moved(caret, caretAt), newSelEnd = moved(selEnd, selEndAt);
    // One undo step: the range goes and the blanks come.
    BeginUndoStep();
    s.selStart = first;
    s.selEnd = end;
    int length = static_cast<int>(text.size());
    InsertStatus status;
    InsertText(text.data(), length, attr.data(), kInsertRecordUndo, &status);
    EndUndoStep();
    if (status != kInsertDone) {
        s.selStart = caret;
        s.selEnd = selEnd;
        return;
    }
    s.selStart = OffsetOfPlain(newCaret);
    s.selEnd = std::max(s.selStart, OffsetOfPlain(newSelEnd));
    CaretMoved();
    Host().TextChanged(-1);
}

int64_t CTextEditing::DiskSize(bool softBreaksToCR, bool lfOnly)
{
    CTextState& s = *m_pState;
    if (!s.HasBuffers() || s.length == 0)
        return 0;
    const int64_t plain = s.store.Plain(s.length);
    const int64_t crs = s.store.CountBreaks(0, s.length, false);
    const int64_t softs = s.store.CountBreaks(0, s.length, true) - crs;
    const int64_t lineEnds = crs + (s.wrapWidth && !s.wrapForLength && softBreaksToCR ? softs : 0);
    // A CR is one plain byte already; CR LF adds one.
    const bool twoBytes = !lfOnly && !s.crOnly;
    return plain + (lineEnds - crs) + (twoBytes ? lineEnds : 0);
}

int CTextEditing::SetWordWrap(int column, bool onWords)
{
    CTextState& s = *m_pState;
    if (column < 0)
        column = 0;
    if (column == 0 && s.wrapWidth == 0) {
        s.wrapOnWords = onWords;
        return 0;
    }
    uint32_t oldLines = s.lineCount;
    int oldStart = s.selStart, oldEnd = s.selEnd;
    int breaks;
    if (column == s.wrapWidth && onWords == (s.wrapOnWords != 0)) {
        // Edits wrapped what they touched: the text is wrapped already
        // (but for what they left for later, layout_debt.h).
        breaks = s.HasBuffers() ? CountBreaks(0, s.length) - s.store.CountBreaks(0, s.length, false) : 0;
    } else {
        int oldWidth = s.wrapWidth, oldOnWords = s.wrapOnWords;
        TellRowsMoving();
        s.wrapWidth = column;
        s.wrapOnWords = onWords;
        breaks = RebuildText(TabWidth(), column, onWords, true);
        if (breaks < 0) {
            s.wrapWidth = oldWidth;
            s.wrapOnWords = oldOnWords;
            TellRowsMoved();
            return 0;
        }
        // Soft breaks that a save writes as line breaks moved: the file
        // would change.
        if (m_nRebuildChanged)
            TellFormChanged();
        // The user's wrap from now on: its breaks are saved as line breaks
        // when asked.
        if (column != oldWidth)
            s.wrapForLength = 0;
        if (s.length > 0 || oldLines > 0)
            s.lineCount = 1 + static_cast<uint32_t>(CountBreaks(0, s.length));
        TellRowsMoved();
    }
    CaretMoved();
    Host().SelectionSet(oldStart, oldEnd, true, true);
    Host().TextChanged(-1);
    return breaks;
}
