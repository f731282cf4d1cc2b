// The context menu: its entries as the state of the editor sets them, and
// every command chosen from it, as a table of cases.
#include "menu_probe.h"
#include "syntax_host.h"

#include "editor/editctl/window/tests/test_host.h"
#include "winui/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test reads the menu the control last showed through this probe (its entries, the count of
// menus shown, the command chosen), and picks a command by setting choose before a click.
struct MenuHost : CSyntaxHost {
    MenuHost() : CSyntaxHost(std::make_unique<CMenuProbe>()) {}
    // The cast holds only because the constructor above handed the base a CMenuProbe; the host's
    // edit must keep that object for the host's whole life.
    CMenuProbe& Probe() { return static_cast<CMenuProbe&>(*edit); }
    // A right click on a cell, choosing the command (0: none).
    void RightClick(int column, int row, UINT choose = 0, int modifiers = 0)
    {
        // Set before the button messages, because the tests read chosen and the entries right
        // after RightClick returns.
        Probe().choose = choose;
        POINT pt = Cell(column, row);
        // The modifiers are held until the function returns, so they apply to both the button-down
        // and the button-up message.
        CHeldModifiers held(modifiers);
        // Sent straight to the control's window and synchronous, unlike the drag tests: no system
        // input, no foreground window and no message pump are needed.
        edit->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
        edit->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
};

// Empties the clipboard before putting the text, so each case starts from a known clipboard owned
// by the control's window.
void SetClipboard(HWND owner, const std::string& text)
{
    winui::CClipboard clip(owner);
    clip.Empty();
    clip.SetText(text);
}

// Reads the clipboard as text through the control's window; the copy tests compare it with what a
// command left there.
std::string Clipboard(HWND owner)
{
    std::string text;
    winui::CClipboard clip(owner);
    clip.GetText(text);
    return text;
}

// True only for an entry of kind kMacroCommand whose value is the id; an entry of another kind
// with the same value does not count, and several matching entries count as one.
bool Recorded(const CFakeShell& shell, UINT id)
{
    for (const auto& e : shell.macro)
        if (e.value == static_cast<intptr_t>(id) && e.kind == kMacroCommand)
            return true;
    return false;
}

} // namespace

TEST(ContextMenu, EntriesFollowSelectionReadOnlyAndWord)
{
    MenuHost host;
    SetClipboard(host.edit->m_hWnd, "clip");
    host.SetText("int value;", 4, 9);
    host.edit->SetReadOnly(1);
    host.RightClick(5, 0);
    CMenuProbe& p = host.Probe();
    ASSERT_EQ(p.shown, 1);
    EXPECT_FALSE(p.Find(ID_EDIT_CUT_CMD)->enabled);
    EXPECT_FALSE(p.Find(ID_EDIT_PASTE_CMD)->enabled);
    EXPECT_TRUE(p.Find(ID_EDIT_COPY_CMD)->enabled);
    EXPECT_TRUE(p.Find(ID_EDIT_COPYAPPEND)->enabled);
    // The selected "value" names the entry; the read-only state turns off Cut and Paste even
    // though the clipboard holds text.
    EXPECT_EQ(p.Find(ID_EDIT_SEARCH)->text, "Search for:  value");
    EXPECT_TRUE(p.Find(ID_EDIT_UPPER)->enabled);
    EXPECT_NE(p.Find(ID_EDIT_RELOAD), nullptr);

    host.edit->SetReadOnly(0);
    host.SetText("x = averyveryverylongname1;", 0);
    host.RightClick(6, 0);
    // Without a selection the word under the pointer is used: the 22-character identifier shows as
    // its first 12 characters followed by "...".
    EXPECT_EQ(p.Find(ID_EDIT_SEARCH)->text, "Search for:  averyveryver...");
    EXPECT_FALSE(p.Find(ID_EDIT_CUT_CMD)->enabled);
    EXPECT_TRUE(p.Find(ID_EDIT_PASTE_CMD)->enabled);
    EXPECT_FALSE(p.Find(ID_EDIT_UPPER)->enabled);
    EXPECT_FALSE(p.Find(ID_EDIT_INDENTMOVE)->enabled);
    // extContextMenu is never set in this test, so the extended entries stay out.
    EXPECT_EQ(p.FindText("Insert Macro..."), nullptr) << "extended menu is off";

    // The selection 0..3 covers "a\rb", two lines, which is what enables the indent entry.
    host.SetText("a\rb\rc", 0, 3);
    host.RightClick(0, 0);
    EXPECT_TRUE(p.Find(ID_EDIT_INDENTMOVE)->enabled);
}

