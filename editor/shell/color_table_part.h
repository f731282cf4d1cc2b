// The colour table ([ColorTable]) as the settings and workspaces keep it,
// read from and written to the settings place's target. The selection's
// colours default to the system's.
#pragma once

#include "editor/shell/state_part.h"

class ISettingsPlace;
struct ColorTable;

class CColorTablePart : public IStatePart {
public:
    CColorTablePart(ISettingsPlace& settings, ColorTable& table) : settings_(settings), table_(table) {}
    // Entry 16 (the background of plain text) is the option set's to set
    // once the options stand.
    void LoadState(StateStore) override;
    void SaveState(StateStore) override;

private:
    ISettingsPlace& settings_;
    ColorTable& table_;
};
