// The system's own file dialog of a program under test (the script line
// "save system" or "open system" lets it come instead of a scripted
// answer): a name typed into it and OK pressed, the question the dialog
// asks by itself before it replaces a file found and answered, the dialog
// cancelled. A question it asks is a message box owned by the dialog; its
// text is the one of the system's dialog library.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// The dialog of the process with the caption, waited for; null when none
// came.
HWND WaitForFileDialog(DWORD processId, const char* caption, DWORD timeoutMs = 30000);
// Types the name into the dialog's file name field and presses OK (posted:
// the dialog may ask before it closes). False when the dialog has no such
// field.
bool EnterFileName(HWND dialog, const std::string& name);
// The same with a name in UTF-8, typed as a user types it whatever the
// code page holds ("\u0101.c", "\u65e5\u672c.c").
bool EnterFileNameUtf8(HWND dialog, const std::string& name);
// A message box that the dialog shows over itself, waited for; its text in
// *text. Null when none came.
HWND WaitForDialogQuestion(HWND dialog, std::string* text, DWORD timeoutMs = 20000);
// The whole of a choice in the system's file dialog of the process: the
// dialog (any caption when caption is null) waited for, the name typed,
// OK pressed, and the dialog gone. A question the dialog asks then is
// answered with the button answer (0: a question is a failure). False,
// with the reason in *why, when one of these did not happen (the dialog is
// cancelled then, so that the program goes on).
bool ChooseInFileDialog(DWORD processId, const char* caption, const std::string& name,
                        std::string* why = nullptr, int answer = 0);
// In a dialog that has come: the folder typed and OK pressed, which shows
// that folder in the dialog (it stays); then the names, as a user types
// several, each in double quotes, and OK. False, with the reason in *why,
// when the dialog did not close (it is cancelled then).
bool ChooseSeveralInFileDialog(HWND dialog, const std::string& folder,
                               const std::vector<std::string>& names, std::string* why = nullptr);
// Every file below the folder (its path from the folder on) with its
// bytes: what a save left, to compare with what was expected.
std::map<std::string, std::string> FolderContents(const std::string& dir);
// Presses a button of a dialog or box (posted, as a click gives it).
void PressButton(HWND window, int id);
