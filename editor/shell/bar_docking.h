// CBarDocking: where the main frame's bars stand, as the settings and
// workspaces keep it (the codes of bar_code.h), and docking a bar on a side
// or beside another bar.
#pragma once

#include "editor/shell/frame_bases.h"

class CBarDocking {
public:
    explicit CBarDocking(CMainFrameBase& frame) : frame_(frame) {}

    // The code of a bar's place: 1 top, 2 bottom, 3 right, 4 left,
    // +kBarHidden hidden.
    int GetBarState(HWND bar);
    // Docks bar on side (1 top, 2 bottom, 3 right, 4 left) unless it is
    // docked there already.
    void DockBarAtSide(winui::CControlBar& bar, int side);
    // Docks bar on the side where leftOf is docked, just right of it.
    void DockControlBarLeftOf(winui::CControlBar* bar, winui::CControlBar* leftOf);

private:
    CMainFrameBase& frame_;
};
