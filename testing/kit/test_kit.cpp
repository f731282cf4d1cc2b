/*
 * Implements the shared test helpers: translating paths to the host form, reading and writing
 * whole files, setting up folders and links, and running a program with its standard streams sent
 * to files. Each path helper passes its argument through host_path before the system sees it, so
 * build paths also work under Wine, where the Linux root is drive Z:. run_program and its variants
 * all go through run_with_output, which writes the child's output to files beside the working
 * folder and reads them back into a run_result. On Windows the _utf8 helpers convert names to
 * UTF-16, so names the ANSI code page cannot hold still reach the file system.
 */
#include "testing/kit/test_kit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#ifdef _WIN32
#include "common/os.h"
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

std::string host_path(const std::string& build_path)
{
#ifdef _WIN32
    std::string p = build_path;
    // Only a leading '/' gets the drive prefix, and every '/' is then turned: "/tmp/a/b" becomes
    // "Z:\tmp\a\b", "sub/x" becomes "sub\x", and "C:\x" is left as it is.
    if (!p.empty() && p[0] == '/')
        p = "Z:" + p;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
#else
    return build_path;
#endif
}

std::string suite_source_path(const std::string& relative)
{
    const char* dir = std::getenv("SUITE_SOURCE_DIR");
    // An empty SUITE_SOURCE_DIR counts as unset and falls back to the compiled-in
    // SUITE_SOURCE_ROOT; the join uses '/', which host_path turns into '\' on Windows.
    return host_path(std::string(dir && *dir ? dir : SUITE_SOURCE_ROOT) + "/" + relative);
}

std::string host_program_path(const std::string& program)
{
    return host_path(program);
}

#ifdef _WIN32
static std::wstring wide_of(const std::string& text, UINT page)
{
    // Passing -1 as the length makes the count include the terminating NUL; this first call, with
    // no buffer, only measures, and a failed conversion gives n <= 0 and an empty string.
    const int n = MultiByteToWideChar(page, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(page, 0, text.c_str(), -1, &wide[0], n);
    // Drops the counted NUL so that size() is the text's length, which the wide comparison in
    // narrow_name relies on.
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

static HANDLE create_capture(const std::string& path, bool append)
{
    // The handle is made inheritable so that the child, started with inheritance on, gets this
    // file as its stream.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    if (append) {
        // Appending opens or creates the file, shares writing, and moves to its end; otherwise
        // CREATE_ALWAYS empties any earlier capture.
        HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            SetFilePointer(h, 0, nullptr, FILE_END);
        return h;
    }
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// Runs the program with its standard output captured, or appended to
// append_to when that is not empty.
static run_result run_with_output(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& cwd, const std::string& append_to, bool utf8 = false)
{
    run_result result;
    const bool append = !append_to.empty();
    // The captures sit beside the working folder, not in it: for cwd "/t/run" they are
    // "/t/run.stdout" and "/t/run.stderr", so they stay out of the folder the program works in.
    std::string out_path = append ? append_to : cwd + ".stdout";
    std::string err_path = cwd + ".stderr";
    std::vector<std::string> words;
    words.push_back(host_program_path(program));
    words.insert(words.end(), args.begin(), args.end());
#ifdef _WIN32
    HANDLE out = create_capture(host_path(out_path), append);
    HANDLE err = create_capture(host_path(err_path), false);
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    // Standard input is the null device, so a program that reads it sees end of file at once
    // instead of waiting.
    HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                            OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi;
    // CreateProcess takes one command-line string, so the words are joined once, and both branches
    // below use that line.
    std::string line = os_join_command_line(words);
    std::string dir = host_path(cwd);
    bool started;
    // With utf8 set, the line and folder go through UTF-16 and CreateProcessW, so characters
    // outside the ANSI code page reach the child; otherwise the narrow bytes go to CreateProcessA
    // as they are.
    if (utf8) {
        STARTUPINFOW siw;
        ZeroMemory(&siw, sizeof(siw));
        siw.cb = sizeof(siw);
        siw.dwFlags = STARTF_USESTDHANDLES;
        siw.hStdInput = in;
        siw.hStdOutput = out;
        siw.hStdError = err;
        std::wstring wline = wide_of(line, CP_UTF8), wdir = wide_of(dir, CP_UTF8);
        started = CreateProcessW(nullptr, &wline[0], nullptr, nullptr, TRUE, 0, nullptr, wdir.c_str(), &siw, &pi);
    } else {
        started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi);
    }
    if (started) {
        // Waits without a time limit. The DWORD exit code is cast to int, so 0xFFFFFFFF reads back
        // as -1.
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        result.started = true;
        result.code = static_cast<int>(code);
    }
    // The parent's copies of all three handles are closed whether or not the child started.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
#else
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        // O_APPEND puts the output after what the file already holds; otherwise O_TRUNC empties an
        // earlier run's capture.
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0666);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // Any failure to open a stream or enter cwd exits with 127 before exec, as does a failed
        // execv, so the parent sees started with code 127, the same as a program that returns 127
        // itself.
        if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        // execv uses the program path as given, with no PATH search, while argv[0] carries the
        // host path.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // Only a normal exit counts as started; a failed fork or wait, or a child killed by a signal,
    // leaves started false and code 0.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.started = true;
        result.code = WEXITSTATUS(status);
        // WEXITSTATUS gives 0..255, and values above 127 are mapped to negatives to match Windows:
        // 255 becomes -1 and 200 becomes -56.
        if (result.code > 127)
            result.code -= 256;
    }