// "Go to Definition Of" is offered for the identifier under the mouse and
// for a selected word alike, when the browser knows it.
TEST(ContextMenu, GoToDefinitionForTheWordOrTheSelection)
{
    MenuHost host;
    CMenuProbe& p = host.Probe();
    // Registers "open" with the browser's functions so that it counts as a known name.
    host.shell.Add(host.shell.maps.functions, "open", kKindFunction, 4, 9, "int open(const char* name)", "a.c");
    // selEnd 0 leaves no selection, so the word under the pointer at column 1 is used; selEnd 4
    // selects "open" itself; both must give the same entry.
    for (int selEnd : {0, 4}) {
        SCOPED_TRACE(selEnd);
        host.SetText("open(x);", 0, selEnd);
        host.RightClick(1, 0);
        const auto* entry = p.Find(ID_EDIT_GOTODEFINITION);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text, "Go to Definition Of open");
    }
    // A selection the browser does not know offers nothing.
    host.SetText("open(x);", 0, 6);
    // The selection "open(x" is no name the browser knows, so the entry is left out altogether
    // rather than shown disabled.
    host.RightClick(1, 0);
    EXPECT_EQ(p.Find(ID_EDIT_GOTODEFINITION), nullptr);
}

// The word under the mouse is read in the file's characters: an
// identifier cut by a bare wrap is offered whole from either of its rows.
TEST(ContextMenu, TheWordUnderTheMouseCrossesASoftBreak)
{
    MenuHost host;
    CMenuProbe& p = host.Probe();
    host.shell.Add(host.shell.maps.functions, "alphabeta", kKindFunction, 4, 9, "int alphabeta(int)", "a.c");
    host.SetText("alphabeta(x);", 0);
    // A wrap at column 5 that does not keep words whole puts "alpha" on row 0 and "beta(" on row
    // 1, cutting the identifier.
    host.edit->SetWordWrap(5, false);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        // Column 2 lands inside "alpha" on row 0 and inside "beta" on row 1; either way the whole
        // identifier is read.
        host.RightClick(2, row);
        const auto* entry = p.Find(ID_EDIT_GOTODEFINITION);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text, "Go to Definition Of alphabeta");
    }
    host.edit->SetWordWrap(0, false);
}

