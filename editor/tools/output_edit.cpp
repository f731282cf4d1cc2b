/*
 * Holds the output bar's text panes. CScrollColorEdit gives a colour edit a horizontal scroll bar
 * that is a sibling window in the parent, which the owner places and shows together with the pane.
 * COutputEdit keeps its text read-only and lifts that only around each programmatic change:
 * appended tool output, a loaded redirect file, set or appended lines. A double click parses the
 * clicked line according to the pane's kind and asks the shell to show the named file place. The
 * context menu's commands come back through OnCommand, and the pane forwards the window-level ones
 * to its parent bar or the main window.
 */
#include "editor/tools/output_edit.h"

#include "editor/tools/diag_parse.h"
#include "editor/tools/diag_target.h"
#include "editor/tools/tool_profile.h"
#include "editor/tools/tool_runner.h"
#include "editor/tools/tool_shell.h"

#include "editor/editctl/color_table.h"

#include <algorithm>
#include <string_view>

// <commdlg.h> maps FindText to FindTextA; the text core's member keeps its name.
#ifdef FindText
#undef FindText
#endif

BOOL CScrollColorEdit::Create(const char* windowName, DWORD style, const RECT& rect, HWND parent,
                              UINT id)
{
    // The pane starts from the given colour table, or the built-in one when none is given. Entry 0
    // is then replaced by the pane's text colour.
    const uint32_t* start = m_pStartColors ? m_pStartColors->entries : kDefaultColorTable;
    std::copy(start, start + kColorTableSize, m_colorTable);
    m_colorTable[0] = m_crPaneText;
    Core().m_pColorTable = m_colorTable;
    // The scroll bar is created as a child of the parent, not of the pane, with child id 7. It is
    // shown only when the style asks for a horizontal scroll bar.
    m_hScrollBar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 1, 1,
                                   parent, reinterpret_cast<HMENU>(7), GetModuleHandleA(nullptr),
                                   nullptr);
    if (m_hScrollBar) {
        if (style & WS_HSCROLL) {
            ::SetScrollRange(m_hScrollBar, SB_CTL, 0, 0x7FFF, FALSE);
            ::ShowWindow(m_hScrollBar, (style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
        } else {
            ::ShowWindow(m_hScrollBar, SW_HIDE);
        }
    }
    // The sibling scroll bar is registered before the base Create, so the edit is made with it
    // already in place.
    SetSharedScrollBars(m_hScrollBar, nullptr);
    if (!CColorEdit::Create(windowName, style, rect, parent, id))
        return FALSE;
    m_crWindow = m_crPaneBack;
    Core().m_crBackground = m_crPaneBack;
    ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    return TRUE;
}

HWND CScrollColorEdit::GetScrollBarCtrl(int bar) const
{
    // Scroll code that asks for the horizontal bar gets the sibling. Other bars fall back to the
    // base class.
    if (bar == SB_HORZ && m_hScrollBar)
        return m_hScrollBar;
    return CColorEdit::GetScrollBarCtrl(bar);
}

void CScrollColorEdit::PlaceScrollBar(int indent)
{
    if (!m_hWnd || !m_hScrollBar)
        return;
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    ::MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&r), 2);
    int right = r.right;
    if (GetStyle() & WS_VSCROLL)
        right -= GetSystemMetrics(SM_CXVSCROLL);
    // The bar spans from the pane's left edge plus indent to its right edge, minus a vertical
    // scroll bar when one is present. For a pane from 2 to 598 with a 252 indent and a 17-pixel
    // vertical bar, it is 327 wide at x = 254. The width clamps to 0.
    int left = r.left + indent;
    ::MoveWindow(m_hScrollBar, left, r.bottom, right > left ? right - left : 0,
                 GetSystemMetrics(SM_CYHSCROLL), TRUE);
}

void CScrollColorEdit::ShowPane(bool show)
{
    ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
    if (m_hScrollBar)
        ::ShowWindow(m_hScrollBar, show ? SW_SHOW : SW_HIDE);
}

