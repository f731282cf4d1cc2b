// The tools controller in a dockable frame of the test process, chained
// into the frame's message map: its commands, update handlers and
// messages arrive through the frame's window, the output bar comes and
// goes, and the tool settings command fills the current tool.
#include "editor/shell/tools_controller.h"
#include "controller_frame.h"
#include "editor/shell/resource.h"

#include "editor/editctl/current_folder.h"

#include "editor/tools/output_bar.h"
#include "editor/tools/tool_shell.h"
#include "editor/tools/tools_resource.h"

#include "winui/dialog_script.h"
#include "winui/mdi.h"
#include "winui/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame side of the controller, with what it is asked recorded.
class FakeToolsHost : public CToolsHost, public IMacroPlayer {
public:
    explicit FakeToolsHost(winui::CControlBar& mainBar) : mainBar_(mainBar) {}
    COvantaView* ActiveOvantaView() override { return nullptr; }
    HFONT EditFont() const override { return nullptr; }
    int PlayKeyboardMacro(const char* path) override
    {
        calls.push_back(std::string("macro ") + path);
        return 1;
    }
    int OpenDocumentCount() const override { return 0; }
    winui::CControlBar& MainToolBar() override { return mainBar_; }
    void OutputBarToggled() override { calls.push_back("toggled"); }

    std::vector<std::string> calls;

private:
    winui::CControlBar& mainBar_;
};

class CToolsTestFrame : public CMainFrameBase {
public:
    CToolsTestFrame()
        : host(mainBar),
          tools(*this, host, docking, navigator, host, app.settings, app.options, app.colors, app.documents)
    {
    }
    TestServices app;
    winui::CToolBar mainBar;
    FakeToolsHost host;
    FakeBarDocking docking{1};
    RecordingNavigator navigator;
    CToolsController tools;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolsTestFrame, CMainFrameBase)
    CHAIN_MSG_MAP_MEMBER(tools)
END_MESSAGE_MAP()

class ToolsControllerTest : public ControllerFrameTest<CToolsTestFrame> {
protected:
    void MakeBars(CToolsTestFrame& frame) override { frame.tools.CreateToolsBar(); }
    bool OutputVisible() { return frame_->tools.OutputBar() && IsWindowVisible(frame_->tools.OutputBar()->m_hWnd); }
    // [Bars] "Output" in the settings: floating at 150,120, shown or not.
    void StoreOutputPlace(bool visible)
    {
        winui::CProfile(frame_->app.settings.ProfilePath())
            .WriteString("Bars", kOutputBarKey, visible ? "0,0,0,600,100,200,300,500,200,150,120,1"
                                                        : "0,0,0,600,100,200,300,500,200,150,120,0");
    }
    bool OutputFloatsAtStoredPlace()
    {
        RECT r{};
        HWND floating = GetAncestor(frame_->tools.OutputBar()->m_hWnd, GA_ROOT);
        GetWindowRect(floating, &r);
        return floating != frame_->m_hWnd && r.left == 150 && r.top == 120;
    }
};

// The output panes ask the tools' shell their settings, which it answers
// from the options the controller was given, as they stand when asked.
TEST_F(ToolsControllerTest, TheOutputPanesReadTheOptionsTheControllerWasGiven)
{
    CToolShell* shell = frame_->tools.ToolShell();
    SettingsValues& options = frame_->app.options;
    for (int on : {1, 0}) {
        options.noClicks = on ? 3 : 2;
        options.autoCopy = on;
        options.selAfterPaste = on;
        const ColorEditSettings settings = shell->ControlSettings();
        EXPECT_EQ(settings.noClicks, on ? 3 : 2);
        EXPECT_EQ(settings.autoCopy, on);
        EXPECT_EQ(settings.selAfterPaste, on);
    }
}

TEST_F(ToolsControllerTest, OutputCommandMakesTheBarThenHidesAndShowsItWithTheCheckFollowing)
{
    ASSERT_EQ(frame_->tools.OutputBar(), nullptr);
    EXPECT_FALSE(Checked(ID_VIEW_OUTPUT));

    StoreOutputPlace(false);
    Command(ID_VIEW_OUTPUT);
    ASSERT_NE(frame_->tools.OutputBar(), nullptr);
    EXPECT_TRUE(OutputVisible());
    EXPECT_TRUE(Checked(ID_VIEW_OUTPUT));
    // Made on first use: placed where it was left (shown, as asked), and
    // the browser's pane told.
    EXPECT_TRUE(OutputFloatsAtStoredPlace());
    EXPECT_EQ(frame_->host.calls, (std::vector<std::string>{"toggled"}));

    Command(ID_VIEW_OUTPUT);
    EXPECT_FALSE(OutputVisible());
    EXPECT_FALSE(Checked(ID_VIEW_OUTPUT));
    Command(ID_VIEW_OUTPUT);
    EXPECT_TRUE(OutputVisible());
}

