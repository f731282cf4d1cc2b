// Settings and workspaces in the real ovanta.exe under Wine: every option
// key survives a restart exactly; a profile edited by hand with unusable
// values starts with the defaults and is written back clean; a workspace
// saved with "Save Workspace" reopens its documents at their places after
// a restart; a workspace in the makefile wizard's format opens its files
// (also one with a comma in its name) and its settings, keeps its closed
// files in order, and Cancel at "Close all open Documents?" leaves it open
// with nothing of it written into "ovanta.ini".
#include "testing/winprog/ovanta_fixture.h"
#include "testing/winprog/system_file_dialog.h"
#include "program_session.h"
#include "testing/kit/test_kit.h"

#include "kept_program_files.h"

#include "editor/shell/file_dialogs_res.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_store.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char frame_class[] = "winui.Frame";

// The profile functions on one file, as the option table reads and writes.
class IniFile : public SettingsSource, public SettingsSink {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}
    bool Read(const char* section, const char* key, std::string& value) override
    {
        std::vector<char> buffer(8192);
        GetPrivateProfileStringA(section, key, "\x01", buffer.data(), static_cast<DWORD>(buffer.size()),
                                 path_.c_str());
        value = buffer.data();
        return value != "\x01";
    }
    void Write(const char* section, const char* key, const std::string& value) override
    {
        WritePrivateProfileStringA(section, key, value.c_str(), path_.c_str());
    }

private:
    std::string path_;
};

class OvantaWorkspaceProgram : public OvantaProgramTest {
protected:
    void Start(ProgramSession& s, const std::string& args, const std::string& script)
    {
        ASSERT_TRUE(write_file(script_, script));
        DeleteFileA(log_.c_str());
        s.SetScript(script_, log_);
        ASSERT_TRUE(s.Start(exe_, args, work_));
        ASSERT_NE(s.WaitForMainWindow(frame_class), nullptr);
    }
    static std::string Get(const std::string& file, const char* section, const char* key)
    {
        char value[2048] = "";
        GetPrivateProfileStringA(section, key, "<missing>", value, sizeof value, file.c_str());
        return value;
    }

    static int ChildCount(HWND frame)
    {
        int n = 0;
        for (HWND w = GetWindow(Client(frame), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (GetWindow(w, GW_OWNER) == nullptr && IsWindowVisible(w))
                ++n;
        return n;
    }
    // The tools bar wherever it is docked (null when no dock bar holds it).
    static HWND ToolsBar(HWND frame)
    {
        for (int dockId : {0xE81B, 0xE81E, 0xE81D, 0xE81C})
            if (HWND dock = GetDlgItem(frame, dockId))
                if (HWND bar = GetDlgItem(dock, 57633))
                    return bar;
        return nullptr;
    }
    // The side of the frame's dock bar that holds the bar with control id
    // id: 1 top, 2 bottom, 3 right, 4 left; 0 when no dock bar holds it.
    static int DockSideOf(HWND frame, int id)
    {
        const struct {
            int dockId, side;
        } sides[] = {{0xE81B, 1}, {0xE81E, 2}, {0xE81D, 3}, {0xE81C, 4}};
        for (const auto& s : sides)
            if (HWND dock = GetDlgItem(frame, s.dockId))
                if (GetDlgItem(dock, id))
                    return s.side;
        return 0;
    }

};

// Option values that differ from every default and are usable here.
SettingsValues changed_values(const std::string& existingDir)
{
    SettingsValues v;
    for (const SettingKey& k : SettingKeys()) {
        if (k.intValue) {
            int d = v.*k.intValue;
            v.*k.intValue = d + 1 <= k.high ? d + 1 : d - 1;
        } else {
            v.*k.textValue = std::string("x, y ") + k.key;
        }
    }
    v.defaultDir = existingDir;
    v.lastDir = existingDir;
    v.autoSaveTime = 30;
    v.font.height = -13;
    v.font.weight = 700;
    v.font.charSet = 204;
    v.font.faceName = "Lucida Console";
    v.printFont.height = -20;
    v.printFont.italic = 1;
    v.printFont.faceName = "Arial";
    return v;
}

// Keys whose values the program itself sets from its windows when it
// closes (the functions bar's place and width, the recorder bar's
// visibility); the other bars' places are compared: each goes where its
// code says and is found there again.
bool set_by_the_frame(const std::string& key)
{
    for (const char* k : {"FunctionList", "MacroBar", "BrowseWndHeight"})
        if (key == k)
            return true;
    return false;
}

TEST_F(OvantaWorkspaceProgram, EveryOptionKeySurvivesARestartExactly)
{
    const SettingsValues written = changed_values(work_);
    IniFile ini(ini_);
    WriteSettings(ini, written, kProfileWrite | kProfileRead);
    {
        ProgramSession s;
        Start(s, "", "");
        // The bars stand where their codes put them, so that what is
        // written back is read from their places.
        HWND frame = s.MainWindow();
        EXPECT_EQ(DockSideOf(frame, 0xE80A), written.bookmarkBar); // the bookmark bar
        EXPECT_EQ(DockSideOf(frame, 202), written.fileBar);       // the document tab bar
        EXPECT_EQ(DockSideOf(frame, 0xE800), written.toolBar);    // the main tool bar
        // What comes back is what the program read and held: the file is
        // gone when it saves.
        ASSERT_TRUE(DeleteFileA(ini_.c_str()));
        ASSERT_TRUE(s.Close());
    }
    SettingsValues read;
    ReadSettings(ini, read, kProfileRead);
    int compared = 0;
    for (const SettingKey& k : SettingKeys()) {
        if (!(k.use & kProfileWrite) || set_by_the_frame(k.key))
            continue;
        ++compared;
        if (k.intValue)
            EXPECT_EQ(read.*k.intValue, written.*k.intValue) << k.key;
        else
            EXPECT_EQ(read.*k.textValue, written.*k.textValue) << k.key;
    }
    EXPECT_GT(compared, 40);
    // The option set does not write the default directory (its command does).
    EXPECT_EQ(Get(ini_, "DefaultSettings", "DefaultDir"), "<missing>");
    for (const char* section : {"Font", "PrintFont"}) {
        const FontValues& w = std::string(section) == "Font" ? written.font : written.printFont;
        const FontValues& r = std::string(section) == "Font" ? read.font : read.printFont;
        EXPECT_EQ(r.faceName, w.faceName) << section;
        EXPECT_EQ(r.height, w.height) << section;
        EXPECT_EQ(r.weight, w.weight) << section;
        EXPECT_EQ(r.italic, w.italic) << section;
        EXPECT_EQ(r.charSet, w.charSet) << section;
    }
}

TEST_F(OvantaWorkspaceProgram, AHandEditedProfileStartsWithDefaultsAndIsWrittenBackClean)
{
    const std::string longLine(5000, 'q');
    ASSERT_TRUE(write_file(ini_, "[DefaultSettings]\r\n"
                                 "TabWidth=0\r\n"
                                 "LineWrap=lots\r\n"
                                 "TcpPortNo=99999\r\n"
                                 "noClicks=7\r\n"
                                 "SoftTabs=0\r\n"
                                 "LastDir=" + longLine + "\r\n"
                                 "BackupFileExt=" + longLine + "\r\n"
                                 "just some words without an equals sign\r\n"
                                 "[Print]\r\nPrintBW=9\r\nPageNo=1\r\n"
                                 "[DefaultSettings]\r\nTabWidth=6\r\nShowTabs=1\r\n"
                                 "[Font]\r\nFaceName=" + std::string(60, 'F') + "\r\nWeight=-4\r\n"));
    {
        ProgramSession s;
        Start(s, "", "");
        ASSERT_TRUE(s.Close());
    }
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"DefaultSettings", "TabWidth", "4"},
        {"DefaultSettings", "LineWrap", "0"},
        {"DefaultSettings", "TcpPortNo", "9000"},
        {"DefaultSettings", "noClicks", "2"},
        {"DefaultSettings", "SoftTabs", "0"},
        {"DefaultSettings", "BackupFileExt", ".bak"},
        {"DefaultSettings", "SendToPort", "9000"},
        {"Print", "PrintBW", "1"},
        {"Print", "PageNo", "1"},
        {"Font", "FaceName", std::string(31, 'F')},
        {"Font", "Weight", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(ini_, c.section, c.key), c.expected) << c.section << " " << c.key;
    // The overlong directory is not taken: the one written is usable.
    EXPECT_LT(Get(ini_, "DefaultSettings", "LastDir").size(), 260u);
}

// Rows of the window's top part (as the screen shows it) that hold dark
// pixels: the height of the ink of a first line of text.
int ink_rows(HWND window, int height)
{
    RECT rc;
    GetWindowRect(window, &rc);
    HDC screen = GetDC(nullptr);
    int rows = 0;
    for (int y = rc.top; y < rc.top + height && y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right && x < rc.left + 200; ++x) {
            COLORREF c = GetPixel(screen, x, y);
            if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) {
                ++rows;
                break;
            }
        }
    ReleaseDC(nullptr, screen);
    return rows;
}

