// The workspace and settings controller in a dockable frame of the test
// process, chained into the frame's message map beside the tools and
// browser controllers, against fakes of the frame and a settings place on
// files of the test's own: the workspace commands stay greyed without a
// workspace, the bars go where the option set's placement codes put them,
// and workspaces saved, opened, left and closed keep and bring back what
// they hold.
#include "editor/shell/workspace_controller.h"
#include "controller_frame.h"

#include "editor/shell/browser_controller.h"
#include "editor/shell/editorstatusbar.h"
#include "editor/shell/file_dialogs_res.h"
#include "editor/shell/project_files.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"
#include "editor/shell/tools_controller.h"
#include "editor/shell/workspace_file.h"

#include "editor/editctl/color_table.h"
#include "editor/editctl/current_folder.h"
#include "editor/editctl/window/coloredit.h"
#include "editor/syntax/settings_sections.h"
#include "editor/syntax/window/ncoloreditctrl.h"
#include "editor/tools/output_bar.h"
#include "editor/tools/tool_info.h"

#include "winui/commdlg.h"
#include "winui/msgbox.h"
#include "winui/toolbar.h"

#include "kept_state_files.h"
#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Every part of the frame that the three controllers ask, recording what
// the workspace controller asks of it; the documents' windows are places
// in a table.
class FakeFrameParts : public CWorkspaceHost,
                       public IDocumentWindowPlaces,
                       public IBarCodes,
                       public CToolsHost,
                       public IMacroPlayer,
                       public CBrowserHost,
                       public IWorkspaceEvents {
public:
    explicit FakeFrameParts(TestDocumentRegistry& documents) : documents_(documents) {}

    COvantaView* ActiveOvantaView() override { return nullptr; }
    ~FakeFrameParts()
    {
        if (font)
            DeleteObject(font);
    }
    HFONT EditFont() const override { return font; }
    HFONT SwapEditFont(HFONT f) override
    {
        std::swap(font, f);
        return f;
    }
    HFONT font = nullptr;
    void MoveToStoredPlace(const std::string& place) override { calls.push_back("place " + place); }
    winui::CControlBar& MainToolBar() override { return mainBar; }
    RecordingStatus status;
    void StopAutoSave() override { calls.push_back("stop auto-save"); }
    void ProjectFilesListed() override { calls.push_back("project files listed"); }

    bool GetDocumentPlace(COvantaDoc* doc, DocumentWindowPlace& place) override
    {
        place = places[doc];
        return true;
    }
    void RestoreDocumentPlace(COvantaDoc* doc, long topLine, long caret, bool plain) override
    {
        places[doc].topLine = topLine;
        places[doc].caret = caret;
        plainPlaces[doc] = plain;
    }
    void MinimizeDocument(COvantaDoc* doc) override { places[doc].state = 'm'; }
    void ActivateDocument(COvantaDoc* doc, bool maximize) override
    {
        active = doc;
        activeMaximized = maximize;
    }
    COvantaDoc* ActiveDocument(bool& maximized) override
    {
        maximized = activeMaximized;
        return active;
    }

    int PlayKeyboardMacro(const char*) override { return 0; }
    int OpenDocumentCount() const override { return static_cast<int>(documents_.Documents().size()); }
    void OutputBarToggled() override {}

    COutputBar* OutputBar() const override { return nullptr; }
    CEditorStatusBar& StatusBar() override { return statusBar; }

    // The bars' codes as the frame keeps them; placing them is recorded.
    void CollectBarCodes(SettingsValues& o) override
    {
        if (IsIconic(GetAncestor(mainBar.m_hWnd, GA_ROOT)))
            return;
        o.fileBar = StoredFileBarCode(1, o.fileBar);
        o.toolBar = 1;
        if (toolsBar && toolsBar->m_hWnd)
            o.execBar = StoredExecBarCode(1, o.execBar);
        o.bookmarkBar = 1;
    }
    winui::CControlBar* toolsBar = nullptr;
    void PlaceBars(const SettingsValues& o) override
    {
        calls.push_back("bars " + std::to_string(o.toolBar) + " " + std::to_string(o.bookmarkBar) + " " +
                        std::to_string(o.fileBar));
        if (restoreOutputBar)
            restoreOutputBar();
    }
    std::function<void()> restoreOutputBar;
    void RestoreBookmarks(COvantaDoc*) override {}
    void RecordPositions(bool) override {}
    void WorkspaceFilesChanged() override {}
    void ClosedFileAdded(const std::string&) override {}
    void ProjectClosed() override { calls.push_back("project closed"); }

    winui::CToolBar mainBar;
    CEditorStatusBar statusBar;
    std::vector<std::string> calls;
    std::map<COvantaDoc*, DocumentWindowPlace> places;
    std::map<COvantaDoc*, bool> plainPlaces;
    COvantaDoc* active = nullptr;
    bool activeMaximized = false;

private:
    TestDocumentRegistry& documents_;
};

// What the recording part saw, kept beyond the frame (which goes with its
// window).
std::vector<std::string>& PartLog()
{
    static std::vector<std::string> log;
    return log;
}

// A part that records when the settings or a workspace load and save it,
// with the file they go to.
class RecordingPart : public IStatePart {
public:
    RecordingPart(ISettingsPlace& settings, std::vector<std::string>& log) : settings_(settings), log_(log) {}
    void LoadState(StateStore store) override { log_.push_back(Name("load", store)); }
    void SaveState(StateStore store) override { log_.push_back(Name("save", store)); }

private:
    std::string Name(const char* what, StateStore store)
    {
        return std::string(what) + (store == StateStore::Settings ? " settings " : " workspace ") +
               settings_.Target().substr(settings_.Target().rfind('\\') + 1);
    }
    ISettingsPlace& settings_;
    std::vector<std::string>& log_;
};

