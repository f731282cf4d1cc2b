/*
 * Starts, watches and ends the program under test, and gives tests the clipboard, quoting and path
 * helpers. Start names the script and the log in this process's environment, which the created
 * process inherits, and removes them again right after. WaitForMain records the main window that
 * Command, PostCommand, FindChild and Close go to. Close posts WM_CLOSE and stops a program that
 * does not end; Release closes the handles, so that a new Start or the destructor leaves no
 * process behind. The clipboard helpers retry opening the clipboard, which the program under test
 * shares.
 */
#include "testing/winprog/program_session.h"

#include <cstdio>
#include <cstring>
#include <vector>

ProgramSession::~ProgramSession()
{
    Release();
}

void ProgramSession::Release()
{
    // A program still running is closed first, and stopped if it does not end, before its handles
    // go.
    if (Running())
        Close();
    if (process_.hProcess)
        CloseHandle(process_.hProcess);
    if (process_.hThread)
        CloseHandle(process_.hThread);
    // Zeroed, so that Running and Close see no process afterwards.
    process_ = PROCESS_INFORMATION{};
    main_ = nullptr;
}

void ProgramSession::SetScript(const std::string& scriptPath, const std::string& logPath)
{
    script_ = scriptPath;
    log_ = logPath;
}

bool ProgramSession::Script(const std::string& lines) const
{
    // False when no script was set.
    return !script_.empty() && write_file(script_, lines);
}

std::string ProgramSession::Log() const
{
    // The log is a text file: its lines end with CR LF.
    const std::string log = read_file(log_);
    std::string out;
    // Each CR right before an LF is dropped; a lone CR stays: "a\r\nb\r" becomes "a\nb\r".
    for (size_t i = 0; i < log.size(); i++)
        if (!(log[i] == '\r' && i + 1 < log.size() && log[i + 1] == '\n'))
            out += log[i];
    return out;
}

bool ProgramSession::WaitForLog(const std::string& text, int timeoutMs) const
{
    // The whole log is read again at each poll.
    return WaitUntil([&] { return Log().find(text) != std::string::npos; }, timeoutMs);
}

bool ProgramSession::ToldSettingsUnread(int timeoutMs) const
{
    return WaitForLog("The settings could not be read from:", timeoutMs);
}

bool ProgramSession::Start(const std::string& exe, int showCommand)
{
    return Start(exe, "", "", showCommand);
}

bool ProgramSession::Start(const std::string& exe, const std::string& arguments,
                           const std::string& folder, int showCommand)
{
    Release();
    // With a null environment, CreateProcess gives the child this process's environment; a null
    // value removes the variable, so an empty name passes nothing on.
    SetEnvironmentVariableA("WINUI_SCRIPT", script_.empty() ? nullptr : script_.c_str());
    SetEnvironmentVariableA("WINUI_SCRIPT_LOG", log_.empty() ? nullptr : log_.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // With kProgramsOwnShow, dwFlags stays zero and wShowWindow is not used.
    if (showCommand != kProgramsOwnShow) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    // The path is quoted so that spaces do not split it; the arguments follow as they stand.
    std::string line = "\"" + exe + "\"";
    if (!arguments.empty())
        line += " " + arguments;
    // CreateProcess takes a writable, NUL-terminated command line.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    // Under a heavily loaded Wine a start can fail now and then for no reason
    // of the program's own: it is tried again a few times.
    BOOL ok = FALSE;
    // Up to three attempts, the later ones after 500 ms.
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        if (attempt)
            Sleep(500);
        if (utf8Arguments_) {
            // The UTF-16 command line, as a console or a shortcut starts the
            // program with names the code page may not hold.
            auto wide = [](const std::string& text) {
                // A length of -1 converts the terminating NUL as well and counts it in n; a failed
                // conversion leaves a string of one NUL.
                const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
                std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
                if (n > 0)
                    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &w[0], n);
                return w;
            };
            STARTUPINFOW startupW{};
            startupW.cb = sizeof startupW;
            startupW.dwFlags = startup.dwFlags;
            startupW.wShowWindow = startup.wShowWindow;
            std::wstring wideLine = wide(line), wideExe = wide(exe), wideFolder = wide(folder);
            ok = CreateProcessW(wideExe.c_str(), &wideLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                folder.empty() ? nullptr : wideFolder.c_str(), &startupW, &process_);
        } else {
            ok = CreateProcessA(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                folder.empty() ? nullptr : folder.c_str(), &startup, &process_);
        }
    }
    SetEnvironmentVariableA("WINUI_SCRIPT", nullptr);
    SetEnvironmentVariableA("WINUI_SCRIPT_LOG", nullptr);
    if (ok)
        WaitForInputIdle(process_.hProcess, 30000);
    return ok != FALSE;
}

