// The lines a view shows, read as the user's lines: the file line at the
// top of the window, the caret's file line and column, and scrolling a
// file line to the top. The window scrolls and draws its caret by display
// rows; these few functions are where a row becomes a file line, so that
// the rest of the shell speaks of file lines alone.
#pragma once

#include "editor/editctl/text_lines.h"

class CColorEdit;
class CColorEditCore;

// The file line whose row is the first visible one.
FileLine TopFileLine(CColorEdit& edit);
// Scrolls so that the first row of the line is the top row; a line beyond
// the text is the last line. A text the window shows whole stays at its
// start, as the window keeps it (it would go back there at its next size
// without telling the margin or the caret).
void ShowFileLineAtTop(CColorEditCore& core, FileLine line);
// The caret as drawn (the moving end of a selection made with Shift): its
// file line, and its column counted from the start of that file line
// (0-based; a tab takes the columns it shows, the soft breaks of word wrap
// none), the figure of the status bar.
FileLine CaretFileLine(CColorEdit& edit);
int CaretFileColumn(CColorEdit& edit);
// A place kept without the mark of the plain form. Two forms were written
// so: the earlier one, whose top is a display row and whose caret an offset
// in the laid-out text (each tab's fill and the soft breaks counted), and a
// later one, whose top is a line of the file and whose caret a plain
// position. The entry cannot tell which: where both readings give the same
// place, it is shown (the top scrolled there, a row beyond the text the
// last one) and the caret's offset given; where they differ in the caret
// only, the top comes back and the caret stands at its start; where they
// differ in the top, nothing comes back (the text's start). A place that
// may be wrong is never shown.
int ShowUnmarkedPlace(CColorEditCore& core, int top, int caret);