#endif
    // When appending, out stays empty, because the file also holds earlier output.
    if (!append)
        result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd)
{
    return run_with_output(program, args, cwd, std::string());
}

run_result run_program_appending(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& cwd, const std::string& append_to)
{
    return run_with_output(program, args, cwd, append_to);
}

run_result run_program_utf8(const std::string& program, const std::vector<std::string>& args,
                            const std::string& cwd)
{
    // The flag only changes the Windows start; natively this is run_program.
    return run_with_output(program, args, cwd, std::string(), true);
}

std::string narrow_name(const std::string& utf8)
{
#ifdef _WIN32
    const std::wstring wide = wide_of(utf8, CP_UTF8);
    const UINT page = GetACP();
    // If the code page is UTF-8 the bytes already are the programs' spelling.
    if (page == CP_UTF8)
        return utf8;
    BOOL defaulted = FALSE;
    // WC_NO_BEST_FIT_CHARS stops look-alike substitution, so an unheld character sets defaulted.
    // This first call only sizes the buffer, counting the NUL.
    const int n = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &defaulted);
    if (n <= 0 || defaulted)
        return std::string();
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, &ansi[0], n, nullptr, &defaulted);
    ansi.resize(static_cast<size_t>(n - 1));
    // The name is accepted only when no default character was used and converting back gives
    // exactly the original wide text; otherwise the result is "".
    return !defaulted && wide_of(ansi, page) == wide ? ansi : std::string();
#else
    return utf8;
#endif
}

bool write_file_utf8(const std::string& path, const std::string& bytes)
{
#ifdef _WIN32
    FILE* f = _wfopen(wide_of(host_path(path), CP_UTF8).c_str(), L"wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and the result is false if either the write or
    // the close failed.
    return std::fclose(f) == 0 && ok;
#else
    return write_file(path, bytes);
#endif
}

std::string read_file_utf8(const std::string& path)
{
#ifdef _WIN32
    std::string bytes;
    // An unopenable file gives an empty string, as read_file does.
    if (FILE* f = _wfopen(wide_of(host_path(path), CP_UTF8).c_str(), L"rb")) {
        char block[4096];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0)
            bytes.append(block, n);
        std::fclose(f);
    }
    return bytes;
#else
    return read_file(path);
#endif
}

