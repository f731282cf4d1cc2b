#include "dock_host.h"

#include "test_resource.h"

int CTestDialogBar::destroyed = 0;

BEGIN_MESSAGE_MAP(CTestFrame, CVelloMDIFrameWndSizeDock)
    ON_UPDATE_COMMAND_UI(IDC_TEST_EDIT, &CTestFrame::OnUpdateEdit)
    ON_COMMAND(ID_TEST_BUTTON, &CTestFrame::OnButton)
END_MESSAGE_MAP()

DockHost::DockHost()
{
    frame = new CTestFrame;
    RECT r{40, 40, 840, 640};
    frame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &r);
    hwnd = frame->m_hWnd;
    frame->EnableDocking(winui::CBRS_ALIGN_ANY);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    Pump(100);
}

DockHost::~DockHost()
{
    Close();
    for (winui::CControlBar* bar : owned)
        delete bar;
    Pump(50);
}

void DockHost::Close()
{
    if (hwnd && IsWindow(hwnd))
        DestroyWindow(hwnd); // the frame deletes itself
    hwnd = nullptr;
    frame = nullptr;
}

CTestDialogBar* DockHost::AddOutputBar(DWORD sizeBarStyle)
{
    auto* bar = new CTestDialogBar(sizeBarStyle);
    if (!(sizeBarStyle & SIZEBAR_DELETE_WITH_FRAME))
        owned.push_back(bar);
    bar->CreateFromId(frame, IDD_TEST_BAR, WS_CHILD | WS_VISIBLE | winui::CBRS_BOTTOM, 0xE810);
    SetWindowTextA(bar->m_hWnd, "Output");
    bar->m_sizeDockedVert = SIZE{200, 300};
    bar->EnableDocking(winui::CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, winui::AFX_IDW_DOCKBAR_BOTTOM);
    Pump(50);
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
    Pump(50);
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
    if (dock && !dock->IsHorzDock())
        return POINT{(r.left + r.right) / 2, r.top + kGripperSize / 2};
    return POINT{r.left + kGripperSize / 2 + 1, (r.top + r.bottom) / 2};
}

POINT CaptionPoint(HWND floatingWindow)
{
    RECT r;
    GetWindowRect(floatingWindow, &r);
    return POINT{(r.left + r.right) / 2,
                 r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2};
}

void Drag(POINT from, POINT to, WORD key)
{
    // Ctrl goes down after the last move and up after the button (the
    // kit's drag); another key (Escape) goes down and up before the button.
    std::vector<InputStep> steps = DragSteps(from, to, key == VK_CONTROL ? key : 0);
    if (key && key != VK_CONTROL)
        steps.insert(steps.end() - 1, Chord({key}, 100));
    PlayInput(steps, nullptr, 300);
}

void Click(POINT at)
{
    PlayInput({MoveTo(at, 150), LeftDown(at, 50), LeftUp(at, 150)}, nullptr, 300);
}

void DoubleClick(POINT at)
{
    PlayInput({MoveTo(at, 150), LeftDown(at, 0), LeftUp(at, 30), LeftDown(at, 0), LeftUp(at, 150)}, nullptr, 300);
}
