// Changes planned in plain positions, made last first as one undo step.
#include "editor/syntax/plain_edits.h"

#include <algorithm>

#include "editor/syntax/undo_step.h"

void CPlainEdits::Add(int at, int remove, const std::string& insert)
{
    // An edit that neither removes nor inserts is dropped, so a caller may add one for every line
    // (a line with no trailing blanks adds remove 0) without making a change.
    if (remove <= 0 && insert.empty())
        return;
    PlainEdit e;
    e.at = at;
    e.remove = std::max(0, remove);
    e.insert = insert;
    // upper_bound keeps edits_ ordered by at; an edit at a position already present goes behind
    // the earlier ones, so Apply, running backwards, makes it first.
    const auto where = std::upper_bound(edits_.begin(), edits_.end(), at,
                                        [](int p, const PlainEdit& x) { return p < x.at; });
    edits_.insert(where, e);
}

int CPlainEdits::Map(int plain, bool behind) const
{
    // shift sums the net length change of every edit wholly in front of plain.
    int shift = 0;
    for (const PlainEdit& e : edits_) {
        const int inserted = static_cast<int>(e.insert.size());
        // Example: edits {at 2, remove 1} and {at 5, insert " "}. Map(5, false) stops at the
        // second edit and returns 5 - 1 = 4; Map(5, true) passes it and returns 5, behind the
        // blank.
        if (e.at > plain || (e.at == plain && !behind && e.remove == 0))
            break;
        // A position inside a removed stretch goes to that stretch's moved start, and past its
        // inserted text with behind.
        if (plain < e.at + e.remove)
            return e.at + shift + (behind ? inserted : 0);
        shift += inserted - e.remove;
    }
    return plain + shift;
}

bool CPlainEdits::Apply(CColorEditCore& core) const
{
    CTextState& s = core.State();
    if (edits_.empty() || s.readOnly || !s.HasBuffers())
        return false;
    bool changed = false;
    CSingleUndoStep step(core);
    // Last first: a change never moves the plain positions in front of it, so every later `at`
    // still names the place it was planned for.
    for (auto e = edits_.rbegin(); e != edits_.rend(); ++e) {
        const int from = core.OffsetAt(PlainPos(e->at));
        const int to = e->remove ? core.OffsetAt(PlainPos(e->at + e->remove)) : from;
        // A deletion whose end converts no further than its start is skipped and does not count as
        // a change.
        if (e->insert.empty() && to <= from)
            continue; // beyond the text's end
        core.SetSel(from, to, false, false);
        if (e->insert.empty()) {
            if (core.DeleteText(true, true, 0) < 0)
                break;
        } else {
            int length = static_cast<int>(e->insert.size());
            InsertStatus status;
            core.InsertText(reinterpret_cast<const uint8_t*>(e->insert.data()), length, nullptr,
                            kInsertExpandTabs | kInsertRecordUndo, &status);
            if (status != kInsertDone)
                break;
        }
        changed = true;
    }
    return changed;
}

std::string PlainRange(const CColorEditCore& core, int from, int to)
{
    from = std::max(0, from);
    to = std::min(to, core.GetTextLength());
    if (to <= from)
        return std::string();
    return core.Plain().Slice(core.PlainAt(from), core.PlainAt(to));
}

std::string PlainText(const CColorEditCore& core)
{
    const CPlainText plain = core.Plain();
    return plain.Slice(PlainPos(0), plain.End());
}

void SelectPlain(CColorEditCore& core, int start, int end)
{
    core.SetSel(core.OffsetAt(PlainPos(start)), core.OffsetAt(PlainPos(end)), false, false);
}

bool InsertAtCaret(CColorEditCore& core, const std::string& text, int flags, int* plainFrom, int* plainTo)
{
    CTextState& s = core.State();
    if (plainFrom)
        *plainFrom = -1;
    if (plainTo)
        *plainTo = -1;
    const int start = std::min(s.selStart, s.selEnd), end = std::max(s.selStart, s.selEnd);
    const int from = core.PlainAt(start).Value();
    const int replaced = core.PlainAt(end).Value() - from;
    const int before = core.PlainAt(s.length).Value();
    int length = static_cast<int>(text.size());
    InsertStatus status;
    core.InsertText(reinterpret_cast<const uint8_t*>(text.data()), length, nullptr, flags, &status);
    if (status != kInsertDone)
        return false;
    // The plain length that went in: tabs may have become blanks.
    const int to = from + replaced + core.PlainAt(s.length).Value() - before;
    const int caret = core.OffsetAt(PlainPos(to));
    s.selStart = s.selEnd = caret;
    if (plainFrom)
        *plainFrom = from;
    if (plainTo)
        *plainTo = to;
    return true;
}
