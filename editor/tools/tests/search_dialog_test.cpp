// The Search and the Search & Replace dialogs driven as a user drives them:
// texts typed, boxes checked, buttons clicked, keys pressed; the requests
// they send reach an owner window that records them.
#include "winui/app.h"
#include "winui/folder_dialog.h"
#include "editor/tools/search_dlg.h"
#include "editor/tools/search_replace_dlg.h"
#include "editor/tools/search_resource.h"

#include "testing/kit/test_kit.h"
#include "winui/commdlg.h"
#include "winui/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps its own copy of each SearchRequest the owner receives. Null text, replacement, filter and
// directory pointers become empty strings, so hasReplacement is the only way to tell a request
// with no replacement (Find) from one whose replacement is an empty string.
struct Seen {
    int32_t scope;
    uint32_t flags;
    std::string text, replacement, filter, directory;
    bool hasReplacement;
};

// The main frame's stand-in: records each request, answers a count.
struct Owner {
    // Handles only WM_FIND_REQUEST_MSG and passes every other message to DefWindowProcA. A wParam
    // of 1 is a close notice and is only counted. Any other wParam means lParam points to a
    // SearchRequest, which is recorded, and the return value is answer: the tests treat it as the
    // result count, e.g. 3 ends up in m_nLastResult and 4 in "4 replaces done".
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_FIND_REQUEST_MSG) {
            // The Owner pointer is the one the constructor stored in the window's user data.
            auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            if (wParam == 1) {
                ++self->closes;
                return 0;
            }
            // The strings are copied into std::string here, so the record does not depend on the
            // request's storage once this call returns.
            const auto* r = reinterpret_cast<const SearchRequest*>(lParam);
            self->requests.push_back(Seen{r->scope, r->flags, r->text ? r->text : "",
                                          r->replacement ? r->replacement : "", r->fileFilter ? r->fileFilter : "",
                                          r->directory ? r->directory : "", r->replacement != nullptr});
            return self->answer;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Stores this in GWLP_USERDATA so the static Proc can reach the object. The stored pointer is
    // fixed, so an Owner must stay where it was constructed for as long as its window lives.
    Owner()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SearchTestOwner";
        RegisterClassA(&wc);
        hwnd = CreateWindowA("SearchTestOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Owner() { DestroyWindow(hwnd); }
    HWND hwnd = nullptr;
    std::vector<Seen> requests;
    int closes = 0;
    // The value Proc returns for each request. Tests set it before a click to make the dialog see
    // a given number of hits or replaces.
    int answer = 0;
};

// Sends the same BN_CLICKED WM_COMMAND a real button click sends, then pumps waiting messages so
// anything posted in reaction has run before the test checks the result.
void Click(const winui::CDialog& dlg, int id)
{
    SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)));
    winui::PumpWaitingMessages();
}

// CheckDlgButton sends no notification. So the state is set first, as a real click toggles it
// before notifying, and then the click tells the dialog to react to the new state.
void Check(const winui::CDialog& dlg, int id, bool on)
{
    dlg.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
    Click(dlg, id);
}

// Clears every other button of the group, as an automatic radio group would, before notifying the
// dialog of the chosen one.
void Radio(const winui::CDialog& dlg, std::initializer_list<int> group, int on)
{
    for (int id : group)
        dlg.CheckDlgButton(id, id == on ? BST_CHECKED : BST_UNCHECKED);
    Click(dlg, on);
}

