// The main frame's macros: the recorder bar and its commands, the playback
// of "*.mcr" files into the active editor, the text macros of "macro.txt"
// with the actualize pass, and the keyboard mapping dialog.
#include "editor/shell/macro_controller.h"

#include "editor/shell/key_mapping.h"
#include "editor/shell/keymap_dlg.h"
#include "editor/shell/macros_res.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/frame_services.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shortcut_table.h"

#include "common/safe_file.h"
#include "editor/syntax/text_macro.h"
#include "editor/syntax/undo_step.h"
#include "editor/tools/app_start_dlg.h"
#include "editor/tools/search_request.h"
#include "editor/tools/tool_info.h"

#include "editor/syntax/window/ncoloreditctrl.h"

#include "winui/cmdui.h"
#include "winui/commdlg.h"
#include "winui/msgbox.h"
#include "winui/toolbar.h"

#include <fstream>
#include <sstream>

namespace {

// Reads the whole file as raw bytes, so line ends are not translated. It returns false only when
// the file cannot be opened, and then leaves bytes as they were.
bool read_file(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

// The running program's directory with no trailing separator: "C:\Tools\ed.exe" gives "C:\Tools".
// A path with no separator gives an empty string.
std::string program_directory()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir = path;
    size_t slash = dir.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : dir.substr(0, slash);
}

// "macro.txt" beside the program is the file that LoadTextMacros reads and that "Edit macro file"
// opens or creates.
std::string macro_file_path()
{
    return program_directory() + "\\macro.txt";
}

} // namespace

// The command names and the handlers differ: ID_MACRO_STOP runs OnMacroPause and ID_MACRO_PLAY
// runs OnMacroFinish, which saves the recording.
BEGIN_MESSAGE_MAP(CMacroController, winui::CCmdTarget)
    ON_COMMAND(ID_MACRO_RECORDER, &CMacroController::OnMacroRecorder)
    ON_UPDATE_COMMAND_UI(ID_MACRO_RECORDER, &CMacroController::OnUpdateMacroRecorder)
    ON_COMMAND(ID_MACRO_RECORD, &CMacroController::OnMacroStart)
    ON_UPDATE_COMMAND_UI(ID_MACRO_RECORD, &CMacroController::OnUpdateMacroStart)
    ON_COMMAND(ID_MACRO_STOP, &CMacroController::OnMacroPause)
    ON_UPDATE_COMMAND_UI(ID_MACRO_STOP, &CMacroController::OnUpdateMacroPause)
    ON_COMMAND(ID_MACRO_PLAY, &CMacroController::OnMacroFinish)
    ON_UPDATE_COMMAND_UI(ID_MACRO_PLAY, &CMacroController::OnUpdateMacroFinish)
    ON_COMMAND(ID_EDIT_MACRO_FILE, &CMacroController::OnEditMacroFile)
    ON_COMMAND(ID_KEYBOARD_MAPPING, &CMacroController::OnKeyboardMapping)
END_MESSAGE_MAP()

// --- the recorder bar ---------------------------------------------------------

bool CMacroController::CreateMacroBar(bool show)
{
    // The bar is built in a local pointer, so a failed Create destroys it and leaves recorderBar_
    // null; the next recorder command tries again.
    auto bar = std::make_unique<CMacroRecorderBar>(recorder_);
    if (!bar->Create(&frame_))
        return false;
    bar->EnableDocking(winui::CBRS_ALIGN_TOP | winui::CBRS_ALIGN_BOTTOM);
    recorderBar_ = std::move(bar);
    // The main tool bar is the docking anchor, so it must already be made and docked.
    docking_.DockControlBarLeftOf(recorderBar_.get(), &host_.MainToolBar());
    if (!show)
        frame_.ShowControlBar(recorderBar_.get(), FALSE, FALSE);
    // The frame's layout is recalculated only after the bar has been shown or hidden.
    frame_.RecalcLayout();
    return true;
}

void CMacroController::OnMacroRecorder()
{
    // An existing bar is toggled, and macroBar_ follows its visibility so that SaveState stores
    // what the user last saw.
    if (recorderBar_ && recorderBar_->m_hWnd) {
        frame_.ShowControlBar(recorderBar_.get(), !recorderBar_->IsVisible(), FALSE);
        macroBar_ = recorderBar_->IsVisible() ? 1 : 0;
        return;
    }
    if (CreateMacroBar(true))
        macroBar_ = 1;
}