// A settings or workspace file as the kept files show it: the work folder
// written as "<work>", and what differs from run to run put aside: the
// places of windows ([Ovanta], [Bars]) and the times of files and saves.
std::string kept_form(const std::string& text, const std::string& work)
{
    std::string out;
    std::string section;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (size_t w; (w = line.find(work)) != std::string::npos;)
            line.replace(w, work.size(), "<work>");
        const size_t equals = line.find('=');
        if (!line.empty() && line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
        } else if (equals != std::string::npos) {
            const std::string key = line.substr(0, equals);
            std::string value = line.substr(equals + 1);
            if (section == "Ovanta" || section == "Bars" || key == "Savetime") {
                value = "<place or time>";
            } else if ((section == "OpenFiles" || section == "Recent File List") && key != "ActFile") {
                // path,top,caret,time low,time high[,state][,P]
                std::vector<std::string> fields;
                for (size_t from = 0;;) {
                    const size_t comma = value.find(',', from);
                    fields.push_back(value.substr(from, comma - from));
                    if (comma == std::string::npos)
                        break;
                    from = comma + 1;
                }
                if (fields.size() >= 5) {
                    fields[3] = "<time>";
                    fields.erase(fields.begin() + 4);
                }
                value.clear();
                for (size_t i = 0; i < fields.size(); ++i)
                    value += (i ? "," : "") + fields[i];
            }
            line = key + "=" + value;
        }
        out += line + "\r\n";
    }
    return out;
}

// The settings and a workspace that the program writes from its first
// start, with every part of the frame taking part (the output bar, the
// functions bar, the recorder bar, the find dialog and bookmarks), hold the
// bytes the program has always written, in the same order of sections and
// keys.
TEST_F(OvantaWorkspaceProgram, TheSettingsAndAWorkspaceKeepTheirBytes)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int main(void)\r\n{\r\n    return 0;\r\n}\r\n"));
    DeleteFileA(ini_.c_str());
    auto useEveryPart = [](ProgramSession& s) {
        HWND editor = Activate(s.MainWindow(), Child(s.MainWindow(), "a.c"));
        ASSERT_NE(editor, nullptr);
        Key(editor, VK_DOWN);
        s.Command(ID_ADD_BOOKMARK);
        s.Command(ID_VIEW_OUTPUT);
        s.Command(ID_FUNCTION_LIST);
        s.Command(ID_MACRO_RECORDER);
        s.Command(ID_EDIT_FIND);
    };
    {
        ProgramSession s;
        Start(s, "a.c", "");
        useEveryPart(s);
        ASSERT_TRUE(s.Close());
    }
    const std::string wsp = Work("order.wsp");
    {
        ProgramSession s;
        Start(s, "a.c", "save " + Work("order") + "\nbox yes\n");
        useEveryPart(s);
        s.Command(ID_WORKSPACE_SAVE);
        ASSERT_TRUE(s.Close());
    }
    char work[MAX_PATH] = "";
    ASSERT_GT(GetFullPathNameA(work_.c_str(), sizeof work, work, nullptr), 0u);
    EXPECT_EQ(kept_form(read_file(ini_), work), kept_program_settings);
    EXPECT_EQ(kept_form(read_file(wsp), work), kept_program_workspace);
}

