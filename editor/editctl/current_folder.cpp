/*
 * Changes the process's working folder through the system call and keeps one record of the last
 * successful change: its action and its folder. EnterFolder writes that record only after the
 * system accepts the folder. CurrentFolder asks the system on each call instead of reading the
 * record, so a change made without EnterFolder shows there but not in LastEnteredFolder.
 */
#include "editor/editctl/current_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <vector>
#endif

namespace {

// The last change: the process has one current folder, so one record.
struct LastChange {
    FolderChange why = FolderChange::kNone;
    std::string folder;
};

// A function-local static, built on the first call, so the record exists before any change.
LastChange& Last()
{
    static LastChange last;
    return last;
}

} // namespace

const char* FolderChangeName(FolderChange change)
{
    switch (change) {
    case FolderChange::kNone:
        return "none";
    case FolderChange::kOptionsLoaded:
        return "options loaded";
    case FolderChange::kDocumentOpened:
        return "document opened";
    case FolderChange::kDocumentSaved:
        return "document saved";
    case FolderChange::kDocumentClosed:
        return "document closed";
    case FolderChange::kLastDocumentClosed:
        return "last document closed";
    case FolderChange::kWorkspaceOpened:
        return "workspace opened";
    case FolderChange::kToolStarted:
        return "tool started";
    case FolderChange::kReferenceWritten:
        return "reference written";
    case FolderChange::kProjectFileOpened:
        return "project file opened";
    case FolderChange::kEditorCommand:
        return "editor command";
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to
    // FolderChange.
    return "?";
}

bool EnterFolder(const std::string& folder, FolderChange why)
{
    // Refused before any system call, so the record stays as it was.
    if (folder.empty())
        return false;
#ifdef _WIN32
    if (!SetCurrentDirectoryA(folder.c_str()))
        return false;
#else
    if (chdir(folder.c_str()) != 0)
        return false;
#endif
    Last() = LastChange{why, folder};
    return true;
}

std::string CurrentFolder()
{
#ifdef _WIN32
    char buffer[MAX_PATH + 1];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    // A result of zero means failure, and a result of at least the buffer's size is the size it
    // needed; both give an empty string.
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
#else
    std::vector<char> buffer(4096);
    // getcwd returns null for a path longer than 4096 bytes or on failure, and an empty string is
    // returned then.
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
#endif
}

FolderChange LastFolderChange()
{
    return Last().why;
}

std::string LastEnteredFolder()
{
    return Last().folder;
}
