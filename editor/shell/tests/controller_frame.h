// What the tests of the main frame's controllers share: a dockable frame of
// the test process (a class with the controllers under test chained into
// its map) in the kit's frame host around each test, commands sent to its
// window, and the state its update handlers give a menu item.
#pragma once

#include "editor/shell/bar_places.h"
#include "editor/shell/document_navigator.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/document_services.h"
#include "editor/shell/frame_bases.h"
#include "editor/shell/frame_services.h"
#include "editor/shell/macro_recorder.h"
#include "editor/shell/print_state.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/status_sink.h"

#include "frame_host.h"
#include "quiet_frame.h"
#include "system_input.h"

#include "editor/editctl/color_table.h"
#include "editor/syntax/syntax_template.h"

#include "winui/profile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A folder of the test's own under the temporary folder, removed with
// everything in it when the object goes.
class TestFolder {
public:
    TestFolder()
    {
        static int count = 0;
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        path_ = std::string(temp) + "ovanta_controllers_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++count);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }
    // Writes a file of the folder and hands back its full path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string file = File(name);
        FILE* f = std::fopen(file.c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return file;
    }

private:
    std::string path_;
};

// The open documents as the controllers' tests hand them in: documents
// without views, opened for files that exist, in the order they were
// opened; one file is one document, whatever it is named by, as in the
// program. A test answers the save question and hears of each document
// that closes.
class TestDocumentRegistry : public IDocumentRegistry {
public:
    ~TestDocumentRegistry() { docs_.clear(); }
    std::vector<COvantaDoc*> Documents() const override
    {
        std::vector<COvantaDoc*> docs;
        for (const auto& doc : docs_)
            docs.push_back(doc.get());
        return docs;
    }
    winui::CDocument* OpenDocumentFile(const char* path) override
    {
        opened.push_back(path);
        if (COvantaDoc* open = FindFile(path))
            return open;
        if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
            return nullptr;
        docs_.push_back(MakeDocument());
        docs_.back()->SetPathName(path, FALSE);
        return docs_.back().get();
    }
    winui::CDocument* OpenDocumentAt(const char* path, int) override { return OpenDocumentFile(path); }
    void NewDocument() override { docs_.push_back(MakeDocument()); }
    bool SaveAllModified() override
    {
        ++saveQuestions;
        return saveAnswer;
    }
    void CloseAllDocuments(bool) override
    {
        for (const auto& doc : docs_)
            if (closing)
                closing(doc.get());
        docs_.clear();
    }
    void UpdateAllDocuments(ViewHint hint) override { hints.push_back(hint); }
    void UpdateDocumentTitles(winui::CDocument*) override {}
    void UpdateRecentFilePosition(const char*, int, int) override {}

    std::vector<std::string> opened;
    std::vector<ViewHint> hints;
    // What "Save changes to ...?" answers for every changed document:
    // false for Cancel.
    bool saveAnswer = true;
    int saveQuestions = 0;
    std::function<void(COvantaDoc*)> closing;

    // What the documents made here are given.
    void Use(ISettingsPlace& settings, SettingsValues& options, ColorTable& colors, SyntaxTemplateSet& templates,
             CMacroRecorder& macros, PrintState& printing)
    {
        settings_ = &settings;
        options_ = &options;
        colors_ = &colors;
        templates_ = &templates;
        macros_ = &macros;
        printing_ = &printing;
    }

private:
    std::unique_ptr<COvantaDoc> MakeDocument()
    {
        return std::make_unique<COvantaDoc>(
            DocumentServices{*this, *settings_, *options_, *colors_, *templates_, *macros_, *printing_, nullptr,
                             frame_.Links()});
    }

    QuietFrame frame_;

    ISettingsPlace* settings_ = nullptr;
    SettingsValues* options_ = nullptr;
    ColorTable* colors_ = nullptr;
    SyntaxTemplateSet* templates_ = nullptr;
    CMacroRecorder* macros_ = nullptr;
    PrintState* printing_ = nullptr;
    std::vector<std::unique_ptr<COvantaDoc>> docs_;
};

// The application's side of the controllers: a settings place on a
// profile file in a folder of the test's own, the documents, and the
// shortcut keys, recent files and printing, which record what they are
// asked.
class TestServices : public IShortcutKeys, public IRecentFileWriter, public IPrintSettings {
public:
    TestServices() : settings(profile, folder.File("ovanta.ini"))
    {
        documents.Use(settings, options, colors, templates, macros, printing);
    }

