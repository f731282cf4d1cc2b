/*
 * Turns the main frame's settings commands into option changes and view refreshes. The message map
 * sends each command ID to a handler; each toggle handler flips one SettingsValues member, passes
 * it to WriteOption with the settings place, and calls UpdateAllDocuments with the hint for that
 * change. The option toggles share one table from command ID to member pointer, which both the
 * command handler and its update handler consult. The dialog commands fill a dialog from options_
 * and, on OK, write the changed fields back; the colour commands also push the background into
 * colors_ through ApplyBackColor.
 */
#include "editor/shell/settings_commands.h"

#include "editor/shell/editorstatusbar.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs.h"
#include "editor/shell/settings_dialogs_res.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/syntax_colors_dlg.h"
#include "editor/shell/color_select_dlg.h"
#include "editor/shell/view_hints.h"

#include "editor/editctl/color_table.h"
#include "editor/syntax/syntax_template.h"
#include "editor/syntax/window/ncoloreditctrl.h"

#include "winui/clipboard.h"
#include "winui/cmdui.h"
#include "winui/commdlg.h"
#include "winui/splitter.h"
#include "winui/toolbar.h"


// Each toggle gets a range of one ID so that OnToggleOption receives the ID. The bar range sends
// both bar commands, and any ID between them, to OnBarCheck.
BEGIN_MESSAGE_MAP(CSettingsCommands, winui::CCmdTarget)
    ON_COMMAND(ID_EMPTY_CLIPBOARD, &CSettingsCommands::OnEmptyClipboard)
    ON_UPDATE_COMMAND_UI(ID_EMPTY_CLIPBOARD, &CSettingsCommands::OnUpdateEmptyClipboard)
    ON_COMMAND(ID_SYNTAX_COLOR, &CSettingsCommands::OnSyntaxColor)
    ON_UPDATE_COMMAND_UI(ID_SYNTAX_COLOR, &CSettingsCommands::OnUpdateSyntaxColor)
    ON_COMMAND(ID_LINE_NUMBERS, &CSettingsCommands::OnLineNumbers)
    ON_UPDATE_COMMAND_UI(ID_LINE_NUMBERS, &CSettingsCommands::OnUpdateLineNumbers)
    ON_COMMAND_RANGE(ID_EXT_MOV_TXT, ID_EXT_MOV_TXT, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_MULTI_CLICK, ID_MULTI_CLICK, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_AUTO_INDENT, ID_AUTO_INDENT, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_SUPPRESS_COMMENTS, ID_SUPPRESS_COMMENTS, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_AUTO_COPY, ID_AUTO_COPY, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_ACTUALIZE_AT_SAVE, ID_ACTUALIZE_AT_SAVE, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_SPLIT_WINDOWS, ID_SPLIT_WINDOWS, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_HOLD_SELECTION, ID_HOLD_SELECTION, &CSettingsCommands::OnToggleOption)
    ON_COMMAND_RANGE(ID_EXT_CONTEXT_MENU, ID_EXT_CONTEXT_MENU, &CSettingsCommands::OnToggleOption)
    ON_UPDATE_COMMAND_UI(ID_EXT_MOV_TXT, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_MULTI_CLICK, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_AUTO_INDENT, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_SUPPRESS_COMMENTS, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_AUTO_COPY, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_ACTUALIZE_AT_SAVE, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_WINDOWS, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_HOLD_SELECTION, &CSettingsCommands::OnUpdateToggleOption)
    ON_UPDATE_COMMAND_UI(ID_EXT_CONTEXT_MENU, &CSettingsCommands::OnUpdateToggleOption)
    ON_COMMAND(ID_FOCUS_SECOND_CLICK, &CSettingsCommands::OnFocusSecondClick)
    ON_UPDATE_COMMAND_UI(ID_FOCUS_SECOND_CLICK, &CSettingsCommands::OnUpdateFocusSecondClick)
    ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CSettingsCommands::OnBarCheck)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CSettingsCommands::OnUpdateBarCheck)
    ON_COMMAND(ID_FONT, &CSettingsCommands::OnFont)
    ON_COMMAND(ID_COLORS, &CSettingsCommands::OnColors)
    ON_COMMAND(ID_SYNTAX_COLORS, &CSettingsCommands::OnSyntaxColors)
    ON_COMMAND(ID_BACKUP_OPTIONS, &CSettingsCommands::OnBackupOptions)
    ON_COMMAND(ID_LINE_WRAP, &CSettingsCommands::OnLineWrap)
    ON_COMMAND(ID_MORE_WINDOWS, &CSettingsCommands::OnMoreWindows)
