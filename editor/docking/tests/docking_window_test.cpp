// The docking library with real windows on the screen: bars docked by the
// program, dragged, floated and docked again with the mouse through the
// system queue, splitters dragged, the frame resized, bar state saved and
// restored (also from edited profiles), pictures, and closing.
#include "dock_host.h"
#include "test_resource.h"

#include "winui/picture.h"
#include "winui/profile.h"
#include "winui/toolbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

using winui::AFX_IDW_DOCKBAR_BOTTOM;
using winui::AFX_IDW_DOCKBAR_LEFT;
using winui::AFX_IDW_DOCKBAR_RIGHT;
using winui::AFX_IDW_DOCKBAR_TOP;

namespace {

// Docked bars reach 2 pixels past their dock bar's edges (the overlap of
// neighbouring bars).
const int kOverlap = 2;

// Creates the scratch directory on demand, so profiles and bitmaps can be written from any test in
// any order.
std::string tmp_path(const char* name)
{
    std::filesystem::create_directories(TEST_TMP_DIR);
    return std::string(TEST_TMP_DIR) + "/" + name;
}

HWND mdi_client(const DockHost& host)
{
    return host.frame->m_hWndMDIClient;
}

// What the application's idle time sends to the main window's descendants.
BOOL CALLBACK send_idle_update(HWND h, LPARAM)
{
    // Returning TRUE keeps EnumChildWindows going through every descendant.
    SendMessageA(h, winui::WM_IDLEUPDATECMDUI, TRUE, 0);
    return TRUE;
}

struct SharedRow {
    CTestDialogBar* output;
    CVelloSizeControlBar* tree;
    CSizeDockBar* bottom;
};

// The output bar and the tree bar side by side in the bottom row.
SharedRow share_bottom_row(DockHost& host)
{
    CTestDialogBar* output = host.AddOutputBar();
    CVelloSizeControlBar* tree = host.AddTreeBar();
    CSizeDockBar* bottom = host.Dock(AFX_IDW_DOCKBAR_BOTTOM);
    // Moves the tree from the left side into the bottom dock beside the output bar; RecalcLayout
    // then refits both in one row.
    bottom->DockControlBarAt(tree, 0, 1);
    host.frame->RecalcLayout();
    PumpMessages(50);
    return SharedRow{output, tree, bottom};
}

std::vector<std::pair<UINT, bool>> menu_items(winui::CControlBar* bar)
{
    HMENU menu = CreatePopupMenu();
    // The bar appends its context-menu items to an empty popup; each item's id and checked state
    // are read back in order and the menu is destroyed.
    SendMessageA(bar->m_hWnd, WM_SIZEBAR_ADDMENUITEMS, 0, reinterpret_cast<LPARAM>(menu));
    std::vector<std::pair<UINT, bool>> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        items.emplace_back(GetMenuItemID(menu, i),
                           (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
    DestroyMenu(menu);
    return items;
}

} // namespace

TEST(DockingFrame, EnableDockingMakesEachSideOnce)
{
    DockHost host;
    CSizeDockBar* top = host.Dock(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    // Enabling again, with sides that overlap those already enabled, must reuse the existing dock
    // bars rather than add more.
    host.frame->EnableDocking(winui::CBRS_ALIGN_TOP | winui::CBRS_ALIGN_LEFT);
    host.frame->EnableDocking(winui::CBRS_ALIGN_ANY);
    EXPECT_EQ(host.Dock(AFX_IDW_DOCKBAR_TOP), top);
    int dockBars = 0;
    for (HWND h = GetWindow(host.hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        dockBars += dynamic_cast<CSizeDockBar*>(winui::CWnd::FromHandle(h)) != nullptr;
    EXPECT_EQ(dockBars, 4);
}

TEST(DockingFrame, EnableDockingWithNoSideMakesNoDockBar)
{
    FrameHost<CTestFrame> host;
    ASSERT_TRUE(host.Create("Docking", WS_OVERLAPPEDWINDOW, RECT{40, 40, 440, 340}));
    CTestFrame* frame = host.frame;
    // Zero sides makes no dock bar at all; the later call adds just the side asked for.
    frame->EnableDocking(0);
    EXPECT_EQ(frame->GetDockBar(AFX_IDW_DOCKBAR_TOP), nullptr);
    frame->EnableDocking(winui::CBRS_ALIGN_BOTTOM);
    EXPECT_NE(frame->GetDockBar(AFX_IDW_DOCKBAR_BOTTOM), nullptr);
    EXPECT_EQ(frame->GetDockBar(AFX_IDW_DOCKBAR_LEFT), nullptr);
}

TEST(DockingBars, SizesAtCreation)
{
    DockHost host;
    SIZE client = host.Client();
    auto* bar = new CVelloSizeControlBar;
    host.owned.push_back(bar);
    ASSERT_TRUE(bar->Create(nullptr, "Plain", WS_CHILD | winui::CBRS_BOTTOM, nullptr, host.frame, 0xE812));
    // Default sizes come from the frame's client: for a 784 x 541 client, floating is 392 x 135,
    // docked horizontally 392 x 67 and vertically 100 x 261 (67 * 3 / 2 and 392 * 2 / 3,
    // truncated).
    EXPECT_EQ(bar->m_sizeFloating.cx, client.cx / 2);
    EXPECT_EQ(bar->m_sizeFloating.cy, client.cy / 4);
    EXPECT_EQ(bar->m_sizeDockedHorz.cx, client.cx / 2);
    EXPECT_EQ(bar->m_sizeDockedHorz.cy, client.cy / 4 / 2);
    EXPECT_EQ(bar->m_sizeDockedVert.cx, bar->m_sizeDockedHorz.cy * 3 / 2);
    EXPECT_EQ(bar->m_sizeDockedVert.cy, bar->m_sizeDockedHorz.cx * 2 / 3);

    auto* dialogBar = new CTestDialogBar;
    host.owned.push_back(dialogBar);
    // A dialog bar instead takes all four sizes from its template's client size.
    ASSERT_TRUE(dialogBar->CreateFromId(host.frame, IDD_TEST_BAR, WS_CHILD | winui::CBRS_BOTTOM, 0xE813));
    RECT rc;
    GetClientRect(dialogBar->m_hWnd, &rc);
    EXPECT_GT(rc.right, 0);
    for (SIZE s : {dialogBar->m_sizeTemplate, dialogBar->m_sizeFloating, dialogBar->m_sizeDockedHorz,
                   dialogBar->m_sizeDockedVert}) {
        EXPECT_EQ(s.cx, rc.right);
        EXPECT_EQ(s.cy, rc.bottom);
    }
    EXPECT_NE(GetDlgItem(dialogBar->m_hWnd, IDC_TEST_EDIT), nullptr);
    EXPECT_EQ(GetDlgCtrlID(dialogBar->m_hWnd), 0xE813);
    // The first report always says the state changed.
    SetWindowPos(dialogBar->m_hWnd, nullptr, 0, 0, 50, 40, SWP_NOZORDER);
    ASSERT_FALSE(dialogBar->reports.empty());
    EXPECT_TRUE(dialogBar->reports.front() & 2);
}

TEST(DockingBars, DockedBarsShareTheFrameWithTheClient)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    CVelloSizeControlBar* tree = host.AddTreeBar();
    SIZE client = host.Client();
    // The output bar's height is its dialog template's height.
    const int t = output->m_sizeTemplate.cy;

    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(tree->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(output->IsBarFloating());

    // The bottom row fills the width and ends at the frame's bottom edge.
    RECT out = host.InFrame(output->m_hWnd);
    EXPECT_EQ(out.right - out.left, client.cx);
    EXPECT_EQ(out.left, -kOverlap);
    EXPECT_EQ(out.bottom, client.cy + kOverlap);
    EXPECT_EQ(out.bottom - out.top, t);
    // The horizontal size stored in the bar follows the width the row gave it.
    EXPECT_EQ(output->m_sizeDockedHorz.cx, client.cx);

    // The tree column keeps its thickness and fills the height left.
    RECT treeRect = host.InFrame(tree->m_hWnd);
    EXPECT_EQ(treeRect.right - treeRect.left, 160);
    RECT bottomDock = host.InFrame(host.Dock(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd);
    RECT leftDock = host.InFrame(host.Dock(AFX_IDW_DOCKBAR_LEFT)->m_hWnd);
    EXPECT_EQ(leftDock.bottom, bottomDock.top);
    // The dock bar is the template height plus the 8-pixel splitter, less the overlap at both
    // ends: for a 100-pixel template, 100 + 8 - 4 = 104.
    EXPECT_EQ(bottomDock.bottom - bottomDock.top, t + 8 - 2 * kOverlap); // with the splitter

    // The MDI client has the rest.
    RECT mdi = host.InFrame(mdi_client(host));
    EXPECT_EQ(mdi.left, leftDock.right);
    EXPECT_EQ(mdi.bottom, bottomDock.top);
    EXPECT_EQ(mdi.top, 0);
    EXPECT_EQ(mdi.right, client.cx);

    // Splitters: one above the bottom row, one right of the left column.
    ASSERT_EQ(host.Dock(AFX_IDW_DOCKBAR_BOTTOM)->m_arrSplitters.size(), 1u);
    EXPECT_EQ(host.Dock(AFX_IDW_DOCKBAR_BOTTOM)->m_arrSplitters[0].m_type, 2);
    ASSERT_EQ(host.Dock(AFX_IDW_DOCKBAR_LEFT)->m_arrSplitters.size(), 1u);
    EXPECT_EQ(host.Dock(AFX_IDW_DOCKBAR_LEFT)->m_arrSplitters[0].m_type, 1);

    // Hidden, the bar gives its room to the client; shown, it takes it back.
    host.frame->ShowControlBar(output, FALSE, FALSE);
    PumpMessages(50);
    EXPECT_FALSE(IsWindowVisible(output->m_hWnd));
    EXPECT_EQ(host.InFrame(mdi_client(host)).bottom, client.cy);
    host.frame->ShowControlBar(output, TRUE, FALSE);
    PumpMessages(50);
    EXPECT_EQ(host.InFrame(mdi_client(host)).bottom, bottomDock.top);
    EXPECT_EQ(host.InFrame(output->m_hWnd).bottom, client.cy + kOverlap);
}

TEST(DockingBars, ShowingAHiddenBarAgainShrinksItsNeighbours)
{
    DockHost host;
    auto [output, tree, bottom] = share_bottom_row(host);
    SIZE client = host.Client();
    ASSERT_EQ(bottom->GetRowCount(), 1);
    // 8 is the splitter between the two bars: both lengths plus it fill the client width exactly.
    EXPECT_EQ(output->m_sizeDockedHorz.cx + tree->m_sizeDockedHorz.cx + 8, client.cx);

    host.frame->ShowControlBar(tree, FALSE, FALSE);
    PumpMessages(50);
    // With the tree hidden the output bar alone spans the full client width.
    EXPECT_EQ(output->m_sizeDockedHorz.cx, client.cx); // the row refits without it
    int treeLength = tree->m_sizeDockedHorz.cx;
    host.frame->ShowControlBar(tree, TRUE, FALSE);
    PumpMessages(50);
    EXPECT_EQ(output->m_sizeDockedHorz.cx + tree->m_sizeDockedHorz.cx + 8, client.cx);
    // On showing, the row is refitted, so the tree may come back up to 8 pixels longer or shorter
    // than before.
    EXPECT_NEAR(tree->m_sizeDockedHorz.cx, treeLength, 8);
}

TEST(DockingBars, ContextMenuDockAndHide)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    auto items = menu_items(output);
    // A docked bar with SIZEBAR_CONTEXT_MENU lists Dock, checked while docking is on, then Hide.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(ID_SIZEBAR_DOCK, true));
    EXPECT_EQ(items[1], std::make_pair(ID_SIZEBAR_HIDE, false));

    // "Dock" floats the bar and switches docking off ...
    SendMessageA(output->m_hWnd, WM_COMMAND, ID_SIZEBAR_DOCK, 0);
    PumpMessages(100);
    EXPECT_TRUE(output->IsBarFloating());
    ASSERT_NE(output->GetMiniFrame(), nullptr);
    // No side is allowed while docking is off; the second Dock command brings back CBRS_ALIGN_ANY
    // and the check mark.
    EXPECT_EQ(output->m_dwDockStyle, 0u);
    items = menu_items(output);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(ID_SIZEBAR_DOCK, false));
    // ... and on again with the sides it had.
    SendMessageA(output->m_hWnd, WM_COMMAND, ID_SIZEBAR_DOCK, 0);
    EXPECT_EQ(output->m_dwDockStyle, winui::CBRS_ALIGN_ANY);
    EXPECT_EQ(menu_items(output)[0], std::make_pair(ID_SIZEBAR_DOCK, true));

    // The floating window's close item hides the bar.
    HMENU system = GetSystemMenu(output->GetMiniFrame()->m_hWnd, FALSE);
    char text[64] = "";
    GetMenuStringA(system, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Hide");
    // GetMenuState returns -1 for an item that does not exist: the floating window offers no
    // Maximize.
    EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Hide makes both the bar and the floating window holding it invisible.
    SendMessageA(output->m_hWnd, WM_COMMAND, ID_SIZEBAR_HIDE, 0);
    PumpMessages(50);
    EXPECT_FALSE(IsWindowVisible(output->GetMiniFrame()->m_hWnd));
    EXPECT_FALSE(GetWindowLongA(output->m_hWnd, GWL_STYLE) & WS_VISIBLE);

    // A bar with SIZEBAR_MDI_FLOAT lists "Float" too.
    auto* other = host.AddOutputBar(SIZEBAR_MDI_FLOAT);
    items = menu_items(other);
    ASSERT_EQ(items.size(), 3u);
    // With SIZEBAR_MDI_FLOAT the Float item comes first, unchecked while the bar is docked.
    EXPECT_EQ(items[0].first, ID_SIZEBAR_FLOAT);
    EXPECT_FALSE(items[0].second);
}

TEST(DockingBars, UpdateHandlersReachDockedAndFloatingBars)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    HWND edit = GetDlgItem(output->m_hWnd, IDC_TEST_EDIT);
    HWND combo = GetDlgItem(output->m_hWnd, IDC_TEST_COMBO);
    host.frame->editEnabled = false;
    // The frame's handler now disables the edit control; the combo box has no handler and keeps
    // its state.
    EnumChildWindows(host.hwnd, send_idle_update, 0);
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_TRUE(IsWindowEnabled(combo)); // no handler: left enabled
    // The bar moves into a floating window; the second update goes to the frame window only and
    // must still reach the floating bar's controls.
    host.frame->FloatControlBar(output, host.ClientToScreenPt(300, 200));
    host.frame->editEnabled = true;
    SendMessageA(host.hwnd, winui::WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(IsWindowEnabled(edit));
}

TEST(DockingBars, ScaledControlsKeepComboHeight)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar(SIZEBAR_SCALE_CONTROLS);
    HWND edit = GetDlgItem(output->m_hWnd, IDC_TEST_EDIT);
    HWND combo = GetDlgItem(output->m_hWnd, IDC_TEST_COMBO);
    // Control rectangles in the bar's client coordinates, the coordinates the layout snapshot
    // uses.
    auto rect_in_bar = [&](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, output->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT comboBefore;
    GetWindowRect(combo, &comboBefore);
    // Doubling the bar's size doubles each control's width relative to the recorded layout, whose
    // entries 1 and 2 are taken here as the edit and combo boxes, while the combo keeps the height
    // it had.
    output->ScaleControls(output->m_sizeTemplate.cx * 2, output->m_sizeTemplate.cy * 2);
    RECT e = rect_in_bar(edit);
    const auto& snapshot = *output->m_pControlLayout;
    ASSERT_GE(snapshot.size(), 3u);
    EXPECT_EQ(e.right - e.left, 2 * (snapshot[1].rect.right - snapshot[1].rect.left));
    RECT c = rect_in_bar(combo);
    EXPECT_EQ(c.bottom - c.top, comboBefore.bottom - comboBefore.top);
    EXPECT_EQ(c.right - c.left, 2 * (snapshot[2].rect.right - snapshot[2].rect.left));
}

TEST(DockingBars, ToolBarsShareARowAndTheirClicksReachTheFrame)
{
    DockHost host;
    winui::CToolBar main, second;
    const UINT buttons[] = {ID_TEST_BUTTON, ID_TEST_BUTTON + 1};
    for (winui::CToolBar* bar : {&main, &second}) {
        // Both tool bars share one id and the same two buttons; the frame's map handles
        // ID_TEST_BUTTON.
        ASSERT_TRUE(bar->Create(host.frame, WS_CHILD | WS_VISIBLE | winui::CBRS_TOP, winui::AFX_IDW_TOOLBAR));
        bar->SetButtons(buttons, 2);
        bar->EnableDocking(winui::CBRS_ALIGN_ANY);
    }
    host.frame->DockControlBar(&main, AFX_IDW_DOCKBAR_TOP);
    // Docked one pixel right of the first, as a program puts a bar beside another.
    host.frame->RecalcLayout();
    RECT r;
    GetWindowRect(main.m_hWnd, &r);
    // One pixel right of the first bar puts the second in the same row after it rather than into a
    // new row.
    OffsetRect(&r, 1, 0);
    host.frame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &r);
    PumpMessages(50);
    CSizeDockBar* top = host.Dock(AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(top->GetRowCount(), 1);
    EXPECT_EQ(top->IndexInRow(&main), 0);
    EXPECT_EQ(top->IndexInRow(&second), 1);
    RECT a = host.InFrame(main.m_hWnd), b = host.InFrame(second.m_hWnd);
    EXPECT_GE(b.left, a.right);
    EXPECT_EQ(a.top, b.top);
    // A splitter between them, none between the row and the client (no
    // sizeable bar in the row); the client starts below the row.
    ASSERT_EQ(top->m_arrSplitters.size(), 1u);
    EXPECT_EQ(top->m_arrSplitters[0].m_type, 1);
    EXPECT_EQ(host.InFrame(mdi_client(host)).top, host.InFrame(top->m_hWnd).bottom);
    EXPECT_GT(host.InFrame(top->m_hWnd).bottom, 0);

    RECT button;
    main.GetItemRect(0, &button);
    MapWindowPoints(main.m_hWnd, nullptr, reinterpret_cast<POINT*>(&button), 2);
    // A real click through the system queue on the first button: its command must reach the
    // frame's OnButton.
    MouseClick(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    EXPECT_EQ(host.frame->buttonClicks, 1);
    host.Close(); // before the tool bars go
}

// Dragging with the mouse.

TEST(DockingDrag, BarDraggedFromTheBottomToTheLeft)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    SIZE client = host.Client();
    // Dropped one pixel inside the client's left edge, halfway down, the bar lands in the left
    // docking zone.
    MouseDrag(GripperPoint(output), host.ClientToScreenPt(1, client.cy / 2));
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(host.Dock(AFX_IDW_DOCKBAR_BOTTOM)->HasBars());
    // The bar takes its preset vertical width of 200 from AddOutputBar.
    EXPECT_EQ(output->m_sizeDockedVert.cx, 200);
    RECT r = host.InFrame(output->m_hWnd);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, client.cy); // the column fills the height
    EXPECT_EQ(host.InFrame(mdi_client(host)).bottom, client.cy);
}

TEST(DockingDrag, BarDraggedIntoAnExistingRow)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    CVelloSizeControlBar* tree = host.AddTreeBar();
    // Low enough that the horizontal zone does not meet the top side.
    MouseDrag(GripperPoint(output), host.ClientToScreenPt(1, 90));
    CSizeDockBar* left = host.Dock(AFX_IDW_DOCKBAR_LEFT);
    ASSERT_EQ(output->GetDockBar(), left);
    EXPECT_EQ(left->GetRowCount(), 1);
    EXPECT_EQ(left->RowOf(output), left->RowOf(tree));
    // Above the tree, sharing the column's height with it.
    RECT o = host.InFrame(output->m_hWnd), t = host.InFrame(tree->m_hWnd);
    EXPECT_LT(o.top, t.top);
    // The two heights plus the 8-pixel splitter between them fill the client height.
    EXPECT_EQ(output->m_sizeDockedVert.cy + tree->m_sizeDockedVert.cy + 8, host.Client().cy);
    // The two share one splitter between them.
    int between = 0;
    for (const CDockSplitter& s : left->m_arrSplitters)
        between += s.m_type == 2;
    EXPECT_EQ(between, 1);
}

TEST(DockingDrag, FloatedAndDockedAgain)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    SIZE client = host.Client();
    // Dropped in the middle of the client, away from every side, the bar floats in a mini frame of
    // its own.
    MouseDrag(GripperPoint(output), host.ClientToScreenPt(client.cx / 2, client.cy / 2));
    CSizableMiniDockFrameWnd* mini = output->GetMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(output->IsBarFloating());
    EXPECT_TRUE(IsWindowVisible(mini->m_hWnd));
    EXPECT_EQ(GetParent(output->m_hWnd), mini->m_hWnd);
    RECT mc;
    GetClientRect(mini->m_hWnd, &mc);
    // The mini frame's client area is exactly the bar's floating size.
    EXPECT_EQ(mc.right, output->m_sizeFloating.cx);
    EXPECT_EQ(mc.bottom, output->m_sizeFloating.cy);
    // Floating gives the bar's room back: the MDI client reaches the frame's bottom again.
    EXPECT_EQ(host.InFrame(mdi_client(host)).bottom, client.cy);
    EXPECT_EQ(mini->m_nBarKind, 2);

    // A double click on the caption docks it where it was.
    MouseDoubleClick(CaptionPointOf(mini->m_hWnd));
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(output->GetMiniFrame(), nullptr);
    EXPECT_EQ(host.InFrame(output->m_hWnd).bottom, client.cy + kOverlap);

    // A double click on the gripper floats it again, where it floated.
    MouseDoubleClick(GripperPoint(output));
    mini = output->GetMiniFrame();
    ASSERT_NE(mini, nullptr);
    // Dragged by its caption to the bottom edge, it docks there.
    MouseDrag(CaptionPointOf(mini->m_hWnd), host.ClientToScreenPt(client.cx / 2, client.cy - 5));
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(host.InFrame(output->m_hWnd).right - host.InFrame(output->m_hWnd).left, client.cx);
}

TEST(DockingDrag, EscapeCancelsTheDrag)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    SIZE client = host.Client();
    // The third argument names a key used during the drag; with Escape the bar stays docked and no
    // mini frame is made.
    MouseDrag(GripperPoint(output), host.ClientToScreenPt(client.cx / 2, client.cy / 2), VK_ESCAPE);
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(output->GetMiniFrame(), nullptr);
}

TEST(DockingDrag, CtrlHeldFloatsOverADockingSide)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    SIZE client = host.Client();
    // Where the bar would dock on the left, Ctrl makes it float.
    MouseDrag(GripperPoint(output), host.ClientToScreenPt(1, client.cy / 2), VK_CONTROL);
    // No dock bar but a mini frame: the bar floats even over a side it could dock on.
    EXPECT_EQ(output->GetDockBar(), nullptr);
    EXPECT_NE(output->GetMiniFrame(), nullptr);
}

