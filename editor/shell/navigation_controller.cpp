// The main frame's document tab bar, stay-on-top button and position
// history: tabs follow the documents, the caption button switches the
// frame between topmost and normal stacking, and the back and forward
// commands return to the places visited in the editors.
#include "editor/shell/navigation_controller.h"

#include "editor/shell/bar_code.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/document_views.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_profile.h"

#include "editor/syntax/window/ncoloreditctrl.h"

#include "winui/cmdui.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CNavigationController, winui::CCmdTarget)
    ON_COMMAND(ID_FILE_BAR, &CNavigationController::OnFileBar)
    ON_UPDATE_COMMAND_UI(ID_FILE_BAR, &CNavigationController::OnUpdateFileBar)
    ON_COMMAND(ID_NEXT_DOCUMENT, &CNavigationController::OnNextDocument)
    ON_UPDATE_COMMAND_UI(ID_NEXT_DOCUMENT, &CNavigationController::OnUpdateNextDocument)
    ON_COMMAND(ID_PREVIOUS_DOCUMENT, &CNavigationController::OnPreviousDocument)
    ON_UPDATE_COMMAND_UI(ID_PREVIOUS_DOCUMENT, &CNavigationController::OnUpdatePreviousDocument)
    ON_MESSAGE(WM_NCPAINT, &CNavigationController::OnNcPaintMsg)
    ON_MESSAGE(WM_MOVE, &CNavigationController::OnMoveMsg)
END_MESSAGE_MAP()

static bool merges_repeats(HWND window)
{
    return dynamic_cast<CNColorEditCtrl*>(winui::CWnd::FromHandle(window)) != nullptr;
}

void CNavigationController::CreateBars()
{
    history_.SetMergesRepeats(&merges_repeats);
    toggleButton_.Create(frame_.m_hWnd);
    if (tabBar_.Create(&frame_, FALSE)) {
        tabBar_.m_dwStyle |= winui::CBRS_TOOLTIPS | winui::CBRS_FLYBY | winui::CBRS_SIZE_DYNAMIC;
        ::ShowWindow(tabBar_.m_hWnd, SW_HIDE);
        tabBar_.EnableDocking(winui::CBRS_ALIGN_TOP | winui::CBRS_ALIGN_BOTTOM);
    }
}

void CNavigationController::DockBars()
{
    if (tabBar_.m_hWnd) {
        frame_.DockControlBar(&tabBar_, winui::AFX_IDW_DOCKBAR_TOP);
        frame_.ShowControlBar(&tabBar_, FALSE, FALSE);
    }
    history_.SetEnabled(true);
}

// --- document tabs -------------------------------------------------------------

void CNavigationController::DocumentOpened(COvantaDoc* doc)
{
    if (!tabBar_.m_hWnd || !doc)
        return;
    tabBar_.AddTab(doc, doc->GetPathName().empty() ? doc->GetTitle().c_str() : nullptr);
    if (!BarHidden(options_.fileBar) && !tabBar_.IsVisible())
        frame_.ShowControlBar(&tabBar_, TRUE, FALSE);
    tabBar_.LayoutTabs();
}

void CNavigationController::DocumentRenamed(COvantaDoc* doc)
{
    if (tabBar_.m_hWnd && doc)
        tabBar_.RenameTab(doc, doc->GetPathName().empty() ? doc->GetTitle().c_str() : nullptr);
}

void CNavigationController::DocumentActivated(COvantaDoc* doc)
{
    if (!doc)
        return;
    if (tabBar_.m_hWnd) {
        // An untitled document gets its name once its view is up.
        if (doc->GetPathName().empty())
            tabBar_.RenameTab(doc, doc->GetTitle().c_str());
        tabBar_.SelectTab(doc);
    }
}

void CNavigationController::OnFileBar()
{
    if (!tabBar_.m_hWnd) {
        if (!tabBar_.Create(&frame_, TRUE))
            return;
        tabBar_.EnableDocking(winui::CBRS_ALIGN_TOP | winui::CBRS_ALIGN_BOTTOM);
        frame_.DockControlBar(&tabBar_, winui::AFX_IDW_DOCKBAR_TOP);
    } else {
        frame_.ShowControlBar(&tabBar_, !tabBar_.IsVisible(), FALSE);
    }
    // The user's choice is held with the bar's side, and written at once.
    const int fileBar = options_.fileBar;
    WriteOption(settings_, options_, &SettingsValues::fileBar,
                BarSide(fileBar) | (tabBar_.IsVisible() ? 0 : kBarHidden));
    tabBar_.LayoutTabs();
}

void CNavigationController::OnUpdateFileBar(winui::CCmdUI* ui)
{
    ui->SetCheck(tabBar_.IsVisible() ? 1 : 0);
}

void CNavigationController::DocumentClosing(COvantaDoc* doc)
{
    if (tabBar_.m_hWnd)
        tabBar_.RemoveTab(doc);
    ResetPositions();
}

void CNavigationController::LastDocumentClosed()
{
    if (tabBar_.IsVisible())
        frame_.ShowControlBar(&tabBar_, FALSE, FALSE);
}

void CNavigationController::RedrawTabs()
{
    if (tabBar_.m_hWnd)
        tabBar_.RedrawTabs();
}

// --- stay-on-top button ---------------------------------------------------------

LRESULT CNavigationController::OnNcPaintMsg(WPARAM wParam, LPARAM lParam)
{
    LRESULT r = host_.DefaultFrameProc(WM_NCPAINT, wParam, lParam);
    toggleButton_.Reposition();
    return r;
}