END_MESSAGE_MAP()

// --- clipboard --------------------------------------------------------------

void CSettingsCommands::OnEmptyClipboard()
{
    winui::CClipboard clip(frame_.m_hWnd);
    clip.Empty();
}

void CSettingsCommands::OnUpdateEmptyClipboard(winui::CCmdUI* ui)
{
    // Enabled only while the clipboard reports CF_TEXT, although emptying clears it whatever it
    // holds.
    ui->Enable(::IsClipboardFormatAvailable(CF_TEXT) != FALSE);
}

// --- view toggles -----------------------------------------------------------

void CSettingsCommands::OnSyntaxColor()
{
    // Any nonzero value counts as on, so 2 becomes 0 and 0 becomes 1; then every document
    // recolours.
    WriteOption(settings_, options_, &SettingsValues::syntax, options_.syntax ? 0 : 1);
    documents_.UpdateAllDocuments(kHintRecolour);
}

void CSettingsCommands::OnUpdateSyntaxColor(winui::CCmdUI* ui)
{
    ui->SetCheck(options_.syntax ? 1 : 0);
}

void CSettingsCommands::OnLineNumbers()
{
    WriteOption(settings_, options_, &SettingsValues::showLineNo, options_.showLineNo ? 0 : 1);
    documents_.UpdateAllDocuments(kHintLayout);
}

void CSettingsCommands::OnUpdateLineNumbers(winui::CCmdUI* ui)
{
    // The check mark is set even when the command is disabled.
    ui->Enable(host_.ViewUsable());
    ui->SetCheck(options_.showLineNo ? 1 : 0);
}

// --- option toggles ---------------------------------------------------------

int SettingsValues::*CSettingsCommands::ToggleOption(UINT id)
{
    // A function-local static table, built once and searched linearly; an ID missing from it
    // yields null, and both handlers then do nothing.
    static const struct Entry {
        UINT id;
        int SettingsValues::*field;
    } entries[] = {
        {ID_EXT_MOV_TXT, &SettingsValues::extMovTxt},
        {ID_MULTI_CLICK, &SettingsValues::multiClick},
        {ID_AUTO_INDENT, &SettingsValues::autoIndent},
        {ID_SUPPRESS_COMMENTS, &SettingsValues::supressComments},
        {ID_AUTO_COPY, &SettingsValues::autoCopy},
        {ID_ACTUALIZE_AT_SAVE, &SettingsValues::actualizeMacros},
        {ID_SPLIT_WINDOWS, &SettingsValues::split},
        {ID_HOLD_SELECTION, &SettingsValues::selAfterPaste},
        {ID_EXT_CONTEXT_MENU, &SettingsValues::extContextMenu},
    };
    for (const Entry& e : entries)
        if (e.id == id)
            return e.field;
    return nullptr;
}

void CSettingsCommands::OnToggleOption(UINT id)
{
    int SettingsValues::*field = ToggleOption(id);
    if (!field)
        return;
    // The new value is computed from the field as it stands, so a stored 5 turns off (0).
    const int value = options_.*field ? 0 : 1;
    // The extended context menu offers the text macros.
    if (id == ID_EXT_CONTEXT_MENU && value)
        textMacros_.EnsureTextMacros();
    // Written at once, so that a toggle survives the end of the program
    // whichever way it ends.
    WriteOption(settings_, options_, field, value);
    // Reads the field after WriteOption, so the search controller gets whatever the option set
    // holds then.
    if (id == ID_SUPPRESS_COMMENTS)
        search_.SetSuppressComments(options_.supressComments != 0);
}

void CSettingsCommands::OnUpdateToggleOption(winui::CCmdUI* ui)
{
    if (int SettingsValues::*field = ToggleOption(ui->m_nID))
        ui->SetCheck(options_.*field ? 1 : 0);
}

void CSettingsCommands::OnFocusSecondClick()
{
    // Flips between 3 (checked) and 2; any value other than 3, such as 1, becomes 3.
    WriteOption(settings_, options_, &SettingsValues::noClicks, options_.noClicks == 3 ? 2 : 3);
}

void CSettingsCommands::OnUpdateFocusSecondClick(winui::CCmdUI* ui)
{
    ui->SetCheck(options_.noClicks == 3 ? 1 : 0);
}

// --- the frame's bars -------------------------------------------------------