TEST(DockingDrag, ReleasedWhereItStartedNothingHappens)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    RECT before = host.InFrame(output->m_hWnd);
    POINT grip = GripperPoint(output);
    // A press and a release at the same point move nothing; the bar's rectangle stays the same to
    // the pixel.
    MouseDrag(grip, grip);
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
    RECT after = host.InFrame(output->m_hWnd);
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST(DockingDrag, RowSplitterChangesTheRowsThickness)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    const int t = output->m_sizeDockedHorz.cy;
    RECT dock = host.InFrame(host.Dock(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd);
    SIZE client = host.Client();
    // Two pixels below the bottom dock's top edge lies the splitter above the row; dragging it 40
    // up makes the row 40 thicker and the MDI client 40 shorter.
    POINT from = host.ClientToScreenPt(client.cx / 2, dock.top + 2);
    MouseDrag(from, POINT{from.x, from.y - 40});
    EXPECT_EQ(output->m_sizeDockedHorz.cy, t + 40);
    EXPECT_EQ(host.InFrame(output->m_hWnd).bottom - host.InFrame(output->m_hWnd).top, t + 40);
    EXPECT_EQ(host.InFrame(mdi_client(host)).bottom, dock.top - 40);
}

TEST(DockingDrag, SplitterBetweenBarsSharesTheRow)
{
    DockHost host;
    auto [output, tree, bottom] = share_bottom_row(host);
    const CDockSplitter* between = nullptr;
    for (const CDockSplitter& s : bottom->m_arrSplitters)
        if (s.m_type == 1)
            between = &s;
    ASSERT_NE(between, nullptr);
    int left = output->m_sizeDockedHorz.cx, right = tree->m_sizeDockedHorz.cx;
    POINT from{(between->m_rect.left + between->m_rect.right) / 2,
               (between->m_rect.top + between->m_rect.bottom) / 2};
    // Splitter rectangles are in the dock bar's client coordinates, so the midpoint is mapped to
    // the screen before the drag.
    ClientToScreen(bottom->m_hWnd, &from);
    MouseDrag(from, POINT{from.x + 30, from.y});
    // Moving the splitter 30 right passes 30 pixels from the right bar to the left one; their sum
    // stays the same.
    EXPECT_EQ(output->m_sizeDockedHorz.cx, left + 30);
    EXPECT_EQ(tree->m_sizeDockedHorz.cx, right - 30);
    RECT o = host.InFrame(output->m_hWnd);
    EXPECT_EQ(o.right - o.left, left + 30);
}

