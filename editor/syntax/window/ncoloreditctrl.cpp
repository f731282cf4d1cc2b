// CNColorEditCtrl: creation, message map, recolouring, keys with
// auto-indent and bookmarks, focus bookkeeping, scroll tips, and the
// services on the control's own text.
#include "editor/syntax/window/ncoloreditctrl.h"

#include "editor/symbols/c_functions.h"
#include "editor/syntax/lexical.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/line_columns.h"
#include "editor/syntax/line_indent.h"
#include "editor/syntax/line_tools.h"
#include "editor/symbols/script_parsers.h"
#include "editor/syntax/syntax_colorizer.h"
#include "editor/syntax/text_tools.h"
#include "editor/syntax/undo_step.h"
#include "winui/clipboard.h"
#include "winui/gdi.h"
#include "winui/msgbox.h"

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <cstring>

// One neutral shell is built on the first call and the same object is returned to every caller
// afterwards.
CEditorShell& NeutralEditorShell()
{
    static CNeutralEditorShell neutral;
    return neutral;
}

// The editor's own messages, WM_PASTE, WM_INITMENUPOPUP and WM_SETCURSOR go through ON_MESSAGE
// handlers. The rest use the standard handler signatures.
BEGIN_MESSAGE_MAP(CNColorEditCtrl, CColorEdit)
    ON_MESSAGE(EDN_RECOLOUR, &CNColorEditCtrl::OnRecolour)
    ON_MESSAGE(EDM_TAKEFOCUS, &CNColorEditCtrl::OnTakeFocus)
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_INITMENUPOPUP, &CNColorEditCtrl::OnInitMenuPopup)
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_PASTE, &CNColorEditCtrl::OnPasteMessage)
    ON_MESSAGE(EDM_FINDREPLACE, &CNColorEditCtrl::OnFindRelay)
    ON_MESSAGE(WM_SETCURSOR, &CNColorEditCtrl::OnSetCursor)
END_MESSAGE_MAP()

CNColorEditCtrl::CNColorEditCtrl()
{
    // The control registers itself as the source of the base's settings.
    SetSettings(this);
}

CNColorEditCtrl::~CNColorEditCtrl()
{
    // The window is destroyed here, while this part of the object still exists, so its OnDestroy
    // handler still runs.
    if (m_hWnd)
        DestroyWindow();
    // The base outlives this part, which answers its settings.
    SetSettings(nullptr);
    // The menu bitmaps belong to the control and are deleted with it.
    for (HBITMAP bitmap : m_menuBitmaps)
        if (bitmap)
            DeleteObject(bitmap);
}

BOOL CNColorEditCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    m_hParentWnd = parent;
    // The tip window needs m_hWnd as its owner, so it is created only after the base window
    // exists.
    if (!CColorEdit::Create(nullptr, style, rect, parent, id))
        return FALSE;
    CreateToolTip();
    return TRUE;
}

void CNColorEditCtrl::OnDestroy()
{
    if (m_infoTip.m_hWnd)
        m_infoTip.DestroyWindow();
    // The handle is cleared so that RelayToolTip, which tests it, does nothing after destruction.
    if (m_hToolTip) {
        ::DestroyWindow(m_hToolTip);
        m_hToolTip = nullptr;
    }
    Default();
}

// ---------------------------------------------------------------------------
// Syntax template and colouring.

void CNColorEditCtrl::SetSyntaxTemplate(const SyntaxTemplatePtr& tmpl)
{
    *m_pTemplate = tmpl;
    InvalidateText(1);
}

void CNColorEditCtrl::ChooseDefaultTemplate()
{
    // The template is chosen from the shell's templates by the document's path.
    SetSyntaxTemplate(FindSyntaxTemplate(Shell().SyntaxTemplates(), Core().GetPathName().c_str()));
}

int CNColorEditCtrl::ColorizeRange(int start, int end)
{
    SyntaxTemplatePtr tmpl = GetSyntaxTemplate();
    // Colours the offsets start to end with the current template, using the control's lexer.
    return ::ColorizeRange(Core(), tmpl.get(), start, end, &Lex());
}

LRESULT CNColorEditCtrl::OnRecolour(WPARAM wParam, LPARAM)
{
    if (ColouringOn() && State().HasBuffers()) {
        SyntaxTemplatePtr tmpl = GetSyntaxTemplate();
        // Recolours from the last paint start and keeps the start returned for the next paint.
        m_nPaintStart = RecolourForPaint(Core(), tmpl.get(), true, m_nPaintStart, &Lex());
    }
    // A nonzero wParam also asks for a repaint. The status, bookmarks and refresh notice are
    // updated in every case.
    if (wParam)
        Invalidate(FALSE);
    CEditorShell& shell = Shell();
    // Status field 4 shows whether the control is read-only.
    shell.SetStatusText(4, (GetEditStyle() & ES_READONLY) ? "RO" : "RW");
    shell.RefreshBookmarks();
    shell.EditorRefreshed();
    return 1;
}

