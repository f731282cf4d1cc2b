// The selected text moved or copied to a drop point. The drop point is
// kept as a plain position: deleting the selection lays the rest of its
// line out anew (a tab behind it takes other fill, a wrap other breaks),
// so an offset behind the selection does not simply move back by its
// length.
#include "editor/syntax/text_move.h"

#include <algorithm>
#include <string>

#include "editor/syntax/plain_edits.h"

int MoveSelection(CColorEditCore& core, int drop, bool copy)
{
    CTextState& s = core.State();
    const int start = s.selStart, end = s.selEnd;
    if (end <= start)
        return -1;
    // The insertion lays tabs and wrapping out anew at the drop point.
    const std::string text = PlainRange(core, start, end);
    const int plainStart = core.PlainAt(start).Value(), plainEnd = core.PlainAt(end).Value();
    int plainDrop = core.PlainAt(std::max(0, std::min(drop, s.length))).Value();
    core.BeginUndoStep();
    if (!copy) {
        if (core.DeleteText(true, true, 0) < 0) {
            core.EndUndoStep();
            return -1;
        }
        if (plainDrop >= plainEnd)
            plainDrop -= plainEnd - plainStart;
        else if (plainDrop > plainStart)
            plainDrop = plainStart;
    }
    SelectPlain(core, plainDrop, plainDrop);
    int from = -1, to = -1;
    const bool done = InsertAtCaret(core, text, kInsertExpandTabs | kInsertRecordUndo, &from, &to);
    core.EndUndoStep();
    if (!done) {
        // Nothing may be lost: the deletion goes back.
        if (!copy)
            core.Undo();
        SelectPlain(core, plainStart, plainEnd);
        return -1;
    }
    SelectPlain(core, from, to);
    return core.FileLineStart(core.FileLineAt(core.OffsetAt(PlainPos(std::min(from, plainStart)))));
}
