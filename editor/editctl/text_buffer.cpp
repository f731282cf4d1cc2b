// The buffers of the text: construction, growth, the one splice through
// which every edit passes, insertion, appending and whole-text replacement.
#include "editor/editctl/edit_core.h"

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

CColorEditCore::CColorEditCore()
    : m_pColorTable(m_ownColors.entries), m_pState(&m_ownState), m_pHost(&m_defaultHost)
{
    // Until the program hands its table, the built-in colours.
    for (int i = 0; i < kColorTableSize; ++i)
        m_ownColors[i] = kDefaultColorTable[i];
}

CColorEditCore::~CColorEditCore()
{
    if (m_pDoc)
        m_pDoc->RemoveWatcher(this);
}

void CColorEditCore::DocumentChanged(CTextDocument&, const TextDocumentEvent& event)
{
    // This window's own changes it shows as it makes them; a text read
    // anew it shows from the top whoever read it.
    if (event.by == this && !event.loaded)
        return;
    switch (event.kind) {
    case TextDocumentEvent::kModifiedChanged:
        // Whoever shows "modified" watches the document itself.
        break;
    case TextDocumentEvent::kRowsMoving:
        // The offsets are about to move: what this window shows is noted
        // as characters, which stay.
        m_bFollowing = m_pState->HasBuffers();
        if (m_bFollowing)
            m_followed = ShownNow();
        break;
    case TextDocumentEvent::kRowsMoved:
        FollowRows(event.at.Value(), 0, 0);
        break;
    case TextDocumentEvent::kTextChanged:
        FollowRows(event.at.Value(), event.removed, event.inserted);
        break;
    case TextDocumentEvent::kTextReplaced:
        m_bFollowing = false;
        if (event.loaded)
            ShowLoaded();
        else
            Host().TextChanged(-1);
        break;
    }
}

void CColorEditCore::FollowRows(int at, int removed, int inserted)
{
    if (!m_bFollowing) {
        Host().TextChanged(-1);
        return;
    }
    m_bFollowing = false;
    // The first character shown moves with the text from the change on
    // and goes to its place when it was removed; the window shows the row
    // that holds it now.
    Shown before = m_followed;
    int& top = before.topPlain;
    if (top >= at)
        top = top >= at + removed ? top - removed + inserted : at;
    // The caret is placed by the window that works: this one keeps its
    // first row rather than follow the caret.
    before.caretRow = -1;
    LaidOut(0, before);
}

void CColorEditCore::TellChange(int at, int removed, int inserted, int linesAdded)
{
    if (m_pDoc)
        m_pDoc->TextChanged(PlainPos(at), removed, inserted, linesAdded, this);
}

void CColorEditCore::TellReplaced(bool changed)
{
    if (m_pDoc)
        m_pDoc->TextReplaced(this, changed);
}

void CColorEditCore::TellLoaded()
{
    if (m_pDoc)
        m_pDoc->TextLoaded(this);
    // A document tells its watchers, this core among them; a core without
    // one (or the document's own, which no window shows) follows here.
    if (!m_pDoc || !m_pDoc->Watches(this))
        ShowLoaded();
}

void CColorEditCore::ShowLoaded()
{
    m_nTopLine = 0;
    m_nTopOffset = 0;
    m_nCaretLine = 0;
    MarkTopKnown();
    Host().TextLoaded();
}

void CColorEditCore::TellFormChanged()
{
    if (m_pDoc)
        m_pDoc->FormChanged();
}

void CColorEditCore::TellRowsMoving()
{
    if (m_pDoc)
        m_pDoc->RowsMoving(PlainPos(0), this);
}

void CColorEditCore::TellRowsMoved()
{
    if (m_pDoc)
        m_pDoc->RowsMoved(PlainPos(0), this);
}

void CColorEditCore::WrittenInPlace(int start, int end)
{
    if (end > start)
        TellChange(PlainOffset(start), PlainOffset(end) - PlainOffset(start), PlainOffset(end) - PlainOffset(start), 0);
}

void CColorEditCore::AttachDocument(CTextDocument* document, bool watch)
{
    AttachState(document ? &document->State() : nullptr);
    m_pDoc = document;
    if (m_pDoc && watch)
        m_pDoc->AddWatcher(this);
}