LRESULT CNavigationController::OnMoveMsg(WPARAM wParam, LPARAM lParam)
{
    LRESULT r = host_.DefaultFrameProc(WM_MOVE, wParam, lParam);
    toggleButton_.Reposition();
    return r;
}

void CNavigationController::FrameSized()
{
    if (toggleButton_.m_hWnd) {
        ::EnableWindow(toggleButton_.m_hWnd, !::IsIconic(frame_.m_hWnd));
        tabBar_.LayoutTabs();
    }
}

// --- position history -------------------------------------------------------------

void CNavigationController::SetPendingPosition(CNColorEditCtrl& editor, int, int, int offset)
{
    // Kept as lines and a place of the file, which the editor's rows given
    // with it are not once the text is laid out anew.
    PositionEntry entry = PositionOf(editor);
    entry.caret = editor.Core().PlaceAt(offset);
    navigator_.SetPendingPosition(entry);
}

void CNavigationController::EditorActivated(CNColorEditCtrl& editor)
{
    navigator_.EditorActivated(editor.m_hWnd);
}

// "Go to Definition Of": the place of the word goes to the history, the
// symbol's document is shown (opened when it is not) and its caret stands
// at the start of the symbol's first line, with the focus.
LRESULT CNavigationController::GoToDefinition(CNColorEditCtrl& from, const CSymbolHit& symbol)
{
    int selStart = 0, selEnd = 0;
    from.GetSel(selStart, selEnd);
    const int offset = from.WordOffset() >= 0 ? from.WordOffset() : selStart;
    PositionEntry word = PositionOf(from);
    word.caret = from.Core().PlaceAt(offset);

    navigator_.ShowPlaceFrom(DefinitionPlace(symbol, documents_), word);
    return 0;
}

DocumentPlace DefinitionPlace(const CSymbolHit& symbol, const IDocumentRegistry& documents)
{
    DocumentPlace place;
    // The symbol's document while it is open, else its file: a symbol
    // found before its document closed names no document now.
    place.document = documents.Find(symbol.document);
    if (!place.document && symbol.file)
        place.path = *symbol.file;
    // The symbol's line counts the lines of the file, as the scan read them.
    place.at = FilePlace{FileLine(symbol.firstLine), 0};
    return place;
}

void CNavigationController::ResetPositions()
{
    history_.Reset();
    navigator_.ForgetPending();
}

// Shows the entry: its editor's window activated, its top line, the caret
// at its offset. False when its window is gone.
bool CNavigationController::GoToPosition(const PositionEntry& entry)
{
    if (entry.Empty() || !::IsWindow(entry.hWnd))
        return false;
    auto* editor = dynamic_cast<CColorEdit*>(winui::CWnd::FromHandle(entry.hWnd));
    if (!editor)
        return false;
    DocumentPlace place;
    place.editor = editor;
    place.at = entry.caret;
    place.top = entry.top;
    return navigator_.ShowPlace(place);
}

void CNavigationController::OnPreviousDocument()
{
    COvantaView* view = host_.ActiveOvantaView();
    if (history_.IsAtNewest() && view) {
        // Standing after the newest entry: where the user is now is kept,
        // so that forward comes back to it, and back goes one further.
        if (history_.RecordPosition(PositionOf(view->Editor())) >= 0) {
            PositionEntry skipped;
            history_.GoBack(skipped);
        }
    }
    PositionEntry entry;
    if (history_.GoBack(entry))
        GoToPosition(entry);
}

void CNavigationController::OnNextDocument()
{
    PositionEntry entry;
    if (history_.GoForward(entry))
        GoToPosition(entry);
}

void CNavigationController::OnUpdatePreviousDocument(winui::CCmdUI* ui)
{
    ui->Enable(!history_.IsEmpty());
}

void CNavigationController::OnUpdateNextDocument(winui::CCmdUI* ui)
{
    ui->Enable(host_.ViewUsable() && !history_.IsNextEmpty());
}

// --- the documents' windows ---------------------------------------------------------

CColorEdit* CFrameDocumentWindows::EditorOfDocument(COvantaDoc* doc)
{
    COvantaView* view = doc ? CurrentView(*doc) : nullptr;
    return view ? &view->Editor() : nullptr;
}

CColorEdit* CFrameDocumentWindows::EditorOfOpenFile(const std::string& path)
{
    return EditorOfDocument(documents_.FindFile(path));
}

CColorEdit* CFrameDocumentWindows::OpenFile(const std::string& path)
{
    return EditorOfDocument(OpenDocument(path));
}

COvantaDoc* CFrameDocumentWindows::OpenDocument(const std::string& path)
{
    return dynamic_cast<COvantaDoc*>(documents_.OpenDocumentFile(path.c_str()));
}

CColorEdit* CFrameDocumentWindows::ActiveEditor()
{
    COvantaView* view = host_.ActiveOvantaView();
    return view ? &view->Editor() : nullptr;
}

void CFrameDocumentWindows::BringForward(CColorEdit& editor)
{
    COvantaView* view = ViewOfEditor(documents_, editor);
    winui::CFrameWnd* child = view ? view->GetParentFrame() : nullptr;
    if (!child)
        return;
    frame_.MDIActivate(child->m_hWnd);
    if (::IsIconic(child->m_hWnd))
        ::SendMessageA(frame_.m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CFrameDocumentWindows::CaretPlaced(CColorEdit& editor)
{
    if (COvantaView* view = ViewOfEditor(documents_, editor)) {
        view->NotifyCaret();
        view->DrawLineNumbers(nullptr);
    }
}