void CMacroController::OnUpdateMacroRecorder(winui::CCmdUI* ui)
{
    ui->SetCheck(recorderBar_ && recorderBar_->IsVisible() ? 1 : 0);
}

void CMacroController::OnMacroStart()
{
    // The bar's paused state is handed to the recorder's Start, and is then cleared on the bar.
    const bool paused = recorderBar_ && recorderBar_->Paused();
    recorder_.Start(paused);
    if (recorderBar_) {
        recorderBar_->SetPaused(false);
        if (recorderBar_->IsFloating())
            recorderBar_->EnableDocking(winui::CBRS_ALIGN_TOP | winui::CBRS_ALIGN_BOTTOM);
    }
}

void CMacroController::OnUpdateMacroStart(winui::CCmdUI* ui)
{
    ui->Enable(!recorder_.Recording());
}

void CMacroController::OnMacroPause()
{
    recorder_.Pause();
    if (recorderBar_)
        recorderBar_->SetPaused(true);
}

void CMacroController::OnUpdateMacroPause(winui::CCmdUI* ui)
{
    // Pause stays enabled while the bar shows paused, not only while the recorder records.
    ui->Enable(recorder_.Recording() || (recorderBar_ && recorderBar_->Paused()));
}

void CMacroController::OnMacroFinish()
{
    // Finishing first stops the recorder and clears the bar's paused mark, even when the save
    // dialog is then cancelled.
    if (recorderBar_)
        recorderBar_->SetPaused(false);
    recorder_.Pause();

    winui::CFileDialog dlg(false, "mcr", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Keyboard macros (*.mcr)|*.mcr|", frame_.m_hWnd);
    dlg.SetTitle("Save keyboard macro as..");
    if (!options_.lastDir.empty())
        dlg.SetInitialDir(options_.lastDir);
    // Cancel keeps the events until the next Start.
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName();
    const std::string bytes = MacroFileBytes(recorder_.Events());
    std::string why;
    if (!safe_file_write_all(path, bytes.data(), bytes.size(), true, &why)) {
        // The recording stays, so that it can be saved elsewhere.
        winui::ShowMessageBox(frame_.m_hWnd, why.c_str(), "Keyboard macro", MB_OK | MB_ICONSTOP);
        return;
    }
    // The events are dropped only after a successful write, so a failed save loses nothing.
    recorder_.Discard();

    if (winui::ShowMessageBox(frame_.m_hWnd, "Add a new tool for this macro?", "Keyboard macro",
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The proposed tool is named after the file title and runs the saved ".mcr" path; its command
    // id is set to 0 before the host adds it.
    CAppStartDlg tool(frame_.m_hWnd);
    tool.m_tool.Toolname = dlg.GetFileTitle();
    tool.m_tool.AppExe = path;
    tool.m_strDefaultDir = options_.defaultDir;
    if (tool.DoModal() != IDOK)
        return;
    tool.m_tool.CommandId = 0;
    host_.AddMacroTool(tool.m_tool);
}

void CMacroController::OnUpdateMacroFinish(winui::CCmdUI* ui)
{
    ui->Enable(recorder_.Recording());
}

// --- playback ---------------------------------------------------------------------

int CMacroController::PlayKeyboardMacro(const char* path)
{
    // A call with no path replays nothing unless a playback is suspended; a suspended playback
    // ignores path and goes on from resume_. It returns 1 after playing or suspending, 0 when
    // nothing was played.
    if (!suspended_ && (!path || !*path))
        return 0;
    COvantaView* view = host_.ActiveOvantaView();
    // Without an active view it returns 0 before suspended_ is cleared, so a suspended playback
    // stays ready for a later call.
    if (!view)
        return 0;
    if (!suspended_) {
        std::string bytes;
        // A file that cannot be read replays nothing.
        if (!read_file(path, bytes))
            return 0;
        // A new playback replaces any kept steps and starts at step 0.
        steps_ = MacroStepsOfWords(MacroWordsOfBytes(bytes));
        resume_ = 0;
    }
    suspended_ = false;
    COvantaEditCtrl& editor = view->Editor();
    // With steps key, character, receive and key, the first call plays steps 0 to 2 and suspends
    // with resume_ 3; the next call plays step 3 and then clears the state.
    for (size_t i = resume_; i < steps_.size(); ++i) {
        const MacroStep& step = steps_[i];
        switch (step.kind) {
        case MacroStep::kKey:
            editor.ProcessKeyDown(step.code, step.modifiers);
            break;
        case MacroStep::kCharacter:
            editor.ProcessChar(step.code, step.modifiers);
            break;
        case MacroStep::kFind: {
            if (step.code != kMacroCmdFind)
                break;
            // The recorded search goes to the frame's search as the
            // search dialog hands it over.
            SearchRequest request;
            request.scope = kScopeFindInDocument;
            request.flags = step.options;
            // The text points into steps_, which lives through the SendMessageA call because the
            // frame handles it before returning.
            request.text = step.text.c_str();
            // A reply of -1 from the frame ends the rest of the playback: i is moved past the last
            // step and the loop exits.
            if (::SendMessageA(frame_.m_hWnd, WM_FIND_REQUEST, 0, reinterpret_cast<LPARAM>(&request)) == -1)
                i = steps_.size();
            break;
        }
        case MacroStep::kFindKey:
            // Keys typed into the find dialog need the dialog; the search
            // they led to is recorded as its own step.
            break;
        case MacroStep::kCommand:
            switch (step.code) {
            case kMacroCmdSelectBrace:
            case kMacroCmdUpper:
            case kMacroCmdLower:
            case kMacroCmdCapitalize:
                editor.ExecuteCommand(static_cast<WPARAM>(step.code), 0);
                break;
            case kMacroCmdGotoBrace:
                editor.PrepareBraceGoto();
                editor.ExecuteCommand(static_cast<WPARAM>(step.code), 0);
                break;
            case kMacroCmdCopyAppend:
                editor.Copy(1);
                break;
            case kMacroCmdCopy:
                editor.Copy(0);
                break;
            case kMacroCmdCut:
                editor.Cut();
                break;
            case kMacroCmdPaste:
                editor.Paste(0);
                break;
            case kMacroCmdDeleteLine:
                editor.DeleteLine();
                break;
            // If the clipboard cannot be opened, this step is skipped and the playback simply
            // continues.
            case kMacroCmdTcpReceive:
                // The playback waits for the link to fill the clipboard;
                // the next call goes on behind this step.
                if (::OpenClipboard(frame_.m_hWnd)) {
                    ::EmptyClipboard();
                    ::CloseClipboard();
                    resume_ = i + 1;
                    suspended_ = true;
                    view->NotifyCaret();
                    return 1;
                }
                break;
            default:
                // Sending (32985) contacts no server during a playback.
                break;
            }
            break;
        }
    }
    steps_.clear();
    resume_ = 0;
    // The caret is announced only when the played view is still the active one.
    if (host_.ActiveOvantaView() == view)
        view->NotifyCaret();
    return 1;
}

// --- text macros -----------------------------------------------------------------

void CMacroController::LoadTextMacros()
{
    // The list is cleared first, so a missing or unreadable "macro.txt" leaves no text macros.
    textMacros_.clear();
    std::string content;
    if (read_file(macro_file_path(), content))
        textMacros_ = ParseTextMacros(content);
}

void CMacroController::EnsureTextMacros()
{
    // While the file yields no macros, each call reads it again.
    if (textMacros_.empty())
        LoadTextMacros();
}

std::vector<ActualizeKey> CMacroController::ActualizeKeys(const TextMacroContext& context) const
{
    std::vector<ActualizeKey> keys;
    for (const TextMacro& m : textMacros_) {
        // Only names of "$" followed by at least one character count: "$DATE" gives key "DATE"
        // with its text expanded for the context; a lone "$" is skipped.
        if (m.name.size() < 2 || m.name[0] != '$')
            continue;
        ActualizeKey k{m.name.substr(1), m.text};
        ExpandTextMacro(k.value, context);
        keys.push_back(k);
    }
    return keys;
}

void CMacroController::ActualizeMacros(CNColorEditCtrl& editor)
{
    // Macros are never loaded here; with none loaded the text and selection are left untouched.
    if (textMacros_.empty())
        return;
    // The selection start is kept so the caret can return there; replacements may shorten the
    // text.
    int start = 0, end = 0;
    editor.GetSel(start, end);
    const std::vector<ActualizeKey> keys = ActualizeKeys(editor.PlaceholderContext());
    // The keys are found in the text's own characters (a key cut by a row
    // break is a key); the edits are plain positions of the text as the
    // edits before them left it, and are applied in that order.
    CColorEditCore& core = editor.Core();
    const CPlainText plain = core.Plain();
    std::string text = plain.Slice(PlainPos(0), plain.End());
    {
        // All replacements form a single undo step, which ends with this block before the caret is
        // moved.
        CSingleUndoStep step(core);
        for (const ActualizeEdit& e : PlanActualize(text, keys)) {
            core.SetPlainSel(PlainPos(e.position), PlainPos(e.position + e.length), false, false);
            editor.ReplaceSel(e.value.c_str(), true);
        }
    }
    const int length = editor.GetTextLength();
    // The old start is clamped to the new length: start 120 in a text cut to 100 puts the caret at
    // 100.
    start = start > length ? length : start;
    editor.SetSel(start, start, true, true);
}

bool CMacroController::AskReloadAfterSave(const std::string& path, bool modified, bool* macroFile)
{
    const size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    *macroFile = lstrcmpiA(name.c_str(), "macro.txt") == 0;
    // The question is asked only for a modified macro file; otherwise the result is false without
    // a box.
    return *macroFile && modified &&
           winui::ShowMessageBox(nullptr, "Reload Macros?", "Macro file has been changed",
                                 MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CMacroController::MacrosBeforeSave(const std::string& path, CNColorEditCtrl& editor)
{
    bool macroFile = false;
    const bool reload = AskReloadAfterSave(path, editor.GetModify() != 0, &macroFile);
    // The macro file itself is never actualized, so its "$" definitions stay as written.
    if (!macroFile && options_.actualizeMacros)
        ActualizeMacros(editor);
    return reload;
}

bool CMacroController::MacrosBeforeSave(const std::string& path, CTextDocument& text, const TextMacroContext& context)
{
    bool macroFile = false;
    const bool reload = AskReloadAfterSave(path, text.IsModified(), &macroFile);
    // The same pass as in a window, on the document's text.
    if (!macroFile && options_.actualizeMacros && !textMacros_.empty())
        ActualizeDocument(text, ActualizeKeys(context));
    return reload;
}

void CMacroController::OnEditMacroFile()
{
    const std::string path = macro_file_path();
    // A missing "macro.txt" is created empty, with CREATE_NEW, so an existing file is never
    // truncated; the document is opened even if creation failed.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    documents_.OpenDocumentFile(path.c_str());
}

// --- settings -----------------------------------------------------------------------

void CMacroController::LoadState(StateStore)
{
    // From the option set, which has read and checked the keys.
    // A recorder bar that was shown at the last closing shows again.
    macroBar_ = options_.macroBar;
    // A zero setting leaves an existing bar as it is; a non-zero one makes the bar or shows a
    // hidden one.
    if (macroBar_ && !recorderBar_)
        CreateMacroBar(true);
    else if (macroBar_ && recorderBar_->m_hWnd && !recorderBar_->IsVisible())
        frame_.ShowControlBar(recorderBar_.get(), TRUE, FALSE);
    if (options_.extContextMenu)
        LoadTextMacros();
}

void CMacroController::SaveState(StateStore)
{
    // A bar hidden when it is saved is not made again when it is loaded.
    if (recorderBar_ && recorderBar_->m_hWnd && !recorderBar_->IsVisible())
        macroBar_ = 0;
    options_.macroBar = macroBar_;
}

// --- keyboard mapping -----------------------------------------------------------------

void CMacroController::OnKeyboardMapping()
{
    CKeyboardMappingDlg dlg(frame_.m_hWnd);
    // Each apply first tells the host the shortcuts changed, then saves the table; the dialog may
    // apply more than once.
    dlg.m_onApply = [this] {
        host_.ShortcutsChanged();
        shortcuts_.SaveShortcuts();
    };
    dlg.DoModal();
}

void CMacroController::ShowMenuShortcuts(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        // Submenus are not entered; separators, bitmap and owner-drawn items, id 0 and ids above
        // 0xFFFF are skipped, since ids are looked up as 16 bits.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item) || item.hSubMenu ||
            (item.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) || item.wID == 0 || item.wID > 0xFFFF)
            continue;
        char text[256] = "";
        // Item text longer than 255 characters is cut to fit the buffer.
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const std::string wanted = MenuTextWithShortcut(text, static_cast<uint16_t>(item.wID), Shortcuts().table);
        // Only items whose text would change are rewritten.
        if (wanted == text)
            continue;
        MENUITEMINFOA change{};
        change.cbSize = sizeof change;
        change.fMask = MIIM_STRING;
        // The cast only fits the structure's non-const field; wanted outlives the SetMenuItemInfoA
        // call.
        change.dwTypeData = const_cast<char*>(wanted.c_str());
        SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &change);
    }
}
