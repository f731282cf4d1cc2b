// Recording and undoing edits. There is no redo: undoing writes no records.
#include "editor/editctl/text_editing.h"

#include "editor/editctl/text_document.h"

#include <vector>

#include <algorithm>

// Records hold positions of the plain text (without tab fill and soft
// breaks) and plain copies, so that a new layout of the text between an
// edit and its undo (another tab width or wrap column, a re-wrap) moves
// nothing they point at. The public recorders take offsets of the text as
// it is when they are called.
// The plain bytes of laid-out text and their attributes (0 without any).
static void plain_copy(const uint8_t* text, const uint8_t* attr, size_t n, std::vector<uint8_t>& plain,
                       std::vector<uint8_t>& plainAttr)
{
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == kFillByte || text[i] == kSoftBreak)
            continue;
        plain.push_back(text[i]);
        plainAttr.push_back(attr ? attr[i] : 0);
    }
}

void CTextEditing::RecordPlain(int type, int start, int end, uint8_t byte, uint8_t attr)
{
    CUndoList* list = m_pState->undo;
    if (!list)
        return;
    CUndoRecord& r = list->TakeForRecording();
    JoinUndoStep(r);
    r.type = type;
    r.start = start;
    r.end = end;
    if (type != kUndoInserted) {
        r.byte = byte;
        r.byteAttr = attr;
    }
    if (type == kUndoDeletedForward || type == kUndoDeletedBackward)
        KeepMarks(r, start, end, nullptr);
}

void CTextEditing::RecordUndo(int type, int start, int end, int byte, int attr)
{
    int plainStart = PlainOffset(start);
    int plainEnd = end == start ? plainStart : PlainOffset(end);
    RecordPlain(type, plainStart, plainEnd, static_cast<uint8_t>(byte), static_cast<uint8_t>(attr));
}

void CTextEditing::RecordRemovedRange(int start, int end)
{
    const CTextState& s = *m_pState;
    if (!s.undo || end <= start)
        return;
    std::vector<uint8_t> text(static_cast<size_t>(end - start)), attr(text.size());
    s.store.CopyOut(start, end, text.data(), attr.data());
    RecordUndo(kUndoDeletedRange, start, end, text.data(), attr.data());
}

void CTextEditing::RecordUndo(int type, int start, int end, const uint8_t* text, const uint8_t* attr,
                                const std::vector<std::pair<int, int>>* marksBefore)
{
    CUndoList* list = m_pState->undo;
    if (!list)
        return;
    if (type != kUndoDeletedRange && type != kUndoReplaced) {
        RecordUndo(type, start, end, text ? text[0] : 0, attr ? attr[0] : 0);
        return;
    }
    // The plain copy: the layout is made again where the text comes back.
    std::vector<uint8_t> plain, plainAttr;
    plain_copy(text, attr, static_cast<size_t>(end - start), plain, plainAttr);
    int plainStart = PlainOffset(start);
    int plainEnd = type == kUndoReplaced ? PlainOffset(end) : plainStart + static_cast<int>(plain.size());
    if (type == kUndoDeletedRange && plain.empty())
        return; // only layout went
    StorePlainCopy(type, plainStart, plainEnd, plain, plainAttr, marksBefore);
}

void CTextEditing::KeepMarks(CUndoRecord& r, int from, int to,
                               const std::vector<std::pair<int, int>>* marksBefore) const
{
    if (!marksBefore) {
        for (const auto& m : m_pState->anchors.Within(from, to))
            r.marks.emplace_back(m.first, m.second);
        return;
    }
    for (const auto& m : *marksBefore)
        if (m.second >= from && m.second < to)
            r.marks.emplace_back(m.first, m.second - from);
}

