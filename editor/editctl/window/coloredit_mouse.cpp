// CColorEdit: drag selection with auto-scroll, word selection by double
// click, the wheel, and column blocks grown with Alt and the mouse or keys.
#include "editor/editctl/window/coloredit.h"

#include <algorithm>

// Milliseconds between auto-scroll timer ticks while a drag is held beyond the top or bottom edge
// of the window.
static const UINT auto_scroll_period = 150;
// Word characters for double-click selection are ASCII letters, digits and underscore, plus six
// listed bytes above 127; every other byte, including blanks and line breaks, ends a word.
bool CColorEdit::IsWordChar(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return true;
    switch (c) {
    case 0xC4: case 0xD6: case 0xDC: case 0xE4: case 0xF6: case 0xFC:
        return true;
    default:
        return false;
    }
}

// Alt counts as held if either the left Alt or the generic Alt key reads down; a drag switches
// between column and stream mode by this test on every move.
static bool alt_held()
{
    return (GetKeyState(VK_LMENU) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000);
}

// The left button as the system sees it now; the thread's own key state
// counts too, so that a press delivered as a message is seen.
static bool left_button_held()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetKeyState(VK_LBUTTON) & 0x8000);
}

// A nonzero step starts the timer only if none runs, notifying the parent once, and replaces the
// step each time, so moving from the near zone to the far zone switches 1 to 4 without restarting
// the timer. Step zero kills the timer and clears both its id and the direction.
void CColorEdit::SetAutoScroll(int step, UINT_PTR id, UINT period)
{
    if (step) {
        if (!m_nAutoScrollTimer) {
            m_nAutoScrollTimer = SetTimer(id, period);
            NotifyParent();
        }
        m_nAutoScrollStep = step;
    } else {
        if (m_nAutoScrollTimer)
            KillTimer(m_nAutoScrollTimer);
        m_nAutoScrollTimer = 0;
        m_nAutoScrollDir = 0;
    }
}

// The stream selection between the drag's anchor offset and an offset; the
// caret goes to the offset.
static void select_from_anchor(int anchor, int offset, int& start, int& end)
{
    // The anchor may lie on either side of the pointer: anchor 40 and offset 25 give the selection
    // 25..40, so dragging back past the click still selects a stream.
    start = std::min(anchor, offset);
    end = std::max(anchor, offset);
}

