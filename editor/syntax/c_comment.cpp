// Comment marks around, or in front of, the selected lines.
#include "editor/syntax/c_comment.h"

#include <string>

#include "editor/syntax/lexical.h"
#include "editor/syntax/undo_step.h"

int SetCComment(CColorEditCore& core, bool ctrl, bool alt)
{
    CTextState& s = core.State();
    const char* text = reinterpret_cast<const char*>(core.GetTextBuffer());
    if (s.readOnly || s.columnMode || !text)
        return -1;
    const int start = s.selStart, end = s.selEnd;
    // A comment inside the selection already?
    bool inner = end > start && ::FindCommentOpen(start, end, text) >= 0;
    for (int i = start; !inner && i + 1 < end; ++i)
        if (text[i] == '/' && text[i + 1] == '/' && !IsInsideString(text + i, text))
            inner = true;
    const int firstLine = core.LineFromOffset(start);
    int lastLine = core.LineFromOffset(end);
    if (lastLine > firstLine && end == core.GetLineStart(end))
        --lastLine;
    const bool several = lastLine > firstLine;
    if (several && alt && !ctrl)
        return -1;

    auto insertAt = [&](int at, const std::string& piece, int flags) {
        int n = static_cast<int>(piece.size());
        core.SetSel(at, at, false, false);
        InsertStatus status;
        core.InsertText(reinterpret_cast<const uint8_t*>(piece.data()), n, nullptr, flags, &status);
        return status == kInsertDone ? n : 0;
    };
    const int flags = kInsertRecordUndo | kInsertKeepCaret;
    // The comment marks of all lines go back with one Undo.
    CSingleUndoStep step(core);
    if (several && ctrl && !alt) {
        for (int line = lastLine; line >= firstLine; --line)
            insertAt(core.GetLineOffset(line), "//", kInsertExpandTabs | flags);
        core.SetSel(start, start, false, false);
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
        const int a = insertAt(end, after, flags);
        const int b = insertAt(start, before, flags);
        core.SetSel(start, end + a + b, false, false);
    }
    return start;
}
