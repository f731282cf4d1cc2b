// The editor's dialogs for one file name: they start in [DefaultSettings]
// "DefaultDir", or without one in the current folder, and list all files.
#pragma once

#include <windows.h>

#include <string>

struct SettingsValues;

// The folder the file dialogs start in.
std::string FileDialogStartDir(const SettingsValues& options);

// Asks for a file to open (open) or to save; the name chosen replaces
// fileName. False when cancelled. A save dialog asks before it takes the
// name of a file that exists.
bool PromptFileName(HWND owner, const SettingsValues& options, std::string& fileName, const char* title, DWORD flags,
                    bool open);
