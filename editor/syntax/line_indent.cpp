// Tab and Shift+Tab on lines, auto-indent after Enter, "}" alignment. The
// lines are the file's lines and the columns those of the line unwrapped,
// so a wrapped line is indented once, at its start, and nowhere else.
#include "editor/syntax/line_indent.h"

#include <algorithm>
#include <string>

#include "editor/syntax/line_columns.h"
#include "editor/syntax/plain_edits.h"
#include "editor/syntax/plain_lex.h"

int ShiftSelectedLines(CColorEditCore& core, int direction)
{
    const CTextState& s = core.State();
    const FileLineRange lines = core.SelectedFileLines();
    if (lines.last <= lines.first && direction > 0)
        return -2;
    if (s.readOnly)
        return -1;
    const int tab = std::max(1, core.GetTabWidth());
    // Every line's change is planned on the text as it is now.
    CPlainEdits edits;
    for (FileLine line = lines.first; line <= lines.last; ++line) {
        const CLineColumns c(core, line);
        if (direction > 0) {
            edits.Add(c.Start(), 0, std::string(static_cast<size_t>(tab), ' '));
            continue;
        }
        // Up to one tab width of leading blanks and tabs.
        int n = 0;
        while (n < c.IndentLength() && c.ColumnOf(n) < tab)
            ++n;
        edits.Add(c.Start(), n, std::string());
    }
    const bool forward = s.selStart <= s.selEnd;
    const int low = core.PlainAt(std::min(s.selStart, s.selEnd)).Value();
    const int high = core.PlainAt(std::max(s.selStart, s.selEnd)).Value();
    if (!edits.Apply(core))
        return -1;
    // The selection covers the same text again, the blanks in front of its
    // lines included.
    const int from = edits.Map(low, false), to = std::max(from, edits.Map(high, direction > 0));
    SelectPlain(core, forward ? from : to, forward ? to : from);
    return core.FileLineStart(lines.first);
}

int NewLineIndent(const CColorEditCore& core)
{
    const FilePlace caret = core.PlaceAt(core.State().selStart);
    const CLineColumns line(core, caret.line);
    int indent = line.IndentWidth();
    if (caret.column > 0 && line.Text()[static_cast<size_t>(caret.column - 1)] == '{')
        indent += core.GetTabWidth();
    return indent;
}

int InsertIndent(CColorEditCore& core, int width)
{
    const CTextState& s = core.State();
    if (width <= 0 || s.selStart != s.selEnd)
        return -1;
    if (!InsertAtCaret(core, std::string(static_cast<size_t>(width), ' '), kInsertExpandTabs | kInsertRecordUndo))
        return -1;
    return core.FileLineStart(core.FileLineAt(s.selStart));
}

int AlignClosingBrace(CColorEditCore& core)
{
    const CTextState& s = core.State();
    const FilePlace caret = core.PlaceAt(s.selStart);
    if (s.readOnly || !s.HasBuffers() || caret.column == 0)
        return -1;
    const std::string line = core.FileLineText(caret.line);
    const int index = caret.column - 1; // of the "}" in its line
    if (line[static_cast<size_t>(index)] != '}')
        return -1;
    const int close = core.OffsetAt(FilePlace{caret.line, index});
    // The partner is searched in the file's characters, classified by the
    // text's lexical model.
    const int open = PlainOpeningBracket(core, core.PlainAt(close).Value(), false);
    if (open < 0)
        return -1;
    const int openOffset = core.OffsetAt(PlainPos(open));
    if (core.FileLineAt(openOffset) >= caret.line)
        return -1;
    const int openColumn = ColumnAt(core, openOffset);
    const int closeColumn = ColumnAt(core, close);
    const int plainClose = core.PlainAt(close).Value();
    CPlainEdits edits;
    if (closeColumn < openColumn) {
        edits.Add(plainClose, 0, std::string(static_cast<size_t>(openColumn - closeColumn), ' '));
    } else if (closeColumn > openColumn) {
        // Only blanks right in front of the "}" go.
        const int n = closeColumn - openColumn;
        if (n > index || line.compare(static_cast<size_t>(index - n), static_cast<size_t>(n),
                                      std::string(static_cast<size_t>(n), ' ')) != 0)
            return -1;
        edits.Add(plainClose - n, n, std::string());
    }
    if (!edits.Apply(core))
        return -1;
    const int behind = edits.Map(plainClose, true) + 1;
    SelectPlain(core, behind, behind);
    return core.FileLineStart(caret.line);
}