// The editor font comes from [Font] when the program starts; a profile
// without a face name gives the small "Courier" fallback, which is then
// stored.
TEST_F(OvantaWorkspaceProgram, TheEditorFontComesFromTheProfileOrFallsBackToCourier)
{
    ASSERT_TRUE(write_file(Work("w.txt"), "WWWW\r\n"));
    struct Case {
        const char* profile;
        int lowRows, highRows;
        const char* faceAfter;
        const char* heightAfter;
    } cases[] = {
        {"[Font]\r\nHeight=-40\r\nWeight=700\r\nFaceName=Courier New\r\n", 22, 60, "Courier New", "-40"},
        {"[Font]\r\nHeight=-40\r\n", 1, 14, "Courier", "-10"},
        {"", 1, 14, "Courier", "-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        ASSERT_TRUE(write_file(ini_, c.profile));
        ProgramSession s;
        Start(s, "w.txt", "");
        HWND editor = Activate(s.MainWindow(), Child(s.MainWindow(), "w.txt"));
        ASSERT_NE(editor, nullptr);
        SetForegroundWindow(s.MainWindow());
        RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Sleep(300);
        const int rows = ink_rows(editor, 80);
        EXPECT_GE(rows, c.lowRows);
        EXPECT_LE(rows, c.highRows);
        ASSERT_TRUE(s.Close());
        EXPECT_EQ(Get(ini_, "Font", "FaceName"), c.faceAfter);
        EXPECT_EQ(Get(ini_, "Font", "Height"), c.heightAfter);
    }
    EXPECT_EQ(Get(ini_, "Font", "Weight"), "400");
    EXPECT_EQ(Get(ini_, "Font", "PitchAndFamily"), "48");
}

TEST_F(OvantaWorkspaceProgram, ASavedWorkspaceReopensItsDocumentAtItsPlaceAfterARestart)
{
    ASSERT_TRUE(write_file(Work("a.c"), "first line\r\nsecond line\r\n"));
    const std::string wsp = Work("proj.wsp");
    {
        ProgramSession s;
        // The save dialog gets a name without extension; closing saves the workspace.
        Start(s, "a.c", "save " + Work("proj") + "\nbox yes\n");
        HWND editor = Activate(s.MainWindow(), Child(s.MainWindow(), "a.c"));
        ASSERT_NE(editor, nullptr);
        for (int i = 0; i < 7; ++i)
            Key(editor, VK_RIGHT);
        s.Command(ID_WORKSPACE_SAVE);
        ASSERT_TRUE(fs::exists(wsp));
        std::string entry = Get(wsp, "OpenFiles", "File1");
        EXPECT_EQ(entry.substr(0, 10), ".\\a.c,0,7,") << entry;
        EXPECT_EQ(Get(wsp, "OpenFiles", "ActFile").substr(0, 5), ".\\a.c");
        EXPECT_EQ(Get(ini_, "RecentProjectList", "Project1"), wsp);
        ASSERT_TRUE(s.Close());
        EXPECT_NE(Log().find("\"Save the current Workspace?\""), std::string::npos) << Log();
    }
    EXPECT_NE(Get(wsp, "Project", "SaveTime"), "<missing>");
    {
        ProgramSession s;
        Start(s, "-w" + wsp, "box yes\n");
        HWND editor = Activate(s.MainWindow(), Child(s.MainWindow(), "a.c"));
        ASSERT_NE(editor, nullptr);
        SendMessageA(editor, WM_CHAR, 'X', 1);
        s.Command(ID_FILE_SAVE_CMD);
        EXPECT_EQ(read_file(Work("a.c")), "first lXine\r\nsecond line\r\n");
        ASSERT_TRUE(s.Close());
    }
}

TEST_F(OvantaWorkspaceProgram, AWizardWorkspaceOpensAndCancelAtClosingKeepsItOpen)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    ASSERT_TRUE(write_file(Work("c,d.c"), "int cd;\r\n"));
    ASSERT_TRUE(write_file(ini_, "[DefaultSettings]\r\nTabWidth=8\r\nShowLineNo=0\r\n"
                                 "[RecentProjectList]\r\nProject1=" + Work("gone.wsp") + "\r\n"));
    // What the makefile wizard writes from its template, with a hand-edited
    // tab width and two closed files added.
    const std::string wsp = Work("board.wsp");
    ASSERT_TRUE(write_file(wsp, "; Workspace of a project made by the makefile wizard.\r\n"
                                "[DefaultSettings]\r\nActiveSyntax=C/C++\r\nShowLineNo=1\r\nTabWidth=0\r\n"
                                "[ExecApplication]\r\nToolname=Make\r\nAppExe=" + bin_ +
                                "\\gravik.exe\r\nAppParms=-ex \"-f" + Work("board.mak") +
                                "\r\nAppDir=\r\nCompiler=Default\r\nCaptureOut=1\r\n"
                                "[ClosedFiles]\r\nFile1=.\\z.c\r\nFile2=.\\b.c\r\n"
                                "[OpenFiles]\r\n"
                                "File1=" + Work("a.c") + ",0,0,5BFE4860,1C41BAD\r\n"
                                "File2=" + Work("c,d.c") + ",0,0,5BFE4860,1C41BAD\r\n"));
    ProgramSession s;
    Start(s, "-w" + wsp,
          "box yes\nbox cancel\n"  // first close: save, then Cancel
          "box yes\nbox yes\n"     // second close: save, close the documents
          "box ok\n"               // "Can't open this workspace!"
          "box yes\n");            // closing the program saves the workspace
    HWND frame = s.MainWindow();
    HWND a = Child(frame, "a.c");
    HWND cd = Child(frame, "c,d.c");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(cd, nullptr);
    // Toggles write at once into the open workspace, not into the profile.
    s.Command(ID_HOLD_SELECTION);
    EXPECT_EQ(Get(wsp, "DefaultSettings", "SelAfterPaste"), "1");
    EXPECT_EQ(Get(ini_, "DefaultSettings", "SelAfterPaste"), "<missing>");
    s.Command(ID_MINIMIZE_ALL);
    EXPECT_TRUE(IsIconic(a));
    EXPECT_TRUE(IsIconic(cd));

    s.Command(ID_WORKSPACE_CLOSE);
    // Cancel: the documents stay and the workspace is still the open one;
    // the profile got none of its settings.
    EXPECT_EQ(ChildCount(frame), 2);
    EXPECT_EQ(Get(ini_, "DefaultSettings", "ShowLineNo"), "0");
    EXPECT_EQ(Get(ini_, "DefaultSettings", "TabWidth"), "8");
    EXPECT_EQ(Get(wsp, "DefaultSettings", "ShowLineNo"), "1");
    // The unusable tab width went back to its default, not into the file.
    EXPECT_EQ(Get(wsp, "DefaultSettings", "TabWidth"), "4");
    const std::string first = Get(wsp, "OpenFiles", "File1");
    const std::string second = Get(wsp, "OpenFiles", "File2");
    EXPECT_EQ(first.substr(0, 10), ".\\a.c,0,0,") << first;
    EXPECT_EQ(second.substr(0, 12), ".\\c,d.c,0,0,") << second;
    // Minimised windows are marked so (before the mark of the plain caret).
    EXPECT_EQ(first.substr(first.size() - 4), ",m,P") << first;
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File1"), ".\\z.c");
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File2"), ".\\b.c");
    EXPECT_EQ(Get(wsp, "ExecApplication", "Toolname"), "Make");
    // The single-instance mode belongs to the program, also while a
    // workspace is open.
    s.Command(ID_TOGGLE_SINGLE_INSTANCE);
    EXPECT_EQ(Get(ini_, "DefaultSettings", "MultipleInstances"), "0");
    EXPECT_EQ(Get(wsp, "DefaultSettings", "MultipleInstances"), "<missing>");

    s.Command(ID_WORKSPACE_CLOSE);
    WaitUntil([&] { return ChildCount(frame) == 0; }, 5000);
    EXPECT_EQ(ChildCount(frame), 0);
    EXPECT_NE(Get(wsp, "Project", "SaveTime"), "<missing>");
    // Saved twice, read once: the closed files keep their order.
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File1"), ".\\z.c");
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File2"), ".\\b.c");
    // The recent list: a workspace that is gone is reported and removed;
    // the other one opens again with its files (no question without open
    // documents).
    s.Command(ID_RECENT_WORKSPACE_FIRST + 1);
    EXPECT_EQ(Get(ini_, "RecentProjectList", "Project1"), wsp);
    EXPECT_EQ(Get(ini_, "RecentProjectList", "Project2"), "<missing>");
    s.Command(ID_RECENT_WORKSPACE_FIRST);
    EXPECT_NE(Child(frame, "a.c"), nullptr);
    EXPECT_NE(Child(frame, "c,d.c"), nullptr);
    ASSERT_TRUE(s.Close());
    // Closing with a workspace open leaves the profile's option keys alone.
    EXPECT_EQ(Get(ini_, "DefaultSettings", "TabWidth"), "8");
    EXPECT_EQ(Get(ini_, "DefaultSettings", "ShowLineNo"), "0");
    EXPECT_EQ(Get(ini_, "DefaultSettings", "SelAfterPaste"), "<missing>");
    EXPECT_EQ(Get(ini_, "RecentProjectList", "Project1"), wsp);
    const std::string log = Log();
    EXPECT_NE(log.find("\"Close all open Documents?\" 2"), std::string::npos) << log;
    EXPECT_NE(log.find("\"Can't open this workspace!\""), std::string::npos) << log;
}

