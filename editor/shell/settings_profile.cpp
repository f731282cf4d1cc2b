// The option set on the profile functions: the application's profile
// target as the option table's source and sink, and what the print code
// is given of the options.
#include "editor/shell/settings_profile.h"

#include "editor/shell/settings_place.h"
#include "winui/profile.h"

#include "editor/editctl/color_table.h"

namespace {

const char missing_mark[] = "\x01<missing>";

} // namespace

bool CPlaceSettingsStore::Read(const char* section, const char* key, std::string& value)
{
    value = place_.Profile().GetString(section, key, missing_mark);
    return value != missing_mark;
}

void CPlaceSettingsStore::Write(const char* section, const char* key, const std::string& value)
{
    place_.WriteString(section, key, value.c_str());
}

namespace {

// Writes one key of the table through the place's guarded writers.
template <class Field>
void write_option(ISettingsPlace& place, SettingsValues& options, Field field)
{
    CPlaceSettingsStore store(place);
    WriteSettingKey(store, options, field);
}

} // namespace

void WriteOption(ISettingsPlace& place, SettingsValues& options, int SettingsValues::*field, int value)
{
    options.*field = value;
    write_option(place, options, field);
}

void WriteOption(ISettingsPlace& place, SettingsValues& options, std::string SettingsValues::*field,
                 const std::string& value)
{
    options.*field = value;
    write_option(place, options, field);
}


PrintOptions PrintOptionsOf(const SettingsValues& o)
{
    PrintOptions p;
    p.pageNo = o.pageNo;
    p.lineNo = o.lineNo;
    p.fileTitle = o.fileTitle;
    p.bannerTop = o.bannerTop;
    p.actDate = o.actDate;
    p.printBW = o.printBW;
    p.compressLines = o.compressLines;
    return p;
}

void StorePrintOptions(SettingsValues& o, const PrintOptions& p)
{
    o.pageNo = p.pageNo;
    o.lineNo = p.lineNo;
    o.fileTitle = p.fileTitle;
    o.bannerTop = p.bannerTop;
    o.actDate = p.actDate;
    o.printBW = p.printBW;
    o.compressLines = p.compressLines;
}

COLORREF BackColorOption(const SettingsValues& options)
{
    return static_cast<COLORREF>(options.backColor & 0xFFFFFF);
}

void ApplyBackColor(ColorTable& colors, const SettingsValues& options, int templateBack)
{
    colors[16] = templateBack == -1 ? BackColorOption(options) : static_cast<COLORREF>(templateBack);
}