// The frame as the program's does it: the parts in the list, closing
// saves the open workspace first and the documents close with the window,
// before the settings or the workspace's closing time are written.
class CWorkspaceTestFrame : public CMainFrameBase {
public:
    CWorkspaceTestFrame()
        : parts(app.documents),
          tools(*this, parts, docking, navigator, parts, app.settings, app.options, app.colors, app.documents),
          workspace(*this, parts, WorkspaceFrameParts{parts, parts.status, parts, parts}, app.settings, app.options,
                    app.colors, app.documents, app, app),
          browser(*this, parts, docking, navigator, parts.status, app.settings, app.options, app.documents, workspace.Project()),
          recorder(app.settings, PartLog())
    {
        // The program's list, with a recording part among the frame's parts.
        workspace.AddStatePart(workspace.ColorTablePart());
        workspace.AddStatePart(browser.FunctionBarPlace());
        workspace.AddStatePart(tools.OutputBarPlace());
        workspace.AddStatePart(workspace.MainPlacePart());
        workspace.AddStatePart(workspace.OptionSetPart());
        workspace.AddStatePart(browser);
        workspace.AddStatePart(recorder);
        workspace.AddStatePart(tools);
        parts.toolsBar = &tools.ToolsBar();
        parts.restoreOutputBar = [this] { tools.RestoreOutputBar(); };
        // A project file that closes is one of the project's closed files
        // again, as the frame tells the controller.
        app.documents.closing = [this](COvantaDoc* doc) { workspace.TrackClosedProjectFile(doc, true); };
    }
    BOOL DestroyWindow() override
    {
        app.documents.CloseAllDocuments(true);
        tools.StopTool();
        browser.StopBrowser();
        {
            ScopedSettingsTarget profile(app.settings, app.settings.ProfilePath());
            workspace.SaveOnDestroy();
        }
        return CMainFrameBase::DestroyWindow();
    }
    void OnClose()
    {
        if (workspace.SaveBeforeClose())
            DestroyWindow();
    }
    TestServices app;
    FakeFrameParts parts;
    FakeBarDocking docking{1};
    RecordingNavigator navigator;
    CToolsController tools;
    CWorkspaceController workspace;
    CBrowserController browser;
    RecordingPart recorder;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWorkspaceTestFrame, CMainFrameBase)
    CHAIN_MSG_MAP_MEMBER(tools)
    CHAIN_MSG_MAP_MEMBER(browser)
    CHAIN_MSG_MAP_MEMBER(workspace)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class WorkspaceControllerTest : public ControllerFrameTest<CWorkspaceTestFrame> {
protected:
    void SetUp() override
    {
        PartLog().clear();
        ControllerFrameTest::SetUp();
    }
    void MakeBars(CWorkspaceTestFrame& frame) override
    {
        ASSERT_TRUE(frame.parts.mainBar.Create(&frame, WS_CHILD | WS_VISIBLE | winui::CBRS_TOP, winui::AFX_IDW_TOOLBAR));
        frame.tools.CreateToolsBar();
    }
    void DockBars(CWorkspaceTestFrame& frame) override
    {
        frame.parts.mainBar.EnableDocking(winui::CBRS_ALIGN_ANY);
        frame.DockControlBar(&frame.parts.mainBar, winui::AFX_IDW_DOCKBAR_TOP);
    }
    void Closing(CWorkspaceTestFrame& frame) override
    {
        frame.tools.StopTool();
        frame.browser.StopBrowser();
    }

    TestServices& App() { return frame_->app; }
    CWorkspaceController& Workspace() { return frame_->workspace; }
    std::string Read(const std::string& file, const char* section, const char* key)
    {
        return winui::CProfile(file).GetString(section, key, "");
    }
    std::vector<std::string> Tools()
    {
        std::vector<std::string> names;
        const CToolList& list = frame_->tools.ToolsBar().Tools();
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(list[i].Toolname);
        return names;
    }
    void AddTool(const std::string& name)
    {
        CToolInfo tool;
        tool.Toolname = name;
        tool.AppExe = "C:\\tools\\" + name + ".exe";
        frame_->tools.ToolsBar().AddTool(tool);
    }
    COvantaDoc* Open(const std::string& path)
    {
        return dynamic_cast<COvantaDoc*>(App().documents.OpenDocumentFile(path.c_str()));
    }
    // A workspace opened from a file that does not exist yet.
    // A workspace opens from a file that is there: a new one starts as an
    // empty file.
    std::string OpenNewWorkspace(const std::string& name)
    {
        const std::string path = App().folder.Write(name, "");
        Workspace().OpenWorkspace(path.c_str());
        EXPECT_EQ(Workspace().WorkspacePath(), path);
        return path;
    }

    static std::string ReadWhole(const std::string& file)
    {
        std::string text;
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }

    // Whether any key of the file holds the text.
    bool HoldsText(const std::string& file, const std::string& text)
    {
        const winui::CProfile profile(file);
        for (const std::string& section : profile.GetSectionNames())
            for (const auto& entry : profile.GetSection(section.c_str()))
                if (entry.second.find(text) != std::string::npos)
                    return true;
        return false;
    }

};

TEST_F(WorkspaceControllerTest, WorkspaceCommandsAreGreyedWithoutAWorkspace)
{
    EXPECT_TRUE(Greyed(ID_WORKSPACE_CLOSE));
    EXPECT_TRUE(Greyed(ID_PROJECT_FILES));
    EXPECT_TRUE(frame_->workspace.WorkspacePath().empty());
    EXPECT_TRUE(frame_->workspace.WorkspaceFiles().empty());
    // Closing without a workspace has nothing to ask.
    EXPECT_TRUE(frame_->workspace.CloseWorkspace());
    EXPECT_TRUE(frame_->workspace.SaveBeforeClose());
}

