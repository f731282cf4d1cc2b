/*
 * Carries out and enables the text commands of one view. The update handlers gate each command on
 * Usable, which means no print preview, or on Writable, which also needs text that is not
 * read-only. The command handlers pass the work on to the view's edit control, the document
 * registry or the frame. Inserting a file reads its raw bytes, converts them with editor_text and
 * inserts them at the start of the old selection. A text operation reaches RunTextOperation either
 * as a frame message or as a command id looked up in text_operations, and it is confirmed before
 * the view is sent its own message.
 */
#include "editor/shell/view_text_commands.h"

#include "editor/shell/document_registry.h"
#include "editor/shell/file_prompt.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/print_state.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs.h"
#include "editor/shell/settings_dialogs_res.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/status_sink.h"

#include "editor/syntax/html_export.h"
#include "editor/syntax/syntax_template.h"
#include "editor/syntax/window/ncoloreditctrl.h"

#include "winui/cmdui.h"
#include "winui/commdlg.h"
#include "winui/msgbox.h"

#include <fstream>
#include <iterator>
#include <string>

BEGIN_MESSAGE_MAP(CViewTextCommands, winui::CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CViewTextCommands::OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CViewTextCommands::OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CViewTextCommands::OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CViewTextCommands::OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CViewTextCommands::OnUpdateUsable)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_CMD, &CViewTextCommands::OnUpdateUsable)
    ON_COMMAND(ID_COPY_APPEND, &CViewTextCommands::OnCopyAppend)
    ON_COMMAND(ID_PASTE_BLOCK, &CViewTextCommands::OnPasteBlock)
    ON_COMMAND(ID_PASTE_BLOCK_MOVE, &CViewTextCommands::OnPasteBlockMove)
    ON_COMMAND(ID_INSERT_IN_NEW_FILE, &CViewTextCommands::OnInsertInNewFile)
    ON_UPDATE_COMMAND_UI(ID_INSERT_IN_NEW_FILE, &CViewTextCommands::OnUpdateEditPaste)
    ON_COMMAND(ID_DELETE_TO_LINE_END, &CViewTextCommands::OnDeleteToLineEnd)
    ON_COMMAND(ID_SET_COMMENT, &CViewTextCommands::OnSetComment)
    ON_COMMAND(ID_INSERT_FILE, &CViewTextCommands::OnInsertFile)
    ON_UPDATE_COMMAND_UI(ID_INSERT_FILE, &CViewTextCommands::OnUpdateWritable)
    ON_COMMAND(ID_EXPORT_HTML, &CViewTextCommands::OnExportHtml)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_HTML, &CViewTextCommands::OnUpdateUsable)
    ON_COMMAND(ID_OPERATIONS, &CViewTextCommands::OnOperations)
    ON_UPDATE_COMMAND_UI(ID_OPERATIONS, &CViewTextCommands::OnUpdateOperations)
    ON_COMMAND_RANGE(ID_OP_ALIGN_C_CMD, ID_OP_EMPTY_LINES_CMD, &CViewTextCommands::OnTextOperationCommand)
    ON_COMMAND(ID_SAVE_UNIX, &CViewTextCommands::OnSaveUnix)
    ON_UPDATE_COMMAND_UI(ID_SAVE_UNIX, &CViewTextCommands::OnUpdateSaveUnix)
END_MESSAGE_MAP()

namespace {

// A file's bytes as the editor holds text: every line break one CR, no
// bytes the editor reserves for itself.
std::string editor_text(const std::string& bytes)
{
    // Both kinds of break come out the same: "a\r\nb" keeps the CR and drops the LF, and "a\nb"
    // gets a CR where the LF was, so each gives "a\rb"; a lone CR passes through unchanged.
    std::string out;
    // Each input byte yields at most one output byte, so this reservation is always enough.
    out.reserve(bytes.size());
    char prev = 0;
    for (char ch : bytes) {
        if (ch == '\n') {
            if (prev != '\r')
                out.push_back('\r');
        } else if (ch != 0 && ch != 1 && ch != 2) {
            out.push_back(ch);
        }
        // prev follows every raw byte, dropped ones included, so "\r\0\n" yields two CRs.
        prev = ch;
    }
    return out;
}

const char kTextOperationQuestion[] = "Carry out this operation? One Undo takes it back.";

// Links the three ids of one operation, so that a frame message and a keyboard command both lead
// to the message the view handles; name is also the caption of the confirmation box.
struct TextOperation {
    UINT message;     // the frame's message (posted by the Operations dialog)
    UINT command;     // the keyboard-mapping command of the same operation
    UINT viewMessage; // what the view carries out
    const char* name;
};

// Both RunTextOperation and OnTextOperationCommand search this table in order, and a message or
// command that is not listed does nothing.
const TextOperation text_operations[] = {
    {WM_OP_DELETE_TRAILING, ID_OP_TRAILING_CMD, WM_DELETE_TRAILING, "Delete all spaces at line end"},
    {WM_OP_DELETE_LEADING, ID_OP_LEADING_CMD, WM_DELETE_LEADING, "Delete all spaces at line start"},
    {WM_OP_ALIGN_C, ID_OP_ALIGN_C_CMD, WM_REFORMAT_C, "Align C-syntax"},
    {WM_OP_DELETE_EMPTY_LINES, ID_OP_EMPTY_LINES_CMD, WM_DELETE_EMPTY_LINES,
     "Delete all empty lines in the selected range"},
};

bool clipboard_has_text()
{
    // The clipboard is not opened here, so this check is cheap enough to run on every menu update.
    return ::IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}

bool has_selection(CNColorEditCtrl& editor)
{
    int start, end;
    // Equal ends mean a bare caret, and Cut and Copy stay disabled for it.
    editor.GetSel(start, end);
    return start != end;
}

} // namespace