TEST(ContextMenu, BracketEntriesBookmarkAndAutoCopy)
{
    MenuHost host;
    CMenuProbe& p = host.Probe();
    // The bracket at the caret or the nearest before it on its line.
    host.SetText("f(a[1]) {", 4);
    // Caret 4 stands on '1', no bracket, so the nearest bracket before it on the line, the '[' at
    // offset 3, is taken and the entry offers its closing partner.
    host.RightClick(0, 0);
    EXPECT_EQ(p.Find(ID_EDIT_GOTOBRACE)->text, "Goto to closing [-Brace");
    // Caret 6 stands on ')', so that bracket is taken directly and the entry offers its opening
    // partner.
    host.SetText("f(a[1]) {", 6);
    host.RightClick(0, 0);
    EXPECT_EQ(p.Find(ID_EDIT_GOTOBRACE)->text, "Goto to opening )-Brace");
    // "abc" has no bracket at or before the caret, so the entry is disabled; no bookmark exists
    // yet, so Add is offered.
    host.SetText("abc", 2);
    host.RightClick(0, 0);
    EXPECT_FALSE(p.Find(ID_EDIT_GOTOBRACE)->enabled);
    EXPECT_EQ(p.Find(ID_EDIT_BOOKMARK)->text, "Add Bookmark");
    host.shell.bookmarks.emplace_back(0, "x");
    host.RightClick(0, 0);
    EXPECT_EQ(p.Find(ID_EDIT_BOOKMARK)->text, "Remove bookmark");

    // With "AutoCopy" a right click pastes at the clicked character.
    host.shell.settings.control.autoCopy = 1;
    SetClipboard(host.edit->m_hWnd, "XY");
    // With autoCopy no menu appears, so the count of shown menus must stay the same; the clipboard
    // text is inserted at column 1, between "a" and "bc".
    const int shown = p.shown;
    host.RightClick(1, 0);
    EXPECT_EQ(p.shown, shown);
    EXPECT_EQ(host.Text(), "aXYbc");
}

namespace {

// The pixels of a bitmap, 32 bits each.
std::vector<uint32_t> Pixels(HBITMAP bitmap)
{
    // An empty result, for a null bitmap or one GetObject cannot read, never equals a loaded
    // bitmap's pixels, as ShowsBitmap checks.
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm))
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = bm.bmHeight;
    // A positive height asks GetDIBits for bottom-up rows; both bitmaps are read the same way, so
    // the order does not affect the comparison.
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return pixels;
}

// The bitmap shown is the program's bitmap resource of that number.
bool ShowsBitmap(HBITMAP shown, int id)
{
    // LR_LOADMAP3DCOLORS replaces certain grays with the system's 3-D colours, so the match holds
    // only when the shown bitmap was loaded with the same mapping.
    HBITMAP resource = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    const std::vector<uint32_t> want = Pixels(resource);
    DeleteObject(resource);
    // A resource that failed to load gives no pixels and so never matches; bitmaps of different
    // sizes give vectors of different lengths and differ.
    return !want.empty() && Pixels(shown) == want;
}

struct BitmapCase {
    const char* text;
    int caret;
    int braceBitmap;   // beside "Select Brace Range "
    int gotoBitmap;    // beside "Goto ... Brace", 0 for none
};

// The caret position in each text decides which bracket, if any, the entries refer to; "plain" has
// none, so its Goto entry carries no bitmap.
const BitmapCase kBitmapCases[] = {
    {"f(a) {", 6, 136, 189},
    {"} x", 2, 135, 184},
    {"a) b", 3, 137, 183},
    {"x = (1", 6, 137, 185},
    {"a[1", 3, 137, 187},
    {"a[1] ", 5, 137, 188},
    {"plain", 3, 137, 0},
};

} // namespace

TEST(ContextMenu, BitmapsBesideTheBraceBookmarkAndIndentEntries)
{
    MenuHost host;
    CMenuProbe& p = host.Probe();
    for (const BitmapCase& c : kBitmapCases) {
        host.SetText(c.text, c.caret);
        host.RightClick(0, 0);
        const MenuEntry* brace = p.Find(ID_EDIT_SELECTBRACE);
        const MenuEntry* go = p.Find(ID_EDIT_GOTOBRACE);
        EXPECT_TRUE(ShowsBitmap(brace->unchecked, c.braceBitmap)) << c.text;
        if (c.gotoBitmap)
            EXPECT_TRUE(ShowsBitmap(go->unchecked, c.gotoBitmap)) << c.text;
        else
            EXPECT_EQ(go->unchecked, nullptr) << c.text;
    }
    // "SupressComments": no brace state, the neutral bitmap.
    host.shell.settings.supressComments = 1;
    host.SetText("f(a) {", 6);
    host.RightClick(0, 0);
    host.shell.settings.supressComments = 0;
    EXPECT_TRUE(ShowsBitmap(p.Find(ID_EDIT_SELECTBRACE)->unchecked, 137));

    // The entries are still those of the last click, made with no bookmark present.
    EXPECT_TRUE(ShowsBitmap(p.Find(ID_EDIT_BOOKMARK)->unchecked, 168));
    host.shell.bookmarks.emplace_back(0, "x");
    host.RightClick(0, 0);
    EXPECT_TRUE(ShowsBitmap(p.Find(ID_EDIT_BOOKMARK)->unchecked, 169));

    const MenuEntry* indent = p.Find(ID_EDIT_INDENTMOVE);
    EXPECT_TRUE(ShowsBitmap(indent->unchecked, 132));
    // The indent entry carries two bitmaps, one for each of its states, and the check below makes
    // sure they are not the same picture.
    EXPECT_TRUE(ShowsBitmap(indent->checkedBitmap, 131));
    EXPECT_FALSE(ShowsBitmap(indent->unchecked, 131)) << "the two bitmaps differ";
}