LRESULT CNColorEditCtrl::OnTakeFocus(WPARAM, LPARAM)
{
    SetFocus();
    Shell().RefreshBookmarks();
    return 0;
}

LRESULT CNColorEditCtrl::OnFindRelay(WPARAM wParam, LPARAM lParam)
{
    HWND frame = Shell().MainFrame();
    // Search requests go to the main frame. With no frame the result is 0.
    return frame ? ::SendMessageA(frame, EDM_FINDREPLACE, wParam, lParam) : 0;
}

LRESULT CNColorEditCtrl::OnPasteMessage(WPARAM, LPARAM)
{
    // Mode 0 is the ordinary paste, which also records the macro event.
    Paste(0);
    return 0;
}

// ---------------------------------------------------------------------------
// Keys.

void CNColorEditCtrl::OnChar(UINT c, UINT, UINT)
{
    // The control's own handling runs first, then the default window procedure.
    ProcessChar(static_cast<int>(c), GetKeyModifiers());
    Default();
}

void CNColorEditCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    ProcessKeyDown(static_cast<int>(key), GetKeyModifiers());
    Default();
}

// Brings caret, scroll bar and painting in line after a text change starting at fromOffset. A
// negative offset means the change position is unknown.
void CNColorEditCtrl::AfterEdit(int fromOffset)
{
    RecomputeLines();
    CaretFromOffset(SelStart());
    MakeColumnVisible(SelStart());
    // The goal column adds the horizontal scroll, so up and down aim at the same text column, not
    // the same screen column.
    m_nGoalColumn = m_nCaretColumn + HPos();
    if (m_dwScrollStyle & WS_VSCROLL)
        UpdateVScrollBar(Core().m_nVisibleLines < Core().RowCount());
    // Example: top offset 500. A change at 300 or an unknown change repaints everything. A change
    // at 800 repaints from the start of the display row holding 800.
    if (fromOffset < 0 || fromOffset <= Core().m_nTopOffset) {
        InvalidateText(1);
    } else {
        // Painting goes by display rows.
        m_nPaintStart = Core().RowStart(Core().RowAt(fromOffset));
        m_nPaintEnd = -1;
        Invalidate(FALSE);
    }
    NotifyParent();
}


// Every character is recorded for macros before any test, including those dropped next. Characters
// with Ctrl but without Alt are dropped, so Ctrl+Alt (as AltGr gives) still types.
void CNColorEditCtrl::ProcessChar(int c, int modifiers)
{
    Shell().RecordMacroEvent(c, modifiers, kMacroKey);
    if ((modifiers & KEYMOD_CTRL) && !(modifiers & KEYMOD_ALT))
        return;
    const SyntaxEditSettings settings = EditorSettings();
    CColorEditCore& core = Core();

    // Escape ends the over-selection state, any drag and any indent move before the base sees it.
    if (c == 27) {
        m_bOverSelection = 0;
        if (m_bDragging) {
            EndDrag();
            SetCursor(DragCursor(kCursorDefault));
        }
        if (m_bIndentMove) {
            m_bIndentMove = 0;
            // Capture is taken only when an indent move is pressed, so it is released only then.
            if (m_bIndentPressed)
                ReleaseCapture();
            m_bIndentPressed = false;
            DrawIndentGuide(true);
            HideSelection(0);
        }
        CColorEdit::ProcessChar(c, modifiers);
        return;
    }
    if (c == '\r' && settings.autoIndent && !ColumnMode() && !State().readOnly) {
        // The indent is measured before the base inserts the line break. InsertIndent then adds it
        // and returns a negative value when it changed nothing.
        const int indent = NewLineIndent(core);
        CColorEdit::ProcessChar(c, modifiers);
        const int from = InsertIndent(core, indent);
        if (from >= 0)
            AfterEdit(from);
        return;
    }
    if (c == '\t' && !ColumnMode() && (SelEnd() > SelStart() || (modifiers & KEYMOD_SHIFT))) {
        // Tab with a selection, or Shift+Tab, shifts the selected lines: -1 outward and 1 inward.
        // A result of -2 lets the Tab fall through to ordinary typing. Other negative results mean
        // handled without a change to repaint.
        const int from = ShiftSelectedLines(core, (modifiers & KEYMOD_SHIFT) ? -1 : 1);
        if (from != -2) {
            if (from >= 0)
                AfterEdit(from);
            return;
        }
    }
    // The brace is typed first, so the alignment finds it in the text.
    if (c == '}' && settings.autoIndent && !ColumnMode()) {
        CColorEdit::ProcessChar(c, modifiers);
        AlignClosingBrace();
        return;
    }
    CColorEdit::ProcessChar(c, modifiers);
}

