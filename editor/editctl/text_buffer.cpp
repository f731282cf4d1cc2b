// The buffers of the text: construction, growth, the one splice through
// which every edit passes, insertion, appending and whole-text replacement.
#include "editor/editctl/text_editing.h"

#include "editor/editctl/text_document.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "editor/editctl/color_table.h"
#include "editor/editctl/break_count.h"
#include "editor/editctl/text_range.h"

const char* const kOutOfMemoryText = "Out of memory !";

void SetTextAllocator(TextAllocFn fn)
{
    SetTextStoreAllocator(fn);
}

void CTextState::FreeBuffers()
{
    store.Free();
    capacity = 0;
}

// ---------------------------------------------------------------------------

CTextEditing::CTextEditing() : m_pState(&m_ownState), m_pHost(&m_defaultHost) {}

CTextEditing::~CTextEditing() = default;

void CTextEditing::EditDocument(CTextDocument& document)
{
    m_pDoc = &document;
    m_pState = &document.State();
}

int CTextEditing::GetModify() const
{
    return m_pDoc && m_pDoc->IsModified() ? 1 : 0;
}

void CTextEditing::TellChange(int at, int removed, int inserted, int linesAdded)
{
    if (m_pDoc)
        m_pDoc->TextChanged(PlainPos(at), removed, inserted, linesAdded, this);
}

void CTextEditing::TellReplaced(bool changed)
{
    if (m_pDoc)
        m_pDoc->TextReplaced(this, changed);
}

void CTextEditing::TellLoaded()
{
    if (m_pDoc)
        m_pDoc->TextLoaded(this);
    LoadedHere();
}

void CTextEditing::TellFormChanged()
{
    if (m_pDoc)
        m_pDoc->FormChanged();
}

void CTextEditing::TellRowsMoving()
{
    if (m_pDoc)
        m_pDoc->RowsMoving(PlainPos(0), this);
}

void CTextEditing::TellRowsMoved()
{
    if (m_pDoc)
        m_pDoc->RowsMoved(PlainPos(0), this);
}

void CTextEditing::WrittenInPlace(int start, int end)
{
    if (end > start)
        TellChange(PlainOffset(start), PlainOffset(end) - PlainOffset(start), PlainOffset(end) - PlainOffset(start), 0);
}

void CTextEditing::SetHost(CColorEditHost* host)
{
    m_pHost = host ? host : &m_defaultHost;
}

// Moves the text into buffers of the given capacity. Either the buffers are
// replaced or, when memory runs out, nothing changes.
bool CTextEditing::GrowTo(uint32_t capacity)
{
    CTextState& s = *m_pState;
    if (!s.store.Grow(capacity))
        return false;
    s.capacity = capacity;
    return true;
}

int CTextEditing::EnsureCapacity(uint32_t additional)
{
    CTextState& s = *m_pState;
    uint64_t need = static_cast<uint64_t>(s.length) + additional;
    if (s.HasBuffers() && s.capacity >= need)
        return 1;
    uint64_t capacity = ((static_cast<uint64_t>(s.capacity) + additional) / kCapacityStep + 1) * kCapacityStep;
    if (capacity > 0x7FFF0000u || !GrowTo(static_cast<uint32_t>(capacity))) {
        Host().ReportOutOfMemory();
        return 0;
    }
    return 1;
}

