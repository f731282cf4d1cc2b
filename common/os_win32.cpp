/*
 * Starts commands, reads file times and facts, and converts file names for Win32. A command line
 * goes whole to CreateProcessA. File times convert between the system's 100-ns intervals since
 * 1601 and nanoseconds since 1970, and file facts come from a handle opened without access rights.
 * Names move between UTF-16 and the ANSI code page and count as held only when they convert back
 * unchanged, with short (8.3) names as the fallback; arguments are judged by splitting the UTF-16
 * command line again.
 */
#include "common/os.h"

#include <cstdlib>
#include <io.h>
#include <windows.h>

// 100-ns intervals between 1601-01-01 and 1970-01-01.
static const int64_t epoch_offset = 116444736000000000LL;

os_run_status os_run_command_line(const std::string& command_line, int* exit_code)
{
    STARTUPINFOA si;
    // The child starts with the same start-up settings as this process.
    GetStartupInfoA(&si);
    PROCESS_INFORMATION pi;
    std::string line = command_line;
    // With no program name given, the first word of the line names the program; the line is passed
    // as a writable buffer, hence the copy.
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return OS_RUN_NOT_STARTED;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    // The unsigned exit code is cast to int, so codes above INT_MAX come out negative.
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    *exit_code = static_cast<int>(code);
    return OS_RUN_OK;
}

int os_system(const std::string& command_line)
{
    return std::system(command_line.c_str());
}

os_time_status os_file_time(const std::string& path, int64_t* time)
{
    // Asking for no access rights and passing the backup flag lets folders, and files held open
    // elsewhere, be opened.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return OS_TIME_MISSING;
    FILETIME ft;
    BOOL ok = GetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
    if (!ok)
        return OS_TIME_UNREADABLE;
    // FILETIME counts 100-ns intervals since 1601: epoch_offset plus 10 intervals gives 1000 ns
    // since 1970.
    int64_t t = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    *time = (t - epoch_offset) * 100;
    return OS_TIME_OK;
}

bool os_set_file_time(const std::string& path, int64_t time)
{
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Nanoseconds below 100 are dropped: 1050 becomes 10 intervals and reads back as 1000.
    int64_t t = time / 100 + epoch_offset;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t);
    ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
    BOOL ok = SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
    return ok != FALSE;
}

static os_file_facts facts_of_handle(HANDLE h)
{
    os_file_facts f;
    // Devices, pipes and consoles are OTHER, with neither identity nor read-only flag.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        f.kind = OS_FILE_OTHER;
        return f;
    }
    BY_HANDLE_FILE_INFORMATION info;
    // When the information cannot be read, the kind stays MISSING.
    if (!GetFileInformationByHandle(h, &info))
        return f;
    f.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? OS_FILE_FOLDER : OS_FILE_REGULAR;
    // Read-only comes from the attribute alone, not from who may write the file.
    f.read_only = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    f.has_identity = true;
    f.volume = info.dwVolumeSerialNumber;
    // The volume serial number and the 64-bit file index together make the identity.
    f.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return f;
}

os_file_facts os_path_facts(const std::string& path)
{
    if (path.empty())
        return os_file_facts();
    // No access asked for: a file another program holds open is looked at
    // all the same; a folder opens with the backup flag.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A device name such as "CON" or "NUL" is there without a file.
        DWORD attributes = GetFileAttributesA(path.c_str());
        os_file_facts f;
        // A name that cannot be opened but has attributes is a folder or OTHER; when it has
        // neither, a name too long or invalid is marked refused.
        if (attributes != INVALID_FILE_ATTRIBUTES)
            f.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? OS_FILE_FOLDER : OS_FILE_OTHER;
        else
            f.name_refused = error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME;
        return f;
    }
    os_file_facts f = facts_of_handle(h);
    CloseHandle(h);
    return f;
}

os_file_facts os_stream_facts(FILE* stream)
{
    if (!stream)
        return os_file_facts();
    intptr_t handle = _get_osfhandle(_fileno(stream));
    // -1 when the descriptor has no system handle.
    if (handle == -1)
        return os_file_facts();
    return facts_of_handle(reinterpret_cast<HANDLE>(handle));
}