winui::CControlBar& CSettingsCommands::FrameBar(UINT id)
{
    // Only ID_VIEW_STATUS_BAR picks the status bar; every other ID picks the main tool bar.
    if (id == ID_VIEW_STATUS_BAR)
        return host_.StatusBar();
    return host_.MainToolBar();
}

void CSettingsCommands::OnBarCheck(UINT id)
{
    winui::CControlBar& bar = FrameBar(id);
    // A bar without a window leaves the command doing nothing; otherwise its current visibility
    // decides whether it is shown or hidden, with no delay.
    if (bar.m_hWnd)
        frame_.ShowControlBar(&bar, ::IsWindowVisible(bar.m_hWnd) ? FALSE : TRUE, FALSE);
}

void CSettingsCommands::OnUpdateBarCheck(winui::CCmdUI* ui)
{
    winui::CControlBar& bar = FrameBar(ui->m_nID);
    ui->SetCheck(bar.m_hWnd && ::IsWindowVisible(bar.m_hWnd) ? 1 : 0);
}

// --- settings dialogs -------------------------------------------------------

void CSettingsCommands::OnFont()
{
    // The starting font comes from the host's edit font, then from the active editor's font, or
    // the dialog opens with none.
    LOGFONTA initial{};
    bool haveInitial = false;
    // GetObjectA must fill the whole LOGFONTA; a shorter result falls through to the editor's
    // font.
    if (HFONT font = host_.EditFont())
        haveInitial = ::GetObjectA(font, sizeof initial, &initial) == sizeof initial;
    if (!haveInitial)
        if (COvantaView* view = host_.ActiveOvantaView()) {
            CNColorEditCtrl& editor = view->Editor();
            haveInitial = editor.GetEditFont() && editor.GetEditFont()->GetLogFont(&initial);
        }
    // CF_FIXEDPITCHONLY lists only fixed-pitch fonts, and CF_INITTOLOGFONTSTRUCT starts from
    // initial when it is passed.
    winui::CFontDialog dlg(haveInitial ? &initial : nullptr,
                           CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY, frame_.m_hWnd);
    dlg.m_cf.nFontType = SCREEN_FONTTYPE;
    if (dlg.DoModal() == IDOK) {
        // If CreateFontIndirectA fails, the old font stays, but the settings are still saved and
        // the views still refresh below.
        if (HFONT font = ::CreateFontIndirectA(&dlg.m_lf)) {
            // The host takes the new handle and returns the old one, which is deleted only after
            // every view has been updated.
            HFONT old = host_.SwapEditFont(font);
            // The views take the new font before the old one goes.
            documents_.UpdateAllDocuments(kHintFont);
            if (old)
                ::DeleteObject(old);
        }
    }
    // Also after Cancel the settings are saved and the views refresh.
    host_.SaveSettings();
    // After OK this is the second font refresh.
    documents_.UpdateAllDocuments(kHintFont);
}

// Every document's views take a change (syntax colouring, colours).
void CSettingsCommands::OnColors()
{
    // Without an active view the dialog starts from white (0xFFFFFF).
    const COLORREF background = host_.ActiveOvantaView() ? BackColorOption(options_) : 0xFFFFFF;
    CColorSelectDlg dlg(colors_, background, frame_.m_hWnd);
    // Cancel keeps the old colours (the dialog puts the table back).
    if (dlg.DoModal() != IDOK)
        return;
    // The mask keeps the low 24 bits of the COLORREF: 0x01FF0000 is stored as 0x00FF0000.
    WriteOption(settings_, options_, &SettingsValues::backColor, static_cast<int>(dlg.m_clrBackground & 0xFFFFFF));
    ApplyBackColor(colors_, options_);
    documents_.UpdateAllDocuments(kHintColours);
}

void CSettingsCommands::OnSyntaxColors()
{
    // The templates live in the program's own profile, not in a workspace.
    {
        // The inner block limits the target to the dialog; the recolour below runs after it ends.
        ScopedSettingsTarget target(settings_, settings_.ProfilePath());
        CSyntaxColorsDlg dlg(templates_, colors_, settings_.Profile(), frame_.m_hWnd);
        const bool view = host_.ActiveOvantaView() != nullptr;
        dlg.m_clrEditorBackground = view ? BackColorOption(options_) : 0xFFFFFF;
        dlg.m_clrFrameBackground = BackColorOption(options_);
        dlg.DoModal();
        // The editor background is taken only with an active view and when the dialog reports a
        // change; it is set in options_ directly, not through WriteOption.
        if (view && dlg.m_bEditorBackgroundChanged) {
            options_.backColor = static_cast<int>(dlg.m_clrEditorBackground & 0xFFFFFF);
            ApplyBackColor(colors_, options_);
            documents_.UpdateAllDocuments(kHintColours);
        }
    }
    // The dialog's result is ignored, so with syntax colouring on the documents recolour even
    // after Cancel.
    if (options_.syntax)
        documents_.UpdateAllDocuments(kHintRecolour);
}