// "Administrate project..": each OK writes the workspace's lists without
// asking; a file added twice is listed once, a removed file that is open
// keeps its window, "Add all open files" brings in what is open, and what
// Cancel leaves in memory is written when the workspace is saved later.
TEST_F(OvantaWorkspaceProgram, ProjectFilesEditTheListsAndOkWritesThem)
{
    for (const char* name : {"a.c", "b.c", "c.c"})
        ASSERT_TRUE(write_file(Work(name), "int x;\r\n"));
    ASSERT_TRUE(make_dirs(Work("sub")));
    ASSERT_TRUE(write_file(Work("sub\\o.c"), "int o;\r\n"));
    const std::string wsp = Work("proj.wsp");
    ASSERT_TRUE(write_file(wsp, "[ClosedFiles]\r\nFile1=.\\z.c\r\n"
                                "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\nFile2=.\\b.c,0,0,0,0\r\n"));
    const std::string ok = "dialog ok ";
    const std::string list = std::to_string(IDC_PROJECT_FILE_LIST);
    {
        // Without a workspace the command opens nothing.
        ProgramSession s;
        Start(s, "a.c", "");
        s.Command(ID_PROJECT_FILES);
        EXPECT_EQ(Log().find("dialog 219"), std::string::npos) << Log();
        ASSERT_TRUE(s.Close());
    }
    ProgramSession s;
    Start(s, "-w" + wsp,
          ok + "click " + std::to_string(IDC_PROJECT_ADD_FILE) + " click " + std::to_string(IDC_PROJECT_ADD_FILE) + "\n" +
          "open \"" + Work("c.c") + "\"\nopen \"" + Work("C.C") + "\"\n" +
          ok + "select " + list + " .\\b.c click " + std::to_string(IDC_PROJECT_REMOVE_FILE) + "\n" +
          "open \"" + Work("sub\\o.c") + "\"\n" +
          ok + "click " + std::to_string(IDC_PROJECT_ADD_OPEN) + "\n" +
          "dialog cancel select " + list + " .\\z.c click " + std::to_string(IDC_PROJECT_REMOVE_FILE) + "\n" +
          "box yes\n");
    HWND frame = s.MainWindow();
    ASSERT_NE(Child(frame, "a.c"), nullptr);
    ASSERT_NE(Child(frame, "b.c"), nullptr);
    auto section = [&wsp](const char* name) {
        std::vector<std::string> values;
        for (int i = 1;; ++i) {
            std::string v = Get(wsp, name, ("File" + std::to_string(i)).c_str());
            if (v == "<missing>")
                return values;
            values.push_back(v.substr(0, v.find(',')));
        }
    };

    // c.c chosen twice (the second time in other letters): one entry.
    s.Command(ID_PROJECT_FILES);
    EXPECT_EQ(section("ClosedFiles"), (std::vector<std::string>{".\\z.c", ".\\c.c"}));
    EXPECT_EQ(section("OpenFiles"), (std::vector<std::string>{".\\a.c", ".\\b.c"}));

    // b.c leaves the project; its window stays.
    s.Command(ID_PROJECT_FILES);
    EXPECT_NE(Child(frame, "b.c", 0), nullptr);
    EXPECT_EQ(section("OpenFiles"), (std::vector<std::string>{".\\a.c"}));
    EXPECT_EQ(section("ClosedFiles"), (std::vector<std::string>{".\\z.c", ".\\c.c"}));

    // Every open document joins again, o.c in its folder's relative form.
    s.Command(ID_FILE_OPEN_CMD);
    ASSERT_NE(Child(frame, "o.c"), nullptr);
    s.Command(ID_PROJECT_FILES);
    EXPECT_EQ(section("OpenFiles"), (std::vector<std::string>{".\\a.c", ".\\b.c", ".\\sub\\o.c"}));

    // Cancel writes nothing; the removal it kept is written at closing.
    s.Command(ID_PROJECT_FILES);
    EXPECT_EQ(section("ClosedFiles"), (std::vector<std::string>{".\\z.c", ".\\c.c"}));
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(section("ClosedFiles"), (std::vector<std::string>{".\\c.c"}));
    const std::string log = Log();
    EXPECT_EQ(CountOf(log, "dialog 219 \"Project files\""), 4) << log;
    EXPECT_EQ(CountOf(log, "\"Save the current Workspace?\""), 1) << log;
}

TEST_F(OvantaWorkspaceProgram, AWorkspaceWithoutOpenFilesStillBringsItsTagConfiguration)
{
    const std::string wsp = Work("tags.wsp");
    // Automatic browsing (0x8000) with the usual flags 7, and one closed file.
    ASSERT_TRUE(write_file(wsp, "[DefaultSettings]\r\nTabWidth=7\r\n"
                                "[TagConfig]\r\nflags=32775\r\ntagpath0=" + work_ + "\r\n"
                                "[ClosedFiles]\r\nFile1=.\\x.c\r\n"));
    {
        ProgramSession s;
        Start(s, "-w" + wsp, "box yes\n");
        ASSERT_TRUE(s.Close());
    }
    EXPECT_EQ(Get(wsp, "TagConfig", "flags"), "32775");
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File1"), ".\\x.c");
    EXPECT_EQ(Get(wsp, "DefaultSettings", "TabWidth"), "7");
    EXPECT_EQ(Get(ini_, "TagConfig", "flags"), "<missing>");
}

// An active document whose name ends in a comma and one letter (a file
// kept by a revision tool) is written so that it is read back whole, and
// is the active one again.
TEST_F(OvantaWorkspaceProgram, AnActiveDocumentNamedLikeAWindowStateIsActiveAgain)
{
    ASSERT_TRUE(write_file(Work("main.c,v"), "head 1.1;\r\n"));
    ASSERT_TRUE(write_file(Work("b.c"), "int b;\r\n"));
    const std::string wsp = Work("rcs.wsp");
    ASSERT_TRUE(write_file(wsp, "[DefaultSettings]\r\nOpenMaximized=0\r\n"
                                "[OpenFiles]\r\nFile1=.\\main.c,v,0,0,0,0\r\nFile2=.\\b.c,0,0,0,0\r\n"
                                "ActFile=.\\b.c\r\n"));
    {
        ProgramSession s;
        Start(s, "-w" + wsp, "box yes\n");
        HWND frame = s.MainWindow();
        ASSERT_NE(Child(frame, "b.c"), nullptr);
        HWND rcs = Child(frame, "main.c,v");
        ASSERT_NE(rcs, nullptr);
        Activate(frame, rcs);
        ASSERT_TRUE(s.Close());
    }
    EXPECT_EQ(Get(wsp, "OpenFiles", "ActFile"), ".\\main.c,v,");
    ProgramSession s;
    Start(s, "-w" + wsp, "box yes\n");
    HWND frame = s.MainWindow();
    ASSERT_NE(Child(frame, "b.c"), nullptr);
    HWND rcs = Child(frame, "main.c,v");
    ASSERT_NE(rcs, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(Client(frame), WM_MDIGETACTIVE, 0, 0)), rcs);
    ASSERT_TRUE(s.Close());
}

