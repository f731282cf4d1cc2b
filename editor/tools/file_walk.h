// CFileWalk: the files of a directory, and with subdirectories those below
// it depth first, whose names match a list of masks (MatchFileMask), in the
// order the file system gives the entries; a subdirectory is walked at the
// moment it is met. Only names: reading the files is the caller's business
// (the file finder loads each at once). Find in files walks in the same
// order on several threads (CFileSearchPool), each directory read whole by
// ReadDirectory.
//
// The walk works with full paths and never changes the process's current
// directory. A linked file is listed, a linked directory is not entered (it
// could lead back up the tree), and a subdirectory that cannot be read is
// passed over.
//
// Portable: Win32 directory search on Windows, opendir elsewhere. Paths are
// joined with the platform's separator.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An entry of a directory: a plain file (or a link to one) or a
// directory that is not a link.
struct CDirEntry {
    // The name that opens the entry. Where the ANSI code page of a Windows
    // system cannot hold the stored name, its short (8.3) form, which the
    // code page holds.
    std::string name;
    // The stored name, with "?" for each character the code page lacks:
    // what masks are matched against (the short form may cut an extension).
    std::string maskName;
    bool directory = false;
    // False when no name of the entry opens it (the code page cannot hold
    // the stored name, and there is no short form): name then is maskName;
    // the caller tells the user rather than passing it over.
    bool held = true;
};

// The entries of directory (a full path) in the order the file system gives
// them, "." and ".." and anything else that is neither left out. Names are
// in the encoding of the narrow file functions (on Windows the ANSI code
// page), so that each opens the file it names. False,
// and no entries, when it cannot be read.
bool ReadDirectory(const std::string& directory, std::vector<CDirEntry>* entries);

// For tests: the directory reads give no short (8.3) names, as the system's
// search gives none on a volume that keeps none (where they are switched
// off). A name the code page cannot hold then has no name that opens it.
void WithoutShortNames(bool without);

class CFileWalk {
public:
    CFileWalk();
    ~CFileWalk();
    CFileWalk(const CFileWalk&) = delete;
    CFileWalk& operator=(const CFileWalk&) = delete;

    // Called before each directory entry is looked at; true ends the walk
    // (Next returns -1).
    void SetCancelTest(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
    // Called, in the walk's order, with each file the walk would list and
    // each subdirectory it would enter that no name opens (CDirEntry::held),
    // spelt with "?" for what the code page lacks: passed over, not hidden.
    void SetPassedOver(std::function<void(const std::string&)> told) { passedOver_ = std::move(told); }

    // Starts a walk of directory (a full path). False, and nothing to walk,
    // when it cannot be read.
    bool Start(const std::string& directory, const std::string& masks, bool subdirectories);

    // 1 with the next matching file's full path, 0 when the walk is over,
    // -1 when cancelled.
    int Next(std::string* path);

private:
    struct Level;

    std::string masks_;
    bool subdirectories_ = false;
    // The directories being read, the start directory first.
    std::vector<std::unique_ptr<Level>> levels_;
    std::function<bool()> cancelled_;
    std::function<void(const std::string&)> passedOver_;
};

// The platform's directory separator.
char PathSeparator();
// dir and name joined with one separator.
std::string JoinPath(const std::string& dir, const std::string& name);
// A directory as a full path: a relative one is taken from the current
// directory; null or empty gives the current directory.
std::string FullDirectory(const char* directory);
