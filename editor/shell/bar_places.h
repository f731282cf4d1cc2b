// Where the main frame's bars stand and how one is docked: what the parts
// that make bars, keep their places or store their codes ask for.
#pragma once

#include <windows.h>

namespace winui {
class CControlBar;
}

class IBarDocking {
public:
    // The code of a bar's place: 1 top, 2 bottom, 3 right, 4 left,
    // +kBarHidden hidden.
    virtual int GetBarState(HWND bar) = 0;
    // Docks bar on side (1 top, 2 bottom, 3 right, 4 left) unless it is
    // docked there already.
    virtual void DockBarAtSide(winui::CControlBar& bar, int side) = 0;
    // Docks bar on the side where leftOf is docked, just right of it.
    virtual void DockControlBarLeftOf(winui::CControlBar* bar, winui::CControlBar* leftOf) = 0;

protected:
    ~IBarDocking() = default;
};