TEST(ContextMenu, TemplateListChecksTheCurrentAndStopsAtTen)
{
    MenuHost host;
    SyntaxTemplateSet& templates = host.shell.templates;
    // Eleven templates, T0 to T10, one more than the list shows.
    for (int i = 0; i < 11; ++i) {
        auto t = std::make_shared<CSyntaxTemplate>();
        t->name = "T" + std::to_string(i);
        t->FileAssoc = "*.t" + std::to_string(i);
        templates.push_back(t);
    }
    CMenuProbe& p = host.Probe();
    host.SetText("x");
    host.RightClick(0, 0);
    // The tenth id, ID_SYNTAX_FIRST + 9, is present while the eleventh template's name is not.
    EXPECT_NE(p.Find(ID_SYNTAX_FIRST + 9), nullptr);
    EXPECT_EQ(p.FindText("T10"), nullptr);
    EXPECT_TRUE(p.Find(ID_SYNTAX_NONE)->checked);
    host.RightClick(0, 0, ID_SYNTAX_FIRST + 3);
    EXPECT_EQ(host.edit->GetSyntaxTemplate(), templates[3]);
    host.RightClick(0, 0);
    EXPECT_TRUE(p.Find(ID_SYNTAX_FIRST + 3)->checked);
    EXPECT_FALSE(p.Find(ID_SYNTAX_NONE)->checked);
    host.RightClick(0, 0, ID_SYNTAX_NONE);
    EXPECT_EQ(host.edit->GetSyntaxTemplate(), nullptr);
    // The path "C:\a.t7" matches the FileAssoc "*.t7" of templates[7], which the default command
    // then picks.
    host.edit->Core().SetPathName("C:\\a.t7");
    host.RightClick(0, 0, ID_SYNTAX_DEFAULT);
    EXPECT_EQ(host.edit->GetSyntaxTemplate(), templates[7]);
}

// One command chosen from the menu: the text and selection it leaves,
// and whether it was recorded for keyboard macros.
struct CommandCase {
    const char* name;
    const char* text;
    int selStart, selEnd;
    int column, row;         // the right click
    UINT id;
    const char* result;
    // A value of -1 skips the selection checks for a case.
    int resultStart, resultEnd; // -1: not checked
    bool recorded;
};

