// The application object of Quibex.
#include "target/quibex/quibex_app.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "target/quibex/quibex_frame.h"
#include "target/quibex/quibex_look.h"
#include "target/quibex/quibex_messages.h"
#include "target/quibex/resource.h"
#include "target/termui/report_post.h"
#include "target/termui/ser_settings.h"
#include "winui/dialog.h"

BEGIN_MESSAGE_MAP(TQuibexApp, winui::CWinApp)
    ON_COMMAND(CM_HELPABOUT, &TQuibexApp::CmHelpAbout)
END_MESSAGE_MAP()

TQuibexApp::TQuibexApp()
{
    m_strAppName = "Quibex";
}

TQuibexApp::~TQuibexApp()
{
    stop_routing_reports();
    quibex_free_look();
}

BOOL TQuibexApp::InitInstance()
{
    // The debugger always works from the parent folder.
    SetCurrentDirectoryA("..");
    m_profile.SetPath(ser_settings.ini_path);
    // A settings file that could not be read keeps its recent files too.
    if (ser_settings.unread)
        m_profile.Hold(ser_settings.ini_path);
    LoadStdProfileSettings(4);
    InitMainWindow();
    if (!frame_)
        return FALSE;
    ShowWindow(frame_->m_hWnd, m_nCmdShow);
    UpdateWindow(frame_->m_hWnd);
    return TRUE;
}

void TQuibexApp::InitMainWindow()
{
    quibex_make_font();
    LoadMarkerBitmaps();
    frame_ = new TQuibexFrame;
    if (!frame_->CreateFrame(m_strAppName.c_str())) {
        // A frame whose window was never made is not deleted by itself.
        if (!frame_->m_hWnd)
            delete frame_;
        frame_ = nullptr;
        return;
    }
    m_hMainWnd = frame_->m_hWnd;
    route_reports_to(frame_->m_hWnd, WM_QUIBEX_REPORT);
}

void TQuibexApp::LoadMarkerBitmaps()
{
    quibex_load_markers();
}

int TQuibexApp::ExitInstance()
{
    route_reports_to(nullptr, WM_QUIBEX_REPORT);
    SaveStdProfileSettings();
    return CWinApp::ExitInstance();
}

void TQuibexApp::CmHelpAbout()
{
    winui::CDialog about(IDD_ABOUT, m_hMainWnd);
    about.DoModal();
}