void CColorEditCore::AttachState(CTextState* state)
{
    if (m_pDoc)
        m_pDoc->RemoveWatcher(this);
    m_pDoc = nullptr;
    m_pState = state ? state : &m_ownState;
    m_nTopLine = 0;
    m_nTopOffset = 0;
    m_nCaretLine = 0;
    MarkTopKnown();
}

void CColorEditCore::SetHost(CColorEditHost* host)
{
    m_pHost = host ? host : &m_defaultHost;
}

// Moves the text into buffers of the given capacity. Either the buffers are
// replaced or, when memory runs out, nothing changes.
bool CColorEditCore::GrowTo(uint32_t capacity)
{
    CTextState& s = *m_pState;
    if (!s.store.Grow(capacity))
        return false;
    s.capacity = capacity;
    return true;
}

int CColorEditCore::EnsureCapacity(uint32_t additional)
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

int CColorEditCore::AllocBuffers(uint32_t capacity)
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


int CColorEditCore::CountBreaks(int from, int to) const
{
    if (!m_pState->HasBuffers() || to <= from)
        return 0;
    return m_pState->store.CountBreaks(from, to, m_pState->wrapWidth != 0);
}

bool CColorEditCore::PlanEdit(Edit& e, int start, int end, const uint8_t* ins, int insLen,
                              const uint8_t* insAttr, int fillAttr, bool relayoutSuffix)
{
    try {
        return PlanEditRegion(e, start, end, ins, insLen, insAttr, fillAttr, relayoutSuffix);
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return false;
    }
}

