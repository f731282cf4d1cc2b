// A bar's placement code as the settings and workspaces keep it: the side
// in the low bits (1 top, 2 bottom, 3 right, 4 left), kBarHidden when the
// user hid the bar, and kBarHeldHidden, the mark of a bar that hides itself
// with the last document while the user had hidden it.
#pragma once

const int kBarSideMask = 7;
const int kBarHidden = 0x10;
const int kBarHeldHidden = 0x20;

inline int BarSide(int code)
{
    return code & kBarSideMask;
}

inline bool BarHidden(int code)
{
    return (code & kBarHidden) != 0;
}
