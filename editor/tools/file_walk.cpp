#include "editor/tools/file_walk.h"

#include "editor/editctl/current_folder.h"
#include "editor/syntax/file_mask.h"

#include "common/os.h"

#include <atomic>
#include <cstring>
#include <cwchar>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool IsAbsolutePath(const std::string& path)
{
#ifdef _WIN32
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
#else
    return !path.empty() && path[0] == '/';
#endif
}

} // namespace

char PathSeparator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string JoinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    const char last = dir.back();
    if (last == '/' || last == PathSeparator())
        return dir + name;
    return dir + PathSeparator() + name;
}

std::string FullDirectory(const char* directory)
{
    if (!directory || !*directory)
        return CurrentFolder();
    return IsAbsolutePath(directory) ? std::string(directory) : JoinPath(CurrentFolder(), directory);
}

namespace {

std::atomic<bool> without_short_names{false};

// The entries of one directory, "." and ".." left out.
class DirReader {
public:
    ~DirReader() { Close(); }
#ifdef _WIN32
    // The names come from the system in UTF-16 and are handed on in the
    // ANSI code page, the encoding of every name the programs show, keep
    // and open. The narrow search would put a look-alike in place of a
    // character the code page lacks ("\u0101.c" listed as "a.c", which opens
    // another file); here such a name keeps "?" in its place, which no file
    // name holds, and is marked as not held.
    bool Open(const std::string& dir)
    {
        const std::wstring wide = os_wide_name(JoinPath(dir, "*"));
        handle_ = wide.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(wide.c_str(), &data_);
        pending_ = handle_ != INVALID_HANDLE_VALUE;
        return pending_;
    }
    bool Next(CDirEntry* entry)
    {
        while (pending_) {
            const WIN32_FIND_DATAW d = data_;
            pending_ = FindNextFileW(handle_, &data_) != 0;
            if (std::wcscmp(d.cFileName, L".") == 0 || std::wcscmp(d.cFileName, L"..") == 0)
                continue;
            entry->held = os_narrow_name(d.cFileName, &entry->maskName);
            entry->name = entry->maskName;
            // The short form opens the same file, as "dir /x" names it.
            std::string shortName;
            if (!entry->held && d.cAlternateFileName[0] && !without_short_names.load() &&
                os_narrow_name(d.cAlternateFileName, &shortName)) {
                entry->name = shortName;
                entry->held = true;
            }
            // A linked directory is not entered: it could lead back up the tree.
            entry->directory = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (entry->directory && (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            return true;
        }
        return false;
    }
    void Close()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            FindClose(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data_{};
    bool pending_ = false;
#else
    bool Open(const std::string& dir)
    {
        dir_ = opendir(dir.c_str());
        path_ = dir;
        return dir_ != nullptr;
    }
    bool Next(CDirEntry* entry)
    {
        if (!dir_)
            return false;
        while (dirent* d = readdir(dir_)) {
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
                continue;
            // The entry's type comes with it on most file systems; only a
            // link, or a type the system leaves unknown, costs a look at the
            // file itself.
            bool directory = d->d_type == DT_DIR;
            bool regular = d->d_type == DT_REG;
            if (d->d_type == DT_LNK) {
                // A linked file is read, a linked directory is not entered:
                // it could lead back up the tree.
                struct stat target;
                if (stat(JoinPath(path_, d->d_name).c_str(), &target) != 0 || !S_ISREG(target.st_mode))
                    continue;
                regular = true;
            } else if (d->d_type == DT_UNKNOWN) {
                struct stat st;
                if (lstat(JoinPath(path_, d->d_name).c_str(), &st) != 0)
                    continue;
                if (S_ISLNK(st.st_mode)) {
                    if (stat(JoinPath(path_, d->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                        continue;
                }
                directory = S_ISDIR(st.st_mode);
                regular = S_ISREG(st.st_mode);
            }
            if (!directory && !regular)
                continue;
            entry->name = d->d_name;
            entry->maskName = entry->name;
            entry->directory = directory;
            return true;
        }
        return false;
    }
    void Close()
    {
        if (dir_)
            closedir(dir_);
        dir_ = nullptr;
    }

private:
    DIR* dir_ = nullptr;
    std::string path_;
#endif
};

} // namespace

void WithoutShortNames(bool without)
{
    without_short_names = without;
}

bool ReadDirectory(const std::string& directory, std::vector<CDirEntry>* entries)
{
    entries->clear();
    DirReader reader;
    if (!reader.Open(directory))
        return false;
    CDirEntry entry;
    while (reader.Next(&entry))
        entries->push_back(std::move(entry));
    return true;
}

// A directory being walked: its entries, read whole when it is entered,
// and the next one to look at.
struct CFileWalk::Level {
    std::string directory;
    std::vector<CDirEntry> entries;
    size_t next = 0;
};

CFileWalk::CFileWalk() = default;
CFileWalk::~CFileWalk() = default;

bool CFileWalk::Start(const std::string& directory, const std::string& masks, bool subdirectories)
{
    levels_.clear();
    masks_ = masks;
    subdirectories_ = subdirectories;
    auto top = std::make_unique<Level>();
    if (!ReadDirectory(directory, &top->entries))
        return false;
    top->directory = directory;
    levels_.push_back(std::move(top));
    return true;
}

int CFileWalk::Next(std::string* path)
{
    while (!levels_.empty()) {
        Level& level = *levels_.back();
        if (level.next == level.entries.size()) {
            levels_.pop_back();
            continue;
        }
        const CDirEntry& entry = level.entries[level.next++];
        if (cancelled_ && cancelled_())
            return -1;
        std::string full = JoinPath(level.directory, entry.name);
        if (!entry.held) {
            if ((entry.directory ? subdirectories_ : MatchFileMask(entry.maskName.c_str(), masks_.c_str())) &&
                passedOver_)
                passedOver_(full);
            continue;
        }
        if (entry.directory) {
            if (subdirectories_) {
                auto child = std::make_unique<Level>();
                if (ReadDirectory(full, &child->entries)) {
                    child->directory = std::move(full);
                    levels_.push_back(std::move(child));
                }
            }
            continue;
        }
        if (MatchFileMask(entry.maskName.c_str(), masks_.c_str())) {
            *path = std::move(full);
            return 1;
        }
    }
    return 0;
}