// Reads every entry of a combo box in list order, each through a 300-character buffer, so a
// history can be compared with a vector.
std::vector<std::string> ComboItems(HWND combo)
{
    std::vector<std::string> items;
    const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[300] = "";
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Returns the window's caption, read through a 200-character buffer.
std::string Title(HWND hwnd)
{
    char text[200] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// A key press as the message loop delivers it to the focused edit of a combo.
void KeyDownIn(const CSearchCombo& combo, WPARAM key)
{
    // GW_CHILD returns the first child window, the edit part of a drop-down combo. A combo without
    // such a child receives the key itself.
    HWND edit = GetWindow(combo.m_hWnd, GW_CHILD);
    MSG msg{edit ? edit : combo.m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
    // The message is never dispatched. Only the pretranslation walk sees it, so a request counted
    // afterwards came from the dialog's handling of that walk.
    winui::CWnd::WalkPreTranslateTree(&msg);
    winui::PumpWaitingMessages();
}

// SetKeyboardState replaces this thread's whole key state. A key whose high bit (0x80) is set
// reads as down, and every key not listed reads as up, so modifiers left over from an earlier call
// are cleared.
void SetKeysDown(std::initializer_list<int> keys)
{
    BYTE state[256] = {};
    for (int k : keys)
        state[k] = 0x80;
    SetKeyboardState(state);
}

// Each test gets a fresh owner, shared options and a modeless Search dialog. The options and the
// macro recorder are attached before Create. The recorder stores a text entry as its string and
// any other entry as "value/extra".
class SearchDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.SetSharedOptions(&options);
        dlg.SetMacroRecorder([this](uintptr_t value, uint32_t extra, uint32_t kind) {
            macro.push_back(kind == kMacroText ? std::string(reinterpret_cast<const char*>(value))
                                               : std::to_string(value) + "/" + std::to_string(extra));
        });
        ASSERT_TRUE(dlg.Create("", WM_FIND_REQUEST_MSG, owner.hwnd));
    }
    // Setting the text raises the control's change notifications. Pumping lets the dialog react to
    // them before the next step.
    void Type(int id, const char* text)
    {
        dlg.SetDlgItemText(id, text);
        winui::PumpWaitingMessages();
    }

    Owner owner;
    SearchOptions options;
    CSearchDlg dlg;
    std::vector<std::string> macro;
};

} // namespace

TEST_F(SearchDialog, FindNextSendsTheRequestOfTheControls)
{
    EXPECT_EQ(Title(dlg.m_hWnd), "Search");
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(dlg.GetDlgItem(IDC_ENHANCED)));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_FORWARD), BST_CHECKED);

    // An empty search text sends nothing.
    Click(dlg, IDC_FIND_NEXT);
    // A click with no search text reaches the owner as nothing at all.
    EXPECT_TRUE(owner.requests.empty());

    owner.answer = 3;
    Type(IDC_SEARCH_TEXT, "needle");
    Check(dlg, IDC_WHOLE_WORDS, true);
    Check(dlg, IDC_MATCH_CASE, true);
    Radio(dlg, {IDC_FORWARD, IDC_BACKWARD, IDC_SEARCH_ALL_DIRECTIONS}, IDC_BACKWARD);
    Click(dlg, IDC_FIND_NEXT);
    ASSERT_EQ(owner.requests.size(), 1u);
    const Seen& r = owner.requests[0];
    EXPECT_EQ(r.scope, kScopeFindInDocument);
    // The Enter-toggled bit is masked out, so whatever it holds does not take part in the
    // comparison.
    EXPECT_EQ(r.flags & ~kSearchEnterToggled,
              kSearchBackward | kSearchWholeWords | kSearchMatchCase | kSearchStandard | kSearchUseSelection);
    EXPECT_EQ(r.text, "needle");
    EXPECT_FALSE(r.hasReplacement);
    EXPECT_EQ(dlg.m_nLastResult, 3);

    // Both ways and the comment option.
    Radio(dlg, {IDC_FORWARD, IDC_BACKWARD, IDC_SEARCH_ALL_DIRECTIONS}, IDC_SEARCH_ALL_DIRECTIONS);
    Check(dlg, IDC_NO_COMMENT_HITS, true);
    EXPECT_TRUE(options.suppressComments);
    Click(dlg, IDC_FIND_NEXT);
    ASSERT_EQ(owner.requests.size(), 2u);
    EXPECT_EQ(owner.requests[1].flags & kSearchDirectionMask, kSearchBothWays);
    EXPECT_TRUE(owner.requests[1].flags & kSearchSkipComments);

    // The text is kept once in the history; the macro has command and text.
    EXPECT_EQ(ComboItems(dlg.m_cbFind.m_hWnd), (std::vector<std::string>{"needle"}));
    ASSERT_GE(macro.size(), 2u);
    EXPECT_EQ(macro[1], "needle");
    // The macro's extra word holds the request flags moved up 16 bits with 0x04000000 OR'ed in.
    // For example, flags of 0x0D would give 0x000D0000 | 0x04000000 = 0x040D0000.
    const uint32_t recorded = owner.requests[0].flags << 16 | 0x04000000u;
    EXPECT_EQ(macro[0], std::to_string(kFindCommandId) + "/" + std::to_string(recorded));

    // "Search only in the actual file".
    Check(dlg, IDC_ACTUAL_FILE, true);
    EXPECT_EQ(Title(dlg.m_hWnd), "Search in current file..");
    // With the current-file scope the direction buttons are disabled.
    EXPECT_FALSE(IsWindowEnabled(dlg.GetDlgItem(IDC_FORWARD)));
    Click(dlg, IDC_FIND_NEXT);
    EXPECT_EQ(owner.requests.back().scope, kScopeCurrentDocument);
}

