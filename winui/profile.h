// CProfile: settings in an INI file at a given path (the program's own file
// beside its executable, a workspace file, any other path). Every call goes
// to the profile functions of Win32 with that path:
//   GetString       GetPrivateProfileStringA (buffer grown until the value fits)
//   GetInt          GetPrivateProfileIntA
//   WriteString     WritePrivateProfileStringA
//   WriteInt        WritePrivateProfileStringA with "%d"
//   DeleteKey       WritePrivateProfileStringA(section, key, null)
//   DeleteSection   WritePrivateProfileStringA(section, null, null)
//   GetKeys         GetPrivateProfileStringA(section, null): the key names
//   GetSection      GetPrivateProfileSectionA: "key=value" lines split, values
//                   unquoted as GetString gives them
//   GetSectionNames GetPrivateProfileSectionNamesA
// The profile functions strip blanks around a value and one pair of quotes
// around it; WriteString therefore puts quotes around a value that begins
// or ends with a blank or a quote, so that it reads back as written. A value
// holding a line break cannot be stored and is refused (false). A profile
// without a path reads defaults and writes nothing (the profile functions
// would otherwise fall back to WIN.INI).
//   Readable        CreateFileA for reading with full sharing: a file that
//                   another program holds without sharing reads as all
//                   defaults through the profile functions, which cannot
//                   tell it from a file without the keys.
// A file that could not be read can be held: writes to its path through
// the object are refused (false), so that the defaults read in its place
// never go over the user's values.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace winui {

class CProfile {
public:
    CProfile() = default;
    explicit CProfile(std::string path) : path_(std::move(path)) {}

    // The path of fileName in the directory of the running executable
    // (GetModuleFileNameA).
    static std::string BesideExecutable(const char* fileName);

    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    std::string GetString(const char* section, const char* key, const char* def = "") const;
    int GetInt(const char* section, const char* key, int def = 0) const;
    bool WriteString(const char* section, const char* key, const char* value) const;
    // Whether WriteString can store the value at all (it holds no line
    // break): a write of one that can fails only when the file does.
    static bool Storable(const char* value);
    // Whether the file at path can be read now, or is not there (a missing
    // file rightly reads as the defaults); false when it is there and could
    // not be opened (held by another program, no access).
    static bool Readable(const std::string& path);
    // Refuses every later write to path (until Release), whatever path the
    // object points at then.
    void Hold(std::string path) { held_ = std::move(path); }
    void Release() { held_.clear(); }
    // Whether writes to the current path are refused as held.
    bool Held() const { return !held_.empty() && path_ == held_; }
    bool WriteInt(const char* section, const char* key, int value) const;
    bool DeleteKey(const char* section, const char* key) const;
    bool DeleteSection(const char* section) const;
    std::vector<std::string> GetKeys(const char* section) const;
    std::vector<std::pair<std::string, std::string>> GetSection(const char* section) const;
    std::vector<std::string> GetSectionNames() const;

private:
    // No path, or the held one: nothing may be written.
    bool Unwritable() const { return path_.empty() || Held(); }

    std::string path_;
    std::string held_;
};

} // namespace winui
