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
// the text is the last line.
void ShowFileLineAtTop(CColorEditCore& core, FileLine line);
// The caret as drawn (the moving end of a selection made with Shift): its
// file line, and its column counted from the start of that file line
// (0-based; a tab takes the columns it shows, the soft breaks of word wrap
// none), the figure of the status bar.
FileLine CaretFileLine(CColorEdit& edit);
int CaretFileColumn(CColorEdit& edit);
// A place kept in the earlier stored form, in which the top was a display
// row and the caret an offset in the laid-out text (each tab's fill and
// the soft breaks counted): scrolls that row to the top (a row beyond the
// text is the last one) and gives the caret's offset, at the start of the
// tab when it stood in a tab's fill and at the end of a shorter text. The
// same tab width and wrap that laid the text out when it was stored lay it
// out the same way again, so the place comes back where it was.
int ShowStoredLayoutPlace(CColorEditCore& core, int topRow, int layoutOffset);
