/*
 * Turns stored search path entries into a directory, masks and a subdirectory flag, lists the
 * files they name on disk, and reads files whole. ListSearchFiles hands off to ListDirectory.
 * ListDirectory reads one directory, sorts the matching file names and the subdirectory names
 * separately, appends the files, and then descends into each subdirectory in name order, so a
 * folder's files always come before those of its subfolders. The stop flag is polled for each
 * directory entry and before each descent. Folders and names that cannot be read go to the
 * optional unread list instead of being dropped silently.
 */
#include "editor/browser/browse_sources.h"

#include <algorithm>
#include <fstream>

#include "editor/syntax/file_mask.h"
#include "editor/tools/file_walk.h"

SearchPathEntry ParseSearchPath(const std::string& entry)
{
    SearchPathEntry e;
    // Example: "src;*.c;X" gives directory "src", masks "*.c" and subdirectories true, while
    // "src;*.c" and "src;*.c;" leave subdirectories false; only an uppercase 'X' right after the
    // second ';' sets it.
    size_t first = entry.find(';');
    if (first == std::string::npos) {
        e.directory = entry;
    } else {
        e.directory = entry.substr(0, first);
        size_t second = entry.find(';', first + 1);
        if (second == std::string::npos) {
            e.masks = entry.substr(first + 1);
        } else {
            e.masks = entry.substr(first + 1, second - first - 1);
            e.subdirectories = second + 1 < entry.size() && entry[second + 1] == 'X';
        }
    }
    // Masks that are empty or all spaces (which includes an entry with no ';') mean the directory
    // part is a file path. Example: "lib/util.c" becomes directory "lib" with mask "util.c",
    // "util.c" becomes "." with "util.c", and "/util.c" keeps "/" as its directory.
    if (e.masks.find_first_not_of(' ') == std::string::npos) {
        // One file: its name is the mask.
        size_t slash = e.directory.rfind('\\');
        if (slash == std::string::npos)
            slash = e.directory.rfind('/');
        if (slash == std::string::npos) {
            e.masks = e.directory;
            e.directory = ".";
        } else {
            e.masks = e.directory.substr(slash + 1);
            e.directory.erase(slash);
            if (e.directory.empty())
                e.directory = "/";
        }
    }
    return e;
}

std::string FormatSearchPath(const std::string& path, const std::string& masks, bool subdirectories)
{
    return path + ";" + masks + ";" + (subdirectories ? "X" : "");
}

namespace {

bool Stopped(const std::atomic<bool>* stop)
{
    // A null flag means the walk cannot be stopped.
    return stop && stop->load(std::memory_order_relaxed);
}

void ListDirectory(const std::string& dir, const SearchPathEntry& entry, const std::atomic<bool>* stop,
                   std::vector<std::string>& out, std::vector<std::string>* unread)
{
    std::vector<CDirEntry> entries;
    if (!ReadDirectory(dir, &entries)) {
        // A search-path folder that is gone or locked is told, not taken
        // for an empty one.
        if (unread)
            unread->push_back(dir);
        return;
    }
    std::vector<std::string> files, dirs;
    for (const CDirEntry& e : entries) {
        if (Stopped(stop))
            break;
        if (e.directory) {
            if (!entry.subdirectories)
                continue;
            // An entry without held is not listed or descended into; only its joined path is
            // reported through unread.
            if (e.held)
                dirs.push_back(e.name);
            else if (unread)
                unread->push_back(JoinPath(dir, e.name));
        } else if (MatchFileMask(e.maskName.c_str(), entry.masks.c_str())) {
            if (e.held)
                files.push_back(e.name);
            else if (unread)
                unread->push_back(JoinPath(dir, e.name));
        }
    }
    // Sorting after filtering gives name order within each directory, whatever order ReadDirectory
    // returns.
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    for (const std::string& f : files)
        out.push_back(JoinPath(dir, f));
    for (const std::string& d : dirs) {
        if (Stopped(stop))
            return;
        ListDirectory(JoinPath(dir, d), entry, stop, out, unread);
    }
}

} // namespace

std::vector<std::string> ListSearchFiles(const SearchPathEntry& entry, const std::atomic<bool>* stop,
                                         std::vector<std::string>* unread)
{
    std::vector<std::string> out;
    // An empty directory yields an empty list without touching the disk.
    if (!entry.directory.empty())
        ListDirectory(entry.directory, entry, stop, out, unread);
    return out;
}

bool LoadSourceFile(const std::string& path, std::string& text)
{
    // Opening at the end (ate) lets tellg report the size without a separate seek.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return false;
    // One read of the size the file has now; a file that changes meanwhile
    // gives what could be read.
    const std::streamoff size = f.tellg();
    if (size < 0)
        return false;
    text.resize(static_cast<size_t>(size));
    f.seekg(0);
    f.read(&text[0], size);
    // gcount trims the buffer to what was actually read when the file shrank; such a short read
    // sets eof and fail but not bad, so it still counts as success.
    text.resize(static_cast<size_t>(f.gcount()));
    return !f.bad();
}
