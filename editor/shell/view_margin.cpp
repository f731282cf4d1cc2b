// The line-number margin of a view: a strip left of the editor control
// with the number of every visible line of the file (on its first row; the
// further rows of a wrapped line have none), where a click selects a line,
// a Shift+click or a drag a range of lines, and the small box in the
// bottom-left corner selects all or nothing. The strip is painted row by
// row; the numbers and the selected lines are lines of the file.
#include "editor/shell/ovantaview.h"
#include "editor/shell/view_hints.h"

#include "editor/editctl/color_table.h"
#include "editor/shell/document_services.h"
#include "editor/shell/bookmark_index.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"

#include "winui/gdi.h"

#include <cstdio>
#include <string>

namespace {

// Colour-table entries of the margin: its background, the background of a
// bookmarked line's number, and the numbers' colour.
const int kMarginBack = 30;
const int kBookmarkBack = 29;
const int kNumberText = 14;

void FillRow(HDC dc, int x0, int x1, int y, int height, COLORREF colour)
{
    if (x1 > x0)
        winui::FillSolidRect(dc, RECT{x0, y, x1, y + height}, colour);
}

} // namespace

bool COvantaView::ShowLineNumbers() const
{
    return services_.options.showLineNo != 0;
}

int COvantaView::ComputeMarginWidth() const
{
    int charWidth = m_wndEdit.m_hWnd ? m_wndEdit.GetCharSize().cx : m_nDigitWidth;
    return MarginDigits(m_wndEdit.Core().FileLineCount()) * (charWidth + 2);
}

void COvantaView::CreateMarginBox()
{
    if (m_wndMarginBox)
        return;
    m_wndMarginBox = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_DISABLED | SS_SUNKEN, 0, 0, 0,
                                       0, m_hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void COvantaView::DrawLineNumbers(HDC given)
{
    if (!ShowLineNumbers() || !m_wndEdit.m_hWnd)
        return;
    int width = ComputeMarginWidth();
    if (width != m_nMarginWidth) {
        // A wider or narrower strip moves the control: every view of the
        // document lays out again, which repaints the margin.
        m_nMarginWidth = width;
        if (COvantaDoc* doc = GetOvantaDoc())
            doc->UpdateAllViews(nullptr, kHintLayout);
        else
            OnUpdate(nullptr, kHintLayout, nullptr);
        return;
    }
    HDC dc = given ? given : ::GetDC(m_hWnd);
    HGDIOBJ oldFont = nullptr;
    if (winui::CFont* font = m_wndEdit.GetEditFont())
        oldFont = SelectObject(dc, font->m_hObject);
    SIZE cell = m_wndEdit.GetCharSize();
    int height = cell.cy > 0 ? cell.cy : 16;
    RECT client;
    ::GetClientRect(m_wndEdit.m_hWnd, &client);
    int visible = client.bottom / height;
    CColorEditCore& core = m_wndEdit.Core();
    int first = m_wndEdit.GetTopLine();
    m_nMarginTopLine = first;
    int last = first + visible;
    int rows = core.RowCount();
    const ColorTable& colors = services_.colors;
    SetTextColor(dc, colors[kNumberText]);
    int oldMode = SetBkMode(dc, OPAQUE);
    for (int i = first, y = 0; i <= last + 2; ++i, y += height) {
        const DisplayRow row(i);
        const FileLine line = i < rows ? core.FileLineOfRow(row) : FileLine(0);
        if (i >= rows || core.FirstRowOf(line) != row) {
            // Below the text, or a further row of a wrapped line.
            FillRow(dc, 0, m_nMarginWidth, y, height, colors[kMarginBack]);
            continue;
        }
        COLORREF back = LineHasBookmark(line) ? colors[kBookmarkBack] : colors[kMarginBack];
        char number[16];
        int n = std::snprintf(number, sizeof number, "%d", line.Value() + 1);
        SetBkColor(dc, back);
        TextOutA(dc, 0, y, number, n);
        SIZE used{0, 0};
        GetTextExtentPoint32A(dc, number, n, &used);
        FillRow(dc, used.cx, m_nMarginWidth, y, height, colors[kMarginBack]);
    }
    SetBkMode(dc, oldMode);
    if (oldFont)
        SelectObject(dc, oldFont);
    if (!given)
        ::ReleaseDC(m_hWnd, dc);
}

bool COvantaView::LineHasBookmark(FileLine line) const
{
    return services_.frame.bookmarks.HasBookmark(m_wndEdit, line);
}

void COvantaView::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    DrawLineNumbers(dc);
    ::EndPaint(m_hWnd, &ps);
}

FileLine COvantaView::MarginLineAt(int y)
{
    SIZE cell = m_wndEdit.GetCharSize();
    int height = cell.cy > 0 ? cell.cy : 16;
    // A row below the text is the last row.
    return m_wndEdit.Core().FileLineOfRow(DisplayRow(m_wndEdit.GetTopLine() + (y < 0 ? 0 : y / height)));
}

void COvantaView::SelectLines(FileLine from, FileLine to)
{
    CColorEditCore& core = m_wndEdit.Core();
    const int start = core.FileLineStart(std::min(from, to));
    const int end = core.FileLineEnd(std::max(from, to));
    m_wndEdit.SetSel(start, end, false, true);
    m_wndEdit.InvalidateText(1);
}

void COvantaView::OnLButtonDown(UINT flags, POINT point)
{
    if (!m_wndEdit.m_hWnd)
        return;
    if (m_wndMarginBox && ::IsWindowVisible(m_wndMarginBox)) {
        RECT box;
        ::GetWindowRect(m_wndMarginBox, &box);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
        if (PtInRect(&box, point)) {
            int start = 0, end = 0;
            m_wndEdit.GetSel(start, end);
            int length = m_wndEdit.GetTextLength();
            bool all = (start == 0 && end == length) || (start == length && end == 0);
            if (all)
                m_wndEdit.SetSel(0, 0, true, true);
            else
                m_wndEdit.SetSel(0, length, false, true);
            m_wndEdit.InvalidateText(1);
            if (COvantaDoc* doc = GetOvantaDoc())
                doc->UpdateAllViews(this, kHintRepaint);
            return;
        }
    }
    if (!ShowLineNumbers() || point.x >= m_nMarginWidth)
        return;
    const FileLine line = MarginLineAt(point.y);
    if ((flags & MK_SHIFT) && m_nAnchorLine >= FileLine(0)) {
        SelectLines(m_nAnchorLine, line);
    } else {
        m_nAnchorLine = line;
        SelectLines(line, line);
    }
    m_nDragLine = line;
    DrawLineNumbers(nullptr);
}

void COvantaView::OnMouseMove(UINT flags, POINT point)
{
    if (!m_wndEdit.m_hWnd || !ShowLineNumbers() || !(flags & MK_LBUTTON) || m_nAnchorLine < FileLine(0))
        return;
    const FileLine line = MarginLineAt(point.y);
    if (line == m_nDragLine)
        return;
    m_nDragLine = line;
    SelectLines(m_nAnchorLine, line);
}

LRESULT COvantaView::OnSetCursorMsg(WPARAM window, LPARAM hitTest)
{
    if (reinterpret_cast<HWND>(window) == m_hWnd && LOWORD(hitTest) == HTCLIENT && services_.marginCursor) {
        ::SetCursor(services_.marginCursor);
        return TRUE;
    }
    return ::DefWindowProcA(m_hWnd, WM_SETCURSOR, window, hitTest);
}