// --- update rules -------------------------------------------------------------------

bool CViewTextCommands::Usable() const
{
    // While the preview is shown, every command gated here is disabled even though the editor
    // still exists.
    return !view_.Services().printing.inPreview;
}

bool CViewTextCommands::Writable() const
{
    return Usable() && !view_.Editor().IsReadOnlyText();
}

COvantaEditCtrl& CViewTextCommands::Editor()
{
    return view_.Editor();
}

// The main window owns the dialogs and boxes, as it did for the menus.
HWND CViewTextCommands::Owner() const
{
    return view_.Services().frame.window.FrameWindow();
}

void CViewTextCommands::OnUpdateEditUndo(winui::CCmdUI* ui)
{
    const CColorEditCore& core = Editor().Core();
    // A missing undo store counts the same as an empty one: Undo stays disabled.
    ui->Enable(Usable() && core.State().undo && core.State().undo->Size() > 0);
}

void CViewTextCommands::OnUpdateEditCut(winui::CCmdUI* ui)
{
    ui->Enable(Writable() && has_selection(Editor()));
}

void CViewTextCommands::OnUpdateEditCopy(winui::CCmdUI* ui)
{
    ui->Enable(Usable() && has_selection(Editor()));
}

void CViewTextCommands::OnUpdateEditPaste(winui::CCmdUI* ui)
{
    // The same rule also enables Insert in New File, so this view's read-only state decides it,
    // even though the paste lands in a new document.
    ui->Enable(Writable() && clipboard_has_text());
}

void CViewTextCommands::OnUpdateUsable(winui::CCmdUI* ui)
{
    ui->Enable(Usable());
}

void CViewTextCommands::OnUpdateWritable(winui::CCmdUI* ui)
{
    ui->Enable(Writable());
}

// --- clipboard ----------------------------------------------------------------------

void CViewTextCommands::OnCopyAppend()
{
    Editor().Copy(1);
}

void CViewTextCommands::OnPasteBlock()
{
    Editor().Paste(1);
}

void CViewTextCommands::OnPasteBlockMove()
{
    Editor().Paste(2);
}

void CViewTextCommands::OnInsertInNewFile()
{
    // NewDocument must run first because the paste goes to whichever view the frame reports as
    // active afterwards; with no active view nothing is pasted.
    view_.Services().registry.NewDocument();
    // The new document's view is the active one now.
    if (COvantaView* created = view_.Services().frame.window.ActiveOvantaView())
        created->Editor().Paste(0);
}

// --- editor commands ------------------------------------------------------------------

void CViewTextCommands::OnDeleteToLineEnd()
{
    Editor().DeleteToLineEnd();
}

void CViewTextCommands::OnSetComment()
{
    Editor().SetCComment();
}