std::wstring os_wide_name(const std::string& narrow)
{
    // The length asked for counts the closing null, so "ab" gives 3 and the string is cut to 2.
    const int n = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

bool os_narrow_name(const wchar_t* name, std::string* narrow)
{
    const UINT page = GetACP();
    // UTF-8 as the code page holds every name and takes no flags.
    const DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* used_default = page == CP_UTF8 ? nullptr : &defaulted;
    const int n = WideCharToMultiByte(page, flags, name, -1, nullptr, 0, nullptr, used_default);
    // A name that cannot be converted at all becomes "?".
    if (n <= 0) {
        narrow->assign("?");
        return false;
    }
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(page, flags, name, -1, &text[0], n, nullptr, used_default);
    text.resize(static_cast<size_t>(n - 1));
    // What comes back must be the same name, or the code page did not hold it.
    const bool held = !defaulted && os_wide_name(text) == name;
    *narrow = std::move(text);
    // False also when no default character was used but the name came back different.
    return held;
}

// The short (8.3) form of a path that exists; empty when there is none.
static std::wstring short_path(const std::wstring& path)
{
    const DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (n == 0)
        return std::wstring();
    std::wstring out(n, L'\0');
    const DWORD written = GetShortPathNameW(path.c_str(), &out[0], n);
    // A second answer that does not fit the size given by the first counts as no short form.
    if (written == 0 || written >= n)
        return std::wstring();
    out.resize(written);
    return out;
}

bool os_openable_name(const std::wstring& path, std::string* narrow)
{
    // Tried in order: the path as given, the short form of the whole path, then the short form of
    // its folder followed by the last name as given.
    if (os_narrow_name(path.c_str(), narrow))
        return true;
    // Kept so that a failure reports the first form, with "?" for what the code page lacks.
    const std::string unheld = *narrow;
    const std::wstring whole = short_path(path);
    if (!whole.empty() && os_narrow_name(whole.c_str(), narrow))
        return true;
    // A file not made yet has no short name: its folder may have one.
    const size_t slash = path.find_last_of(L"\\/");
    std::string name;
    // Only when the whole path has no short form and a non-empty last name follows the last
    // separator, that name fitting the code page as it is.
    if (whole.empty() && slash != std::wstring::npos && slash + 1 < path.size() &&
        os_narrow_name(path.c_str() + slash + 1, &name)) {
        const std::wstring folder = short_path(path.substr(0, slash + 1));
        std::string start;
        if (!folder.empty() && os_narrow_name(folder.c_str(), &start)) {
            // The folder's short form may already end in a separator; one is added only when it
            // does not.
            if (start.back() != '\\' && start.back() != '/')
                start += '\\';
            *narrow = start + name;
            return true;
        }
    }
    *narrow = unheld;
    return false;
}

static std::string utf8_of(const std::wstring& wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], n, nullptr, nullptr);
    text.resize(static_cast<size_t>(n - 1));
    return text;
}

static std::wstring wide_of_utf8(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

// The UTF-16 command line split as the start-up code splits the narrow
// one (the splitter works on bytes; UTF-8 keeps every blank and quote).
static std::vector<std::string> wide_arguments()
{
    // Going through UTF-8 works because its multi-byte characters use only bytes of 128 and above,
    // never a blank, tab, quote or backslash.
    return os_split_command_line(utf8_of(GetCommandLineW()));
}

bool os_arguments_held(std::string* unheld)
{
    const std::vector<std::string> words = wide_arguments();
    // The first word, the program's own name, is not checked.
    for (size_t i = 1; i < words.size(); ++i) {
        std::string narrow;
        // At the first argument that does not come back whole, *unheld gets its narrowed form.
        if (!os_narrow_name(wide_of_utf8(words[i]).c_str(), &narrow)) {
            *unheld = narrow;
            return false;
        }
    }
    return true;
}

std::vector<bool> os_arguments_held_each(int argc)
{
    const size_t count = static_cast<size_t>(argc > 0 ? argc : 0);
    const std::vector<std::string> words = wide_arguments();
    std::vector<bool> held(count, true);
    if (words.size() != count) {
        // Split otherwise than argv (a quirk of the start-up code): every
        // argument stands or falls with the whole line.
        std::string unheld;
        if (!os_arguments_held(&unheld))
            held.assign(count, false);
        if (!held.empty())
            held[0] = true;
        return held;
    }
    for (size_t i = 1; i < count; ++i) {
        std::string narrow;
        // With matching counts, each argument is judged by its own word.
        held[i] = os_narrow_name(wide_of_utf8(words[i]).c_str(), &narrow);
    }
    return held;
}
