/*
 * Wraps the common tool bar control as a control bar of a frame. Create makes and subclasses the
 * control; LoadBitmap and AddBitmap then fill its image list from bitmap resources, and SetButtons
 * replaces all buttons, handing each non-separator the next image in order and a tip taken from
 * CommandTip. SetColumn turns TBSTATE_WRAP on or off for each button it can read and forces the
 * control to lay out again, while CalcFixedLayout reports the bar's size from the control's own
 * measures. OnUpdateCmdUI runs update handlers through a CToolCmdUI that enables and checks
 * buttons, and the two free functions at the end serve tool tip text requests.
 */
#include "winui/toolbar.h"

#include "winui/common_controls.h"
#include "winui/cmdui.h"
#include "winui/frame.h"

#include <cstring>

namespace winui {

// LoadStringA fills the buffer, and everything after the first newline is the tip: "Open a
// file\nOpen" gives "Open". A missing resource or a string with no newline gives empty, and text
// beyond 511 characters is cut off.
std::string CommandTip(UINT id)
{
    char text[512] = "";
    if (!LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text))
        return "";
    const char* tip = strchr(text, '\n');
    return tip ? tip + 1 : "";
}

BOOL CToolBar::Create(CFrameWnd* parent, DWORD style, UINT id)
{
    // The control class must be registered before CreateWindowExA; a second Create, or a parent
    // with no window, is refused.
    InitCommonControlClasses();
    if (m_hWnd || !parent || !parent->m_hWnd)
        return FALSE;
    // The control's own style bits share the low word with the bar styles
    // (CBRS_ALL), so they go to CreateWindowExA apart from the bar style.
    m_dwStyle = style & CBRS_ALL;
    m_pDockSite = parent;
    DWORD own = TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    // Zero size, CCS_NORESIZE and CCS_NOPARENTALIGN leave the control's size and place to the code
    // that lays the bar out. The id travels in the HMENU slot as the child window id.
    HWND h = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", (style & ~CBRS_ALL) | own, 0, 0, 0, 0,
                             parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    if (!h || !SubclassWindow(h))
        return FALSE;
    // The control needs the TBBUTTON size before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT bitmapId, SIZE image)
{
    // The image size is set first, because AddBitmap works out its image count from the same
    // width.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
    return AddBitmap(bitmapId, image) != -1;
}

int CToolBar::AddBitmap(UINT bitmapId, SIZE image)
{
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId),
                                                     IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (!bitmap)
        return -1;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    // The image count is the bitmap width over the image width: a 160-pixel strip of 16-wide
    // images gives 10. TB_ADDBITMAP answers with the first new index, or -1.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    // The control keeps the bitmap for its lifetime.
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(info.bmWidth / image.cx),
                                        reinterpret_cast<LPARAM>(&add)));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    // Index 0 is deleted until none are left, so the call replaces the buttons rather than
    // appending to them.
    while (GetCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        if (ids[i] == 0) {
            b.fsStyle = BTNS_SEP;
            // For a separator, iBitmap is its width in pixels, and no image is used up: ids {A, 0,
            // B} give A image 0 and B image 1.
            b.iBitmap = 6;
        } else {
            b.iBitmap = image++;
            b.idCommand = static_cast<int>(ids[i]);
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(b);
    }
    // An empty list adds nothing and still returns TRUE, leaving the bar cleared.
    if (!buttons.empty() &&
        !SendMessage(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())))
        return FALSE;
    // Tips are set only after the buttons exist, since each tip is matched to a tool with the
    // button's id.
    for (int i = 0; i < count; ++i)
        if (ids[i]) {
            std::string tip = CommandTip(ids[i]);
            if (!tip.empty())
                SetButtonTip(ids[i], tip.c_str());
        }
    return TRUE;
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON b{};
    // Both a failed read and a separator give 0, which callers skip.
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b)))
        return 0;
    return static_cast<UINT>(b.idCommand);
}

void CToolBar::SetButtonTip(UINT id, const char* text) const
{
    HWND tips = reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS));
    // A control without a tooltip window (no TBSTYLE_TOOLTIPS) keeps no tips.
    if (!tips)
        return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = m_hWnd;
    ti.uId = id;
    ti.lpszText = const_cast<char*>(text);
    ::SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