void CViewTextCommands::OnInsertFile()
{
    // The handler refuses read-only text itself, as well as through its update rule, but it does
    // not check Usable.
    if (Editor().IsReadOnlyText())
        return;
    std::string path;
    // A cancelled prompt ends the command with no message.
    if (!PromptFileName(Owner(), view_.Services().options, path, "Open", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true))
        return;
    // Binary mode hands over the bytes unchanged, so only editor_text decides the line breaks.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string text = "Cannot open file " + path;
        winui::ShowMessageBox(Owner(), text.c_str(), "Ovanta", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Reads the whole file into memory; the extra parentheses keep the declaration from being
    // parsed as a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CNColorEditCtrl& editor = Editor();
    int start, end;
    editor.GetSel(start, end);
    // Collapses the selection to its start so the file goes in before the selected text instead of
    // replacing it: with 10..20 selected, the file starts at 10 and the old text follows it.
    editor.SetSel(start, start, false, false);
    std::string text = editor_text(bytes);
    // A file that is empty, or holds only reserved bytes, inserts nothing, but the window is still
    // redrawn.
    if (!text.empty())
        editor.ReplaceSel(text.c_str(), true);
    ::RedrawWindow(editor.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    view_.NotifyCaret();
}

void CViewTextCommands::OnExportHtml()
{
    COvantaDoc* doc = view_.GetOvantaDoc();
    // With no document, or a document without a path, the suggested name is empty.
    std::string name = doc ? doc->GetPathName() : std::string();
    size_t slash = name.find_last_of("\\/");
    size_t dot = name.rfind('.');
    // Only a dot after the last separator starts an extension: "C:\src\page.txt" becomes
    // "C:\src\page", while "C:\a.b\readme" is left whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.resize(dot);
    winui::CFileDialog dlg(false, "htm", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "HTML documents (*.htm)|*.htm|HTML documents  (*.html)|*.html||", Owner());
    dlg.SetTitle("Export as HTML-file");
    // The dialog opens in the last directory from the options only when one is stored.
    if (!view_.Services().options.lastDir.empty())
        dlg.SetInitialDir(view_.Services().options.lastDir);
    if (dlg.DoModal() != IDOK)
        return;
    CNColorEditCtrl& editor = Editor();
    std::string face;
    LOGFONTA lf;
    // The face stays empty when the editor has no font or the font yields no LOGFONT.
    if (editor.GetEditFont() && editor.GetEditFont()->GetLogFont(&lf))
        face = lf.lfFaceName;
    SyntaxTemplatePtr tmpl = editor.GetSyntaxTemplate();
    std::string why;
    const bool lineNumbers = view_.Services().options.showLineNo != 0;
    // The export gets the core's text, the syntax template (possibly null), the colouring flag and
    // the showLineNo option; on failure, any reason the exporter gave is appended on its own line.
    if (!ExportHtml(editor.Core(), tmpl.get(), editor.ColouringOn(), dlg.GetPathName(), lineNumbers, face, &why)) {
        std::string text = "Cannot write " + dlg.GetPathName();
        if (!why.empty())
            text += "\n" + why;
        winui::ShowMessageBox(Owner(), text.c_str(), "Ovanta", MB_OK | MB_ICONEXCLAMATION);
    }
    // Colouring for the export leaves the editor's own colours as they were.
    editor.InvalidateText(1);
}

// --- text operations -----------------------------------------------------------------------

void CViewTextCommands::OnOperations()
{
    // The dialog posts its choice to the main window, which hands it to
    // the active view (CTextOperationRelay).
    COperationsDlg dlg(Owner());
    // The result is ignored, because the dialog posts its choice instead of returning it.
    dlg.DoModal();
}

void CViewTextCommands::OnUpdateOperations(winui::CCmdUI* ui)
{
    // Needs at least one row as well as writable text.
    ui->Enable(Writable() && Editor().Core().RowCount() >= 1);
}

bool CViewTextCommands::RunTextOperation(UINT message)
{
    // Stops at the first match; true means only that the message is known, and it is returned even
    // when the user cancels.
    for (const TextOperation& op : text_operations) {
        if (op.message != message)
            continue;
        IStatusSink& status = view_.Services().frame.status;
        // The status sink is in mode 0 for the box and the operation. Because SendMessageA runs
        // the view's handler before it returns, mode 1 is restored only after the operation has
        // finished.
        status.SetProgressMode(0);
        // Each operation is one undo step: the question says so rather
        // than warn of a loss that does not happen.
        if (winui::ShowMessageBox(Owner(), kTextOperationQuestion, op.name,
                                  MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
            ::SendMessageA(view_.m_hWnd, op.viewMessage, 0, 0);
        status.SetProgressMode(1);
        return true;
    }
    return false;
}

void CViewTextCommands::OnTextOperationCommand(UINT id)
{
    // Turns a keyboard command into its frame message, so it gets the same confirmation; an id
    // inside the mapped range that is missing from the table does nothing.
    for (const TextOperation& op : text_operations)
        if (op.command == id)
            RunTextOperation(op.message);
}

// --- view toggles --------------------------------------------------------------------------

void CViewTextCommands::OnSaveUnix()
{
    COvantaDoc* doc = view_.GetOvantaDoc();
    // With no document the toggle does nothing.
    if (!doc)
        return;
    // The document is modified while the choice differs from the one its
    // file was loaded or saved with, whatever is undone.
    doc->Text().SetLfOnly(!doc->Text().LfOnly());
    view_.NotifyCaret();
}

void CViewTextCommands::OnUpdateSaveUnix(winui::CCmdUI* ui)
{
    COvantaDoc* doc = view_.GetOvantaDoc();
    ui->Enable(doc != nullptr);
    // Disabled with no document; the check mark reads State().unixFormat, not the text's LfOnly
    // flag that OnSaveUnix flips.
    ui->SetCheck(doc && doc->State().unixFormat ? 1 : 0);
}