TEST_F(SearchDialog, MultiFileModeSearchesForwardAndEnhancedSearchesTheDisk)
{
    // Multi-file mode is set directly on the member. UpdateTitle and ShowEnhanced then bring the
    // title and the Enhanced button in line with it.
    dlg.m_bMultiFile = TRUE;
    dlg.UpdateTitle(SW_SHOW);
    dlg.ShowEnhanced(TRUE);
    EXPECT_EQ(Title(dlg.m_hWnd), "Search in files..");
    EXPECT_FALSE(IsWindowEnabled(dlg.GetDlgItem(IDC_BACKWARD)));
    EXPECT_TRUE(IsWindowVisible(dlg.GetDlgItem(IDC_ENHANCED)));

    Type(IDC_SEARCH_TEXT, "x");
    dlg.CheckDlgButton(IDC_FORWARD, BST_UNCHECKED);
    dlg.CheckDlgButton(IDC_BACKWARD, BST_CHECKED); // whatever the buttons show
    Click(dlg, IDC_FIND_NEXT);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0].scope, kScopeOpenDocuments);
    // Whatever the direction buttons show, a multi-file request always searches forward.
    EXPECT_EQ(owner.requests[0].flags & kSearchDirectionMask, kSearchForward);

    RECT normal, enhanced;
    GetWindowRect(dlg.m_hWnd, &normal);
    Click(dlg, IDC_ENHANCED);
    GetWindowRect(dlg.m_hWnd, &enhanced);
    // The Enhanced button enlarges the dialog to reveal the folder and filter controls, so its
    // height grows.
    EXPECT_GT(enhanced.bottom - enhanced.top, normal.bottom - normal.top);
    EXPECT_EQ(Title(dlg.m_hWnd), "Search in files..");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ENHANCED), "<< Normal");
    EXPECT_FALSE(IsWindowEnabled(dlg.GetDlgItem(IDC_ACTUAL_FILE)));

    Check(dlg, IDC_SUBDIRECTORIES, true);
    // Eleven searches in eleven folders: the newest folder first, ten kept.
    for (int i = 0; i < 11; ++i) {
        Type(IDC_SEARCH_DIRECTORY, ("C:\\dir" + std::to_string(i)).c_str());
        Type(IDC_FILE_FILTER, ("*.c" + std::to_string(i)).c_str());
        Click(dlg, IDC_FIND_NEXT);
    }
    const Seen& r = owner.requests.back();
    EXPECT_EQ(r.scope, kScopeDiskFiles);
    EXPECT_TRUE(r.flags & kSearchSubdirectories);
    EXPECT_TRUE(r.flags & kSearchForward); // the frame searches the disk forward
    EXPECT_EQ(r.directory, "C:\\dir10");
    EXPECT_EQ(r.filter, "*.c10");
    const auto dirs = ComboItems(dlg.GetDlgItem(IDC_SEARCH_DIRECTORY));
    ASSERT_EQ(dirs.size(), 10u);
    EXPECT_EQ(dirs.front(), "C:\\dir10");
    EXPECT_EQ(dirs.back(), "C:\\dir1");
    EXPECT_EQ(ComboItems(dlg.GetDlgItem(IDC_FILE_FILTER)).size(), 10u);

    // Back to the open documents.
    Click(dlg, IDC_ENHANCED);
    EXPECT_EQ(Title(dlg.m_hWnd), "Search in all open files..");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ENHANCED), "Enhanced >>");
}

