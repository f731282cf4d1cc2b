// CNColorEditCtrl: identifier tips. While the mouse rests on a name, the
// tool-tip control asks for a text; the control looks the name up through
// the shell (copies of the browser's records) and describes it.
#include "editor/syntax/window/ncoloreditctrl.h"

#include <algorithm>

namespace {

// Shared by every control, as the tool-tip support keeps them: the last
// mouse point seen and the tool counter.
POINT last_point{-1, -1};
int tool_counter = 0;

} // namespace

// Registers the common-control window classes before creating the tip window, which is a topmost
// popup owned by this control. TTS_NOPREFIX keeps an '&' in a name as typed, and a maximum tip
// width of 600 pixels makes a long description wrap onto several lines.
void CNColorEditCtrl::CreateToolTip()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    m_hToolTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (m_hToolTip)
        ::SendMessageA(m_hToolTip, TTM_SETMAXTIPWIDTH, 0, 600);
}

// Returns -1 when there is no TOOLINFOA or the shell's auto browser is off, and RelayToolTip then
// removes the tool. Otherwise it returns the shared counter. The counter moves, and info is
// filled, only when the point differs from the last one seen. On a repeated point info stays as
// the caller left it, and RelayToolTip reads a zero cbSize as "nothing new".
int CNColorEditCtrl::OnToolHitTest(POINT point, TOOLINFOA* info)
{
    if (!info || !Shell().AutoBrowserEnabled())
        return -1;
    // Example: two calls at (10,20). The first raises the counter to 1 and fills info. The second
    // returns 1 and leaves info untouched.
    if (point.x != last_point.x || point.y != last_point.y) {
        ++tool_counter;
        last_point = point;
        // OnToolTipText later reads the word under this point, so it must be the point the tool
        // was made for.
        m_ptLastTip = point;
        info->cbSize = TTTOOLINFOA_V1_SIZE;
        info->uFlags = 0;
        info->hwnd = m_hWnd;
        info->uId = kIdentifierToolId;
        // The tool is two character cells wide and one row high, starting at the point. With cells
        // of 8x16 and point (100,40), the rect is (100,40)-(116,56).
        info->rect = RECT{point.x, point.y, point.x + 2 * m_nCharWidth, point.y + m_nCharHeight};
        // The callback text makes the tip window send TTN_NEEDTEXT, which OnNotify hands to
        // OnToolTipText.
        info->lpszText = LPSTR_TEXTCALLBACKA;
    }
    // The id wraps back to 0 before 0xfffe, so it stays a small non-negative value that differs
    // from the previous one after a move.
    if (tool_counter >= 0xfffe)
        tool_counter = 0;
    return tool_counter;
}