// The recent list finds a file whatever the case of its name, both when
// it is opened and when its place is kept; a file that is gone leaves the
// list when it is written.
TEST_F(OvantaWorkspaceProgram, TheRecentListKeepsThePlaceOfAFileNamedInAnotherCase)
{
    ASSERT_TRUE(write_file(Work("a.c"), "abcdef\r\n"));
    ASSERT_TRUE(write_file(Work("gone.c"), "x\r\n"));
    {
        ProgramSession s;
        Start(s, "gone.c a.c", "");
        ASSERT_TRUE(s.Close());
    }
    EXPECT_EQ(Get(ini_, "Recent File List", "File2").substr(0, Work("gone.c").size()), Work("gone.c"));
    ASSERT_TRUE(DeleteFileA(Work("gone.c").c_str()));
    {
        ProgramSession s;
        Start(s, "A.C", "");
        HWND child = Child(s.MainWindow(), "A.C", 2000);
        HWND editor = Activate(s.MainWindow(), child ? child : Child(s.MainWindow(), "a.c"));
        ASSERT_NE(editor, nullptr);
        for (int i = 0; i < 3; ++i)
            Key(editor, VK_RIGHT);
        ASSERT_TRUE(s.Close());
    }
    std::string first = Get(ini_, "Recent File List", "File1");
    EXPECT_EQ(lstrcmpiA(first.substr(0, first.find(',')).c_str(), Work("a.c").c_str()), 0) << first;
    EXPECT_NE(first.find(",0,3,"), std::string::npos) << first;
    EXPECT_EQ(Get(ini_, "Recent File List", "File2"), "<missing>");
}

// A later start that hands over a workspace closes the open one first
// (with its questions, and stamped as closed); the open workspace's
// settings never reach "ovanta.ini". A workspace named without its folder
// is the one in the folder the later start was started in.
TEST_F(OvantaWorkspaceProgram, AHandedOverWorkspaceClosesTheOpenOneFirst)
{
    const std::string a = Work("a.wsp");
    ASSERT_TRUE(make_dirs(Work("sub")));
    const std::string b = Work("sub\\b.wsp");
    ASSERT_TRUE(write_file(a, "[DefaultSettings]\r\nTabWidth=7\r\n"));
    ASSERT_TRUE(write_file(b, "[DefaultSettings]\r\nTabWidth=5\r\n"));
    ProgramSession first;
    Start(first, "-w" + a, "box yes\nbox yes\n");
    ProgramSession second;
    second.SetScript(script_, log_);
    ASSERT_TRUE(second.Start(exe_, "-wb.wsp", Work("sub")));
    int code = -1;
    ASSERT_TRUE(second.WaitForExit(30000, &code));
    EXPECT_EQ(code, 0);
    WaitUntil([&] { return Get(a, "Project", "Savetime") != "<missing>"; }, 5000);
    EXPECT_NE(Get(a, "Project", "Savetime"), "<missing>");
    ASSERT_TRUE(first.Close());
    const std::string log = Log();
    size_t asked = 0;
    for (size_t at = log.find("\"Save the current Workspace?\""); at != std::string::npos;
         at = log.find("\"Save the current Workspace?\"", at + 1))
        ++asked;
    // Once when a.wsp was closed, once for b.wsp at the end.
    EXPECT_EQ(asked, 2u) << log;
    EXPECT_EQ(Get(a, "DefaultSettings", "TabWidth"), "7");
    EXPECT_EQ(Get(b, "DefaultSettings", "TabWidth"), "5");
    EXPECT_NE(Get(b, "Project", "Savetime"), "<missing>");
    EXPECT_FALSE(fs::exists(Work("b.wsp")));
    EXPECT_FALSE(fs::exists(bin_ + "\\b.wsp"));
    EXPECT_NE(Get(ini_, "DefaultSettings", "TabWidth"), "7");
    EXPECT_NE(Get(ini_, "DefaultSettings", "TabWidth"), "5");
}

// A later start hands over a workspace that is not there: the user is told,
// and the open workspace stays open with its documents (nothing asked).
TEST_F(OvantaWorkspaceProgram, AHandedOverWorkspaceThatIsNotThereLeavesTheOpenOne)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    const std::string a = Work("a.wsp");
    ASSERT_TRUE(write_file(a, "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0,P\r\n"));
    ProgramSession first;
    Start(first, "-w" + a, "box ok\nbox yes\n");
    ASSERT_NE(Child(first.MainWindow(), "a.c"), nullptr);
    ProgramSession second;
    second.SetScript(script_, log_);
    ASSERT_TRUE(second.Start(exe_, "-wnope.wsp", work_));
    int code = -1;
    ASSERT_TRUE(second.WaitForExit(30000, &code));
    EXPECT_TRUE(first.WaitForLog("Can't open this workspace!", 10000)) << Log();
    EXPECT_NE(Child(first.MainWindow(), "a.c"), nullptr);
    EXPECT_EQ(CountOf(Log(), "Save the current Workspace?"), 0) << Log();
    ASSERT_TRUE(first.Close());
    EXPECT_EQ(CountOf(Log(), "Save the current Workspace?"), 1) << Log();
    EXPECT_FALSE(fs::exists(Work("nope.wsp")));
}