TEST_F(SearchDialog, EscapeWhileBusyKeepsTheDialogAndCloseHidesIt)
{
    // A first Cancel while busy only clears the busy flag and sends no close notice. The second
    // Cancel hides the dialog and sends one (wParam 1).
    dlg.m_bBusy = TRUE;
    Click(dlg, IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_FALSE(dlg.m_bBusy);
    EXPECT_EQ(owner.closes, 0);
    Click(dlg, IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_EQ(owner.closes, 1);
    dlg.UpdateTitle(SW_SHOW);
    // WM_CLOSE takes the same path as Cancel: the dialog is hidden, and the close notice count
    // goes to 2.
    SendMessageA(dlg.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_EQ(owner.closes, 2);
    ASSERT_NE(dlg.m_hWnd, nullptr); // hidden, not destroyed
}

TEST_F(SearchDialog, SearchTextFromTheEditor)
{
    dlg.SetSearchText("first", FALSE);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_TEXT), "first");
    dlg.SetSearchText("   ", FALSE);                      // blanks only: ignored
    // Texts of 101 characters are rejected, as are texts made only of blanks, so "first" stays.
    dlg.SetSearchText(std::string(101, 'x').c_str(), FALSE); // too long: ignored
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_TEXT), "first");
    // Take-over off while the dialog is visible: only a forced text counts.
    Check(dlg, IDC_TAKE_SELECTION, false);
    EXPECT_FALSE(options.findUseSelection);
    dlg.SetSearchText("second", FALSE);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_TEXT), "first");
    dlg.SetSearchText("second", TRUE);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_TEXT), "second");
}

TEST_F(SearchDialog, EnterAndTheHotKeyInTheComboRunFindNext)
{
    // The virtual key goes in the low word and the modifier bits in the high word. Only this exact
    // modifier set fires the hot key.
    dlg.SetHotKey(VK_F3 | (0x08u << 16)); // Ctrl+F3
    Type(IDC_SEARCH_TEXT, "key");
    SetKeysDown({});
    // Enter in the search combo acts as Find Next.
    KeyDownIn(dlg.m_cbFind, VK_RETURN);
    EXPECT_EQ(owner.requests.size(), 1u);
    SetKeysDown({VK_CONTROL});
    KeyDownIn(dlg.m_cbFind, VK_F3);
    EXPECT_EQ(owner.requests.size(), 2u);
    SetKeysDown({VK_CONTROL, VK_SHIFT}); // not exactly the stored modifiers
    KeyDownIn(dlg.m_cbFind, VK_F3);
    SetKeysDown({});
    KeyDownIn(dlg.m_cbFind, VK_F3);
    // Neither Ctrl+Shift+F3 nor a bare F3 sends a request.
    EXPECT_EQ(owner.requests.size(), 2u);
    // In multi-file mode the hot key does nothing.
    dlg.m_bMultiFile = TRUE;
    SetKeysDown({VK_CONTROL});
    KeyDownIn(dlg.m_cbFind, VK_F3);
    SetKeysDown({});
    EXPECT_EQ(owner.requests.size(), 2u);
}