TEST(ContextMenu, EveryCommand)
{
    // Hex examples: 65536 is 0x10000 and comes out padded to six digits as "0x010000"; -1 gives
    // the 32-bit "0xFFFFFFFF"; 300 is 0x12C, padded to "0x012C". "paste" puts the clipboard's CLIP
    // after the "a" at caret 1 and leaves the caret at 5.
    const CommandCase cases[] = {
        {"upper", "abc def", 0, 7, 1, 0, ID_EDIT_UPPER, "ABC DEF", 0, 7, true},
        {"lower", "ABC Def", 0, 7, 1, 0, ID_EDIT_LOWER, "abc def", 0, 7, true},
        {"capitalize", "hello wORLD 2nd", 0, 15, 1, 0, ID_EDIT_CAPITALIZE, "Hello World 2nd", 0, 15, true},
        {"capitalize inside a word", "hello world", 2, 11, 1, 0, ID_EDIT_CAPITALIZE, "hello World", -1, -1, true},
        {"to hex", "65536", 0, 5, 1, 0, ID_NUMBER_TOHEX, "0x010000", 0, 8, false},
        {"to hex negative", "-1", 0, 2, 0, 0, ID_NUMBER_TOHEX, "0xFFFFFFFF", 0, 10, false},
        {"to hex word", "300", 0, 3, 0, 0, ID_NUMBER_TOHEX, "0x012C", 0, 6, false},
        {"to dec", "ff", 0, 2, 0, 0, ID_NUMBER_TODEC, "255", 0, 3, false},
        {"select brace range", "f() { a; }", 6, 6, 0, 0, ID_EDIT_SELECTBRACE, "f() { a; }", 4, 10, true},
        {"goto brace", "f(a, b)", 2, 2, 0, 0, ID_EDIT_GOTOBRACE, "f(a, b)", 6, 6, true},
        {"c-comment one line", "x = 1;", 0, 6, 0, 0, ID_EDIT_SETCCOMMENT, " /*x = 1;*/ ", 0, 12, false},
        {"c-comment over a comment", "a // b", 0, 6, 0, 0, ID_EDIT_SETCCOMMENT,
         "\r#ifdef 0\ra // b\r#endif // 0\r", 0, 29, false},
        {"c-comment lines", "a\rb\r", 0, 4, 0, 0, ID_EDIT_SETCCOMMENT, "/*\ra\rb\r*/\r", 0, 10, false},
        {"line end to mouse", "ab\rcd", 0, 0, 6, 0, ID_EDIT_LINEENDTOMOUSE, "ab    \rcd", 6, 6, false},
        {"cut", "abc", 0, 1, 0, 0, ID_EDIT_CUT_CMD, "bc", 0, 0, true},
        {"copy", "abc", 0, 2, 0, 0, ID_EDIT_COPY_CMD, "abc", 0, 2, true},
        {"copy++", "abc", 1, 3, 0, 0, ID_EDIT_COPYAPPEND, "abc", 1, 3, true},
        {"paste", "ab", 1, 1, 0, 0, ID_EDIT_PASTE_CMD, "aCLIPb", 5, 5, true},
        {"matching endif", "#if A\r#if B\r#endif\r#endif\rx", 0, 0, 0, 0, ID_DIRECTIVE_ENDIF,
         "#if A\r#if B\r#endif\r#endif\rx", 0, 25, false},
        {"matching if", "#if A\r#else\r#endif", 12, 12, 0, 2, ID_DIRECTIVE_IF, "#if A\r#else\r#endif", 0, 18, false},
        {"file name", "", 0, 0, 0, 0, ID_MACRO_FILENAME, "main.c", 6, 6, false},
        {"text macro named $", "x", 1, 1, 0, 0, ID_MACRO_FIRST, "xNAME", 5, 5, false},
        {"fill column", "ab\rcd\ref", 1, 7, 0, 0, ID_EDIT_FILLCOLUMN, "aXb\rcXd\reXf", -1, -1, false},
        {"number column", "a\rb\rc", 0, 5, 0, 0, ID_EDIT_NUMBERCOLUMN, "5a\r6b\r7c", -1, -1, false},
        {"text macro expanded and indented", "  ", 2, 2, 0, 0, ID_MACRO_FIRST + 1, "  a\r  b", 7, 7, false},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case, so no text, clipboard, macro record or setting carries over
        // from the one before.
        MenuHost host;
        host.shell.settings.extContextMenu = 1;
        host.shell.settings.autoIndent = 1;
        // The title "main.c *" is what the file-name case inserts, as "main.c" without the
        // trailing " *".
        host.shell.title = "main.c *";
        host.shell.textMacros = {{"$NAME", ""}, {"two", "a\rb"}};
        // Fill column asks for its fill text and gets "X"; the other commands that ask get "5",
        // which number column uses as its first number: "5a", "6b", "7c".
        host.shell.askAnswer = c.id == ID_EDIT_FILLCOLUMN ? "X" : "5";
        SetClipboard(host.edit->m_hWnd, "CLIP");
        host.SetText(c.text, c.selStart, c.selEnd);
        host.RightClick(c.column, c.row, c.id);
        EXPECT_TRUE(host.Probe().chosen);
        EXPECT_EQ(host.Text(), c.result);
        if (c.resultStart >= 0) {
            EXPECT_EQ(host.SelStart(), c.resultStart);
            EXPECT_EQ(host.SelEnd(), c.resultEnd);
        }
        // Only the commands marked true must leave a kMacroCommand entry with their id in the
        // shell's macro record.
        EXPECT_EQ(Recorded(host.shell, c.id), c.recorded);
        // The control's command is all of it: the view has handlers of its
        // own for several of these ids, and would carry them out again.
        EXPECT_EQ(std::count(host.viewLog.commands.begin(), host.viewLog.commands.end(), c.id), 0)
            << "not passed on to the view";
    }
}

