// Comment marks around, or in front of, the selected lines.
#include "editor/syntax/c_comment.h"

#include <algorithm>
#include <string>

#include "editor/syntax/lexical.h"
#include "editor/syntax/plain_edits.h"
#include "editor/syntax/plain_lex.h"

// Whether the plain range [from, to) holds a comment already: a "/*" that
// opens one, or a "//" outside a string. Read in the plain text from the
// start of the first line (the string and line-comment tests look back to
// it), so that a mark cut by a row break is still a mark.
static bool HoldsComment(const CColorEditCore& core, int from, int to)
{
    if (to <= from)
        return false;
    const int lineStart = core.PlainAt(core.FileLineStart(core.FileLineAt(core.OffsetAt(PlainPos(from))))).Value();
    // One byte behind the range for a "/*" that starts on its last byte.
    const std::string plain = PlainSlice(core, lineStart, to + 1);
    const char* text = plain.c_str();
    const int a = from - lineStart, b = std::min(to - lineStart, static_cast<int>(plain.size()));
    if (::FindCommentOpen(a, b, text) >= 0)
        return true;
    for (int i = a; i + 1 < b; ++i)
        if (text[i] == '/' && text[i + 1] == '/' && !IsInsideString(text + i, text))
            return true;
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
