/*
 * Reads and writes an INI file through the Win32 private-profile functions, with path_ as the
 * file. Reads with no path return the defaults without touching any file. Writes check Unwritable
 * first, so neither an empty path nor the held one is written. Results of varying length go
 * through fetch_grown, and lists of zero-terminated strings go through split_list.
 */
#include "winui/profile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace winui {

std::string CProfile::BesideExecutable(const char* fileName)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, n < sizeof path ? n : 0);
    size_t slash = dir.find_last_of("\\/");
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    return dir + fileName;
}

// Calls fetch with a growing buffer until the result fits: the profile
// functions answer size - 1 (or size - 2 for lists) when they had to cut.
template <class Fetch>
static std::string fetch_grown(Fetch fetch, DWORD cutMargin)
{
    std::vector<char> buffer(512);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD n = fetch(buffer.data(), size);
        // The buffer grows 512, 2048, 8192 and so on. A result of 511 from a 512-byte buffer with
        // margin 1 counts as cut, so it is fetched again. From a size of 1 << 24 on, the result is
        // kept as it is, so the last try uses 33554432 bytes.
        if (n + cutMargin < size || size >= (1u << 24))
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
}

// Splits a list of zero-terminated strings.
static std::vector<std::string> split_list(const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\0', start);
        if (end == std::string::npos)
            end = list.size();
        // Empty pieces are skipped, so the closing terminators add no items: a, NUL, b, NUL gives
        // two items.
        if (end > start)
            items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string CProfile::GetString(const char* section, const char* key, const char* def) const
{
    if (path_.empty())
        return def ? def : "";
    return fetch_grown(
        [&](char* buf, DWORD size) {
            return GetPrivateProfileStringA(section, key, def ? def : "", buf, size, path_.c_str());
        },
        1);
}

int CProfile::GetInt(const char* section, const char* key, int def) const
{
    if (path_.empty())
        return def;
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, path_.c_str()));
}

static bool needs_quotes(const std::string& v)
{
    if (v.empty())
        return false;
    // Only the ends matter. A value of space and x is written inside double quotes, and a value
    // wrapped in single quotes is wrapped again in double quotes, so the read strips only the
    // outer pair.
    auto odd = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    return odd(v.front()) || odd(v.back());
}

bool CProfile::Storable(const char* value)
{
    // A null value counts as storable because WriteString turns it into a key deletion.
    return !value || std::strpbrk(value, "\r\n") == nullptr;
}

bool CProfile::Readable(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    const DWORD error = GetLastError();
    // Only a missing file or folder counts as readable. A sharing violation or denied access gives
    // false.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool CProfile::WriteString(const char* section, const char* key, const char* value) const
{
    if (Unwritable())
        return false;
    if (!value)
        return DeleteKey(section, key);
    if (!Storable(value))
        return false;
    std::string v = value;
    if (needs_quotes(v))
        v = "\"" + v + "\"";
    return WritePrivateProfileStringA(section, key, v.c_str(), path_.c_str()) != FALSE;
}

bool CProfile::WriteInt(const char* section, const char* key, int value) const
{
    if (Unwritable())
        return false;
    // The buffer holds the longest int, -2147483648, with its terminator.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileStringA(section, key, text, path_.c_str()) != FALSE;
}

bool CProfile::DeleteKey(const char* section, const char* key) const
{
    if (Unwritable())
        return false;
    return WritePrivateProfileStringA(section, key, nullptr, path_.c_str()) != FALSE;
}

bool CProfile::DeleteSection(const char* section) const
{
    if (Unwritable())
        return false;
    return WritePrivateProfileStringA(section, nullptr, nullptr, path_.c_str()) != FALSE;
}

std::vector<std::string> CProfile::GetKeys(const char* section) const
{
    if (path_.empty())
        return {};
    return split_list(fetch_grown(
        [&](char* buf, DWORD size) {
            return GetPrivateProfileStringA(section, nullptr, "", buf, size, path_.c_str());
        },
        2));
}

// The value as GetPrivateProfileStringA gives it: one pair of surrounding
// quotes removed.
static std::string unquote(std::string v)
{
    // Only matching quotes at both ends are removed; a single quote at the front with a double
    // quote at the end stays as it is.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        return v.substr(1, v.size() - 2);
    return v;
}

std::vector<std::pair<std::string, std::string>> CProfile::GetSection(const char* section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    if (path_.empty())
        return entries;
    std::string list = fetch_grown(
        [&](char* buf, DWORD size) {
            return GetPrivateProfileSectionA(section, buf, size, path_.c_str());
        },
        2);
    for (const std::string& line : split_list(list)) {
        // The line is split at the first '=', so a value may itself hold '='. A line without one
        // gives a key with an empty value.
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            entries.emplace_back(line, std::string());
        else
            entries.emplace_back(line.substr(0, eq), unquote(line.substr(eq + 1)));
    }
    return entries;
}

std::vector<std::string> CProfile::GetSectionNames() const
{
    if (path_.empty())
        return {};
    return split_list(fetch_grown(
        [&](char* buf, DWORD size) {
            return GetPrivateProfileSectionNamesA(buf, size, path_.c_str());
        },
        2));
}

} // namespace winui
