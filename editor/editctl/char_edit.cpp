// The two one-character primitives: InsertChar puts one character at the
// caret (replacing the selection) and DeleteText removes the selection or one
// character forward or backward. Keys, undo, the clipboard and the syntax
// control all edit through them, so they keep the text model intact: line
// count, tab fill bytes, the attribute buffer and the terminating zero.
#include "editor/editctl/text_editing.h"

#include "editor/editctl/text_document.h"

#include <algorithm>
#include <new>
#include <vector>

#include "editor/editctl/text_range.h"

int CTextEditing::InsertChar(int c, int attr, bool recordUndo)
{
    CTextState& s = *m_pState;
    if (s.readOnly || (s.columnMode && !s.columnRect.IsEmpty()))
        return 0;
    int start = s.selStart, end = s.selEnd < s.selStart ? s.selStart : s.selEnd;
    normalise_range(s, start, end);

    uint8_t ch = static_cast<uint8_t>(c);
    int tw = TabWidth();
    int n = 1;
    std::vector<uint8_t> ins;
    try {
        if (ch == kTab) {
            // As blanks, the tab fills its stop in the file's line; as a
            // tab, its fill follows the display row it stands in.
            n = tw - (m_pState->expandTabs ? TabStopColumn(start) : LayoutColumn(start) % tw);
            ins.assign(static_cast<size_t>(n), m_pState->expandTabs ? kBlank : kFillByte);
            if (!m_pState->expandTabs)
                ins[0] = kTab;
        } else {
            ins.push_back(ch);
        }
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return 0;
    }

    // Grow first: when memory runs out nothing changes and nothing is
    // recorded for an edit that did not happen.
    Edit e;
    if (!PlanEdit(e, start, end, ins.data(), static_cast<int>(ins.size()), nullptr, attr, true))
        return 0;

    if (recordUndo) {
        // Undo holds positions of the plain text (without tab fill and
        // soft breaks), which a new layout does not move.
        int plain = PlainOffset(start);
        if (end > start)
            RecordRemovedRange(start, end);
        if (ch == kTab && m_pState->expandTabs) {
            for (int k = 1; k <= n; ++k)
                RecordPlain(kUndoTyped, plain + k, plain + k, 0, 0);
        } else {
            RecordPlain(kUndoTyped, plain + 1, plain + 1, 0, 0);
        }
    }

    CommitEdit(e);
    s.selStart = start + static_cast<int>(ins.size());
    RelayoutAfterEdit(start, s.selStart);
    s.selStart = behind_soft_breaks(s, s.selStart);
    // The lines in front of the edit stay: its line is known after it too.
    return 1;
}

int CTextEditing::DeleteText(bool forward, bool recordUndo, int notify)
{
    CTextState& s = *m_pState;
    if (s.selEnd < s.selStart || s.readOnly)
        return -1;
    if (s.length == 0 || !s.HasBuffers())
        return -1;
    int caret = std::min(s.selStart, s.length);
    bool empty = s.selEnd == s.selStart;
    if (empty && forward && caret >= s.length)
        return -1;
    if (empty && !forward && caret <= 0)
        return 0; // nothing before the caret: no change, no record, not modified

    int a, b;
    if (!empty) {
        a = s.selStart;
        b = s.selEnd;
        normalise_range(s, a, b);
    } else if (forward) {
        // A key acts on the file's characters: a soft break at the caret is
        // layout, the character behind it goes (the wrap makes the break
        // anew where it belongs).
        a = caret;
        int owner = fill_owner(s, a);
        if (owner >= 0)
            a = owner;
        while (a < s.length && s.At(a) == kSoftBreak && s.wrapWidth)
            ++a;
        if (a >= s.length)
            return -1;
        b = a + 1;
    } else {
        // Likewise backward: the character in front of a soft break goes.
        b = caret;
        while (b > 0 && s.At(b - 1) == kSoftBreak && s.wrapWidth)
            --b;
        if (b <= 0)
            return 0;
        a = b - 1;
        int owner = fill_owner(s, a);
        if (owner >= 0)
            a = owner; // the tab and its fill bytes go together
    }
    if (s.At(a) == kTab)
        b = skip_fill(s, b);
    if (b <= a)
        return -1; // a selection outside the text: nothing to delete, nothing recorded
    // A selection of layout alone (a soft break) holds no character of the
    // file: nothing to delete, not modified.
    if (!empty && s.store.Plain(b) == s.store.Plain(a))
        return 0;

    Edit e;
    if (!PlanEdit(e, a, b, nullptr, 0, nullptr, 0, true))
        return -1;

    if (recordUndo) {
        // A soft break alone is layout: the plain text stays as it was.
        if (!empty && b - a >= 2)
            RecordRemovedRange(a, b);
        else if (s.At(a) == kSoftBreak)
            ;
        else if (!empty || forward)
            RecordPlain(kUndoDeletedForward, PlainOffset(a), PlainOffset(a) + 1, s.At(a), s.AttrAt(a));
        else
            RecordPlain(kUndoDeletedBackward, PlainOffset(a), PlainOffset(a) + 1, s.At(a), s.AttrAt(a));
    }

    uint32_t oldLines = s.lineCount;
    CommitEdit(e);
    s.selStart = a;
    RelayoutAfterEdit(a, a);
    a = s.selStart = behind_soft_breaks(s, s.selStart);
    if (s.lineCount < oldLines)
        LinesRemovedAt(a);
    if (notify)
        Host().Recolour(notify);
    return s.selStart;
}

