// Tools in the whole program: the real ovanta.exe under Wine with a tool in
// its profile that runs the suite's make tool on the example project. The
// tool starts from its menu command, its output arrives in the output bar's
// "Output" pane, and a double click on the assembler's error line opens the
// source at that line. A tool whose program cannot be started is reported
// in a box with the system's reason; one that still runs when the last
// document closes is stopped. Which folder each action leaves current (a
// tool's start among them) is read through the file prompt.
#include "testing/winprog/ovanta_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>


namespace {

const UINT start_first_tool = 32870;
const UINT file_open = 57601;
const UINT file_save = 57603;
const UINT file_save_as = 57604;
const UINT file_close = 57602;
const UINT close_all = 32990;
const UINT workspace_open = 32822;
const UINT previous_document = 32938;

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    lines.push_back(line);
    return lines;
}

// A double click on a row of an output pane: its rows are of the font the
// fixture sets in the profile, and the text starts at the top.
void double_click_row(HWND pane, int row)
{
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    int y = row * tm.tmHeight + tm.tmHeight / 2;
    SendMessageA(pane, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, y));
}

// The row of the pane's first line that starts with start, waited for while
// a tool writes (-1 when none comes); output is the pane's text last read.
int wait_for_line(HWND pane, const std::string& start, std::string& output)
{
    for (int i = 0; i < 120; ++i) {
        output = PaneText(pane);
        const std::vector<std::string> lines = lines_of(output);
        for (size_t l = 0; l < lines.size(); ++l)
            if (lines[l].rfind(start, 0) == 0)
                return static_cast<int>(l);
        Sleep(250);
    }
    return -1;
}

// Whether a process of that file name runs.
bool process_runs(const char* name)
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snap, &entry); more && !found; more = Process32Next(snap, &entry))
        found = lstrcmpiA(entry.szExeFile, name) == 0;
    CloseHandle(snap);
    return found;
}

class ToolsProgram : public OvantaProgramTest {
protected:
    void SetUp() override
    {
        OvantaProgramTest::SetUp();
        // A known place and a tall output bar, a known pane font.
        Setting("Ovanta", "Main", "0,0,1000,740");
        Setting("DefaultSettings", "OutWndHeight", "420");
        Setting("OutWndFont", "FaceName", "Courier New");
        Setting("OutWndFont", "Height", "-13");
        Setting("OutWndFont", "Weight", "400");
    }

    void Tool(const std::string& name, const std::string& exe, const std::string& dir)
    {
        Setting("ExecApplication", "Toolname", name);
        Setting("ExecApplication", "AppExe", exe);
        Setting("ExecApplication", "AppParms", "");
        Setting("ExecApplication", "AppDir", dir);
        Setting("ExecApplication", "Compiler", "Borland");
        Setting("ExecApplication", "CaptureOut", "1");
        Setting("ExecApplication", "SaveBeforeRun", "0");
    }
};

TEST_F(ToolsProgram, MakeToolRunsFromTheMenuAndItsErrorLeadsToTheSourceLine)
{
    const std::string root = SUITE_SOURCE_ROOT;
    for (const char* s : {"start.s51", "delay.s51"})
        ASSERT_TRUE(copy_file_to(host_path(root + "/examples/" + s), Work(s)));
    // Messages on the console rather than in "error.out"; one error in
    // main.s51, on its tenth line.
    ASSERT_TRUE(write_file(Work("makefile"),
                           "ERRFILE =\n" + read_file(host_path(root + "/examples/makefile"))));
    std::vector<std::string> source = lines_of(read_file(host_path(root + "/examples/main.s51")));
    source.insert(source.begin() + 9, "        movx @dptr");
    std::string text;
    for (const std::string& line : source)
        text += line + "\r\n";
    ASSERT_TRUE(write_file(Work("main.s51"), text));

    // The make tool finds the assembler and linker on the path Ovanta hands on.
    std::string gravik = host_path(GRAVIK_PATH);
    std::string tools = gravik.substr(0, gravik.find_last_of('\\'));
    char path[32768] = "";
    GetEnvironmentVariableA("PATH", path, sizeof path);
    SetEnvironmentVariableA("PATH", (tools + ";" + path).c_str());
    Tool("make", gravik, work_);

    ProgramSession s;
    Start(s, "\"" + Work("start.s51") + "\"", "");
    SetEnvironmentVariableA("PATH", path);
    HWND frame = s.MainWindow();
    s.Command(start_first_tool);
    HWND pane = OutputPane(frame, "Ausgabe");
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(IsWindowVisible(pane));

    std::string output;
    for (int i = 0; i < 240; ++i) {
        output = PaneText(pane);
        if (output.find("TARGET NOT GENERATED") != std::string::npos)
            break;
        Sleep(250);
    }
    // The command line, the make tool's lines and the assembler's.
    std::vector<std::string> lines = lines_of(output);
    ASSERT_GE(lines.size(), 3u) << output;
    EXPECT_EQ(lines[0], gravik);
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(output.find("morrin"), std::string::npos) << output;
    EXPECT_NE(output.find("Gravik: Error"), std::string::npos) << output;
    int errorLine = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("main.s51 10: Error", 0) == 0)
            errorLine = static_cast<int>(i);
    ASSERT_GE(errorLine, 0) << output;

    double_click_row(pane, errorLine);

    // main.s51 is open and active with its tenth line selected: typing
    // replaces that line.
    HWND child = ActiveChild(frame);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WindowTextOf(child), "main.s51");
    HWND editor = EditorOf(child);
    ASSERT_NE(editor, nullptr);
    SendMessageA(editor, WM_CHAR, 'X', 1);
    s.Command(file_save);
    std::vector<std::string> saved = lines_of(read_file(Work("main.s51")));
    ASSERT_GE(saved.size(), 11u);
    EXPECT_EQ(saved[8], source[8]);
    EXPECT_EQ(saved[9], "X");
    EXPECT_EQ(saved[10], source[10]);
    EXPECT_TRUE(s.Close());
}

