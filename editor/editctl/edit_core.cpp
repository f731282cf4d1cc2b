// The window's own side of the editing core: attaching to a document and
// hearing its changes, the places a window keeps known across an edit, the
// caret-level edits (replacing the selection and moving the caret, pasting,
// overwrite typing), appending lines, and the rows a window shows laid out.
// How the text itself changes is CTextEditing's (text_editing.h).
#include "editor/editctl/edit_core.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "editor/editctl/break_count.h"
#include "editor/editctl/color_table.h"
#include "editor/editctl/text_range.h"
#include "editor/editctl/wrap_rule.h"

static bool keeps_its_place(uint8_t b)
{
    return b == kCarriageReturn || b == kSoftBreak || b == kTab || b == kFillByte;
}

// The end of a row before a soft break and the start of the next row are
// one place of the file: the file's character there is the one behind the
// break.
static int file_character_at(const CTextState& s, int caret)
{
    while (caret < s.length && s.At(caret) == kSoftBreak)
        ++caret;
    return caret;
}

CColorEditCore::CColorEditCore() : m_pColorTable(m_ownColors.entries)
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
    if (event.by == static_cast<const CTextEditing*>(this) && !event.loaded)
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
        if (event.loaded) {
            ShowLoaded();
        } else {
            // A new layout made elsewhere (the document's tab width or
            // wrap) moved the caret's character: the window places the
            // caret on it again, where it stands now.
            Host().SelectionSet(m_pState->selStart, m_pState->selEnd, false, true);
            Host().TextChanged(-1);
        }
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

void CColorEditCore::LoadedHere()
{
    // A document tells its watchers, this core among them; a core without
    // one follows here.
    if (!m_pDoc || !m_pDoc->Watches(this))
        ShowLoaded();
}

void CColorEditCore::ShowLoaded()
{
    ShownFromStart();
    Host().TextLoaded();
}

void CColorEditCore::ShownFromStart()
{
    m_nTopLine = 0;
    m_nTopOffset = 0;
    m_nCaretLine = 0;
    MarkTopKnown();
}

