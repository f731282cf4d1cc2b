#include "editor/shell/mainfrm.h"
#include "editor/editctl/current_folder.h"

#include "editor/shell/bar_code.h"
#include "editor/shell/file_dialogs_res.h"
#include "editor/shell/font_settings.h"
#include "editor/shell/frame_timers.h"
#include "editor/shell/gotolinedlg.h"
#include "editor/shell/instance_block.h"
#include "editor/shell/macros_res.h"
#include "editor/shell/ovanta_editor_shell.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/print_state.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/shell_text.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs_res.h"
#include "editor/shell/settings_profile.h"

#include "editor/editctl/color_table.h"
#include "editor/shell/color_select_dlg.h"
#include "editor/shell/ini_syntax_profile.h"
#include "editor/shell/syntax_colors_dlg.h"
#include "editor/shell/view_hints.h"
#include "editor/shell/view_lines.h"
#include "editor/syntax/syntax_template.h"

#include "winui/cmdui.h"
#include "winui/splitter.h"
#include "winui/work_area.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CMainFrame, CMainFrameBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SHOW_MAXIMIZED, &CMainFrame::OnShowMaximized)
    ON_MESSAGE(WM_MENUSELECT, &CMainFrame::OnMenuSelect)
    // Later starts' hand-overs and dropped files.
    CHAIN_MSG_MAP_MEMBER(m_handOver)
    ON_COMMAND(ID_GOTO_LINE, &CMainFrame::AskGotoLine)
    // The window commands: restore all, minimize all, close all, tile,
    // cascade, new window.
    CHAIN_MSG_MAP_MEMBER(m_windowCommands)
    // "&Help Topics", F1 and Shift+F1.
    CHAIN_MSG_MAP_MEMBER(m_help)
    // Tools and the output window.
    ON_MESSAGE(WM_INITMENUPOPUP, &CMainFrame::OnInitMenuPopupTools)
    CHAIN_MSG_MAP_MEMBER(m_tools)
    // Keyboard macros, text macros and the keyboard mapping.
    CHAIN_MSG_MAP_MEMBER(m_macros)
    // Source browser, functions bar and project reference.
    CHAIN_MSG_MAP_MEMBER(m_browser)
    // The commands on the active text are the view's (CViewTextCommands);
    // the Operations dialog's messages go on to it.
    ON_UPDATE_COMMAND_UI(ID_GOTO_LINE, &CMainFrame::OnUpdateViewCommand)
    CHAIN_MSG_MAP_MEMBER(m_textOperations)
    // The settings commands, the frame's bars and the window list.
    CHAIN_MSG_MAP_MEMBER(m_settingsCommands)
    // Search, the TCP link and workspaces.
    CHAIN_MSG_MAP_MEMBER(m_search)
    // Workspaces and settings, "Administrate project..".
    CHAIN_MSG_MAP_MEMBER(m_workspace)
    ON_WM_CLOSE()
    // Bookmarks, document tabs, stay-on-top button and position history.
    CHAIN_MSG_MAP_MEMBER(m_bookmarks)
    CHAIN_MSG_MAP_MEMBER(m_navigation)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(const FrameServices& services) : services_(services)
{
    // Everything the settings and workspaces keep, in the order it is
    // loaded (it is saved the other way round): the colours before the
    // option set sets the background in them, the sizeable bars' places
    // (read when their owners make them), the main window's place before
    // the bars are placed in it, the option set before the parts that read
    // it and put their values into it.
    m_workspace.AddStatePart(m_workspace.ColorTablePart());
    m_workspace.AddStatePart(m_browser.FunctionBarPlace());
    m_workspace.AddStatePart(m_tools.OutputBarPlace());
    m_workspace.AddStatePart(m_workspace.MainPlacePart());
    m_workspace.AddStatePart(m_workspace.OptionSetPart());
    m_workspace.AddStatePart(m_browser);
    m_workspace.AddStatePart(m_bookmarks);
    m_workspace.AddStatePart(m_search);
    m_workspace.AddStatePart(m_macros);
    m_workspace.AddStatePart(m_tools);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    // The MDI client shows scroll bars when windows stand outside it.
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CMainFrameBase::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs)
{
    if (CMainFrameBase::OnCreate(cs) == -1)
        return -1;
    HWND receiver = InstanceBlock().Receiver();
    if (services_.multipleInstances && (!receiver || !IsWindow(receiver)))
        InstanceBlock().SetReceiver(m_hWnd);

    if (!CreateBars())
        return -1;

    if (services_.templates.empty()) {
        CIniSyntaxProfile templates(services_.settings.Profile());
        LoadSyntaxTemplates(services_.templates, templates);
        // A first start makes the built-in C template and colours with it,
        // also at the next start.
        if (CreateDefaultSyntaxTemplate(services_.templates, templates)) {
            WriteOption(services_.settings, services_.options, &SettingsValues::syntax, 1);
        }
    }
    services_.shortcuts.LoadShortcuts();
    // Everything the profile keeps: the colours, the main window's place,
    // the options with the editor font (or the fallback for one that names
    // no face or cannot be made) and the bars, and every part's state.
    m_workspace.LoadSettings();
    return 0;
}

