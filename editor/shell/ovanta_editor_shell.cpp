/*
 * COvantaEditorShell is how one view's editor control reaches the rest of the shell. Each method
 * forwards a request to a frame link held in services_ (window, status bar, symbols, search,
 * bookmarks, positions, text macros, output bar) or to the shared options, settings, document
 * registry, macro recorder or syntax templates. Most calls tie the request to view_'s own editor.
 * The status pane, caret and modified-state calls look at the active view first, because any
 * editor may repaint while another is active.
 */
#include "editor/shell/ovanta_editor_shell.h"

#include "editor/shell/bookmark_index.h"
#include "editor/shell/control_settings.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/document_services.h"
#include "editor/shell/editor_search_host.h"
#include "editor/shell/editorstatusbar.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/macro_recorder.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/position_tracker.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/status_sink.h"
#include "editor/shell/symbol_source.h"
#include "editor/shell/text_macro_host.h"

#include "editor/shell/input_line_dlg.h"
#include "editor/tools/output_bar.h"

HWND COvantaEditorShell::MainFrame()
{
    return services_.frame.window.FrameWindow();
}

int COvantaEditorShell::LookupSymbols(const std::string& name, CSymbolHitLists& hits)
{
    return services_.frame.symbols.LookupSymbols(name, hits);
}

bool COvantaEditorShell::AutoBrowserEnabled()
{
    return services_.frame.symbols.AutoBrowserEnabled();
}

int COvantaEditorShell::PrepareSearch(const std::string& word)
{
    return services_.frame.search.PrepareEditorSearch(word);
}

void COvantaEditorShell::PostSearch()
{
    services_.frame.search.PostEditorSearch();
}

void COvantaEditorShell::SetStatusText(int pane, const std::string& text)
{
    const FrameLinks& frame = services_.frame;
    // The read-only pane is drawn by the bar itself and shows the active
    // editor, whichever editor repainted.
    if (pane == CEditorStatusBar::kReadOnlyPane) {
        if (COvantaView* view = frame.window.ActiveOvantaView())
            frame.status.SetReadOnlyPane(view->Editor().IsReadOnlyText());
    } else
        frame.status.SetPaneText(pane, text.c_str());
}

void COvantaEditorShell::SetProgress(int percent)
{
    services_.frame.status.SetProgressPos(percent);
}

void COvantaEditorShell::ShowCaretPosition(FilePlace caret, int)
{
    const FrameLinks& frame = services_.frame;
    // The active view knows the size of its text; without one the caret
    // alone is shown.
    if (COvantaView* view = frame.window.ActiveOvantaView())
        view->NotifyCaret();
    else
        frame.status.UpdateStatusBar(caret.line.Value() + 1, caret.column + 1, 0);
}

void COvantaEditorShell::EditorRefreshed()
{
    // The Save button shows the active document, whichever view painted.
    const FrameLinks& frame = services_.frame;
    COvantaView* active = frame.window.ActiveOvantaView();
    // When a background view repaints, the active document's modified state is shown, not view_'s;
    // view_ is used only when no view is active.
    frame.status.ShowModifiedState((active ? *active : view_).Editor().GetModify());
}

std::string COvantaEditorShell::DocumentTitle()
{
    // A view without a document yields an empty title.
    return view_.GetDocument() ? view_.GetDocument()->GetTitle() : std::string();
}

void COvantaEditorShell::ShowProperties()
{
    services_.frame.window.ShowFileProperties(view_.GetOvantaDoc());
}

void COvantaEditorShell::DirectoryChanged(const std::string& dir)
{
    // The folder the editor moved to becomes "LastDir", which the option set enters again when
    // options are loaded.
    services_.options.lastDir = dir;
    // The titles by the rule, seen from this editor's document: one pass
    // per document would leave them seen from whichever came last.
    services_.registry.UpdateDocumentTitles(view_.GetOvantaDoc());
}

std::string COvantaEditorShell::WorkspacePath()
{
    return services_.settings.WorkspacePath();
}

void COvantaEditorShell::RecordMacroEvent(intptr_t value, int extra, uint32_t kind)
{
    // The value is reinterpreted as unsigned with the same bits.
    services_.macros.Record(static_cast<uintptr_t>(value), extra, kind);
}

