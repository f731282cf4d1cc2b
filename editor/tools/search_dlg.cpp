/*
 * Runs the modeless Search and Search & Replace dialogs and the combo box their texts are typed
 * into. CSearchCombo catches Enter and the hot key and sends WM_SEARCH_ENTER or WM_SEARCH_HOTKEY
 * to the dialog, which then runs OnFindNext. OnFindNext has GetSearchOptions rebuild m_request
 * from the controls, and Send passes it to the owner with m_nMessage, keeping the answer in
 * m_nLastResult. It then updates the history combo boxes, records the macro events and posts a
 * refocus message. Create must run before anything that touches the controls, and m_hOwner and
 * m_nMessage only take effect from then on. The profile is read in Create and LoadHistory and
 * written by the two free functions at the end.
 */
#include "editor/tools/search_dlg.h"
#include "editor/editctl/current_folder.h"

#include "editor/tools/file_finder.h"
#include "winui/folder_dialog.h"
#include "editor/tools/search_resource.h"

#include <cstdio>
#include <cstring>

namespace {

// Histories that are inserted at the top keep at most this many entries. Once an insertion makes
// 11, AddUnique deletes entry 10, the oldest.
const int kHistoryLimit = 10;

// Only spaces are stripped, not tabs, so "  12,40 " gives "12,40". An empty or all-space string
// gives an empty string.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The modifier keys down at this moment, as the key table writes them.
uint16_t ModifiersDown()
{
    // These are the same bits that SetHotKey keeps with its 0x1C mask. The hot key needs exact
    // equality, so Ctrl+Shift (0x0C) does not match a Ctrl (0x08) hot key.
    uint16_t m = 0;
    // GetKeyState is negative when the key's high bit is set, which means it is down.
    if (GetKeyState(VK_SHIFT) < 0)
        m |= 0x04;
    if (GetKeyState(VK_CONTROL) < 0)
        m |= 0x08;
    if (GetKeyState(VK_MENU) < 0)
        m |= 0x10;
    return m;
}

} // namespace

// ---- CSearchCombo

void CSearchCombo::SetHotKey(uint32_t keyAndModifiers)
{
    // The low word is the key and bits 16 and up are the modifiers, cut to Shift, Ctrl and Alt.
    // For example, 0x00080046 gives key 0x46 and modifiers 0x08.
    m_wHotKey = static_cast<uint16_t>(keyAndModifiers & 0xFFFF);
    m_wModifiers = static_cast<uint16_t>((keyAndModifiers >> 16) & 0x1C);
}

BOOL CSearchCombo::PreTranslateMessage(MSG* msg)
{
    // Only key-down messages are examined. TRUE means the key was used up here.
    if (msg->message != WM_KEYDOWN || !m_hWnd)
        return FALSE;
    // Both keys are used up here: neither the dialog's default button nor
    // the frame's accelerator of the same key must search a second time.
    if (msg->wParam == VK_RETURN) {
        ::SendMessageA(GetParent(), WM_SEARCH_ENTER, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        return TRUE;
    }
    // A hot key of 0 is never matched, because the m_wHotKey != 0 test fails first.
    if (m_wHotKey != 0 && msg->wParam == m_wHotKey && ModifiersDown() == m_wModifiers) {
        ::SendMessageA(GetParent(), WM_SEARCH_HOTKEY, 0, 0);
        return TRUE;
    }
    return FALSE;
}

// ---- CSearchDlg

BEGIN_MESSAGE_MAP(CSearchDlg, winui::CDialog)
    ON_BN_CLICKED(IDC_FIND_NEXT, &CSearchDlg::OnFindNext)
    ON_BN_CLICKED(IDC_CLOSE, &CSearchDlg::OnCloseButton)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_TAKE_SELECTION, &CSearchDlg::OnTakeSelection)
    ON_BN_CLICKED(IDC_ENHANCED, &CSearchDlg::OnEnhanced)
    ON_BN_CLICKED(IDC_BROWSE_FOLDER, &CSearchDlg::OnBrowseFolder)
    ON_BN_CLICKED(IDC_NO_COMMENT_HITS, &CSearchDlg::OnCommentOption)
    ON_BN_CLICKED(IDC_ACTUAL_FILE, &CSearchDlg::OnActualFile)
    ON_MESSAGE(WM_SEARCH_REFOCUS, &CSearchDlg::OnRefocus)
    ON_MESSAGE(WM_SEARCH_HOTKEY, &CSearchDlg::OnHotKey)
    ON_MESSAGE(WM_SEARCH_ENTER, &CSearchDlg::OnEnterInCombo)
