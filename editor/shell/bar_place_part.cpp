/*
 * Reads and writes a bar's placement under the Bars section of the settings profile, keyed by the
 * part's key, through the frame's LoadBarPlacement and SaveBarPlacement.
 */
#include "editor/shell/bar_place_part.h"

#include "editor/shell/settings_place.h"

#include "editor/docking/bar_placement.h"

static const char bars_section[] = "Bars";

bool CBarPlacePart::Restore(bool show)
{
    // Nothing is done without a tracked bar that has a window, or when no placement can be loaded.
    if (!bar_ || !bar_->m_hWnd || !frame_.LoadBarPlacement(bar_, settings_.Profile(), bars_section, key_))
        return false;
    if (show && !bar_->IsVisible())
        frame_.ShowControlBar(bar_, TRUE, FALSE);
    return true;
}

bool CBarPlacePart::StoredVisible() const
{
    docking::BarPlacement p;
    return docking::ParseBarPlacement(settings_.Profile().GetString(bars_section, key_, ""), &p) && p.visible;
}

void CBarPlacePart::SaveState(StateStore)
{
    if (bar_ && bar_->m_hWnd)
        frame_.SaveBarPlacement(bar_, settings_.Profile(), bars_section, key_);
}