TEST_F(ToolsControllerTest, StoredVisibleOutputBarComesBackAndAHiddenOneIsNotMade)
{
    frame_->tools.RestoreOutputBar();
    EXPECT_EQ(frame_->tools.OutputBar(), nullptr);
    StoreOutputPlace(false);
    frame_->tools.RestoreOutputBar();
    EXPECT_EQ(frame_->tools.OutputBar(), nullptr);
    StoreOutputPlace(true);
    frame_->tools.RestoreOutputBar();
    EXPECT_TRUE(OutputVisible());
    EXPECT_TRUE(OutputFloatsAtStoredPlace());
}

TEST_F(ToolsControllerTest, UpdateHandlersReachTheControllerThroughTheFrame)
{
    // Nothing runs: cancel is greyed; tools may be added; the empty tools
    // bar cannot be shown.
    EXPECT_TRUE(Greyed(ID_TOOL_CANCEL));
    EXPECT_FALSE(Greyed(ID_ADD_TOOL));
    EXPECT_TRUE(Greyed(ID_TOOLS_BAR));
    EXPECT_FALSE(Checked(ID_TOOLS_BAR));
}

TEST_F(ToolsControllerTest, StartMessageWithoutAProgramOpensTheSettingsAndKeepsWhatWasChosen)
{
    // A start request while no tool has a program asks for its settings;
    // OK makes them the current tool's.
    winui::ScriptedDialogs dialogs;
    dialogs.Answer(winui::DialogAnswer()
                       .SetText(IDC_TOOL_EXE, "C:\\tools\\make.exe")
                       .SetText(IDC_TOOL_PARMS, "-f build.mk")
                       .Press(IDOK));
    SendMessageA(hwnd_, WM_START_TOOL, 0, 0);
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls().front().templateId, static_cast<UINT>(IDD_APP_START));
    EXPECT_EQ(frame_->tools.CurrentTool().AppExe, "C:\\tools\\make.exe");
    EXPECT_EQ(frame_->tools.CurrentTool().AppParms, "-f build.mk");

    // Cancel leaves the tool as it was.
    dialogs.Answer(winui::DialogAnswer().SetText(IDC_TOOL_EXE, "C:\\other.exe").Press(IDCANCEL));
    Command(ID_TOOL_SETTINGS);
    EXPECT_EQ(frame_->tools.CurrentTool().AppExe, "C:\\tools\\make.exe");
}

TEST_F(ToolsControllerTest, AddedToolShowsOnTheBarAndEnablesItsCommand)
{
    winui::ScriptedDialogs dialogs;
    dialogs.Answer(winui::DialogAnswer().SetText(IDC_TOOL_NAME, "Build").SetText(IDC_TOOL_EXE, "make.exe").Press(IDOK));
    Command(ID_ADD_TOOL);
    ASSERT_EQ(frame_->tools.ToolsBar().GetToolCount(), 1);
    EXPECT_EQ(frame_->tools.ToolsBar().Tools()[0].AppExe, "make.exe");
    EXPECT_FALSE(Greyed(ID_TOOLS_BAR));
}

// A tool that changes folder enters its start folder through the current
// folder's one owner, with its start as the reason, before its program
// runs (this one is not there); one that does not leaves the folder and
// the reason as they were.
TEST_F(ToolsControllerTest, AToolThatChangesFolderEntersItsStartFolderBeforeItRuns)
{
    const std::string before = CurrentFolder();
    const std::string start = frame_->app.folder.Path();
    const struct {
        int changeDir;
        std::string current;
        FolderChange recorded;
    } rows[] = {{1, start, FolderChange::kToolStarted}, {0, before, FolderChange::kNone}};
    // A tool starts only with a document window open.
    auto* child = new winui::CMDIChildWnd; // deleted with its window
    ASSERT_TRUE(child->Create(nullptr, "a.c", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, nullptr, hwnd_));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.changeDir);
        ASSERT_TRUE(EnterFolder(before, FolderChange::kNone));
        winui::ScriptedDialogs dialogs;
        dialogs.Answer(winui::DialogAnswer()
                           .SetText(IDC_TOOL_NAME, "Build")
                           .SetText(IDC_TOOL_EXE, frame_->app.folder.File("nothere.exe"))
                           .SetText(IDC_TOOL_DIR, start)
                           .Check(IDC_TOOL_CHANGEDIR, row.changeDir)
                           .Press(IDOK));
        frame_->tools.ToolsBar().RemoveAllTools();
        Command(ID_ADD_TOOL);
        ASSERT_EQ(frame_->tools.ToolsBar().GetToolCount(), 1);
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Command(frame_->tools.ToolsBar().Tools()[0].CommandId);
        EXPECT_EQ(lstrcmpiA(CurrentFolder().c_str(), row.current.c_str()), 0) << CurrentFolder();
        EXPECT_EQ(LastFolderChange(), row.recorded) << FolderChangeName(LastFolderChange());
    }
    // The test's folder goes with the test: it must not stay current.
    EnterFolder(before, FolderChange::kNone);
}

} // namespace
