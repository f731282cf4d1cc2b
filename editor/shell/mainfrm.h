// CMainFrame: Ovanta's one top-level window, an MDI frame with the main
// tool bar and the status bar. It makes its bars, tells its parts of the
// documents' lives, keeps the accelerators in step with the open documents,
// runs the auto-save timer, and saves its place when it closes; its parts
// do the rest, each with its own commands.
#pragma once

#include "editor/shell/bar_docking.h"
#include "editor/shell/bookmark_controller.h"
#include "editor/shell/browser_controller.h"
#include "editor/shell/document_events.h"
#include "editor/shell/document_window_places.h"
#include "editor/shell/frame_accelerators.h"
#include "editor/shell/frame_bases.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/frame_services.h"
#include "editor/shell/frame_status.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/frame_workspace_hooks.h"
#include "editor/shell/help_commands.h"
#include "editor/shell/hand_over_receiver.h"
#include "editor/shell/macro_controller.h"
#include "editor/shell/main_tool_bar.h"
#include "editor/shell/navigation_controller.h"
#include "editor/shell/search_controller.h"
#include "editor/shell/settings_commands.h"
#include "editor/shell/text_operation_relay.h"
#include "editor/shell/tools_controller.h"
#include "editor/shell/window_commands.h"
#include "editor/shell/workspace_controller.h"

#include "winui/gdi.h"
#include "winui/toolbar.h"

#include <memory>
#include <string>
#include <utility>

class COvantaDoc;
class COvantaView;
class COutputBar;

