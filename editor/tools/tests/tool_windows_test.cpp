// The output bar, the tools tool bar and the tool dialog in a dockable test
// frame on the screen; dialogs, boxes and the font dialog are answered by
// scripts.
#include "editor/docking/dockframe.h"
#include "editor/tools/app_start_dlg.h"
#include "editor/tools/output_bar.h"
#include "editor/tools/tool_runner.h"
#include "editor/tools/tool_shell.h"
#include "editor/tools/tools_bar.h"
#include "editor/tools/tools_resource.h"
#include "testing/kit/test_kit.h"
#include "frame_host.h"
#include "system_input.h"
#include "winui/commdlg.h"
#include "winui/dialog_script.h"
#include "winui/msgbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A frame that counts each WM_START_TOOL it receives. Its handler returns 7, so a test can tell
// that StartToolByCommand passed the frame's answer back rather than making up its own.
class CHostFrame : public CVelloMDIFrameWndSizeDock {
public:
    // The drag test expects this to stay 0. The start test expects 1 after the first start and 2
    // after a start from the settings dialog.
    int starts = 0;
    // Both message parameters are ignored. The fixed result 7 is what the tool bar tests compare
    // StartToolByCommand's return value against.
    LRESULT OnStartTool(WPARAM, LPARAM)
    {
        ++starts;
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes WM_START_TOOL to OnStartTool. Without this entry, starts would stay 0 and
// StartToolByCommand would never see 7.
BEGIN_MESSAGE_MAP(CHostFrame, CVelloMDIFrameWndSizeDock)
    ON_MESSAGE(WM_START_TOOL, &CHostFrame::OnStartTool)
END_MESSAGE_MAP()

class CProfileShell : public CToolShell {
public:
    // Returned by ProfilePath. SetUp points it into the test's own folder, so the bar and a test's
    // CProfile read and write the same file.
    std::string profile;
    // The overrides report no documents and an empty active id, and ShowPlace fails. Only the
    // profile path carries real data.
    std::vector<Document> Documents() override { return {}; }
    DocumentId ActiveDocument() override { return DocumentId(); }
    bool ShowPlace(DocumentId, const std::string&, FilePlace, int) override { return false; }
    std::string CurrentToolFormat() override { return "None"; }
    // Returns the text unchanged; no macro is expanded here.
    std::string ExpandToolMacros(const std::string& text) override { return text; }
    std::string ProfilePath() override { return profile; }
    ColorEditSettings ControlSettings() override { return ColorEditSettings(); }
};

// Each test gets a real, shown frame that accepts docking on any side. The output bar is built
// only when a test asks for it.
class ToolWindows : public ::testing::Test {
protected:
    // The profile path is set before any bar exists. A test writes the profile first and then
    // expects the bar to read those values when it is created.
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = host_path(test_folder(info->name()));
        shell_.profile = dir_ + "\\ovanta.ini";
        ASSERT_TRUE(host_.Create("Tools"));
        frame_ = host_.frame;
        // Docking must be enabled on the frame before DockControlBar is called, both here and in
        // ToolsBarTest.
        frame_->EnableDocking(winui::CBRS_ALIGN_ANY);
        host_.Show();
        // Lets the show and layout messages run, so later window rectangles are final.
        PumpMessages(100);
    }
    // The bar is destroyed first, while its parent frame still exists. Only then is the host
    // closed.
    void TearDown() override
    {
        bar_.reset();
        host_.Close();
        PumpMessages(100);
    }

    // The bar holds shell_ and runner_ by pointer. Both are fixture members that outlive bar_,
    // because TearDown resets bar_ first.
    COutputBar* MakeOutputBar()
    {
        bar_ = std::make_unique<COutputBar>(&shell_, &runner_);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(bar_->Create(frame_, TRUE, nullptr));
        frame_->DockControlBar(bar_.get(), winui::AFX_IDW_DOCKBAR_BOTTOM);
        // Pumping applies the docking layout before a test measures panes or buttons.
        PumpMessages(100);
        return bar_.get();
    }

    // Reads at most 255 characters. The buffer starts empty, so a failed read gives "".
    static std::string Text(HWND w)
    {
        char text[256] = "";
        GetWindowTextA(w, text, sizeof text);
        return text;
    }
    // Only BST_CHECKED counts; an indeterminate button reads as unchecked.
    static bool Checked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

    std::string dir_;
    CProfileShell shell_;
    CToolRunner runner_;
    FrameHost<CHostFrame> host_;
    // A non-owning pointer: host_ owns the frame.
    CHostFrame* frame_ = nullptr;
    // Each MakeOutputBar call replaces the bar held here.
    std::unique_ptr<COutputBar> bar_;
};

TEST_F(ToolWindows, OutputBarHoldsThreePanesAndTheirButtons)
{
    COutputBar* bar = MakeOutputBar();
    EXPECT_EQ(Text(bar->m_hWnd), "Output");
    struct {
        int kind;
        const char* window;
        const char* button;
    } panes[] = {{kPaneOutput, "Ausgabe", "Output"},
                 {kPaneSearchResults, "Suchergebnisse", "Search results"},
                 {kPaneTags, "Tags", "Tags"}};
    // SCOPED_TRACE names the failing pane by its button text.
    for (auto& p : panes) {
        SCOPED_TRACE(p.button);
        // Each pane's m_nKind starts out equal to its own kind.
        EXPECT_EQ(bar->Pane(p.kind).m_nKind, p.kind);
        EXPECT_EQ(Text(bar->Pane(p.kind).m_hWnd), p.window);
        EXPECT_EQ(Text(bar->PaneButton(p.kind)), p.button);
    }
    // "Output" in front, its button checked; "Tags" disabled.
    EXPECT_EQ(bar->VisiblePane(), kPaneOutput);
    EXPECT_TRUE(Checked(bar->PaneButton(kPaneOutput)));
    EXPECT_FALSE(IsWindowEnabled(bar->PaneButton(kPaneTags)));

    // Panes fill the bar above the button row; each pane's scroll bar
    // stands right of the buttons.
    RECT pane, button, scroll;
    GetWindowRect(bar->Pane(kPaneOutput).m_hWnd, &pane);
    GetWindowRect(bar->PaneButton(kPaneOutput), &button);
    GetWindowRect(bar->Pane(kPaneOutput).ScrollBar(), &scroll);
    EXPECT_GT(pane.bottom - pane.top, 20);
    // The button row starts exactly where the pane ends, with no gap.
    EXPECT_EQ(button.top, pane.bottom);
    EXPECT_EQ(scroll.top, pane.bottom);
    RECT tags;
    GetWindowRect(bar->PaneButton(kPaneTags), &tags);
    // The scroll bar begins at or right of the last button, Tags, even though that button is
    // disabled.
    EXPECT_GE(scroll.left, tags.right);
    EXPECT_TRUE(IsWindowVisible(bar->Pane(kPaneOutput).ScrollBar()));
    // Only the front pane shows its scroll bar.
    EXPECT_FALSE(IsWindowVisible(bar->Pane(kPaneTags).ScrollBar()));
}

TEST_F(ToolWindows, PanesComeToTheFrontByKindAndByTheirButtons)
{
    COutputBar* bar = MakeOutputBar();
    bar->ShowPane(kPaneSearchResults);
    EXPECT_EQ(bar->VisiblePane(), kPaneSearchResults);
    EXPECT_TRUE(Checked(bar->PaneButton(kPaneSearchResults)));
    EXPECT_FALSE(Checked(bar->PaneButton(kPaneOutput)));
    // 7 is none of the three kinds, so ShowPane ignores it and Search results stays in front.
    bar->ShowPane(7); // not a kind: nothing changes
    EXPECT_EQ(bar->VisiblePane(), kPaneSearchResults);

    // A press on the "Output" button: that pane, the kinds stay.
    bar->Pane(kPaneOutput).m_nKind = kPaneNone; // after a "Clear"
    RECT r;
    GetWindowRect(bar->PaneButton(kPaneOutput), &r);
    // Turns the button's screen rectangle into the bar's client coordinates. WM_PARENTNOTIFY with
    // WM_LBUTTONDOWN carries its point in those coordinates; the offset of 3,3 lands inside the
    // button.
    MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    SendMessageA(bar->m_hWnd, WM_PARENTNOTIFY, WM_LBUTTONDOWN,
                 MAKELPARAM(r.left + 3, r.top + 3));
    EXPECT_EQ(bar->VisiblePane(), kPaneOutput);
    EXPECT_TRUE(Checked(bar->PaneButton(kPaneOutput)));
    EXPECT_EQ(bar->Pane(kPaneOutput).m_nKind, kPaneNone);

    bar->EnableTagsTab(true);
    EXPECT_TRUE(IsWindowEnabled(bar->PaneButton(kPaneTags)));
    bar->ShowPane(kPaneTags);
    EXPECT_EQ(bar->VisiblePane(), kPaneTags);
    // Hiding Tags while it is in front brings Search results forward, not Output.
    bar->EnableTagsTab(false);
    EXPECT_FALSE(IsWindowVisible(bar->PaneButton(kPaneTags)));
    EXPECT_EQ(bar->VisiblePane(), kPaneSearchResults);
    // The scroll bars move left over the room of the hidden button.
    RECT scroll, search;
    GetWindowRect(bar->Pane(kPaneSearchResults).ScrollBar(), &scroll);
    GetWindowRect(bar->PaneButton(kPaneSearchResults), &search);
    // With Tags hidden, the scroll bar starts at Search results' right edge, taking the hidden
    // button's room.
    EXPECT_EQ(scroll.left, search.right);
}

TEST_F(ToolWindows, ColoursAndFontComeFromTheProfileAndFontChoiceIsWritten)
{
    winui::CProfile profile(shell_.profile);
    // The colour strings are read as hexadecimal: "FF" gives 0xFF and "102030" gives 0x102030, as
    // the checks below expect.
    profile.WriteString("Specials", "OutWndFontColor", "FF");
    profile.WriteString("Specials", "OutWndBkgndColor", "102030");
    profile.WriteString("OutWndFont", "FaceName", "Courier New");
    profile.WriteInt("OutWndFont", "Height", -13);
    COutputBar* bar = MakeOutputBar();
    EXPECT_EQ(bar->Pane(kPaneOutput).m_crPaneText, 0xFFu);
    // The colours apply to panes other than Output as well; here Tags is checked.
    EXPECT_EQ(bar->Pane(kPaneTags).m_crPaneBack, 0x102030u);
    LOGFONTA lf = bar->PaneFont();
    EXPECT_EQ(lf.lfHeight, -13);

    winui::ScriptedCommonDialogs dialogs;
    // One answer is queued: Courier New, size 12, and true, which the checks below read back as
    // bold.
    dialogs.Answer(winui::CommonDialogAnswer::Font("Courier New", 12, true));
    // The command goes to the Search results pane, yet the font it sets belongs to the whole bar.
    SendMessageA(bar->Pane(kPaneSearchResults).m_hWnd, WM_COMMAND, ID_OUTPUT_FONT, 0);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].kind, winui::CommonDialogKind::Font);
    LOGFONTA chosen = bar->PaneFont();
    EXPECT_EQ(chosen.lfWeight, FW_BOLD);
    EXPECT_EQ(profile.GetString("OutWndFont", "FaceName"), "Courier New");
    EXPECT_EQ(profile.GetInt("OutWndFont", "Weight"), FW_BOLD);
    // The height written to the profile is the LOGFONT height, not the 12 given to the dialog.
    EXPECT_EQ(profile.GetInt("OutWndFont", "Height"), chosen.lfHeight);
    // After the choice the section holds 14 keys, as many as LOGFONTA has members, not just the
    // three keys this test wrote itself.
    EXPECT_EQ(profile.GetKeys("OutWndFont").size(), 14u);
    // Every pane draws with it.
    winui::CFont* tags = bar->Pane(kPaneTags).GetEditFont();
    LOGFONTA tagsFont{};
    // GetObjectA fills a LOGFONTA from the HFONT that CFont converts to.
    GetObjectA(static_cast<HFONT>(*tags), sizeof tagsFont, &tagsFont);
    EXPECT_EQ(tagsFont.lfWeight, FW_BOLD);

    // Cancel changes nothing.
    SendMessageA(bar->Pane(kPaneOutput).m_hWnd, WM_COMMAND, ID_OUTPUT_FONT, 0);
    EXPECT_EQ(bar->PaneFont().lfWeight, FW_BOLD);
}

