// wiz_history: the recent-makefile list kept in the wizard's settings file,
// section "Settings": "HIST_CNT" entries named "FILE0", "FILE1", ... Other
// sections and keys of the file are kept as they are when it is written.
#pragma once

#include <string>
#include <vector>

// At most this many entries are read back.
const int max_history_read = 16;

// The list held by the settings file's lines: empty entries and entries
// already listed (in any letter case) are skipped.
std::vector<std::string> history_from_lines(const std::vector<std::string>& lines);

// The file's lines with HIST_CNT and FILE0.. set for the items; keys of a
// longer earlier list stay; a missing section is added at the end.
std::vector<std::string> history_into_lines(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& items);

// The list from the settings file into items (empty when there is no
// file); false when the file is there but could not be read: the list is
// not known then, and must not be saved over the user's.
bool load_history(const std::string& settings_path, std::vector<std::string>* items);
// Writes the list into the settings file through a temporary and a rename;
// false (the old file untouched) when that fails, or when the file is there
// but cannot be read (its other sections could not be kept).
bool save_history(const std::string& settings_path, const std::vector<std::string>& items);
