// The system's own file dialog of a program under test (the script line
// "save system" or "open system" lets it come instead of a scripted
// answer): a name typed into it and OK pressed, the question the dialog
// asks by itself before it replaces a file found and answered, the dialog
// cancelled. A question it asks is a message box owned by the dialog; its
// text is the one of the system's dialog library.
#pragma once

#include <windows.h>

#include <string>

// The dialog of the process with the caption, waited for; null when none
// came.
HWND WaitForFileDialog(DWORD processId, const char* caption, DWORD timeoutMs = 30000);
// Types the name into the dialog's file name field and presses OK (posted:
// the dialog may ask before it closes). False when the dialog has no such
// field.
bool EnterFileName(HWND dialog, const std::string& name);
// A message box that the dialog shows over itself, waited for; its text in
// *text. Null when none came.
HWND WaitForDialogQuestion(HWND dialog, std::string* text, DWORD timeoutMs = 20000);
// Presses a button of a dialog or box (posted, as a click gives it).
void PressButton(HWND window, int id);