TEST_F(WorkspaceControllerTest, BarsGoWhereTheLoadedPlacementCodesPutThem)
{
    winui::CProfile profile(App().settings.ProfilePath());
    profile.WriteInt("DefaultSettings", "ToolBar", 0x12); // bottom, hidden
    profile.WriteInt("DefaultSettings", "BookmarkBar", 3);
    profile.WriteInt("DefaultSettings", "FileBar", 0x11);
    frame_->workspace.LoadSettings();
    EXPECT_EQ(frame_->parts.calls, (std::vector<std::string>{"place ", "stop auto-save", "bars 18 3 17"}));
    // No output bar was ever shown or stored: none is made.
    EXPECT_EQ(frame_->tools.OutputBar(), nullptr);
}

// --- workspaces through the one list of parts ----------------------------------------

TEST_F(WorkspaceControllerTest, AWorkspaceSavedAndOpenedAgainComesBackWhole)
{
    TestFolder& folder = App().folder;
    const std::string a = folder.Write("a.c", "int a;\n");
    const std::string b = folder.Write("b.c", "int b;\n");
    folder.Write("c.c", "int c;\n");
    const std::string ws = OpenNewWorkspace("project.wsp");

    // Two project files open, one closed; b is the active window,
    // maximised; a is minimised.
    COvantaDoc* docA = Open(a);
    COvantaDoc* docB = Open(b);
    ASSERT_TRUE(docA && docB);
    Workspace().Project().Files() = {".\\a.c", ".\\b.c", ".\\c.c"};
    Workspace().Project().Closed() = {".\\c.c"};
    frame_->parts.places[docA] = DocumentWindowPlace{3, 40, 'm'};
    frame_->parts.places[docB] = DocumentWindowPlace{7, 100, 'M'};
    frame_->parts.active = docB;
    frame_->parts.activeMaximized = true;
    // Options, colours and tools of the workspace.
    App().options.tabWidth = 3;
    App().options.showTabs = 1;
    App().colors[2] = 0x123456;
    AddTool("build");
    AddTool("flash");

    // Closing saves it (asked) and closes its documents (asked).
    {
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        boxes.Answer(IDYES);
        ASSERT_TRUE(Workspace().CloseWorkspace());
    }
    EXPECT_TRUE(Workspace().WorkspacePath().empty());
    EXPECT_TRUE(App().documents.Documents().empty());
    EXPECT_TRUE(Tools().empty());
    EXPECT_NE(App().options.tabWidth, 3);

    frame_->parts.places.clear();
    frame_->parts.active = nullptr;
    App().documents.opened.clear();
    Workspace().OpenWorkspace(ws.c_str());
    EXPECT_EQ(Workspace().WorkspacePath(), ws);
    // The workspace's folder is kept in lower case.
    ASSERT_EQ(App().documents.opened.size(), 2u);
    EXPECT_EQ(lstrcmpiA(App().documents.opened[0].c_str(), a.c_str()), 0);
    EXPECT_EQ(lstrcmpiA(App().documents.opened[1].c_str(), b.c_str()), 0);
    const std::vector<COvantaDoc*> docs = App().documents.Documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(frame_->parts.places[docs[0]].topLine, 3);
    EXPECT_EQ(frame_->parts.places[docs[0]].caret, 40);
    EXPECT_EQ(frame_->parts.places[docs[0]].state, 'm');
    EXPECT_EQ(frame_->parts.places[docs[1]].topLine, 7);
    EXPECT_EQ(frame_->parts.places[docs[1]].caret, 100);
    // Written now, the places are read back in the plain form.
    EXPECT_TRUE(frame_->parts.plainPlaces[docs[0]]);
    EXPECT_TRUE(frame_->parts.plainPlaces[docs[1]]);
    EXPECT_EQ(frame_->parts.active, docs[1]);
    EXPECT_TRUE(frame_->parts.activeMaximized);
    EXPECT_EQ(Workspace().Project().Closed(), (std::vector<std::string>{".\\c.c"}));
    EXPECT_EQ(Workspace().Project().Files().size(), 3u);
    EXPECT_EQ(App().options.tabWidth, 3);
    EXPECT_EQ(App().options.showTabs, 1);
    EXPECT_EQ(App().colors[2], 0x123456u);
    EXPECT_EQ(Tools(), (std::vector<std::string>{"build", "flash"}));
}

// The settings that load enter their "LastDir", where the user worked
// last, through the current folder's one owner.
TEST_F(WorkspaceControllerTest, LoadedSettingsEnterTheLastFolder)
{
    const std::string before = CurrentFolder();
    const std::string last = App().folder.File("last");
    std::filesystem::create_directories(last);
    winui::CProfile(App().settings.ProfilePath()).WriteString(kOptionsSection, "LastDir", last.c_str());
    Workspace().LoadSettings();
    EXPECT_EQ(lstrcmpiA(CurrentFolder().c_str(), last.c_str()), 0) << CurrentFolder();
    EXPECT_EQ(LastFolderChange(), FolderChange::kOptionsLoaded) << FolderChangeName(LastFolderChange());
    EXPECT_EQ(App().options.lastDir, last);
    // The test's folder goes with the test: it must not stay current.
    EnterFolder(before, FolderChange::kNone);
}

// A workspace that opens enters the folder of its active file, through
// the current folder's one owner.
TEST_F(WorkspaceControllerTest, AnOpenedWorkspaceEntersItsActiveFilesFolder)
{
    const std::string before = CurrentFolder();
    TestFolder& folder = App().folder;
    std::filesystem::create_directories(folder.File("work"));
    folder.Write("work\\w.c", "int w;\n");
    const std::string ws = folder.Write("project.wsp", "[OpenFiles]\r\nActFile=.\\work\\w.c\r\n");
    Workspace().OpenWorkspace(ws.c_str());
    EXPECT_EQ(lstrcmpiA(CurrentFolder().c_str(), folder.File("work").c_str()), 0) << CurrentFolder();
    EXPECT_EQ(LastFolderChange(), FolderChange::kWorkspaceOpened) << FolderChangeName(LastFolderChange());
    // The test's folder goes with the test: it must not stay current.
    EnterFolder(before, FolderChange::kNone);
}