bool CMainFrame::CreateBars()
{
    // The main tool bar is the one bar whose failure stops the start.
    int deleteBookmarkImage = -1;
    if (!m_toolBar.Create(this, deleteBookmarkImage))
        return false;
    m_bookmarks.SetButtonPictures(CMainToolBar::kAddBookmarkImage, deleteBookmarkImage);

    m_accelerators.UseStartTable();
    m_navigation.CreateBars();

    m_status.Create(this);

    // Further bars are created here, before the frame's sides accept them.
    m_bookmarks.CreateBar();
    m_tools.CreateToolsBar();

    EnableDocking(winui::CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar.Bar(), winui::AFX_IDW_DOCKBAR_TOP);
    m_bookmarks.DockBar();
    m_navigation.DockBars();
    return true;
}

// The menus show the keys of the shortcut table, the tools and the recent
// workspaces as they are now.
LRESULT CMainFrame::OnInitMenuPopupTools(WPARAM menu, LPARAM info)
{
    LRESULT result = OnInitMenuPopup(menu, info);
    if (!HIWORD(info)) {
        CMacroController::ShowMenuShortcuts(reinterpret_cast<HMENU>(menu));
        m_tools.UpdateToolMenu(reinterpret_cast<HMENU>(menu));
        m_workspace.UpdateRecentWorkspacePopup(reinterpret_cast<HMENU>(menu));
    }
    return result;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CMainFrameBase::OnSize(type, cx, cy);
    m_status.FrameSized();
    m_navigation.FrameSized();
}

LRESULT CMainFrame::OnMenuSelect(WPARAM wParam, LPARAM lParam)
{
    m_status.MenuItemSelected(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
    return 0;
}

LRESULT CMainFrame::OnShowMaximized(WPARAM, LPARAM)
{
    ::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED);
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id == autosave_timer) {
        services_.documents.UpdateAllDocuments(kHintAutoSave);
    } else if (id == tool_stop_timer || id == browser_stop_timer) {
        // Workers are asked to stop and joined by their owners; the timer
        // only ends.
        ::KillTimer(m_hWnd, id);
    }
    DefWindowProc(WM_TIMER, id, 0);
}

// --- documents -----------------------------------------------------------------

void CMainFrame::DocumentOpened(COvantaDoc* doc)
{
    m_workspace.TrackClosedProjectFile(doc, false);
    m_browser.DocumentOpened(doc);
    m_accelerators.DocumentOpened();
    if (m_nOpenDocs == 0)
        m_tools.FirstDocumentOpened();
    if (m_nAutoSaveTimer == 0)
        RestartAutoSave(services_.options.autoSaveTime);
    ++m_nOpenDocs;
    m_navigation.DocumentOpened(doc);
    m_bookmarks.DocumentOpened(doc);
    RecalcLayout();
}

void CMainFrame::ProjectFilesListed()
{
    // The project's files are a double click away in the functions bar:
    // their keys and tools are wanted before the first one opens.
    m_accelerators.DocumentOpened();
    if (m_nOpenDocs == 0)
        m_tools.FirstDocumentOpened();
    RecalcLayout();
}

void CMainFrame::DocumentActivated(COvantaDoc* doc)
{
    m_navigation.DocumentActivated(doc);
    if (doc)
        m_bookmarks.RefreshBookmarkButtons();
}

void CMainFrame::DocumentClosing(COvantaDoc* doc)
{
    m_workspace.TrackClosedProjectFile(doc, true);
    m_browser.DocumentClosing(doc);
    m_bookmarks.DocumentClosing(doc);
    m_navigation.DocumentClosing(doc);
    if (m_nOpenDocs > 0)
        --m_nOpenDocs;
}

void CMainFrame::DocumentClosed()
{
    if (!m_hWnd)
        return;
    // Focus moves while the windows go: nothing of theirs is kept.
    m_navigation.ResetPositions();
    if (!services_.documents.Documents().empty()) {
        if (COvantaView* view = ActiveOvantaView()) {
            std::string dir = DirectoryOf(view->GetDocument()->GetPathName());
            EnterFolder(dir, FolderChange::kDocumentClosed);
        }
        return;
    }
    // The last document is gone: the frame is back at its start state.
    m_accelerators.UseStartTable();
    m_tools.LastDocumentClosed();
    m_browser.LastDocumentClosed();
    m_search.LastDocumentClosed();
    m_navigation.LastDocumentClosed();
    RecalcLayout();
    m_status.Clear();
    EnterFolder(DirectoryOf(services_.settings.ProfilePath()), FolderChange::kLastDocumentClosed);
}