TEST(SearchDialogSettings, HistoriesFlagsAndPlaceComeFromTheProfileAndGoBack)
{
    const std::string dir = test_folder("profile");
    // The profile is written with CRLF line ends. The place value carries spaces around its
    // numbers and still reads as 120, 80.
    const std::string ini = host_path(dir + "/ovanta.ini");
    write_file(dir + "/ovanta.ini",
               "[FIND]\r\nsearchdir0=C:\\src\r\nsearchdir1=C:\\lib\r\nsearchfilter0=*.c *.h\r\n"
               "searchfilter1=*.asm\r\nFilefilter=*.asm\r\nSearchflags=141\r\n"
               "[Ovanta]\r\nFIND= 120 , 80 \r\n");
    winui::CProfile profile(ini);
    Owner owner;
    SearchOptions options;
    CSearchDlg dlg;
    dlg.SetProfile(&profile);
    dlg.SetSharedOptions(&options);
    ASSERT_TRUE(dlg.Create("", WM_FIND_REQUEST_MSG, owner.hwnd));
    // LoadHistory fills the combos, the filter and the option boxes from the profile. The dialog's
    // position comes out as the stored place.
    dlg.LoadHistory();
    RECT r;
    GetWindowRect(dlg.m_hWnd, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(ComboItems(dlg.GetDlgItem(IDC_SEARCH_DIRECTORY)), (std::vector<std::string>{"C:\\src", "C:\\lib"}));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_DIRECTORY), "C:\\src");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FILE_FILTER), "*.asm");
    // 141 = 0x8D: skip comments, case sensitive, whole words, backward.
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_NO_COMMENT_HITS), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MATCH_CASE), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_WHOLE_WORDS), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_BACKWARD), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TAKE_SELECTION), BST_UNCHECKED);
    EXPECT_TRUE(options.suppressComments);

    // Flags whose low 16 bits are 0 leave the boxes as they are.
    dlg.CheckDlgButton(IDC_MATCH_CASE, BST_UNCHECKED);
    profile.WriteInt("FIND", "Searchflags", 0x10000);
    dlg.LoadHistory();
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MATCH_CASE), BST_UNCHECKED);

    // Saved back: histories, filter, flags, place.
    const std::string out = host_path(dir + "/saved.ini");
    winui::CProfile saved(out);
    SaveSearchSettings(saved, &dlg, nullptr);
    SaveSearchDialogPlaces(saved, &dlg, nullptr);
    EXPECT_EQ(saved.GetString("FIND", "searchdir0"), "C:\\src");
    // After two loads the saved history repeats the first folder.
    EXPECT_EQ(saved.GetString("FIND", "searchdir2"), "C:\\src"); // loaded twice above
    EXPECT_EQ(saved.GetString("FIND", "searchfilter1"), "*.asm");
    EXPECT_EQ(saved.GetString("FIND", "FileFilter"), "*.asm");
    // Only the low byte is compared. The saved word holds whole words and backward together with
    // 0x80 and 0x10.
    EXPECT_EQ(saved.GetInt("FIND", "Searchflags", -1) & 0xFF, 0x80 | 0x10 | kSearchWholeWords | kSearchBackward);
    // The place is written back without the spaces it was read with.
    EXPECT_EQ(saved.GetString("Ovanta", "FIND"), "120,80");

    // With the Search & Replace dialog and no 0x80 in its request, no flags.
    CSearchReplaceDlg replace;
    ASSERT_TRUE(replace.Create("", WM_FIND_REQUEST_MSG, owner.hwnd));
    winui::CProfile again(host_path(dir + "/again.ini"));
    SaveSearchSettings(again, &dlg, &replace);
    // GetInt returns its default of -1 here, meaning no Searchflags key was written at all.
    EXPECT_EQ(again.GetInt("FIND", "Searchflags", -1), -1);

    // Only the Search & Replace dialog: its options are kept, and a dialog
    // of the next start takes them back.
    replace.CheckDlgButton(IDC_MATCH_CASE, BST_CHECKED);
    replace.CheckDlgButton(IDC_WHOLE_WORDS, BST_CHECKED);
    winui::CProfile alone(host_path(dir + "/alone.ini"));
    // With no Search dialog, the Search & Replace dialog's options are what gets saved.
    SaveSearchSettings(alone, nullptr, &replace);
    EXPECT_EQ(alone.GetInt("FIND", "Searchflags", -1) & (kSearchMatchCase | kSearchWholeWords),
              kSearchMatchCase | kSearchWholeWords);
    CSearchReplaceDlg next;
    next.SetProfile(&alone);
    ASSERT_TRUE(next.Create("", WM_FIND_REQUEST_MSG, owner.hwnd));
    next.LoadHistory();
    EXPECT_EQ(next.IsDlgButtonChecked(IDC_MATCH_CASE), BST_CHECKED);
    EXPECT_EQ(next.IsDlgButtonChecked(IDC_WHOLE_WORDS), BST_CHECKED);
}

