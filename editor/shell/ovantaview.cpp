#include "editor/shell/ovantaview.h"

#include "editor/editctl/color_table.h"

#include "editor/shell/bookmark_index.h"
#include "editor/shell/document_events.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"
#include "editor/shell/status_sink.h"
#include "editor/shell/view_hints.h"
#include "editor/shell/view_lines.h"

#include "editor/editctl/color_table.h"

#include "editor/syntax/c_formatter.h"

#include "winui/msgbox.h"
#include "winui/splitter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>


BEGIN_MESSAGE_MAP(COvantaView, winui::CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_GOTO_LINE, &COvantaView::OnGotoLine)
    ON_MESSAGE(WM_DELETE_TRAILING, &COvantaView::OnDeleteTrailing)
    ON_MESSAGE(WM_DELETE_LEADING, &COvantaView::OnDeleteLeading)
    ON_MESSAGE(WM_DELETE_EMPTY_LINES, &COvantaView::OnDeleteEmptyLines)
    ON_MESSAGE(WM_REFORMAT_C, &COvantaView::OnReformatC)
    ON_MESSAGE(EDN_CARETMOVED, &COvantaView::OnCaretMoved)
    ON_COMMAND(ID_DELETE_LINE, &COvantaView::OnDeleteLine)
    ON_COMMAND(ID_INDENT_BLOCK, &COvantaView::OnIndentBlock)
    ON_COMMAND(ID_UNINDENT_BLOCK, &COvantaView::OnUnindentBlock)
    ON_COMMAND(ID_INDENT_RANGE, &COvantaView::OnIndentRange)
    ON_COMMAND(ID_UNINDENT_RANGE, &COvantaView::OnUnindentRange)
    ON_COMMAND(ID_EDIT_UNDO, &COvantaView::OnEditUndo)
    ON_COMMAND(ID_EDIT_CUT, &COvantaView::OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, &COvantaView::OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, &COvantaView::OnEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, &COvantaView::OnEditSelectAll)
    ON_COMMAND(ID_TAB_SETTINGS, &COvantaView::OnTabSettings)
    ON_COMMAND(ID_FILE_PRINT, &COvantaView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &COvantaView::OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &COvantaView::OnFilePrintPreview)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_SETCURSOR, &COvantaView::OnSetCursorMsg)
    CHAIN_MSG_MAP_MEMBER(m_textCommands)
END_MESSAGE_MAP()

COvantaView::COvantaView(const DocumentServices& services) : services_(services)
{
    m_wndEdit.SetShell(&m_shell);
    // The program's colours, which the colour dialogs change for every view.
    m_wndEdit.Core().m_pColorTable = services_.colors.entries;
}

HWND COvantaView::Owner() const
{
    return services_.frame.window.FrameWindow();
}

COvantaDoc* COvantaView::GetOvantaDoc() const
{
    return dynamic_cast<COvantaDoc*>(GetDocument());
}

BOOL COvantaView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return TRUE;
}

int COvantaView::OnCreate(LPCREATESTRUCTA)
{
    // The control exists from the view's creation on, so that the document
    // can load its file into it; it works on the document's storage.
    COvantaDoc* doc = GetOvantaDoc();
    if (doc) {
        m_wndEdit.Core().AttachDocument(&doc->Text());
        m_wndEdit.ShareSyntaxTemplate(doc->Template());
        // After the control: the margin is drawn from the text it laid out.
        doc->Text().AddWatcher(this);
    }
    HWND hbar = winui::SplitterScrollBar(m_hWnd, SB_HORZ);
    DWORD style = COvantaEditCtrl::kStyle | WS_VSCROLL | (hbar ? 0 : WS_HSCROLL);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (!m_wndEdit.Create(style, rc, m_hWnd, COvantaEditCtrl::kId))
        return -1;
    if (hbar)
        m_wndEdit.SetSharedScrollBars(hbar, nullptr);
    m_wndEdit.Core().SetBackgroundColor(BackColorOption(services_.options));
    return 0;
}

