/*
 * Runs the tools bar, a text-only toolbar whose buttons follow the tool list m_tools: one button
 * per record, at the same index and with the record's command id. Loading from the profile
 * replaces every tool, and each added tool refits the buttons and the frame. A right click edits
 * or deletes a tool through the start dialog, and a left drag from one button onto another moves
 * it. Starting by command runs the dialog until the tool has a program, copies the record into the
 * current tool and sends WM_START_TOOL to the main frame. m_nCurrent is the index of the last
 * started record and is shifted on each delete or move so it keeps naming the same record.
 */
#include "editor/tools/tools_bar.h"

#include "editor/docking/dockframe.h"
#include "editor/tools/app_start_dlg.h"
#include "editor/tools/tool_profile.h"
#include "editor/tools/tool_runner.h"
#include "winui/frame.h"

#include <cstring>

BOOL CToolsBar::Create(winui::CFrameWnd* frame, DWORD style)
{
    if (!winui::CToolBar::Create(frame, style, kToolsBarId))
        return FALSE;
    // Text only.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_size.cx, m_size.cy));
    return TRUE;
}

CDockSite* CToolsBar::Site() const
{
    // Null when the bar has no dock site or the site is not a CDockSite; every caller checks for
    // it.
    return dynamic_cast<CDockSite*>(m_pDockSite);
}

void CToolsBar::RecalcFrame() const
{
    CDockSite::RecalcFrameOf(this);
}

bool CToolsBar::DockedVertically() const
{
    // A floating bar counts as horizontal whatever its orientation style says.
    return !IsFloating() && (m_dwStyle & winui::CBRS_ORIENT_VERT) != 0;
}

void CToolsBar::SetButtonLabel(int index)
{
    // The label comes from the record at the same index, so a button's index must match its
    // record's.
    std::string label = ToolLabel(m_tools[index].Toolname);
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = const_cast<char*>(label.c_str());
    SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

void CToolsBar::AddButton(int index)
{
    std::string label = ToolLabel(m_tools[index].Toolname);
    label.push_back('\0'); // the string list ends with two zeros
    // The answer is the string's index in the toolbar's string list, which the button takes as its
    // iString.
    LRESULT text = SendMessage(TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(label.c_str()));
    TBBUTTON b{};
    b.iBitmap = I_IMAGENONE;
    b.idCommand = m_tools[index].CommandId;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_BUTTON;
    b.iString = text;
    SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
}

void CToolsBar::FitButtons()
{
    // Every button gets one size: the height of the first button, plus one when docked vertically,
    // and the widest width seen so far, or the old size when there is no button or width yet.
    int height = m_size.cy;
    RECT r;
    if (GetCount() > 0 && GetItemRect(0, &r))
        height = r.bottom - r.top;
    if (DockedVertically())
        ++height;
    m_size = SIZE{m_nWidest > 0 ? m_nWidest : m_size.cx, height};
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_size.cx, m_size.cy));
    SendMessage(TB_AUTOSIZE);
}

int CToolsBar::AddTool(const CToolInfo& tool)
{
    // Add returns the new count, so the new record and its button are at count - 1; a negative
    // count adds no button.
    int count = m_tools.Add(tool);
    if (count < 0)
        return -1;
    AddButton(count - 1);
    RECT r;
    // m_nWidest only grows here; RemoveAllTools resets it and a right-click edit measures it
    // again.
    if (GetItemRect(count - 1, &r) && r.right - r.left > m_nWidest)
        m_nWidest = r.right - r.left;
    FitButtons();
    // The first tool shows a hidden bar.
    if (count == 1 && !IsVisible())
        ShowBar(TRUE);
    RecalcFrame();
    return count;
}