// An id that is not one of the control's goes on to the view.
TEST(ContextMenu, OtherCommandsGoOnToTheView)
{
    MenuHost host;
    host.SetText("abc", 0, 0);
    // ID_EDIT_DELETELINE is sent straight as WM_COMMAND; the unchanged text shows that the view
    // only logged it here and the control itself did nothing with it.
    const UINT other = ID_EDIT_DELETELINE;
    host.edit->SendMessage(WM_COMMAND, other, 0);
    ASSERT_FALSE(host.viewLog.commands.empty());
    EXPECT_EQ(host.viewLog.commands.back(), other);
    EXPECT_EQ(host.Text(), "abc");
}

TEST(ContextMenu, ClipboardCommandsAndUndoOfACaseChange)
{
    MenuHost host;
    SetClipboard(host.edit->m_hWnd, "1");
    host.SetText("abc", 1, 3);
    // Copy++ appends to the existing clipboard text with a CRLF between: "1" plus "bc" gives
    // "1\r\nbc".
    host.RightClick(0, 0, ID_EDIT_COPYAPPEND);
    EXPECT_EQ(Clipboard(host.edit->m_hWnd), "1\r\nbc");
    // Plain Copy replaces the clipboard text instead of appending to it.
    host.RightClick(0, 0, ID_EDIT_COPY_CMD);
    EXPECT_EQ(Clipboard(host.edit->m_hWnd), "bc");
    host.RightClick(0, 0, ID_EDIT_UPPER);
    EXPECT_EQ(host.Text(), "aBC");
    EXPECT_TRUE(host.edit->Core().GetModify());
    host.edit->Undo();
    EXPECT_EQ(host.Text(), "abc");
    // Read-only: the case commands change nothing.
    host.edit->SetReadOnly(1);
    host.SetText("abc", 0, 3);
    host.RightClick(0, 0, ID_EDIT_UPPER);
    EXPECT_EQ(host.Text(), "abc");
}

TEST(ContextMenu, BookmarkEntryAddsAndRemoves)
{
    MenuHost host;
    // A long path shows that the bookmark's text keeps only the path's tail after a leading "...".
    host.shell.title = "C:\\a\\very\\long\\folder\\name\\for\\the\\file\\main.c *";
    host.SetText("a\rb", 2);
    host.RightClick(0, 1, ID_EDIT_BOOKMARK);
    ASSERT_EQ(host.shell.bookmarks.size(), 1u);
    EXPECT_EQ(host.shell.bookmarks[0].first, 1);
    EXPECT_EQ(host.shell.bookmarks[0].second, "...ong\\folder\\name\\for\\the\\file\\main.c Line: 2 ");
    host.RightClick(0, 1, ID_EDIT_BOOKMARK);
    EXPECT_TRUE(host.shell.bookmarks.empty());
    // F12 toggles as well, without the trailing blank.
    host.Key(VK_F12);
    ASSERT_EQ(host.shell.bookmarks.size(), 1u);
    EXPECT_EQ(host.shell.bookmarks[0].second, "...ong\\folder\\name\\for\\the\\file\\main.c Line: 2");
}