// A later start with a workspace followed by a line number hands the
// workspace over as a first start takes it: the number has nothing to say
// about a workspace and is not part of its name.
TEST_F(OvantaWorkspaceProgram, AWorkspaceHandedOverWithALineNumberOpensThatWorkspace)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    const std::string q = Work("q.wsp");
    ASSERT_TRUE(write_file(q, "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\n"));
    ProgramSession first;
    Start(first, "", "box yes\n");
    ProgramSession second;
    second.SetScript(script_, log_);
    ASSERT_TRUE(second.Start(exe_, "-wq.wsp -5", work_));
    int code = -1;
    ASSERT_TRUE(second.WaitForExit(30000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_NE(Child(first.MainWindow(), "a.c"), nullptr);
    ASSERT_TRUE(first.Close());
    EXPECT_NE(Get(q, "Project", "Savetime"), "<missing>");
    EXPECT_EQ(Get(q, "OpenFiles", "File1").substr(0, 6), ".\\a.c,");
    EXPECT_FALSE(fs::exists(Work("q.wsp -5")));
}

// "Save Workspace" into another folder while a workspace is open writes a
// workspace that names the same files, open and closed, and the active one;
// opened after a restart it brings them back.
TEST_F(OvantaWorkspaceProgram, AWorkspaceSavedIntoAnotherFolderReopensWhole)
{
    ASSERT_TRUE(make_dirs(Work("old")));
    ASSERT_TRUE(make_dirs(Work("new")));
    ASSERT_TRUE(write_file(Work("old\\a.c"), "int a;\r\n"));
    ASSERT_TRUE(write_file(Work("old\\c.c"), "int c;\r\n"));
    const std::string old = Work("old\\p.wsp");
    const std::string moved = Work("new\\p.wsp");
    ASSERT_TRUE(write_file(old, "[ClosedFiles]\r\nFile1=.\\c.c\r\n[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\n"));
    const std::string oldWorkspace = read_file(old);
    {
        ProgramSession s;
        Start(s, "-w" + old, "save " + moved + "\nbox yes\n");
        ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
        s.Command(ID_WORKSPACE_SAVE);
        ASSERT_TRUE(s.Close());
    }
    // A closed file keeps the name the workspace held, its folder in lower
    // case as the workspace keeps it; an open one is stored under its
    // document's path, the file's one spelling.
    std::string oldDir = Work("old");
    for (char& c : oldDir)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string openDir = Work("old");
    EXPECT_EQ(Get(moved, "OpenFiles", "File1").substr(0, openDir.size() + 5), openDir + "\\a.c,");
    EXPECT_EQ(Get(moved, "OpenFiles", "ActFile").substr(0, openDir.size() + 4), openDir + "\\a.c");
    EXPECT_EQ(Get(moved, "ClosedFiles", "File1"), oldDir + "\\c.c");
    EXPECT_EQ(read_file(old), oldWorkspace);
    ProgramSession s;
    Start(s, "-w" + moved, "box yes\n");
    EXPECT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(Get(moved, "ClosedFiles", "File1"), oldDir + "\\c.c");
}

// Open Workspace and Save Workspace through the system's own dialog, which
// starts on the open workspace's name: a shorter name opens exactly that
// workspace, and the workspace saved from it under a longer name lands
// there whole; the workspaces left behind keep their own files.
TEST_F(OvantaWorkspaceProgram, TheSystemDialogOpensAndSavesTheWorkspaceOfTheNameChosen)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    ASSERT_TRUE(write_file(Work("b.c"), "int b;\r\n"));
    const std::string longName = Work("longname_workspace.wsp");
    ASSERT_TRUE(write_file(longName, "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\n"));
    ASSERT_TRUE(write_file(Work("p.wsp"), "[ClosedFiles]\r\nFile1=.\\z.c\r\n[OpenFiles]\r\nFile1=.\\b.c,0,0,0,0\r\n"));
    ProgramSession s;
    Start(s, "-w" + longName, "open system\nbox no\nsave system\nbox no\n");
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);

    s.PostCommand(ID_WORKSPACE_OPEN);
    std::string why;
    ASSERT_TRUE(ChooseInFileDialog(s.ProcessId(), nullptr, Work("p.wsp"), &why)) << why;
    ASSERT_NE(Child(s.MainWindow(), "b.c"), nullptr) << Log();
    EXPECT_EQ(Get(longName, "OpenFiles", "File1").substr(0, 6), ".\\a.c,");

    const std::string longer = Work("a_much_longer_workspace_name.wsp");
    s.PostCommand(ID_WORKSPACE_SAVE);
    ASSERT_TRUE(ChooseInFileDialog(s.ProcessId(), nullptr, longer, &why)) << why;
    // The program writes the workspace's sections one after the other:
    // wait for both that are read.
    EXPECT_TRUE(WaitUntil([&] { return Get(longer, "OpenFiles", "File1") != "<missing>" &&
                                       Get(longer, "ClosedFiles", "File1") != "<missing>"; }, 10000)) << Log();
    EXPECT_EQ(Get(longer, "OpenFiles", "File1").substr(0, 6), ".\\b.c,");
    EXPECT_EQ(Get(longer, "ClosedFiles", "File1"), ".\\z.c");
    EXPECT_EQ(Get(Work("p.wsp"), "OpenFiles", "File1").substr(0, 6), ".\\b.c,");
    EXPECT_EQ(Get(Work("p.wsp"), "ClosedFiles", "File1"), ".\\z.c");
    EXPECT_EQ(Log().find("wsp\\"), std::string::npos) << Log();
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(Get(longName, "OpenFiles", "File1").substr(0, 6), ".\\a.c,");
    EXPECT_EQ(read_file(Work("a.c")), "int a;\r\n");
    EXPECT_EQ(read_file(Work("b.c")), "int b;\r\n");
}

// A project document saved under another name stays in the project under
// that name, and its old name stays as a closed file.
TEST_F(OvantaWorkspaceProgram, AProjectDocumentSavedUnderAnotherNameStaysInTheProject)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    const std::string wsp = Work("p.wsp");
    ASSERT_TRUE(write_file(wsp, "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\n"));
    ProgramSession s;
    Start(s, "-w" + wsp, "save " + Work("b.c") + "\nbox yes\n");
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    s.Command(ID_FILE_SAVE_AS_CMD);
    EXPECT_EQ(read_file(Work("b.c")), "int a;\r\n");
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(Get(wsp, "OpenFiles", "File1").substr(0, 6), ".\\b.c,");
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File1"), ".\\a.c");
}

// Open Workspace, then Cancel at a changed document's save question: the
// open workspace stays whole, and its next save still lists its open and
// closed files.
TEST_F(OvantaWorkspaceProgram, CancelAtASaveQuestionKeepsTheOpenWorkspaceWhole)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    const std::string wsp = Work("proj.wsp");
    const std::string other = Work("other.wsp");
    ASSERT_TRUE(write_file(wsp, "[ClosedFiles]\r\nFile1=.\\z.c\r\n[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\n"));
    ASSERT_TRUE(write_file(other, "[DefaultSettings]\r\nTabWidth=5\r\n"));
    ProgramSession s;
    Start(s, "-w" + wsp,
          "open " + other + "\n"
          "box yes\nbox yes\nbox cancel\n"  // close the documents, save the workspace, Cancel at a.c
          "box yes\nbox no\n");             // closing: save the workspace, drop the change
    HWND editor = Activate(s.MainWindow(), Child(s.MainWindow(), "a.c"));
    ASSERT_NE(editor, nullptr);
    Type(editor, "x");
    s.Command(ID_WORKSPACE_OPEN);
    EXPECT_EQ(ChildCount(s.MainWindow()), 1);
    ASSERT_TRUE(s.Close());
    const std::string log = Log();
    EXPECT_NE(log.find("\"Save changes to"), std::string::npos) << log;
    EXPECT_EQ(Get(wsp, "OpenFiles", "File1").substr(0, 6), ".\\a.c,");
    EXPECT_EQ(Get(wsp, "OpenFiles", "ActFile").substr(0, 5), ".\\a.c");
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File1"), ".\\z.c");
    EXPECT_EQ(Get(other, "Project", "Savetime"), "<missing>");
}

// "End and Save" with a workspace open saves the workspace with its
// documents still open: their entries, positions and the active one.
TEST_F(OvantaWorkspaceProgram, EndAndSaveWritesTheWorkspaceWithItsOpenDocuments)
{
    ASSERT_TRUE(write_file(Work("a.c"), "first line\r\n"));
    const std::string wsp = Work("proj.wsp");
    ASSERT_TRUE(write_file(wsp, "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0\r\n"));
    ProgramSession s;
    Start(s, "-w" + wsp, "");
    HWND editor = Activate(s.MainWindow(), Child(s.MainWindow(), "a.c"));
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 3; ++i)
        Key(editor, VK_RIGHT);
    Type(editor, "y");
    s.PostCommand(ID_END_AND_SAVE);
    int code = -1;
    ASSERT_TRUE(s.WaitForExit(30000, &code));
    EXPECT_EQ(read_file(Work("a.c")), "firyst line\r\n");
    const std::string entry = Get(wsp, "OpenFiles", "File1");
    EXPECT_EQ(entry.substr(0, 10), ".\\a.c,0,4,") << entry;
    EXPECT_EQ(Get(wsp, "OpenFiles", "ActFile").substr(0, 5), ".\\a.c");
    EXPECT_EQ(Get(wsp, "ClosedFiles", "File1"), "<missing>");
    // Nothing was asked: the end saves without questions.
    EXPECT_EQ(Log().find("box "), std::string::npos) << Log();
}

