// Comment marks around, or in front of, the selected lines.
#include "editor/syntax/c_comment.h"

#include <algorithm>
#include <string>

#include "editor/syntax/plain_edits.h"
#include "editor/syntax/plain_lex.h"

// Whether the plain range [from, to) holds a comment already: a "/*" or a
// "//" that starts one there, as the text's lexical model classifies it (a
// mark cut by a row break is still a mark).
static bool HoldsComment(const CColorEditCore& core, int from, int to)
{
    if (to <= from)
        return false;
    CTextLex own;
    LexState state = LexFor(core, nullptr, own).StateBefore(core, from);
    // One byte behind the range for a mark that starts on its last byte.
    const std::string plain = PlainSlice(core, from, to + 1);
    const char* text = plain.c_str();
    const int n = std::min(to - from, static_cast<int>(plain.size()));
    for (int i = 0; i < n; ++i) {
        const bool inCode = state.cls == kLexCode;
        if (inCode && IsLexComment(LexStep(state, text + i, text + plain.size())))
            return true;
    }
    return false;
}

int SetCComment(CColorEditCore& core, bool ctrl, bool alt)
{
    const CTextState& s = core.State();
    if (s.readOnly || s.columnMode || !s.HasBuffers())
        return -1;
    const int start = std::min(s.selStart, s.selEnd), end = std::max(s.selStart, s.selEnd);
    const int plainStart = core.PlainAt(start).Value(), plainEnd = core.PlainAt(end).Value();
    const bool inner = HoldsComment(core, plainStart, plainEnd);
    const FileLineRange lines = core.SelectedFileLines();
    const bool several = lines.last > lines.first;
    if (several && alt && !ctrl)
        return -1;

    // The marks of all lines are placed first and go back with one Undo.
    CPlainEdits edits;
    if (several && ctrl && !alt) {
        for (FileLine line = lines.first; line <= lines.last; ++line)
            edits.Add(core.PlainAt(core.FileLineStart(line)).Value(), 0, "//");
        if (!edits.Apply(core))
            return -1;
        const int caret = edits.Map(plainStart, false);
        SelectPlain(core, caret, caret);
    } else {
        std::string before, after;
        if (several) {
            if (inner || (ctrl && alt)) {
                before = "\r#ifdef __DONT_USE_THIS__\r";
                after = "\r#endif /*__DONT_USE_THIS__*/\r";
            } else {
                before = "/*\r";
                after = "*/\r";
            }
        } else if (inner) {
            before = "\r#ifdef 0\r";
            after = "\r#endif // 0\r";
        } else {
            before = " /*";
            after = "*/ ";
        }
        // In this order: without a selection both marks stand at one
        // place, the opening one first.
        edits.Add(plainStart, 0, before);
        edits.Add(plainEnd, 0, after);
        if (!edits.Apply(core))
            return -1;
        SelectPlain(core, plainStart, edits.Map(plainEnd, true));
    }
    return core.FileLineStart(lines.first);
}