const SyntaxTemplateSet& COvantaEditorShell::SyntaxTemplates()
{
    return services_.templates;
}

int COvantaEditorShell::TextMacroCount()
{
    // This count and GetTextMacro index the same vector, so valid indexes run from 0 to count-1.
    return static_cast<int>(services_.frame.textMacros.TextMacros().size());
}

bool COvantaEditorShell::GetTextMacro(int index, std::string& name, std::string& text)
{
    const std::vector<TextMacro>& macros = services_.frame.textMacros.TextMacros();
    // With 3 macros, index 3 or -1 returns false and leaves name and text untouched.
    if (index < 0 || index >= static_cast<int>(macros.size()))
        return false;
    const TextMacro& macro = macros[static_cast<size_t>(index)];
    name = macro.name;
    text = macro.text;
    return true;
}

void COvantaEditorShell::ReloadTextMacros()
{
    ITextMacroHost& macros = services_.frame.textMacros;
    // The file is read first, so this view's editor is handed the macros just loaded.
    macros.LoadTextMacros();
    macros.ActualizeMacros(view_.Editor());
}

bool COvantaEditorShell::HasBookmark(FileLine line)
{
    return services_.frame.bookmarks.HasBookmark(view_.Editor(), line);
}

void COvantaEditorShell::AddBookmark(FileLine line, const std::string& name)
{
    services_.frame.bookmarks.AddBookmarkAt(view_.Editor(), line, name);
}

void COvantaEditorShell::RemoveBookmark(FileLine line)
{
    services_.frame.bookmarks.RemoveBookmarkAt(view_.Editor(), line);
}

void COvantaEditorShell::RefreshBookmarks()
{
    services_.frame.bookmarks.RefreshBookmarkButtons();
}

bool COvantaEditorShell::TracksPositions()
{
    // Every view's editor takes part.
    return true;
}

void COvantaEditorShell::SetPendingPosition(int topRow, FileLine caretLine, int offset)
{
    // The controller keeps only the offset as a file place; topRow and caretLine are passed on but
    // not used there.
    services_.frame.positions.SetPendingPosition(view_.Editor(), topRow, caretLine.Value(), offset);
}

void COvantaEditorShell::EditorActivated()
{
    services_.frame.positions.EditorActivated(view_.Editor());
}

LRESULT COvantaEditorShell::GoToDefinition(const CSymbolHit& symbol)
{
    // The controller shows the definition through its navigator and returns 0.
    return services_.frame.positions.GoToDefinition(view_.Editor(), symbol);
}

bool COvantaEditorShell::OutputBarVisible()
{
    COutputBar* bar = services_.frame.window.OutputBar();
    // A bar that has not been made yet counts as hidden.
    return bar && bar->IsVisible();
}

void COvantaEditorShell::ShowAndClearPane(int pane)
{
    COutputBar* bar = services_.frame.window.OutputBar();
    // Without a bar nothing is shown or cleared, and no bar is created here.
    if (!bar)
        return;
    bar->ShowPane(pane);
    bar->Pane(pane).SetPaneText("");
}

void COvantaEditorShell::AppendPaneLine(int pane, const std::string& line)
{
    COutputBar* bar = services_.frame.window.OutputBar();
    if (!bar)
        return;
    COutputEdit& edit = bar->Pane(pane);
    // The first line fills the emptied pane, without a blank line above.
    if (edit.GetTextLength() == 0)
        edit.SetPaneText(line.substr(0, kAppendLineCut).c_str());
    else
        edit.AppendLine(line);
    edit.InvalidateText(1);
}

bool COvantaEditorShell::SaveLineWrap()
{
    // Any nonzero option value counts as on.
    return services_.options.saveLineWrap != 0;
}

bool COvantaEditorShell::AskLine(const std::string& caption, const std::string& label, std::string& text,
                                 int& keys)
{
    CInputLineDlg dlg(services_.frame.window.FrameWindow(), caption, label, text);
    // On cancel, text and keys keep the values the caller passed in.
    if (dlg.DoModal() != IDOK)
        return false;
    text = dlg.m_strText;
    keys = dlg.m_nKeys;
    return true;
}

SyntaxEditSettings COvantaEditorShell::EditorSettings()
{
    // The settings are rebuilt from the current options on each call, so an option change is seen
    // on the next call.
    return EditorSettingsOf(services_.options);
}