// After a typed "}": the brace goes to the column of its "{" when that
// stands on an earlier line.
void CNColorEditCtrl::AlignClosingBrace()
{
    // A negative result means the brace did not move.
    const int from = ::AlignClosingBrace(Core());
    if (from >= 0)
        AfterEdit(from);
}

void CNColorEditCtrl::ProcessKeyDown(int key, int modifiers)
{
    Shell().RecordMacroEvent(key, modifiers, kMacroKeyDown);
    // Any key but Shift ends the over-selection state. Shift during a drag only refreshes the drag
    // cursor.
    if (key != VK_SHIFT)
        m_bOverSelection = 0;
    else if (m_bDragging)
        SetCursor(DragCursor(CursorKind()));
    // F12 toggles a bookmark on the caret's file line and does not reach ProcessKey.
    if (key == VK_F12) {
        const FileLine line = Core().FileLineAt(SelStart());
        CEditorShell& shell = Shell();
        if (shell.HasBookmark(line))
            shell.RemoveBookmark(line);
        else
            shell.AddBookmark(line, BookmarkName(line));
        NotifyParent();
        return;
    }
    ProcessKey(key, modifiers);
}

// "%s Line: %d": the title without its " *" mark, cut to its last 35
// characters behind "...", and the 1-based line.
std::string CNColorEditCtrl::BookmarkName(FileLine line)
{
    std::string title = Shell().DocumentTitle();
    if (title.size() >= 2 && title.compare(title.size() - 2, 2, " *") == 0)
        title.erase(title.size() - 2);
    if (title.size() > 35)
        title = "..." + title.substr(title.size() - 35);
    return title + " Line: " + std::to_string(line.Value() + 1);
}

// ---------------------------------------------------------------------------
// Focus bookkeeping for the position history.

void CNColorEditCtrl::OnSetFocus(HWND oldFocus)
{
    HideSelection(0);
    CColorEdit::OnSetFocus(oldFocus);
    Shell().EditorActivated();
}

void CNColorEditCtrl::OnKillFocus(HWND newFocus)
{
    CColorEdit::OnKillFocus(newFocus);
    CEditorShell& shell = Shell();
    // A position is recorded only when focus really leaves and the shell tracks positions. It
    // holds the top row, the caret's file line and the caret offset.
    if (newFocus != m_hWnd && shell.TracksPositions()) {
        shell.SetPendingPosition(Core().m_nTopLine, Core().FileLineAt(SelStart()), SelStart());
    }
}

// ---------------------------------------------------------------------------
// Scrolling with the thumb tip.

void CNColorEditCtrl::OnVScroll(UINT code, UINT pos, HWND bar)
{
    // The base scrolls first, so the top line read for the tip is already the new one.
    CColorEdit::OnVScroll(code, pos, bar);
    // The number of the line of the file at the top, as the status bar
    // counts lines.
    const FileLine top = Core().FileLineOfRow(DisplayRow(Core().m_nTopLine));
    m_infoTip.OnScroll(m_hWnd, code, SB_VERT, std::to_string(top.Value() + 1),
                       GetScrollBarCtrl(SB_VERT));
}

void CNColorEditCtrl::OnHScroll(UINT code, UINT pos, HWND bar)
{
    CColorEdit::OnHScroll(code, pos, bar);
    // The tip shows the 1-based horizontal scroll column.
    m_infoTip.OnScroll(m_hWnd, code, SB_HORZ, std::to_string(HPos() + 1), GetScrollBarCtrl(SB_HORZ));
}

// ---------------------------------------------------------------------------
// Mouse.

void CNColorEditCtrl::OnLButtonDown(UINT flags, POINT point)
{
    if (m_bIndentMove) {
        // The press point of the move, on whole cells.
        m_nPressX = m_nPointerX = point.x / std::max(1, m_nCharWidth) * m_nCharWidth;
        m_nPressSelStart = Core().PlainAt(SelStart()).Value();
        m_bIndentPressed = true;
        SetCapture();
        return;
    }
    // After a double click, the next click selects the caret's file line and the one after selects
    // everything. Any later click resets the count and acts as a normal click.
    if (m_nMultiClickTicks > 0) {
        ++m_nFurtherClicks;
        CColorEditCore& core = Core();
        if (m_nFurtherClicks == 1) {
            // The caret's whole line of the file, with its line break.
            const FileLine line = core.FileLineAt(SelStart());
            // The line's selection ends at the start of the next file line, or at the end of the
            // text for the last line.
            const int next = line.Value() + 1 < core.FileLineCount() ? core.FileLineStart(line + 1) : Len();
            SetSel(core.FileLineStart(line), next, false, true);
            RecomputeLines();
            NotifyParent();
            return;
        }
        if (m_nFurtherClicks == 2) {
            // Nothing follows select-all, so the timer stops at once.
            KillTimer(kMultiClickTimer);
            SetSel(0, Len(), false, true);
            RecomputeLines();
            NotifyParent();
            return;
        }
        m_nMultiClickTicks = 0;
        m_nFurtherClicks = 0;
    }
    // With extMovTxt, pressing on the selection starts a drag instead of moving the caret.
    if (EditorSettings().extMovTxt && m_bOverSelection && !m_bDragging) {
        StartDrag();
        return;
    }
    CColorEdit::OnLButtonDown(flags, point);
    ShowCaretPlace();
}