void CColorEditCore::AttachDocument(CTextDocument* document)
{
    AttachState(document ? &document->State() : nullptr);
    m_pDoc = document;
    if (m_pDoc)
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

CTextEditing::KeptPlaces CColorEditCore::PlacesBefore(const TextSplice* e)
{
    KeptPlaces kept;
    // The cached offset of the first visible line stays valid when the edit
    // lies behind it (bytes written in place move no line).
    kept.top = TopKnown() && (!e || e->start >= m_nTopOffset);
    kept.hint = m_nHintVersion == m_pState->version;
    return kept;
}

void CColorEditCore::PlacesAfter(const TextSplice* e, KeptPlaces kept, int oldLength, uint32_t version)
{
    const CTextState& s = *m_pState;
    // A watcher told of the change may have read this window's places
    // anew already; those known from before the edit move with it.
    if (kept.top && m_nTopVersion == version)
        MarkTopKnown();
    // The last looked-up line stays known in front of the edit and moves
    // with the text behind it.
    if (kept.hint && m_nHintVersion == version) {
        if (!e || m_nHintOffset <= e->start) {
            m_nHintVersion = s.version;
        } else if (m_nHintOffset >= e->regionEnd) {
            m_nHintOffset += e->newLength - oldLength;
            m_nHintLine += e->addedBreaks - e->removedBreaks;
            m_nHintVersion = s.version;
        }
    }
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

int CColorEditCore::GetLine(int line, char* buffer, int size, uint8_t* attrBuffer) const
{
    const CTextState& s = *m_pState;
    if (line < 0 || line >= static_cast<int>(s.lineCount) || !s.HasBuffers())
        return -1;
    int start = GetLineOffset(line);
    if (start < 0)
        return -1;
    return CopyRow(start, GetLineEnd(start), buffer, size, attrBuffer);
}

int CColorEditCore::CopyRow(int start, int end, char* buffer, int size, uint8_t* attrBuffer) const
{
    const int len = end - start;
    if (!buffer || len + 1 > size)
        return 0;
    m_pState->store.CopyOut(start, end, reinterpret_cast<uint8_t*>(buffer), attrBuffer);
    buffer[len] = 0;
    return len;
}

int CColorEditCore::GetLineAtOffset(int offset, char* buffer, int size) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    return CopyRow(RowStartOf(offset), GetLineEnd(offset), buffer, size, nullptr);
}

void CColorEditCore::LinesRemovedAt(int a)
{
    int line = LineFromOffset(a);
    if (line + m_nVisibleLines < m_nTopLine) {
        m_nTopLine = line;
        m_nCaretLine = line;
        m_nTopOffset = GetLineStart(a);
        MarkTopKnown();
        Host().ViewScrolled();
    }
}

int CColorEditCore::OverwriteChar(int c)
{
    CTextState& s = *m_pState;
    uint8_t ch = static_cast<uint8_t>(c);
    int caret = s.selStart;
    if (s.selEnd == caret && s.HasBuffers())
        caret = file_character_at(s, caret);
    if (s.selEnd > caret || caret >= s.length || !s.HasBuffers() || keeps_its_place(s.At(caret)) ||
        ch == kTab || ch == kCarriageReturn) {
        if (!InsertChar(c, 0, true))
            return 0;
        s.selEnd = s.selStart;
        return 1;
    }
    if (s.readOnly || (s.columnMode && !s.columnRect.IsEmpty()))
        return 0;
    if (s.At(caret) != ch) {
        int plain = PlainOffset(caret);
        OverwriteByte(caret, ch);
        caret = OffsetOfPlain(plain); // the breaks between words may have moved
    }
    s.selStart = s.selEnd = NextPos(caret);
    return 1;
}

int CColorEditCore::OverwriteBackspace()
{
    CTextState& s = *m_pState;
    if (s.readOnly)
        return 0;
    int caret = s.selStart;
    if (s.HasBuffers()) {
        const int at = file_character_at(s, caret);
        if (at < s.length && !keeps_its_place(s.At(at))) {
            int plain = PlainOffset(at);
            OverwriteByte(at, kBlank);
            caret = OffsetOfPlain(plain);
        }
    }
    // A step to the file's character before: over a soft break too, which
    // is no character of the file.
    int before = PrevPos(caret);
    while (before > 0 && s.HasBuffers() && s.At(before) == kSoftBreak)
        before = PrevPos(before);
    s.selStart = s.selEnd = before;
    return 1;
}

CColorEditCore::Shown CColorEditCore::ShownNow()
{
    const CTextState& s = *m_pState;
    RefreshTopOffset();
    Shown shown;
    shown.selStart = s.selStart;
    shown.selEnd = s.selEnd;
    shown.top = m_nTopOffset;
    shown.topPlain = s.store.Plain(m_nTopOffset);
    shown.caretRow = -1;
    if (m_nVisibleLines > 0 && s.selStart >= m_nTopOffset) {
        const int row = LineFromOffset(s.selStart) - m_nTopLine;
        if (row < m_nVisibleLines)
            shown.caretRow = row;
    }
    return shown;
}

void CColorEditCore::LaidOut(int changedFrom, const Shown& before)
{
    CTextState& s = *m_pState;
    if (changedFrom < 0)
        return;
    const int oldTopLine = m_nTopLine;
    if (changedFrom <= before.top) {
        // Rows in front of the window's first row were laid out again: the
        // window keeps showing the text it showed, from the row that now
        // holds its first character.
        const int start = GetLineStart(s.store.FromPlain(before.topPlain));
        m_nTopOffset = start;
        m_nTopLine = CountBreaks(0, start);
        MarkTopKnown();
    }
    m_nCaretLine = LineFromOffset(s.selStart);
    if (before.caretRow >= 0) {
        // Rows laid out between the first row and the caret may take it
        // out of the window: it stays on its last row then.
        const int row = m_nCaretLine - m_nTopLine;
        if (row >= m_nVisibleLines || row < 0) {
            m_nTopLine = row < 0 ? m_nCaretLine : m_nCaretLine - m_nVisibleLines + 1;
            m_nTopOffset = std::max(0, GetLineOffset(m_nTopLine));
            MarkTopKnown();
        }
    }
    if (m_nTopLine != oldTopLine)
        Host().ViewScrolled();
    Host().TextChanged(changedFrom);
}

bool CColorEditCore::LayOutShownRows()
{
    CTextState& s = *m_pState;
    if (s.layoutDebt.Empty())
        return false;
    if (!s.wrapWidth || !s.HasBuffers()) {
        s.layoutDebt.Clear();
        return false;
    }
    RefreshTopOffset();
    if (&s == m_pShownState && s.version == m_nShownVersion && m_nTopOffset == m_nShownTop &&
        m_nVisibleLines == m_nShownRows)
        return true;
    const int w = s.wrapWidth;
    const Shown before = ShownNow();
    const int topPlain = before.topPlain;
    // The page and the rows the window counts behind it, a row more (the
    // caret can step onto it), and a page in front of it: no row holds
    // more than the wrap column's characters, however short the rows stand
    // now.
    const int64_t rows = std::max(0, m_nVisibleLines) + 3;
    const int upTo = static_cast<int>(std::min<int64_t>(INT32_MAX, topPlain + rows * w + 2));
    const int want = static_cast<int>(std::max<int64_t>(0, topPlain - (rows - 2) * w));
    int changedFrom = -1;
    // Line by line: the rows of a line depend on what is owed in front of
    // them in the line, and on nothing in front of the line.
    int found = 0;
    const int wantLine = s.store.CountBreaks(0, s.store.FromPlain(want), false);
    for (int from = wantLine == 0 ? 0 : s.store.Plain(s.store.AfterNthBreak(wantLine, false, &found));;) {
        const int q = s.layoutDebt.FirstFrom(from);
        if (q < 0 || q >= upTo)
            break;
        const int crs = s.store.CountBreaks(0, s.store.FromPlain(q), false);
        const int lineStart = crs == 0 ? 0 : s.store.AfterNthBreak(crs, false, &found);
        const int next = s.store.AfterNthBreak(crs + 1, false, &found);
        const int lineEnd = next < 0 ? s.length : next - 1;
        const int endPlain = s.store.Plain(lineEnd);
        const int lineUpTo = std::min(upTo, endPlain + 1);
        // A line wholly above the window is laid out only where that is
        // cheap; otherwise a key that moves onto it moves over the rows it
        // has, and the paint that follows lays out where it went.
        const bool above = endPlain < topPlain;
        if (!LayOutBareRows(lineStart, lineEnd, std::max(want, s.store.Plain(lineStart)), lineUpTo, changedFrom) &&
            !above)
            PayOwed(s.store.Plain(lineStart), lineUpTo, INT32_MAX, kSettleSlice, changedFrom);
        if (next < 0)
            break;
        from = endPlain + 1;
    }
    LaidOut(changedFrom, before);
    // What moved may have moved the page: only a look that found nothing
    // to do is the last word.
    if (changedFrom < 0) {
        m_pShownState = &s;
        m_nShownVersion = s.version;
        m_nShownTop = m_nTopOffset;
        m_nShownRows = m_nVisibleLines;
    }
    return !s.layoutDebt.Empty();
}

void CColorEditCore::SetTabDisplay(int mode)
{
    if (mode == m_bShowTabs)
        return;
    m_bShowTabs = mode;
    Host().TextChanged(-1);
}
