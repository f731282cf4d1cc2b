#include "editor/shell/color_table_part.h"

#include "editor/shell/settings_place.h"

#include "winui/profile.h"

#include "editor/editctl/color_table.h"

#include <windows.h>

namespace {

// The colour table's keys in the settings place's target (the profile or
// the open workspace), written through the place's guarded writer.
class PlaceColorAccess : public CProfileAccess {
public:
    explicit PlaceColorAccess(ISettingsPlace& settings) : settings_(settings) {}
    int GetInt(const char* section, const char* key, int defaultValue) override
    {
        return settings_.Profile().GetInt(section, key, defaultValue);
    }
    void WriteInt(const char* section, const char* key, int value) override
    {
        settings_.WriteInt(section, key, value);
    }

private:
    ISettingsPlace& settings_;
};

} // namespace

void CColorTablePart::LoadState(StateStore)
{
    PlaceColorAccess colors(settings_);
    LoadColorTable(table_, colors, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT));
}

void CColorTablePart::SaveState(StateStore)
{
    PlaceColorAccess colors(settings_);
    SaveColorTable(table_, colors);
}