void CNColorEditCtrl::ShowCaretPlace()
{
    // Reports the caret's place and offset to the shell for display.
    Shell().ShowCaretPosition(Core().PlaceAt(SelStart()), SelStart());
}

void CNColorEditCtrl::OnLButtonUp(UINT flags, POINT point)
{
    if (m_bIndentMove && m_bIndentPressed) {
        ReleaseCapture();
        EndIndentMove();
    } else if (m_bDragging) {
        FinishDrag(flags, point);
    }
    // Split rows are notified before the base ends its own button handling.
    NotifySplitRows();
    CColorEdit::OnLButtonUp(flags, point);
}

void CNColorEditCtrl::OnLButtonDblClk(UINT flags, POINT point)
{
    // A double click opens the multi-click window only if none is running: the tick count starts
    // at 1 and a 300 ms timer runs.
    if (EditorSettings().multiClick && m_nMultiClickTicks == 0) {
        m_nMultiClickTicks = 1;
        m_nFurtherClicks = 0;
        SetTimer(kMultiClickTimer, 300);
    }
    CColorEdit::OnLButtonDblClk(flags, point);
}

void CNColorEditCtrl::OnTimer(UINT_PTR id)
{
    if (id == kMultiClickTimer) {
        // Further clicks count for three ticks after the double click.
        if (m_nMultiClickTicks >= 3 || m_nMultiClickTicks == 0) {
            m_nMultiClickTicks = 0;
            m_nFurtherClicks = 0;
            KillTimer(kMultiClickTimer);
        } else {
            ++m_nMultiClickTicks;
        }
        return;
    }
    if (id == kDragScrollTimer) {
        OnDragTimer();
        return;
    }
    CColorEdit::OnTimer(id);
}

// ---------------------------------------------------------------------------
// Indent move: selected lines shifted sideways with the mouse.

void CNColorEditCtrl::StartIndentMove()
{
    CColorEditCore& core = Core();
    // The lines move; the guide beside them spans their display rows.
    m_indentLines = core.SelectedFileLines();
    m_guideTop = core.FirstRowOf(m_indentLines.first);
    // The guide ends on the row before the next file line's first row. For the last line of the
    // file it ends on the last display row.
    m_guideBottom = m_indentLines.last.Value() + 1 < core.FileLineCount()
                        ? core.FirstRowOf(m_indentLines.last + 1) - 1
                        : DisplayRow(core.RowCount() - 1);
    m_nIndentColumn = ColumnAt(core, SelStart());
    // The pointer's x is the caret's layout column minus the horizontal scroll, in pixels. Column
    // 12, HPos 4 and width 8 give 64.
    m_nPressX = m_nPointerX = (core.LayoutColumn(SelStart()) - HPos()) * m_nCharWidth;
    m_bIndentPressed = false;
    m_bIndentMove = 1;
    // The highlight is hidden and painted away before the guide is drawn straight onto the client
    // DC.
    HideSelection(1);
    UpdateWindow();
    DrawIndentGuide(false);
}

// The guide: a 2-pixel green line from the first to the last selected line
// at the pointer, a 1-pixel blue line inside it.
void CNColorEditCtrl::DrawIndentGuide(bool erase)
{
    if (!m_hWnd)
        return;
    // The old guide is erased by invalidating its rect and painting at once, so no trace remains
    // when the new one is drawn.
    if (!IsRectEmpty(&m_rcGuide)) {
        InvalidateRect(&m_rcGuide, FALSE);
        SetRectEmpty(&m_rcGuide);
        UpdateWindow();
    }
    if (erase)
        return;
    const DisplayRow topRow(Core().m_nTopLine);
    // Rows are counted from the top row and clamped at 0. With guideTop 10, top 12 and height 16,
    // top is -32 and becomes 0.
    const int top = (m_guideTop - topRow) * m_nCharHeight;
    const int bottom = (m_guideBottom - topRow + 1) * m_nCharHeight;
    m_rcGuide = RECT{m_nPointerX, std::max(0, top), m_nPointerX + 2, std::max(0, bottom)};
    winui::CClientDC dc(m_hWnd);
    winui::FillSolidRect(dc, m_rcGuide, RGB(0, 160, 0));
    RECT inner{m_nPointerX, m_rcGuide.top, m_nPointerX + 1, m_rcGuide.bottom};
    winui::FillSolidRect(dc, inner, RGB(0, 0, 255));
}

