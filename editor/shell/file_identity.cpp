#include "editor/shell/file_identity.h"

#include "common/os.h"

#include <windows.h>

#include <cctype>

// The length of the root ("C:\", "\\server\share\"); 0 for a path of
// another form, which is left as it is.
static size_t root_length(const std::string& path)
{
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\')
        return 3;
    if (path.rfind("\\\\", 0) == 0 && path.size() > 2 && path[2] != '?' && path[2] != '.') {
        const size_t server = path.find('\\', 2);
        const size_t share = server == std::string::npos ? std::string::npos : path.find('\\', server + 1);
        return share == std::string::npos ? 0 : share + 1;
    }
    return 0;
}

std::string NormalFilePath(const std::string& path)
{
    if (path.empty())
        return path;
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    const std::string given = n > 0 && n < sizeof full ? std::string(full) : path;
    const size_t root = root_length(given);
    if (root == 0)
        return given;
    std::string normal = given.substr(0, root);
    if (normal[1] == ':')
        normal[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(normal[0])));
    size_t at = root;
    while (at < given.size()) {
        size_t end = given.find('\\', at);
        if (end == std::string::npos)
            end = given.size();
        std::string part = given.substr(at, end - at);
        if (!part.empty() && part.find_first_of("*?") == std::string::npos) {
            WIN32_FIND_DATAW found;
            HANDLE h = FindFirstFileW(os_wide_name(normal + part).c_str(), &found);
            if (h == INVALID_HANDLE_VALUE)
                return normal + given.substr(at); // not there (yet): the rest as given
            FindClose(h);
            std::string stored;
            if (os_narrow_name(found.cFileName, &stored))
                part = stored;
        }
        normal += part;
        if (end < given.size())
            normal += '\\';
        at = end + 1;
    }
    return normal;
}

CFileIdentity::CFileIdentity(const std::string& path)
    : normal_(path.empty() ? path : NormalFilePath(path)),
      facts_(path.empty() ? os_file_facts() : os_path_facts(path))
{
}

bool CFileIdentity::Names(const std::string& path) const
{
    if (normal_.empty() || path.empty())
        return false;
    // A link, a junction, a substituted drive or a second hard link names
    // the file otherwise: what the file system says of both decides.
    if (facts_.has_identity) {
        const os_file_facts other = os_path_facts(path);
        if (other.has_identity)
            return other.volume == facts_.volume && other.index == facts_.index;
    }
    return lstrcmpiA(NormalFilePath(path).c_str(), normal_.c_str()) == 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    return CFileIdentity(a).Names(b);
}

bool CStoredFileRule::Same(const std::string& a, const std::string& b) const
{
    // One spelling is one file without a look at the disk.
    if (StoredPathRule::Same(a, b))
        return true;
    const std::string folder = folder_();
    return SameFile(ExpandStoredPath(folder, a), ExpandStoredPath(folder, b));
}
