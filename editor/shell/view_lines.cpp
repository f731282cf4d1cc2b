// Display rows read as file lines for the view: the top row and the caret
// as drawn are rows of the window.
#include "editor/shell/view_lines.h"

#include "editor/editctl/window/coloredit.h"

#include <algorithm>

FileLine TopFileLine(CColorEdit& edit)
{
    return edit.Core().FileLineOfRow(DisplayRow(edit.GetTopLine()));
}

void ShowFileLineAtTop(CColorEditCore& core, FileLine line)
{
    if (core.m_nVisibleLines > 0 && core.RowCount() <= core.m_nVisibleLines) {
        core.SetTopLine(0);
        return;
    }
    const FileLine last(core.FileLineCount() - 1);
    core.SetTopLine(core.FirstRowOf(std::clamp(line, FileLine(0), last)).Value());
}

int ShowUnmarkedPlace(CColorEditCore& core, int top, int caret)
{
    const int rows = core.GetLineCount();
    const int lastRow = rows > 0 ? rows - 1 : 0;
    const int asRow = std::clamp(top, 0, lastRow);
    const FileLine lastLine(core.FileLineCount() - 1);
    const int asLine = core.FirstRowOf(std::clamp(FileLine(top), FileLine(0), lastLine)).Value();
    if (asRow != asLine) {
        core.SetTopLine(0);
        return 0;
    }
    core.SetTopLine(asRow);
    const int length = core.GetTextLength();
    const int asLaidOut = core.OffsetAt(core.PlainAt(std::clamp(caret, 0, length)));
    const int plainLength = core.PlainAt(length).Value();
    const int asPlain = core.OffsetAt(PlainPos(std::clamp(caret, 0, plainLength)));
    return asLaidOut == asPlain ? asLaidOut : core.RowStart(DisplayRow(asRow));
}

FileLine CaretFileLine(CColorEdit& edit)
{
    return edit.Core().FileLineOfRow(DisplayRow(edit.GetCaretLine()));
}

int CaretFileColumn(CColorEdit& edit)
{
    CColorEditCore& core = edit.Core();
    const DisplayRow row(edit.GetCaretLine());
    const FileLine line = core.FileLineOfRow(row);
    // Every row of the line before the caret's ends in one soft break,
    // which the column does not count.
    const int rowsBefore = row - core.FirstRowOf(line);
    return core.RowStart(row) - core.FileLineStart(line) - rowsBefore + edit.GetCaretColumn();
}
