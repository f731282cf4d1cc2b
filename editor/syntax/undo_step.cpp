/*
 * Snapshots the text, attributes and marks when built and switches off the core's undo recording
 * while the command edits. End then restores recording and compares the text before and after by
 * their common start and end. It records only the changed middle, as one step made of a deletion
 * and an insertion. End runs once, explicitly or from the destructor.
 */
#include "editor/syntax/undo_step.h"

#include "editor/editctl/undo_record.h"

CSingleUndoStep::CSingleUndoStep(CColorEditCore& core) : core_(core)
{
    undo_ = core_.State().undo;
    const uint8_t* text = core_.GetTextBuffer();
    if (undo_ && text) {
        const int length = core_.GetTextLength();
        text_.assign(text, text + length);
        attr_.assign(core_.GetAttrBuffer(), core_.GetAttrBuffer() + length);
        marks_ = core_.State().anchors.All();
    }
    // Recording is switched off even without a snapshot, and End sets undo back to the value it
    // had before.
    core_.State().undo = nullptr;
}

CSingleUndoStep::~CSingleUndoStep() { End(); }

void CSingleUndoStep::End()
{
    if (ended_)
        return;
    ended_ = true;
    core_.State().undo = undo_;
    const uint8_t* now = core_.GetTextBuffer();
    if (!undo_)
        return;
    const int oldLength = static_cast<int>(text_.size());
    const int newLength = now ? core_.GetTextLength() : 0;
    // Example: old "abcXdef", new "abcYZdef" give head 3 and tail 3, so old [3,4) is recorded as
    // deleted and new [3,5) as inserted.
    int head = 0;
    while (head < oldLength && head < newLength && text_[static_cast<size_t>(head)] == now[head])
        ++head;
    int tail = 0;
    // tail is bounded by both lengths minus head, so the shared end never overlaps the shared
    // start when one text contains the other.
    while (tail < oldLength - head && tail < newLength - head &&
           text_[static_cast<size_t>(oldLength - 1 - tail)] == now[newLength - 1 - tail])
        ++tail;
    const int oldEnd = oldLength - tail, newEnd = newLength - tail;
    if (oldEnd == head && newEnd == head)
        return;
    core_.BeginUndoStep();
    // The deletion record carries the old bytes, attributes and marks from the snapshot, and it
    // comes before the insertion record within the step.
    if (oldEnd > head)
        core_.RecordUndo(kUndoDeletedRange, head, oldEnd, text_.data() + head, attr_.data() + head, &marks_);
    if (newEnd > head)
        core_.RecordUndo(kUndoInserted, head, newEnd, 0, 0);
    core_.EndUndoStep();
}
