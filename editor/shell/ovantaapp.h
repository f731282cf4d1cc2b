// COvantaApp: Ovanta's application object. It starts the editor (profile
// beside the executable, single-instance test and hand-over, recent lists,
// document template, main frame, command line), opens every file through
// OpenDocumentFile, guards every settings write, and keeps the shortcut
// table from which the accelerators are built.
#pragma once

#include "editor/shell/document_registry.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/frame_services.h"
#include "editor/shell/macro_recorder.h"
#include "editor/shell/print_layout.h"
#include "editor/shell/print_state.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"

#include "editor/editctl/color_table.h"
#include "editor/syntax/syntax_template.h"

#include "winui/app.h"
#include "winui/doctemplate.h"
#include "winui/recentfiles.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAppDocumentRegistry;
class COvantaDocTemplate;
class COvantaDoc;
class IFrameWindow;
struct FontValues;

// Recent files that remember where the caret stood.
class CPositionRecentFileList : public winui::CRecentFileList {
public:
    // The list is written through the place's guarded writer.
    CPositionRecentFileList(ISettingsPlace& place, UINT start, const char* section, const char* entryFormat,
                            int size, int maxDisplayLength = 30)
        : winui::CRecentFileList(start, section, entryFormat, size, maxDisplayLength), place_(place)
    {
    }

    void Add(const char* path) override;
    void Remove(int index) override;
    void ReadList(const winui::CProfile& profile) override;
    void WriteList(const winui::CProfile& profile) const override;
    // Stores the position for the entry of the path; false when none has it.
    bool SetPosition(const char* path, int topLine, int selStart);
    const RecentPosition& Position(int index) const { return positions_[static_cast<size_t>(index)]; }

private:
    ISettingsPlace& place_;
    std::vector<RecentPosition> positions_;
};

// File dialogs of the editor: several files at once, its own filters and
// start folder.
class COvantaDocManager : public winui::CDocManager {
public:
    // The files chosen in the Open dialog open through the registry.
    // The dialogs start in the options' "DefaultDir".
    COvantaDocManager(IDocumentRegistry& registry, const SettingsValues& options)
        : registry_(registry), options_(options)
    {
    }

    BOOL DoPromptFileName(std::string& fileName, const char* title, DWORD flags,
                          BOOL openFileDialog, winui::CDocTemplate* docTemplate) override;
    void OnFileOpen() override;
    BOOL DoPromptFileNames(std::vector<std::string>& names, DWORD flags);

private:
    IDocumentRegistry& registry_;
    const SettingsValues& options_;
};

class COvantaApp : public winui::CWinApp,
                   public IShortcutKeys,
                   public IRecentFileWriter,
                   public IPrintSettings {
public:
    COvantaApp();
    ~COvantaApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    bool IsOtherInstanceRunning();
    // The program's arguments, one ParseParam each.
    void ProcessCommandLine();
    void ParseParam(const ParamCall& call);
    // Hands one argument to the running instance; false when the running
    // instance did not take it (it is then opened here).
    bool SendToFirstInstance(const std::string& text);

    winui::CDocument* OpenDocumentFile(const char* path) override;
    void UpdateRecentFilePosition(const char* path, int topLine, int selStart);
    static bool IsFileUnchanged(const char* path, uint32_t timeLow, uint32_t timeHigh);
    CPositionRecentFileList* RecentFiles() const;

    void LoadShellSettings();
    // The printer LOGFONT from [PrintFont] as read; when its face name is
    // empty, a copy of the editor font's LOGFONT (editFont, or without one
    // Courier New of 13 pixels). And back, for SaveSettings.
    void LoadPrintFont(const FontValues& stored, HFONT editFont) override;
    void StorePrintFont(FontValues& stored) const override;

    void UpdateDocumentTitles(winui::CDocument* doc);
    void SaveShortcuts() override;
    void LoadShortcuts() override;
    uint32_t FindCommandKey(UINT command) const override;
    void WriteRecentFileList() override;
    std::vector<COvantaDoc*> Documents() const;
    // Every document's views take a change (hint 0 syntax colouring, 1 font,
    // 2 line numbers, 8 colours, 16 line wrapping).
    void UpdateAllDocuments(LPARAM hint);

    // Commands.
    void OnAppAbout();
    void OnFileSaveAll();
    void OnEndAndSave();
    void OnEndWithoutSave();
    void OnToggleSingleInstance();
    void OnUpdateToggleSingleInstance(winui::CCmdUI* ui);
    void OnPrintSettings();
    void OnDefaultDirectory();
    // Keeps "Print Preview" enabled while no view is active, where it
    // does nothing (a view takes the command first).
    void OnPrintPreview() {}
    void OnUpdateRecentFiles(winui::CCmdUI* ui);
    void OnOpenCommand();
    void OnNewCommand() { OnFileNew(); }
    void OnExitCommand() { OnAppExit(); }

    // The line that a later start handed over with its file (0: none).
    void SetCmdLineLine(int line) { m_nCmdLineLine = line; }
    PrintState& Printing() override { return m_printing; }
    // The accelerators of the keyboard mapping; the table held before is
    // destroyed.
    void SetAccelerators(HACCEL table) override;

private:
    // The main frame's window as the documents reach it; made before them.
    IFrameWindow& Frame() const;

    CSettingsPlace settings_{m_profile, std::string()};
    // The options in force: read from the settings place, handed to the
    // frame, the documents and the views.
    SettingsValues options_;
    // The colours, syntax templates and macro recorder, handed down the
    // same way.
    ColorTable colors_;
    SyntaxTemplateSet templates_;
    CMacroRecorder macros_;
    std::unique_ptr<CAppDocumentRegistry> registry_;
    int m_bMultipleInstances = 1;
    int m_bHandOver = 0;
    int m_nCmdLineLine = 0;
    PrintState m_printing;
    HACCEL m_hAccel = nullptr;
    COvantaDocTemplate* m_pDocTemplate = nullptr;
    HCURSOR m_hcurMargin = nullptr;
    HCURSOR m_hcurArrow = nullptr;

    // The arguments a second instance could not hand over; opened when it
    // runs on as an instance of its own.
    std::vector<ParamCall> notHandedOver_;
    // The folder the program was started in.
    std::string startDir_;
    HANDLE mutex_ = nullptr;

    DECLARE_MESSAGE_MAP()
};

