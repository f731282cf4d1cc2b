// The main frame's settings commands in a dockable frame of the test
// process, chained into its message map as the program's frame does, with
// a small host: "&Tool Bar" and "Status Bar" show and hide the frame's own
// bars, the option toggles flip the editors' settings (the search follows
// "Suppress comments", the text macros load for the extended context
// menu), "Line numbers" wants a usable view, "Empty clipboard" empties it
// and is greyed while it holds no text; and the help keys open the help
// document or say why they cannot.
#include "editor/shell/settings_commands.h"
#include "controller_frame.h"

#include "editor/shell/editorstatusbar.h"
#include "editor/shell/help_commands.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs_res.h"
#include "editor/shell/settings_profile.h"

#include "editor/shell/control_settings.h"

#include "winui/msgbox.h"
#include "winui/toolbar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class CSettingsTestFrame : public CMainFrameBase,
                           private ISettingsCommandsHost,
                           private ITextMacroLoader,
                           private ICommentSearchOption {
public:
    TestServices app;
    CSettingsCommands commands{*this,       *this,      *this,         *this,        app.settings,
                               app.options, app.colors, app.templates, app.documents};
    winui::CToolBar toolBar;
    CEditorStatusBar statusBar;
    bool viewUsable = false;
    std::vector<bool> suppressComments;
    int textMacroLoads = 0;

    COvantaView* ActiveOvantaView() override { return nullptr; }
    bool ViewUsable() override { return viewUsable; }
    HFONT EditFont() const override { return nullptr; }
    HFONT SwapEditFont(HFONT font) override { return font; }
    void SaveSettings() override {}
    void SetSuppressComments(bool on) override { suppressComments.push_back(on); }
    void RestartAutoSave(int) override {}
    void EnsureTextMacros() override { ++textMacroLoads; }
    winui::CToolBar& MainToolBar() override { return toolBar; }
    CEditorStatusBar& StatusBar() override { return statusBar; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsTestFrame, CMainFrameBase)
    CHAIN_MSG_MAP_MEMBER(commands)
END_MESSAGE_MAP()

class SettingsCommandsTest : public ControllerFrameTest<CSettingsTestFrame> {
protected:
    void MakeBars(CSettingsTestFrame& frame) override
    {
        ASSERT_TRUE(frame.toolBar.Create(&frame, WS_CHILD | WS_VISIBLE | winui::CBRS_TOP, winui::AFX_IDW_TOOLBAR));
        ASSERT_TRUE(frame.statusBar.Create(&frame, WS_CHILD | WS_VISIBLE | winui::CBRS_BOTTOM,
                                           winui::AFX_IDW_STATUS_BAR));
    }
    void DockBars(CSettingsTestFrame& frame) override
    {
        frame.toolBar.EnableDocking(winui::CBRS_ALIGN_ANY);
        frame.DockControlBar(&frame.toolBar, winui::AFX_IDW_DOCKBAR_TOP);
    }

};

TEST_F(SettingsCommandsTest, BarChecksShowAndHideTheFramesOwnBars)
{
    HWND tools = frame_->toolBar.m_hWnd;
    HWND status = frame_->statusBar.m_hWnd;
    ASSERT_TRUE(IsWindowVisible(tools));
    ASSERT_TRUE(IsWindowVisible(status));
    EXPECT_TRUE(Checked(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(Checked(ID_VIEW_STATUS_BAR));

    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(IsWindowVisible(tools));
    EXPECT_TRUE(IsWindowVisible(status));
    EXPECT_FALSE(Checked(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(Checked(ID_VIEW_STATUS_BAR));

    Command(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(IsWindowVisible(status));
    EXPECT_FALSE(Checked(ID_VIEW_STATUS_BAR));

    Command(ID_VIEW_TOOLBAR);
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(IsWindowVisible(tools));
    EXPECT_TRUE(IsWindowVisible(status));
    EXPECT_TRUE(Checked(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(Checked(ID_VIEW_STATUS_BAR));
}

TEST_F(SettingsCommandsTest, OptionTogglesFlipTheirSettingsAndChecks)
{
    // The option each toggle flips, and what the editor controls read of
    // it (none: an option of the program alone).
    using ControlValue = int (*)(const SyntaxEditSettings&);
    const struct {
        UINT id;
        int SettingsValues::*option;
        ControlValue control;
    } cases[] = {
        {ID_EXT_MOV_TXT, &SettingsValues::extMovTxt, [](const SyntaxEditSettings& s) { return s.extMovTxt; }},
        {ID_MULTI_CLICK, &SettingsValues::multiClick, [](const SyntaxEditSettings& s) { return s.multiClick; }},
        {ID_AUTO_INDENT, &SettingsValues::autoIndent, [](const SyntaxEditSettings& s) { return s.autoIndent; }},
        {ID_SUPPRESS_COMMENTS, &SettingsValues::supressComments,
         [](const SyntaxEditSettings& s) { return s.supressComments; }},
        {ID_AUTO_COPY, &SettingsValues::autoCopy, [](const SyntaxEditSettings& s) { return s.control.autoCopy; }},
        {ID_ACTUALIZE_AT_SAVE, &SettingsValues::actualizeMacros, nullptr},
        {ID_HOLD_SELECTION, &SettingsValues::selAfterPaste,
         [](const SyntaxEditSettings& s) { return s.control.selAfterPaste; }},
        {ID_EXT_CONTEXT_MENU, &SettingsValues::extContextMenu,
         [](const SyntaxEditSettings& s) { return s.extContextMenu; }},
    };
    SettingsValues& options = frame_->app.options;
    for (const auto& c : cases) {
        frame_->suppressComments.clear();
        options.*c.option = 0;
        EXPECT_FALSE(Checked(c.id)) << c.id;
        for (int expected : {1, 0}) {
            Command(c.id);
            EXPECT_EQ(options.*c.option, expected) << c.id;
            if (c.control) {
                EXPECT_EQ(c.control(EditorSettingsOf(options)), expected) << c.id;
            }
            EXPECT_EQ(Checked(c.id), expected == 1) << c.id;
        }
        // The search's comment option follows its toggle, and only that one.
        const std::vector<bool> told =
            c.id == ID_SUPPRESS_COMMENTS ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(frame_->suppressComments, told) << c.id;
    }
    // The extended context menu offers the text macros: they were loaded
    // when it was turned on, not when it was turned off.
    EXPECT_EQ(frame_->textMacroLoads, 1);
}

// The help commands in a frame of their own.
class CHelpTestFrame : public CMainFrameBase {
public:
    // The options of this frame alone.
    SettingsValues options;
    CHelpCommands commands{*this, options};

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpTestFrame, CMainFrameBase)
    CHAIN_MSG_MAP_MEMBER(commands)
END_MESSAGE_MAP()

using HelpCommandsTest = ControllerFrameTest<CHelpTestFrame>;

TEST_F(HelpCommandsTest, HelpMenuAndHelpKeysOpenTheHelpPageBesideTheProgram)
{
    // Without "HelpPath" the page beside the program is opened; beside the
    // test program there is none, and the user is told so.
    frame_->options.helpPath.clear();
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string page = program;
    page = page.substr(0, page.rfind('\\') + 1) + "ovanta_help.htm";
    for (UINT id : {ID_HELP_TOPICS, ID_HELP_CMD, ID_CONTEXT_HELP}) {
        winui::ScriptedMessageBoxes boxes;
        Command(id);
        ASSERT_EQ(boxes.Calls().size(), 1u) << id;
        EXPECT_EQ(boxes.Calls()[0].caption, "Help Topics");
        EXPECT_EQ(boxes.Calls()[0].text, "Can't open the help document '" + page + "'.");
    }
    frame_->options.helpPath = "Z:\\nowhere\\missing-help.chm";
    winui::ScriptedMessageBoxes boxes;
    Command(ID_HELP_CMD);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Can't open the help document 'Z:\\nowhere\\missing-help.chm'.");
}

TEST_F(SettingsCommandsTest, FocusOnSecondClickSwitchesBetweenTwoAndThreeClicks)
{
    SettingsValues& options = frame_->app.options;
    options.noClicks = 2;
    EXPECT_FALSE(Checked(ID_FOCUS_SECOND_CLICK));
    Command(ID_FOCUS_SECOND_CLICK);
    EXPECT_EQ(EditorSettingsOf(options).control.noClicks, 3);
    EXPECT_TRUE(Checked(ID_FOCUS_SECOND_CLICK));
    Command(ID_FOCUS_SECOND_CLICK);
    EXPECT_EQ(EditorSettingsOf(options).control.noClicks, 2);
    EXPECT_FALSE(Checked(ID_FOCUS_SECOND_CLICK));
}

TEST_F(SettingsCommandsTest, LineNumbersWantAUsableView)
{
    frame_->viewUsable = false;
    EXPECT_TRUE(Greyed(ID_LINE_NUMBERS));
    frame_->viewUsable = true;
    EXPECT_FALSE(Greyed(ID_LINE_NUMBERS));
}

TEST_F(SettingsCommandsTest, EmptyClipboardEmptiesItAndIsGreyedWithoutText)
{
    const char text[] = "clipboard text";
    ASSERT_TRUE(OpenClipboard(hwnd_));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), text, sizeof text);
    GlobalUnlock(memory);
    ASSERT_NE(SetClipboardData(CF_TEXT, memory), nullptr);
    CloseClipboard();
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(Greyed(ID_EMPTY_CLIPBOARD));

    Command(ID_EMPTY_CLIPBOARD);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(Greyed(ID_EMPTY_CLIPBOARD));
}

} // namespace