bool file_exists_utf8(const std::string& path)
{
#ifdef _WIN32
    return GetFileAttributesW(wide_of(host_path(path), CP_UTF8).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    return file_exists(path);
#endif
}

bool make_dir_utf8(const std::string& path)
{
#ifdef _WIN32
    const std::wstring wide = wide_of(host_path(path), CP_UTF8);
    // Only the last folder is made; parents are not created. An existing entry counts as success.
    return CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
#else
    return make_dirs(path);
#endif
}

std::string short_path_utf8(const std::string& path)
{
#ifdef _WIN32
    const std::wstring wide = wide_of(host_path(path), CP_UTF8);
    wchar_t shortName[MAX_PATH] = L"";
    const DWORD n = GetShortPathNameW(wide.c_str(), shortName, MAX_PATH);
    // GetShortPathNameW returns 0 on failure, or the size it needs when the buffer is too small,
    // so n >= MAX_PATH means the name did not fit.
    if (n == 0 || n >= MAX_PATH)
        return "";
    std::string out;
    for (const wchar_t* c = shortName; *c; ++c) {
        // Any character at or above 0x80 rejects the whole short name, because the result is
        // narrowed one character at a time as ASCII.
        if (*c >= 0x80)
            return "";
        out += static_cast<char>(*c);
    }
    return out;
#else
    return path;
#endif
}

#ifdef _WIN32
// Runs a host program in the link's folder (Wine starts the host's
// programs by their path on the drive that maps the host's root); false
// when it could not be started.
static bool run_in_link_folder(const std::string& link, std::string command)
{
    const size_t slash = link.find_last_of("\\/");
    // For "Z:\t\lnk" the folder is "Z:\t", and for a bare name it is "."; the command names only
    // the last part, so it acts inside that folder.
    const std::string folder = slash == std::string::npos ? "." : link.substr(0, slash);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return false;
    // Waits at most ten seconds and reports true once started, whatever the command returned.
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

static std::string link_name(const std::string& link)
{
    const size_t slash = link.find_last_of("\\/");
    return slash == std::string::npos ? link : link.substr(slash + 1);
}
#endif

void remove_folder_link(const std::string& link)
{
#ifdef _WIN32
    // On Windows, "rm -f" makes a missing link no error; natively the result of unlink is ignored.
    run_in_link_folder(link, "Z:\\bin\\rm -f \"" + link_name(link) + "\"");
#else
    unlink(link.c_str());
#endif
}

bool make_folder_link(const std::string& target, const std::string& link)
{
#ifdef _WIN32
    // A link left by an earlier run is replaced.
    if (!run_in_link_folder(link, "Z:\\bin\\ln -sfn \"" + target + "\" \"" + link_name(link) + "\""))
        return false;
    // The link is there once the system sees the folder through it.
    for (int i = 0; i < 100; ++i) {
        // Checks up to 100 times, 20 ms apart (about two seconds). A target that is missing or is
        // not a folder never passes.
        const DWORD attributes = GetFileAttributesA(link.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return true;
        Sleep(20);
    }
    return false;
#else
    // symlink fails when the name exists, so an earlier link is removed first. The target is
    // stored as given, so a relative name resolves from the link's folder.
    unlink(link.c_str());
    return symlink(target.c_str(), link.c_str()) == 0;
#endif
}

bool run_succeeds(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, std::string* report)
{
    run_result r = run_program(program, args, cwd);
    if (r.started && r.code == 0)
        return true;
    *report = program;
    for (const std::string& a : args)
        *report += " " + a;
    *report += r.started ? ": exit code " + std::to_string(r.code) + "\n" + r.out + r.err : ": not started";
    return false;
}

// A path as the programs name it (on Windows in the ANSI code page, which
// std::filesystem would take for UTF-8) for the file system library.
static std::filesystem::path fs_path(const std::string& path)
{
#ifdef _WIN32
    return std::filesystem::path(os_wide_name(host_path(path)));
#else
    return std::filesystem::path(host_path(path));
#endif
}

std::string fresh_dir(const std::string& path)
{
    std::error_code ec;
    // Errors are ignored: whatever can be removed is removed, the folder is made again, and the
    // path comes back unchanged either way.
    std::filesystem::remove_all(fs_path(path), ec);
    std::filesystem::create_directories(fs_path(path), ec);
    return path;
}

bool write_file(const std::string& path, const std::string& bytes)
{
    // Uses the narrow host path, not fs_path. An open failure also sets fail, so the result is
    // false.
    std::ofstream f(host_path(path), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    return !f.fail();
}

std::string read_file(const std::string& path)
{
    std::ifstream f(host_path(path), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool file_exists(const std::string& path)
{
    std::error_code ec;
    // The error code makes an unreadable path read as false instead of throwing.
    return std::filesystem::exists(fs_path(path), ec);
}

bool make_dirs(const std::string& path)
{
    // An empty path is rejected before the file system is asked.
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(fs_path(path), ec);
    // Success is judged by the folder existing afterwards, so an existing folder passes and a file
    // with that name fails.
    return std::filesystem::is_directory(fs_path(path), ec);
}

bool copy_file_to(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    // FALSE as the last argument lets CopyFileA overwrite an existing file.
    return CopyFileA(host_path(from).c_str(), host_path(to).c_str(), FALSE) != FALSE;
#else
    std::error_code ec;
    return std::filesystem::copy_file(host_path(from), host_path(to),
                                      std::filesystem::copy_options::overwrite_existing, ec);
#endif
}

bool place_program(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    // A hard link cannot be made over an existing name, so the old file is removed first; when
    // linking fails, for example across file systems, the program is copied instead.
    DeleteFileA(host_path(to).c_str());
    if (CreateHardLinkA(host_path(to).c_str(), host_path(from).c_str(), nullptr))
        return true;
#else
    std::error_code ec;
    std::filesystem::remove(host_path(to), ec);
    std::filesystem::create_hard_link(host_path(from), host_path(to), ec);
    if (!ec)
        return true;
#endif
    return copy_file_to(from, to);
}

std::vector<std::string> files_below(const std::string& dir, const std::vector<std::string>& suffixes)
{
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<std::string> names;
    // A missing or unreadable folder gives no entries, and so an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(host_path(dir), ec))
        names.push_back(entry.path().filename().string());
    // Names are sorted by byte value, and subfolders are walked where they sort, so "a/x.c" comes
    // before "b.c".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        if (std::filesystem::is_directory(host_path(path), ec)) {
            const std::vector<std::string> inner = files_below(path, suffixes);
            out.insert(out.end(), inner.begin(), inner.end());
            continue;
        }
        for (const std::string& suffix : suffixes)
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(path);
                break;
            }
    }
    return out;
}

std::string native_text(const std::string& lf_text)
{
#ifdef _WIN32
    return crlf_text(lf_text);
#else
    return lf_text;
#endif
}

std::string crlf_text(const std::string& lf_text)
{
    std::string s;
    for (char c : lf_text) {
        // A CR goes before each LF, so text that already has CR LF becomes CR CR LF.
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

std::string without_cr(const std::string& text)
{
    std::string s;
    // Every CR goes, including lone ones that are not part of a line end.
    for (char c : text)
        if (c != '\r')
            s += c;
    return s;
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms, int poll_ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // An already true condition returns without sleeping. After the deadline one last check counts
    // a condition that became true during the final sleep, so even a timeout of 0 checks twice.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
    }
    return true;
}

std::vector<uint32_t> seeds_to_run(uint32_t first, uint32_t count)
{
    std::vector<uint32_t> seeds;
    for (uint32_t k = 0; k < count; ++k)
        seeds.push_back(first + k);
    const char* extra = std::getenv("SUITE_SEED");
    if (extra && *extra) {
        uint32_t seed = 0;
        if (std::string(extra) == "random")
            seed = std::random_device{}();
        else
            seed = static_cast<uint32_t>(std::strtoul(extra, nullptr, 0));
        std::fprintf(stderr, "SUITE_SEED: also seed %u\n", static_cast<unsigned>(seed));
        seeds.push_back(seed);
    }
    return seeds;
}