TEST_F(ToolWindows, PaneMenuCommandsFloatDockAndHideTheBar)
{
    COutputBar* bar = MakeOutputBar();
    HWND pane = bar->Pane(kPaneOutput).m_hWnd;
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_FLOAT, 0);
    PumpMessages(100);
    EXPECT_TRUE(bar->IsBarFloating());
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_DOCK, 0);
    PumpMessages(100);
    EXPECT_FALSE(bar->IsBarFloating());
    // Docking again returns the bar to the bottom dock bar, where MakeOutputBar put it.
    EXPECT_EQ(CDockSite::DockBarOf(bar), frame_->GetDockBar(winui::AFX_IDW_DOCKBAR_BOTTOM));
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_CLOSE, 0);
    PumpMessages(100);
    // Closing only hides the bar; its window still exists, since m_hWnd is read afterwards.
    EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
}

// --- tool dialog ------------------------------------------------------------

TEST_F(ToolWindows, ToolDialogShowsAndTakesBackATool)
{
    CAppStartDlg dlg(frame_->m_hWnd);
    dlg.m_tool.AppExe = "C:\\bin\\gravik.exe";
    // A lowercase "keil" still picks "Keil C" in the format box, as the value the hook reads
    // shows.
    dlg.m_tool.Compiler = "keil"; // begins "Keil C", case ignored
    dlg.m_tool.CaptureOut = 1;
    bool redirectEnabled = true;
    std::string format;
    // The hook reads the dialog's first state before its answer changes anything.
    winui::SetDialogHook([&](const winui::DialogCall& call) {
        // CaptureOut is 1, so the redirect box starts disabled.
        redirectEnabled = IsWindowEnabled(GetDlgItem(call.dialog, IDC_TOOL_REDIRECT)) != 0;
        char text[64] = "";
        GetDlgItemTextA(call.dialog, IDC_TOOL_FORMAT, text, sizeof text);
        format = text;
        // The macro goes in at the caret, in the middle of the parameters.
        SetDlgItemTextA(call.dialog, IDC_TOOL_PARMS, "-f  -v");
        SendDlgItemMessageA(call.dialog, IDC_TOOL_PARMS, EM_SETSEL, 3, 3);
        return winui::DialogAnswer()
            .SetText(IDC_TOOL_NAME, "")
            .Select(IDC_TOOL_MACROS, "$FILE")
            .Select(IDC_TOOL_FORMAT, "GNU166")
            .Check(IDC_TOOL_CAPTURE, 0)
            .Check(IDC_TOOL_REDIRECT, 1)
            .ApplyTo(call.dialog);
    });
    INT_PTR result = dlg.DoModal();
    // The hook is global and would answer every later dialog, so it is cleared right after
    // DoModal.
    winui::SetDialogHook(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(format, "Keil C");
    EXPECT_FALSE(redirectEnabled); // capturing excludes redirecting
    EXPECT_EQ(dlg.m_tool.Toolname, "gravik.exe");
    EXPECT_EQ(dlg.m_tool.AppParms, "-f $FILE -v");
    EXPECT_EQ(dlg.m_tool.Compiler, "GNU166");
    EXPECT_EQ(dlg.m_tool.CaptureOut, 0);
    EXPECT_EQ(dlg.m_tool.RedirToFile, 1);
}

TEST_F(ToolWindows, ToolDialogKeepsALongNameOutAndKnowsMacroFiles)
{
    winui::ScriptedMessageBoxes boxes;
    CAppStartDlg dlg(frame_->m_hWnd);
    // A program ending in ".MCR" makes the dialog disable every option except Save, checked below
    // in list order.
    dlg.m_tool.AppExe = "C:\\macros\\build.MCR";
    dlg.m_tool.Compiler = "Borland";
    std::vector<int> enabled;
    int rounds = 0;
    winui::SetDialogHook([&](const winui::DialogCall& call) {
        ++rounds;
        // In round 0, the 16-character name is refused with a box and the dialog stays open. Round
        // 1 then accepts a 15-character name, so rounds ends at 2.
        if (call.round == 0) {
            for (int id : {IDC_TOOL_MACROS, IDC_TOOL_FORMAT, IDC_TOOL_CAPTURE, IDC_TOOL_SHORTPATH,
                           IDC_TOOL_REDIRECT, IDC_TOOL_PARMS, IDC_TOOL_SAVE})
                enabled.push_back(IsWindowEnabled(GetDlgItem(call.dialog, id)) ? 1 : 0);
            return winui::DialogAnswer().SetText(IDC_TOOL_NAME, "sixteen chars xx").ApplyTo(call.dialog);
        }
        return winui::DialogAnswer().SetText(IDC_TOOL_NAME, "fifteen chars x").ApplyTo(call.dialog);
    });
    INT_PTR result = dlg.DoModal();
    winui::SetDialogHook(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rounds, 2);
    // The values follow the ID list above; only IDC_TOOL_SAVE, the last, is enabled.
    EXPECT_EQ(enabled, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Please enter no more than 15 characters.");
    EXPECT_EQ(dlg.m_tool.Toolname, "fifteen chars x");

    winui::ScriptedDialogs deleting;
    // The scripted Delete answer makes DoModal return kToolDialogDelete instead of IDOK.
    deleting.Answer(IDC_TOOL_DELETE);
    CAppStartDlg again(frame_->m_hWnd);
    EXPECT_EQ(again.DoModal(), kToolDialogDelete);
}

// The folder button opens the program's folder picker ("Current
// Selection", with its status line) in the program's folder, and the
// chosen folder becomes the start directory.
TEST_F(ToolWindows, ToolDialogFolderButtonOpensTheFolderPicker)
{
    CAppStartDlg dlg(frame_->m_hWnd);
    dlg.m_tool.AppExe = "C:\\bin\\gravik.exe";
    std::vector<winui::CommonDialogCall> calls;
    winui::SetCommonDialogHook([&](const winui::CommonDialogCall& call) {
        calls.push_back(call);
        // Every folder request gets the answer "C:\work", which becomes AppDir.
        return winui::CommonDialogAnswer::Path("C:\\work");
    });
    winui::SetDialogHook([&](const winui::DialogCall& call) {
        // Clicking the browse button opens the folder picker; the dialog still ends with IDOK.
        return winui::DialogAnswer().Click(IDC_TOOL_BROWSE_DIR).ApplyTo(call.dialog);
    });
    INT_PTR result = dlg.DoModal();
    winui::SetDialogHook(nullptr);
    winui::SetCommonDialogHook(nullptr);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, winui::CommonDialogKind::Folder);
    EXPECT_EQ(calls[0].title, "Current Selection");
    // The picker starts in the program's folder, "C:\bin" for "C:\bin\gravik.exe".
    EXPECT_EQ(calls[0].initial, "C:\\bin");
    EXPECT_EQ(dlg.m_tool.AppDir, "C:\\work");
}

// A drive root keeps its backslash ("C:\"), and a bare file name has no folder (""). Stripping
// only the last part would leave "C:" for the root.
TEST(ToolDialog, ProgramFolderKeepsTheRootOfADrive)
{
    EXPECT_EQ(ProgramFolder("C:\\bin\\make.exe"), "C:\\bin");
    EXPECT_EQ(ProgramFolder("C:\\make.exe"), "C:\\");
    EXPECT_EQ(ProgramFolder("make.exe"), "");
}

// --- tools tool bar ------------------------------------------------------------

class ToolsBarTest : public ToolWindows {
protected:
    // The base SetUp must run first so the frame exists. The bar is docked at the top and then
    // hidden, so tests can see AddTool show it again.
    void SetUp() override
    {
        ToolWindows::SetUp();
        ASSERT_TRUE(tools_.Create(frame_));
        tools_.EnableDocking(winui::CBRS_ALIGN_ANY);
        frame_->DockControlBar(&tools_, winui::AFX_IDW_DOCKBAR_TOP);
        frame_->ShowControlBar(&tools_, FALSE, FALSE);
        // current_ receives the settings of the tool being started; the start test reads them back
        // from it.
        tools_.m_pCurrentTool = &current_;
    }
    void TearDown() override
    {
        // Destroys the bar before the base TearDown closes the frame. The m_hWnd check covers a
        // Create that failed.
        if (tools_.m_hWnd)
            DestroyWindow(tools_.m_hWnd);
        ToolWindows::TearDown();
    }
    // Defaults give a working tool: a program, the Borland format, and output capture on.
    static CToolInfo Tool(const std::string& name, const std::string& exe = "C:\\bin\\x.exe")
    {
        CToolInfo t;
        t.Toolname = name;
        t.AppExe = exe;
        t.Compiler = "Borland";
        t.CaptureOut = 1;
        return t;
    }
    // TB_GETBUTTON finds a button by its position, while TB_GETBUTTONTEXTA needs the command ID,
    // so the label is read in two steps. At most 63 characters fit.
    std::string Label(int index) const
    {
        char text[64] = "";
        TBBUTTON b{};
        SendMessageA(tools_.m_hWnd, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b));
        SendMessageA(tools_.m_hWnd, TB_GETBUTTONTEXTA, b.idCommand, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // GetItemRect gives toolbar client coordinates, which the mouse messages below take as they
    // are.
    POINT Centre(int index) const
    {
        RECT r;
        tools_.GetItemRect(index, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    CToolsBar tools_;
    CCurrentTool current_;
};

TEST_F(ToolsBarTest, ButtonsFollowTheToolsUpToTwenty)
{
    EXPECT_FALSE(tools_.IsVisible());
    // AddTool returns the new count; the first tool also shows the hidden bar.
    EXPECT_EQ(tools_.AddTool(Tool("make")), 1);
    EXPECT_TRUE(tools_.IsVisible()); // the first tool shows the bar
    EXPECT_EQ(tools_.AddTool(Tool("sixteen chars xx")), 2);
    EXPECT_EQ(Label(0), " make");
    // A 16-character name keeps its first 14 characters plus "...", behind the leading space every
    // label has.
    EXPECT_EQ(Label(1), " sixteen chars ...");
    for (int i = 2; i < 20; ++i)
        EXPECT_EQ(tools_.AddTool(Tool("t" + std::to_string(i))), i + 1);
    // A 21st tool is refused with -1, and the count stays 20.
    EXPECT_EQ(tools_.AddTool(Tool("too many")), -1);
    EXPECT_EQ(tools_.GetCount(), 20);
    // Command IDs run without gaps from 32870, so the 20th button has 32870 + 19 = 32889.
    EXPECT_EQ(tools_.GetItemID(19), 32889u);

    // Clears both the buttons and the tool list, and hides the bar again.
    tools_.RemoveAllTools();
    EXPECT_EQ(tools_.GetCount(), 0);
    EXPECT_EQ(tools_.GetToolCount(), 0);
    EXPECT_FALSE(tools_.IsVisible());
}

TEST_F(ToolsBarTest, DeletingAndDraggingRenumberTheButtons)
{
    for (const char* name : {"one", "two", "three"})
        tools_.AddTool(Tool(name));
    winui::ScriptedDialogs dialogs;
    dialogs.Answer(IDC_TOOL_DELETE);
    // Deleting the second tool renumbers the ones after it: "three" moves from 32872 to 32871.
    EXPECT_EQ(tools_.EditTool(1), kToolDialogDelete);
    ASSERT_EQ(tools_.GetCount(), 2);
    EXPECT_EQ(tools_.GetItemID(0), 32870u);
    EXPECT_EQ(tools_.GetItemID(1), 32871u);
    EXPECT_EQ(tools_.Tools()[1].Toolname, "three");
    EXPECT_EQ(Label(1), " three");

    tools_.AddTool(Tool("four"));
    // The first button dropped on the third: it moves there; nothing starts.
    POINT from = Centre(0), to = Centre(2);
    // A press and a release at different buttons counts as a move, not a click, so no tool starts.
    SendMessageA(tools_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageA(tools_.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    PumpMessages(100);
    EXPECT_EQ(frame_->starts, 0);
    // The order three, four, one comes from taking "one" out of position 0 and inserting it at
    // position 2.
    EXPECT_EQ(tools_.Tools()[0].Toolname, "three");
    EXPECT_EQ(tools_.Tools()[2].Toolname, "one");
    EXPECT_EQ(Label(2), " one");
    for (int i = 0; i < 3; ++i) {
        // After the move, both button IDs and each tool's CommandId follow the new positions.
        EXPECT_EQ(tools_.GetItemID(i), 32870u + i);
        EXPECT_EQ(tools_.Tools()[i].CommandId, 32870 + i);
    }
}

TEST_F(ToolsBarTest, AButtonMakesItsToolCurrentAndAsksTheFrameToStartIt)
{
    CToolInfo t = Tool("make", "C:\\bin\\gravik.exe");
    t.AppParms = "-f $NAME.mak";
    t.Compiler = "MS C/C++";
    tools_.AddTool(Tool("other"));
    tools_.AddTool(t);
    // 32871 is the second button, t. The call returns the frame's 7, and current_ takes t's
    // settings.
    EXPECT_EQ(tools_.StartToolByCommand(32871), 7);
    EXPECT_EQ(frame_->starts, 1);
    EXPECT_EQ(current_.AppExe, "C:\\bin\\gravik.exe");
    EXPECT_EQ(current_.AppParms, "-f $NAME.mak");
    EXPECT_EQ(current_.Compiler, "MS C/C++");
    // No tool has 32880, so the call returns -1 and starts nothing.
    EXPECT_EQ(tools_.StartToolByCommand(32880), -1);

    // A tool without a program opens its settings; Cancel starts nothing,
    // a program given there starts it.
    tools_.AddTool(Tool("empty", ""));
    {
        winui::ScriptedDialogs dialogs;
        dialogs.Answer(IDCANCEL);
        // Cancel returns IDCANCEL, and the frame's count stays at 1.
        EXPECT_EQ(tools_.StartToolByCommand(32872), IDCANCEL);
        EXPECT_EQ(frame_->starts, 1);
    }
    winui::ScriptedDialogs dialogs;
    // The program typed into the dialog is kept and started: the call returns 7, and current_
    // holds the new program.
    dialogs.Answer(winui::DialogAnswer().SetText(IDC_TOOL_EXE, "C:\\bin\\tessel.exe"));
    EXPECT_EQ(tools_.StartToolByCommand(32872), 7);
    EXPECT_EQ(frame_->starts, 2);
    EXPECT_EQ(current_.AppExe, "C:\\bin\\tessel.exe");
}

TEST_F(ToolsBarTest, TipsNameTheProgram)
{
    tools_.AddTool(Tool("make", "C:\\bin\\gravik.exe"));
    tools_.AddTool(Tool("none", ""));
    for (auto [id, tip] : {std::pair<UINT, const char*>{32870, "C:\\bin\\gravik.exe"},
                           {32871, "No Application configured"}}) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = tools_.m_hWnd;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_GETDISPINFOA;
        // The bar answers TTN_GETDISPINFOA by filling lpszText with the tool's program, or with
        // fixed text when no program is set.
        SendMessageA(tools_.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_STREQ(info.lpszText, tip);
    }
}

TEST_F(ToolsBarTest, ToolsLoadFromAndSaveToAProfile)
{
    std::string ini = dir_ + "\\tools.ini";
    winui::CProfile profile(ini);
    // The first tool's section has no number; later sections count from 1. The first one has no
    // Toolname, so its name becomes "gravik.exe".
    profile.WriteString("ExecApplication", "AppExe", "C:\\bin\\gravik.exe");
    profile.WriteString("ExecApplication1", "Toolname", "asm");
    profile.WriteString("ExecApplication1", "AppExe", "C:\\bin\\morrin.exe");
    tools_.AddTool(Tool("old"));
    // Loading replaces the "old" tool. After this call the bar sits on the bottom dock bar.
    tools_.LoadTools(ini, 2);
    ASSERT_EQ(tools_.GetToolCount(), 2);
    EXPECT_EQ(tools_.Tools()[0].Toolname, "gravik.exe");
    EXPECT_EQ(Label(1), " asm");
    EXPECT_EQ(CDockSite::DockBarOf(&tools_), frame_->GetDockBar(winui::AFX_IDW_DOCKBAR_BOTTOM));

    // A file without the first section leaves the tools as they are.
    std::string other = dir_ + "\\other.ini";
    // This file has only the numbered section. Without the unnumbered first one, LoadTools leaves
    // the tools as they are.
    winui::CProfile(other).WriteString("ExecApplication1", "AppExe", "x.exe");
    tools_.LoadTools(other, 0);
    EXPECT_EQ(tools_.GetToolCount(), 2);

    // Saving writes under the same section names that LoadTools reads.
    tools_.SaveTools(other);
    EXPECT_EQ(winui::CProfile(other).GetString("ExecApplication", "AppExe"), "C:\\bin\\gravik.exe");
    EXPECT_EQ(winui::CProfile(other).GetString("ExecApplication1", "Toolname"), "asm");
}

} // namespace
