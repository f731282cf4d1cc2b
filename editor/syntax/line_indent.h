// Indenting of lines on a text core: Tab and Shift+Tab on the selected
// lines, the indent that Enter gives a new line (auto-indent) and the
// column a typed "}" goes to. Each returns the offset from which the text
// changed, for the window to repaint from, or -1 when nothing changed.
#pragma once

#include "editor/editctl/edit_core.h"

// Tab (direction +1) or Shift+Tab (-1) on the selection: when it spans
// several lines (or with Shift+Tab), every selected line gets one tab width
// of blanks more at its start, or loses up to one tab width of leading
// blanks and tabs; the selection is set again over the same text, and the
// whole change is one undo step. -2 when the key is not for the lines (a
// Tab on a selection within one line: the edit control replaces it).
int ShiftSelectedLines(CColorEditCore& core, int direction);

// The indent Enter gives the new line when the caret's line starts with
// blanks and tabs: their width, plus one tab width after a "{".
int NewLineIndent(const CColorEditCore& core);

// Puts width blanks at the caret, which goes behind them.
int InsertIndent(CColorEditCore& core, int width);

// After a typed "}" (the caret stands behind it): when its "{" stands on an
// earlier line, the "}" goes to the column of the "{" (blanks inserted in
// front of it, or blanks in front of it deleted); the caret stays behind it.
int AlignClosingBrace(CColorEditCore& core);
