// One spelling per file. A file can be named in many ways (a relative name,
// a lower-case drive letter, the short 8.3 name of a folder or of the file,
// capitals the disk does not have); a document keeps its file under one of
// them, so that its title, its recent-file entry and every comparison with
// an open document's file see one string.
#pragma once

#include "editor/shell/workspace_file.h"

#include "common/os.h"

#include <functional>
#include <string>
#include <utility>

// The full path with every part that exists spelled as the file system
// stores it (long names, the disk's capitals) and the drive letter in
// capitals, as the system's own paths give it (the file system keeps no
// case for it). A part that does not exist yet (a file about to be saved)
// and what follows it stay as given; a long name the code page cannot hold
// keeps the short name it was given by.
std::string NormalFilePath(const std::string& path);

// Whether two names stand for one file. When both files exist, the file
// system's identity decides (volume serial and file index), so that a file
// reached through a linked folder, a substituted drive or a hard link is
// the same file; a name that does not exist yet is compared by its normal
// path, as the system compares names (without regard to case).
bool SameFile(const std::string& a, const std::string& b);

// One name taken once, compared with many (the open documents' files).
class CFileIdentity {
public:
    explicit CFileIdentity(const std::string& path);
    bool Names(const std::string& path) const;

private:
    std::string normal_;
    os_file_facts facts_;
};

// The rule of a workspace's file list: its names, relative to the folder
// that folder() gives at the time, are one file as SameFile says.
class CStoredFileRule : public StoredPathRule {
public:
    explicit CStoredFileRule(std::function<std::string()> folder) : folder_(std::move(folder)) {}
    bool Same(const std::string& a, const std::string& b) const override;

private:
    std::function<std::string()> folder_;
};
