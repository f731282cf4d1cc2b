// The process's current folder has one owner. Relative names in the file
// prompt, the tools and the file walk are read against it, so every change
// goes through EnterFolder with the action that makes it, and the last
// change is kept: which action left which folder current can be told. It
// stands in the editor's lowest layer because every part of the editor
// changes or reads it; the folder itself is the operating system's, one
// per process.
#pragma once

#include <string>

enum class FolderChange {
    kNone,               // nothing entered a folder since the start
    kOptionsLoaded,      // the options' "DefaultDir" and "LastDir"
    kDocumentOpened,     // a document read from its file: the file's folder
    kDocumentSaved,      // a document saved under a name: the file's folder
    kDocumentClosed,     // a document closed, others stay: the active one's folder
    kLastDocumentClosed, // the last document closed: the profile's folder
    kWorkspaceOpened,    // a workspace's files opened: its active file's folder
    kToolStarted,        // a tool that changes folder: its start folder
    kReferenceWritten,   // the project's reference pages: the active document's folder
    kProjectFileOpened,  // a project file opened from the function list: the workspace's folder
    kEditorCommand,      // the editor's "change to the file's folder"
};

// The action's name, for messages and tests.
const char* FolderChangeName(FolderChange change);

// Makes folder current for the action; false (and nothing changed, nor
// recorded) when it cannot be entered.
bool EnterFolder(const std::string& folder, FolderChange why);

// The current folder as the system has it (empty when it cannot be read).
std::string CurrentFolder();

// The action that entered a folder last, and that folder.
FolderChange LastFolderChange();
std::string LastEnteredFolder();