// The frame is the document events and the window that documents, views
// and bars reach; the bookmark index, the text macros, the editor search,
// the position tracker and the status are its parts' (Links hands them
// out). Privately it is what each of its parts asks of it.
class CMainFrame : public CMainFrameBase,
                   public IDocumentEvents,
                   public IFrameWindow,
                   private IWorkspaceBarsHost,
                   private IFrameStatusHost,
                   private IBookmarkHost,
                   private INavigationHost,
                   private IMacroHost,
                   private ISearchHost,
                   private ISettingsCommandsHost,
                   private CToolsHost,
                   private CBrowserHost,
                   private CWorkspaceHost {
    // What the application hands the frame, and the frame its parts: made
    // before them.
    FrameServices services_;

public:
    explicit CMainFrame(const FrameServices& services);

    // The interfaces through which documents, views, bars and the editor
    // control's shell reach the frame and its parts.
    FrameLinks Links();

    // Documents tell the frame when they open, close, are saved and become
    // the active one.
    void DocumentOpened(COvantaDoc* doc) override;
    void DocumentClosing(COvantaDoc* doc) override;
    void DocumentClosed() override;
    void DocumentSaved(COvantaDoc* doc, const std::string& previousPath) override;
    void DocumentActivated(COvantaDoc* doc) override;

    // The main window as views, bars and dialogs see it.
    HWND FrameWindow() const override { return m_hWnd; }
    COvantaView* ActiveOvantaView() override { return m_documentWindows.ActiveOvantaView(); }
    bool HasActiveDocumentWindow() override { return MDIGetActive() != nullptr; }
    HFONT EditFont() const override { return m_editFont; }
    bool UseShortPathNames() const override { return m_tools.UseShortPathNames(); }
    COutputBar* OutputBar() const override { return m_tools.OutputBar(); }
    // The modal "Go to line" of the active view.
    void AskGotoLine() override;
    // The modal "Properties" of a document's file.
    void ShowFileProperties(COvantaDoc* doc) override { m_workspace.ShowFileProperties(doc); }
    void OpenWorkspace(const char* path) override { m_workspace.OpenWorkspace(path); }

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL DestroyWindow() override;
    // The editor's own commands (fill column, brace range and brace goto),
    // which keys can be mapped to, go to the active editor; Print Preview
    // from the menu shows the whole text.
    BOOL OnCmdMsg(UINT id, UINT code, void* extra, winui::CmdHandlerInfo* info) override;

private:
    // The documents' windows and the bars' places, which the parts are
    // handed.
    CDocumentWindowPlaces m_documentWindows{*this};
    CBarDocking m_docking{*this};
    // The frame's parts: keyboard and text macros with the keyboard mapping
    // (macro_controller.cpp); the ways between documents: tabs, stay-on-top
    // button, position history and the document navigator
    // (navigation_controller.cpp), made before the parts that show places;
    // bookmarks (bookmark_controller.cpp); the window commands; tools and
    // the output window (tools_controller.cpp).
    CMacroController m_macros{*this,          *this,          m_docking, services_.options, services_.macros,
                              services_.documents, services_.shortcuts};
    CNavigationController m_navigation{*this, *this, services_.documents, services_.settings, services_.options};
    CBookmarkController m_bookmarks{*this, *this, m_docking, m_navigation.Navigator(), services_.documents,
                                    services_.settings};
    CWindowCommands m_windowCommands{*this, services_.documents};
    CHelpCommands m_help{*this, services_.options};
    CToolsController m_tools{*this,
                             *this,
                             m_docking,
                             m_navigation.Navigator(),
                             m_macros,
                             services_.settings,
                             services_.options,
                             services_.colors,
                             services_.documents};

    int m_nOpenDocs = 0;
    int m_nAutoSaveTimer = 0;
    CMainToolBar m_toolBar;
    // The status bar and what it shows.
    CFrameStatus m_status{*this};
    // The editor font, deleted with the frame.
    winui::CFont m_editFont;

    // The frame's own messages (mainfrm.cpp).
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    LRESULT OnShowMaximized(WPARAM, LPARAM);
    // A selected menu item's prompt shows in the status bar.
    LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopupTools(WPARAM menu, LPARAM info);
    // Closing saves the open workspace first (the user may cancel).
    void OnClose();

    // "Go to line" wants an active view, and no print preview shown.
    bool ViewUsable() override;
    void OnUpdateViewCommand(winui::CCmdUI* ui);
    // The Operations dialog's text operations go on to the active view.
    CTextOperationRelay m_textOperations{*this};

    DECLARE_MESSAGE_MAP()

    // Find, replace, find in files and the TCP link (search_controller.cpp).
    CSearchController m_search{*this,
                               *this,
                               m_tools,
                               services_.settings,
                               services_.options,
                               services_.macros,
                               services_.documents,
                               services_.shortcuts};
    // The commands on the settings, the frame's bars and the window list.
    CSettingsCommands m_settingsCommands{*this,
                                         *this,
                                         m_macros,
                                         m_search,
                                         services_.settings,
                                         services_.options,
                                         services_.colors,
                                         services_.templates,
                                         services_.documents};
    // The bars' codes, the bookmarks, the history and the functions bar
    // in settings and workspaces: made after the bars' owners.
    CFrameWorkspaceHooks m_workspaceHooks{*this, m_docking,
                                          FrameBars{m_navigation.TabBar(), m_bookmarks.Bar(), m_toolBar.Bar(),
                                                    m_navigation.History(), m_tools, m_browser, m_workspace},
                                          *this};
    // The workspace controller holds the project's files that the browser
    // shows: it is made first.
    CWorkspaceController m_workspace{*this,
                                     *this,
                                     {m_documentWindows, m_status, m_workspaceHooks, m_workspaceHooks},
                                     services_.settings,
                                     services_.options,
                                     services_.colors,
                                     services_.documents,
                                     services_.recentFiles,
                                     services_.printing};
    CBrowserController m_browser{*this,
                                 *this,
                                 m_docking,
                                 m_navigation.Navigator(),
                                 m_status,
                                 services_.settings,
                                 services_.options,
                                 services_.documents,
                                 m_workspace.Project()};

    // What the parts ask of the frame (mainfrm.cpp).
    winui::CToolBar& MainToolBar() override { return m_toolBar.Bar(); }
    CEditorStatusBar& StatusBar() override { return m_status.Bar(); }
    // [Ovanta] "Main": "M" maximises the frame (by a posted message), four
    // numbers "left,top,right,bottom" move it there, within a screen's work
    // area; anything else leaves it where it is.
    void MoveToStoredPlace(const std::string& place) override;
    LRESULT DefaultFrameProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return DefWindowProc(message, wParam, lParam);
    }
    // Makes font the editor font; the old one is handed back so that the
    // caller deletes it once the views have taken the new one.
    HFONT SwapEditFont(HFONT font) override { return std::exchange(m_editFont.m_hObject, font); }
    // What follows the status.
    void CaretMoved(int line) override { m_browser.CaretMoved(line); }
    void ModifiedStateChanged(bool modified) override;
    // The tools' and the workspace hooks' needs.
    int OpenDocumentCount() const override { return m_nOpenDocs; }
    void OutputBarToggled() override { m_browser.SyncTagsPane(); }
    bool InPrintPreview() const override;
    // Settings without "AutoSaveTime" end the running auto-save timer; the
    // backup options start it again with their minutes.
    void StopAutoSave() override;
    void ProjectFilesListed() override;
    void RestartAutoSave(int minutes) override;
    void SaveSettings() override { m_workspace.SaveSettings(); }
    void AddMacroTool(const CToolInfo& tool) override { m_tools.ToolsBar().AddTool(tool); }
    void ShortcutsChanged() override { m_accelerators.ShortcutsChanged(); }

    // Creates the frame's bars and docks them: the one place where a bar of
    // the main frame is made.
    bool CreateBars();
    CFrameAccelerators m_accelerators{m_hAccelTable, services_.shortcuts};
    // Later starts' hand-overs and the files dropped on the frame; a
    // handed-over workspace is the workspace controller's.
    CHandOverReceiver m_handOver{*this, m_workspace, services_.documents};
};