// Nothing the user listed leaves the project: a listed file that does not
// open, a project document saved under another name (both names stay) and
// one whose file cannot be read when the workspace is saved are written
// again, as closed files where they are not open.
TEST_F(WorkspaceControllerTest, NoListedFileDropsOutOfTheWorkspace)
{
    TestFolder& folder = App().folder;
    const std::string a = folder.Write("a.c", "int a;\n");
    const std::string b = folder.Write("b.c", "int b;\n");
    const std::string ws = folder.Write("keep.wsp", "[ClosedFiles]\nFile1=.\\c.c\n"
                                                    "[OpenFiles]\nFile1=.\\a.c,0,0,0,0\n"
                                                    "File2=.\\gone.c,0,0,0,0\nFile3=.\\b.c,0,0,0,0\n");
    Workspace().OpenWorkspace(ws.c_str());
    ASSERT_EQ(App().documents.Documents().size(), 2u);
    COvantaDoc* docA = App().documents.Documents()[0];
    COvantaDoc* docB = App().documents.Documents()[1];

    // a.c is saved as n.c; b.c is held by another program without sharing.
    const std::string n = folder.Write("n.c", "int a;\n");
    docA->SetPathName(n.c_str(), FALSE);
    Workspace().ProjectDocumentSaved(docA, a);
    HANDLE held = CreateFileA(b.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    App().settings.SetWorkspaceSaveMode(1);
    EXPECT_EQ(Workspace().SaveWorkspace(), 1);
    CloseHandle(held);

    auto values = [&](const char* section) {
        std::vector<std::string> out;
        for (int i = 1;; ++i) {
            const std::string v = Read(ws, section, ("File" + std::to_string(i)).c_str());
            if (v.empty())
                return out;
            out.push_back(v.substr(0, v.find(',')));
        }
    };
    EXPECT_EQ(values("OpenFiles"), (std::vector<std::string>{".\\n.c"}));
    EXPECT_EQ(values("ClosedFiles"), (std::vector<std::string>{".\\c.c", ".\\gone.c", ".\\a.c", ".\\b.c"}));
    (void)docB;

    // Opened again, every one of them is a project file.
    App().settings.SetWorkspaceSaveMode(0);
    {
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);  // do not save the workspace again
        boxes.Answer(IDYES); // close the documents
        ASSERT_TRUE(Workspace().CloseWorkspace());
    }
    Workspace().OpenWorkspace(ws.c_str());
    std::vector<std::string> files = Workspace().Project().Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".\\a.c", ".\\b.c", ".\\c.c", ".\\gone.c", ".\\n.c"}));
}

// One file reached through a linked folder is one project file: the list
// holds it once, the document opened by the other name is the open project
// file and not also a closed one, and it is written once. Names of files
// that are not there are told apart by their spelling.
TEST_F(WorkspaceControllerTest, AFileReachedThroughALinkedFolderIsOneProjectFile)
{
    TestFolder& folder = App().folder;
    ASSERT_TRUE(CreateDirectoryA(folder.File("t4").c_str(), nullptr));
    const std::string present = folder.Write("t4\\present.c", "int p;\n");
    struct LinkGoes {
        std::string link;
        ~LinkGoes() { remove_folder_link(link); }
    } linkGoes{folder.File("t4link")};
    ASSERT_TRUE(make_folder_link("t4", linkGoes.link));
    const std::string ws = folder.Write("p.wsp", "[ClosedFiles]\nFile1=.\\t4link\\present.c\nFile2=.\\gone.c\n"
                                                 "[OpenFiles]\nFile1=.\\t4\\present.c,0,0,0,0\n"
                                                 "File2=.\\GONE.C,0,0,0,0\nFile3=.\\gone2.c,0,0,0,0\n");
    Workspace().OpenWorkspace(ws.c_str());
    ASSERT_EQ(App().documents.Documents().size(), 1u);
    COvantaDoc* doc = App().documents.Documents()[0];
    EXPECT_EQ(Workspace().Project().Files(),
              (std::vector<std::string>{".\\t4link\\present.c", ".\\gone.c", ".\\gone2.c"}));
    // The frame tells of the document that opened.
    Workspace().TrackClosedProjectFile(doc, false);
    EXPECT_EQ(Workspace().Project().Closed(), (std::vector<std::string>{".\\gone.c", ".\\gone2.c"}));
    // Opened by the link's name too, it is the same project file.
    EXPECT_TRUE(Workspace().Project().Contains(".\\T4LINK\\present.c"));
    EXPECT_TRUE(Workspace().Project().Contains(MakeRelativePath(WorkspaceDirectoryOf(ws), present)));

    App().settings.SetWorkspaceSaveMode(1);
    EXPECT_EQ(Workspace().SaveWorkspace(), 1);
    EXPECT_EQ(ParseOpenFileEntry(Read(ws, "OpenFiles", "File1")).path, ".\\t4\\present.c");
    EXPECT_EQ(Read(ws, "OpenFiles", "File2"), "");
    EXPECT_EQ(Read(ws, "ClosedFiles", "File1"), ".\\gone.c");
    EXPECT_EQ(Read(ws, "ClosedFiles", "File2"), ".\\gone2.c");
    EXPECT_EQ(Read(ws, "ClosedFiles", "File3"), "");

    // Closing it makes it a closed project file once.
    App().documents.CloseAllDocuments(false);
    EXPECT_EQ(Workspace().Project().Closed(),
              (std::vector<std::string>{".\\gone.c", ".\\gone2.c", ".\\t4\\present.c"}));
    App().settings.SetWorkspaceSaveMode(0);
}