void COvantaView::OnDestroy()
{
    COvantaDoc* doc = GetOvantaDoc();
    // The document's bookmarks are the document's: they go with its last
    // window, which also leaves its place for the recent list.
    if (doc && doc->GetViews().size() == 1) {
        services_.frame.bookmarks.RemoveBookmarksOf(doc->Id());
        doc->StoreRecentPosition(this);
    }
    // The control goes before the view leaves the document, and lets go of
    // the document's storage, which the document frees after its views.
    if (doc)
        doc->Text().RemoveWatcher(this);
    if (m_wndEdit.m_hWnd)
        m_wndEdit.DestroyWindow();
    m_wndEdit.Core().AttachDocument(nullptr);
    m_wndEdit.ShareSyntaxTemplate(nullptr);
}

void COvantaView::OnInitialUpdate()
{
    COvantaDoc* doc = GetOvantaDoc();
    if (doc) {
        if (!doc->GetPathName().empty()) {
            DWORD attributes = GetFileAttributesA(doc->GetPathName().c_str());
            m_wndEdit.SetReadOnly(attributes != INVALID_FILE_ATTRIBUTES &&
                                  (attributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0);
        }
        m_wndEdit.Core().SetTabWidth(services_.options.tabWidth);
        m_wndEdit.Core().SetTabDisplay(services_.options.showTabs);
        if (HFONT font = services_.frame.window.EditFont())
            m_wndEdit.SetEditFont(font, FALSE);
        HDC dc = ::GetDC(m_hWnd);
        SIZE digit{0, 0};
        GetTextExtentPoint32A(dc, "0", 1, &digit);
        ::ReleaseDC(m_hWnd, dc);
        m_nDigitWidth = digit.cx;
        m_bDigitWidthSet = 1;
        int caret = doc->State().selStart;
        m_wndEdit.SetSel(caret, caret, true, false);
        // A further view of the document (a split pane, "New Window") finds
        // the template and the colours that the text already has.
        if (doc->FirstView() == this || !m_wndEdit.GetSyntaxTemplate()) {
            m_wndEdit.ChooseDefaultTemplate();
            Recolour();
        }
        services_.registry.UpdateDocumentTitles(doc);
    }
    CreateMarginBox();
    LayoutEditor();
    m_wndEdit.UpdateVScrollBar(1);
    m_wndEdit.InvalidateText(1);
}

void COvantaView::Recolour()
{
    // The whole text, so that a block comment far above the page colours
    // the page right.
    const int length = m_wndEdit.GetTextLength();
    if (!m_wndEdit.ColouringOn()) {
        m_wndEdit.Core().ClearColorRange(0, length);
        return;
    }
    // A large text is coloured a piece of lines at a time.
    m_wndEdit.ColorizeRange(0, length);
}

void COvantaView::LayoutEditor()
{
    if (!m_wndEdit.m_hWnd)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (!ShowLineNumbers()) {
        if (m_wndMarginBox)
            ::ShowWindow(m_wndMarginBox, SW_HIDE);
        ::MoveWindow(m_wndEdit.m_hWnd, 0, 0, rc.right, rc.bottom, TRUE);
        ::ShowWindow(m_wndEdit.m_hWnd, SW_SHOW);
        return;
    }
    m_nMarginWidth = ComputeMarginWidth();
    int width = rc.right - m_nMarginWidth;
    ::MoveWindow(m_wndEdit.m_hWnd, m_nMarginWidth, 0, width < 0 ? 0 : width, rc.bottom, TRUE);
    ::ShowWindow(m_wndEdit.m_hWnd, SW_SHOW);
    if (m_wndMarginBox) {
        int box = GetSystemMetrics(SM_CYHSCROLL);
        ::MoveWindow(m_wndMarginBox, 0, rc.bottom - box, m_nMarginWidth, box, TRUE);
        ::ShowWindow(m_wndMarginBox, SW_SHOW);
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void COvantaView::OnSize(UINT, int, int)
{
    LayoutEditor();
}

void COvantaView::OnSetFocus(HWND)
{
    if (!m_wndEdit.m_hWnd)
        return;
    // No keeps the user's text as it stands; only the user's own save then
    // writes it over the file.
    if (m_wndEdit.CheckFileChanged() == kAnswerYes && m_wndEdit.ReloadFromDisk()) {
        if (COvantaDoc* doc = GetOvantaDoc())
            doc->UpdateAllViews(nullptr, kHintTextReplaced);
    }
    ::SetFocus(m_wndEdit.m_hWnd);
    NotifyCaret();
}

BOOL COvantaView::OnEraseBkgnd(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HBRUSH brush = CreateSolidBrush(m_wndEdit.Core().GetBkColor(0));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    return TRUE;
}

void COvantaView::OnUpdate(winui::CView*, LPARAM hint, winui::CCmdTarget*)
{
    if (!m_wndEdit.m_hWnd)
        return;
    COvantaDoc* doc = GetOvantaDoc();
    switch (hint) {
    case kHintFont:
        if (HFONT font = services_.frame.window.EditFont())
            m_wndEdit.SetEditFont(font, TRUE);
        // The cell size changed: so may the margin's width.
        LayoutEditor();
        break;
    case kHintLayout:
        LayoutEditor();
        break;
    case kHintRepaint:
        m_wndEdit.InvalidateText(1);
        DrawLineNumbers(nullptr);
        break;
    case kHintTextReplaced:
        Recolour();
        m_wndEdit.UpdateVScrollBar(1);
        m_wndEdit.InvalidateText(1);
        LayoutEditor();
        NotifyCaret();
        break;
    case kHintWrapSettings:
        // The wrap column or the word rule changed: the text wraps anew
        // (0 takes the inserted breaks out again).
        if (doc && doc->FirstView() == this) {
            const int column = services_.options.lineWrap;
            const int wrap = column > 0 && column < 32767 ? column : 0;
            m_wndEdit.SetWordWrap(wrap, services_.options.wrapOnWords != 0);
            // Soft breaks that a save writes (or no longer writes) change
            // what the document's file would become.
            doc->Text().FormChanged();
        }
        m_wndEdit.UpdateVScrollBar(1);
        m_wndEdit.InvalidateText(1);
        LayoutEditor();
        break;
    case kHintAutoSave:
        // Auto-save tick: a changed text goes to its file (through a
        // temporary, so a failure leaves the file as it was).
        if (doc && !m_wndEdit.IsReadOnlyText() && m_wndEdit.GetModify() &&
            !doc->GetPathName().empty() && doc->FirstView() == this) {
            services_.frame.status.SetMessageText("automatisch Speichern..");
            doc->Text().SaveFile(doc->GetPathName().c_str(), false, services_.options.saveLineWrap != 0,
                                 doc->Text().LfOnly());
            services_.frame.status.SetMessageText("");
        }
        break;
    default:
        m_wndEdit.Core().SetBackgroundColor(BackColorOption(services_.options));
        if (m_wndEdit.ColouringOn() && !m_wndEdit.GetSyntaxTemplate())
            m_wndEdit.ChooseDefaultTemplate();
        Recolour();
        m_wndEdit.UpdateVScrollBar(1);
        m_wndEdit.InvalidateText(1);
        break;
    }
}

void COvantaView::OnActivateView(BOOL activate, winui::CView*, winui::CView*)
{
    if (activate) {
        NotifyCaret();
        services_.frame.documents.DocumentActivated(GetOvantaDoc());
    }
}

void COvantaView::NotifyCaret()
{
    COvantaDoc* doc = GetOvantaDoc();
    if (!doc || !m_wndEdit.m_hWnd)
        return;
    // The user's line numbers are those of the file, whatever word wrap shows.
    services_.frame.status.UpdateStatusBar(CaretFileLine(m_wndEdit).Value() + 1, CaretFileColumn(m_wndEdit) + 1, DiskSize());
}

LRESULT COvantaView::OnGotoLine(WPARAM line, LPARAM)
{
    // A line of the file (1-based); beyond the text, the last line.
    const int n = static_cast<int>(line);
    const int offset = m_wndEdit.Core().FileLineStart(FileLine(n > 0 ? n - 1 : 0));
    ::SetFocus(m_wndEdit.m_hWnd);
    m_wndEdit.Core().ScrollToOffset(offset);
    m_wndEdit.SetSel(offset, offset, true, true);
    m_wndEdit.InvalidateText(1);
    m_wndEdit.UpdateVScrollBar(1);
    NotifyCaret();
    return 0;
}

LRESULT COvantaView::OnCaretMoved(WPARAM, LPARAM)
{
    NotifyCaret();
    DrawLineNumbers(nullptr);
    COvantaDoc* doc = GetOvantaDoc();
    // Split panes show the same text: the others repaint with this one
    // (their painting colours what they show).
    if (doc && doc->GetViews().size() > 1)
        doc->UpdateAllViews(this, kHintRepaint);
    return 0;
}

void COvantaView::DocumentChanged(CTextDocument&, const TextDocumentEvent& event)
{
    // Lines added or taken away, through any window: the numbers in the
    // margin move (and a count that crosses 99, 999 or 9999 widens or
    // narrows it). Bookmarks need nothing: the edit moved them.
    // Told in the middle of the edit: the margin is painted once the edit
    // is done.
    const bool lines = (event.kind == TextDocumentEvent::kTextChanged && event.linesAdded != 0) ||
                       event.kind == TextDocumentEvent::kTextReplaced;
    if (lines && m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The lines of the file the text operations work on: the selected lines,
// or all lines (a last line of -1) when nothing is selected.
FileLineRange COvantaView::OperationLines()
{
    int start = 0, end = 0;
    m_wndEdit.GetSel(start, end);
    if (start == end)
        return FileLineRange{FileLine(0), FileLine(-1)};
    return m_wndEdit.Core().SelectedFileLines();
}

void COvantaView::AfterOperation(bool redraw)
{
    m_wndEdit.SetSel(0, 0, true, false);
    if (redraw) {
        m_wndEdit.UpdateVScrollBar(1);
        m_wndEdit.InvalidateText(1);
    }
    NotifyCaret();
}

LRESULT COvantaView::OnDeleteTrailing(WPARAM, LPARAM)
{
    m_wndEdit.DeleteTrailingSpaces(OperationLines());
    AfterOperation(true);
    return 0;
}

LRESULT COvantaView::OnDeleteLeading(WPARAM, LPARAM)
{
    m_wndEdit.DeleteLeadingSpaces(OperationLines(), 0);
    AfterOperation(false);
    return 0;
}

namespace {

// The formatter's steps in status pane 0 and the progress pane. Each step
// tells its position often; the bar moves when the percentage changes.
class CViewAlignProgress : public CAlignProgress {
public:
    explicit CViewAlignProgress(IStatusSink& status) : m_status(status) {}
    void Status(const char* text) override { m_status.SetMessageText(text); }
    void Range(size_t max) override
    {
        m_max = max;
        Show(0);
    }
    void Position(size_t pos) override
    {
        if (m_max > 0)
            Show(static_cast<int>(std::min<size_t>(pos, m_max) * 100 / m_max));
    }

private:
    void Show(int percent)
    {
        if (percent == m_shown)
            return;
        m_shown = percent;
        m_status.SetProgressPos(percent);
    }

    IStatusSink& m_status;
    size_t m_max = 0;
    int m_shown = -1;
};

} // namespace

LRESULT COvantaView::OnReformatC(WPARAM, LPARAM)
{
    if (!m_wndEdit.m_hWnd || m_wndEdit.Core().State().readOnly)
        return 0; // a read-only text stays as it is
    IStatusSink& status = services_.frame.status;
    CViewAlignProgress progress(status);
    status.ShowProgress(true);
    HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // The formatter reads the file's lines, not their layout; its text
    // replaces the old one as one edit, which the bookmarks follow.
    const uint32_t version = m_wndEdit.Core().State().version;
    align_result result = FormatCText(m_wndEdit.Core(), &progress);
    ::SetCursor(old);
    status.ShowProgress(false);
    status.SetMessageText("");
    if (result != ALIGN_DONE) {
        winui::ShowMessageBox(m_hWnd, result == ALIGN_MORE_OPENING ? kAlignMoreOpening : kAlignMoreClosing,
                              kAlignRefusedCaption, MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (m_wndEdit.Core().State().version == version)
        return 0; // out of memory: reported, the text unchanged
    m_wndEdit.SetSel(0, 0, true, false);
    Recolour();
    m_wndEdit.UpdateVScrollBar(1);
    m_wndEdit.InvalidateText(1);
    NotifyCaret();
    if (ShowLineNumbers())
        DrawLineNumbers(nullptr);
    return 0;
}

LRESULT COvantaView::OnDeleteEmptyLines(WPARAM, LPARAM)
{
    m_wndEdit.DeleteEmptyLines(OperationLines());
    AfterOperation(true);
    return 0;
}

void COvantaView::OnDeleteLine()
{
    m_wndEdit.DeleteLine();
}

void COvantaView::OnIndentBlock()
{
    m_wndEdit.ColumnInsertBlank();
}

void COvantaView::OnUnindentBlock()
{
    m_wndEdit.ColumnDeleteBlank();
}

void COvantaView::OnIndentRange()
{
    m_wndEdit.IndentLinesByBlank();
}

void COvantaView::OnUnindentRange()
{
    m_wndEdit.UnindentLinesByBlank();
}

void COvantaView::OnEditUndo()
{
    m_wndEdit.Undo();
}

void COvantaView::OnEditCut()
{
    m_wndEdit.Cut();
}

void COvantaView::OnEditCopy()
{
    // Only while an editor has the focus: with the focus in the output
    // pane or a dialog, their own copy applies.
    if (dynamic_cast<CNColorEditCtrl*>(winui::CWnd::FromHandle(::GetFocus())))
        m_wndEdit.Copy(0);
}

void COvantaView::OnEditPaste()
{
    m_wndEdit.Paste(0);
}

void COvantaView::OnEditSelectAll()
{
    m_wndEdit.SetSel(0, m_wndEdit.GetTextLength(), false, true);
    // The whole text is selected from its start: shown from the origin.
    m_wndEdit.Core().ScrollToOffset(0);
    m_wndEdit.InvalidateText(1);
    NotifyCaret();
}

void COvantaView::OnTabSettings()
{
    SettingsValues& o = services_.options;
    CTabSettingsDlg dlg(Owner());
    dlg.m_nSpaces = m_wndEdit.Core().GetTabWidth();
    dlg.m_bSoftTabs = m_wndEdit.Core().m_bExpandTabs;
    dlg.m_bShowTabs = o.showTabs;
    if (dlg.DoModal() != IDOK)
        return;
    CColorEditCore& core = m_wndEdit.Core();
    core.SetTabWidth(dlg.m_nSpaces);
    core.m_bExpandTabs = dlg.m_bSoftTabs ? 1 : 0;
    if (dlg.m_bReplaceAll && dlg.m_bSoftTabs)
        core.UntabifyText();
    if ((dlg.m_bShowTabs != 0) != (o.showTabs != 0))
        core.SetTabDisplay(dlg.m_bShowTabs);
    // The tab keys belong to the open workspace, or to the profile file
    // (the target outside any scoped switch).
    WriteOption(services_.settings, services_.options, &SettingsValues::tabWidth, dlg.m_nSpaces);
    WriteOption(services_.settings, services_.options, &SettingsValues::showTabs, dlg.m_bShowTabs);
    WriteOption(services_.settings, services_.options, &SettingsValues::softTabs, dlg.m_bSoftTabs);
    m_wndEdit.UpdateVScrollBar(1);
    m_wndEdit.InvalidateText(1);
    NotifyCaret();
}

void COvantaView::OnVScroll(UINT code, UINT pos, HWND bar)
{
    ::SendMessageA(m_wndEdit.m_hWnd, WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar));
}

void COvantaView::OnHScroll(UINT code, UINT pos, HWND bar)
{
    ::SendMessageA(m_wndEdit.m_hWnd, WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar));
}

int COvantaView::ExpandToolMacros(const char* params, std::string& result)
{
    ToolMacroSource source;
    COvantaDoc* doc = GetOvantaDoc();
    if (doc)
        source.path = doc->GetPathName();
    if (services_.frame.window.UseShortPathNames() && !source.path.empty()) {
        char shortPath[MAX_PATH];
        DWORD n = GetShortPathNameA(source.path.c_str(), shortPath, sizeof shortPath);
        if (n > 0 && n < sizeof shortPath)
            source.path = shortPath;
    }
    source.selection = m_wndEdit.SelectedText();
    source.workspacePath = services_.settings.WorkspacePath();
    result += ExpandToolMacroText(params ? params : "", source);
    return static_cast<int>(result.size());
}

int COvantaView::DiskSize()
{
    COvantaDoc* doc = GetOvantaDoc();
    if (!doc)
        return 0;
    return doc->DiskSize();
}

bool COvantaView::SavesBreaks() const
{
    const COvantaDoc* doc = GetOvantaDoc();
    return doc && const_cast<COvantaDoc*>(doc)->Text().SaveWritesSoftBreaks();
}
