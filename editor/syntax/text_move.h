// Moving or copying the selected text to another place of the same text
// (drag and drop inside the editor) on a text core.
#pragma once

#include "editor/editctl/edit_core.h"

// The selection goes to the drop offset (a copy stays behind with copy):
// without copy it is deleted first, a drop inside it landing at its start.
// Tab fill and soft breaks are laid out anew at the drop point. The moved
// text is selected afterwards; deletion and insertion are one undo step,
// and when the insertion fails the text stays as it was. The offset from
// which the text changed, or -1.
int MoveSelection(CColorEditCore& core, int drop, bool copy);