void CMainFrame::RestartAutoSave(int minutes)
{
    StopAutoSave();
    if (minutes > 0)
        m_nAutoSaveTimer = static_cast<int>(
            ::SetTimer(m_hWnd, autosave_timer, static_cast<UINT>(minutes) * 60000u, nullptr));
}

void CMainFrame::StopAutoSave()
{
    if (m_nAutoSaveTimer) {
        ::KillTimer(m_hWnd, autosave_timer);
        m_nAutoSaveTimer = 0;
    }
}

// --- status bar -------------------------------------------------------------------

void CMainFrame::ModifiedStateChanged(bool modified)
{
    // The Save button's picture shows whether the active text is changed;
    // the tabs mark changed documents.
    m_toolBar.ShowModified(modified);
    m_navigation.RedrawTabs();
}

void CMainFrame::AskGotoLine()
{
    COvantaView* view = ActiveOvantaView();
    if (!view)
        return;
    CGotoLineDlg dlg(m_hWnd);
    dlg.m_nLine = CaretFileLine(view->Editor()).Value() + 1;
    if (dlg.DoModal() != IDOK)
        return;
    ::SendMessageA(view->m_hWnd, WM_GOTO_LINE, static_cast<WPARAM>(dlg.m_nLine), 0);
    view->NotifyCaret();
}

void CMainFrame::MoveToStoredPlace(const std::string& place)
{
    if (place == "M") {
        ::PostMessageA(m_hWnd, WM_SHOW_MAXIMIZED, 0, 0);
        return;
    }
    RECT rc;
    // A value that is not four numbers keeps the place the window has; a
    // place beyond every screen is brought onto the nearest one.
    if (place.empty() ||
        std::sscanf(place.c_str(), " %ld,%ld,%ld,%ld", &rc.left, &rc.top, &rc.right, &rc.bottom) != 4 ||
        rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    rc = winui::ClampToWorkArea(rc);
    RECT now;
    ::GetWindowRect(m_hWnd, &now);
    if (EqualRect(&now, &rc))
        return;
    if (::IsZoomed(m_hWnd) || ::IsIconic(m_hWnd))
        ::ShowWindow(m_hWnd, SW_RESTORE);
    ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

// --- commands --------------------------------------------------------------------

bool CMainFrame::ViewUsable()
{
    return ActiveOvantaView() != nullptr && !InPrintPreview();
}

bool CMainFrame::InPrintPreview() const
{
    return services_.printing.Printing().inPreview;
}

void CMainFrame::OnUpdateViewCommand(winui::CCmdUI* ui)
{
    ui->Enable(ViewUsable());
}

BOOL CMainFrame::OnCmdMsg(UINT id, UINT code, void* extra, winui::CmdHandlerInfo* info)
{
    COvantaView* view = code == winui::CN_COMMAND && !info ? ActiveOvantaView() : nullptr;
    if (view) {
        CNColorEditCtrl& editor = view->Editor();
        switch (id) {
        case ID_EDIT_GOTOBRACE:
        case ID_EDIT_SELECTBRACE:
            editor.PrepareBraceGoto();
            [[fallthrough]];
        case ID_EDIT_FILLCOLUMN:
            editor.SendMessage(WM_COMMAND, id);
            return TRUE;
        case ID_FILE_PRINT_PREVIEW:
            services_.printing.Printing().fromLine = services_.printing.Printing().toLine = -1;
            break;
        default:
            break;
        }
    }
    return CMainFrameBase::OnCmdMsg(id, code, extra, info);
}

// --- closing ----------------------------------------------------------------------

void CMainFrame::OnClose()
{
    if (m_workspace.SaveBeforeClose())
        CMainFrameBase::OnClose();
}

BOOL CMainFrame::DestroyWindow()
{
    // Bookmarks are kept while their documents are still open.
    m_bookmarks.SaveSettings();
    // The documents close first, so that their views leave their places in
    // the recent list before it is written (the open workspace was saved
    // with them when the frame was asked to close).
    services_.documents.CloseAllDocuments(true);
    m_tools.StopTool();
    m_browser.StopBrowser();
    {
        // The settings with every part's state, or the closing time of the
        // open workspace; the recent files go into the profile.
        ScopedSettingsTarget profile(services_.settings, services_.settings.ProfilePath());
        m_workspace.SaveOnDestroy();
        m_search.Close();
    }
    FreeSyntaxTemplates(services_.templates);
    if (InstanceBlock().Receiver() == m_hWnd)
        InstanceBlock().SetReceiver(nullptr);
    return CMainFrameBase::DestroyWindow();
}