void COutputEdit::SetShell(CToolShell* shell)
{
    m_pShell = shell;
    SetSettings(shell);
}

BEGIN_MESSAGE_MAP(COutputEdit, CColorEdit)
    ON_MESSAGE(WM_TOOL_OUTPUT, &COutputEdit::OnAppendOutput)
    ON_MESSAGE(WM_TOOL_LOADREDIRECT, &COutputEdit::OnLoadRedirectFile)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Paths starting with a slash or backslash, or with a colon second ("C:..."), count as not
// relative. "src\a.c" counts as relative, and an empty path does not.
bool IsRelative(const std::string& path)
{
    if (path.empty())
        return false;
    if (path[0] == '\\' || path[0] == '/')
        return false;
    return !(path.size() > 1 && path[1] == ':');
}

} // namespace

BOOL COutputEdit::Create(const char* windowName, DWORD style, const RECT& rect, HWND parent,
                         UINT id)
{
    // The text buffers are allocated before the window is created.
    Core().AllocBuffers(0x10000);
    if (!CScrollColorEdit::Create(windowName, style, rect, parent, id))
        return FALSE;
    SetReadOnly(1);
    return TRUE;
}

void COutputEdit::SetPaneText(const char* text)
{
    SetReadOnly(0);
    // A null text clears the pane.
    Core().SetText(text ? text : "");
    SetReadOnly(1);
    InvalidateText(1);
}

std::string COutputEdit::GetPaneText() const
{
    // The pane's own characters: a line cut for its length is one line.
    const CPlainText plain = Core().Plain();
    return plain.Slice(PlainPos(0), plain.End());
}

void COutputEdit::AppendLine(const std::string& text, int attr)
{
    SetReadOnly(0);
    // Text longer than kAppendLineCut characters is cut before it is appended.
    Core().AppendLineString(text.substr(0, kAppendLineCut), attr, true, false);
    SetReadOnly(1);
}

LRESULT COutputEdit::OnAppendOutput(WPARAM, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    if (!text)
        return 0;
    // The caret is moved to the end first, so each chunk is appended whatever the user has
    // selected.
    int end = GetTextLength();
    SetSel(end, end, false, false);
    SetReadOnly(0);
    Core().ReplaceSel(text, false, true);
    SetReadOnly(1);
    // The output arrives while the user may type in a document: the pane
    // shows it without taking the keyboard.
    end = GetTextLength();
    SetSel(end, end, true, true);
    return 0;
}

LRESULT COutputEdit::OnLoadRedirectFile(WPARAM, LPARAM)
{
    SetReadOnly(0);
    Core().LoadFile(CToolRunner::RedirectFilePath().c_str());
    SetReadOnly(1);
    // The vertical scroll bar is shown only when the loaded file has more lines than fit.
    UpdateVScrollBar(Core().m_nVisibleLines < GetLineCount());
    SetFocus();
    int end = GetTextLength();
    SetSel(end, end, true, true);
    InvalidateText(1);
    // -1 marks the next-message search as unstarted. The context menu turns it into 0.
    m_nNextMessage = -1;
    return 0;
}

void COutputEdit::OnChar(UINT c, UINT repeat, UINT flags)
{
    // Keys go to the running tool only; the pane's text never changes.
    if (m_pRunner && m_pRunner->IsRunning() && c < 128)
        m_pRunner->SendKey(static_cast<unsigned char>(c));
}

void COutputEdit::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Ctrl+C, Ctrl+X and Ctrl+Insert all copy the selection. Nothing is cut from the read-only
    // text.
    if (ctrl && (key == 'C' || key == 'X' || key == VK_INSERT)) {
        Copy(0);
        return;
    }
    CColorEdit::OnKeyDown(key, repeat, flags);
}

void COutputEdit::OnLButtonDown(UINT flags, POINT point)
{
    SetFocus();
    CColorEdit::OnLButtonDown(flags, point);
}

