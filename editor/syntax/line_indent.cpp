// Tab and Shift+Tab on lines, auto-indent after Enter, "}" alignment.
#include "editor/syntax/line_indent.h"

#include <algorithm>
#include <string>

#include "editor/syntax/lexical.h"
#include "editor/syntax/undo_step.h"

namespace {
bool IsIndentByte(uint8_t b) { return b == ' ' || b == kTab || b == kFillByte; }
} // namespace

int ShiftSelectedLines(CColorEditCore& core, int direction)
{
    CTextState& s = core.State();
    int first = core.LineFromOffset(s.selStart);
    int last = core.LineFromOffset(s.selEnd);
    if (last > first && s.selEnd == core.GetLineStart(s.selEnd))
        --last;
    if (last <= first && direction > 0)
        return -2;
    if (s.readOnly)
        return -1;
    const int tab = core.GetTabWidth();
    int selStart = s.selStart, selEnd = s.selEnd;
    const int firstStart = core.GetLineOffset(first);
    CSingleUndoStep step(core);
    for (int line = last; line >= first; --line) {
        const int start = core.GetLineOffset(line);
        if (start < 0)
            continue;
        if (direction > 0) {
            std::string blanks(static_cast<size_t>(tab), ' ');
            int length = tab;
            core.SetSel(start, start, false, false);
            InsertStatus status;
            core.InsertText(reinterpret_cast<const uint8_t*>(blanks.data()), length, nullptr,
                            kInsertExpandTabs | kInsertRecordUndo | kInsertKeepCaret, &status);
            if (status != kInsertDone)
                break;
            if (start < selStart)
                selStart += length;
            selEnd += length;
        } else {
            int n = 0;
            while (n < tab && start + n < s.length && IsIndentByte(s.At(start + n)))
                ++n;
            if (n == 0)
                continue;
            core.SetSel(start, start + n, false, false);
            const int before = s.length;
            if (core.DeleteText(true, true, 0) < 0)
                break;
            const int removed = before - s.length;
            if (start < selStart)
                selStart = std::max(start, selStart - removed);
            selEnd = std::max(selStart, selEnd - removed);
        }
    }
    s.selStart = std::min(std::max(selStart, firstStart), s.length);
    s.selEnd = std::min(std::max(selEnd, s.selStart), s.length);
    step.End();
    return firstStart;
}

int NewLineIndent(const CColorEditCore& core)
{
    const CTextState& s = core.State();
    const int caret = s.selStart;
    int indent = 0;
    if (caret > 0 && s.At(caret - 1) == '{')
        indent = core.GetTabWidth();
    for (int i = core.GetLineStart(caret); i < s.length && IsIndentByte(s.At(i)); ++i)
        ++indent;
    return indent;
}

int InsertIndent(CColorEditCore& core, int width)
{
    CTextState& s = core.State();
    if (width <= 0 || s.selStart != s.selEnd)
        return -1;
    std::string blanks(static_cast<size_t>(width), ' ');
    int length = width;
    InsertStatus status;
    core.InsertText(reinterpret_cast<const uint8_t*>(blanks.data()), length, nullptr,
                    kInsertExpandTabs | kInsertRecordUndo | kInsertKeepCaret, &status);
    if (status == kInsertDone)
        s.selStart = s.selEnd = std::min(s.selStart + length, s.length);
    return core.GetLineStart(s.selStart);
}

int AlignClosingBrace(CColorEditCore& core)
{
    CTextState& s = core.State();
    const int close = s.selStart - 1;
    if (close < 0 || s.At(close) != '}' || s.readOnly)
        return -1;
    const char* text = reinterpret_cast<const char*>(core.GetTextBuffer());
    const char* open = FindOpeningBracket(text + close, false, text);
    if (!open)
        return -1;
    const int openOffset = static_cast<int>(open - text);
    if (core.LineFromOffset(openOffset) >= core.LineFromOffset(close))
        return -1;
    const int openColumn = openOffset - core.GetLineStart(openOffset);
    const int lineStart = core.GetLineStart(close);
    const int closeColumn = close - lineStart;
    if (closeColumn < openColumn) {
        int length = openColumn - closeColumn;
        std::string blanks(static_cast<size_t>(length), ' ');
        core.SetSel(close, close, false, false);
        InsertStatus status;
        core.InsertText(reinterpret_cast<const uint8_t*>(blanks.data()), length, nullptr,
                        kInsertRecordUndo | kInsertKeepCaret, &status);
        s.selStart = s.selEnd = std::min(close + (status == kInsertDone ? length : 0) + 1, s.length);
    } else if (closeColumn > openColumn) {
        const int n = closeColumn - openColumn;
        for (int i = close - n; i < close; ++i)
            if (s.At(i) != ' ')
                return -1;
        core.SetSel(close - n, close, false, false);
        if (core.DeleteText(true, true, 0) < 0) {
            s.selStart = s.selEnd = close + 1;
            return -1;
        }
        s.selStart = s.selEnd = std::min(close - n + 1, s.length);
    } else {
        return -1;
    }
    return lineStart;
}