void CNColorEditCtrl::EndIndentMove()
{
    m_bIndentMove = 0;
    m_bIndentPressed = false;
    DrawIndentGuide(true);
    CColorEditCore& core = Core();
    const int column = m_nIndentColumn;
    // The shift is in whole columns and cannot go left of column 0. A press at 64 and a pointer at
    // 40 with width 8 give -3. If the column is 2, that becomes -2.
    int shift = (m_nPointerX - m_nPressX) / std::max(1, m_nCharWidth);
    shift = std::max(shift, -column);
    // A right shift works at the caret column, and a left shift at the column shift cells before
    // it. A failed shift counts as 0 for restoring the selection.
    if (shift != 0 && !ShiftLinesAtColumn(core, shift > 0 ? column : column + shift, m_indentLines, shift, ' '))
        shift = 0;
    const int end = core.FileLineEnd(m_indentLines.last);
    // The new selection starts at the pressed plain position moved by the shift, clamped between 0
    // and the end of the last moved line.
    const int start = std::max(0, std::min(core.OffsetAt(PlainPos(m_nPressSelStart + shift)), end));
    HideSelection(0);
    SetSel(start, end, true, true);
    RecomputeLines();
    InvalidateText(1);
    NotifyParent();
}

// ---------------------------------------------------------------------------
// Clipboard with macro recording.

int CNColorEditCtrl::Copy(int append)
{
    // Copy and Cut record their command before acting, and Paste records after.
    Shell().RecordMacroEvent(append ? ID_EDIT_COPYAPPEND : ID_EDIT_COPY_CMD, 0, kMacroCommand);
    return CColorEdit::Copy(append);
}

void CNColorEditCtrl::Cut()
{
    Shell().RecordMacroEvent(ID_EDIT_CUT_CMD, 0, kMacroCommand);
    CColorEdit::Cut();
}

void CNColorEditCtrl::Paste(int mode)
{
    if (mode != 0) {
        // A column paste writes into every line it reaches.
        CSingleUndoStep step(Core());
        CColorEdit::Paste(mode);
    } else {
        CColorEdit::Paste(mode);
    }
    NotifyParent();
    Shell().RecordMacroEvent(ID_EDIT_PASTE_CMD, 0, kMacroCommand);
}

bool CNColorEditCtrl::GetClipboardText(std::string& text) const
{
    // On failure the text is emptied, so the caller never sees part of a read.
    text.clear();
    winui::CClipboard clip(m_hWnd);
    bool got = clip.IsOpen() && clip.GetText(text);
    if (!got)
        text.clear();
    return got;
}

void CNColorEditCtrl::SelectAllText()
{
    // The selection is set directly, so caret, scroll, colouring and status are each updated here
    // by hand.
    SelStart() = 0;
    SelEnd() = Len();
    SetColumnMode(0);
    Core().SetTopLine(0);
    SetScrollPos(SB_HORZ, 0, TRUE);
    SetVScrollFromTop();
    CaretFromOffset(0);
    RecomputeLines();
    InvalidateText(1);
    NotifyParent();
    Shell().ShowCaretPosition(FilePlace{}, 0);
}

void CNColorEditCtrl::SetTopLine(int line, int repaint)
{
    // The top line is clamped to the display rows. With 50 rows, 70 becomes 49 and -3 becomes 0.
    line = std::max(0, std::min(line, Core().RowCount() - 1));
    Core().SetTopLine(line);
    SetVScrollFromTop();
    PlaceCaret();
    if (repaint) {
        // A paint start of -1 together with a full invalidate repaints the whole view.
        m_nPaintStart = -1;
        Invalidate(TRUE);
    }
}

// ---------------------------------------------------------------------------
// Brace matching.

void CNColorEditCtrl::PrepareBraceGoto()
{
    ::PrepareBraceGoto(Core(), m_braceState, EditorSettings().supressComments != 0);
}

int CNColorEditCtrl::GoToMatchingBrace(int direction)
{
    int hit = ::GoToMatchingBrace(Core(), m_braceState, direction, EditorSettings().supressComments != 0,
                                  &Lex());
    // A failed search shows a message naming its direction and returns -1. On success the caret
    // follows the selection start that was set by the search.
    if (hit < 0) {
        if (direction > 0)
            winui::ShowMessageBox(m_hWnd, "No closing brace found", "Goto closing brace", MB_ICONINFORMATION);
        else
            winui::ShowMessageBox(m_hWnd, "No opening brace found", "Goto opening brace", MB_ICONINFORMATION);
        return -1;
    }
    CaretFromOffset(SelStart());
    RecomputeLines();
    EnsureCaretVisible();
    InvalidateText(0);
    return hit;
}

// ---------------------------------------------------------------------------
// Searches and lexical tests on the own text.