// Puts back one byte that undo restores; a tab gets its fill bytes again,
// whatever expand tabs says, so the restored text is the text that was.
void CTextEditing::InsertRestoredByte(uint8_t byte, uint8_t attr)
{
    CTextState& s = *m_pState;
    int start = s.selStart, end = start;
    normalise_range(s, start, end);
    std::vector<uint8_t> ins;
    try {
        ins.assign(1, byte);
        if (byte == kTab) {
            int tw = TabWidth();
            int n = tw - LayoutColumn(start) % tw;
            ins.resize(static_cast<size_t>(n), kFillByte);
        }
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return;
    }
    Edit e;
    if (!PlanEdit(e, start, end, ins.data(), static_cast<int>(ins.size()), nullptr, attr, true))
        return;
    CommitEdit(e);
    s.selStart = start + static_cast<int>(ins.size());
    s.selEnd = s.selStart;
    RelayoutAfterEdit(start, s.selStart);
}

// Overwrite typing replaces a byte in place: neither the old nor the new
// byte is a line break or a tab, so lines and tab layout stay as they were.
void CTextEditing::OverwriteByte(int offset, uint8_t byte)
{
    CTextState& s = *m_pState;
    RecordPlain(kUndoOverwritten, PlainOffset(offset) + 1, PlainOffset(offset) + 1, s.At(offset), s.AttrAt(offset));
    PutByte(offset, byte, s.AttrAt(offset));
}

void CTextEditing::PutByte(int offset, uint8_t byte, uint8_t attr)
{
    CTextState& s = *m_pState;
    s.store.SetAt(offset, byte);
    if (s.AttrAt(offset) != attr)
        s.store.SetAttrAt(offset, attr);
    // Lines do not move: what is known about line positions stays known.
    const KeptPlaces kept = PlacesBefore(nullptr);
    const uint32_t version = s.version;
    ++s.version;
    PlacesAfter(nullptr, kept, s.length, version);
    TellChange(PlainOffset(offset), 1, 1, 0);
    // A blank that came or went moves the breaks between words.
    if (s.wrapOnWords) {
        RelayoutAfterEdit(offset, offset + 1);
    }
}

// The plain reader over the text.
CPlainText CTextEditing::Plain() const { return CPlainText(m_pState->store); }

// The one in-place writer that speaks plain positions (case conversion).
bool CTextEditing::OverwritePlain(PlainPos from, const std::string& bytes)
{
    CTextState& s = *m_pState;
    const int n = static_cast<int>(bytes.size());
    if (s.readOnly || !s.HasBuffers() || from.Value() < 0 || n == 0 || from.Value() + n > Plain().Length())
        return false;
    const int start = OffsetOfPlain(from.Value()), end = OffsetBehindPlain(from.Value() + n);
    std::vector<uint8_t> text(static_cast<size_t>(end - start)), attr(static_cast<size_t>(end - start));
    s.store.CopyOut(start, end, text.data(), attr.data());
    RecordUndo(kUndoReplaced, start, end, text.data(), attr.data());
    int k = 0;
    for (int i = start; i < end && k < n; ++i) {
        const uint8_t b = text[static_cast<size_t>(i - start)];
        if (b == kFillByte || b == kSoftBreak)
            continue;
        const uint8_t c = static_cast<uint8_t>(bytes[static_cast<size_t>(k++)]);
        // Tabs and line ends hold the layout up: they stay what they are.
        if (c != b && b != kTab && b != kCarriageReturn && c != kTab && c != kCarriageReturn && c != kFillByte &&
            c != kSoftBreak && c != 0)
            s.store.SetAt(i, c);
    }
    ++s.version;
    TellChange(from.Value(), n, n, 0);
    return true;
}