void CColorEdit::OnMouseMove(UINT flags, POINT point)
{
    const int noClicks = Settings().noClicks;
    // Moves are ignored until the click count reaches the configured noClicks; the count rises
    // here only when noClicks is below 3, otherwise the button release sets it.
    if (m_nClickCount < noClicks) {
        if (noClicks < 3)
            ++m_nClickCount;
        Default();
        return;
    }
    // Only a drag with the left button down and m_bButtonDown set changes the selection.
    if (!(flags & MK_LBUTTON) || !m_bButtonDown) {
        Default();
        return;
    }
    // Holding Alt at any point of the drag switches it to column selection; the capture keeps
    // moves arriving once the pointer leaves the window.
    SetColumnMode(alt_held() ? 1 : 0);
    if (!HasCapture())
        SetCapture();
    HideCaret();

    POINT raw = point;
    // Negative coordinates are clamped for hit testing only; raw keeps them for choosing the
    // auto-scroll zone.
    point.x = std::max<LONG>(0, point.x);
    point.y = std::max<LONG>(0, point.y);
    // Rounds to the nearest cell boundary: with 8-pixel cells, x = 13 gives 13 % 8 = 5 > 4, so x
    // becomes 17 and the caret lands after the second cell rather than before it.
    if (point.x % m_nCharWidth > m_nCharWidth / 2)
        point.x += m_nCharWidth / 2;

    int offset = 0;
    if (!ColumnMode()) {
        POINT pt = point;
        // In column mode no text offset is computed; the block is tracked in pixels.
        offset = PointToCaretPos(pt, 6);
    }

    // After a double click the word stays whole until the pointer leaves it; then the word's far
    // end becomes the anchor and multi-click mode ends.
    if (m_bMultiClick && !ColumnMode()) {
        if (offset < SelStart()) {
            m_bMultiClick = 0;
            SelStart() = offset;
            m_nClickOffset = SelEnd();
        } else if (offset > SelEnd()) {
            m_bMultiClick = 0;
            SelEnd() = offset;
            m_nClickOffset = SelStart();
        }
    }

    // Horizontal scrolling at the left and right edges.
    if (point.x > (m_nVisibleColumns - 1) * m_nCharWidth)
        ScrollColumns(1);
    else if (point.x < m_nCharWidth && HPos() > 0)
        ScrollColumns(-1);

    // Vertical auto-scroll beyond the window's edges.
    const int h = m_core.m_nVisibleLines * m_nCharHeight;
    const bool linesBelow = static_cast<int>(m_core.m_nTopLine) + m_core.m_nVisibleLines < Lines();
    // Within 20 pixels below the bottom edge the drag scrolls one line per tick, farther down
    // four; above the top the same with negative steps. Downward scrolling starts only while lines
    // remain below the window. Example: 20 lines of 16 pixels give h = 320, so y = 330 steps 1 and
    // y = 345 steps 4.
    if (raw.y > h && raw.y < h + 20 && linesBelow) {
        m_nAutoScrollDir = 1;
        SetAutoScroll(1, kAutoScrollTimer, auto_scroll_period);
    } else if (raw.y >= h + 20 && linesBelow) {
        m_nAutoScrollDir = 2;
        SetAutoScroll(4, kAutoScrollTimer, auto_scroll_period);
    } else if (raw.y < 0 && raw.y >= -20) {
        m_nAutoScrollDir = -1;
        SetAutoScroll(-1, kAutoScrollTimer, auto_scroll_period);
    } else if (raw.y < -20) {
        m_nAutoScrollDir = -2;
        SetAutoScroll(-4, kAutoScrollTimer, auto_scroll_period);
    } else {
        // Back inside the window the direction clears, but the timer runs until its next tick,
        // which then stops it.
        m_nAutoScrollDir = 0;
    }
    SetVScrollFromTop();

    if (ColumnMode()) {
        TrackColumnBlock(point.x, point.y, 1);
        SetCaretPos(m_nCaretColumn * m_nCharWidth, m_nCaretRow * m_nCharHeight);
        InvalidateText(0);
        NotifyParent();
    } else if (!(flags & MK_SHIFT) && !m_bMultiClick && m_nClickOffset >= 0) {
        int oldStart = SelStart(), oldEnd = SelEnd();
        select_from_anchor(m_nClickOffset, offset, SelStart(), SelEnd());
        m_nCaretOffset = offset;
        // The text is repainted only when the selection really moved.
        if (oldStart != SelStart() || oldEnd != SelEnd())
            InvalidateText(0);
        NotifyParent();
    }
    ShowCaret();
    Default();
}

void CColorEdit::OnTimer(UINT_PTR id)
{
    // Three timers share this handler: background layout slices, the one-shot key-repeat timer,
    // and drag auto-scroll.
    if (id == kLayoutTimer) {
        LayOutSlice();
    } else if (id == kKeyRepeatTimer) {
        KillTimer(kKeyRepeatTimer);
        m_nRepeatTimer = 0;
    } else if (id == kAutoScrollTimer) {
        // The flag and the live button state must both agree; a release missed while outside the
        // window stops the scroll on the next tick.
        if (m_bButtonDown && left_button_held()) {
            const bool linesBelow = static_cast<int>(m_core.m_nTopLine) + m_core.m_nVisibleLines < Lines();
            if (m_nAutoScrollDir > 0 && linesBelow) {
                ScrollLines(m_nAutoScrollStep, TRUE);
                SetVScrollFromTop();
                // Downward, the selection's moving end follows the last visible row at the caret's
                // column; past the last line it clamps to the text end.
                int row = std::max(0, m_core.m_nVisibleLines - 1);
                if (ColumnMode()) {
                    TrackColumnBlock(m_nCaretColumn * m_nCharWidth, row * m_nCharHeight, 1);
                } else {
                    int offset = m_core.OffsetAtLineColumn(m_core.m_nTopLine + row, m_nCaretColumn + HPos());
                    if (m_core.m_nTopLine + row >= Lines())
                        offset = Len();
                    // Without an anchor the current selection start serves as one.
                    select_from_anchor(m_nClickOffset < 0 ? SelStart() : m_nClickOffset, offset,
                                       SelStart(), SelEnd());
                    CaretFromOffset(offset);
                }
                InvalidateText(0);
            } else if (m_nAutoScrollDir < 0 && SelStart() > 0) {
                ScrollLines(m_nAutoScrollStep, TRUE);
                SetVScrollFromTop();
                if (ColumnMode()) {
                    TrackColumnBlock(m_nCaretColumn * m_nCharWidth, 0, 1);
                } else {
                    int offset = m_core.OffsetAtLineColumn(m_core.m_nTopLine, m_nCaretColumn + HPos());
                    select_from_anchor(m_nClickOffset < 0 ? SelEnd() : m_nClickOffset, offset,
                                       SelStart(), SelEnd());
                    CaretFromOffset(offset);
                }
                InvalidateText(0);
            } else {
                InvalidateText(1);
                SetAutoScroll(0, kAutoScrollTimer, 0);
                ShowCaret();
            }
            NotifyParent();
        } else {
            SetAutoScroll(0, kAutoScrollTimer, 0);
            ShowCaret();
        }
    }
    Default();
}