void CSettingsCommands::OnBackupOptions()
{
    // o aliases options_, so the auto-save restart reads the field as it stands after the writes.
    const SettingsValues& o = options_;
    CBackupOptionsDlg dlg(frame_.m_hWnd);
    dlg.m_bBackupFromOriginal = o.orgBackup;
    dlg.m_bBackupAtSave = o.saveBackup;
    dlg.m_nAutoSaveMinutes = o.autoSaveTime;
    dlg.m_bReplaceExt = o.replaceFileExt;
    dlg.m_strExtension = o.backupFileExt;
    // Cancel writes nothing and leaves auto-save running as before.
    if (dlg.DoModal() != IDOK)
        return;
    WriteOption(settings_, options_, &SettingsValues::orgBackup, dlg.m_bBackupFromOriginal);
    WriteOption(settings_, options_, &SettingsValues::saveBackup, dlg.m_bBackupAtSave);
    WriteOption(settings_, options_, &SettingsValues::autoSaveTime, dlg.m_nAutoSaveMinutes);
    WriteOption(settings_, options_, &SettingsValues::replaceFileExt, dlg.m_bReplaceExt);
    WriteOption(settings_, options_, &SettingsValues::backupFileExt, dlg.m_strExtension);
    host_.RestartAutoSave(o.autoSaveTime);
}

void CSettingsCommands::OnLineWrap()
{
    SettingsValues& o = options_;
    // The dialog edits the option set directly, so these copies are all that shows what it
    // changed.
    const int lineWrap = o.lineWrap;
    const int wrapOnWords = o.wrapOnWords;
    const int saveLineWrap = o.saveLineWrap;
    {
        // The inner block destroys the dialog before the documents rewrap.
        CLineWrapDlg dlg(o, frame_.m_hWnd);
        dlg.DoModal();
    }
    // The documents rewrap, under a wait cursor, only when the wrap mode or word wrapping changed;
    // a change in saveLineWrap alone is written but causes no rewrap. Example: lineWrap 0 to 1
    // gives one update and one write.
    if (o.lineWrap != lineWrap || o.wrapOnWords != wrapOnWords) {
        HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        documents_.UpdateAllDocuments(kHintWrapSettings);
        ::SetCursor(old);
    }
    if (o.lineWrap != lineWrap)
        WriteOption(settings_, options_, &SettingsValues::lineWrap, o.lineWrap);
    if (o.wrapOnWords != wrapOnWords)
        WriteOption(settings_, options_, &SettingsValues::wrapOnWords, o.wrapOnWords);
    if (o.saveLineWrap != saveLineWrap)
        WriteOption(settings_, options_, &SettingsValues::saveLineWrap, o.saveLineWrap);
}

// --- windows ----------------------------------------------------------------

// The window of a view's document frame: its parent, or the splitter's parent.
static HWND view_frame_window(winui::CView* view)
{
    // A view inside a splitter has the splitter as its parent, so the frame is one level further
    // up.
    HWND parent = ::GetParent(view->m_hWnd);
    if (dynamic_cast<winui::CSplitterWnd*>(winui::CWnd::FromHandle(parent)) != nullptr)
        parent = ::GetParent(parent);
    return parent;
}

void CSettingsCommands::OnMoreWindows()
{
    std::vector<CMoreWindowsDlg::Entry> entries;
    // Documents without a view are left out; an unsaved document with an empty path is listed by
    // its title.
    for (COvantaDoc* doc : documents_.Documents()) {
        winui::CView* view = doc->GetFirstView();
        if (!view)
            continue;
        std::string text = doc->GetPathName().empty() ? doc->GetTitle() : doc->GetPathName();
        entries.push_back({text, view_frame_window(view)});
    }
    CMoreWindowsDlg dlg(std::move(entries), frame_.m_hWnd);
    dlg.DoModal();
    HWND child = dlg.m_hChosen;
    // No choice, or a window closed since the list was built, does nothing.
    if (!child || !::IsWindow(child))
        return;
    // The chosen frame is activated, and an iconic one is shown maximized.
    frame_.MDIActivate(child);
    ::ShowWindow(child, ::IsIconic(child) ? SW_SHOWMAXIMIZED : SW_SHOW);
}