#ifdef MORRIN_PATH
// The assembler's diagnostic names a document that is open but not the
// active one: a double click on it brings that document forward with the
// caret at the start of the named line, the line selected, and the status
// bar showing the place; "previous document" goes back to where the user
// was.
TEST_F(ToolsProgram, ADiagnosticsDoubleClickShowsItsLineInItsDocument)
{
    const std::string source = "        .segment reset,org 0\r\n        nop\r\n        movx @dptr\r\n        nop\r\n";
    ASSERT_TRUE(write_file(Work("bad.a51"), source));
    ASSERT_TRUE(write_file(Work("other.a51"), "        nop\r\n        nop\r\n        nop\r\n        nop\r\n"));
    Tool("assemble", host_path(MORRIN_PATH), work_);
    Setting("ExecApplication", "AppParms", "bad.a51");
    ProgramSession s;
    Start(s, "bad.a51 other.a51", "");
    HWND frame = s.MainWindow();
    HWND other = Child(frame, "other.a51");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(Child(frame, "bad.a51"), nullptr);
    Activate(frame, other);
    s.Command(start_first_tool);
    HWND pane = OutputPane(frame, "Ausgabe");
    ASSERT_NE(pane, nullptr);
    std::string output;
    const int errorLine = wait_for_line(pane, "bad.a51 3: Error", output);
    ASSERT_GE(errorLine, 0) << output;

    double_click_row(pane, errorLine);
    HWND child = ActiveChild(frame);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WindowTextOf(child), "bad.a51");
    EXPECT_EQ(StatusPane(frame, 2), "Z: 3, S: 1");
    HWND editor = EditorOf(child);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Focus(frame), editor);
    // The third line is selected: typing replaces it, and only it.
    SendMessageA(editor, WM_CHAR, 'X', 1);
    s.Command(file_save);
    std::vector<std::string> saved = lines_of(read_file(Work("bad.a51")));
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(saved[1], "        nop");
    EXPECT_EQ(saved[2], "X");
    EXPECT_EQ(saved[3], "        nop");
    EXPECT_EQ(read_file(Work("other.a51")), "        nop\r\n        nop\r\n        nop\r\n        nop\r\n");

    s.Command(previous_document);
    EXPECT_EQ(ActiveChild(frame), other);
    EXPECT_TRUE(s.Close());
}
// In a word-wrapped document a diagnostic's line is a line of the file:
// the long comment's rows above it do not move the selection.
TEST_F(ToolsProgram, ADiagnosticsDoubleClickFindsItsLineInAWrappedDocument)
{
    const std::string source = "; the reset vector, with a comment long enough to be wrapped\r\n"
                               "        .segment reset,org 0\r\n        nop\r\n        movx @dptr\r\n        nop\r\n";
    ASSERT_TRUE(write_file(Work("bad.a51"), source));
    Tool("assemble", host_path(MORRIN_PATH), work_);
    Setting("ExecApplication", "AppParms", "bad.a51");
    Setting("DefaultSettings", "LineWrap", "20");
    Setting("DefaultSettings", "WrapOnWords", "1");
    Setting("DefaultSettings", "SaveLineWrap", "0");
    ProgramSession s;
    Start(s, "bad.a51", "");
    HWND frame = s.MainWindow();
    HWND child = Child(frame, "bad.a51");
    ASSERT_NE(child, nullptr);
    s.Command(start_first_tool);
    HWND pane = OutputPane(frame, "Ausgabe");
    ASSERT_NE(pane, nullptr);
    std::string output;
    const int errorLine = wait_for_line(pane, "bad.a51 4: Error", output);
    ASSERT_GE(errorLine, 0) << output;

    double_click_row(pane, errorLine);
    EXPECT_EQ(ActiveChild(frame), child);
    EXPECT_EQ(StatusPane(frame, 2), "Z: 4, S: 1");
    // The fourth line is selected: typing replaces it, and only it.
    SendMessageA(EditorOf(child), WM_CHAR, 'X', 1);
    s.Command(file_save);
    std::vector<std::string> saved = lines_of(read_file(Work("bad.a51")));
    ASSERT_GE(saved.size(), 5u);
    EXPECT_EQ(saved[0], "; the reset vector, with a comment long enough to be wrapped");
    EXPECT_EQ(saved[2], "        nop");
    EXPECT_EQ(saved[3], "X");
    EXPECT_EQ(saved[4], "        nop");
    EXPECT_TRUE(s.Close());
}
#endif