int CTextEditing::AllocBuffers(uint32_t capacity)
{
    CTextState& s = *m_pState;
    capacity = (capacity + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
    if (capacity == 0)
        capacity = kCapacityStep;
    if (!s.store.Reset(capacity)) {
        Host().ReportOutOfMemory();
        return 0;
    }
    s.capacity = capacity;
    s.length = 0;
    s.lineCount = 0;
    s.selStart = s.selEnd = 0;
    ++s.version;
    return 1;
}

// ---------------------------------------------------------------------------
// The splice. An edit replaces [start, end) by new bytes; the rest of the
// line behind it is laid out again when it holds a tab, because the columns
// of its tabs may have moved. The whole new region is built first and the
// buffers grown before anything changes, so a failed growth leaves text,
// attributes and undo history as they were.


int CTextEditing::CountBreaks(int from, int to) const
{
    if (!m_pState->HasBuffers() || to <= from)
        return 0;
    return m_pState->store.CountBreaks(from, to, m_pState->wrapWidth != 0);
}

bool CTextEditing::PlanEdit(Edit& e, int start, int end, const uint8_t* ins, int insLen,
                              const uint8_t* insAttr, int fillAttr, bool relayoutSuffix)
{
    try {
        return PlanEditRegion(e, start, end, ins, insLen, insAttr, fillAttr, relayoutSuffix);
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return false;
    }
}

bool CTextEditing::PlanEditRegion(Edit& e, int start, int end, const uint8_t* ins, int insLen,
                                    const uint8_t* insAttr, int fillAttr, bool relayoutSuffix)
{
    CTextState& s = *m_pState;
    e.start = start;
    e.end = end;
    e.insLen = insLen;
    e.text.assign(ins, ins + insLen);
    if (insAttr)
        e.attr.assign(insAttr, insAttr + insLen);
    else
        e.attr.assign(static_cast<size_t>(insLen), static_cast<uint8_t>(fillAttr));
    e.regionEnd = end;
    if (relayoutSuffix && s.HasBuffers()) {
        // The rest of the line, and whether it holds a tab, from the counts
        // of the store: no walk over a long line.
        // A short rest is looked at directly.
        const int kNear = 256;
        int lineEnd = end;
        bool hasTab = false;
        while (lineEnd < s.length && lineEnd - end < kNear && !IsLineBreak(s.At(lineEnd))) {
            hasTab |= s.At(lineEnd) == kTab;
            ++lineEnd;
        }
        if (lineEnd - end >= kNear) {
            const bool wrap = s.wrapWidth != 0;
            int found = 0;
            int next = s.store.AfterNthBreak(s.store.CountBreaks(0, end, wrap) + 1, wrap, &found);
            lineEnd = next < 0 ? s.length : next - 1;
            hasTab = s.store.Tabs(end, lineEnd) > 0;
        }
        if (hasTab) {
            // Column where the suffix will start.
            int col = -1;
            for (int i = insLen - 1; i >= 0; --i) {
                if (IsLineBreak(ins[i])) {
                    col = insLen - 1 - i;
                    break;
                }
            }
            if (col < 0)
                col = LayoutColumn(start) + insLen;
            int tw = TabWidth();
            std::vector<uint8_t> suffix(static_cast<size_t>(lineEnd - end)), suffixAttr(suffix.size());
            s.store.CopyOut(end, lineEnd, suffix.data(), suffixAttr.data());
            append_laid_out(suffix.data(), suffixAttr.data(), 0, lineEnd - end, col, tw, e.text, e.attr);
            e.regionEnd = lineEnd;
        }
    }
    return PlanGrowth(e);
}

bool CTextEditing::PlanGrowth(Edit& e)
{
    CTextState& s = *m_pState;
    const int start = e.start;
    int64_t newLength = static_cast<int64_t>(s.length) - (e.regionEnd - start) + static_cast<int64_t>(e.text.size());
    if (newLength > 0x7FFE0000)
        return Host().ReportOutOfMemory(), false;
    e.newLength = static_cast<int>(newLength);
    if (!s.HasBuffers() || static_cast<int64_t>(s.capacity) <= newLength) {
        if (!EnsureCapacity(static_cast<uint32_t>(newLength - s.length + 1)))
            return false;
    }
    e.removedBreaks = CountBreaks(start, e.regionEnd);
    // Eight bytes at a time: a region laid out again may be kilobytes.
    e.addedBreaks = break_count::count(e.text.data(), 0, static_cast<int>(e.text.size()), s.wrapWidth != 0);
    return true;
}

void CTextEditing::CommitEdit(const Edit& e)
{
    CTextState& s = *m_pState;
    const int oldLength = s.length;
    const uint32_t version = s.version;
    const KeptPlaces kept = PlacesBefore(&e);
    const bool ok = m_pDoc ? m_pDoc->Commit(e, this) : CTextDocument::CommitTo(s, e);
    if (!ok)
        Host().ReportOutOfMemory();
    PlacesAfter(&e, kept, oldLength, version);
}

// ---------------------------------------------------------------------------

int CTextEditing::ExpandTabs(uint8_t* text, int length) const
{
    int tw = TabWidth();
    int expanded = 0;
    for (int i = 0; i < length; ++i)
        expanded += text[i] == kTab ? tw - expanded % tw : 1;
    if (expanded == length)
        return length;
    // The text moves to the end of the room; the expansion then writes from
    // the front and never overtakes what it still has to read.
    int r = expanded - length;
    std::memmove(text + r, text, static_cast<size_t>(length));
    int w = 0;
    while (r < expanded) {
        uint8_t b = text[r++];
        text[w++] = b;
        if (b == kTab) {
            int n = tw - (w - 1) % tw;
            for (int k = 1; k < n; ++k)
                text[w++] = kFillByte;
        }
    }
    return expanded;
}

int CTextEditing::InsertText(const uint8_t* text, int& length, const uint8_t* attr, int flags,
                               InsertStatus* status)
{
    InsertStatus ignored;
    InsertStatus& st = status ? *status : ignored;
    st = kInsertRefused;
    CTextState& s = *m_pState;
    if (s.columnMode && !s.columnRect.IsEmpty())
        return -1;
    if (s.readOnly)
        return -1;
    st = kInsertNoMemory;
    if (length < 0 || (!text && length))
        return 0;
    int start = s.selStart, end = s.selEnd < s.selStart ? s.selStart : s.selEnd;
    normalise_range(s, start, end);

    // Tab expansion counts columns in the target line.
    std::vector<uint8_t> ins, insAttr;
    const uint8_t* src = text;
    const uint8_t* srcAttr = attr;
    int srcLen = length;
    if ((flags & kInsertExpandTabs) && length > 0 && std::memchr(text, kTab, static_cast<size_t>(length))) try {
        int tw = TabWidth();
        // Blanks fill a tab's stop in the file's line; a tab's fill bytes
        // follow the display row.
        const bool blanks = m_pState->expandTabs && !(flags & kInsertTabsStay);
        int col = blanks ? TabStopColumn(start) : LayoutColumn(start);
        ins.reserve(static_cast<size_t>(length) + 64);
        bool afterTab = false;
        for (int i = 0; i < length; ++i) {
            uint8_t b = text[i];
            uint8_t a = attr ? attr[i] : 0;
            if (b == kFillByte && afterTab)
                continue; // fill from an earlier layout
            afterTab = false;
            if (b == kTab) {
                int n = tw - col % tw;
                if (blanks) {
                    ins.insert(ins.end(), static_cast<size_t>(n), kBlank);
                } else {
                    ins.push_back(kTab);
                    ins.insert(ins.end(), static_cast<size_t>(n - 1), kFillByte);
                }
                insAttr.insert(insAttr.end(), static_cast<size_t>(n), a);
                col += n;
                afterTab = true;
            } else {
                ins.push_back(b);
                insAttr.push_back(a);
                if (b == kCarriageReturn)
                    col = 0;
                else if (b == kSoftBreak)
                    col = blanks ? col : 0; // a file column goes on over a soft break
                else
                    ++col;
            }
        }
        src = ins.data();
        srcAttr = attr ? insAttr.data() : nullptr;
        srcLen = static_cast<int>(ins.size());
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return 0;
    }

    Edit e;
    if (!PlanEdit(e, start, end, src, srcLen, srcAttr, 0, true))
        return 0;

    bool record = (flags & kInsertRecordUndo) != 0;
    if (record && end > start)
        RecordRemovedRange(start, end);

    // A piece between two CRs longer than 32,767 characters is a long line,
    // counted as the loader counts a file's line: a tab's fill is no
    // character of it.
    bool longLine = false;
    int piece = 0;
    for (int i = 0; i < srcLen && !longLine; ++i) {
        if (src[i] == kCarriageReturn)
            piece = 0;
        else if (src[i] != kFillByte && src[i] != kSoftBreak && ++piece > kLongLineLimit)
            longLine = true;
    }

    int caret = s.selStart;
    int plainStart = PlainOffset(start);
    int plainLen = 0;
    for (int i = 0; i < srcLen; ++i)
        plainLen += src[i] != kFillByte && src[i] != kSoftBreak;
    CommitEdit(e);
    if (record && plainLen > 0)
        RecordPlain(kUndoInserted, plainStart, plainStart + plainLen, 0, 0);

    length = srcLen;
    if (s.wrapWidth == 0 && longLine) {
        SetWordWrap(kLongLineWrap, s.wrapOnWords != 0);
        s.wrapForLength = 1;
    } else {
        RelayoutAfterEdit(start, start + srcLen);
    }
    m_nInsertedPlainStart = plainStart;
    m_nInsertedPlainEnd = plainStart + plainLen;
    if (s.wrapWidth != 0) {
        // The inserted text ends where its last plain byte went.
        length = std::max(0, InsertedEnd() - caret);
    }

    st = kInsertDone;
    return srcLen - (end - start);
}

void CTextEditing::ClearText()
{
    CTextState& s = *m_pState;
    if (s.HasBuffers())
        s.store.Clear();
    Emptied();
}

void CTextEditing::Emptied()
{
    CTextState& s = *m_pState;
    s.lineCount = 0;
    s.length = 0;
    s.readOnly = 0;
    s.columnMode = 0;
    s.columnRect.SetEmpty();
    s.selStart = s.selEnd = 0;
    s.layoutDebt.Clear();
    ++s.version;
    TellReplaced(false);
    ShownFromStart();
    Host().TextCleared();
    Host().TextChanged(-1);
}

// ---------------------------------------------------------------------------
// Line access.

int CTextEditing::RowStartOf(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    int a = std::max(0, std::min(offset, s.length));
    while (a > 0 && !IsLineBreak(s.At(a - 1)))
        --a;
    return a;
}

int CTextEditing::LayoutColumn(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    return std::max(0, std::min(offset, s.length)) - RowStartOf(offset);
}

int CTextEditing::TabStopColumn(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    const int tw = TabWidth();
    const int at = std::max(0, std::min(offset, s.length));
    const int crs = at > 0 ? s.store.CountBreaks(0, at, false) : 0;
    int found = 0;
    const int lineStart = crs == 0 ? 0 : s.store.AfterNthBreak(crs, false, &found);
    // Behind the last tab of the line the column stands on a tab stop:
    // only the plain bytes from there count.
    int from = lineStart;
    if (s.store.Tabs(lineStart, at) != 0) {
        from = at;
        while (from > lineStart && s.At(from - 1) != kTab)
            --from;
    }
    // Plain bytes: tab fill and soft breaks are layout, not columns.
    return (s.store.Plain(at) - s.store.Plain(from)) % tw;
}

int CTextEditing::OffsetBehindPlain(int plainEnd) const
{
    if (plainEnd <= 0)
        return 0;
    const CTextState& s = *m_pState;
    return skip_fill(s, std::min(OffsetOfPlain(plainEnd - 1) + 1, s.length));
}

int CTextEditing::GetLineStart(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    int i = std::max(0, std::min(offset, s.length));
    while (i > 0 && s.At(i - 1) != kCarriageReturn && s.At(i - 1) != kSoftBreak)
        --i;
    return i;
}

int CTextEditing::GetLineEnd(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    int i = std::max(0, std::min(offset, s.length));
    while (i < s.length && !IsLineBreak(s.At(i)))
        ++i;
    return i;
}

int CTextEditing::GetCharColor(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers() || offset < 0 || offset >= s.length)
        return -1;
    return s.AttrAt(offset);
}

// ---------------------------------------------------------------------------
// Free helpers.

int StripChar(uint8_t* buffer, uint8_t byte, int length)
{
    if (!buffer)
        return 0;
    if (length < 0)
        length = static_cast<int>(std::strlen(reinterpret_cast<char*>(buffer)));
    int out = 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] != byte)
            buffer[out++] = buffer[i];
    }
    buffer[out] = 0;
    return length - out;
}

int RemoveTabFill(uint8_t* text)
{
    if (!text)
        return 0;
    int tabs = 0;
    uint8_t* out = text;
    for (const uint8_t* in = text; *in;) {
        uint8_t b = *in++;
        *out++ = b;
        if (b == kTab) {
            ++tabs;
            while (*in == kFillByte)
                ++in;
        }
    }
    *out = 0;
    return tabs;
}

int FindLineEnd(int start, const uint8_t* text)
{
    int i = start;
    while (text[i] && text[i] != kCarriageReturn && text[i] != kLineFeed)
        ++i;
    return i - start;
}
