/*
 * Sets up a fresh folder per test with quibex.exe in its bin folder, an INI naming the serial
 * port, and a scripted answers file, then starts and closes the program through a ProgramSession.
 * The board's violation text is measured at construction, so the destructor can report only what
 * this run added. default_cell measures a Fixedsys cell on the screen's device context.
 */
#include "quibex_run.h"

#include <gtest/gtest.h>

int tool_port()
{
    return SerialToolPort(9);
}

QuibexRun::QuibexRun(const std::string& name)
{
    folder_ = WorkingFolder() + "\\" + name;
    fresh_dir(folder_);
    make_dirs(Path("bin"));
    place_program(host_path(QUIBEX_EXE), Path("bin\\quibex.exe"));
    // The settings point the program at the tool's end of the serial line at 9600 baud, with CRLF
    // line ends.
    write_file(Path("bin\\quibex.INI"),
               "[COM]\r\nCom=" + std::to_string(tool_port()) + "\r\nBaudrate=9600\r\n");
    session_.SetScript(Path("answers.txt"), Path("answers.log"));
    Script("");
    // Only the length is kept, so substr in the destructor yields just the text appended during
    // this run.
    violationsBefore_ = BoardViolations().size();
}

QuibexRun::~QuibexRun()
{
    const std::string violations = BoardViolations();
    if (violations.size() > violationsBefore_)
        ADD_FAILURE() << "the simulated board executed planted breakpoint bytes:\n"
                      << violations.substr(violationsBefore_);
}

bool QuibexRun::Start(const std::string& arguments)
{
    return session_.Start(Path("bin\\quibex.exe"), arguments, Path("bin"), ProgramSession::kProgramsOwnShow);
}

int QuibexRun::Close()
{
    int code = 0;
    // -1000 means Close returned false, so no exit code is reported.
    return session_.Close(&code) ? code : -1000;
}

SIZE default_cell()
{
    HFONT font = CreateFontA(-12, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FIXED_PITCH | FF_MODERN, "Fixedsys");
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    // The row height adds external leading to tmHeight, and the width is the average character
    // width.
    return SIZE{tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading};
}