END_MESSAGE_MAP()

CSearchDlg::CSearchDlg(UINT templateId) : winui::CDialog(templateId), m_nTemplate(templateId) {}

// The dialog owns the font copy that SetComboFont makes. The window is destroyed here if it still
// exists, since closing only hides it.
CSearchDlg::~CSearchDlg()
{
    if (m_hFont)
        DeleteObject(m_hFont);
    if (m_hWnd)
        DestroyWindow();
}

// Without shared options, every option change stays in this dialog's own m_ownOptions.
SearchOptions& CSearchDlg::Options() { return m_pOptions ? *m_pOptions : m_ownOptions; }

const char* CSearchDlg::BaseTitle() const { return m_nTemplate == IDD_SEARCH ? "Search" : "Search & Replace"; }

void CSearchDlg::SetHotKey(uint32_t keyAndModifiers)
{
    m_cbFind.SetHotKey(keyAndModifiers);
    m_cbFilter.SetHotKey(keyAndModifiers);
}

BOOL CSearchDlg::OnInitDialog() { return TRUE; }

BOOL CSearchDlg::Create(const char* text, UINT message, HWND owner)
{
    if (!winui::CDialog::Create(owner))
        return FALSE;
    // The Search template starts at its normal height, ending below the Enhanced button.
    if (m_nTemplate == IDD_SEARCH)
        FitHeightTo(IDC_ENHANCED);
    m_cbFind.SubclassDlgItem(IDC_SEARCH_TEXT, m_hWnd);
    if (GetDlgItem(IDC_FILE_FILTER))
        m_cbFilter.SubclassDlgItem(IDC_FILE_FILTER, m_hWnd);

    m_cbFind.LimitText(kMaxSearchText);
    // The place is read from [Ovanta] FIND or REPLACE, as SaveSearchDialogPlaces writes it. The
    // space in "%d ,%d" lets blanks come before the comma. For example, "120,80" moves the dialog
    // to left 120, top 80. A value that does not give two numbers leaves the default place.
    const std::string place =
        m_pProfile ? Trim(m_pProfile->GetString("Ovanta", m_nTemplate == IDD_SEARCH ? "FIND" : "REPLACE")) : "";
    int left = 0, top = 0;
    if (!place.empty() && std::sscanf(place.c_str(), "%d ,%d", &left, &top) == 2)
        SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The starting text is forced in, bypassing the take-selection and visibility check in
    // SetSearchText.
    if (text && *text)
        SetSearchText(text, TRUE);
    UpdateTitle(SW_SHOW);
    // The owner and message are set only after the first UpdateTitle. Any Send before this point
    // goes nowhere.
    m_hOwner = owner;
    m_nMessage = message;
    CheckDlgButton(IDC_FORWARD, BST_CHECKED);
    CheckDlgButton(IDC_TAKE_SELECTION, m_bTakeSelection ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NO_COMMENT_HITS, m_bNoCommentHits ? BST_CHECKED : BST_UNCHECKED);
    GotoDlgCtrl(m_cbFind.m_hWnd);
    return TRUE;
}