void CColorEdit::OnLButtonUp(UINT flags, POINT point)
{
    // Capture and any auto-scroll timer are dropped before anything else, so a later tick finds no
    // drag in progress.
    m_bButtonDown = 0;
    const int noClicks = Settings().noClicks;
    if (HasCapture())
        ReleaseCapture();
    if (m_nAutoScrollTimer)
        SetAutoScroll(0, kAutoScrollTimer, 0);
    // A release before the click count reached noClicks only sets the count, with no selection
    // report.
    if (m_nClickCount < noClicks) {
        m_nClickCount = noClicks;
        Default();
        return;
    }
    m_bMultiClick = 0;
    // A non-empty column block or stream selection is reported to the parent and, with autoCopy,
    // passed to Copy(0).
    bool selected = ColumnMode() ? !ColumnRect().IsEmpty() : SelEnd() > SelStart();
    if (selected) {
        NotifyMouseSelect();
        if (Settings().autoCopy)
            Copy(0);
    }
    Default();
}

void CColorEdit::OnNcLButtonDown(UINT hitTest, POINT point)
{
    // A press on the frame or the scroll bar stops a running drag scroll.
    if (m_nAutoScrollTimer)
        SetAutoScroll(0, kAutoScrollTimer, 0);
    Default();
}

void CColorEdit::OnLButtonDblClk(UINT flags, POINT point)
{
    m_bMultiClick = 1;
    m_bButtonDown = 1;
    HideCaret();
    if (HasCapture())
        ReleaseCapture();
    // The old selection's cells are repainted before it collapses at the click.
    if (SelEnd() > SelStart())
        InvalidateText(0);
    POINT pt = point;
    int at = PointToCaretPos(pt, 6);
    SelStart() = SelEnd() = at;
    // The cell under the pointer decides: a blank or tab there selects
    // nothing, even right behind a word.
    const unsigned char under = at < Len() ? Buf()[at] : 0;
    // A blank, tab or fill byte under the pointer selects nothing, and the handler returns with
    // the caret collapsed there.
    const bool onBlank = under == kBlank || under == kTab || under == kFillByte;
    // The word is read in the file's characters: a soft break cuts a row,
    // never a word. A word ending right at the pointer counts.
    PlainPos wordStart, wordEnd;
    const bool found = !onBlank && m_core.Plain().WordAround(
                                       m_core.PlainAt(at), [](uint8_t b) { return IsWordChar(b); }, true,
                                       &wordStart, &wordEnd);
    // Plain positions are mapped back to buffer offsets; the end maps to the offset behind the
    // word's last character.
    const int start = found ? m_core.OffsetAt(wordStart) : at;
    const int end = found ? m_core.OffsetBehind(wordEnd) : at;
    // An empty word leaves the selection collapsed and multi-click mode off.
    if (start == end) {
        m_bMultiClick = 0;
        ShowCaret();
        Default();
        return;
    }
    SelStart() = start;
    SelEnd() = end;
    // The word's start becomes the drag anchor, and the caret sits at its end.
    m_nClickOffset = start;
    CaretFromOffset(end);
    if (ColumnMode()) {
        int line = m_core.LineFromOffset(start);
        int col = start - m_core.GetLineStart(start);
        CTextRect& block = ColumnRect();
        block.left = col * m_nCharWidth;
        block.right = (col + end - start) * m_nCharWidth;
        block.top = block.bottom = line * m_nCharHeight;
    }
    RecomputeLines();
    InvalidateText(0);
    ShowCaret();
    NotifyParent();
    NotifyMouseSelect();
    if (Settings().autoCopy)
        Copy(0);
    Default();
}