void CToolsBar::RemoveAllTools()
{
    // Deleting button 0 until none is left empties the toolbar whatever its count.
    while (GetCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    m_tools.Clear();
    m_nCurrent = -1;
    m_nWidest = 0;
    if (!IsFloating()) {
        // A docked bar is docked again in its own dock bar with an empty rectangle before it is
        // hidden.
        if (CDockSite* site = Site()) {
            RECT empty{0, 0, 0, 0};
            if (CSizeDockBar* dock = CDockSite::DockBarOf(this))
                site->DockControlBar(this, dock, &empty);
        }
    }
    ShowBar(FALSE);
}

void CToolsBar::LoadTools(const std::string& profilePath, int dockSide)
{
    CProfileToolStore store{winui::CProfile(profilePath)};
    std::vector<CToolInfo> tools;
    // When the list cannot be loaded, the tools shown stay; the bar is still fitted and docked.
    if (LoadToolList(store, tools)) {
        RemoveAllTools();
        for (const CToolInfo& tool : tools)
            AddTool(tool);
    }
    FitButtons();
    RecalcFrame();
    DockAtSide(dockSide);
}

void CToolsBar::SaveTools(const std::string& profilePath) const
{
    CProfileToolStore store{winui::CProfile(profilePath)};
    SaveToolList(store, m_tools.Tools());
}

void CToolsBar::DockAtSide(int side)
{
    // Side 1 to 4 picks top, bottom, right or left; entry 0 is never used, and any other side
    // leaves the bar where it stands.
    static const UINT docks[5] = {0, winui::AFX_IDW_DOCKBAR_TOP, winui::AFX_IDW_DOCKBAR_BOTTOM,
                                  winui::AFX_IDW_DOCKBAR_RIGHT, winui::AFX_IDW_DOCKBAR_LEFT};
    CDockSite* site = Site();
    if (!site || side < 1 || side > 4)
        return;
    site->DockControlBar(this, docks[side]);
}

void CToolsBar::ShowBar(BOOL show)
{
    CDockSite::ShowBarWhereItStands(this, show);
}

void CToolsBar::Renumber()
{
    // The list numbers its records; the buttons follow.
    for (int i = 0; i < GetCount() && i < m_tools.Count(); ++i)
        SendMessage(TB_SETCMDID, static_cast<WPARAM>(i),
                    static_cast<LPARAM>(m_tools[i].CommandId));
}

int CToolsBar::ButtonAt(POINT point) const
{
    // TB_HITTEST gives a negative index off the buttons; out-of-range answers also become -1.
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    return index >= 0 && index < GetCount() ? index : -1;
}

INT_PTR CToolsBar::EditTool(int index)
{
    if (index < 0 || index >= m_tools.Count())
        return IDCANCEL;
    CAppStartDlg dlg(m_pDockSite ? m_pDockSite->m_hWnd : nullptr);
    dlg.m_tool = m_tools[index];
    dlg.m_strDefaultDir = m_strDefaultDir;
    INT_PTR result = dlg.DoModal();
    if (result == IDOK) {
        // The edited record keeps its command id, so the button's command still finds it.
        int id = m_tools[index].CommandId;
        m_tools[index] = dlg.m_tool;
        m_tools[index].CommandId = id;
        if (m_pCurrentTool)
            m_pCurrentTool->Compiler = dlg.m_tool.Compiler;
        SetButtonLabel(index);
    } else if (result == kToolDialogDelete) {
        m_tools.Remove(index);
        // The current index follows the delete: with current 3 and index 1 deleted, current
        // becomes 2.
        if (m_nCurrent == index)
            m_nCurrent = -1;
        else if (m_nCurrent > index)
            --m_nCurrent;
        SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
        if (m_tools.Count() > 0)
            Renumber();
        else
            ::ShowWindow(m_hWnd, SW_HIDE);
        RecalcFrame();
    }
    return result;
}

LRESULT CToolsBar::StartToolByCommand(UINT id)
{
    int index = m_tools.IndexOfCommand(static_cast<int>(id));
    if (index < 0)
        return -1;
    // A tool without a program opens the dialog until it gets one; any answer but OK is returned
    // as it stands.
    while (m_tools[index].AppExe.empty()) {
        INT_PTR result = EditTool(index);
        if (result != IDOK)
            return result;
    }
    if (m_pCurrentTool)
        SetCurrentTool(m_tools[index], *m_pCurrentTool, m_pShorten);
    m_nCurrent = index;
    HWND main = m_pDockSite ? m_pDockSite->m_hWnd : nullptr;
    return main ? ::SendMessageA(main, WM_START_TOOL, 0, 0) : 0;
}

CToolInfo* CToolsBar::CurrentToolRecord()
{
    return m_nCurrent >= 0 && m_nCurrent < m_tools.Count() ? &m_tools[m_nCurrent] : nullptr;
}

bool CToolsBar::OnToolTip(LPARAM lParam)
{
    const int id = winui::ToolTipRequestId(lParam);
    int index = id < 0 ? -1 : m_tools.IndexOfCommand(id);
    if (index < 0)
        return false;
    return winui::AnswerToolTipText(lParam, CToolList::TipText(m_tools[index]));
}

LRESULT CToolsBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The point means something only for the mouse messages that use it.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_RBUTTONDOWN: {
        int index = ButtonAt(point);
        if (index < 0)
            break;
        EditTool(index);
        // The modal dialog may destroy the bar; without a window nothing is measured.
        if (!m_hWnd)
            return 0;
        SendMessage(TB_AUTOSIZE);
        // Widths are measured again because an edited label may be shorter than the widest one
        // was.
        m_nWidest = 0;
        RECT r;
        for (int i = 0; i < GetCount(); ++i)
            if (GetItemRect(i, &r) && r.right - r.left > m_nWidest)
                m_nWidest = r.right - r.left;
        RECT client;
        GetClientRect(&client);
        int height = client.bottom;
        // Docked vertically, the client height is shared among the buttons: 120 pixels for 4
        // buttons gives 30 each.
        if (DockedVertically() && GetCount() > 0)
            height /= GetCount();
        m_size = SIZE{m_nWidest > 0 ? m_nWidest : m_size.cx, height > 0 ? height : m_size.cy};
        SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_size.cx, m_size.cy));
        SendMessage(TB_AUTOSIZE);
        RecalcFrame();
        break;
    }
    case WM_LBUTTONDOWN:
        m_nDragSource = ButtonAt(point);
        break;
    case WM_LBUTTONUP: {
        int target = ButtonAt(point);
        int source = m_nDragSource;
        m_nDragSource = -1;
        if (source < 0 || target < 0 || target == source)
            break;
        // A drop on another button moves the tool; nothing is started.
        ReleaseCapture();
        TBBUTTON b{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(source), reinterpret_cast<LPARAM>(&b));
        b.fsState = TBSTATE_ENABLED;
        SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(source));
        SendMessage(TB_INSERTBUTTONA, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(&b));
        m_tools.Move(source, target);
        // The current index follows the move: from 1 to 4, current 3 becomes 2; from 4 to 1,
        // current 2 becomes 3.
        if (m_nCurrent == source)
            m_nCurrent = target;
        else if (source < m_nCurrent && m_nCurrent <= target)
            --m_nCurrent;
        else if (target <= m_nCurrent && m_nCurrent < source)
            ++m_nCurrent;
        Renumber();
        FitButtons();
        RecalcFrame();
        // Returning 0 keeps the base toolbar from handling the button release.
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        // The base class places the bar first; the width of the first button is then taken as the
        // width for all.
        LRESULT r = winui::CToolBar::WindowProc(message, wParam, lParam);
        RECT first;
        if (GetCount() > 0 && GetItemRect(0, &first)) {
            m_size.cx = first.right - first.left;
            SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_size.cx, m_size.cy));
            SendMessage(TB_AUTOSIZE);
        }
        return r;
    }
    case WM_NOTIFY:
        if (OnToolTip(lParam))
            return 0;
        break;
    }
    return winui::CToolBar::WindowProc(message, wParam, lParam);
}