// "Save Workspace" into another folder while a workspace is open: the new
// file names the same files (relative to its own folder where they lie
// below it), with the open ones and the active one, and reopens whole; the
// open workspace is the new one from then on.
TEST_F(WorkspaceControllerTest, AWorkspaceSavedInAnotherFolderNamesTheSameFiles)
{
    TestFolder& folder = App().folder;
    ASSERT_TRUE(CreateDirectoryA(folder.File("old").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder.File("new").c_str(), nullptr));
    const std::string a = folder.Write("old\\a.c", "int a;\n");
    const std::string inNew = folder.Write("new\\n.c", "int n;\n");
    folder.Write("old\\c.c", "int c;\n");
    const std::string ws = folder.Write("old\\p.wsp", "[ClosedFiles]\nFile1=.\\c.c\n"
                                                       "[OpenFiles]\nFile1=.\\a.c,0,0,0,0\n"
                                                       "File2=" + inNew + ",0,0,0,0\n");
    Workspace().OpenWorkspace(ws.c_str());
    ASSERT_EQ(App().documents.Documents().size(), 2u);
    COvantaDoc* docA = App().documents.Documents()[0];
    frame_->parts.places[docA] = DocumentWindowPlace{2, 5, 0};
    frame_->parts.active = docA;

    const std::string moved = folder.File("new\\p.wsp");
    {
        winui::ScriptedCommonDialogs dialogs;
        dialogs.Answer(winui::CommonDialogAnswer::Path(moved));
        winui::ScriptedMessageBoxes boxes;
        Command(ID_WORKSPACE_SAVE);
        EXPECT_TRUE(boxes.Calls().empty());
    }
    EXPECT_EQ(Workspace().WorkspacePath(), moved);
    // An open file outside the new folder is stored under its document's
    // path (the file's one spelling); a closed one as the workspace held
    // it, in its lower-case folder.
    const std::string oldDir = WorkspaceDirectoryOf(ws);
    const OpenFileEntry first = ParseOpenFileEntry(Read(moved, "OpenFiles", "File1"));
    EXPECT_EQ(first.path, a);
    EXPECT_EQ(first.caret, 5);
    EXPECT_EQ(ParseOpenFileEntry(Read(moved, "OpenFiles", "File2")).path, ".\\n.c");
    EXPECT_EQ(Read(moved, "OpenFiles", "ActFile"), a);
    EXPECT_EQ(Read(moved, "ClosedFiles", "File1"), oldDir + "\\c.c");
    EXPECT_EQ(Read(moved, "ClosedFiles", "File2"), "");

    // Closed and opened again, it brings the same documents back.
    {
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);  // saved just now
        boxes.Answer(IDYES); // close the documents
        ASSERT_TRUE(Workspace().CloseWorkspace());
    }
    ASSERT_TRUE(App().documents.Documents().empty());
    Workspace().OpenWorkspace(moved.c_str());
    const std::vector<COvantaDoc*> docs = App().documents.Documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(lstrcmpiA(docs[0]->GetPathName().c_str(), a.c_str()), 0);
    EXPECT_EQ(lstrcmpiA(docs[1]->GetPathName().c_str(), inNew.c_str()), 0);
    EXPECT_EQ(frame_->parts.active, docs[0]);
    EXPECT_EQ(Workspace().Project().Closed(), (std::vector<std::string>{oldDir + "\\c.c"}));
}

// "Last opened Workspaces" is greyed in the "File" menu while the list is
// empty; opened, the popup names each workspace relative to the current
// folder when it lies there.
TEST_F(WorkspaceControllerTest, TheRecentWorkspacesPopupNamesItsWorkspacesRelativeToTheCurrentFolder)
{
    HMENU file = CreatePopupMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING | MF_GRAYED, ID_RECENT_WORKSPACE_FIRST, "Workspace");
    AppendMenuA(file, MF_STRING, ID_WORKSPACE_OPEN, "Open Workspace");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Last opened Workspaces");
    Workspace().UpdateRecentWorkspacePopup(file);
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED);

    TestFolder& folder = App().folder;
    ASSERT_TRUE(CreateDirectoryA(folder.File("sub").c_str(), nullptr));
    const std::string first = folder.Write("sub\\first.wsp", "");
    Workspace().OpenWorkspace(first.c_str());
    const std::string second = folder.Write("second.wsp", "");
    Workspace().OpenWorkspace(second.c_str());
    Workspace().UpdateRecentWorkspacePopup(file);
    EXPECT_FALSE(GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED);

    char before[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof before, before);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    SendMessageA(hwnd_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 1);
    SetCurrentDirectoryA(before);
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        char text[MAX_PATH] = "";
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    DestroyMenu(file);
    EXPECT_EQ(texts, (std::vector<std::string>{"&1 second.wsp", "&2 sub\\first.wsp"}));
}