void CTextEditing::StorePlainCopy(int type, int plainStart, int plainEnd, const std::vector<uint8_t>& plain,
                                    const std::vector<uint8_t>& plainAttr,
                                    const std::vector<std::pair<int, int>>* marksBefore)
{
    CUndoRecord& r = m_pState->undo->TakeForRecording();
    JoinUndoStep(r);
    r.type = type;
    r.start = plainStart;
    r.end = plainEnd;
    KeepMarks(r, plainStart, plainStart + static_cast<int>(plain.size()), marksBefore);
    if (!r.SetText(plain.data(), plainAttr.data(), static_cast<int>(plain.size()))) {
        // A step that cannot be kept is dropped rather than kept half.
        if (!r.withOlder)
            m_bUndoStepStarted = false;
        m_pState->undo->DropHead();
        Host().ReportOutOfMemory();
    }
}

void CTextEditing::JoinUndoStep(CUndoRecord& r)
{
    if (m_nUndoStepDepth <= 0)
        return;
    r.withOlder = m_bUndoStepStarted;
    m_bUndoStepStarted = true;
    ++m_nUndoStepRecords;
}

void CTextEditing::BeginUndoStep()
{
    if (m_nUndoStepDepth++ == 0) {
        m_bUndoStepStarted = false;
        m_nUndoStepRecords = 0;
    }
}

void CTextEditing::EndUndoStep()
{
    if (m_nUndoStepDepth <= 0 || --m_nUndoStepDepth > 0)
        return;
    // A step of more records than the pool holds overwrote its own first
    // ones: undone, it would give back part of the edit and stop there.
    // The pool holds nothing but this step then, and it goes whole.
    CUndoList* list = m_pState->undo;
    if (list && m_nUndoStepRecords > list->Size())
        list->EmptyAll();
    m_nUndoStepRecords = 0;
}

void CTextEditing::RecordReplacedPlain(int plainStart, int plainEnd, const std::vector<uint8_t>& old,
                                         const std::vector<uint8_t>& oldAttr,
                                         const std::vector<std::pair<int, int>>* marksBefore)
{
    if (!m_pState->undo)
        return;
    std::vector<uint8_t> plain, plainAttr;
    plain_copy(old.data(), oldAttr.size() >= old.size() ? oldAttr.data() : nullptr, old.size(), plain, plainAttr);
    StorePlainCopy(kUndoReplaced, plainStart, plainEnd, plain, plainAttr, marksBefore);
}

bool CTextEditing::CanUndo() const
{
    CUndoList* list = m_pState->undo;
    return list && list->Head().type != kUndoEmpty;
}

void CTextEditing::EmptyUndoBuffer()
{
    if (m_pState->undo)
        m_pState->undo->EmptyAll();
    if (m_pDoc)
        m_pDoc->HistoryEmptied();
}

void CTextEditing::MarkTextSaved(bool loaded)
{
    if (m_pDoc)
        m_pDoc->MarkSaved(loaded);
}