bool CColorEditCore::PlanEditRegion(Edit& e, int start, int end, const uint8_t* ins, int insLen,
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

bool CColorEditCore::PlanGrowth(Edit& e)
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

void CColorEditCore::CommitEdit(const Edit& e)
{
    CTextState& s = *m_pState;
    const int oldLength = s.length;
    const uint32_t version = s.version;
    // The cached offset of the first visible line stays valid when the edit
    // lies behind it.
    const bool cacheValid = TopKnown() && e.start >= m_nTopOffset;
    const bool hintValid = m_nHintVersion == version;
    const bool ok = m_pDoc ? m_pDoc->Commit(e, this) : CTextDocument::CommitTo(s, e);
    if (!ok)
        Host().ReportOutOfMemory();
    // A watcher told of the change may have read this window's places
    // anew already; those known from before the edit move with it.
    if (cacheValid && m_nTopVersion == version)
        MarkTopKnown();
    // The last looked-up line stays known in front of the edit and moves
    // with the text behind it.
    if (hintValid && m_nHintVersion == version) {
        if (m_nHintOffset <= e.start) {
            m_nHintVersion = s.version;
        } else if (m_nHintOffset >= e.regionEnd) {
            m_nHintOffset += e.newLength - oldLength;
            m_nHintLine += e.addedBreaks - e.removedBreaks;
            m_nHintVersion = s.version;
        }
    }
}

// ---------------------------------------------------------------------------

int CColorEditCore::ExpandTabs(uint8_t* text, int length) const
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

int CColorEditCore::InsertText(const uint8_t* text, int& length, const uint8_t* attr, int flags,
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
        const bool blanks = m_bExpandTabs && !(flags & kInsertTabsStay);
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

void CColorEditCore::ReplaceSel(const char* text, bool undoable, bool moveCaret)
{
    CTextState& s = *m_pState;
    int len = text ? static_cast<int>(std::strlen(text)) : 0;
    if (len == 0) {
        if (s.selEnd > s.selStart)
            DeleteText(true, undoable, 0);
        return;
    }
    int start = s.selStart;
    int oldEnd = s.selEnd;
    uint32_t version = s.version;
    InsertText(reinterpret_cast<const uint8_t*>(text), len, nullptr,
               undoable ? (kInsertExpandTabs | kInsertRecordUndo) : kInsertExpandTabs);
    if (s.version == version)
        return; // refused, or out of memory
    if (moveCaret) {
        s.selStart = s.selEnd = InsertedEnd();
        m_nCaretLine = LineFromOffset(s.selStart);
        // A caret pushed below the window brings its line to the middle.
        if (m_nVisibleLines > 0 && m_nCaretLine >= m_nTopLine + m_nVisibleLines) {
            SetTopLine(m_nCaretLine - m_nVisibleLines / 2);
            Host().ViewScrolled();
        }
        Host().SelectionSet(start, oldEnd, true, true);
    }
    Host().TextChanged(start);
}

int CColorEditCore::PasteText(const std::string& text, bool overwrite, bool keepSelected)
{
    CTextState& s = *m_pState;
    int length = static_cast<int>(text.size());
    if (length == 0)
        return 0;
    // Overwriting counts characters of the text, not its layout bytes.
    if (overwrite)
        s.selEnd = std::max(s.selStart, OffsetBehindPlain(PlainOffset(s.selStart) + length));
    InsertStatus status;
    InsertText(reinterpret_cast<const uint8_t*>(text.data()), length, nullptr,
               kInsertExpandTabs | kInsertRecordUndo | kInsertKeepCaret, &status);
    if (status != kInsertDone)
        return 0;
    s.selStart = keepSelected ? InsertedStart() : InsertedEnd();
    s.selEnd = InsertedEnd();
    return 1;
}

int CColorEditCore::AppendLine(const char* text, int attr, bool redraw, bool continuation, bool newLine)
{
    CTextState& s = *m_pState;
    size_t textLen = text ? std::strlen(text) : 0;
    if (textLen > static_cast<size_t>(kAppendLineLimit)) {
        if (redraw)
            Host().TextChanged(-1);
        return 0;
    }
    // The line image: a CR (new line) or a soft break (continuation) unless
    // the text is empty, then the text without line feeds and CRs, its tabs
    // with their fill bytes.
    std::vector<uint8_t>& image = m_lineImage;
    bool breakPrefix = false;
    try {
        image.clear();
        if (s.lineCount != 0) {
            if (continuation) {
                image.push_back(kSoftBreak);
                breakPrefix = s.wrapWidth != 0;
            } else if (newLine) {
                image.push_back(kCarriageReturn);
                breakPrefix = true;
            }
        }
        size_t prefix = image.size();
        int tabs = 0;
        for (size_t i = 0; i < textLen; ++i) {
            uint8_t b = static_cast<uint8_t>(text[i]);
            if (b != kLineFeed && b != kCarriageReturn)
                image.push_back(b);
            tabs += b == kTab;
        }
        if (tabs) {
            int textPart = static_cast<int>(image.size() - prefix);
            int tw = TabWidth();
            image.resize(image.size() + static_cast<size_t>(tabs) * static_cast<size_t>(tw));
            image.resize(prefix + static_cast<size_t>(ExpandTabs(image.data() + prefix, textPart)));
        }
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return 0;
    }
    if (!EnsureCapacity(static_cast<uint32_t>(image.size()) + 1))
        return 0;
    if (!image.empty()) {
        // Appending at the end of the contiguous text: a whole load appends
        // line by line without moving anything.
        uint8_t* t = s.Text();
        uint8_t* a = s.Attr();
        std::memcpy(t + s.length, image.data(), image.size());
        std::memset(a + s.length, attr, image.size());
        t[s.length + static_cast<int>(image.size())] = 0;
        a[s.length + static_cast<int>(image.size())] = 0;
        s.store.FlatWritten(s.length + static_cast<int>(image.size()));
    }
    bool wasEmpty = s.lineCount == 0;
    s.length += static_cast<int>(image.size());
    if (wasEmpty || breakPrefix)
        ++s.lineCount;
    ++s.version;
    TellReplaced();
    if (redraw)
        Host().TextChanged(-1);
    return 1;
}

int CColorEditCore::AppendLineString(const std::string& text, int attr, bool redraw, bool continuation)
{
    return AppendLine(text.c_str(), attr, redraw, continuation, true);
}

int CColorEditCore::SetText(const char* text)
{
    CTextState& s = *m_pState;
    size_t len = text ? std::strlen(text) : 0;
    if (len >= 0x7FFE0000u) {
        Host().ReportOutOfMemory();
        return 0;
    }
    uint32_t capacity = static_cast<uint32_t>((len / kCapacityStep + 1) * kCapacityStep);
    if (capacity != s.capacity || !s.HasBuffers()) {
        if (!s.store.Reset(capacity)) {
            Host().ReportOutOfMemory();
            return 0;
        }
        s.capacity = capacity;
    } else {
        std::memset(s.Attr(), 0, static_cast<size_t>(s.capacity) + kSpareBytes);
        std::memset(s.Text(), 0, static_cast<size_t>(s.capacity) + kSpareBytes);
    }
    if (len)
        std::memcpy(s.Text(), text, len);
    s.store.FlatWritten(static_cast<int>(len));
    s.length = static_cast<int>(len);
    s.selStart = s.selEnd = s.length;
    s.lineCount = 1;
    s.layoutDebt.Clear();
    ++s.version;
    // Tabs get their fill bytes (and long lines their soft breaks) as the
    // text model wants them.
    RebuildText(TabWidth(), s.wrapWidth, s.wrapOnWords != 0, s.wrapWidth != 0);
    s.selStart = s.selEnd = s.length;
    s.lineCount = 1 + static_cast<uint32_t>(CountBreaks(0, s.length));
    if (static_cast<int>(s.lineCount) > m_nVisibleLines)
        m_nTopLine = static_cast<int>(s.lineCount) - m_nVisibleLines / 3;
    else
        m_nTopLine = 0;
    if (m_nTopLine >= static_cast<int>(s.lineCount))
        m_nTopLine = static_cast<int>(s.lineCount) - 1;
    m_nTopOffset = std::max(0, GetLineOffset(m_nTopLine));
    MarkTopKnown();
    m_nCaretLine = static_cast<int>(s.lineCount) - 1;
    // A text set anew is no edit of a file's text.
    TellReplaced(false);
    Host().ViewScrolled();
    Host().TextChanged(-1);
    return 1;
}

void CColorEditCore::ClearText()
{
    CTextState& s = *m_pState;
    if (s.HasBuffers())
        s.store.Clear();
    Emptied();
}

void CColorEditCore::Emptied()
{
    CTextState& s = *m_pState;
    m_nTopLine = 0;
    m_nTopOffset = 0;
    s.lineCount = 0;
    s.length = 0;
    s.readOnly = 0;
    s.columnMode = 0;
    s.columnRect.SetEmpty();
    s.selStart = s.selEnd = 0;
    s.layoutDebt.Clear();
    m_nCaretLine = 0;
    ++s.version;
    TellReplaced(false);
    MarkTopKnown();
    Host().TextCleared();
    Host().TextChanged(-1);
}

// ---------------------------------------------------------------------------
// Line access.

int CColorEditCore::LayoutColumn(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    int i = std::max(0, std::min(offset, s.length));
    int ls = i;
    while (ls > 0 && !IsLineBreak(s.At(ls - 1)))
        --ls;
    return i - ls;
}

int CColorEditCore::TabStopColumn(int offset) const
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

int CColorEditCore::GetLineEnd(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    int i = std::max(0, std::min(offset, s.length));
    while (i < s.length && !IsLineBreak(s.At(i)))
        ++i;
    return i;
}

int CColorEditCore::GetLine(int line, char* buffer, int size, uint8_t* attrBuffer) const
{
    const CTextState& s = *m_pState;
    if (line < 0 || line >= static_cast<int>(s.lineCount) || !s.HasBuffers())
        return -1;
    int start = GetLineOffset(line);
    if (start < 0)
        return -1;
    int end = GetLineEnd(start);
    int len = end - start;
    if (!buffer || len + 1 > size)
        return 0;
    s.store.CopyOut(start, end, reinterpret_cast<uint8_t*>(buffer), attrBuffer);
    buffer[len] = 0;
    return len;
}

int CColorEditCore::GetLineAtOffset(int offset, char* buffer, int size) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    offset = std::max(0, std::min(offset, s.length));
    int start = offset;
    while (start > 0 && !IsLineBreak(s.At(start - 1)))
        --start;
    int end = GetLineEnd(offset);
    int len = end - start;
    if (!buffer || len + 1 > size)
        return 0;
    s.store.CopyOut(start, end, reinterpret_cast<uint8_t*>(buffer), nullptr);
    buffer[len] = 0;
    return len;
}

int CColorEditCore::GetCharColor(int offset) const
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
