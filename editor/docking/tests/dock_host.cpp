/*
 * Builds the docking test host and its helpers. The constructor creates and shows the frame with
 * every side dockable; each Add method creates a bar, docks it and pumps messages so the layout
 * has settled before a test looks. Bars without SIZEBAR_DELETE_WITH_FRAME are kept in owned and
 * deleted by the destructor after the frame is closed; the others are left to the frame.
 */
#include "dock_host.h"

#include "test_resource.h"

// Counts CTestDialogBar destructions across the whole run; tests that count set it to 0 first.
int CTestDialogBar::destroyed = 0;

BEGIN_MESSAGE_MAP(CTestFrame, CVelloMDIFrameWndSizeDock)
    ON_UPDATE_COMMAND_UI(IDC_TEST_EDIT, &CTestFrame::OnUpdateEdit)
    ON_COMMAND(ID_TEST_BUTTON, &CTestFrame::OnButton)
END_MESSAGE_MAP()

DockHost::DockHost()
{
    Create("Docking");
    frame->EnableDocking(winui::CBRS_ALIGN_ANY);
    Show();
    PumpMessages(100);
}

DockHost::~DockHost()
{
    Close();
    for (winui::CControlBar* bar : owned)
        delete bar;
    PumpMessages(50);
}

CTestDialogBar* DockHost::AddOutputBar(DWORD sizeBarStyle)
{
    auto* bar = new CTestDialogBar(sizeBarStyle);
    // A bar the frame deletes itself must not be deleted here as well, so it stays out of owned.
    if (!(sizeBarStyle & SIZEBAR_DELETE_WITH_FRAME))
        owned.push_back(bar);
    bar->CreateFromId(frame, IDD_TEST_BAR, WS_CHILD | WS_VISIBLE | winui::CBRS_BOTTOM, 0xE810);
    SetWindowTextA(bar->m_hWnd, "Output");
    // Preset vertical size, which a bar dragged onto a side dock takes: 200 wide.
    bar->m_sizeDockedVert = SIZE{200, 300};
    bar->EnableDocking(winui::CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, winui::AFX_IDW_DOCKBAR_BOTTOM);
    PumpMessages(50);
    return bar;
}

CVelloSizeControlBar* DockHost::AddTreeBar(DWORD sizeBarStyle)
{
    auto* bar = new CVelloSizeControlBar(sizeBarStyle);
    if (!(sizeBarStyle & SIZEBAR_DELETE_WITH_FRAME))
        owned.push_back(bar);
    RECT r{0, 0, 300, 200};
    bar->Create(nullptr, "Tree", WS_CHILD | WS_VISIBLE | winui::CBRS_LEFT, &r, frame, 0xE811);
    bar->m_sizeDockedVert = SIZE{160, 400};
    bar->EnableDocking(winui::CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, winui::AFX_IDW_DOCKBAR_LEFT);
    PumpMessages(50);
    return bar;
}

SIZE DockHost::Client() const
{
    RECT r;
    GetClientRect(hwnd, &r);
    return SIZE{r.right, r.bottom};
}

RECT DockHost::InFrame(HWND wnd) const
{
    RECT r;
    GetWindowRect(wnd, &r);
    // Maps both corners of the screen rectangle at once into the frame's client coordinates.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT DockHost::ClientToScreenPt(int x, int y) const
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

POINT GripperPoint(const winui::CControlBar* bar)
{
    RECT r;
    GetWindowRect(bar->m_hWnd, &r);
    CSizeDockBar* dock = CDockSite::DockBarOf(bar);
    // A bar in a vertical dock has its gripper along its top edge; otherwise, and also when no
    // dock bar is found, along its left edge, one pixel further in.
    if (dock && !dock->IsHorzDock())
        return POINT{(r.left + r.right) / 2, r.top + kGripperSize / 2};
    return POINT{r.left + kGripperSize / 2 + 1, (r.top + r.bottom) / 2};
}