void CNColorEditCtrl::RelayToolTip(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hToolTip)
        return;
    // The casts through short keep the coordinates of a point left of or above the client area
    // negative.
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    TOOLINFOA ti{};
    const int hit = OnToolHitTest(pt, &ti);
    // The tool is found by window and id alone, which is enough for TTM_DELTOOL.
    TOOLINFOA old{};
    old.cbSize = TTTOOLINFOA_V1_SIZE;
    old.hwnd = m_hWnd;
    old.uId = kIdentifierToolId;
    if (hit < 0) {
        ::SendMessageA(m_hToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&old));
        m_nShownTool = -1;
        return;
    }
    // The tool is replaced only when the hit id changed and the hit test filled ti. Deleting first
    // keeps a single tool with this id in the tip window.
    if (hit != m_nShownTool && ti.cbSize) {
        ::SendMessageA(m_hToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&old));
        ::SendMessageA(m_hToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        m_nShownTool = hit;
    }
    // The tip window needs the raw mouse message to time its hover and pop the tip.
    MSG msg{m_hWnd, message, wParam, lParam, 0, {pt.x, pt.y}};
    ::SendMessageA(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void CNColorEditCtrl::OnMouseMove(UINT flags, POINT point)
{
    if (m_bIndentMove && m_bIndentPressed) {
        // Snaps the guide to whole character cells. With a cell width of 8, x 21 gives 16, and a
        // negative x gives 0. The max(1, ...) guards a zero cell width.
        const int x = std::max(0L, point.x) / std::max(1, m_nCharWidth) * m_nCharWidth;
        if (x != m_nPointerX) {
            m_nPointerX = x;
            DrawIndentGuide(false);
        }
        return;
    }
    if (EditorSettings().extMovTxt) {
        TrackPointerOverSelection(point);
        if (m_bDragging) {
            // While dragging, the text moves only with the left button held and autoCopy off. The
            // base handler and the tip never see these moves.
            if ((flags & MK_LBUTTON) && !Settings().autoCopy)
                DragMouseMove(point);
            return;
        }
    }
    CColorEdit::OnMouseMove(flags, point);
    // The move reaches the tip after the base has handled it. Holding the left button reports the
    // caret place as the selection grows.
    RelayToolTip(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    if (flags & MK_LBUTTON)
        ShowCaretPlace();
}

bool CNColorEditCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // Both the ANSI and the wide request are answered, since the tip window may ask for either.
    if (header && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW)) {
        *result = OnToolTipText(header);
        return true;
    }
    return CColorEdit::OnNotify(wParam, lParam, result);
}

// Returns 0 for another tool or when no symbol is found, -1 when no word lies under the last tip
// point, and 1 when the text is filled in.
LRESULT CNColorEditCtrl::OnToolTipText(NMHDR* header)
{
    if (!header || header->idFrom != kIdentifierToolId)
        return 0;
    int start = -1;
    std::string word;
    if (GetWordAtPoint(m_ptLastTip, start, word) <= 0)
        return -1;
    std::string name = word;
    // A member after "." or "->", in the file's characters.
    const CPlainText plain = Core().Plain();
    const PlainPos at = Core().PlainAt(start);
    // Puts a leading "." in front of a member after "." or "->", so "p->size" is looked up as
    // ".size". The tip itself is built from the bare word.
    if (plain.At(at - 1) == '.' || (plain.At(at - 2) == '-' && plain.At(at - 1) == '>'))
        name = "." + word;

    CEditorShell& shell = Shell();
    CSymbolHitLists hits;
    // When nothing is found, no text is set and the tip shows nothing.
    if (shell.LookupSymbols(name, hits) <= 0 || hits.empty())
        return 0;
    const IdentifierTip tip = BuildIdentifierTip(word, Core().FileLineAt(start).Value(), hits, shell.OutputBarVisible());
    // The tags are written to the tags pane alongside the tip, which is cleared and shown first.
    if (tip.showTags) {
        shell.ShowAndClearPane(kPaneTags);
        for (const std::string& line : tip.tags)
            shell.AppendPaneLine(kPaneTags, line);
    }
    // The text is copied into a member buffer because the ANSI reply hands back only a pointer,
    // which must stay valid after this returns.
    CopyTipText(tip.text, m_tipText, kTipTextSize);
    if (header->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        info->lpszText = m_tipText;
    } else {
        NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        const int room = static_cast<int>(sizeof info->szText / sizeof info->szText[0]);
        // szText is a fixed array. The text is first cut to its length as ANSI, then converted. n
        // counts the terminator, so the last written character is overwritten with 0. On failure n
        // is 0 and szText[0] becomes 0. Example: room 80, n 12 sets szText[11] to 0.
        char cut[sizeof info->szText / sizeof info->szText[0]];
        CopyTipText(tip.text, cut, room);
        const int n = MultiByteToWideChar(CP_ACP, 0, cut, -1, info->szText, room);
        info->szText[n > 0 ? std::min(n, room) - 1 : 0] = 0;
        info->lpszText = info->szText;
    }
    return 1;
}
