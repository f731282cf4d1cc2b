// The main window's place as the settings and workspaces keep it:
// [Ovanta] "Main", "M" while the frame is maximised or minimised, else its
// rectangle as "left,top,right,bottom".
#pragma once

#include "editor/shell/state_part.h"

#include <string>

class ISettingsPlace;

namespace winui {
class CWnd;
}

// What the part needs of the frame beyond its window: moving it to a
// stored place ("M" maximises it, four numbers move it there).
class IMainPlaceHost {
public:
    virtual void MoveToStoredPlace(const std::string& place) = 0;

protected:
    ~IMainPlaceHost() = default;
};

class CMainPlacePart : public IStatePart {
public:
    CMainPlacePart(winui::CWnd& frame, ISettingsPlace& settings, IMainPlaceHost& host)
        : frame_(frame), settings_(settings), host_(host)
    {
    }
    // The frame goes to the stored place, at the start and when a
    // workspace opens; closing a workspace leaves it where the user has it.
    void LoadState(StateStore store) override;
    void SaveState(StateStore) override;

private:
    winui::CWnd& frame_;
    ISettingsPlace& settings_;
    IMainPlaceHost& host_;
};
