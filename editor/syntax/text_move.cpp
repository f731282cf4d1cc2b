// The selected text moved or copied to a drop point.
#include "editor/syntax/text_move.h"

#include <algorithm>
#include <string>

int MoveSelection(CColorEditCore& core, int drop, bool copy)
{
    CTextState& s = core.State();
    const int start = s.selStart, end = s.selEnd;
    if (end <= start)
        return -1;
    // The selected bytes without tab fill and soft breaks: the insertion
    // lays tabs and wrapping out anew at the drop point.
    std::string text;
    text.reserve(static_cast<size_t>(end - start));
    for (int i = start; i < end; ++i) {
        const uint8_t b = s.At(i);
        if (b != kFillByte && b != kSoftBreak)
            text += static_cast<char>(b);
    }
    drop = std::max(0, std::min(drop, s.length));
    core.BeginUndoStep();
    if (!copy) {
        if (core.DeleteText(true, true, 0) < 0) {
            core.EndUndoStep();
            return -1;
        }
        if (drop >= end)
            drop = std::max(0, drop - (end - start));
        else if (drop > start)
            drop = start;
    }
    s.selStart = s.selEnd = drop;
    int length = static_cast<int>(text.size());
    InsertStatus status;
    core.InsertText(reinterpret_cast<const uint8_t*>(text.data()), length, nullptr,
                    kInsertExpandTabs | kInsertRecordUndo, &status);
    core.EndUndoStep();
    if (status != kInsertDone) {
        // Nothing may be lost: the deletion goes back.
        if (!copy)
            core.Undo();
        s.selStart = std::min(start, s.length);
        s.selEnd = std::min(end, s.length);
        return -1;
    }
    s.selStart = drop;
    s.selEnd = std::min(drop + length, s.length);
    return std::min(drop, start);
}
