// What a document tells its views (UpdateAllViews): each hint names what
// changed, so that a view does what that needs and no more.
#pragma once

#include <windows.h>

enum ViewHint : LPARAM {
    // The colours changed: background, template and the whole text's
    // colours anew.
    kHintRecolour = 0,
    // The editor font changed: cell size and margin.
    kHintFont = 1,
    // The line-number margin changed its width.
    kHintLayout = 2,
    // The auto-save timer ticked: the first view saves a changed text.
    kHintAutoSave = 4,
    // The colour settings changed.
    kHintColours = 8,
    // The wrap settings changed: the text wraps anew.
    kHintWrapSettings = 16,
    // Another view changed the text, the caret or the selection: the
    // visible lines repaint (painting colours them).
    kHintRepaint = 32,
    // The text was replaced whole (loaded again from disk): scroll bar,
    // colours and everything visible anew.
    kHintTextReplaced = 33,
};
