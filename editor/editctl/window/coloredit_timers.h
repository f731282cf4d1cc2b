// The timer ids of the editing control and of the controls built on it.
// One table, so that a subclass's timer never takes a tick meant for the
// base class (a tick handled by the wrong handler kills the other's timer).
#pragma once

#include <windows.h>

enum ColorEditTimer : UINT_PTR {
    // Scrolls while the mouse selects beyond the window's edge.
    kAutoScrollTimer = 1,
    // Repeats a held arrow key's step while the mouse button is down.
    kKeyRepeatTimer = 2,
    // Lays out, a slice at a time while the window is idle, what edits
    // left owed.
    kLayoutTimer = 3,
    // The syntax control: scrolls while a dragged text is held beyond the
    // window's edge.
    kDragScrollTimer = 4,
    // The syntax control: counts further clicks after a double click.
    kMultiClickTimer = 5,
};