int CNColorEditCtrl::FindTextSkipComments(const char* text, int flags, int from, int to, bool select,
                                          bool skipComments)
{
    CLexComments comments(Core(), &Lex());
    // The comment finder is built in every case but passed only when comments are to be skipped.
    return ::FindTextSkipComments(Core(), text, flags, from, to, select, skipComments ? &comments : nullptr);
}

bool CNColorEditCtrl::IsInComment(int offset)
{
    return State().HasBuffers() && offset >= 0 && offset < Len() && TextInComment(Core(), offset, &Lex());
}

bool CNColorEditCtrl::IsInString(int offset) const
{
    return State().HasBuffers() && offset >= 0 && offset < Len() && TextInString(Core(), offset);
}

bool CNColorEditCtrl::IsPreprocessorLine(int offset) const
{
    // Unlike the comment and string tests, an offset equal to Len() is allowed here.
    return State().HasBuffers() && offset >= 0 && offset <= Len() && TextIsPreprocessorLine(Core(), offset);
}

int CNColorEditCtrl::CountBracketBalance(int from, int to, char bracket) const
{
    if (!State().HasBuffers())
        return 0;
    from = std::max(0, std::min(from, Len()));
    // From is clamped to the text. A negative to stays -1, and any other to is clamped between
    // from and Len(). With Len 100, from -5 and to 300 become 0 and 100.
    return TextBracketBalance(Core(), from, to < 0 ? -1 : std::min(std::max(to, from), Len()), bracket);
}

int CNColorEditCtrl::FindCommentOpen(int from, int to) const
{
    // A negative to means the end of the text.
    return State().HasBuffers() ? TextFindCommentOpen(Core(), from, to < 0 ? Len() : to) : -1;
}

int CNColorEditCtrl::FindCommentClose(int from, int to) const
{
    return State().HasBuffers() ? TextFindCommentClose(Core(), from, to < 0 ? Len() : to) : -1;
}

int CNColorEditCtrl::FindLastCommentOpen(int position, int lowerBound) const
{
    return State().HasBuffers() ? TextFindLastCommentOpen(Core(), position, lowerBound) : -1;
}

int CNColorEditCtrl::FindLastCommentClose(int position, int lowerBound) const
{
    return State().HasBuffers() ? TextFindLastCommentClose(Core(), position, lowerBound) : -1;
}

int CNColorEditCtrl::GetWordAtPoint(POINT point, int& start, std::string& word) const
{
    word.clear();
    int offset = -1;
    // Returns the word's length in file characters, or -1 when the point is off the text or not on
    // a word. start receives the display offset of the word's first character.
    if (!OffsetFromPoint(point, offset))
        return -1;
    // The character in the cell under the point, and the identifier around
    // it read in the file's characters: a soft break cuts a row, not a word.
    const CColorEditCore& core = Core();
    const PlainPos at = core.PlainOfCell(offset);
    if (at.Value() < 0)
        return -1;
    const CPlainText plain = core.Plain();
    PlainPos a, b;
    if (!plain.WordAround(at, [](uint8_t c) { return std::isalnum(c) != 0 || c == '_'; }, false, &a, &b))
        return -1;
    start = core.OffsetAt(a);
    word = plain.Slice(a, b);
    return b - a;
}

// ---------------------------------------------------------------------------
// Parsers on the own text.

// The parsers read the text's own characters (a copy without soft breaks
// and tab fill), as they read a file: the lines they file are the file's,
// and a name cut by a row break is one name.
namespace {
std::string PlainCopy(const CColorEditCore& core)
{
    const CPlainText plain = core.Plain();
    // Copies the whole text in file characters, from plain position 0 to the end.
    return plain.Slice(PlainPos(0), plain.End());
}
} // namespace

int CNColorEditCtrl::ParseCFunctions(CSymbolMap& map, DocumentId document, CSymbolMap* variables)
{
    const std::string text = PlainCopy(Core());
    return ::ParseCFunctions(text.c_str(), text.size(), map, document, Core().GetPathName(), variables);
}

bool CNColorEditCtrl::FindNextBlock(int& pos, int& blockEnd) const
{
    if (pos < 0)
        return false;
    const std::string text = PlainCopy(Core());
    // Display offsets go to plain positions for the parser, and its results come back as display
    // offsets.
    size_t p = static_cast<size_t>(Core().PlainAt(pos).Value()), end = 0;
    if (!::FindNextBlock(text.c_str(), text.size(), p, end))
        return false;
    pos = Core().OffsetAt(PlainPos(static_cast<int>(p)));
    blockEnd = Core().OffsetAt(PlainPos(static_cast<int>(end)));
    return true;
}

void CNColorEditCtrl::CollectCalls(std::vector<std::string>& names, int from, int to, bool multiple) const
{
    const std::string text = PlainCopy(Core());
    from = std::max(0, std::min(from, Len()));
    // Both bounds are clamped to the text, with to not before from.
    to = std::max(from, std::min(to, Len()));
    CTextLex own;
    ::CollectCalls(text.c_str(), static_cast<size_t>(Core().PlainAt(from).Value()),
                   static_cast<size_t>(Core().PlainAt(to).Value()), multiple, names,
                   LexFor(Core(), nullptr, own).Runs(Core()));
}