void CSearchDlg::FitHeightTo(int controlId)
{
    // The width is kept, and the height runs from the window top to the control's bottom plus 10.
    // For example, top 100 and control bottom 260 give height 170. When the control is absent,
    // nothing changes.
    HWND control = GetDlgItem(controlId);
    if (!control)
        return;
    RECT window, item;
    GetWindowRect(m_hWnd, &window);
    GetWindowRect(control, &item);
    SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, item.bottom + 10 - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSearchDlg::EnableDirections(BOOL enable)
{
    EnableDlgItem(IDC_BACKWARD, enable);
    EnableDlgItem(IDC_FORWARD, enable);
    if (m_nTemplate == IDD_SEARCH)
        EnableDlgItem(IDC_SEARCH_ALL_DIRECTIONS, enable);
}

void CSearchDlg::SetComboFont(HFONT font)
{
    // A null or unreadable font leaves the current font. Otherwise the font is copied through its
    // LOGFONT, so the dialog owns its own HFONT and frees the previous copy.
    LOGFONTA lf;
    if (!font || !GetObjectA(font, sizeof lf, &lf))
        return;
    if (m_hFont)
        DeleteObject(m_hFont);
    m_hFont = CreateFontIndirectA(&lf);
    m_cbFind.SetFont(m_hFont);
    if (m_cbFilter.m_hWnd)
        m_cbFilter.SetFont(m_hFont);
}

void CSearchDlg::UpdateTitle(int showCommand)
{
    // The multi-file title applies only when showing. Hiding always restores the base title and
    // re-enables the directions.
    if (showCommand == SW_SHOW && m_bMultiFile) {
        ::SetWindowTextA(m_hWnd, "Search in all open Files...");
        EnableDirections(FALSE);
    } else {
        ::SetWindowTextA(m_hWnd, BaseTitle());
        EnableDirections(TRUE);
    }
    CheckDlgButton(IDC_NO_COMMENT_HITS, m_bNoCommentHits ? BST_CHECKED : BST_UNCHECKED);
    // ApplyModeRule runs always for the Search template and on show for Search & Replace. It
    // overwrites the title just set.
    if (m_nTemplate == IDD_SEARCH || showCommand == SW_SHOW)
        ApplyModeRule();
    ::ShowWindow(m_hWnd, showCommand);
}

// The actual-file rule.
void CSearchDlg::ApplyModeRule()
{
    // With the current-file check box ticked, the directions are disabled. Otherwise they are
    // enabled only outside multi-file mode.
    if (IsDlgButtonChecked(IDC_ACTUAL_FILE)) {
        ::SetWindowTextA(m_hWnd, "Search in current file..");
        EnableDirections(FALSE);
    } else {
        ::SetWindowTextA(m_hWnd, m_bMultiFile ? "Search in files.." : "Search");
        EnableDirections(!m_bMultiFile);
    }
}

void CSearchDlg::OnActualFile() { ApplyModeRule(); }

void CSearchDlg::OnEnhanced()
{
    // Enhanced mode grows the dialog down to the subdirectories control, disables the current-file
    // box and selects the first directory entry.
    m_bEnhanced = !m_bEnhanced;
    SetDlgItemText(IDC_ENHANCED, m_bEnhanced ? "<< Normal" : "Enhanced >>");
    EnableDlgItem(IDC_ACTUAL_FILE, !m_bEnhanced);
    FitHeightTo(m_bEnhanced ? IDC_SUBDIRECTORIES : IDC_ENHANCED);
    ::SetWindowTextA(m_hWnd, m_bEnhanced ? "Search in files.." : "Search in all open files..");
    SendDlgItemMessage(IDC_SEARCH_DIRECTORY, CB_SETCURSEL, 0);
}

void CSearchDlg::ShowEnhanced(BOOL show)
{
    ::ShowWindow(GetDlgItem(IDC_ENHANCED), show ? SW_SHOW : SW_HIDE);
    // The button is shown again and the dialog is already enhanced, so the enhanced height, label
    // and title are restored.
    if (show && m_bEnhanced) {
        FitHeightTo(IDC_SUBDIRECTORIES);
        SetDlgItemText(IDC_ENHANCED, "<< Normal");
        ::SetWindowTextA(m_hWnd, "Search in files..");
    }
}

void CSearchDlg::SetDiskOnly(BOOL on)
{
    // Turning the mode off does not reset m_bEnhanced. The current-file box therefore stays
    // disabled until Enhanced is toggled.
    if (on) {
        m_bEnhanced = TRUE;
        ShowEnhanced(TRUE);
    }
    EnableDlgItem(IDC_ENHANCED, !on);
    // The directions count only for a search in one document: never in the
    // multi-file form, nor for the current file alone.
    EnableDirections(!on && !m_bMultiFile && !IsDlgButtonChecked(IDC_ACTUAL_FILE));
    EnableDlgItem(IDC_ACTUAL_FILE, !m_bEnhanced);
}

void CSearchDlg::SetTakeSelection(BOOL on)
{
    m_bTakeSelection = on;
    CheckDlgButton(IDC_TAKE_SELECTION, on ? BST_CHECKED : BST_UNCHECKED);
}

void CSearchDlg::ShowNormal()
{
    FitHeightTo(IDC_ENHANCED);
    ::SetWindowTextA(m_hWnd, "Search");
}

SearchRequest* CSearchDlg::GetSearchOptions()
{
    // m_request is rebuilt from scratch on each call. The returned pointer and its text,
    // fileFilter and directory point into this dialog's members, and they change on the next call.
    SearchRequest& r = m_request;
    r = SearchRequest();
    // When no direction radio button is checked, the search goes both ways.
    if (IsDlgButtonChecked(IDC_BACKWARD))
        r.flags = kSearchBackward;
    else if (IsDlgButtonChecked(IDC_FORWARD))
        r.flags = kSearchForward;
    else
        r.flags = kSearchBothWays;
    if (Options().findUseSelection)
        r.flags |= kSearchUseSelection;
    // A ticked box sets m_bNoCommentHits and the shared option. An unticked box does not clear
    // them here.
    if (m_nTemplate == IDD_SEARCH && IsDlgButtonChecked(IDC_NO_COMMENT_HITS)) {
        r.flags |= kSearchSkipComments;
        m_bNoCommentHits = TRUE;
        Options().suppressComments = true;
    }
    r.flags |= kSearchStandard;
    // A positive GetKeyState means Enter is up and its toggle bit is set.
    if (GetKeyState(VK_RETURN) > 0)
        r.flags |= kSearchEnterToggled;

    const bool actualFile = m_nTemplate == IDD_SEARCH && IsDlgButtonChecked(IDC_ACTUAL_FILE);
    // In multi-file normal mode, backward is cleared and forward forced. In enhanced mode, forward
    // is added to whatever direction was read, without clearing backward.
    if (m_bMultiFile && !m_bEnhanced) {
        r.flags = (r.flags & ~kSearchBackward) | kSearchForward;
        r.scope = actualFile ? kScopeCurrentDocument : kScopeOpenDocuments;
    } else if (m_bMultiFile && m_bEnhanced) {
        r.scope = kScopeDiskFiles;
        r.flags |= kSearchForward;
    } else {
        r.scope = actualFile ? kScopeCurrentDocument : kScopeFindInDocument;
    }

    if (IsDlgButtonChecked(IDC_WHOLE_WORDS))
        r.flags |= kSearchWholeWords;
    if (IsDlgButtonChecked(IDC_MATCH_CASE))
        r.flags |= kSearchMatchCase;
    if (m_nTemplate == IDD_SEARCH && IsDlgButtonChecked(IDC_SUBDIRECTORIES))
        r.flags |= kSearchSubdirectories;
    if (m_nTemplate != IDD_SEARCH && IsDlgButtonChecked(IDC_KEEP_CASE))
        r.flags |= kSearchKeepCase;

    if (GetDlgItem(IDC_FILE_FILTER)) {
        m_strFileFilter = GetDlgItemText(IDC_FILE_FILTER);
        r.fileFilter = m_strFileFilter.c_str();
    }
    if (GetDlgItem(IDC_SEARCH_DIRECTORY)) {
        // The directory is cut to 259 characters, so with its terminator it fits the 260 bytes of
        // m_szDirectory.
        const std::string dir = GetDlgItemText(IDC_SEARCH_DIRECTORY).substr(0, sizeof m_szDirectory - 1);
        std::memcpy(m_szDirectory, dir.c_str(), dir.size() + 1);
        r.directory = m_szDirectory;
    }
    m_strSearchText = GetDlgItemText(IDC_SEARCH_TEXT);
    r.text = m_strSearchText.c_str();
    return &r;
}

void CSearchDlg::Send(SearchRequest* request)
{
    // Without an owner, nothing is sent and m_nLastResult keeps its previous value.
    if (m_hOwner)
        m_nLastResult = static_cast<int>(::SendMessageA(m_hOwner, m_nMessage, 0, reinterpret_cast<LPARAM>(request)));
}

void CSearchDlg::AddUnique(const winui::CComboBox& combo, const std::string& text, bool atTop)
{
    // A combo box without a window is ignored, for example when the template has no filter field.
    if (!combo.m_hWnd)
        return;
    // Equal means byte for byte: "Int" is another entry than "int".
    for (int i = 0, n = combo.GetCount(); i < n; ++i) {
        // A duplicate leaves the list unchanged and is not moved to the top.
        if (combo.GetLBText(i) == text)
            return;
    }
    if (atTop) {
        combo.InsertString(0, text.c_str());
        if (combo.GetCount() > kHistoryLimit)
            combo.DeleteString(kHistoryLimit);
    } else {
        combo.AddString(text.c_str());
    }
}

void CSearchDlg::OnFindNext()
{
    SearchRequest* request = GetSearchOptions();
    // An empty text sends no request and records no history or macro event.
    if (m_strSearchText.empty())
        return;
    Send(request);
    AddUnique(m_cbFind, m_strSearchText, false);
    if (m_bEnhanced && m_szDirectory[0]) {
        winui::CComboBox directories;
        // The wrapper borrows the dialog item's handle only for this call.
        directories.m_hWnd = GetDlgItem(IDC_SEARCH_DIRECTORY);
        AddUnique(directories, m_szDirectory, true);
        directories.m_hWnd = nullptr;
        if (!m_strFileFilter.empty())
            AddUnique(m_cbFilter, m_strFileFilter, true);
    }
    if (m_recordMacro) {
        // The flags go into the high 16 bits of the extra word, with 0x04000000 added when the
        // selection is taken. For example, flags 0x12 with take-selection on give 0x04120000.
        m_recordMacro(kFindCommandId, (m_request.flags << 16) | (m_bTakeSelection ? 0x04000000u : 0u),
                      kMacroCommandWithFlags);
        // The text goes in as a pointer into m_strSearchText, which the next GetSearchOptions
        // overwrites.
        m_recordMacro(reinterpret_cast<uintptr_t>(m_strSearchText.c_str()), 0, kMacroText);
    }
    if (IsWindowVisible(m_hWnd))
        PostMessage(WM_SEARCH_REFOCUS);
}

void CSearchDlg::SetSearchText(const char* text, BOOL force)
{
    // Without force, a visible dialog whose take-selection is off keeps the text the user typed.
    if (!m_bTakeSelection && IsWindowVisible(m_hWnd) && !force)
        return;
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    // Texts longer than kMaxSearchText and texts of spaces only are refused. An empty text only
    // reselects the current contents.
    if (length > static_cast<size_t>(kMaxSearchText))
        return;
    if (length > 0 && std::strspn(text, " ") == length)
        return;
    if (length > 0) {
        m_cbFind.SetWindowText(text);
        if (!m_bTakeSelection)
            m_cbFind.SetFocus();
    }
    // The range 0 to -1 selects the whole edit field, so the next keystroke replaces it.
    m_cbFind.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void CSearchDlg::SetOptions(uint32_t flags)
{
    m_bNoCommentHits = (flags & kSearchSkipComments) != 0;
    Options().suppressComments = m_bNoCommentHits != 0;
    CheckDlgButton(IDC_NO_COMMENT_HITS, m_bNoCommentHits ? BST_CHECKED : BST_UNCHECKED);
    // Any direction value other than backward or both ways checks Forward. Scope, subdirectory and
    // keep-case boxes are not touched.
    const uint32_t direction = flags & kSearchDirectionMask;
    CheckDlgButton(IDC_BACKWARD, direction == kSearchBackward ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SEARCH_ALL_DIRECTIONS, direction == kSearchBothWays ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FORWARD,
                   direction != kSearchBackward && direction != kSearchBothWays ? BST_CHECKED : BST_UNCHECKED);
    m_bTakeSelection = (flags & kSearchUseSelection) != 0;
    CheckDlgButton(IDC_TAKE_SELECTION, m_bTakeSelection ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_WHOLE_WORDS, (flags & kSearchWholeWords) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MATCH_CASE, (flags & kSearchMatchCase) ? BST_CHECKED : BST_UNCHECKED);
}

void CSearchDlg::LoadHistory()
{
    if (!m_pProfile)
        return;
    char key[32];
    winui::CComboBox directories;
    directories.m_hWnd = GetDlgItem(IDC_SEARCH_DIRECTORY);
    if (directories.m_hWnd) {
        // Keys searchdir0, searchdir1 and so on are read until the first empty one, so a gap ends
        // the list.
        for (int i = 0;; ++i) {
            std::snprintf(key, sizeof key, "searchdir%d", i);
            const std::string dir = m_pProfile->GetString("FIND", key);
            if (dir.empty())
                break;
            directories.AddString(dir.c_str());
        }
        directories.SetCurSel(0);
    }
    directories.m_hWnd = nullptr;
    const uint32_t flags = static_cast<uint32_t>(m_pProfile->GetInt("FIND", "Searchflags", 0));
    // A stored word whose low 16 bits are zero, including the default 0, leaves the check boxes as
    // they are.
    if (flags & 0xFFFF)
        SetOptions(flags);
    if (!m_cbFilter.m_hWnd)
        return;
    for (int i = 0;; ++i) {
        std::snprintf(key, sizeof key, "searchfilter%d", i);
        const std::string filter = m_pProfile->GetString("FIND", key);
        if (filter.empty())
            break;
        m_cbFilter.AddString(filter.c_str());
    }
    const std::string last = m_pProfile->GetString("FIND", "Filefilter");
    // When there is neither a last filter nor any history, "*.*" is added and selected.
    if (last.empty() && m_cbFilter.GetCount() == 0) {
        m_cbFilter.SetCurSel(m_cbFilter.AddString("*.*"));
        return;
    }
    int index = 0;
    // The entry equal to the last filter is selected, or entry 0 when none matches. The last
    // filter is then written into the edit field even if it is not in the list.
    for (int i = 0, n = m_cbFilter.GetCount(); i < n; ++i) {
        if (m_cbFilter.GetLBText(i) == last) {
            index = i;
            break;
        }
    }
    m_cbFilter.SetCurSel(index);
    if (!last.empty())
        m_cbFilter.SetWindowText(last.c_str());
}

void CSearchDlg::OnBrowseFolder()
{
    // The browser starts from the last directory or, when there is none, the current folder. Only
    // a result of 1 accepts the choice.
    const std::string start = m_szDirectory[0] ? std::string(m_szDirectory) : CurrentFolder();
    CFolderDialog dlg(start.c_str(), 0, m_hWnd);
    if (dlg.DoModal() != 1)
        return;
    // The chosen path is cut to fit m_szDirectory, just as in GetSearchOptions.
    const std::string chosen = dlg.GetFolderPath().substr(0, sizeof m_szDirectory - 1);
    SetDlgItemText(IDC_SEARCH_DIRECTORY, chosen.c_str());
    std::memcpy(m_szDirectory, chosen.c_str(), chosen.size() + 1);
}

void CSearchDlg::OnTakeSelection()
{
    m_bTakeSelection = IsDlgButtonChecked(IDC_TAKE_SELECTION) == BST_CHECKED;
    // The check box sets the find option or the replace option, depending on the template.
    if (m_nTemplate == IDD_SEARCH)
        Options().findUseSelection = m_bTakeSelection != 0;
    else
        Options().replaceUseSelection = m_bTakeSelection != 0;
}

void CSearchDlg::OnCommentOption()
{
    m_bNoCommentHits = IsDlgButtonChecked(IDC_NO_COMMENT_HITS) == BST_CHECKED;
    Options().suppressComments = m_bNoCommentHits != 0;
}

void CSearchDlg::SyncCommentOption()
{
    // The check box is pulled from the shared options, which the other dialog may have changed.
    m_bNoCommentHits = Options().suppressComments;
    CheckDlgButton(IDC_NO_COMMENT_HITS, m_bNoCommentHits ? BST_CHECKED : BST_UNCHECKED);
}

void CSearchDlg::OnCloseButton()
{
    // wParam 1 tells the owner the dialog closes. UpdateTitle(SW_HIDE) then hides it with its base
    // title and directions enabled.
    if (m_hOwner)
        ::SendMessageA(m_hOwner, m_nMessage, 1, 0);
    UpdateTitle(SW_HIDE);
}

void CSearchDlg::OnClose() { OnCloseButton(); }

void CSearchDlg::OnCancel()
{
    // Escape while the frame runs a multi-file search stops that search
    // (the frame reads the key); the dialog stays.
    if (m_bBusy) {
        m_bBusy = FALSE;
        return;
    }
    OnCloseButton();
}

LRESULT CSearchDlg::OnRefocus(WPARAM, LPARAM)
{
    ::SetActiveWindow(m_hWnd);
    GotoDlgCtrl(m_cbFind.m_hWnd);
    return 0;
}

LRESULT CSearchDlg::OnHotKey(WPARAM, LPARAM)
{
    // In multi-file mode the hot key searches nothing and returns the previous result.
    if (!m_bMultiFile)
        OnFindNext();
    return m_nLastResult;
}

LRESULT CSearchDlg::OnEnterInCombo(WPARAM, LPARAM)
{
    OnFindNext();
    return 0;
}

void SaveSearchSettings(const winui::CProfile& profile, CSearchDlg* search, CSearchDlg* replace)
{
    // Only the Search & Replace dialog was used: its options are the ones
    // to keep.
    if ((!search || !search->m_hWnd) && replace && replace->m_hWnd) {
        // GetSearchOptions rebuilds the replace dialog's request from its controls before the
        // flags are read.
        profile.WriteInt("FIND", "Searchflags", static_cast<int>(replace->GetSearchOptions()->flags));
        return;
    }
    if (search && search->m_hWnd) {
        // This call also refreshes m_strFileFilter from the filter field, so the FileFilter value
        // written is the current text.
        const uint32_t flags = search->GetSearchOptions()->flags;
        profile.WriteString("FIND", "FileFilter", search->m_strFileFilter.c_str());
        char key[32];
        winui::CComboBox combo;
        combo.m_hWnd = search->GetDlgItem(IDC_SEARCH_DIRECTORY);
        // Entries are written from index 0 in list order, the same order LoadHistory reads them
        // back.
        for (int i = 0, n = combo.m_hWnd ? combo.GetCount() : 0; i < n; ++i) {
            std::snprintf(key, sizeof key, "searchdir%d", i);
            profile.WriteString("FIND", key, combo.GetLBText(i).c_str());
        }
        combo.m_hWnd = search->GetDlgItem(IDC_FILE_FILTER);
        for (int i = 0, n = combo.m_hWnd ? combo.GetCount() : 0; i < n; ++i) {
            std::snprintf(key, sizeof key, "searchfilter%d", i);
            profile.WriteString("FIND", key, combo.GetLBText(i).c_str());
        }
        combo.m_hWnd = nullptr;
        // The flags are written when there is no replace dialog, or when its last request had
        // keep-case, which is then added. Otherwise the stored value stays as it was.
        const bool replaceKeepsCase = replace && (replace->m_request.flags & kSearchKeepCase);
        if (!replace || replaceKeepsCase)
            profile.WriteInt("FIND", "Searchflags", static_cast<int>(flags | (replaceKeepsCase ? uint32_t{kSearchKeepCase} : 0u)));
    }
}

void SaveSearchDialogPlaces(const winui::CProfile& profile, const CSearchDlg* search, const CSearchDlg* replace)
{
    // One table pairs each dialog with its key. Null dialogs and dialogs never created are
    // skipped, and Create reads the "%d,%d" value back.
    const struct {
        const CSearchDlg* dialog;
        const char* key;
    } places[] = {{search, "FIND"}, {replace, "REPLACE"}};
    for (const auto& p : places) {
        if (!p.dialog || !p.dialog->m_hWnd)
            continue;
        RECT r;
        GetWindowRect(p.dialog->m_hWnd, &r);
        char value[32];
        std::snprintf(value, sizeof value, "%d,%d", static_cast<int>(r.left), static_cast<int>(r.top));
        profile.WriteString("Ovanta", p.key, value);
    }
}