void COutputEdit::OnLButtonDblClk(UINT flags, POINT point)
{
    // Only the line matters: the one under the point, whatever the column.
    int row = point.y < 0 ? 0 : point.y / GetCharSize().cy;
    GoToLineSource(Core().RowStart(DisplayRow(GetTopLine() + row)));
}

BOOL COutputEdit::PreTranslateMessage(MSG* msg)
{
    // The frame's accelerators must not take the pane's keys.
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SETFOCUS) {
        // Key, character and focus messages are dispatched here directly and reported as handled.
        TranslateMessage(msg);
        DispatchMessageA(msg);
        return TRUE;
    }
    return FALSE;
}

bool COutputEdit::FindTargetDocument(const std::string& file, int lookup, DocumentId& document, std::string& path)
{
    auto how = static_cast<diag::Lookup>(lookup);
    if (how == diag::Lookup::kActive) {
        // kActive uses only the active document. The file name in the line is ignored, and the
        // call fails when no document is active.
        document = m_pShell->ActiveDocument();
        return static_cast<bool>(document);
    }
    path = file;
    if (IsRelative(path) && !m_strBaseDir.empty())
        path = m_strBaseDir + "\\" + path;
    const std::vector<CToolShell::Document> docs = m_pShell->Documents();
    std::vector<std::string> paths;
    for (const CToolShell::Document& d : docs)
        paths.push_back(d.path);
    // A full-path lookup also matches documents by the path's short name.
    const int found = how == diag::Lookup::kByFullPath
                          ? diag::FindDocument(path, paths, true, ShortenPathName(path))
                          : diag::FindDocument(path, paths, false);
    if (found >= 0) {
        document = docs[static_cast<size_t>(found)].id;
        // When the document is open, the path is cleared so that only the document identifies the
        // target.
        path.clear();
        return true;
    }
    // When no document matches, the path is kept and true is returned, except for kByNameNoOpen,
    // which gives up.
    return how != diag::Lookup::kByNameNoOpen;
}

void COutputEdit::GoToLineSource(int offset)
{
    if (GetTextLength() == 0)
        return;
    // The whole clicked line is selected.
    const FileLine clicked = Core().FileLineAt(offset);
    int lineStart = Core().FileLineStart(clicked);
    int lineEnd = Core().FileLineEnd(clicked);
    SetSel(lineStart, lineEnd, false, true);
    // Without a shell, or on an empty line, the click only selects.
    if (!m_pShell || lineEnd == lineStart)
        return;

    // The lines are read in the pane's own characters (a line cut for its
    // length reads whole), the clicked one from its plain start.
    const std::string plain = GetPaneText();
    const std::string_view text(plain);
    // The plain start of the clicked line is its offset in the pane's full text.
    const int plainStart = Core().PlainAt(lineStart).Value();
    diag::Target target;
    // Output lines are parsed in the format of the current tool. Search-result and tag lines are
    // parsed on their own, and search results also use the length of the searched text.
    if (m_nKind == kPaneOutput) {
        target = diag::ParseOutputLine(diag::FormatFromName(m_pShell->CurrentToolFormat()), text,
                                       plainStart);
    } else if (m_nKind == kPaneSearchResults || m_nKind == kPaneTags) {
        target = diag::ParseResultLine(diag::LineAt(text, plainStart), m_nKind == kPaneSearchResults,
                                       static_cast<int>(m_strSearchText.size()));
    } else {
        return;
    }
    if (target.action == diag::Action::kFocusPane) {
        SetFocus();
        return;
    }
    if (target.action != diag::Action::kJump)
        return;
    DocumentId document;
    std::string path;
    if (!FindTargetDocument(target.file, static_cast<int>(target.lookup), document, path))
        return;
    // The numbers a line names count lines and columns of the file; a line
    // 0 goes to the first line.
    const FilePlace place{FileLine(std::max(target.line, 1) - 1), target.column};
    m_pShell->ShowPlace(document, path, place, target.length);
}