int CNColorEditCtrl::ParsePerlSubs(CSymbolMap& map, DocumentId document)
{
    const std::string text = PlainCopy(Core());
    return ::ParsePerlSubs(text.c_str(), text.size(), map, document, Core().GetPathName());
}

int CNColorEditCtrl::ParseVerilogBlocks(CSymbolMap& map, DocumentId document, const char* begin, const char* end)
{
    const std::string text = PlainCopy(Core());
    return ::ParseVerilogBlocks(text.c_str(), text.size(), map, document, Core().GetPathName(), begin, end);
}

void CNColorEditCtrl::ParseVerilogNamedBlocks(const CSymbolInfo& module, std::vector<CSymbolInfo>& list) const
{
    const std::string text = PlainCopy(Core());
    ::ParseVerilogNamedBlocks(text.c_str(), text.size(), module, list);
}

void CNColorEditCtrl::ParseVerilogAssigns(const CSymbolInfo& module, std::vector<CSymbolInfo>& list) const
{
    const std::string text = PlainCopy(Core());
    ::ParseVerilogAssigns(text.c_str(), text.size(), module, list);
}

void CNColorEditCtrl::ParseVerilogPorts(const CSymbolInfo& module, std::vector<CSymbolInfo>& list, int kind) const
{
    const std::string text = PlainCopy(Core());
    ::ParseVerilogPorts(text.c_str(), text.size(), module, list, kind);
}

// ---------------------------------------------------------------------------
// Line, column and case tools.

namespace {

// Runs a line tool of the syntax core and repaints from where it changed.
template <class Tool>
void RunLineTool(CNColorEditCtrl& ctrl, Tool tool, void (CNColorEditCtrl::*after)(int))
{
    // The tool returns the offset of its first change, or a negative value when nothing changed,
    // which skips the callback.
    const int from = tool();
    if (from >= 0)
        (ctrl.*after)(from);
}

} // namespace

void CNColorEditCtrl::DeleteLine()
{
    Shell().RecordMacroEvent(ID_EDIT_DELETELINE, 0, kMacroCommand);
    // Of these line tools, only DeleteLine records a macro event.
    RunLineTool(*this, [this] { return ::DeleteLine(Core()); }, &CNColorEditCtrl::RepaintFrom);
}

void CNColorEditCtrl::DeleteToLineEnd()
{
    RunLineTool(*this, [this] { return ::DeleteToLineEnd(Core()); }, &CNColorEditCtrl::RepaintFrom);
}

void CNColorEditCtrl::ColumnInsertBlank()
{
    RunLineTool(*this, [this] { return ::ColumnInsertBlank(Core()); }, &CNColorEditCtrl::RepaintFrom);
}

void CNColorEditCtrl::ColumnDeleteBlank()
{
    RunLineTool(*this, [this] { return ::ColumnDeleteBlank(Core()); }, &CNColorEditCtrl::RepaintFrom);
}

void CNColorEditCtrl::IndentLinesByBlank()
{
    RunLineTool(*this, [this] { return ::IndentLinesByBlank(Core()); }, &CNColorEditCtrl::RepaintFrom);
}

void CNColorEditCtrl::UnindentLinesByBlank()
{
    RunLineTool(*this, [this] { return ::UnindentLinesByBlank(Core()); }, &CNColorEditCtrl::RepaintFrom);
}

void CNColorEditCtrl::ConvertColumnCase(int mode)
{
    // A column block is a rectangle of display rows.
    const CTextRect& block = ColumnRect();
    // The pixel rectangle becomes cells and rows. With cells 8x16, left 16 and right 80 give
    // columns 2 and 10, and top 32 and bottom 96 give rows 2 to 5. The last row is never before
    // the first.
    const int left = block.left / std::max(1, m_nCharWidth);
    const int right = block.right / std::max(1, m_nCharWidth);
    const DisplayRow first(block.top / std::max(1, m_nCharHeight));
    const DisplayRow last(std::max(first.Value(), block.bottom / std::max(1, m_nCharHeight) - 1));
    RunLineTool(*this, [&] { return ::ConvertColumnCase(Core(), first, last, left, right, mode); },
                &CNColorEditCtrl::RepaintFrom);
}

void CNColorEditCtrl::DeleteTrailingSpaces(FileLineRange lines)
{
    Shell().SetStatusText(0, "Delete apces at line end...");
    const int top = Core().m_nTopLine;
    if (::DeleteTrailingSpaces(Core(), lines) > 0) {
        // Deleting can shorten the text, so the old top row is clamped. A top of 90 with 80 rows
        // left becomes 79. AfterEdit(-1) then repaints everything.
        Core().SetTopLine(std::min(top, Core().RowCount() - 1));
        AfterEdit(-1);
    }
    // The status text is cleared whether or not anything was deleted.
    Shell().SetStatusText(0, "");
}