TEST(DockingDrag, FrameResizeRefitsTheRows)
{
    DockHost host;
    auto [output, tree, bottom] = share_bottom_row(host);
    // Growing to 900 x 650 and then shrinking to 600 x 500 must each refit the row so both bars
    // and the splitter fill the new width.
    SetWindowPos(host.hwnd, nullptr, 0, 0, 900, 650, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(100);
    SIZE client = host.Client();
    EXPECT_EQ(output->m_sizeDockedHorz.cx + tree->m_sizeDockedHorz.cx + 8, client.cx);
    EXPECT_EQ(host.InFrame(output->m_hWnd).bottom, client.cy + kOverlap);
    SetWindowPos(host.hwnd, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(100);
    client = host.Client();
    EXPECT_EQ(output->m_sizeDockedHorz.cx + tree->m_sizeDockedHorz.cx + 8, client.cx);
}

// Floating among the documents.

namespace {

CVelloMDIFloatWnd* mdi_float_of(const winui::CControlBar* bar)
{
    return CDockSite::MdiFloatOf(bar);
}

RECT in_mdi_client(const DockHost& host, HWND wnd)
{
    RECT r;
    GetWindowRect(wnd, &r);
    // Rectangle in the MDI client's coordinates, the coordinates float-window corners are checked
    // in.
    MapWindowPoints(nullptr, mdi_client(host), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

TEST(DockingMdiFloat, FloatMovesTheBarBetweenItsWindowAndTheClient)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar(SIZEBAR_CONTEXT_MENU | SIZEBAR_MDI_FLOAT);
    host.frame->FloatControlBar(output, host.ClientToScreenPt(200, 150));
    PumpMessages(50);
    ASSERT_NE(output->GetMiniFrame(), nullptr);
    auto items = menu_items(output);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], std::make_pair(ID_SIZEBAR_FLOAT, false));
    EXPECT_EQ(items[1].first, ID_SIZEBAR_DOCK);

    // "Float": into a window of the MDI client at the last floating place.
    POINT floatedAt = output->m_pDockContext->m_ptMRUFloatPos;
    SendMessageA(output->m_hWnd, WM_COMMAND, ID_SIZEBAR_FLOAT, 0);
    PumpMessages(100);
    CVelloMDIFloatWnd* wnd = mdi_float_of(output);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(output->GetMiniFrame(), nullptr);
    EXPECT_TRUE(output->IsBarFloating());
    // The float window is a child of the MDI client, not of the frame.
    EXPECT_EQ(GetParent(wnd->m_hWnd), mdi_client(host));
    EXPECT_TRUE(IsWindowVisible(output->m_hWnd));
    RECT w;
    GetWindowRect(wnd->m_hWnd, &w);
    EXPECT_EQ(w.left, floatedAt.x);
    EXPECT_EQ(w.top, floatedAt.y);
    RECT client;
    GetClientRect(wnd->m_hWnd, &client);
    // Its client area equals the bar's floating size, which AttachBar's border adjustment
    // produces.
    EXPECT_EQ(client.right, output->m_sizeFloating.cx);
    EXPECT_EQ(client.bottom, output->m_sizeFloating.cy);
    char title[64] = "";
    GetWindowTextA(wnd->m_hWnd, title, sizeof title);
    // The caption is the bar's window text, set to "Output" by AddOutputBar.
    EXPECT_STREQ(title, "Output");
    // "Float" checked, no "Dock" while among the documents.
    items = menu_items(output);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(ID_SIZEBAR_FLOAT, true));
    EXPECT_EQ(items[1].first, ID_SIZEBAR_HIDE);

    // Dragged by its caption it moves as a document window does: no
    // docking outline, it stays in the client, its place is remembered.
    POINT caption{(w.left + w.right) / 2,
                  w.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    SIZE frameClient = host.Client();
    // Dragging the caption moves the MDI child; OnWindowPosChanged records its new corner as the
    // bar's last float position.
    MouseDrag(caption, POINT{caption.x + 60, caption.y + 40});
    ASSERT_EQ(mdi_float_of(output), wnd);
    GetWindowRect(wnd->m_hWnd, &w);
    EXPECT_EQ(w.left, floatedAt.x + 60);
    EXPECT_EQ(w.top, floatedAt.y + 40);
    EXPECT_EQ(output->m_pDockContext->m_ptMRUFloatPos.x, w.left);
    // The frame's layout is untouched: the MDI client still reaches the frame's bottom.
    EXPECT_EQ(host.InFrame(mdi_client(host)).bottom, frameClient.cy);

    // Sized with its border, the bar's floating size follows.
    SetWindowPos(wnd->m_hWnd, nullptr, 0, 0, w.right - w.left + 50, w.bottom - w.top + 30,
                 SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(50);
    GetClientRect(wnd->m_hWnd, &client);
    EXPECT_EQ(output->m_sizeFloating.cx, client.right);
    RECT barRect;
    GetClientRect(output->m_hWnd, &barRect);
    EXPECT_EQ(barRect.right, client.right);

    // "Float" again: over the frame where the MDI window stood, which goes.
    HWND gone = wnd->m_hWnd;
    // Float again: the mini frame opens at the MDI window's last corner and the MDI window is
    // destroyed.
    SendMessageA(output->m_hWnd, WM_COMMAND, ID_SIZEBAR_FLOAT, 0);
    PumpMessages(100);
    EXPECT_FALSE(IsWindow(gone));
    ASSERT_NE(output->GetMiniFrame(), nullptr);
    RECT m;
    GetWindowRect(output->GetMiniFrame()->m_hWnd, &m);
    EXPECT_EQ(m.left, w.left);
    EXPECT_EQ(m.top, w.top);
    // And from there it docks again by a double click on the caption.
    MouseDoubleClick(CaptionPointOf(output->GetMiniFrame()->m_hWnd));
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
}

TEST(DockingMdiFloat, CornerKeptInsideTheClient)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar(SIZEBAR_MDI_FLOAT);
    struct Case {
        POINT at;       // asked for, in the MDI client
        bool farRight;  // expect the corner 32 left of the right edge
        bool farBottom; // and 20 above the bottom edge
    };
    RECT client;
    GetClientRect(mdi_client(host), &client);
    // For an MDI client 760 wide and 480 high, (3000, 3000) becomes (728, 460), negative
    // coordinates become 0 and (50, 60) stays as asked.
    const Case cases[] = {
        {{3000, 3000}, true, true},
        {{-500, 40}, false, false},
        {{40, -500}, false, false},
        {{50, 60}, false, false},
    };
    for (const Case& c : cases) {
        POINT screen = c.at;
        ClientToScreen(mdi_client(host), &screen);
        // After the first case each call moves a bar that already floats in an MDI window.
        host.frame->FloatInMdiWindow(output, screen);
        PumpMessages(30);
        CVelloMDIFloatWnd* wnd = mdi_float_of(output);
        ASSERT_NE(wnd, nullptr);
        RECT r = in_mdi_client(host, wnd->m_hWnd);
        // The expected corner is either the far margin (32 from the right, 20 from the bottom) or
        // the asked coordinate raised to no less than 0.
        int x = c.farRight ? client.right - 32 : std::max<int>(c.at.x, 0);
        int y = c.farBottom ? client.bottom - 20 : std::max<int>(c.at.y, 0);
        EXPECT_EQ(r.left, x) << c.at.x << "," << c.at.y;
        EXPECT_EQ(r.top, y) << c.at.x << "," << c.at.y;
    }
    // Moving a bar that already floats there makes no second window.
    int windows = 0;
    // Counts the MDI client's children that are float windows; the one bar must have exactly one.
    for (HWND h = GetWindow(mdi_client(host), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        windows += dynamic_cast<CVelloMDIFloatWnd*>(winui::CWnd::FromHandle(h)) != nullptr;
    EXPECT_EQ(windows, 1);
}

TEST(DockingMdiFloat, ClosingHidesOrDeletesTheBar)
{
    CTestDialogBar::destroyed = 0;
    DockHost host;
    CTestDialogBar* kept = host.AddOutputBar(SIZEBAR_MDI_FLOAT);
    host.frame->FloatInMdiWindow(kept, host.ClientToScreenPt(100, 100));
    PumpMessages(50);
    HWND wnd = mdi_float_of(kept)->m_hWnd;
    // WM_CLOSE runs OnClose: the bar has no SIZEBAR_DELETE_ON_CLOSE, so it is floated hidden in a
    // mini frame and the MDI window goes.
    SendMessageA(wnd, WM_CLOSE, 0, 0);
    PumpMessages(50);
    // The bar lives on, hidden, and shows again over the frame.
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(CTestDialogBar::destroyed, 0);
    ASSERT_NE(kept->m_hWnd, nullptr);
    EXPECT_FALSE(GetWindowLongA(kept->m_hWnd, GWL_STYLE) & WS_VISIBLE);
    // Shown again, the bar turns up floating in its mini frame, not docked.
    host.frame->ShowControlBar(kept, TRUE, FALSE);
    ASSERT_NE(kept->GetMiniFrame(), nullptr);
    EXPECT_TRUE(IsWindowVisible(kept->m_hWnd));

    // Not put in owned: closing the MDI window deletes this bar, the single destruction counted.
    auto* deleted = new CTestDialogBar(SIZEBAR_MDI_FLOAT | SIZEBAR_DELETE_ON_CLOSE);
    deleted->CreateFromId(host.frame, IDD_TEST_BAR, WS_CHILD | WS_VISIBLE | winui::CBRS_BOTTOM, 0xE814);
    deleted->EnableDocking(winui::CBRS_ALIGN_ANY);
    host.frame->FloatInMdiWindow(deleted, host.ClientToScreenPt(200, 100));
    PumpMessages(50);
    wnd = mdi_float_of(deleted)->m_hWnd;
    SendMessageA(wnd, WM_CLOSE, 0, 0);
    PumpMessages(50);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(CTestDialogBar::destroyed, 1);
}

TEST(DockingMdiFloat, FrameClosedWithABarAmongTheDocuments)
{
    CTestDialogBar::destroyed = 0;
    {
        DockHost host;
        // With SIZEBAR_DELETE_WITH_FRAME the frame's closing deletes the bar even while it floats
        // among the documents.
        CTestDialogBar* bar = host.AddOutputBar(SIZEBAR_MDI_FLOAT | SIZEBAR_DELETE_WITH_FRAME);
        host.frame->FloatInMdiWindow(bar, host.ClientToScreenPt(100, 100));
        PumpMessages(50);
        ASSERT_NE(mdi_float_of(bar), nullptr);
        SendMessageA(host.hwnd, WM_CLOSE, 0, 0);
        PumpMessages(100);
        EXPECT_FALSE(IsWindow(host.hwnd));
        // The window no longer exists, so the host's handle is cleared.
        host.hwnd = nullptr;
    }
    EXPECT_EQ(CTestDialogBar::destroyed, 1);
    // No deleted bar stays in the size-bar registry.
    EXPECT_TRUE(CVelloSizeControlBar::RegisteredBars().empty());
}

// Bar state.

TEST(DockingState, SavedAndRestoredAtTheNextStart)
{
    std::string ini = tmp_path("bars.ini");
    // The file is removed first, so the profile starts empty on every run.
    std::remove(ini.c_str());
    winui::CProfile profile(ini);
    POINT floatAt{};
    {
        DockHost host;
        CTestDialogBar* output = host.AddOutputBar();
        CVelloSizeControlBar* tree = host.AddTreeBar();
        output->m_sizeDockedHorz.cy = 123;
        // Moves the output bar onto the left side; its changed horizontal height is saved with it.
        host.Dock(AFX_IDW_DOCKBAR_LEFT)->DockControlBarAt(output, 0, 0);
        host.frame->FloatControlBar(tree, POINT{600, 300});
        host.frame->ShowControlBar(tree, FALSE, FALSE);
        PumpMessages(50);
        RECT w;
        GetWindowRect(tree->GetMiniFrame()->m_hWnd, &w);
        // The corner saved is the mini frame's actual screen corner, read after it floated.
        floatAt = POINT{w.left, w.top};
        ASSERT_TRUE(host.frame->SaveBarPlacement(output, profile, "Bars", "Output"));
        ASSERT_TRUE(host.frame->SaveBarPlacement(tree, profile, "Bars", "Tree"));
    }
    // The record is comma separated; its first three fields are checked.
    EXPECT_EQ(profile.GetString("Bars", "Output").substr(0, 6), "4,0,0,");

    // A second host stands for the next start: new bars, placed from the profile.
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    CVelloSizeControlBar* tree = host.AddTreeBar();
    ASSERT_TRUE(host.frame->LoadBarPlacement(output, profile, "Bars", "Output"));
    ASSERT_TRUE(host.frame->LoadBarPlacement(tree, profile, "Bars", "Tree"));
    PumpMessages(50);
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(output->m_sizeDockedHorz.cy, 123);
    ASSERT_NE(tree->GetMiniFrame(), nullptr);
    RECT w;
    GetWindowRect(tree->GetMiniFrame()->m_hWnd, &w);
    EXPECT_EQ(w.left, floatAt.x);
    EXPECT_EQ(w.top, floatAt.y);
    // Hidden when saved, the tree comes back hidden in its mini frame.
    EXPECT_FALSE(IsWindowVisible(tree->GetMiniFrame()->m_hWnd));
    // Shown again, it comes back where it floated.
    host.frame->ShowControlBar(tree, TRUE, FALSE);
    EXPECT_TRUE(IsWindowVisible(tree->GetMiniFrame()->m_hWnd));
    // A missing key leaves the bar alone.
    EXPECT_FALSE(host.frame->LoadBarPlacement(output, profile, "Bars", "Missing"));
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_LEFT));
}

TEST(DockingState, EditedStateIsClampedAndNoBarIsLost)
{
    std::string ini = tmp_path("edited.ini");
    std::remove(ini.c_str());
    winui::CProfile profile(ini);
    // Hand-edited records in the comma-separated form SaveBarPlacement writes; LoadBarPlacement
    // must still return true for each.
    profile.WriteString("Bars", "Output", "7,3,9,0,-40,-1,0,0,0,0,0,1");
    profile.WriteString("Bars", "Tree", "0,0,0,300,100,160,400,250,180,-9000,-7000,1");
    profile.WriteString("Bars", "Third", "4,-2,-5,99999,99999,99999,99999,99999,99999,20,20,1");

    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    CVelloSizeControlBar* tree = host.AddTreeBar();
    CTestDialogBar* third = host.AddOutputBar();
    SIZE outputHorz = output->m_sizeDockedHorz;
    SIZE thirdVert = third->m_sizeDockedVert;
    ASSERT_TRUE(host.frame->LoadBarPlacement(output, profile, "Bars", "Output"));
    ASSERT_TRUE(host.frame->LoadBarPlacement(tree, profile, "Bars", "Tree"));
    ASSERT_TRUE(host.frame->LoadBarPlacement(third, profile, "Bars", "Third"));
    PumpMessages(50);

    // No such side and no such sizes: the bar stays as it was.
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(output->m_sizeDockedHorz.cy, outputHorz.cy);
    EXPECT_TRUE(IsWindowVisible(output->m_hWnd));

    // Floating off every screen: the window comes back onto one.
    ASSERT_NE(tree->GetMiniFrame(), nullptr);
    RECT w;
    GetWindowRect(tree->GetMiniFrame()->m_hWnd, &w);
    // MONITOR_DEFAULTTONULL returns null for a rectangle on no monitor, so a non-null result puts
    // the window on some screen.
    EXPECT_NE(MonitorFromRect(&w, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_GE(w.left, 0);
    EXPECT_GE(w.top, 0);
    EXPECT_TRUE(IsWindowVisible(tree->GetMiniFrame()->m_hWnd));

    // Absurd sizes and a negative row: docked left with its sizes kept.
    EXPECT_EQ(third->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(third->m_sizeDockedVert.cx, thirdVert.cx);
    RECT r = host.InFrame(third->m_hWnd);
    EXPECT_GT(r.right - r.left, 0);
    // The docked width is at least one pixel and no wider than the frame's client.
    EXPECT_LE(r.right - r.left, host.Client().cx);
}

TEST(DockingState, SideTheBarRefusesKeepsItsPlace)
{
    std::string ini = tmp_path("refused.ini");
    std::remove(ini.c_str());
    winui::CProfile profile(ini);
    profile.WriteString("Bars", "Output", "3,0,0,300,100,160,400,250,180,0,0,1");
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    // Only the bottom side is allowed now, so the side in the record is refused and the bar keeps
    // its place.
    output->EnableDocking(winui::CBRS_ALIGN_BOTTOM);
    ASSERT_TRUE(host.frame->LoadBarPlacement(output, profile, "Bars", "Output"));
    EXPECT_EQ(output->GetDockBar(), host.Dock(AFX_IDW_DOCKBAR_BOTTOM));
}

// Pictures.

TEST(DockingPicture, TwoBarsDockedAndOneFloating)
{
    DockHost host;
    CTestDialogBar* output = host.AddOutputBar();
    CVelloSizeControlBar* tree = host.AddTreeBar();
    CTestDialogBar* floating = host.AddOutputBar();
    host.frame->FloatControlBar(floating, host.ClientToScreenPt(400, 100));
    // Pumps and forces a full redraw of the frame and the mini frame so every pixel is painted
    // before the capture.
    PumpMessages(200);
    RedrawWindow(host.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    RedrawWindow(floating->GetMiniFrame()->m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PumpMessages(200);

    winui::CWindowPicture picture;
    ASSERT_TRUE(picture.Capture(host.hwnd));
    picture.SaveBmp(tmp_path("two_docked_one_floating.bmp"));
    // Expected colours come from the library's shared colour data.
    const DockLibData& d = g_dockLibData;

    // The splitter above the bottom row: light line on top, dark below.
    RECT bottom = host.InFrame(host.Dock(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd);
    int x = 400;
    EXPECT_EQ(picture.Pixel(x, bottom.top), d.clrBtnHilite);
    EXPECT_EQ(picture.Pixel(x, bottom.top + 4), d.clrBtnShadow);
    EXPECT_EQ(picture.Pixel(x, bottom.top + 5), d.clrWindowFrame);

    // The splitter right of the tree column.
    RECT left = host.InFrame(host.Dock(AFX_IDW_DOCKBAR_LEFT)->m_hWnd);
    const CDockSplitter& s = host.Dock(AFX_IDW_DOCKBAR_LEFT)->m_arrSplitters.at(0);
    int y = (left.top + left.bottom) / 2;
    // The splitter rectangle is in the left dock bar's coordinates, so the dock's left edge is
    // added.
    EXPECT_EQ(picture.Pixel(left.left + s.m_rect.left + 2, y), d.clrBtnHilite);
    EXPECT_EQ(picture.Pixel(left.left + s.m_rect.right - 1, y), d.clrWindowFrame);
    EXPECT_EQ(picture.Pixel(left.left + s.m_rect.right - 2, y), d.clrBtnShadow);

    // The grippers: a light and a dark line at the bar's leading edge.
    RECT out = host.InFrame(output->m_hWnd);
    int gy = (out.top + out.bottom) / 2;
    // The output bar's gripper lies along its left edge, lines at x + 2 and x + 3; the tree's lies
    // along its top, at y + 2 and y + 3.
    EXPECT_EQ(picture.Pixel(out.left + 2, gy), d.clrBtnHilite);
    EXPECT_EQ(picture.Pixel(out.left + 3, gy), d.clrBtnShadow);
    RECT treeRect = host.InFrame(tree->m_hWnd);
    int gx = (treeRect.left + treeRect.right) / 2;
    EXPECT_EQ(picture.Pixel(gx, treeRect.top + 2), d.clrBtnHilite);
    EXPECT_EQ(picture.Pixel(gx, treeRect.top + 3), d.clrBtnShadow);
    // The tree bar's face, and the MDI client's background between the bars.
    EXPECT_EQ(picture.Pixel(gx, treeRect.top + 60), d.clrBtnFace);
    RECT mdi = host.InFrame(mdi_client(host));
    // 20 pixels inside the MDI client's bottom-left corner no document covers the workspace
    // colour.
    EXPECT_EQ(picture.Pixel(mdi.left + 20, mdi.bottom - 20), GetSysColor(COLOR_APPWORKSPACE));

    // The floating bar: a window of its own showing the bar's dialog.
    CSizableMiniDockFrameWnd* mini = floating->GetMiniFrame();
    ASSERT_NE(mini, nullptr);
    winui::CWindowPicture floatPicture;
    ASSERT_TRUE(floatPicture.Capture(mini->m_hWnd));
    floatPicture.SaveBmp(tmp_path("floating.bmp"));
    // The mini frame's captured width equals the bar's floating width.
    EXPECT_EQ(floatPicture.Width(), floating->m_sizeFloating.cx);
    EXPECT_EQ(floatPicture.Pixel(floatPicture.Width() - 3, floatPicture.Height() - 3),
              GetSysColor(COLOR_BTNFACE));
    RECT edit;
    GetWindowRect(GetDlgItem(floating->m_hWnd, IDC_TEST_EDIT), &edit);
    MapWindowPoints(nullptr, mini->m_hWnd, reinterpret_cast<POINT*>(&edit), 2);
    // The edit control's middle shows the window colour, so the dialog's controls are painted
    // inside the floating window.
    EXPECT_EQ(floatPicture.Pixel((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2),
              GetSysColor(COLOR_WINDOW));
}

// Closing.

TEST(DockingClose, FrameDeletesItsBarsDockedFloatingAndHidden)
{
    CTestDialogBar::destroyed = 0;
    CVelloSizeControlBar* survivor = nullptr;
    {
        DockHost host;
        CTestDialogBar* docked = host.AddOutputBar(SIZEBAR_DELETE_WITH_FRAME);
        CTestDialogBar* floating = host.AddOutputBar(SIZEBAR_DELETE_WITH_FRAME);
        CTestDialogBar* hidden = host.AddOutputBar(SIZEBAR_DELETE_WITH_FRAME);
        // Never given a window, this bar is still deleted by the frame, the fourth destruction.
        auto* neverShown = new CTestDialogBar(SIZEBAR_DELETE_WITH_FRAME);
        survivor = host.AddTreeBar();
        host.owned.clear(); // the survivor is deleted below, after the frame
        host.frame->FloatControlBar(floating, host.ClientToScreenPt(300, 200));
        host.frame->ShowControlBar(hidden, FALSE, FALSE);
        EXPECT_NE(docked->GetDockBar(), nullptr);
        // The registry holds the four flagged bars, the never shown one included, but not the
        // tree.
        EXPECT_EQ(CVelloSizeControlBar::RegisteredBars().size(), 4u);
        (void)neverShown;
        SendMessageA(host.hwnd, WM_CLOSE, 0, 0);
        PumpMessages(100);
        EXPECT_FALSE(IsWindow(host.hwnd));
        host.hwnd = nullptr;
    }
    // Docked, floating, hidden and never shown: each was deleted with the frame.
    EXPECT_EQ(CTestDialogBar::destroyed, 4);
    EXPECT_TRUE(CVelloSizeControlBar::RegisteredBars().empty());
    // A bar without the flag outlives the frame and is its creator's.
    EXPECT_EQ(survivor->m_hWnd, nullptr);
    EXPECT_EQ(survivor->GetDockBar(), nullptr);
    delete survivor;
}

TEST(DockingClose, BarDeletedWhileDockedLeavesItsRow)
{
    DockHost host;
    auto [output, tree, bottom] = share_bottom_row(host);
    // Taken out of owned so the host does not delete it a second time.
    host.owned.erase(std::find(host.owned.begin(), host.owned.end(), output));
    delete output;
    host.frame->RecalcLayout();
    PumpMessages(50);
    // The bottom dock holds 3 entries with the tree at 1, and the tree alone fills the row's
    // width.
    EXPECT_EQ(bottom->FindBar(tree), 1);
    EXPECT_EQ(bottom->m_arrBars.size(), 3u);
    EXPECT_EQ(tree->m_sizeDockedHorz.cx, host.Client().cx);
}

TEST(DockingClose, FloatingBarDeletedOnClose)
{
    CTestDialogBar::destroyed = 0;
    DockHost host;
    CTestDialogBar* bar = host.AddOutputBar(SIZEBAR_DELETE_ON_CLOSE);
    // Emptied so the host does not delete the bar that closing deletes.
    host.owned.clear();
    host.frame->FloatControlBar(bar, host.ClientToScreenPt(300, 200));
    HWND mini = bar->GetMiniFrame()->m_hWnd;
    HMENU system = GetSystemMenu(mini, FALSE);
    char text[64] = "";
    GetMenuStringA(system, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    // With SIZEBAR_DELETE_ON_CLOSE the close item is not renamed to Hide.
    EXPECT_STRNE(text, "&Hide");
    SendMessageA(mini, WM_CLOSE, 0, 0);
    PumpMessages(50);
    EXPECT_FALSE(IsWindow(mini));
    EXPECT_EQ(CTestDialogBar::destroyed, 1);
}