TEST(SearchDialogSettings, EmptyFilterHistoryOffersAllFiles)
{
    const std::string dir = test_folder("nofilter");
    // The profile file is never written, so every history is empty.
    winui::CProfile profile(host_path(dir + "/ovanta.ini"));
    Owner owner;
    CSearchDlg dlg;
    dlg.SetProfile(&profile);
    ASSERT_TRUE(dlg.Create("start", WM_FIND_REQUEST_MSG, owner.hwnd));
    dlg.LoadHistory();
    // An empty filter history gets the single entry "*.*", which also becomes the filter text.
    EXPECT_EQ(ComboItems(dlg.GetDlgItem(IDC_FILE_FILTER)), (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FILE_FILTER), "*.*");
    // The first argument to Create becomes the initial search text.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_TEXT), "start");
}

TEST_F(SearchDialog, FolderPickerSetsTheDirectory)
{
    winui::ScriptedCommonDialogs dialogs;
    // Scripted answers are used in order: the first folder picker returns a path, the second is
    // cancelled.
    dialogs.Answer(winui::CommonDialogAnswer::Path("C:\\chosen\\folder"));
    dialogs.Answer(winui::CommonDialogAnswer::Cancel());
    Click(dlg, IDC_BROWSE_FOLDER);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_DIRECTORY), "C:\\chosen\\folder");
    EXPECT_STREQ(dlg.m_szDirectory, "C:\\chosen\\folder");
    Click(dlg, IDC_BROWSE_FOLDER); // cancelled: the folder stays
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    // The second picker opens at the folder chosen by the first, under the title "Current
    // Selection".
    EXPECT_EQ(dialogs.Calls()[1].initial, "C:\\chosen\\folder");
    EXPECT_EQ(dialogs.Calls()[1].title, "Current Selection");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SEARCH_DIRECTORY), "C:\\chosen\\folder");

    CFolderDialog cancelled("C:\\start");
    // No scripted answer is left, and a cancelled picker reports the folder it was started with.
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetFolderPath(), "C:\\start");

    EXPECT_EQ(ShortenStatusText(std::string(35, 'a')), std::string(35, 'a'));
    // Texts of up to 35 characters pass unchanged. A longer text keeps its first 35 characters and
    // gets "..." appended.
    EXPECT_EQ(ShortenStatusText(std::string(36, 'a')), std::string(35, 'a') + "...");
}

// ---- Search & Replace

class ReplaceDialog : public ::testing::Test {
protected:
    // Unlike the Search fixture, no macro recorder is attached.
    void SetUp() override
    {
        dlg.SetSharedOptions(&options);
        ASSERT_TRUE(dlg.Create("", WM_FIND_REQUEST_MSG, owner.hwnd));
    }
    void Type(int id, const char* text)
    {
        dlg.SetDlgItemText(id, text);
        winui::PumpWaitingMessages();
    }
    Owner owner;
    SearchOptions options;
    CSearchReplaceDlg dlg;
};