void CNColorEditCtrl::DeleteLeadingSpaces(FileLineRange lines, int keepCommentBlanks)
{
    Shell().SetStatusText(0, "Delete spaces at line start...");
    const int top = Core().m_nTopLine;
    if (::DeleteLeadingSpaces(Core(), lines, keepCommentBlanks != 0) > 0) {
        Core().SetTopLine(std::min(top, Core().RowCount() - 1));
        AfterEdit(-1);
    }
    Shell().SetStatusText(0, "");
}

void CNColorEditCtrl::DeleteEmptyLines(FileLineRange lines)
{
    const int top = Core().m_nTopLine;
    if (::DeleteEmptyLines(Core(), lines) > 0) {
        Core().SetTopLine(std::min(top, Core().RowCount() - 1));
        AfterEdit(-1);
    }
}

int CNColorEditCtrl::CountLinesOfCode() const
{
    return ::CountLinesOfCode(Core());
}

bool CNColorEditCtrl::ReadTextFile(const char* path, std::string& text)
{
    // A null path gives false without reading.
    return path && ::ReadTextFile(path, text);
}

int CNColorEditCtrl::MatchLetterCase(std::string& text, const std::string& model)
{
    return ::MatchLetterCase(text, model);
}

bool CNColorEditCtrl::IsAllUpper(const std::string& text)
{
    return ::IsAllUpper(text);
}

bool CNColorEditCtrl::IsAllLower(const std::string& text)
{
    return ::IsAllLower(text);
}

int CNColorEditCtrl::ClassifyNumber(const std::string& text)
{
    return ::ClassifyNumber(text);
}

void CNColorEditCtrl::IndentTextLines(std::string& text, int count) const
{
    ::IndentTextLines(text, count);
}

// ---------------------------------------------------------------------------
// Files.

void CNColorEditCtrl::LoadProgress(int64_t bytesRead, int64_t total, int lines)
{
    CEditorShell& shell = Shell();
    // The percentage is computed in 64 bits. 2500 of 10000 bytes give 25, and a zero total gives
    // 0.
    shell.SetProgress(total > 0 ? static_cast<int>(bytesRead * 100 / total) : 0);
    shell.SetStatusText(2, std::to_string(lines));
}

int CNColorEditCtrl::SaveLineWrapSetting()
{
    return Shell().SaveLineWrap() ? 1 : 0;
}

int CNColorEditCtrl::LoadFile(const char* path)
{
    return ReadFile(path, false);
}

int CNColorEditCtrl::ReadFile(const char* path, bool again)
{
    // An empty path falls back to the document's own path. With neither, nothing is loaded and 0
    // is returned.
    const std::string file = path && *path ? std::string(path) : Core().GetPathName();
    if (file.empty())
        return 0;
    // The size tells whether there is anything to show progress for.
    long long size = 0;
    // The size stays 0 when the file cannot be opened or sought, and then no progress is shown.
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        if (std::fseek(f, 0, SEEK_END) == 0)
            size = std::ftell(f);
        std::fclose(f);
    }
    CEditorShell& shell = Shell();
    // The wait cursor covers the whole load, and the previous cursor is put back at the end.
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const bool progress = size > 0;
    if (progress) {
        shell.SetProgress(0);
        shell.SetStatusText(0, "Load and Reformatting...");
    }
    // A document reads its file itself; every window of it hears so.
    // The file's line ends are the ones it is saved with.
    int loaded = 0;
    // With a document, it reloads or loads the file itself. Otherwise the core loads it, and after
    // a reload the undo history is emptied.
    if (CTextDocument* doc = Core().Document())
        loaded = again ? doc->ReloadFromDisk(this) : doc->LoadFile(path, this);
    else if ((loaded = Core().LoadFile(path && *path ? path : nullptr, true)) != 0 && again)
        Core().EmptyUndoBuffer();
    if (progress) {
        shell.SetProgress(0);
        shell.SetStatusText(0, "");
    }
    SetCursor(old);
    return loaded;
}

void CNColorEditCtrl::TextLoaded()
{
    // After a load the view starts at the top. Only the first page is coloured at once, and the
    // window parts are updated only when the window exists.
    CColorEdit::TextLoaded();
    Core().SetTopLine(0);
    if (ColouringOn())
        ColorizeRange(0, Core().GetPageEndOffset());
    if (m_hWnd) {
        CaretFromOffset(0);
        RecomputeLines();
        if (m_dwScrollStyle & WS_VSCROLL)
            UpdateVScrollBar(Core().m_nVisibleLines < Core().RowCount());
        SetVScrollFromTop();
        InvalidateText(1);
    }
}