// A settings file or workspace that cannot be written (another program
// holds it without sharing) is named to the user, not taken as saved; what
// is on disk stays as it was. "Save Workspace" to such a file leaves the
// open workspace as it was, and nothing joins the recent list.
TEST_F(WorkspaceControllerTest, AFileThatCannotBeWrittenIsNamedToTheUser)
{
    TestFolder& folder = App().folder;
    const std::string ini = folder.Write("ovanta.ini", "[DefaultSettings]\nTabWidth=4\n");
    ASSERT_EQ(ini, App().settings.ProfilePath());
    auto hold = [](const std::string& file) {
        return CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    App().options.tabWidth = 6;
    {
        HANDLE held = hold(ini);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        winui::ScriptedMessageBoxes boxes;
        EXPECT_FALSE(Workspace().SaveSettings());
        CloseHandle(held);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The settings could not be written to:\n" + ini);
    }
    EXPECT_EQ(ReadWhole(ini), "[DefaultSettings]\nTabWidth=4\n");
    {
        winui::ScriptedMessageBoxes boxes;
        EXPECT_TRUE(Workspace().SaveSettings());
        EXPECT_TRUE(boxes.Calls().empty());
    }
    EXPECT_EQ(Read(ini, "DefaultSettings", "TabWidth"), "6");

    const std::string a = folder.Write("a.c", "int a;\n");
    const std::string ws = OpenNewWorkspace("open.wsp");
    ASSERT_TRUE(Open(a));
    Workspace().Project().Files() = {".\\a.c"};
    App().options.tabWidth = 6;
    App().settings.SetWorkspaceSaveMode(1);
    ASSERT_EQ(Workspace().SaveWorkspace(), 1);
    const std::string saved = ReadWhole(ws);
    ASSERT_NE(saved.find("TabWidth=6"), std::string::npos);
    App().options.tabWidth = 3;
    {
        HANDLE held = hold(ws);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        winui::ScriptedMessageBoxes boxes;
        EXPECT_EQ(Workspace().SaveWorkspace(), 0);
        CloseHandle(held);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The workspace could not be written to:\n" + ws);
    }
    EXPECT_EQ(ReadWhole(ws), saved);
    App().settings.SetWorkspaceSaveMode(0);

    // "Save Workspace" into a file that cannot be written.
    const std::string locked = folder.Write("locked.wsp", "; kept as it is\n");
    {
        winui::ScriptedCommonDialogs dialogs;
        dialogs.Answer(winui::CommonDialogAnswer::Path(locked));
        HANDLE held = hold(locked);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        winui::ScriptedMessageBoxes boxes;
        Command(ID_WORKSPACE_SAVE);
        CloseHandle(held);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The workspace could not be written to:\n" + locked);
    }
    EXPECT_EQ(ReadWhole(locked), "; kept as it is\n");
    EXPECT_EQ(Workspace().WorkspacePath(), ws);
    EXPECT_EQ(App().settings.Target(), ws);
    EXPECT_EQ(Workspace().Project().Files(), (std::vector<std::string>{".\\a.c"}));
    EXPECT_EQ(Read(ini, "RecentProjectList", "Project1"), ws);
    EXPECT_EQ(Read(ini, "RecentProjectList", "Project2"), "");
}

TEST_F(WorkspaceControllerTest, CancelAtADocumentsSaveQuestionKeepsTheOpenWorkspaceWhole)
{
    TestFolder& folder = App().folder;
    const std::string a = folder.Write("a.c", "int a;\n");
    folder.Write("gone.c", "int gone;\n");
    const std::string ws = OpenNewWorkspace("old.wsp");
    ASSERT_TRUE(Open(a));
    Workspace().Project().Files() = {".\\a.c", ".\\gone.c"};
    Workspace().Project().Closed() = {".\\gone.c"};
    const std::string other = folder.Write("other.wsp", "[OpenFiles]\n");

    // "Close all open documents?" Yes, "Save the current Workspace?" Yes,
    // then Cancel at the changed document's question.
    App().documents.saveAnswer = false;
    {
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        boxes.Answer(IDYES);
        Workspace().OpenWorkspace(other.c_str());
    }
    EXPECT_EQ(App().documents.saveQuestions, 1);
    EXPECT_EQ(Workspace().WorkspacePath(), ws);
    EXPECT_EQ(App().documents.Documents().size(), 1u);
    EXPECT_EQ(Workspace().Project().Files(), (std::vector<std::string>{".\\a.c", ".\\gone.c"}));
    EXPECT_EQ(Workspace().Project().Closed(), (std::vector<std::string>{".\\gone.c"}));

    // Its next save writes both lists as they were.
    App().settings.SetWorkspaceSaveMode(1);
    ASSERT_EQ(Workspace().SaveWorkspace(), 1);
    EXPECT_EQ(ParseOpenFileEntry(Read(ws, "OpenFiles", "File1")).path, ".\\a.c");
    EXPECT_EQ(Read(ws, "ClosedFiles", "File1"), ".\\gone.c");
}

// The closing that "End and Save" ends with (the program test runs the
// command itself): with the save mode it sets, the frame's closing writes
// the workspace while its documents are still open.
TEST_F(WorkspaceControllerTest, ClosingInSaveModeWritesTheWorkspaceBeforeTheDocumentsClose)
{
    TestFolder& folder = App().folder;
    const std::string a = folder.Write("a.c", "int a;\n");
    const std::string b = folder.Write("b.c", "int b;\n");
    const std::string ws = OpenNewWorkspace("end.wsp");
    COvantaDoc* docA = Open(a);
    COvantaDoc* docB = Open(b);
    ASSERT_TRUE(docA && docB);
    Workspace().Project().Files() = {".\\a.c", ".\\b.c"};
    frame_->parts.places[docA] = DocumentWindowPlace{5, 12, 0};
    frame_->parts.places[docB] = DocumentWindowPlace{9, 30, 0};
    frame_->parts.active = docA;
    // What the workspace holds when the first document closes (the frame,
    // and the folder with it, go with the window).
    std::vector<std::string> atClosing;
    App().documents.closing = [&](COvantaDoc*) {
        if (atClosing.empty())
            for (const char* key : {"ActFile", "File1", "File2"})
                atClosing.push_back(Read(ws, "OpenFiles", key));
    };

    // Save mode 1 (what "End and Save" sets): the workspace is saved
    // without a question, then the frame closes.
    App().settings.SetWorkspaceSaveMode(1);
    winui::ScriptedMessageBoxes boxes;
    SendMessageA(hwnd_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(IsWindow(hwnd_));
    ASSERT_EQ(atClosing.size(), 3u);
    EXPECT_EQ(atClosing[0], ".\\a.c");
    const OpenFileEntry first = ParseOpenFileEntry(atClosing[1]);
    const OpenFileEntry second = ParseOpenFileEntry(atClosing[2]);
    EXPECT_EQ(first.path, ".\\a.c");
    EXPECT_EQ(first.topLine, 5);
    EXPECT_EQ(first.caret, 12);
    EXPECT_EQ(second.path, ".\\b.c");
    EXPECT_EQ(second.topLine, 9);
    EXPECT_EQ(second.caret, 30);
}

TEST_F(WorkspaceControllerTest, ClosingAWorkspaceBringsBackTheSettingsColoursAndToolsItReplaced)
{
    // The program's own settings: a tool, a tab width, a colour.
    App().options.tabWidth = 4;
    App().colors[3] = 0x00AA00;
    AddTool("program tool");
    Workspace().SaveSettings();

    // A workspace with others.
    const std::string ws = OpenNewWorkspace("tools.wsp");
    frame_->tools.DropTools();
    AddTool("workspace tool");
    App().options.tabWidth = 8;
    App().colors[3] = 0x0000BB;
    {
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES); // save the workspace
        ASSERT_TRUE(Workspace().CloseWorkspace());
    }
    EXPECT_EQ(Tools(), (std::vector<std::string>{"program tool"}));
    EXPECT_EQ(App().options.tabWidth, 4);
    EXPECT_EQ(App().colors[3], 0x00AA00u);

    // The end of the program writes the program's own settings back, and
    // the workspace keeps its own.
    Workspace().SaveOnDestroy();
    const std::string ini = App().settings.ProfilePath();
    EXPECT_EQ(Read(ini, "DefaultSettings", "TabWidth"), "4");
    EXPECT_EQ(Read(ws, "DefaultSettings", "TabWidth"), "8");
    EXPECT_FALSE(HoldsText(ini, "workspace tool"));
    // Opened again, the workspace brings its own back.
    Workspace().OpenWorkspace(ws.c_str());
    EXPECT_EQ(Tools(), (std::vector<std::string>{"workspace tool"}));
    EXPECT_EQ(App().options.tabWidth, 8);
    EXPECT_EQ(App().colors[3], 0x0000BBu);
}

TEST_F(WorkspaceControllerTest, ClosingAWorkspaceTakesItsToolsAlsoWhenTheProgramHasNone)
{
    Workspace().SaveSettings();
    OpenNewWorkspace("tools.wsp");
    AddTool("workspace tool");
    App().settings.SetWorkspaceSaveMode(1);
    ASSERT_TRUE(Workspace().CloseWorkspace());
    EXPECT_TRUE(Tools().empty());
    Workspace().SaveOnDestroy();
    EXPECT_FALSE(HoldsText(App().settings.ProfilePath(), "workspace tool"));
}

TEST_F(WorkspaceControllerTest, TheToolsBarKeepsItsVisibilityThroughAWorkspaceSavedWithNoDocument)
{
    TestFolder& folder = App().folder;
    const std::string a = folder.Write("a.c", "int a;\n");
    const std::string ws = OpenNewWorkspace("bar.wsp");
    AddTool("build");
    ASSERT_TRUE(Open(a));
    frame_->tools.FirstDocumentOpened();
    CToolsBar& bar = frame_->tools.ToolsBar();
    ASSERT_TRUE(bar.IsVisible());

    // The last document closes: the bar goes with it, and the workspace is
    // saved with no document open.
    App().documents.CloseAllDocuments(false);
    frame_->tools.LastDocumentClosed();
    EXPECT_FALSE(bar.IsVisible());
    App().settings.SetWorkspaceSaveMode(1);
    ASSERT_EQ(Workspace().SaveWorkspace(), 1);
    EXPECT_EQ(std::stoi(Read(ws, "DefaultSettings", "ExecBar")) & 0x10, 0);
    ASSERT_TRUE(Workspace().CloseWorkspace());

    // Opened again, the bar shows with the first document.
    Workspace().OpenWorkspace(ws.c_str());
    EXPECT_EQ(App().options.execBar & 0x30, 0);
    ASSERT_TRUE(Open(a));
    frame_->tools.FirstDocumentOpened();
    EXPECT_TRUE(bar.IsVisible());
}

// The settings and a workspace, saved with open files, moved bars, colours,
// fonts and the main place, come out as the files the program has always
// written, byte for byte (the folder's own path aside); closing the
// workspace brings back the settings it replaced and nothing else, and
// opening it again brings back its own.
TEST_F(WorkspaceControllerTest, SettingsAndWorkspaceFilesKeepTheirBytes)
{
    TestFolder& folder = App().folder;
    const std::string a = folder.Write("a.c", "int a;\n");
    const std::string b = folder.Write("b.c", "int b;\n");
    // Fixed file times, so that the open files' entries are fixed too.
    for (const std::string& file : {a, b}) {
        HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const FILETIME time{0x89ABCDEFu, 0x01D9A000u};
        SetFileTime(h, nullptr, nullptr, &time);
        CloseHandle(h);
    }
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
    ::MoveWindow(hwnd_, 40, 30, 840, 630, TRUE);
    LOGFONTA lf{};
    lf.lfHeight = -15;
    lf.lfWeight = 700;
    lf.lfPitchAndFamily = 49;
    lstrcpyA(lf.lfFaceName, "Courier New");
    HFONT old = frame_->parts.SwapEditFont(CreateFontIndirectA(&lf));
    ASSERT_EQ(old, nullptr);
    SettingsValues& o = App().options;
    o.tabWidth = 6;
    o.showTabs = 1;
    o.lineWrap = 72;
    o.backColor = 0xF0F0E0;
    o.lastDir = folder.Path();
    o.printFont.faceName = "Arial";
    o.printFont.height = -20;
    App().colors[1] = 0x102030;
    App().colors[5] = 0x405060;
    AddTool("build");
    frame_->tools.ToggleOutputBar();
    ASSERT_TRUE(frame_->tools.OutputBar());
    frame_->FloatControlBar(frame_->tools.OutputBar(), POINT{200, 300});
    Command(ID_FUNCTION_LIST);
    ASSERT_TRUE(frame_->browser.FunctionBar());
    frame_->RecalcLayout();

    ASSERT_TRUE(Workspace().SaveSettings());
    const std::string settingsBytes = ReadWhole(App().settings.ProfilePath());

    const std::string ws = OpenNewWorkspace("kept.wsp");
    COvantaDoc* docA = Open(a);
    COvantaDoc* docB = Open(b);
    ASSERT_TRUE(docA && docB);
    Workspace().Project().Files() = {".\\a.c", ".\\b.c", ".\\c.c"};
    Workspace().Project().Closed() = {".\\c.c"};
    frame_->parts.places[docA] = DocumentWindowPlace{4, 17, 'm'};
    frame_->parts.places[docB] = DocumentWindowPlace{9, 60, 0};
    frame_->parts.active = docB;
    o.tabWidth = 2;
    App().colors[5] = 0x708090;
    ::MoveWindow(hwnd_, 60, 50, 760, 560, TRUE);
    frame_->FloatControlBar(frame_->tools.OutputBar(), POINT{240, 320});
    frame_->RecalcLayout();
    App().settings.SetWorkspaceSaveMode(1);
    ASSERT_EQ(Workspace().SaveWorkspace(), 1);
    const std::string workspaceBytes = ReadWhole(ws);

    auto withoutFolder = [&](std::string text) {
        for (size_t at; (at = text.find(folder.Path())) != std::string::npos;)
            text.replace(at, folder.Path().size(), "<folder>");
        return text;
    };
    EXPECT_EQ(withoutFolder(settingsBytes), kept_settings_file);
    EXPECT_EQ(withoutFolder(workspaceBytes), kept_workspace_file);

    // Closed without saving again, with its documents: the settings come
    // back whole, the frame stays where the user has it, and the profile
    // is as it was.
    frame_->parts.calls.clear();
    App().settings.SetWorkspaceSaveMode(2);
    {
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        ASSERT_TRUE(Workspace().CloseWorkspace());
    }
    EXPECT_EQ(o.tabWidth, 6);
    EXPECT_EQ(o.showTabs, 1);
    EXPECT_EQ(o.lineWrap, 72);
    EXPECT_EQ(App().colors[1], 0x102030u);
    EXPECT_EQ(App().colors[5], 0x405060u);
    EXPECT_EQ(App().colors[16], 0xF0F0E0u);
    EXPECT_EQ(Tools(), (std::vector<std::string>{"build"}));
    LOGFONTA now{};
    ASSERT_TRUE(GetObjectA(frame_->parts.EditFont(), sizeof now, &now));
    EXPECT_STREQ(now.lfFaceName, "Courier New");
    EXPECT_EQ(now.lfWeight, 700);
    for (const std::string& call : frame_->parts.calls)
        EXPECT_EQ(call.rfind("place ", 0), std::string::npos) << call;
    // (The one addition is the list of recent workspaces.)
    EXPECT_EQ(ReadWhole(App().settings.ProfilePath()),
              settingsBytes + "[RecentProjectList]\r\nProject1=" + ws + "\r\n");

    // Opened again, the workspace brings back its own.
    App().settings.SetWorkspaceSaveMode(1);
    Workspace().OpenWorkspace(ws.c_str());
    EXPECT_EQ(o.tabWidth, 2);
    EXPECT_EQ(o.showTabs, 0);
    EXPECT_EQ(App().colors[5], 0x708090u);
    EXPECT_NE(std::find(frame_->parts.calls.begin(), frame_->parts.calls.end(), "place 60,50,820,610"),
              frame_->parts.calls.end());
    const std::vector<COvantaDoc*> docs = App().documents.Documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(frame_->parts.places[docs[0]].topLine, 4);
    EXPECT_EQ(frame_->parts.places[docs[0]].caret, 17);
    EXPECT_EQ(frame_->parts.places[docs[0]].state, 'm');
    EXPECT_EQ(frame_->parts.places[docs[1]].caret, 60);
    EXPECT_EQ(frame_->parts.active, docs[1]);
    EXPECT_EQ(Workspace().Project().Closed(), (std::vector<std::string>{".\\c.c"}));
}

TEST_F(WorkspaceControllerTest, SettingsWorkspacesAndClosingGoThroughTheOneListOfParts)
{
    Workspace().SaveSettings();
    Workspace().LoadSettings();
    OpenNewWorkspace("parts.wsp");
    App().settings.SetWorkspaceSaveMode(1);
    Workspace().SaveWorkspace();
    // Closing with a workspace open saves the workspace (not the settings,
    // which would take what the workspace holds).
    SendMessageA(hwnd_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd_));
    EXPECT_EQ(PartLog(), (std::vector<std::string>{"save settings ovanta.ini", "load settings ovanta.ini",
                                                   "load workspace parts.wsp", "save workspace parts.wsp",
                                                   "save workspace parts.wsp"}));
}

TEST_F(WorkspaceControllerTest, ClosingWithoutAWorkspaceSavesTheSettingsThroughTheParts)
{
    SendMessageA(hwnd_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd_));
    EXPECT_EQ(PartLog(), (std::vector<std::string>{"save settings ovanta.ini"}));
}

} // namespace
