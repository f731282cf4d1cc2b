// The option set on the profile functions: the table of settings_store read
// from and written to the settings place's target (the profile file or the
// open workspace), every write through the place's guarded writers; and the one process-wide
// set of the options.
#pragma once

#include "editor/shell/print_layout.h"
#include "editor/shell/settings_store.h"

#include <windows.h>

#include <string>

class COvantaDoc;
class ISettingsPlace;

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

// The options in force (all keys of the option table): their one home.
// Documents, views, the print code and the commands read them here; a
// change goes in here and, where it is to be kept at once, through
// WriteOption.
SettingsValues& OvantaOptions();
// One option through the table on the settings place's target: set in
// OvantaOptions() (brought into its key's range) and written at once,
// so that the option set saved later keeps it.
void WriteOption(ISettingsPlace& place, int SettingsValues::*field, int value);
void WriteOption(ISettingsPlace& place, std::string SettingsValues::*field, const std::string& value);
// The editor controls read their few options ("AutoIndent", "MultiClick",
// "noClicks", "AutoCopy", ...) and the colouring switch ("Syntax") from
// settings of their own library, which sits below this one: they are set
// from the options here, after the options were loaded or one of them
// changed, never the other way.
void ApplyOptionsToControls(const SettingsValues& options);
// The [Print] options as the print dialog and the printout take them, and
// back.
PrintOptions PrintOptionsOf(const SettingsValues& options);
void StorePrintOptions(SettingsValues& options, const PrintOptions& print);
// "BackColor" as the colour the editor paints.
COLORREF BackColorOption();
// Entry 16 of the colour table (the background of plain text) set from
// "BackColor", or from a syntax template's own background when it has one
// (-1: none).
void ApplyBackColor(int templateBack = -1);