TEST_F(ReplaceDialog, ReplaceAndReplaceAllInTheDocument)
{
    EXPECT_EQ(Title(dlg.m_hWnd), "Search & Replace");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TAKE_SELECTION), BST_UNCHECKED);
    Type(IDC_SEARCH_TEXT, "old");
    // The typed text is a, backslash, n, b, two backslashes, t. The request carries a, CR, b, one
    // backslash, t: backslash-n becomes a CR and a doubled backslash becomes one.
    Type(IDC_REPLACE_TEXT, "a\\nb\\\\t");
    Check(dlg, IDC_WHOLE_WORDS, true);
    Click(dlg, IDC_REPLACE);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0].scope, kScopeReplaceNext);
    EXPECT_EQ(owner.requests[0].flags & ~kSearchEnterToggled, kSearchForward | kSearchStandard | kSearchWholeWords);
    EXPECT_EQ(owner.requests[0].text, "old");
    EXPECT_EQ(owner.requests[0].replacement, "a\rb\\t");

    // Find next from this dialog is a scope-4 request.
    Click(dlg, IDC_FIND_NEXT);
    EXPECT_EQ(owner.requests.back().scope, kScopeFindInDocument);

    // Message boxes are scripted so that Replace All's result reports can be read back instead of
    // blocking.
    winui::ScriptedMessageBoxes boxes;
    owner.answer = 4;
    Radio(dlg, {IDC_BACKWARD, IDC_FORWARD}, IDC_BACKWARD);
    Click(dlg, IDC_REPLACE_ALL);
    EXPECT_EQ(owner.requests.back().scope, kScopeReplaceAll);
    // Here the flags are compared whole, with no bit masked out.
    EXPECT_EQ(owner.requests.back().flags, kSearchBackward | kSearchStandard | kSearchWholeWords);
    owner.answer = 0;
    Click(dlg, IDC_REPLACE_ALL);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    // A count of 4 is reported as a number and a count of 0 as "no replaces done", under the
    // caption "Replace all..".
    EXPECT_EQ(boxes.Calls()[0].text, "4 replaces done");
    EXPECT_EQ(boxes.Calls()[1].text, "no replaces done");
    EXPECT_EQ(boxes.Calls()[1].caption, "Replace all..");
    // The replace history keeps the converted text, not the typed escapes.
    EXPECT_EQ(ComboItems(dlg.m_cbReplace.m_hWnd), (std::vector<std::string>{"a\rb\\t"}));
    EXPECT_EQ(ComboItems(dlg.m_cbFind.m_hWnd), (std::vector<std::string>{"old"}));
}

TEST_F(ReplaceDialog, ReplaceInAllOpenFilesAndKeepingCase)
{
    Type(IDC_SEARCH_TEXT, "Count");
    Type(IDC_REPLACE_TEXT, "total");
    Check(dlg, IDC_MATCH_CASE, true);
    // Keep case and match case exclude each other: checking either one unchecks the other.
    Check(dlg, IDC_KEEP_CASE, true); // switches case sensitivity off
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MATCH_CASE), BST_UNCHECKED);
    Check(dlg, IDC_MATCH_CASE, true); // and back
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_KEEP_CASE), BST_UNCHECKED);
    Check(dlg, IDC_KEEP_CASE, true);

    Click(dlg, IDC_REPLACE);
    EXPECT_TRUE(owner.requests.back().flags & kSearchKeepCase);

    Check(dlg, IDC_ALL_OPEN_FILES, true);
    EXPECT_EQ(Title(dlg.m_hWnd), "Search & Replace in all open files");
    // In all-open-files mode, only Replace All stays enabled among the direction and action
    // buttons.
    for (int id : {IDC_BACKWARD, IDC_FORWARD, IDC_FIND_NEXT, IDC_REPLACE})
        EXPECT_FALSE(IsWindowEnabled(dlg.GetDlgItem(id))) << id;
    winui::ScriptedMessageBoxes boxes;
    Click(dlg, IDC_REPLACE_ALL);
    const Seen& r = owner.requests.back();
    EXPECT_EQ(r.scope, kScopeReplaceAllDocuments);
    // This request has no standard bit, and no message box follows it.
    EXPECT_EQ(r.flags, kSearchBothWays | kSearchKeepCase); // no 0x10
    EXPECT_TRUE(boxes.Calls().empty());

    Check(dlg, IDC_ALL_OPEN_FILES, false);
    EXPECT_EQ(Title(dlg.m_hWnd), "Search & Replace");
    EXPECT_TRUE(IsWindowEnabled(dlg.GetDlgItem(IDC_REPLACE)));

    // Options from a flag word: keep case only without case sensitivity.
    dlg.SetOptions(kSearchKeepCase | kSearchMatchCase | kSearchBothWays);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_KEEP_CASE), BST_UNCHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_FORWARD), BST_UNCHECKED);
    // A both-ways flag word leaves both direction radios unchecked.
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_BACKWARD), BST_UNCHECKED);
    dlg.SetOptions(kSearchKeepCase);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_KEEP_CASE), BST_CHECKED);
    // Keep case on its own is accepted, and the direction falls back to forward.
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_FORWARD), BST_CHECKED);
}