HWND ProgramSession::WaitForMainWindow(const char* className, DWORD timeoutMs)
{
    return WaitForMain([&] { return ProcessWindow(process_.dwProcessId, className); }, timeoutMs);
}

HWND ProgramSession::WaitForMainWindowTitled(const std::string& caption, DWORD timeoutMs)
{
    return WaitForMain([&] { return ProcessWindowTitled(process_.dwProcessId, caption); }, timeoutMs);
}

HWND ProgramSession::WaitForMain(const std::function<HWND()>& find, DWORD timeoutMs)
{
    HWND found = nullptr;
    // A program that ended shows no window any more: no need to wait.
    WaitUntil([&] { return (found = find()) != nullptr || !Running(); }, static_cast<int>(timeoutMs));
    // main_ changes only when a window was found.
    if (found)
        main_ = found;
    return found;
}

bool ProgramSession::Running() const
{
    // A zero-time wait: WAIT_TIMEOUT means the process has not ended yet.
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ProgramSession::WaitForExit(DWORD timeoutMs, int* exitCode)
{
    // False without a process or when it did not end in time; nothing is closed here.
    if (!process_.hProcess || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    if (exitCode)
        *exitCode = static_cast<int>(code);
    return true;
}

bool ProgramSession::Close(int* exitCode, DWORD timeoutMs)
{
    if (!process_.hProcess)
        return false;
    // WM_CLOSE goes only to a main window still there; otherwise the program is just waited for.
    if (main_ && IsWindow(main_))
        PostMessageA(main_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        // A test must not hang on a program that does not close.
        TerminateProcess(process_.hProcess, 255);
        WaitForSingleObject(process_.hProcess, 5000);
        return false;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    if (exitCode)
        *exitCode = static_cast<int>(code);
    main_ = nullptr;
    return true;
}

LRESULT ProgramSession::Command(UINT id) const
{
    // The high word 0 and lParam 0 are what a menu item's command carries.
    return SendMessageA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void ProgramSession::PostCommand(UINT id) const
{
    PostMessageA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

HWND ProgramSession::FindChild(const char* className) const
{
    if (!main_)
        return nullptr;
    // The class names are compared without regard to case.
    return DescendantWhere(main_, [&](HWND w) { return lstrcmpiA(ClassOf(w).c_str(), className) == 0; });
}

static void OpenSharedClipboard()
{
    // Up to 20 attempts 50 ms apart; the callers go on even when it stayed closed.
    for (int attempt = 0; attempt < 20 && !OpenClipboard(nullptr); ++attempt)
        Sleep(50);
}

std::string ClipboardText()
{
    std::string text;
    OpenSharedClipboard();
    // CF_TEXT is the clipboard's ANSI text.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool PutClipboardText(const std::string& text)
{
    OpenSharedClipboard();
    EmptyClipboard();
    bool ok = false;
    // One byte more for the terminating NUL; once SetClipboardData succeeds, the memory belongs to
    // the clipboard.
    if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        memcpy(GlobalLock(mem), text.c_str(), text.size() + 1);
        GlobalUnlock(mem);
        ok = SetClipboardData(CF_TEXT, mem) != nullptr;
    }
    CloseClipboard();
    return ok;
}

std::string ScriptQuoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // a"b\c becomes "a\"b\\c".
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string BesideThisProgram(const char* name)
{
    char path[MAX_PATH * 4] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, n);
    size_t slash = dir.find_last_of("\\/");
    // A path without a slash gives the name alone.
    return (slash == std::string::npos ? std::string() : dir.substr(0, slash + 1)) + name;
}

std::string WorkingFolder()
{
    char dir[MAX_PATH * 4] = "";
    DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
    // n is the length when the path fits, or the size needed when it does not, which gives an
    // empty string, as a failure (0) does.
    return std::string(dir, n < sizeof dir ? n : 0);
}