    void LoadShortcuts() override {}
    void SaveShortcuts() override { ++shortcutSaves; }
    uint32_t FindCommandKey(UINT) const override { return 0; }
    void SetAccelerators(HACCEL) override {}
    // The file the recent-file list went into, each time.
    void WriteRecentFileList() override { recentFileTargets.push_back(settings.Target()); }
    void LoadPrintFont(const FontValues&, HFONT) override {}
    void StorePrintFont(FontValues&) const override {}
    PrintState& Printing() override { return printing; }

    FrameServices Services()
    {
        return FrameServices{settings, options, colors, templates, macros, documents, *this, *this, *this, true};
    }

    TestFolder folder;
    winui::CProfile profile;
    CSettingsPlace settings;
    // The options, colours, templates and macro recorder of this test's
    // frame alone.
    SettingsValues options;
    ColorTable colors;
    SyntaxTemplateSet templates;
    CMacroRecorder macros;
    TestDocumentRegistry documents;
    PrintState printing;
    int shortcutSaves = 0;
    std::vector<std::string> recentFileTargets;
};

// The frame's navigator as the controllers' fakes hand it out: it records
// the files asked for and the lines of the places shown.
class RecordingNavigator : public IDocumentNavigator {
public:
    COvantaDoc* OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return nullptr;
    }
    bool ShowPlace(const DocumentPlace& place) override
    {
        shownLines.push_back(place.at ? place.at->line.Value() + 1 : 0); // 1-based, 0: none
        return place.document != nullptr;
    }

    std::vector<std::string> opened;
    std::vector<int> shownLines;
};

// The frame's bar docking as the controllers' fakes hand it out: every bar
// stands on the side given; docking is recorded, and a bar docked beside
// another is docked by dockBeside when it is set.
class FakeBarDocking : public IBarDocking {
public:
    explicit FakeBarDocking(int side) : side(side) {}
    int GetBarState(HWND) override { return side; }
    void DockBarAtSide(winui::CControlBar&, int at) override { calls.push_back("dock at " + std::to_string(at)); }
    void DockControlBarLeftOf(winui::CControlBar* bar, winui::CControlBar*) override
    {
        calls.push_back("dock left of");
        if (dockBeside)
            dockBeside(bar);
    }

    int side;
    std::function<void(winui::CControlBar*)> dockBeside;
    std::vector<std::string> calls;
};

// The frame's status as the controllers' fakes hand it out: it records the
// texts of the message pane and how often the caret's place was shown.
class RecordingStatus : public IStatusSink {
public:
    void UpdateStatusBar(int l, int c, int) override
    {
        ++caretUpdates;
        line = l;
        column = c;
    }
    void ShowModifiedState(int) override {}
    void SetReadOnlyPane(bool) override {}
    void ShowProgress(bool) override {}
    void SetProgressPos(int) override {}
    void SetProgressMode(int) override {}
    void SetMessageText(const char* text) override { messages.push_back(text ? text : "(null)"); }
    void SetPaneText(int, const char*) override {}

    std::vector<std::string> messages;
    int caretUpdates = 0;
    // The place last shown ("Z:" and "S:").
    int line = 0, column = 0;
};

template <class Frame>
class ControllerFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.Create("controllers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 500}));
        frame_ = host_.frame;
        hwnd_ = host_.hwnd;
        MakeBars(*frame_);
        frame_->EnableDocking(winui::CBRS_ALIGN_ANY);
        DockBars(*frame_);
        DispatchWaitingMessages();
    }
    void TearDown() override
    {
        if (IsWindow(hwnd_))
            Closing(*frame_);
        host_.Close();
    }
    // The bars a test needs, made before the frame's sides take bars and
    // docked after; what a test stops before the frame goes.
    virtual void MakeBars(Frame&) {}
    virtual void DockBars(Frame&) {}
    virtual void Closing(Frame&) {}

    void Command(UINT id) { SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The state the update handlers give a menu item, as a popup shows it.
    UINT MenuState(UINT id)
    {
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, id, "item");
        SendMessageA(hwnd_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        DestroyMenu(menu);
        return state;
    }
    bool Checked(UINT id) { return (MenuState(id) & MF_CHECKED) != 0; }
    bool Greyed(UINT id) { return (MenuState(id) & MF_GRAYED) != 0; }

    FrameHost<Frame> host_;
    Frame* frame_ = nullptr;
    HWND hwnd_ = nullptr;
};
