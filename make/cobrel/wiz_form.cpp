/*
 * Runs the makefile wizard dialog: a tab control whose pages are groups of controls shown or
 * hidden by control ID range, a combo box of recent makefiles, and option fields. Data moves
 * between the controls and model_ in two directions: ModelToForm fills the controls from
 * model_to_form's values, and FormToModel reads them back through form_to_model, which only
 * SaveButtonClick calls. Edits set model_.dirty, which enables Save and makes reading, starting or
 * leaving ask first. Loading, starting and adding sources move the process's current directory to
 * the makefile's folder, and relative names depend on that.
 */
#include "make/cobrel/wiz_form.h"

#include "make/cobrel/hidden_process.h"
#include "make/cobrel/project_actions.h"
#include "make/cobrel/resource.h"
#include "make/cobrel/wiz_history.h"
#include "make/cobrel/wiz_paths.h"

#include "winui/commdlg.h"

#include <commctrl.h>

#include <shellapi.h>

#include <cstdio>

namespace {

// Shown as the link label's text and opened by LinkLabelClick.
const char maker_address[] = "https://rysk.example.org/cobrel/";
// Tab i is inserted at index i, so each name's position must match its page's ID range in
// ShowPage; each name fits 15 characters plus the terminator.
const char page_names[IDC_PAGE_COUNT][16] = {"General",   "Components", "C-Compiler",
                                             "Assembler", "Linker",     "Misc"};
// ModelToForm cuts the project list to this many names before passing it to update_history.
const int recent_kept = 15;
// memo_lines stops after this many lines, so later memo text does not reach the model.
const int max_memo_lines = 1000;

// The hint of each control that has one.
struct control_hint {
    int id;
    const char* text;
};
// SetUpHints registers each entry as a tooltip on the control with that ID.
const control_hint hints[] = {
    {IDC_PROJECTNAMEBOX, "File Name of MAKE-File (*.MAK), List of previous MAKE-Files"},
    {IDC_MAKNEWBUTTON, "Start a new MAKE-File"},
    {IDC_MAKREADBUTTON, "Select MAKE-File from Disc"},
    {IDC_PROJECTMEMO, "Room for Notes about this Project"},
    {IDC_TARGETBOX,
     "Name of generated BINARY-File (must match one of the C- or S51-Source files)"},
    {IDC_SOURCELIST, "List of Source Files, Action depends on File Extension"},
    {IDC_CPUSPEED,
     "1000 nsec for a 12MHz generic 8051, 620 nsec for a 11.0592Mhz MSC121x , ..."},
    {IDC_MODELBOX, "Small: Locals in internal RAM, Large: Locals in external RAM"},
    {IDC_ADDCOMPARGS, "Examples for external Compiler Macro Definition: '-dAD_C515' or "
                      "'-dBAUDRATE=9600', Separator is the '  '-character."},
    {IDC_CHECKDEBUG, "Will include a '__line' macro after each C Statement (see Manual), "
                     "required for Debugging"},
    {IDC_ADDASSARGS,
     "Example for an additional Assembler Argument: '-t4': Tabsize 4 for the Listing"},
    {IDC_ROMSTART, "Startaddress for Code in HEX (0000..FFFF)"},
    {IDC_RAMSTART,
     "Startaddress for External RAM in HEX (0000..FFFF), ignored if no External RAM used."},
    {IDC_ADDLINKARGS,
     "Add additional Linker Arguments (i.e. '-c' for CRC-Protection of Binaries)"},
    {IDC_SIOBOX, "Select Serial I/O Library (see Manual). "},
    {IDC_LABEL16,
     "Add additional Libraries with '-lLIBNAME' or additional objects 'OBJNAME'"},
    {IDC_ADDLIBS,
     "Specify additional Libraries ('-l*.lib') or Objectfiles (simply add Filename '*.obj')"},
    {IDC_CHECKGENHEX, "Generate a HEX-File out of the generated BIN-File  (*.BIN -> *.HEX)"},
    {IDC_CHECKGENOMF, "Generate a OMF-File out of the generated BIN-File  (*.BIN -> *.OMF)"},
    {IDC_CHECKBINSTRIP, "Remove obsolete $FF-Bytes, recommended if downloading to FLASH memory"},
    {IDC_CHECKSMARTPRINTF, "If checked, Linker will reduce printf()'s formater to the Minimum."},
    {IDC_SAVEBUTTON, "Save current MAKE-File"},
    {IDCANCEL, "Exit Cobrel, unsaved changes will be lost"},
    {IDC_CHECKWRITEOVANTA,
     "If enabled, a Ovanta-Workspace File (*.WSP) will be written on 'Save Changes'"},
};

// The buffer is one char larger than the reported length for the terminator, then cut to the count
// actually copied, so a shorter copy or a failure (0) leaves no trailing zeros.
std::string window_text(HWND wnd)
{
    int length = GetWindowTextLengthA(wnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    length = GetWindowTextA(wnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

// Splits at LF and drops a CR before it, so "a\r\nb" gives {"a", "b"}; empty text gives no lines,
// while "a\r\n" gives {"a", ""}.
std::vector<std::string> memo_lines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos
                                                                        : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        // The count is checked after each push, so at most max_memo_lines lines are returned.
        if (end == std::string::npos || lines.size() >= static_cast<size_t>(max_memo_lines))
            break;
        start = end + 1;
    }
    return lines;
}

// Used by MakNewButtonClick to ask before overwriting; a file that exists but cannot be opened
// counts as absent here.
bool file_opens(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

// Most option controls share CPUSpeedChange, so any edit or choice in them marks the project
// changed once a makefile is set.
BEGIN_MESSAGE_MAP(TWizForm, winui::CDialog)
    ON_BN_CLICKED(IDC_MAKNEWBUTTON, &TWizForm::MakNewButtonClick)
    ON_BN_CLICKED(IDC_MAKREADBUTTON, &TWizForm::MakReadButtonClick)
    ON_CBN_SELCHANGE(IDC_PROJECTNAMEBOX, &TWizForm::ProjectNameBoxSelect)
    ON_EN_CHANGE(IDC_PROJECTMEMO, &TWizForm::ProjectMemoChange)
    ON_CBN_SELCHANGE(IDC_TARGETBOX, &TWizForm::TargetBoxSelect)
    ON_LBN_SELCHANGE(IDC_SOURCELIST, &TWizForm::SourceListClick)
    ON_BN_CLICKED(IDC_ADDSRC, &TWizForm::AddSrcClick)
    ON_BN_CLICKED(IDC_DELSRC, &TWizForm::DelSrcClick)
    ON_EN_CHANGE(IDC_CPUSPEED, &TWizForm::CPUSpeedChange)
    ON_EN_CHANGE(IDC_ADDCOMPARGS, &TWizForm::CPUSpeedChange)
    ON_EN_CHANGE(IDC_ROMSTART, &TWizForm::CPUSpeedChange)
    ON_EN_CHANGE(IDC_RAMSTART, &TWizForm::CPUSpeedChange)
    ON_EN_CHANGE(IDC_ADDLINKARGS, &TWizForm::CPUSpeedChange)
    ON_EN_CHANGE(IDC_ADDLIBS, &TWizForm::CPUSpeedChange)
    ON_CBN_SELCHANGE(IDC_OPTIMISEBOX, &TWizForm::CPUSpeedChange)
    ON_CBN_SELCHANGE(IDC_MODELBOX, &TWizForm::CPUSpeedChange)
    ON_CBN_SELCHANGE(IDC_DEBUGLEVELBOX, &TWizForm::CPUSpeedChange)
    ON_CBN_SELCHANGE(IDC_SIOBOX, &TWizForm::CPUSpeedChange)
    ON_BN_CLICKED(IDC_CHECKDEBUG, &TWizForm::CPUSpeedChange)
    ON_BN_CLICKED(IDC_CHECKLIST, &TWizForm::CPUSpeedChange)
    ON_BN_CLICKED(IDC_CHECKBINSTRIP, &TWizForm::CPUSpeedChange)
    ON_BN_CLICKED(IDC_CHECKSMARTPRINTF, &TWizForm::CPUSpeedChange)
    // An edit field sends no click; its focus is what a click on it gives.
    ON_CONTROL(EN_SETFOCUS, IDC_ADDASSARGS, &TWizForm::CPUSpeedChange)
    ON_BN_CLICKED(IDC_CHECKGENHEX, &TWizForm::CheckBinStripClick)
    ON_BN_CLICKED(IDC_CHECKGENOMF, &TWizForm::CheckGenOmfClick)
    ON_BN_CLICKED(IDC_CHECKWRITEOVANTA, &TWizForm::CheckWriteOvantaClick)
    ON_BN_CLICKED(IDC_SAVEBUTTON, &TWizForm::SaveButtonClick)
    ON_CONTROL(STN_CLICKED, IDC_LINKLABEL, &TWizForm::LinkLabelClick)
    ON_NOTIFY(TCN_SELCHANGE, IDC_PAGECONTROL, &TWizForm::PageChange)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_CTLCOLORSTATIC, &TWizForm::OnCtlColorStatic)
    ON_MESSAGE(WM_SETCURSOR, &TWizForm::OnSetCursor)
    ON_MESSAGE(WM_SYSCOMMAND, &TWizForm::OnSysCommand)
END_MESSAGE_MAP()

TWizForm::TWizForm(const std::string& program_path)
    : CDialog(IDD_WIZFORM), messages_(sink_)
{
    // settings_path_ is later read and written for the project list, and program_dir_ goes to
    // load_makefile and save_project.
    init_paths(program_path, &program_dir_, &settings_path_);
}

BOOL TWizForm::OnInitDialog()
{
    // The sink gets the dialog's window here because m_hWnd does not exist before OnInitDialog.
    sink_.set_owner(m_hWnd);
    // Inserting tab i at index i makes the tab index equal the page number ShowPage takes.
    for (int i = 0; i < IDC_PAGE_COUNT; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(page_names[i]);
        SendDlgItemMessage(IDC_PAGECONTROL, TCM_INSERTITEMA, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&item));
    }
    ShowPage(0);

    // Speed and start addresses take at most four characters, e.g. "FFFF"; the argument fields
    // take at most 250.
    SendDlgItemMessage(IDC_CPUSPEED, EM_LIMITTEXT, 4);
    SendDlgItemMessage(IDC_ROMSTART, EM_LIMITTEXT, 4);
    SendDlgItemMessage(IDC_RAMSTART, EM_LIMITTEXT, 4);
    SendDlgItemMessage(IDC_ADDCOMPARGS, EM_LIMITTEXT, 250);
    SendDlgItemMessage(IDC_ADDASSARGS, EM_LIMITTEXT, 250);
    SendDlgItemMessage(IDC_ADDLINKARGS, EM_LIMITTEXT, 250);
    // Defaults for a form with no makefile; ModelToForm overwrites them when one is loaded or
    // started.
    SetComboItems(IDC_OPTIMISEBOX, {"Size", "Speed"}, 0);
    SetComboItems(IDC_MODELBOX, {"Small", "Large"}, 0);
    SetComboItems(IDC_DEBUGLEVELBOX,
                  {"No Debug Info", "C Source Lines", "Variables and C Source Lines"}, 1);
    SetComboItems(IDC_SIOBOX,
                  {"siok.lib (requires TI-Flag set, smallest Version, no Debugger Support)",
                   "siod.lib (for Quibex Debugger, requires TI clear, Serial IRQ enabled))",
                   "siop.lib (like Version D, but no Debugger support, for Releases)"},
                  0);
    SetDlgItemText(IDC_CPUSPEED, "1000");
    SetDlgItemText(IDC_ROMSTART, "0000");
    SetDlgItemText(IDC_RAMSTART, "0000");
    SetChecked(IDC_CHECKLIST, true);
    SetChecked(IDC_CHECKSMARTPRINTF, true);
    SetDlgItemText(IDC_LINKLABEL, maker_address);
    SetUpLinkLabel();
    SetUpHints();

    std::vector<std::string> history;
    // Kept for FormClose, which saves the list only if this read succeeded.
    historyRead_ = load_history(settings_path_, &history);
    if (!historyRead_)
        messages_.warning_box("The settings could not be read from:\n%s\nThe list of makefiles is left as it is in "
                              "that file.",
                              settings_path_.c_str());
    // Selection -1 leaves no name selected, as no makefile is loaded yet.
    SetComboItems(IDC_PROJECTNAMEBOX, history, -1);
    // Projects usually keep their sources in "src" beside the folder the
    // wizard is started from.
    SetCurrentDirectoryA("..\\src");
    // The form starts unchanged, whatever notifications the set-up above caused.
    model_.dirty = false;
    return TRUE;
}

void TWizForm::SetUpHints()
{
    // If the tooltip control cannot be made, the form still works, just without hints.
    if (!hints_.Create(m_hWnd))
        return;
    // Long hints wrap instead of running off the screen.
    hints_.SetMaxTipWidth(400);
    for (const control_hint& hint : hints)
        hints_.AddTool(GetDlgItem(hint.id), hint.text);
}

// The link label: the dialog's font underlined, blue text (OnCtlColorStatic)
// and the hand cursor (OnSetCursor).
void TWizForm::SetUpLinkLabel()
{
    // The dialog's own font is copied with underline added; with no font, the label keeps its
    // default one.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONTA lf{};
    if (!font || !GetObjectA(font, sizeof lf, &lf))
        return;
    lf.lfUnderline = TRUE;
    // Made once here and deleted in OnDestroy.
    link_font_ = CreateFontIndirectA(&lf);
    if (link_font_)
        SendDlgItemMessage(IDC_LINKLABEL, WM_SETFONT, reinterpret_cast<WPARAM>(link_font_), FALSE);
}

// The link label: blue on the button face. The Misc page's title: white on
// dark blue, so that it can be read on any button face.
static const COLORREF title_ground = RGB(0, 0, 128);

// The returned brush paints the control's background and the text colours are set on the given DC;
// other static controls get the default handling.
LRESULT TWizForm::OnCtlColorStatic(WPARAM dc, LPARAM control)
{
    int id = GetDlgCtrlID(reinterpret_cast<HWND>(control));
    HDC hdc = reinterpret_cast<HDC>(dc);
    if (id == IDC_LINKLABEL) {
        SetTextColor(hdc, RGB(0, 0, 255));
        SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    if (id == IDC_LABEL20) {
        // Made on first use and kept until OnDestroy deletes it, not created for every message.
        if (!title_brush_)
            title_brush_ = CreateSolidBrush(title_ground);
        SetTextColor(hdc, RGB(255, 255, 255));
        SetBkColor(hdc, title_ground);
        return reinterpret_cast<LRESULT>(title_brush_);
    }
    return Default();
}

LRESULT TWizForm::OnSetCursor(WPARAM window, LPARAM hit)
{
    // Only over the label's client area; elsewhere the default cursor handling runs.
    if (reinterpret_cast<HWND>(window) == GetDlgItem(IDC_LINKLABEL) && LOWORD(hit) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return Default();
}

// The form minimises with the window that owns it (the application's,
// which carries the task-bar button); restoring that one shows the form.
LRESULT TWizForm::OnSysCommand(WPARAM command, LPARAM)
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // The system uses the low four bits of the command, so they are masked before comparing;
    // without an owner the normal minimise runs.
    if ((command & 0xFFF0) == SC_MINIMIZE && owner) {
        ::ShowWindow(owner, SW_MINIMIZE);
        return 0;
    }
    return Default();
}

// ---- pages

void TWizForm::ShowPage(int page)
{
    // Only IDs in [IDC_PAGE_FIRST, IDC_PAGE_FIRST + IDC_PAGE_COUNT * IDC_PAGE_STEP) belong to a
    // page; other children keep their visibility.
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        if (id < IDC_PAGE_FIRST || id >= IDC_PAGE_FIRST + IDC_PAGE_COUNT * IDC_PAGE_STEP)
            continue;
        // The page is the ID offset divided by the step; e.g. with a step of 100, ID
        // IDC_PAGE_FIRST + 250 is on page 2.
        ShowWindow(child, (id - IDC_PAGE_FIRST) / IDC_PAGE_STEP == page ? SW_SHOW : SW_HIDE);
    }
}

void TWizForm::PageChange(NMHDR*, LRESULT*)
{
    // The selected tab's index is the page number because tabs were inserted in page order.
    ShowPage(static_cast<int>(SendDlgItemMessage(IDC_PAGECONTROL, TCM_GETCURSEL)));
}

// ---- combo box helpers

void TWizForm::SetComboItems(int id, const std::vector<std::string>& items, int selected)
{
    // Clearing first keeps repeated calls from stacking items; selected -1 leaves nothing
    // selected.
    SendDlgItemMessage(id, CB_RESETCONTENT);
    for (const std::string& item : items)
        SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

std::vector<std::string> TWizForm::ComboItems(int id) const
{
    std::vector<std::string> items;
    // A failed length query (CB_ERR) gives an empty string for that item.
    int count = static_cast<int>(SendDlgItemMessage(id, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        int length = static_cast<int>(SendDlgItemMessage(id, CB_GETLBTEXTLEN, i));
        std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        SendDlgItemMessage(id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length > 0 ? length : 0));
        items.push_back(text);
    }
    return items;
}

int TWizForm::ComboIndex(int id) const
{
    // CB_ERR (-1) when nothing is selected.
    return static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL));
}

