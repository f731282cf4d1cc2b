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
    const FileLine last(core.FileLineCount() - 1);
    core.SetTopLine(core.FirstRowOf(std::clamp(line, FileLine(0), last)).Value());
}

int ShowStoredLayoutPlace(CColorEditCore& core, int topRow, int layoutOffset)
{
    const int rows = core.GetLineCount();
    core.SetTopLine(std::clamp(topRow, 0, rows > 0 ? rows - 1 : 0));
    const int offset = std::clamp(layoutOffset, 0, core.GetTextLength());
    return core.OffsetAt(core.PlainAt(offset));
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
