// CBarDocking: where the main frame's bars stand, as the settings and
// workspaces keep it (the codes of bar_code.h), and docking a bar on a side
// or beside another bar.
#pragma once

#include "editor/shell/bar_places.h"
#include "editor/shell/frame_bases.h"

class CBarDocking final : public IBarDocking {
public:
    explicit CBarDocking(CMainFrameBase& frame) : frame_(frame) {}

    int GetBarState(HWND bar) override;
    void DockBarAtSide(winui::CControlBar& bar, int side) override;
    void DockControlBarLeftOf(winui::CControlBar* bar, winui::CControlBar* leftOf) override;

private:
    CMainFrameBase& frame_;
};