// The tools bar hides itself while no document is open; a workspace saved
// then keeps it shown for the next documents.
TEST_F(OvantaWorkspaceProgram, AWorkspaceSavedWithoutDocumentsKeepsTheToolsBarShown)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    Setting("ExecApplication", "Toolname", "Make");
    Setting("ExecApplication", "AppExe", bin_ + "\\gravik.exe");
    const std::string wsp = Work("proj.wsp");
    {
        ProgramSession s;
        Start(s, "a.c", "save " + wsp + "\nsave " + wsp + "\nbox yes\n");
        ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
        EXPECT_TRUE(IsWindowVisible(ToolsBar(s.MainWindow())));
        s.Command(ID_WORKSPACE_SAVE);
        s.Command(ID_FILE_CLOSE_CMD);
        WaitUntil([&] { return ChildCount(s.MainWindow()) == 0; }, 5000);
        EXPECT_FALSE(IsWindowVisible(ToolsBar(s.MainWindow())));
        s.Command(ID_WORKSPACE_SAVE);
        EXPECT_EQ(Get(wsp, "ClosedFiles", "File1"), ".\\a.c");
        const int code = std::atoi(Get(wsp, "DefaultSettings", "ExecBar").c_str());
        EXPECT_EQ(code & 0x10, 0) << code;
        ASSERT_TRUE(s.Close());
    }
    ProgramSession s;
    Start(s, "-w" + wsp + " a.c", "box yes\n");
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    EXPECT_TRUE(IsWindowVisible(ToolsBar(s.MainWindow())));
    ASSERT_TRUE(s.Close());
}

// Closing a workspace brings back the profile's tools: the workspace's own
// never reach "ovanta.ini", also when the profile has none.
TEST_F(OvantaWorkspaceProgram, ClosingAWorkspaceTakesItsToolsAway)
{
    const std::string wsp = Work("proj.wsp");
    ASSERT_TRUE(write_file(wsp, "[ExecApplication]\r\nToolname=Make\r\nAppExe=" + bin_ + "\\gravik.exe\r\n"));
    ProgramSession s;
    Start(s, "-w" + wsp, "box yes\n");
    s.Command(ID_WORKSPACE_CLOSE);
    EXPECT_NE(Log().find("\"Save the current Workspace?\""), std::string::npos) << Log();
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(Get(wsp, "ExecApplication", "Toolname"), "Make");
    EXPECT_EQ(Get(ini_, "ExecApplication", "Toolname"), "<missing>");
    EXPECT_EQ(Get(ini_, "ExecApplication", "AppExe"), "<missing>");
}

// "LastDir" is entered at start: one that cannot be entered becomes the
// profile's folder, while the arguments still name files in the folder the
// program was started in, also when "LastDir" is another existing folder.
TEST_F(OvantaWorkspaceProgram, LastDirIsEnteredAtStartAndArgumentsStayInTheStartFolder)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    ASSERT_TRUE(make_dirs(Work("other")));
    Setting("DefaultSettings", "LastDir", Work("gone"));
    {
        ProgramSession s;
        Start(s, "", "");
        ASSERT_TRUE(s.Close());
    }
    std::string bin = bin_;
    if (!bin.empty() && bin.back() == '\\')
        bin.pop_back();
    EXPECT_EQ(lstrcmpiA(Get(ini_, "DefaultSettings", "LastDir").c_str(), bin.c_str()), 0)
        << Get(ini_, "DefaultSettings", "LastDir");

    Setting("DefaultSettings", "LastDir", Work("other"));
    ProgramSession s;
    Start(s, "a.c", "");
    EXPECT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    ASSERT_TRUE(s.Close());
}

// Closing the last document keeps the output window's height for the next
// start at once.
TEST_F(OvantaWorkspaceProgram, ClosingTheLastDocumentWritesTheOutputHeight)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    ProgramSession s;
    Start(s, "a.c", "");
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    s.Command(ID_VIEW_OUTPUT);
    EXPECT_EQ(Get(ini_, "DefaultSettings", "OutWndHeight"), "<missing>");
    s.Command(ID_FILE_CLOSE_CMD);
    WaitUntil([&] { return ChildCount(s.MainWindow()) == 0; }, 5000);
    const std::string height = Get(ini_, "DefaultSettings", "OutWndHeight");
    EXPECT_NE(height, "<missing>");
    EXPECT_GT(std::atoi(height.c_str()), 0) << height;
    ASSERT_TRUE(s.Close());
}

// A profile that another program holds without sharing while Ovanta starts
// (a backup, a scanner) cannot be read: the user is told, and the defaults
// the program runs with never go over the file, also when the other
// program has let it go before Ovanta ends.
TEST_F(OvantaWorkspaceProgram, AProfileHeldByAnotherProgramAtStartIsToldAndNeverWrittenOver)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    ASSERT_TRUE(write_file(Work("keep.wsp"), "[DefaultSettings]\r\nTabWidth=3\r\n"));
    const std::string profile = "[DefaultSettings]\r\nTabWidth=7\r\nShowLineNo=1\r\n"
                                "[RecentProjectList]\r\nProject1=" + Work("keep.wsp") + "\r\n"
                                "[Recent File List]\r\nFile1=" + Work("a.c") + ",0,3,FFFFFFFF,7FFFFFFF,P\r\n";
    ASSERT_TRUE(write_file(ini_, profile));
    HANDLE held = CreateFileA(ini_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProgramSession s;
    Start(s, "a.c", "box ok\n");
    const bool told = s.ToldSettingsUnread();
    CloseHandle(held);
    EXPECT_TRUE(told) << Log();
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    // The commands that write at once, and the end, which writes them all.
    s.Command(ID_TOGGLE_SINGLE_INSTANCE);
    s.Command(ID_FILE_CLOSE_CMD);
    WaitUntil([&] { return ChildCount(s.MainWindow()) == 0; }, 5000);
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(read_file(ini_), profile);
    // Nothing else was told: no write was tried and failed.
    EXPECT_EQ(CountOf(Log(), "box "), 1) << Log();
}

// "-wNAME.wsp" with no such file: the user is told, no workspace opens (the
// files and tools stay as they are), and no workspace file is made when
// the program ends.
TEST_F(OvantaWorkspaceProgram, AWorkspaceThatIsNotThereIsToldAndNeverMade)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    Setting("ExecApplication", "Toolname", "Make");
    Setting("ExecApplication", "AppExe", bin_ + "\\gravik.exe");
    const std::string gone = Work("nope.wsp");
    ProgramSession s;
    Start(s, "-w" + gone + " a.c", "box ok\nbox no\nbox no\n");
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    EXPECT_TRUE(s.WaitForLog("Can't open this workspace!", 5000)) << Log();
    HWND tools = ToolsBar(s.MainWindow());
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(IsWindowVisible(tools));
    ASSERT_TRUE(s.Close());
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(Log().find("Save the current Workspace?"), std::string::npos) << Log();
    EXPECT_EQ(Get(ini_, "RecentProjectList", "Project1"), "<missing>");
}