BOOL CColorEdit::OnMouseWheel(UINT flags, short delta, POINT point)
{
    if (Lines() > m_core.m_nVisibleLines && delta != 0) {
        // Each 40 units of delta scroll one line, with the sign reversed: a notch of 120 scrolls 3
        // lines toward the top, and a delta smaller than 40 scrolls nothing.
        ScrollLines(-delta / 40, TRUE);
        // Without a shared scroll bar the window's own vertical bar is shown once the wheel
        // scrolls.
        if (!m_hSharedVScroll && (m_dwScrollStyle & WS_VSCROLL))
            ShowScrollBar(SB_VERT, TRUE);
        SetVScrollFromTop();
        NotifyParent();
    }
    return static_cast<BOOL>(Default());
}

// Alt with the arrow and page keys grows a column block from the caret.
bool CColorEdit::AltBlockKey(int key)
{
    const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
    // Only a selection within one line can start or grow a block.
    if (m_core.LineFromOffset(SelStart()) != m_core.LineFromOffset(SelEnd()))
        return false;
    // Vertical growth needs a non-empty selection unless a block already exists.
    if (horizontal ? SelEnd() < SelStart() : (SelEnd() == SelStart() && !ColumnMode()))
        return false;
    if (!ColumnMode()) {
        // The block starts at the caret's cell.
        CaretFromOffset(m_nCaretOffset);
        // The anchor is in document pixels, with the horizontal scroll and the top line added, so
        // it stays put while the view scrolls.
        m_ptAnchor.x = (m_nCaretColumn + HPos()) * m_nCharWidth;
        m_ptAnchor.y = (m_nCaretRow + m_core.m_nTopLine) * m_nCharHeight;
        ColumnRect().SetEmpty();
    }
    int column = m_nCaretColumn;
    int row = m_nCaretRow;
    CTextRect& block = ColumnRect();
    switch (key) {
    case VK_LEFT:
        column = std::max(0, column - 1);
        break;
    case VK_RIGHT:
        ++column;
        break;
    case VK_UP:
    case VK_PRIOR: {
        // Up moves one row; Page Up moves a window's worth, at least one.
        int by = key == VK_UP ? 1 : std::max<int>(1, m_core.m_nVisibleLines);
        // When the block is one row high and not at the document top, the anchor moves one row
        // down.
        if (block.top != 0 && block.top == block.bottom)
            m_ptAnchor.y += m_nCharHeight;
        // Page Up always scrolls; Up scrolls only when the block's top is within one row of the
        // first visible line. The row is first raised by the lines actually scrolled, then lowered
        // by the step: row 0 with top 10 becomes 1 after a one-line scroll, then 0.
        if (key == VK_PRIOR || block.top / m_nCharHeight <= static_cast<int>(m_core.m_nTopLine) + 1) {
            int before = m_core.m_nTopLine;
            ScrollLines(-by, TRUE);
            row += before - static_cast<int>(m_core.m_nTopLine);
            SetVScrollFromTop();
            NotifyParent();
        }
        row = std::max(0, row - by);
        break;
    }
    case VK_DOWN:
    case VK_NEXT: {
        int by = key == VK_DOWN ? 1 : std::max<int>(1, m_core.m_nVisibleLines);
        // Down scrolls when the block's bottom reaches the last visible row; the row is then
        // clamped to the text's last line.
        if (key == VK_NEXT ||
            block.bottom / m_nCharHeight >= static_cast<int>(m_core.m_nTopLine) + m_core.m_nVisibleLines - 1) {
            int before = m_core.m_nTopLine;
            ScrollLines(by, TRUE);
            row -= static_cast<int>(m_core.m_nTopLine) - before;
            SetVScrollFromTop();
            NotifyParent();
        }
        row = std::min(row + by, std::max(0, Lines() - 1 - static_cast<int>(m_core.m_nTopLine)));
        break;
    }
    default:
        return false;
    }
    // The new corner is tracked in window pixels, and the caret is placed at the tracked cell.
    TrackColumnBlock(column * m_nCharWidth, row * m_nCharHeight, 1);
    SetCaretPos(m_nCaretColumn * m_nCharWidth, m_nCaretRow * m_nCharHeight);
    SetColumnMode(1);
    InvalidateText(0);
    NotifyParent();
    return true;
}

// Alt combinations arrive as system keys; only the six block keys are acted on, after the visible
// rows are laid out.
void CColorEdit::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    LayOutShownRows();
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        HideCaret();
        AltBlockKey(static_cast<int>(key));
        ShowCaret();
        break;
    default:
        break;
    }
    Default();
}
