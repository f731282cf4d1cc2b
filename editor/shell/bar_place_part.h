// A sizeable bar's place as the settings and workspaces keep it: [Bars]
// under the bar's key, with its side, row, sizes, floating place and
// visibility. The bar's owner holds one, tells it of the bar once the bar
// is made, and puts the bar back through it; saving goes through the list
// of state parts like every other kept value.
#pragma once

#include "editor/shell/frame_bases.h"
#include "editor/shell/state_part.h"

class ISettingsPlace;

namespace winui {
class CControlBar;
}

class CBarPlacePart : public IStatePart {
public:
    CBarPlacePart(CMainFrameBase& frame, ISettingsPlace& settings, const char* key)
        : frame_(frame), settings_(settings), key_(key)
    {
    }

    // The owner's bar, once it is made.
    void Track(winui::CControlBar* bar) { bar_ = bar; }
    // The bar put where the settings place's target keeps it, shown when
    // show is set; false when nothing usable is stored (or there is no bar).
    bool Restore(bool show);
    // Whether the stored place says the bar was shown (false when nothing
    // is stored).
    bool StoredVisible() const;

    // The place is read when the owner makes or places its bar, which
    // it does when it loads its own state.
    void LoadState(StateStore) override {}
    // A bar not made in this run keeps what is stored.
    void SaveState(StateStore) override;

private:
    CMainFrameBase& frame_;
    ISettingsPlace& settings_;
    const char* key_;
    winui::CControlBar* bar_ = nullptr;
};
