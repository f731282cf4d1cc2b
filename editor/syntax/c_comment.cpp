// Comment marks around, or in front of, the selected lines.
#include "editor/syntax/c_comment.h"

#include <algorithm>
#include <string>

#include "editor/syntax/lexical.h"
#include "editor/syntax/plain_edits.h"

int SetCComment(CColorEditCore& core, bool ctrl, bool alt)
{
    const CTextState& s = core.State();
    const char* text = reinterpret_cast<const char*>(core.GetTextBuffer());
    if (s.readOnly || s.columnMode || !text)
        return -1;
    const int start = std::min(s.selStart, s.selEnd), end = std::max(s.selStart, s.selEnd);
    // A comment inside the selection already?
    bool inner = end > start && ::FindCommentOpen(start, end, text) >= 0;
    for (int i = start; !inner && i + 1 < end; ++i)
        if (text[i] == '/' && text[i + 1] == '/' && !IsInsideString(text + i, text))
            inner = true;
    const FileLineRange lines = core.SelectedFileLines();
    const bool several = lines.last > lines.first;
    if (several && alt && !ctrl)
        return -1;

    const int plainStart = core.PlainAt(start).Value(), plainEnd = core.PlainAt(end).Value();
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
