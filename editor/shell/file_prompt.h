// The editor's dialogs for one file name: they start in [DefaultSettings]
// "DefaultDir", or without one in the current folder, and list all files.
#pragma once

#include <windows.h>

#include <string>

// The folder the file dialogs start in.
std::string FileDialogStartDir();

// Asks for a file to open (open) or to save; the name chosen replaces
// fileName. False when cancelled.
bool PromptFileName(HWND owner, std::string& fileName, const char* title, DWORD flags, bool open);