TEST(ContextMenu, ColumnCommandsAskAndReadTheKeys)
{
    MenuHost host;
    host.shell.settings.extContextMenu = 1;
    SetClipboard(host.edit->m_hWnd, "fill\r\nmore");
    host.SetText("a\rb\rc", 0, 5);
    host.shell.askAnswer = "e";
    host.shell.askKeys = KEYMOD_CTRL;
    // Starting from the answer "e", the three lines get 0E, 0F and 10, each two digits wide; the
    // question is recorded as its title, a '|' and its default answer.
    host.RightClick(0, 0, ID_EDIT_NUMBERCOLUMN);
    EXPECT_EQ(host.Text(), "0Ea\r0Fb\r10c");
    ASSERT_FALSE(host.shell.asked.empty());
    EXPECT_EQ(host.shell.asked.back(), "Number block..|0");
    // The fill text starts as the clipboard's first line.
    host.SetText("ab\rcd", 0, 4);
    host.shell.askAnswer = "-";
    host.shell.askKeys = KEYMOD_CTRL;
    // The default answer offered is "fill", the clipboard's text up to its first line break.
    host.RightClick(0, 0, ID_EDIT_FILLCOLUMN);
    EXPECT_EQ(host.shell.asked.back(), "Fill selected Column..|fill");
    EXPECT_EQ(host.Text(), "ab-\rcd-") << "Ctrl: at the line ends";
}

namespace {

// Commands that change many lines go back whole with one Undo, also when
// they make more edits than the undo history holds records.
TEST(ContextMenu, ManyLineCommandsGoBackWithOneUndo)
{
    std::string lines, indented;
    // 450 lines of "ab": the comment above has such commands make more edits than the undo history
    // holds records.
    for (int i = 0; i < 450; ++i) {
        lines += "ab\r";
        indented += "    ab\r";
    }
    // text is a reference, which stays valid because lines and indented outlive the loop below.
    struct Case {
        const char* name;
        const std::string& text;
        void (*run)(MenuHost&);
    };
    const Case cases[] = {
        {"fill column", lines, [](MenuHost& h) { h.RightClick(0, 0, ID_EDIT_FILLCOLUMN); }},
        {"number column", lines, [](MenuHost& h) { h.RightClick(0, 0, ID_EDIT_NUMBERCOLUMN); }},
        {"line comments", lines, [](MenuHost& h) { h.RightClick(0, 0, ID_EDIT_SETCCOMMENT, KEYMOD_CTRL); }},
        {"tab on lines", lines, [](MenuHost& h) { h.Char('\t'); }},
        {"shift+tab on lines", indented,
         [](MenuHost& h) {
             CHeldModifiers shift(KEYMOD_SHIFT);
             h.edit->SendMessage(WM_CHAR, '\t', 1);
         }},
        {"column block paste", lines, [](MenuHost& h) { h.edit->Paste(1); }},
    };
    MenuHost host;
    host.shell.settings.extContextMenu = 1;
    // A tab width of 4 makes the four blanks of each indented line exactly one step for Shift+Tab
    // to take away.
    host.edit->Core().SetTabWidth(4);
    host.shell.askAnswer = "X";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A three-line clipboard, which the column block paste lays over the selected lines.
        SetClipboard(host.edit->m_hWnd, "p\r\nq\r\nr");
        host.SetText(c.text.c_str(), 0, static_cast<int>(c.text.size()));
        // With the history emptied first, one Undo that restores the text and leaves CanUndo false
        // proves that the whole command was a single step.
        host.edit->Core().EmptyUndoBuffer();
        // Cleared for each case, so no held key from an earlier answer changes how the next
        // command runs.
        host.shell.askKeys = 0;
        c.run(host);
        ASSERT_NE(host.Text(), c.text);
        host.edit->Undo();
        EXPECT_EQ(host.Text(), c.text);
        EXPECT_FALSE(host.edit->Core().CanUndo());
    }
}

} // namespace