// A workspace that cannot be written when the program closes: the user is
// told, and may keep the program open to save it under another name, which
// then holds the workspace whole.
TEST_F(OvantaWorkspaceProgram, AWorkspaceThatCannotBeWrittenAtClosingKeepsTheProgramOpen)
{
    ASSERT_TRUE(write_file(Work("a.c"), "first line\r\n"));
    const std::string wsp = Work("proj.wsp");
    const std::string text = "[DefaultSettings]\r\nTabWidth=5\r\n[ClosedFiles]\r\nFile1=.\\z.c\r\n"
                             "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0,P\r\n";
    ASSERT_TRUE(write_file(wsp, text));
    const std::string other = Work("elsewhere.wsp");
    ProgramSession s;
    Start(s, "-w" + wsp,
          "box yes\nbox ok\nbox no\n"  // save it: refused, told; stay
          "save " + other + "\n"       // Save Workspace under another name
          "box no\n");                 // closing: the new one is not saved again
    HWND editor = Activate(s.MainWindow(), Child(s.MainWindow(), "a.c"));
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 3; ++i)
        Key(editor, VK_RIGHT);
    // Another program keeps others from writing the file.
    HANDLE held = CreateFileA(wsp.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SendMessageA(s.MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(s.MainWindow()));
    EXPECT_TRUE(IsWindowVisible(s.MainWindow()));
    const std::string log = Log();
    EXPECT_NE(log.find("The workspace could not be written to:"), std::string::npos) << log;
    EXPECT_NE(log.find("The workspace was not saved. Leave it anyway?"), std::string::npos) << log;
    s.Command(ID_WORKSPACE_SAVE);
    EXPECT_EQ(Get(other, "OpenFiles", "File1").substr(0, 10), ".\\a.c,0,3,") << Get(other, "OpenFiles", "File1");
    EXPECT_EQ(Get(other, "ClosedFiles", "File1"), ".\\z.c");
    EXPECT_EQ(Get(other, "DefaultSettings", "TabWidth"), "5");
    ASSERT_TRUE(s.Close());
    CloseHandle(held);
    EXPECT_EQ(read_file(wsp), text);
}

// "ovanta.ini" that cannot be written while a workspace is open: the
// recent lists it should take at the end are not lost without a word.
TEST_F(OvantaWorkspaceProgram, AProfileThatCannotBeWrittenWithAWorkspaceOpenIsTold)
{
    ASSERT_TRUE(write_file(Work("a.c"), "int a;\r\n"));
    const std::string wsp = Work("proj.wsp");
    ASSERT_TRUE(write_file(wsp, "[OpenFiles]\r\nFile1=.\\a.c,0,0,0,0,P\r\n"));
    const std::string profile = "[DefaultSettings]\r\nTabWidth=6\r\n";
    ASSERT_TRUE(write_file(ini_, profile));
    // Another program lets others read the file but not write it.
    HANDLE held = CreateFileA(ini_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProgramSession s;
    Start(s, "-w" + wsp, "box ok\nbox no\nbox ok\n");
    ASSERT_NE(Child(s.MainWindow(), "a.c"), nullptr);
    ASSERT_TRUE(s.Close());
    CloseHandle(held);
    const std::string log = Log();
    EXPECT_NE(log.find("The settings could not be written to:"), std::string::npos) << log;
    EXPECT_EQ(read_file(ini_), profile);
}

// Places kept without the ",P" mark of plain positions come from two
// forms: the earlier one, whose caret was an offset in the laid-out text
// (each tab with its fill), and a later one with plain positions. The entry
// cannot tell which: where the two readings give one place (no tab before
// the caret) the caret lands there; where they differ only the top line
// comes back, never a place that may be wrong. With the mark the caret
// lands where it stood. The program then keeps what it shows in the plain
// form, which comes back the same after a restart.
TEST_F(OvantaWorkspaceProgram, UnmarkedCaretsLandOnlyWhereBothFormsAgree)
{
    // Tabs at line starts, tab width 4: each fills three bytes in the
    // laid-out text; a line end is one byte there.
    const std::vector<std::string> lines = {"int g;", "\tint f(void)", "\t{", "\t\treturn 0;", "\t}",
                                            "int h;", "int i;", "int j;", "int k;", "int l;"};
    std::string file;
    for (const std::string& l : lines)
        file += l + "\r\n";
    ASSERT_TRUE(write_file(Work("a.c"), file));
    // The caret three characters into "return" on the fourth line.
    const int line = 3, tabs = 2, column = tabs + 3;
    int plain = 0, laidOut = 0;
    for (int i = 0; i < line; ++i) {
        const int lineTabs = static_cast<int>(lines[i].find_first_not_of('\t'));
        plain += static_cast<int>(lines[i].size()) + 1;
        laidOut += static_cast<int>(lines[i].size()) + 3 * lineTabs + 1;
    }
    plain += column;
    laidOut += column + 3 * tabs;
    const std::string placed = "Z: 4, S: " + std::to_string(tabs * 4 + 3 + 1);
    const std::string topOnly = "Z: 1, S: 1";
    const std::string tail = ",FFFFFFFF,7FFFFFFF";

    struct Form {
        const char* what;
        std::string stored;    // behind the name
        std::string status;    // the caret shown
        int kept;              // the plain position kept then
    } forms[] = {
        {"earlier, laid-out offset", ",0," + std::to_string(laidOut) + tail, topOnly, 0},
        {"later, plain position without the mark", ",0," + std::to_string(plain) + tail, topOnly, 0},
        {"marked", ",0," + std::to_string(plain) + tail + ",P", placed, plain},
        {"unmarked, before any tab", ",0,3" + tail, "Z: 1, S: 4", 3},
    };
    struct Case {
        const char* name;
        bool workspace;
    } cases[] = {{"workspace", true}, {"recent files", false}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string wsp = Work("tabs.wsp");
            ASSERT_TRUE(write_file(wsp, "[DefaultSettings]\r\nTabWidth=4\r\n[Project]\r\nSaveTime=FFFFFFFF,7FFFFFFF\r\n"
                                        "[OpenFiles]\r\nFile1=.\\a.c" + f.stored + "\r\n"));
            ASSERT_TRUE(write_file(ini_, "[DefaultSettings]\r\nTabWidth=4\r\n[Recent File List]\r\nFile1=" +
                                             Work("a.c") + f.stored + "\r\n"));
            const std::string args = c.workspace ? "-w" + wsp : "a.c";
            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(start);
                ProgramSession s;
                Start(s, args, "box yes\n");
                HWND child = Child(s.MainWindow(), "a.c");
                ASSERT_NE(child, nullptr);
                EXPECT_TRUE(WaitUntil([&] { return StatusPane(s.MainWindow(), 2) == f.status; }, 5000))
                    << StatusPane(s.MainWindow(), 2);
                ASSERT_TRUE(s.Close());
                // Kept in the plain form, which the next start reads.
                const std::string kept = c.workspace ? Get(wsp, "OpenFiles", "File1") : Get(ini_, "Recent File List", "File1");
                if (!c.workspace && f.kept == 0) {
                    // The recent list keeps no place at the text's start.
                    EXPECT_EQ(kept, Work("a.c"));
                    continue;
                }
                const std::string head = (c.workspace ? std::string(".\\a.c") : Work("a.c")) + ",0," + std::to_string(f.kept) + ",";
                EXPECT_EQ(kept.substr(0, head.size()), head) << kept;
                EXPECT_EQ(kept.substr(kept.size() - 2), ",P") << kept;
            }
        }
    }
}

} // namespace