std::string TWizForm::ComboSelectedText(int id) const
{
    // Index -1 or out of range gives an empty string.
    int index = ComboIndex(id);
    std::vector<std::string> items = ComboItems(id);
    if (index < 0 || index >= static_cast<int>(items.size()))
        return std::string();
    return items[static_cast<size_t>(index)];
}

// ---- transfers

void TWizForm::ModelToForm()
{
    // Filling the controls sends change notifications whose handlers set dirty, so the flag is
    // kept here and restored at the end.
    const bool dirty = model_.dirty;

    // The list is cut to recent_kept before update_history, whose returned index becomes the
    // selection.
    std::vector<std::string> history = ComboItems(IDC_PROJECTNAMEBOX);
    if (history.size() > static_cast<size_t>(recent_kept))
        history.resize(static_cast<size_t>(recent_kept));
    int current = update_history(history, model_.makefile_path);
    SetComboItems(IDC_PROJECTNAMEBOX, history, current);

    wiz_form_values f = model_to_form(model_);

    HWND memo = GetDlgItem(IDC_PROJECTMEMO);
    // Hidden while its text is replaced; the ShowPage call below sets visibility again from the
    // selected tab.
    ShowWindow(memo, SW_HIDE);
    std::string text;
    // Lines are joined with CR LF, the line end a multi-line edit control uses.
    for (size_t i = 0; i < f.comment_lines.size(); ++i)
        text += (i ? "\r\n" : "") + f.comment_lines[i];
    SetWindowTextA(memo, text.c_str());
    ::SendMessageA(memo, EM_SETREADONLY, FALSE, 0);
    ::SendMessageA(memo, EM_SETSEL, 0, 0);
    ShowPage(static_cast<int>(SendDlgItemMessage(IDC_PAGECONTROL, TCM_GETCURSEL)));
    ::SendMessageA(memo, EM_SETMODIFY, FALSE, 0);

    SendDlgItemMessage(IDC_SOURCELIST, LB_RESETCONTENT);
    for (const std::string& name : f.sources)
        SendDlgItemMessage(IDC_SOURCELIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Selects the first source; on an empty list nothing is selected.
    SendDlgItemMessage(IDC_SOURCELIST, LB_SETCURSEL, 0);
    // Target choices and which buttons are enabled come from model_to_form, not from the controls'
    // earlier state.
    SetComboItems(IDC_TARGETBOX, f.target_items, f.target_index);
    EnableDlgItem(IDC_TARGETBOX, f.target_enabled);
    EnableDlgItem(IDC_DELSRC, f.delete_source_enabled);
    EnableDlgItem(IDC_ADDSRC, f.add_source_enabled);

    SetDlgItemText(IDC_CPUSPEED, f.cpu_speed.c_str());
    SetDlgItemText(IDC_ADDCOMPARGS, f.compiler_args.c_str());
    SendDlgItemMessage(IDC_OPTIMISEBOX, CB_SETCURSEL, static_cast<WPARAM>(f.optimise_index));
    SendDlgItemMessage(IDC_MODELBOX, CB_SETCURSEL, static_cast<WPARAM>(f.model_index));
    SendDlgItemMessage(IDC_DEBUGLEVELBOX, CB_SETCURSEL, static_cast<WPARAM>(f.debug_index));
    SetChecked(IDC_CHECKDEBUG, f.expand_debug);
    SetChecked(IDC_CHECKLIST, f.listing);
    SetDlgItemText(IDC_ADDASSARGS, f.assembler_args.c_str());
    SetDlgItemText(IDC_ROMSTART, f.rom_start.c_str());
    SetDlgItemText(IDC_RAMSTART, f.ram_start.c_str());
    SetDlgItemText(IDC_ADDLINKARGS, f.linker_args.c_str());
    SetDlgItemText(IDC_ADDLIBS, f.libraries.c_str());
    SendDlgItemMessage(IDC_SIOBOX, CB_SETCURSEL, static_cast<WPARAM>(f.sio_index));
    SetChecked(IDC_CHECKSMARTPRINTF, f.smart_printf);
    SetChecked(IDC_CHECKGENHEX, f.gen_hex);
    SetChecked(IDC_CHECKGENOMF, f.gen_omf);
    SetChecked(IDC_CHECKBINSTRIP, f.strip);
    EnableDlgItem(IDC_CHECKBINSTRIP, f.strip_enabled);

    // Undoes any dirty set by the notifications above, and enables Save only if the model had
    // unsaved changes.
    model_.dirty = dirty;
    EnableDlgItem(IDC_SAVEBUTTON, dirty);
    EnableDlgItem(IDC_CHECKWRITEOVANTA, TRUE);
}

void TWizForm::FormToModel()
{
    // Starting from the model's values keeps the fields not read back here, such as sources and
    // target, as they are; form_to_model then applies the set to model_, reporting through
    // messages_.
    wiz_form_values f = model_to_form(model_);
    f.comment_lines = memo_lines(window_text(GetDlgItem(IDC_PROJECTMEMO)));
    f.cpu_speed = GetDlgItemText(IDC_CPUSPEED);
    f.compiler_args = GetDlgItemText(IDC_ADDCOMPARGS);
    f.optimise_index = ComboIndex(IDC_OPTIMISEBOX);
    f.model_index = ComboIndex(IDC_MODELBOX);
    f.debug_index = ComboIndex(IDC_DEBUGLEVELBOX);
    f.expand_debug = Checked(IDC_CHECKDEBUG);
    f.listing = Checked(IDC_CHECKLIST);
    f.assembler_args = GetDlgItemText(IDC_ADDASSARGS);
    f.rom_start = GetDlgItemText(IDC_ROMSTART);
    f.ram_start = GetDlgItemText(IDC_RAMSTART);
    f.linker_args = GetDlgItemText(IDC_ADDLINKARGS);
    f.libraries = GetDlgItemText(IDC_ADDLIBS);
    f.sio_index = ComboIndex(IDC_SIOBOX);
    f.smart_printf = Checked(IDC_CHECKSMARTPRINTF);
    f.gen_hex = Checked(IDC_CHECKGENHEX);
    f.gen_omf = Checked(IDC_CHECKGENOMF);
    f.strip = Checked(IDC_CHECKBINSTRIP);
    form_to_model(f, model_, messages_);
}

void TWizForm::MarkChanged()
{
    // Shared by the change handlers; the workspace box is enabled too, since SaveButtonClick
    // disables it.
    model_.dirty = true;
    EnableDlgItem(IDC_SAVEBUTTON, TRUE);
    EnableDlgItem(IDC_CHECKWRITEOVANTA, TRUE);
}

// ---- loading and starting makefiles

bool TWizForm::ChangeToFolderOf(const std::string& path)
{
    // A name with no folder part leaves the current directory as it is.
    std::string dir = directory_of(path);
    if (dir.empty())
        return true;
    // A bare drive such as "C:" means that drive's current directory, so a backslash is added to
    // reach its root.
    if (dir.size() == 2 && dir[1] == ':')
        dir += '\\';
    if (SetCurrentDirectoryA(dir.c_str()))
        return true;
    messages_.error_box("Failed to set current directoy to '%s'", dir.c_str());
    return false;
}

int TWizForm::RunTool(const std::string& command_line)
{
    return run_hidden_process(command_line, messages_);
}

void TWizForm::LoadMakefile(const std::string& path)
{
    // Tools that load_makefile runs go through RunTool, so run_hidden_process starts them and
    // reports to messages_.
    load_makefile(model_, path, program_dir_,
                  [this](const std::string& command) { return RunTool(command); }, messages_);
}

void TWizForm::MakReadButtonClick()
{
    // Unsaved changes are dropped only after the user agrees.
    if (model_.dirty && !messages_.ask_box("Read MAKE-File", "Changes not saved, OK to continue?"))
        return;
    winui::CFileDialog dialog(true, "mak", nullptr,
                              OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                                  OFN_ENABLESIZING,
                              "Make Files (*.mak)| *.mak||", m_hWnd);
    // "." is the current directory, which after a load is the last makefile's folder.
    dialog.SetInitialDir(".");
    if (dialog.DoModal() != IDOK)
        return;
    const std::string name = dialog.GetPathName();
    // The directory moves to the makefile's folder before loading so relative names in it resolve
    // there.
    if (!is_makefile_name(name))
        messages_.error_box("Invalid MAKE-Filename '%s'", name.c_str());
    else if (ChangeToFolderOf(name))
        LoadMakefile(name);
    // Runs on every path past the file dialog, so the form matches model_ even after an error.
    ModelToForm();
}

void TWizForm::ProjectNameBoxSelect()
{
    // The text is read first; a selection change that leaves no item selected does nothing.
    const std::string name = ComboSelectedText(IDC_PROJECTNAMEBOX);
    if (ComboIndex(IDC_PROJECTNAMEBOX) < 0)
        return;
    // With unsaved changes the user is asked; without them, choosing the makefile already loaded
    // does nothing.
    if (model_.dirty) {
        if (!messages_.ask_box("Read MAKE-File", "Changes not saved, OK to continue?")) {
            // The list keeps showing the makefile that is loaded.
            SetComboItems(IDC_PROJECTNAMEBOX, ComboItems(IDC_PROJECTNAMEBOX),
                          model_.makefile_path.empty() ? -1 : 0);
            return;
        }
    } else if (model_.makefile_path == name) {
        return;
    }
    // Dirty is cleared and the model reset before the new name is stored, so a bad name or failed
    // load leaves this reset model.
    model_.dirty = false;
    reset_model(model_);
    model_.makefile_path = copy_trimmed(name);
    if (!is_makefile_name(model_.makefile_path))
        messages_.error_box("Invalid MAKE-Filename '%s'", model_.makefile_path.c_str());
    else if (ChangeToFolderOf(model_.makefile_path))
        LoadMakefile(model_.makefile_path);
    ModelToForm();
}

void TWizForm::MakNewButtonClick()
{
    if (model_.dirty && !messages_.ask_box("New MAKE-File", "Changes not saved, OK to continue?"))
        return;
    winui::CFileDialog dialog(false, "mak", nullptr,
                              OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                                  OFN_CREATEPROMPT | OFN_ENABLESIZING,
                              "Make Files (*.mak)| *.mak||", m_hWnd);
    dialog.SetTitle("New MAKE-File");
    dialog.SetInitialDir(".");
    if (dialog.DoModal() != IDOK)
        return;
    const std::string name = dialog.GetPathName();
    // Asked here as well as by OFN_OVERWRITEPROMPT; declining keeps the current model.
    if (file_opens(name) && !messages_.ask_box("New MAKE-File", "File exists, OK to overwrite?"))
        return;
    if (!is_makefile_name(name))
        messages_.error_box("Invalid MAKE-Filename '%s'", name.c_str());
    else if (ChangeToFolderOf(name))
        start_new_makefile(model_, name);
    ModelToForm();
}

// ---- sources and target

void TWizForm::AddSrcClick()
{
    // Nothing is added before a makefile is set or once max_sources sources are listed.
    if (model_.makefile_path.empty() || model_.sources.size() >= max_sources)
        return;
    // Several sources may be chosen at once; each is added as if chosen alone.
    winui::CFileDialog dialog(
        true, "c", nullptr,
        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_ALLOWMULTISELECT,
        "All Source Files | *.c; *s51; *.htm; *.html; *.gif; *.jpg; *.jpeg; *.h; *.def; *.inc|"
        "C-Files|*.c|H-Files|*.h|S51-Files|*.s51|HTML-Files|*.htm; *.html|GIF-Files|*.gif|"
        "JPEG-Files|*.jpg; *.jpeg||",
        m_hWnd);
    if (dialog.DoModal() != IDOK) {
        // Names that did not fit would otherwise be lost without a word.
        if (dialog.BufferTooSmall())
            messages_.warning_box("Too many files were chosen at once; no file was added.");
        return;
    }
    // The existence check and the stored name are relative to the
    // makefile's folder.
    std::string dir = directory_of(model_.makefile_path);
    if (!dir.empty())
        SetCurrentDirectoryA(dir.c_str());
    // The form is refreshed only when add_sources reports a change.
    if (add_sources(model_, dialog.GetPathNames(), messages_))
        ModelToForm();
}

void TWizForm::DelSrcClick()
{
    // LB_ERR (-1) when nothing is selected; if remove_source refuses the index, nothing changes.
    int index = static_cast<int>(SendDlgItemMessage(IDC_SOURCELIST, LB_GETCURSEL));
    if (index < 0 || !remove_source(model_, static_cast<size_t>(index)))
        return;
    // Set directly rather than through MarkChanged, since ModelToForm below enables Save from
    // dirty.
    model_.dirty = true;
    ModelToForm();
}

void TWizForm::SourceListClick()
{
    // ModelToForm may leave Delete disabled; picking a source enables it.
    if (SendDlgItemMessage(IDC_SOURCELIST, LB_GETCURSEL) >= 0)
        EnableDlgItem(IDC_DELSRC, TRUE);
}

void TWizForm::TargetBoxSelect()
{
    // Marks changed only when select_target reports that the choice was taken.
    if (select_target(model_, ComboSelectedText(IDC_TARGETBOX)))
        MarkChanged();
}

// ---- options

void TWizForm::ProjectMemoChange()
{
    // Unlike CPUSpeedChange this marks even with no makefile; ModelToForm restores dirty after it
    // sets the memo text.
    MarkChanged();
}

void TWizForm::CPUSpeedChange()
{
    // Changes before a makefile is set, such as the defaults from OnInitDialog, are not unsaved
    // work.
    if (!model_.makefile_path.empty())
        MarkChanged();
}

void TWizForm::CheckBinStripClick()
{
    // HEX and OMF exclude each other, so ticking HEX clears OMF; strip is enabled only while one
    // of them is ticked.
    if (Checked(IDC_CHECKGENOMF) && Checked(IDC_CHECKGENHEX))
        SetChecked(IDC_CHECKGENOMF, false);
    EnableDlgItem(IDC_CHECKBINSTRIP, Checked(IDC_CHECKGENHEX) || Checked(IDC_CHECKGENOMF));
    CPUSpeedChange();
}

void TWizForm::CheckGenOmfClick()
{
    // Same as CheckBinStripClick with the roles swapped: ticking OMF clears HEX.
    if (Checked(IDC_CHECKGENOMF) && Checked(IDC_CHECKGENHEX))
        SetChecked(IDC_CHECKGENHEX, false);
    EnableDlgItem(IDC_CHECKBINSTRIP, Checked(IDC_CHECKGENHEX) || Checked(IDC_CHECKGENOMF));
    CPUSpeedChange();
}

void TWizForm::CheckWriteOvantaClick()
{
    // Toggling counts as a change either way, but only ticking enables Save.
    model_.dirty = true;
    if (Checked(IDC_CHECKWRITEOVANTA))
        EnableDlgItem(IDC_SAVEBUTTON, TRUE);
}

// ---- saving and closing

void TWizForm::SaveButtonClick()
{
    // Errors are reset before FormToModel and save_project, which both report through messages_.
    messages_.reset_errors();
    FormToModel();
    const bool with_workspace = Checked(IDC_CHECKWRITEOVANTA);
    // On failure dirty and Save stay as they are, so the user can try again.
    if (!save_project(model_, program_dir_, with_workspace, messages_))
        return;
    // The workspace is written only on a save with the box ticked, and it is unticked afterwards.
    if (with_workspace)
        SetChecked(IDC_CHECKWRITEOVANTA, false);
    MessageBeep(MB_OK);
    model_.dirty = false;
    EnableDlgItem(IDC_SAVEBUTTON, FALSE);
    EnableDlgItem(IDC_CHECKWRITEOVANTA, FALSE);
}

void TWizForm::LinkLabelClick()
{
    ShellExecuteA(m_hWnd, "open", maker_address, nullptr, nullptr, SW_SHOWNORMAL);
}

bool TWizForm::FormCloseQuery()
{
    // True allows closing: no unsaved changes, or the user agreed to lose them.
    return !model_.dirty || messages_.ask_box("Exit", "Exit without saving?");
}

void TWizForm::FormClose()
{
    // A list that could not be read is not written over the user's.
    if (historyRead_)
        save_history(settings_path_, ComboItems(IDC_PROJECTNAMEBOX));
}

// Closing the window also arrives here as IDCANCEL, so every close asks first and saves the
// project list before the dialog ends.
void TWizForm::OnCancel()
{
    if (!FormCloseQuery())
        return;
    FormClose();
    EndDialog(IDCANCEL);
}

void TWizForm::OnDestroy()
{
    // Frees the GDI objects made in SetUpLinkLabel and OnCtlColorStatic; they are nulled so a
    // second call does nothing.
    if (link_font_) {
        DeleteObject(link_font_);
        link_font_ = nullptr;
    }
    if (title_brush_) {
        DeleteObject(title_brush_);
        title_brush_ = nullptr;
    }
    // Ends the thread's message loop as the dialog goes away.
    PostQuitMessage(0);
}