TEST_F(ToolsProgram, AProgramThatCannotStartIsReportedWithTheSystemsReason)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    std::string missing = Work("nothere.exe");
    Tool("missing", missing, work_);
    ProgramSession s;
    Start(s, "\"" + Work("a.c") + "\"", "box ok\n");
    s.Command(start_first_tool);
    std::string log = read_file(log_);
    // The program is the box's caption (the log doubles backslashes).
    std::string caption;
    for (char c : missing)
        caption += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(log.find("box \"" + caption + "\""), std::string::npos) << log;
    size_t at = log.find("Error at application start");
    ASSERT_NE(at, std::string::npos) << log;
    // The system's reason follows the text.
    std::string reason = log.substr(at + std::strlen("Error at application start"));
    reason = reason.substr(0, reason.find('"'));
    EXPECT_NE(reason.find("not found"), std::string::npos) << log;
    EXPECT_TRUE(s.Close());
}

#ifdef TOOLS_TEST_CHILD_PATH
// Which action leaves which folder current, in the whole program: after
// each action the file prompt is answered with a bare name that only the
// expected folder holds, so the document opens only when that folder is
// current. A tool that changes folder enters its start folder; a document
// that closes while others stay enters the folder of the one then active;
// the last one closing enters the profile's folder.
TEST_F(ToolsProgram, EachActionLeavesItsFolderCurrentForTheFilePrompt)
{
    for (const char* folder : {"last", "docs", "more", "tool", "ws"})
        ASSERT_TRUE(make_dirs(Work(folder)));
    ASSERT_TRUE(write_file(Work("docs\\a.c"), "int a;\r\n"));
    ASSERT_TRUE(write_file(Work("ws\\w.c"), "int w;\r\n"));
    const std::string wsp = Work("project.wsp");
    ASSERT_TRUE(write_file(wsp, "[OpenFiles]\r\nFile1=.\\ws\\w.c,0,0,0,0\r\nActFile=.\\ws\\w.c\r\n"));
    Setting("DefaultSettings", "LastDir", Work("last"));
    Tool("lines", host_path(TOOLS_TEST_CHILD_PATH), Work("tool"));
    Setting("ExecApplication", "AppParms", "lines 1");
    Setting("ExecApplication", "ChangeDir", "1");

    ProgramSession s;
    struct Row {
        const char* action;
        std::string answer; // what the action's own prompt is answered, if it asks
        std::function<void()> act;
        std::string folder; // current after the action
    };
    const Row rows[] = {
        {"the settings load at the start", "", [] {}, Work("last")},
        {"a document opens", "open \"" + Work("docs\\a.c") + "\"", [&] { s.Command(file_open); }, Work("docs")},
        {"the active document is saved under a name in another folder",
         "save \"" + Work("more\\saved.c") + "\"", [&] { s.Command(file_save_as); }, Work("more")},
        {"a tool that changes folder starts", "", [&] { s.Command(start_first_tool); }, Work("tool")},
        // The marker opened in the tool's folder closes: the one opened in
        // the folder saved to is active again.
        {"a document closes, others stay", "", [&] { s.Command(file_close); }, Work("more")},
        {"the last document closes", "", [&] { s.Command(close_all); }, bin_},
        {"a workspace opens", "open \"" + wsp + "\"", [&] { s.Command(workspace_open); }, Work("ws")},
    };
    // Each row's marker, a name only its folder holds, and the answers in
    // the order the prompts come.
    std::string script;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string marker = "here" + std::to_string(i) + ".c";
        ASSERT_TRUE(write_file(rows[i].folder + "\\" + marker, "int here;\r\n"));
        if (!rows[i].answer.empty())
            script += rows[i].answer + "\n";
        script += "open " + marker + "\n";
    }
    // Closing asks whether the workspace is to be saved.
    script += "box no\n";
    Start(s, "", script);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].action);
        rows[i].act();
        s.Command(file_open);
        EXPECT_NE(Child(s.MainWindow(), "here" + std::to_string(i) + ".c", 5000), nullptr) << Log();
    }
    EXPECT_TRUE(s.Close());
}

// A tool that still runs when the last document closes is stopped with it.
TEST_F(ToolsProgram, ClosingTheLastDocumentStopsARunningTool)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    Tool("sleeper", host_path(TOOLS_TEST_CHILD_PATH), work_);
    Setting("ExecApplication", "AppParms", "sleep");
    ProgramSession s;
    Start(s, "\"" + Work("a.c") + "\"", "");
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    s.PostCommand(start_first_tool);
    ASSERT_TRUE(WaitUntil([] { return process_runs("tools_test_child.exe"); }, 10000));
    s.Command(file_close);
    EXPECT_TRUE(WaitUntil([] { return !process_runs("tools_test_child.exe"); }, 10000));
    EXPECT_TRUE(s.Close());
}
#endif

} // namespace
