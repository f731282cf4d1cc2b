// The changes of a command that edits many places of a text, planned in
// plain positions (the text without tab fill and soft breaks) before any is
// made. Made last first, each change leaves the places of those before it
// where they were, however the text is laid out again in between; and the
// caret and selection are carried over by the same plan.
#pragma once

#include <string>
#include <vector>

#include "editor/editctl/edit_core.h"

struct PlainEdit {
    int at = 0;         // plain position in the text before the command
    int remove = 0;     // plain characters taken out from at
    std::string insert; // put in at (tabs without fill: they are laid out)
};

class CPlainEdits {
public:
    // Changes may come in any order; they must not overlap.
    void Add(int at, int remove, const std::string& insert);
    bool Empty() const { return edits_.empty(); }
    const std::vector<PlainEdit>& Edits() const { return edits_; }
    // Where a plain position of the text before lies after the changes: a
    // position inside a removed stretch goes to its start; text put in
    // right at the position stands behind it, or in front of it with
    // behind set.
    int Map(int plain, bool behind) const;
    // Makes the changes, last first, as one undo step. False when nothing
    // changed (no changes, a read-only text, or the first change refused).
    bool Apply(CColorEditCore& core) const;

private:
    std::vector<PlainEdit> edits_; // by position
};

// The plain text of [from, to) (offsets): no tab fill, no soft breaks.
std::string PlainRange(const CColorEditCore& core, int from, int to);
// The text of the file: its lines and line ends, without tab fill and soft
// breaks.
std::string PlainText(const CColorEditCore& core);
// Sets the selection to plain positions (caret at start, anchor at end).
void SelectPlain(CColorEditCore& core, int start, int end);
// Puts text in at the caret, replacing the selection (flags kInsert...),
// and puts the caret behind it in the text as it is laid out afterwards:
// an edit can wrap the lines around it anew, so the old offset plus the
// inserted length does not name that place. The plain positions where the
// text went in and where it ends (-1 each when refused).
bool InsertAtCaret(CColorEditCore& core, const std::string& text, int flags, int* plainFrom = nullptr,
                   int* plainTo = nullptr);