int CTextEditing::Undo()
{
    CTextState& s = *m_pState;
    CUndoList* list = s.undo;
    if (!list)
        return 0;
    CUndoRecord& r = list->Head();
    if (r.type == kUndoEmpty) {
        if (s.selStart != s.selEnd) {
            int oldStart = s.selStart, oldEnd = s.selEnd;
            s.selStart = s.selEnd;
            Host().SelectionSet(oldStart, oldEnd, false, true);
            Host().SelectionChanged();
        }
        return 0;
    }
    if (s.readOnly)
        return 0;

    // Plain positions to offsets of the text as it is laid out now.
    const int start = OffsetOfPlain(r.start);
    if (m_pDoc)
        m_pDoc->UndoStarted();
    s.anchors.SetUndoing(true);
    switch (r.type) {
    case kUndoTyped: {
        // The plain byte before the record's position goes, with its fill.
        const int at = OffsetOfPlain(r.start - 1);
        s.selStart = s.selEnd = at;
        ScrollToOffset(at);
        if (at < s.length)
            DeleteText(true, false, 0);
        s.selEnd = s.selStart;
        break;
    }
    case kUndoOverwritten: {
        // The old byte back in its place, with its colour.
        const int at = OffsetOfPlain(r.start - 1);
        ScrollToOffset(at);
        if (at < s.length) {
            s.selStart = s.selEnd = at;
            int plain = r.start - 1;
            PutByte(at, r.byte, r.byteAttr);
            s.selStart = s.selEnd = OffsetOfPlain(plain);
        }
        break;
    }
    case kUndoDeletedForward:
    case kUndoDeletedBackward:
        s.selStart = s.selEnd = start;
        ScrollToOffset(start);
        InsertRestoredByte(r.byte, r.byteAttr);
        if (r.type == kUndoDeletedForward)
            s.selStart = s.selEnd = OffsetOfPlain(r.start);
        else
            s.selStart = s.selEnd = OffsetOfPlain(r.start + 1);
        break;
    case kUndoInserted: {
        const int end = OffsetOfPlain(r.end);
        s.selStart = start;
        s.selEnd = end;
        if (end > start)
            DeleteText(true, false, 0);
        s.selEnd = s.selStart;
        break;
    }
    case kUndoDeletedRange:
    case kUndoReplaced: {
        s.selStart = start;
        s.selEnd = r.type == kUndoReplaced ? OffsetOfPlain(r.end) : start;
        s.columnRect.SetEmpty();
        s.columnMode = 0;
        int len = 0;
        while (r.copyText && r.copyText[len])
            ++len;
        // Tabs come back as tabs, laid out for where they are now.
        InsertText(r.copyText, len, r.copyAttr, kInsertExpandTabs | kInsertTabsStay);
        s.selStart = s.selEnd = OffsetOfPlain(r.start);
        break;
    }
    case kUndoLineEndsMade: {
        // The CRs a save made become soft breaks again. In the layout they
        // were made in, each stands where the wrap puts a soft break: it
        // turns back in place. Laid out otherwise since, each goes as a
        // character and the wrap makes its breaks anew.
        const bool sameLayout = r.wrapWidth == s.wrapWidth && r.wrapOnWords == s.wrapOnWords &&
                                r.tabWidth == s.tabWidth && !s.wrapForLength;
        const auto marks = MarkOffsets(s);
        // Turned in place, the CRs are told as one change: the plain range
        // from the first to the last lost them, and what lies in front of
        // it stays as it was for everything that follows the text.
        int first = -1, last = -1, turned = 0;
        for (size_t k = r.lineEnds.size(); k-- > 0;) {
            const int at = OffsetOfPlain(r.lineEnds[k]);
            if (at >= s.length || s.At(at) != kCarriageReturn)
                continue;
            if (sameLayout) {
                const int plain = PlainOffset(at);
                if (last < 0)
                    last = plain;
                first = plain;
                ++turned;
                s.store.SetAt(at, kSoftBreak);
                SetMarksAtOffsets(s, marks);
            } else {
                s.selStart = s.selEnd = at;
                DeleteText(true, false, 0);
            }
        }
        if (turned > 0) {
            ++s.version;
            TellChange(first, last + 1 - first, last + 1 - first - turned, -turned);
        }
        // Behind the first soft break again, where its character is shown.
        s.selStart = s.selEnd = OffsetOfPlain(r.start);
        ScrollToOffset(s.selStart);
        break;
    }
    default:
        break;
    }
    s.anchors.SetUndoing(false);
    // The marks that stood in the text put back stand on it again.
    for (const auto& m : r.marks)
        if (s.anchors.At(m.first) >= 0)
            s.anchors.Set(m.first, r.start + m.second);
    CaretMoved();
    Host().TextChanged(FirstShownOffset());
    Host().Recolour(0);
    Host().SelectionChanged();
    const bool withOlder = r.withOlder;
    list->DropHead();
    // The older records of the same step go back too.
    if (withOlder && list->Head().type != kUndoEmpty)
        Undo();
    // Back at the text as it was loaded or saved: not modified any more.
    if (m_pDoc)
        m_pDoc->UndoEnded();
    return 1;
}