namespace {

// "Set line end to mouse position" is offered right of the last row of a
// line of the file only; on another row of a wrapped line it is neither
// offered nor does anything, so no blank ever goes inside a line.
TEST(ContextMenu, LineEndToMouseOnlyAtTheEndOfALineOfTheFile)
{
    MenuHost host;
    host.shell.settings.extContextMenu = 1;
    host.SetText("puts(\"alpha beta gamma\");\rx;", 0, 0);
    // A wrap at column 12 on words splits the first line into several rows; the assert makes sure
    // it did.
    host.edit->Core().SetWordWrap(12, true);
    host.Paint();
    ASSERT_GE(host.edit->Core().RowCount(), 3);
    // Column 30 on row 0 lies right of that row's text, but the row is not the line's last.
    host.RightClick(30, 0);
    EXPECT_EQ(host.Probe().Find(ID_EDIT_LINEENDTOMOUSE), nullptr) << "inside the line";
    // Sent as a command from that same click position, it still leaves the text unchanged.
    host.edit->SendMessage(WM_COMMAND, ID_EDIT_LINEENDTOMOUSE, 0);
    EXPECT_EQ(host.Plain(), "puts(\"alpha beta gamma\");\rx;");
    // The line's last row: offered, blanks at the line's end.
    const int last = host.edit->Core().FirstRowOf(FileLine(1)).Value() - 1;
    host.RightClick(30, last, ID_EDIT_LINEENDTOMOUSE);
    EXPECT_TRUE(host.Probe().chosen);
    const std::string plain = host.Plain();
    const size_t cr = plain.find('\r');
    EXPECT_EQ(plain.substr(0, 25), "puts(\"alpha beta gamma\");");
    EXPECT_GT(cr, 25u);
    // Only blanks stand between the end of the original line and its CR, and the second line
    // follows untouched.
    EXPECT_EQ(plain.find_first_not_of(' ', 25), cr);
    EXPECT_EQ(plain.substr(cr), "\rx;");
}

// "Set C-comment" is offered for a selection that starts outside comments,
// judged in the file's text: a comment opener cut by a bare wrap still
// opens a comment.
TEST(ContextMenu, SetCCommentIsNotOfferedInsideACutComment)
{
    MenuHost host;
    host.shell.settings.extContextMenu = 1;
    host.SetText("x = 1; /* a b c */ y;", 0, 0);
    // A wrap at 8 that does not keep words whole leaves "/" at the end of row 0 and "*" at the
    // start of row 1, cutting the comment's opener in two.
    host.edit->Core().SetWordWrap(8, false);
    host.Paint();
    CColorEditCore& core = host.edit->Core();
    // Plain offsets 10 to 12 lie inside the comment, after its opener; OffsetOfPlain turns the
    // file's character positions into the core's own offsets.
    core.SetSel(core.OffsetOfPlain(10), core.OffsetOfPlain(12), false, false);
    host.RightClick(0, 0);
    EXPECT_EQ(host.Probe().Find(ID_EDIT_SETCCOMMENT), nullptr);
    // Offsets 0 to 3 cover "x = ", before any comment, where the entry is offered.
    core.SetSel(core.OffsetOfPlain(0), core.OffsetOfPlain(3), false, false);
    host.RightClick(0, 0);
    EXPECT_NE(host.Probe().Find(ID_EDIT_SETCCOMMENT), nullptr);
}

} // namespace