std::string CToolBar::GetButtonTip(UINT id) const
{
    HWND tips = reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS));
    if (!tips)
        return "";
    char text[512] = "";
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = m_hWnd;
    ti.uId = id;
    ti.lpszText = text;
    ::SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    // A callback marker or a null pointer in place of text reads as no tip.
    return ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKA ? ti.lpszText : "";
}

void CToolBar::SetColumn(bool column)
{
    int count = GetCount();
    bool changed = false;
    int relayoutId = -1; // a button (not a separator) with its own command id
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)))
            continue;
        // The first real button is remembered for the relayout below.
        if (relayoutId < 0 && button.idCommand && !(button.fsStyle & BTNS_SEP))
            relayoutId = button.idCommand;
        // With column set, a state of TBSTATE_ENABLED becomes TBSTATE_ENABLED | TBSTATE_WRAP; an
        // unchanged state is not written back.
        BYTE state = column ? (button.fsState | TBSTATE_WRAP) : (button.fsState & ~TBSTATE_WRAP);
        if (state == button.fsState)
            continue;
        // By place: separators share the command id 0.
        TBBUTTONINFOA info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        info.fsState = state;
        SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        changed = true;
    }
    // The control lays its buttons out again when a button's hidden state
    // changes: one button is hidden and shown again.
    if (changed && relayoutId >= 0) {
        WPARAM id = static_cast<WPARAM>(relayoutId);
        LRESULT state = SendMessage(TB_GETSTATE, id);
        SendMessage(TB_SETSTATE, id, MAKELPARAM(state | TBSTATE_HIDDEN, 0));
        SendMessage(TB_SETSTATE, id, MAKELPARAM(state & ~TBSTATE_HIDDEN, 0));
    }
}

// stretch is ignored. Horizontal: the width of all buttons by one button's height, each plus 4;
// vertical: one button's width by the full height.
SIZE CToolBar::CalcFixedLayout(BOOL, BOOL horz)
{
    SIZE size{0, 0};
    SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    DWORD buttons = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    const int border = 4;
    if (horz)
        return SIZE{size.cx + border, HIWORD(buttons) + border};
    return SIZE{LOWORD(buttons) + border, size.cy + border};
}

namespace {

// A tool bar button's update: Enable and SetCheck change the button.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        static_cast<CToolBar*>(m_pOther)->EnableButton(m_nID, on);
    }
    // Any nonzero check, including 2, shows as checked; SetText has no effect on a button.
    void SetCheck(int check) override { static_cast<CToolBar*>(m_pOther)->CheckButton(m_nID, check != 0); }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(const char*) override {}
};

} // namespace

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // One object is reused for every button; m_pOther is what Enable and SetCheck cast back to
    // this bar.
    CToolCmdUI state;
    state.m_pOther = this;
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        UINT id = GetItemID(i);
        // Separators have id 0 and get no update.
        if (!id)
            continue;
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(i);
        state.DoUpdate(target, disableIfNoHandler);
    }
}


bool AnswerToolTipText(LPARAM lParam, const std::string& text)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // lstrcpynA cuts the text to the buffer and always ends it with a zero.
        lstrcpynA(info->szText, text.c_str(), sizeof info->szText);
        info->lpszText = info->szText;
        info->hinst = nullptr;
        return true;
    }
    if (hdr->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const int size = static_cast<int>(sizeof info->szText / sizeof info->szText[0]);
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, info->szText, size);
        // Text too long for the buffer can make the conversion fail partway, so the last character
        // is forced to zero.
        info->szText[size - 1] = 0;
        info->lpszText = info->szText;
        info->hinst = nullptr;
        return true;
    }
    return false;
}

int ToolTipRequestId(LPARAM lParam)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code != TTN_GETDISPINFOA && hdr->code != TTN_GETDISPINFOW)
        return -1;
    // idFrom is the id of the tool whose text is being asked for.
    return static_cast<int>(hdr->idFrom);
}

} // namespace winui
