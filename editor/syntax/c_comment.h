// "Set C-comment" on a text core: comment marks around or in front of the
// selected text, chosen by the keys held as the command starts.
#pragma once

#include "editor/editctl/edit_core.h"

// Several selected lines: "/*" and "*/" on lines of their own around them,
// with Ctrl "//" in front of every selected line, with Alt alone nothing;
// a comment already inside (or Ctrl with Alt) takes the
// "#ifdef __DONT_USE_THIS__" pair instead. Within one line: " /*" and "*/ "
// around the selection, or "#ifdef 0" lines when it holds a comment. The
// whole commented range is selected afterwards (not for "//"). One undo
// step. The offset from which the text changed, or -1 when nothing did.
int SetCComment(CColorEditCore& core, bool ctrl, bool alt);
