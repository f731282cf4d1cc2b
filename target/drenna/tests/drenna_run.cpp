/*
 * Holds the helpers that run drenna.exe for the tests. write_image puts a load address after an
 * image's bytes. DrennaRun makes a fresh folder with a copy of the program and its answer script,
 * then starts it there. The main window is found through the session, and its terminal, tool bar
 * and status bar are found as its children by class name. The wait helpers poll the window texts.
 */
#include "drenna_run.h"

void write_image(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t address)
{
    std::string data(bytes.begin(), bytes.end());
    // Adds the address most significant byte first, so 0x8000 adds the bytes 00 00 80 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        data += static_cast<char>((address >> shift) & 0xFF);
    write_file(path, data);
}

DrennaRun::DrennaRun(const std::string& name)
{
    folder_ = WorkingFolder() + "\\" + name;
    fresh_dir(folder_);
    place_program(host_path(DRENNA_EXE), Path("drenna.exe"));
    session_.SetScript(Path("answers.txt"), Path("answers.log"));
    Script("");
}

bool DrennaRun::Start(const std::string& arguments)
{
    return session_.Start(Path("drenna.exe"), arguments, folder_, ProgramSession::kProgramsOwnShow);
}

int DrennaRun::WaitForExit(int timeout_ms)
{
    int code = 0;
    // A time-out gives -1000 in place of an exit code.
    return session_.WaitForExit(static_cast<DWORD>(timeout_ms), &code) ? code : -1000;
}

int DrennaRun::Close()
{
    int code = 0;
    return session_.Close(&code) ? code : -1000;
}

HWND DrennaRun::Terminal() const
{
    // Returns null until a main window has been found.
    return Frame() ? FindWindowExA(Frame(), nullptr, "TTermWindow", nullptr) : nullptr;
}

HWND DrennaRun::ToolBar() const
{
    return Frame() ? FindWindowExA(Frame(), nullptr, "ToolbarWindow32", nullptr) : nullptr;
}

HWND DrennaRun::StatusBar() const
{
    return Frame() ? FindWindowExA(Frame(), nullptr, "msctls_statusbar32", nullptr) : nullptr;
}

bool DrennaRun::WaitForStatus(const std::string& text, int timeout_ms) const
{
    // Needs the whole message area to match, while WaitForTerminal accepts the text anywhere in
    // the terminal.
    return WaitUntil([&] { return StatusText() == text; }, timeout_ms);
}

bool DrennaRun::WaitForTerminal(const std::string& text, int timeout_ms) const
{
    return WaitUntil([&] { return TerminalText().find(text) != std::string::npos; }, timeout_ms);
}

int tool_port()
{
    return SerialToolPort(7);
}

std::string port_argument()
{
    // For port 3 this gives "-c3".
    return "-c" + std::to_string(tool_port());
}
