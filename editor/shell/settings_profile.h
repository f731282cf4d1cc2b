// The option set on the profile functions: the table of settings_store read
// from and written to the settings place's target (the profile file or the
// open workspace), every write through the place's guarded writers.
#pragma once

#include "editor/shell/print_layout.h"
#include "editor/shell/settings_store.h"

#include <windows.h>

#include <string>

class COvantaDoc;
class ISettingsPlace;
struct ColorTable;

// Reads the settings place's current target; writes through its guarded
// writer (dropped when the target is neither the profile file nor the open
// workspace).
class CPlaceSettingsStore : public SettingsSource, public SettingsSink {
public:
    explicit CPlaceSettingsStore(ISettingsPlace& place) : place_(place) {}
    bool Read(const char* section, const char* key, std::string& value) override;
    void Write(const char* section, const char* key, const std::string& value) override;

private:
    ISettingsPlace& place_;
};

// One option through the table on the settings place's target: set in
// the options (brought into its key's range) and written at once, so
// that the option set saved later keeps it.
void WriteOption(ISettingsPlace& place, SettingsValues& options, int SettingsValues::*field, int value);
void WriteOption(ISettingsPlace& place, SettingsValues& options, std::string SettingsValues::*field,
                 const std::string& value);
// The [Print] options as the print dialog and the printout take them, and
// back.
PrintOptions PrintOptionsOf(const SettingsValues& options);
void StorePrintOptions(SettingsValues& options, const PrintOptions& print);
// "BackColor" as the colour the editor paints.
COLORREF BackColorOption(const SettingsValues& options);
// Entry 16 of the colour table (the background of plain text) set from
// "BackColor", or from a syntax template's own background when it has one
// (-1: none).
void ApplyBackColor(ColorTable& colors, const SettingsValues& options, int templateBack = -1);