void COutputEdit::FindNextMessage(const char* word)
{
    const int flags = kFindForward | kFindWholeWord; // case ignored
    int from = m_nNextMessage < 0 ? 0 : m_nNextMessage;
    // The search is forward, whole-word and case-ignoring from the stored point. When no hit lies
    // ahead, it wraps to the start.
    int hit = Core().FindText(word, flags, from, -1, true);
    if (hit < 0)
        hit = Core().FindText(word, flags, 0, -1, true);
    // The next search starts one past the hit, so a hit at 120 makes the next one begin at 121.
    // With no hit at all it restarts from 0.
    m_nNextMessage = hit < 0 ? 0 : hit + 1;
}

void COutputEdit::OnRButtonDown(UINT flags, POINT point)
{
    HMENU menu = CreatePopupMenu();
    // Only the Output pane offers Next Error and Next Warning.
    if (m_nKind == kPaneOutput) {
        AppendMenuA(menu, MF_STRING, ID_OUTPUT_NEXT_ERROR, "Next Error");
        AppendMenuA(menu, MF_STRING, ID_OUTPUT_NEXT_WARNING, "Next Warning");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        if (m_nNextMessage == -1)
            m_nNextMessage = 0;
    }
    int start = 0, end = 0;
    GetSel(start, end);
    AppendMenuA(menu, MF_STRING, ID_OUTPUT_CLEAR, "Clear");
    // Copy is greyed when the selection is empty.
    AppendMenuA(menu, MF_STRING | (start == end ? MF_GRAYED : 0), ID_OUTPUT_COPY, "Copy");
    AppendMenuA(menu, MF_STRING, ID_OUTPUT_COPY_ALL, "Copy All");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, ID_OUTPUT_FLOAT, "Float Window");
    AppendMenuA(menu, MF_STRING, ID_OUTPUT_DOCK, "Dock Window");
    AppendMenuA(menu, MF_STRING, ID_OUTPUT_CLOSE, "Close");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, ID_OUTPUT_FONT, "Font...");
    POINT screen = point;
    ClientToScreen(m_hWnd, &screen);
    // TrackPopupMenu sends the chosen item to this pane as a WM_COMMAND with lParam 0, which
    // OnCommand handles.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
    CColorEdit::OnRButtonDown(flags, point);
}

bool COutputEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Control notifications go straight to the base class.
    if (lParam != 0)
        return CColorEdit::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case ID_OUTPUT_NEXT_ERROR: FindNextMessage("ERROR"); return true;
    case ID_OUTPUT_NEXT_WARNING: FindNextMessage("WARNING"); return true;
    case ID_OUTPUT_COPY: Copy(0); return true;
    case ID_OUTPUT_COPY_APPEND: Copy(1); return true;
    case ID_OUTPUT_COPY_ALL:
        // The selection from 0 to -1 covers the whole text.
        SetSel(0, -1, false, true);
        Copy(0);
        return true;
    case ID_OUTPUT_CLEAR:
        // While a tool is running, the pane keeps its kind and only its text is cleared.
        if (!(m_pRunner && m_pRunner->IsRunning()))
            m_nKind = kPaneNone;
        SetPaneText(nullptr);
        return true;
    case ID_OUTPUT_FIND:
        // The editor's find belongs to the main window.
        ::SendMessageA(GetAncestor(m_hWnd, GA_ROOT), WM_COMMAND, wParam, 0);
        return true;
    case ID_OUTPUT_FLOAT:
    case ID_OUTPUT_DOCK:
    case ID_OUTPUT_CLOSE:
    case ID_OUTPUT_FONT:
        // The bar that holds the pane floats, docks or hides itself, and
        // gives all its panes the chosen font.
        ::SendMessageA(GetParent(), WM_COMMAND, wParam, 0);
        return true;
    }
    return CColorEdit::OnCommand(wParam, lParam);
}
