// CNColorEditCtrl: the context menu and the command dispatcher.
#include "editor/syntax/window/ncoloreditctrl.h"
#include "editor/editctl/current_folder.h"

#include "editor/syntax/c_comment.h"
#include "editor/syntax/lexer.h"
#include "editor/syntax/lexical.h"
#include "editor/syntax/line_columns.h"
#include "editor/syntax/line_tools.h"
#include "editor/syntax/plain_edits.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/text_macro.h"
#include "editor/syntax/text_tools.h"
#include "editor/syntax/undo_step.h"
#include "editor/syntax/window/ncoloredit_res.h"
#include "winui/clipboard.h"
#include "winui/menu.h"
#include "winui/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Tells a space or kTab byte; ConvertNumber uses it to step over the blanks in front of the
// selected number.
bool IsBlankByte(unsigned char b)
{
    return b == ' ' || b == kTab;
}

// The directive names handed to TextFindMatchingDirective as the target by SelectDirective; both
// "next" and "backward" else commands search for kDirectiveElse.
const char* const kDirectiveIf = "if";
const char* const kDirectiveElse = "else";
const char* const kDirectiveEndif = "endif";

// The partner of a bracket character and whether it opens.
bool BracketPair(char c, char& open, char& close)
{
    // For a character that is no bracket it returns false and leaves open and close as they were;
    // HighlightBracePair relies on that false to give up with -1.
    switch (c) {
    case '(': case ')': open = '('; close = ')'; return true;
    case '[': case ']': open = '['; close = ']'; return true;
    case '{': case '}': open = '{'; close = '}'; return true;
    default: return false;
    }
}

// The bitmap beside "Goto to ... Brace" for the bracket found.
int GotoBraceBitmap(char bracket)
{
    // The default case covers '}' and any other character.
    switch (bracket) {
    case '(': return IDB_GOTO_PAREN_OPEN;
    case '[': return IDB_GOTO_SQUARE_OPEN;
    case '{': return IDB_GOTO_BRACE_OPEN;
    case ')': return IDB_GOTO_PAREN_CLOSE;
    case ']': return IDB_GOTO_SQUARE_CLOSE;
    default: return IDB_GOTO_BRACE_CLOSE;
    }
}

void SetItemBitmap(HMENU menu, UINT id, HBITMAP bitmap)
{
    // The same bitmap is set for the checked and the unchecked state of the item.
    SetMenuItemBitmaps(menu, id, MF_BYCOMMAND, bitmap, bitmap);
}

} // namespace

// ---------------------------------------------------------------------------
// The context menu.

// The bitmap of a resource in a slot of the control, which keeps it while
// menus may show it; the slot's earlier bitmap goes. The bitmaps' light
// grey becomes the menu's face colour.
HBITMAP CNColorEditCtrl::MenuBitmap(int slot, int resourceId)
{
    // A slot outside the range returns null and leaves every slot untouched.
    if (slot < 0 || slot >= kMenuBitmapSlots)
        return nullptr;
    HBITMAP& held = m_menuBitmaps[slot];
    // The slot's earlier bitmap is deleted before the new load, so each slot holds at most one
    // bitmap; if the load fails the slot holds null and the old one is still gone.
    if (held)
        DeleteObject(held);
    held = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP,
                                           0, 0, LR_LOADMAP3DCOLORS));
    return held;
}

void CNColorEditCtrl::OnRButtonDown(UINT flags, POINT point)
{
    // With autoCopy a right click pastes instead of opening a menu: column mode is switched off
    // and the collapsed selection goes to the clicked offset, clamped to 0..Len(), so the paste
    // lands there.
    if (Settings().autoCopy) {
        int offset = 0;
        OffsetFromPoint(point, offset);
        SetFocus();
        SetColumnMode(0);
        SelStart() = SelEnd() = std::max(0, std::min(offset, Len()));
        CaretFromOffset(SelStart());
        Paste(0);
        return;
    }
    // The click point is kept for SetLineEndToMouse, which reads it after the menu has closed.
    m_ptClicked = point;
    HMENU menu = BuildContextMenu(point);
    POINT screen = point;
    ClientToScreen(m_hWnd, &screen);
    TrackContextMenu(menu, screen);
    // DestroyMenu also destroys the pop-ups appended to the menu; the item bitmaps survive because
    // the control's slots own them.
    DestroyMenu(menu);
    CColorEdit::OnRButtonDown(flags, point);
}

void CNColorEditCtrl::TrackContextMenu(HMENU menu, POINT screen)
{
    winui::CMenu::TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, m_hWnd);
}

HMENU CNColorEditCtrl::BuildContextMenu(POINT point)
{
    CColorEditCore& core = Core();
    // A copy of the settings taken once for the whole build.
    const SyntaxEditSettings settings = EditorSettings();
    const bool selection = SelEnd() > SelStart();
    const bool readOnly = State().readOnly != 0;
    m_ptClicked = point;

    // The word and its offset are cleared first so that Search and Go to Definition never use a
    // word left over from an earlier menu; a selection supplies its plain text and start, else the
    // word under the mouse.
    m_strWord.clear();
    m_nWordOffset = -1;
    if (selection) {
        m_strWord = SelectedPlain(core);
        m_nWordOffset = SelStart();
    } else {
        GetWordAtPoint(point, m_nWordOffset, m_strWord);
    }

    HMENU menu = CreatePopupMenu();
    // Disabled items are greyed, never left out, so the item positions that InsertMenuA uses
    // further down stay the same whatever the state.
    auto add = [menu](UINT id, const std::string& text, bool enabled = true) {
        AppendMenuA(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), id, text.c_str());
    };
    add(ID_EDIT_CUT_CMD, "Cut", selection && !readOnly);
    add(ID_EDIT_COPY_CMD, "Copy", selection);
    add(ID_EDIT_COPYAPPEND, "Copy++", selection);
    // The block keeps the clipboard object alive only for this check, before the menu is shown.
    bool clipText = false;
    {
        winui::CClipboard clip(m_hWnd);
        clipText = clip.IsOpen() && IsClipboardFormatAvailable(CF_TEXT);
    }
    add(ID_EDIT_PASTE_CMD, "Paste", clipText && !readOnly);
    std::string search = "Search";
    // Words of 16 bytes or more are cut to their first 12 bytes plus "...": a 20-byte word shows
    // 12 bytes and the dots, a 15-byte word shows whole.
    if (!m_strWord.empty())
        search = m_strWord.size() >= 16 ? "Search for:  " + m_strWord.substr(0, 12) + "..."
                                        : "Search for:  " + m_strWord;
    add(ID_EDIT_SEARCH, search);
    // Indent Move needs a stream selection covering at least two lines of the file.
    const bool severalLines = selection && !ColumnMode() && core.SelectedFileLines().Count() >= 2;
    add(ID_EDIT_INDENTMOVE, "Indent Move Text", severalLines && !readOnly);
    SetMenuItemBitmaps(menu, ID_EDIT_INDENTMOVE, MF_BYCOMMAND, MenuBitmap(kSlotIndentMove, IDB_INDENTMOVE),
                       MenuBitmap(kSlotIndentMoveChecked, IDB_INDENTMOVE_CHECKED));
    // The check mark shows an indent move already in progress.
    if (m_bIndentMove)
        CheckMenuItem(menu, ID_EDIT_INDENTMOVE, MF_CHECKED);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);

    // Brace and bracket before the caret on its line.
    std::string gotoText = "Goto Brace";
    bool gotoEnabled = true;
    char gotoBracket = 0;
    if (!selection) {
        // The caret's line of the file in its own characters.
        const int caret = SelStart();
        // The default target has direction 0 at the caret, which sends HighlightBracePair to its
        // search for the enclosing pair.
        m_braceState.brace = BraceGotoTarget{0, caret};
        // With supressComments set the curly-brace search is skipped and the target stays at
        // direction 0.
        if (!settings.supressComments) {
            char b = 0;
            // An opening brace gives direction 1 and the offset just behind it, a closing one
            // direction -1 at the brace itself; HighlightBracePair checks exactly these two
            // shapes, e.g. '{' at 40 is stored as {1, 41}.
            const int at = NearestOnLine(core, caret, "{}", false, &b);
            if (at >= 0)
                m_braceState.brace = b == '{' ? BraceGotoTarget{1, at + 1} : BraceGotoTarget{-1, at};
        }
        // The Goto item stays grey unless one of the six bracket characters is found on the line.
        gotoEnabled = false;
        char b = 0;
        const int at = NearestOnLine(core, caret, "()[]{}", false, &b);
        if (at >= 0) {
            char open = 0, close = 0;
            BracketPair(b, open, close);
            // Forty bytes hold the longest label, "Goto to closing X-Brace", with room to spare.
            char buffer[40];
            if (b == open) {
                m_braceState.bracket = BraceGotoTarget{1, at + 1};
                std::snprintf(buffer, sizeof buffer, "Goto to closing %c-Brace", b);
            } else {
                m_braceState.bracket = BraceGotoTarget{-1, at};
                std::snprintf(buffer, sizeof buffer, "Goto to opening %c-Brace", b);
            }
            gotoText = buffer;
            gotoEnabled = true;
            gotoBracket = b;
        }
    }
    // Select Brace Range is always enabled; its command passes '{', so it works on curly braces
    // and on the brace target stored here.
    add(ID_EDIT_SELECTBRACE, "Select Brace Range ");
    add(ID_EDIT_GOTOBRACE, gotoText, gotoEnabled);
    // The direction icons are only set without a selection, when the targets were computed.
    if (!selection) {
        const int direction = m_braceState.brace.direction;
        const int brace = direction > 0 ? IDB_BRACE_OPEN : direction < 0 ? IDB_BRACE_CLOSE : IDB_BRACE_NONE;
        SetItemBitmap(menu, ID_EDIT_SELECTBRACE, MenuBitmap(kSlotBrace, brace));
        if (gotoEnabled)
            SetItemBitmap(menu, ID_EDIT_GOTOBRACE, MenuBitmap(kSlotGotoBrace, GotoBraceBitmap(gotoBracket)));
    }

    const FileLine caretLine = core.FileLineAt(SelStart());
    const bool hasBookmark = Shell().HasBookmark(caretLine);
    // The mode is stored for the Bookmark command, which acts on it (2 removes, 1 adds) without
    // checking the line again.
    m_nBookmarkMode = hasBookmark ? 2 : 1;
    add(ID_EDIT_BOOKMARK, hasBookmark ? "Remove bookmark" : "Add Bookmark");
    SetItemBitmap(menu, ID_EDIT_BOOKMARK,
                  MenuBitmap(kSlotBookmark, hasBookmark ? IDB_BOOKMARK_REMOVE : IDB_BOOKMARK_ADD));
    add(ID_EDIT_CHANGEDIR, "Change to File Directory");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(ID_EDIT_UPPER, "Convert to Upper", selection);
    add(ID_EDIT_LOWER, "Convert to Lower", selection);
    add(ID_EDIT_CAPITALIZE, "Capitalize", selection);
    HMENU syntax = CreatePopupMenu();
    AppendMenuA(syntax, MF_STRING, ID_SYNTAX_NONE, "None");
    AppendMenuA(syntax, MF_STRING, ID_SYNTAX_DEFAULT, "Default");
    // The pop-up holds just None and Default here; OnInitMenuPopup recognises it by exactly these
    // two items and appends the templates when it opens.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(syntax), "Syntaxcolors");

    // Go to Definition Of: the browser's copies of the records of the word
    // (the selected text, or the identifier under the mouse).
    m_haveDefinition = false;
    if (!m_strWord.empty() && m_nWordOffset >= 0) {
        std::string name = m_strWord;
        const int s = m_nWordOffset;
        // The characters before the word in the plain text.
        const CPlainText plain = core.Plain();
        const PlainPos at = core.PlainAt(s);
        // The one or two plain characters before the word are read, each only if it exists; after
        // '.' or "->" the name gets a leading '.', so "p->size" is looked up as ".size".
        const char c1 = at.Value() >= 1 ? static_cast<char>(plain.At(at - 1)) : 0;
        const char c2 = at.Value() >= 2 ? static_cast<char>(plain.At(at - 2)) : 0;
        if (c1 == '.' || (c2 == '-' && c1 == '>'))
            name = "." + m_strWord;
        CSymbolHitLists hits;
        if (Shell().LookupSymbols(name, hits) > 0) {
            // ChooseDefinition picks one record from the hits, given the word's file line and the
            // document's path; the record is copied so the command can use it after the menu is
            // gone.
            if (const CSymbolHit* hit = ChooseDefinition(hits, core.FileLineAt(s).Value(), core.GetPathName())) {
                m_definition = *hit;
                m_haveDefinition = true;
                const std::string text = "Go to Definition Of " + m_strWord;
                // Position 6 puts the item right after Indent Move Text, before the first
                // separator.
                InsertMenuA(menu, 6, MF_BYPOSITION | MF_STRING, ID_EDIT_GOTODEFINITION, text.c_str());
            }
        }
    }
    // Position 11 counts the definition item when present: with it Reload goes before "Change to
    // File Directory", without it after that item, just before the separator.
    InsertMenuA(menu, 11, MF_BYPOSITION | MF_STRING, ID_EDIT_RELOAD, "Reload file");

    if (settings.extContextMenu)
        AddExtendedEntries(menu, point);
    return menu;
}

void CNColorEditCtrl::AddExtendedEntries(HMENU menu, POINT point)
{
    CColorEditCore& core = Core();
    const bool selection = SelEnd() > SelStart();
    const bool readOnly = State().readOnly != 0;
    CEditorShell& shell = Shell();

    HMENU macros = CreatePopupMenu();
    AppendMenuA(macros, MF_STRING, ID_MACRO_DATEGERMAN, "Date (german)");
    AppendMenuA(macros, MF_STRING, ID_MACRO_DATEENGLISH, "Date (eng)");
    AppendMenuA(macros, MF_STRING, ID_MACRO_FILENAME, "File name");
    // The count is capped to the macro id range; a macro that GetTextMacro cannot deliver gets no
    // item, but ids stay index-based, so id minus ID_MACRO_FIRST is the macro's index for
    // InsertTextMacro.
    const int count = std::min(shell.TextMacroCount(), static_cast<int>(ID_MACRO_LAST - ID_MACRO_FIRST + 1));
    for (int i = 0; i < count; ++i) {
        std::string name, text;
        if (shell.GetTextMacro(i, name, text))
            AppendMenuA(macros, MF_STRING, ID_MACRO_FIRST + i, name.c_str());
    }
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(macros), "Insert Macro...");
    AppendMenuA(menu, MF_STRING, ID_MACRO_ACTUALIZE, "Actualize Macros");
    AppendMenuA(menu, MF_STRING, ID_MACRO_EDIT, "Edit Macros");
    std::string clip;
    // The clipboard's first line becomes the default text of the Fill dialog (all of it if there
    // is no line break); without clipboard text the earlier value stays.
    if (GetClipboardText(clip))
        m_strFillText = clip.substr(0, clip.find_first_of("\r\n"));
    AppendMenuA(menu, MF_STRING, ID_EDIT_FILLCOLUMN, "Fill selected Column");
    AppendMenuA(menu, MF_STRING, ID_EDIT_NUMBERCOLUMN, "Number selected Column (Strg=HEX)");
    // Set C-comment is offered only for a writable selection that starts outside a comment.
    if (selection && !readOnly && !IsInComment(SelStart()))
        AppendMenuA(menu, MF_STRING, ID_EDIT_SETCCOMMENT, "Set C-comment");
    AppendMenuA(menu, MF_STRING, ID_EDIT_PROPERTIES, "Properties");

    // Right of the end of an existing line of the file: its last row.
    const DisplayRow row(core.m_nTopLine + point.y / std::max(1, m_nCharHeight));
    if (EndsFileLine(row) && point.x / std::max(1, m_nCharWidth) + HPos() > RowLength(row))
        AppendMenuA(menu, MF_STRING, ID_EDIT_LINEENDTOMOUSE, "Set line end to mouse position");

    // A conditional directive on the caret's line.
    char a = 0, b = 0;
    // The offset of the '#' is kept for SelectDirective; the first two letters of the directive's
    // name pick the entries: 'i', then "el", then "en".
    const int hash = TextDirectiveOnLine(core, SelStart(), a, b);
    if (hash >= 0) {
        m_nDirectiveOffset = hash;
        if (a == 'i') {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_ENDIF, "Search matching #endif");
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_NEXTELSE, "Search next #else");
        } else if (a == 'e' && b == 'l') {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_IF, "Search matching #if");
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_NEXTELSE, "Search next #else");
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_PREVELSE, "Search backward for #else");
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_ENDIF, "Search matching #endif");
        } else if (a == 'e' && b == 'n') {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_IF, "Search matching #if");
            AppendMenuA(menu, MF_STRING, ID_DIRECTIVE_PREVELSE, "Search backward for #else");
        }
    }
    if (selection) {
        // ClassifyNumber's kind 1 gets both conversions, kinds 2 and 3 only the one to decimal,
        // any other kind none.
        const int kind = ClassifyNumber(SelectedPlain(core));
        if (kind == 1) {
            AppendMenuA(menu, MF_STRING, ID_NUMBER_TOHEX, "Convert to Hex-number");
            AppendMenuA(menu, MF_STRING, ID_NUMBER_TODEC, "Convert to Dec-number");
        } else if (kind == 2 || kind == 3) {
            AppendMenuA(menu, MF_STRING, ID_NUMBER_TODEC, "Convert to Dec-number");
        }
    }
}

// The template list of the "Syntaxcolors" pop-up when it opens.
LRESULT CNColorEditCtrl::OnInitMenuPopup(WPARAM wParam, LPARAM)
{
    // Default processing runs first, then the pop-up is examined.
    Default();
    HMENU popup = reinterpret_cast<HMENU>(wParam);
    // Only a pop-up that still holds exactly None and Default is filled, so a pop-up already
    // filled while the same menu is open is left alone.
    if (GetMenuItemCount(popup) != 2 || GetMenuItemID(popup, 0) != ID_SYNTAX_NONE ||
        GetMenuItemID(popup, 1) != ID_SYNTAX_DEFAULT)
        return 0;
    SyntaxTemplatePtr current = GetSyntaxTemplate();
    bool checked = false;
    const SyntaxTemplateSet& templates = Shell().SyntaxTemplates();
    // At most as many templates as the id range has ids are listed.
    const size_t count = std::min<size_t>(templates.size(), ID_SYNTAX_LAST - ID_SYNTAX_FIRST + 1);
    for (size_t i = 0; i < count; ++i) {
        const UINT id = ID_SYNTAX_FIRST + static_cast<UINT>(i);
        AppendMenuA(popup, MF_STRING, id, templates[i]->name.c_str());
        // Only the first template with the current template's name is checked.
        if (current && templates[i]->name == current->name && !checked) {
            CheckMenuItem(popup, id, MF_CHECKED);
            checked = true;
        }
    }
    // None is checked when no template is current or none of the listed names matches.
    if (!checked)
        CheckMenuItem(popup, ID_SYNTAX_NONE, MF_CHECKED);
    return 0;
}

// ---------------------------------------------------------------------------
// The dispatcher.

bool CNColorEditCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Every id counts as handled, the forwarded ones too.
    ExecuteCommand(wParam, lParam);
    return true;
}

LRESULT CNColorEditCtrl::ExecuteCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // The modifiers are read when the command arrives, i.e. the keys held while the item was
    // chosen.
    const int keys = GetKeyModifiers();
    CEditorShell& shell = Shell();
    // Only the commands that call this are written to a macro being recorded.
    auto record = [&shell, id] { shell.RecordMacroEvent(id, 0, kMacroCommand); };

    switch (id) {
    case ID_EDIT_FILLCOLUMN:
        FillSelectedColumn();
        break;
    case ID_EDIT_NUMBERCOLUMN:
        NumberSelectedColumn(keys);
        break;
    case ID_EDIT_SETCCOMMENT:
        SetCCommentWithKeys(keys);
        break;
    case ID_EDIT_SELECTBRACE:
        record();
        HighlightBracePair('{');
        break;
    case ID_EDIT_INDENTMOVE:
        StartIndentMove();
        break;
    case ID_EDIT_PROPERTIES:
        shell.ShowProperties();
        break;
    case ID_EDIT_COPYAPPEND:
        Copy(1);
        break;
    case ID_EDIT_BOOKMARK: {
        const FileLine line = Core().FileLineAt(SelStart());
        // The mode is the one stored when the menu was built.
        if (m_nBookmarkMode == 2)
            shell.RemoveBookmark(line);
        else
            shell.AddBookmark(line, BookmarkName(line) + " ");
        NotifyParent();
        break;
    }
    case ID_EDIT_RELOAD:
        ReloadFile();
        break;
    case ID_EDIT_CHANGEDIR:
        ChangeToFileDirectory();
        break;
    case ID_EDIT_UPPER:
    case ID_EDIT_LOWER:
    case ID_EDIT_CAPITALIZE:
        record();
        ConvertSelectionCase(id == ID_EDIT_UPPER ? kCaseUpper : id == ID_EDIT_LOWER ? kCaseLower : kCaseCapitals);
        break;
    case ID_MACRO_DATEGERMAN:
    case ID_MACRO_DATEENGLISH: {
        std::time_t t = std::time(nullptr);
        // The result of localtime is copied at once into a local tm.
        std::tm now = *std::localtime(&t);
        std::string date;
        InsertDateText(date, now, id == ID_MACRO_DATEGERMAN ? 1 : 2);
        InsertMacroText(date);
        break;
    }
    case ID_MACRO_FILENAME: {
        std::string title = shell.DocumentTitle();
        // A title ending in " *" loses those two bytes, so "main.c *" inserts "main.c".
        if (title.size() >= 2 && title.compare(title.size() - 2, 2, " *") == 0)
            title.erase(title.size() - 2);
        InsertMacroText(title);
        break;
    }
    case ID_MACRO_ACTUALIZE:
        shell.ReloadTextMacros();
        InvalidateText(1);
        break;
    case ID_EDIT_GOTOBRACE:
        record();
        // The direction comes from the bracket target stored by BuildContextMenu.
        GoToMatchingBrace(m_braceState.bracket.direction);
        // With Shift the pair at the new caret is selected as well; the character there picks the
        // bracket kind, and a non-bracket makes HighlightBracePair do nothing.
        if (keys & KEYMOD_SHIFT)
            HighlightBracePair(TextCharAt(Core(), SelStart()));
        NotifyParent();
        break;
    case ID_MACRO_EDIT: {
        // Edit Macros is the main frame's; its result is returned, and nothing happens without a
        // frame.
        HWND frame = shell.MainFrame();
        return frame ? ::SendMessageA(frame, WM_COMMAND, wParam, lParam) : 0;
    }
    case ID_EDIT_GOTODEFINITION:
        if (m_haveDefinition)
            shell.GoToDefinition(m_definition);
        break;
    case ID_SYNTAX_NONE:
        SetSyntaxTemplate(nullptr);
        break;
    case ID_SYNTAX_DEFAULT:
        ChooseDefaultTemplate();
        break;
    case ID_EDIT_LINEENDTOMOUSE:
        SetLineEndToMouse();
        break;
    case ID_EDIT_COPY_CMD:
        Copy(0);
        break;
    case ID_EDIT_CUT_CMD:
        Cut();
        break;
    case ID_EDIT_SEARCH: {
        HWND frame = shell.MainFrame();
        // The frame handles the command first; then, for a word, a result of PrepareSearch with
        // bit 2 puts the caret one byte behind the word's start, any other non-zero result one
        // before it, e.g. 51 or 49 for a word at 50, clamped to 0..Len().
        const LRESULT result = frame ? ::SendMessageA(frame, WM_COMMAND, wParam, lParam) : 0;
        if (!m_strWord.empty()) {
            const int direction = shell.PrepareSearch(m_strWord);
            if (direction) {
                int caret = (direction & 2) ? m_nWordOffset + 1 : m_nWordOffset - 1;
                caret = std::max(0, std::min(caret, Len()));
                SetSel(caret, caret, true, true);
            }
            shell.PostSearch();
        }
        return result;
    }
    case ID_EDIT_PASTE_CMD:
        // Alt gives mode 1, Shift mode 2, neither mode 0; Alt wins when both are held.
        Paste((keys & KEYMOD_ALT) ? 1 : (keys & KEYMOD_SHIFT) ? 2 : 0);
        break;
    case ID_DIRECTIVE_IF:
    case ID_DIRECTIVE_ENDIF:
    case ID_DIRECTIVE_NEXTELSE:
    case ID_DIRECTIVE_PREVELSE:
        SelectDirective(id);
        break;
    case ID_NUMBER_TOHEX:
    case ID_NUMBER_TODEC:
        ConvertNumber(id == ID_NUMBER_TOHEX);
        break;
    default:
        // A template id beyond the current list is ignored.
        if (id >= ID_SYNTAX_FIRST && id <= ID_SYNTAX_LAST) {
            const size_t index = id - ID_SYNTAX_FIRST;
            const SyntaxTemplateSet& templates = Shell().SyntaxTemplates();
            if (index < templates.size())
                SetSyntaxTemplate(templates[index]);
            break;
        }
        if (id >= ID_MACRO_FIRST && id <= ID_MACRO_LAST) {
            InsertTextMacro(static_cast<int>(id - ID_MACRO_FIRST));
            break;
        }
        // Not one of the control's own: the view's.
        return m_hParentWnd ? ::SendMessageA(m_hParentWnd, WM_COMMAND, wParam, lParam) : 0;
    }
    // A command the control carried out is not passed on: the view and
    // the frame have handlers of their own for several of these ids (and
    // the program's numbers of other commands share the text macros'
    // range), so passing it on would carry it out a second time.
    return 0;
}

// ---------------------------------------------------------------------------
// Commands.

// Text of the date, file-name and text-macro commands goes in at the caret;
// with "SelAfterPaste" it stays selected, else the caret goes behind it.
void CNColorEditCtrl::InsertMacroText(const std::string& text)
{
    // Nothing is inserted for empty text, a read-only editor or column mode.
    if (text.empty() || State().readOnly || ColumnMode())
        return;
    // Tabs are laid out with their fill, as the text model needs them.
    int from = 0, to = 0;
    // from and to come back as plain-text positions of the inserted text; AfterEdit gets the
    // display offset of from.
    if (!InsertAtCaret(Core(), text, kInsertExpandTabs | kInsertRecordUndo, &from, &to))
        return;
    if (Settings().selAfterPaste)
        SelectPlain(Core(), from, to);
    AfterEdit(Core().OffsetAt(PlainPos(from)));
}

TextMacroContext CNColorEditCtrl::PlaceholderContext()
{
    CEditorShell& shell = Shell();
    TextMacroContext context;
    std::time_t t = std::time(nullptr);
    context.now = *std::localtime(&t);
    context.title = shell.DocumentTitle();
    context.path = Core().GetPathName();
    // When GetUserNameA fails, haveUser is false and user stays empty.
    char user[256];
    DWORD size = sizeof user;
    context.haveUser = GetUserNameA(user, &size) != 0;
    if (context.haveUser)
        context.user = user;
    context.workspace = shell.WorkspacePath();
    return context;
}

void CNColorEditCtrl::InsertTextMacro(int index)
{
    CEditorShell& shell = Shell();
    std::string name, text;
    if (index >= shell.TextMacroCount() || !shell.GetTextMacro(index, name, text))
        return;
    if (!name.empty() && name[0] == '$') {
        InsertMacroText(name.substr(1));
    } else {
        // Placeholders are expanded first; with autoIndent the lines are then indented to the
        // caret's column.
        ExpandTextMacro(text, PlaceholderContext());
        if (EditorSettings().autoIndent)
            IndentTextLines(text, ColumnAt(Core(), SelStart()));
        InsertMacroText(text);
    }
    NotifyParent();
}

void CNColorEditCtrl::ConvertSelectionCase(int mode)
{
    // Column mode converts the column block; a stream needs a non-empty selection, and with none
    // nothing happens, recolour included.
    if (ColumnMode()) {
        ConvertColumnCase(mode);
    } else if (SelEnd() > SelStart()) {
        // A negative result means nothing changed, and no recolour is sent.
        const int from = ConvertRangeCase(Core(), SelStart(), SelEnd(), mode);
        if (from < 0)
            return;
    } else {
        return;
    }
    SendMessage(EDN_RECOLOUR, 1, 0);
}

void CNColorEditCtrl::ConvertNumber(bool toHex)
{
    if (SelEnd() <= SelStart() || State().readOnly || ColumnMode())
        return;
    // The selection's own characters.
    const std::string selected = SelectedPlain(Core());
    size_t i = 0;
    // Leading blanks are skipped, so the sign test looks at the first real character.
    while (i < selected.size() && IsBlankByte(static_cast<unsigned char>(selected[i])))
        ++i;
    const char* digits = selected.c_str() + i;
    const bool negative = *digits == '-';
    char out[32];
    if (toHex) {
        // Decimal to hex: a negative value is read signed and taken as unsigned, so "-1" gives
        // 0xFFFFFFFF; the digit count follows the size, e.g. 255 gives "0xFF", 300 "0x012C", 70000
        // "0x011170".
        const unsigned long value = negative ? static_cast<unsigned long>(std::strtol(digits, nullptr, 10))
                                             : std::strtoul(digits, nullptr, 10);
        const unsigned v = static_cast<unsigned>(value);
        if (v >= 0x1000000u)
            std::snprintf(out, sizeof out, "0x%.8X", v);
        else if (v > 0xFFFFu)
            std::snprintf(out, sizeof out, "0x%.6X", v);
        else if (v > 255u)
            std::snprintf(out, sizeof out, "0x%.4X", v);
        else
            std::snprintf(out, sizeof out, "0x%.2X", v);
    } else {
        // Hex to decimal: strtoul with base 16 accepts an optional "0x"; the value goes through a
        // 32-bit unsigned first, so "0x2A" gives 42 and, with the 32-bit long of Windows,
        // "0xFFFFFFFF" gives -1. A negative "-1A" gives -26.
        const long value = negative ? std::strtol(digits, nullptr, 16)
                                    : static_cast<long>(static_cast<unsigned>(std::strtoul(digits, nullptr, 16)));
        std::snprintf(out, sizeof out, "%ld", value);
    }
    int from = 0, to = 0;
    if (!InsertAtCaret(Core(), out, kInsertExpandTabs | kInsertRecordUndo, &from, &to))
        return;
    // The new number is selected whatever SelAfterPaste says.
    SelectPlain(Core(), from, to);
    AfterEdit(SelStart());
}

void CNColorEditCtrl::SelectDirective(UINT id)
{
    // Without text buffers there is nothing to search.
    if (!State().HasBuffers())
        return;
    CColorEditCore& core = Core();
    // #endif and next #else search forward from the stored '#', #if and backward #else search
    // back.
    const bool forward = id == ID_DIRECTIVE_ENDIF || id == ID_DIRECTIVE_NEXTELSE;
    const char* target = id == ID_DIRECTIVE_IF ? kDirectiveIf : id == ID_DIRECTIVE_ENDIF ? kDirectiveEndif : kDirectiveElse;
    // Searched in the plain text: a row break never hides a directive.
    const int found = TextFindMatchingDirective(core, m_nDirectiveOffset, target, forward ? 1 : -1);
    if (found < 0)
        return;
    // From the start of the first line to the end of the last, as lines of
    // the file.
    const FileLine directive = core.FileLineAt(m_nDirectiveOffset), hit = core.FileLineAt(found);
    // The selection covers whole lines of the file, from the earlier of the two lines to the later
    // one.
    if (forward)
        SetSel(core.FileLineStart(directive), core.FileLineEnd(hit), true, true);
    else
        SetSel(core.FileLineStart(hit), core.FileLineEnd(directive), true, true);
    RecomputeLines();
    NotifyParent();
}

// The bytes of a display row without its line break.
int CNColorEditCtrl::RowLength(DisplayRow row)
{
    CColorEditCore& core = Core();
    const int start = core.RowStart(row);
    // A row ends one byte before the next row's start, the last row at Len(): a row starting at
    // 100 with the next at 111 has length 10.
    const int end = row.Value() + 1 < core.RowCount() ? core.RowStart(row + 1) - 1 : Len();
    return std::max(0, end - start);
}

// Whether the display row is the last row of its file line (a line of the
// file ends on it).
bool CNColorEditCtrl::EndsFileLine(DisplayRow row)
{
    CColorEditCore& core = Core();
    // Rows outside 0..RowCount()-1 never count.
    if (row.Value() < 0 || row.Value() >= core.RowCount())
        return false;
    // The last row always ends a file line; any other ends one when the next row belongs to a
    // different file line.
    return row.Value() + 1 >= core.RowCount() || core.FileLineOfRow(row + 1) != core.FileLineOfRow(row);
}

// On the clicked display row, when a line of the file ends there: blanks
// up to the clicked column at the line's end. A row that a wrap breaks
// inside a line is left alone: blanks there would stand inside the line.
void CNColorEditCtrl::SetLineEndToMouse()
{
    CColorEditCore& core = Core();
    // The point is the one stored when the menu was built, not the current mouse position.
    const DisplayRow row(core.m_nTopLine + m_ptClicked.y / std::max(1, m_nCharHeight));
    if (!EndsFileLine(row) || State().readOnly)
        return;
    const int length = RowLength(row);
    const int column = m_ptClicked.x / std::max(1, m_nCharWidth) + HPos();
    // A click on or before the row's last column adds nothing; length 10 and column 14 add four
    // blanks.
    if (column <= length)
        return;
    // The caret goes to the end of the file line before the blanks are inserted.
    const int at = core.FileLineEnd(core.FileLineOfRow(row));
    core.SetSel(at, at, false, false);
    if (!InsertAtCaret(core, std::string(static_cast<size_t>(column - length), ' '), kInsertRecordUndo))
        return;
    AfterEdit(at);
}

void CNColorEditCtrl::ReloadFile()
{
    // Only a modified document asks; any answer but Yes keeps the edits.
    if (GetModify() &&
        winui::ShowMessageBox(m_hWnd, "Do you really want to reject all changes?", "Reload file",
                              MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    ReloadFromDisk();
}

int CNColorEditCtrl::ReloadFromDisk()
{
    CColorEditCore& core = Core();
    // The top line and the caret's place in the file are taken before the file is read again; a
    // failed read returns 0 at once.
    const int top = core.m_nTopLine;
    const FilePlace caret = core.PlaceAt(SelStart());
    if (!ReadFile(nullptr, true))
        return 0;
    // A wrap width in force is applied again to the new text.
    if (State().wrapWidth)
        SetWordWrap(State().wrapWidth, core.m_bWrapOnWords != 0);
    SetTopLine(top, 0);
    // The caret goes back to its place when that line still exists, else to the end of the text.
    const int at = caret.line.Value() < core.FileLineCount() ? core.OffsetAt(caret) : Len();
    SetSel(at, at, false, true);
    return 1;
}

void CNColorEditCtrl::ChangeToFileDirectory()
{
    const std::string& path = Core().GetPathName();
    // The folder is everything before the last backslash; a path without one changes nothing.
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        return;
    const std::string dir = path.substr(0, slash);
    // A path with a colon enters its drive's root first: "C:\src\a.c" enters "C:\" and then
    // "C:\src".
    if (path.find(':') != std::string::npos) {
        const std::string drive = path.substr(0, 2);
        EnterFolder(drive + "\\", FolderChange::kEditorCommand);
    }
    // The shell hears of the new folder only when entering it succeeded.
    if (EnterFolder(dir, FolderChange::kEditorCommand))
        Shell().DirectoryChanged(dir);
}

void CNColorEditCtrl::FillSelectedColumn()
{
    // The dialog starts with the kept fill text: the clipboard line taken by the extended menu, or
    // the last fill.
    std::string text = m_strFillText;
    int keys = 0;
    if (!Shell().AskLine("Fill selected Column..",
                                  "ALT+OK  - fills shorter lines too\nCTRL+OK - append at line end\n"
                                  "SHIFT+OK - fills always in this column",
                                  text, keys))
        return;
    // The answer is kept even when empty; empty text then stops the fill.
    m_strFillText = text;
    if (text.empty())
        return;
    CColorEditCore& core = Core();
    // The fill starts at the column of the selection start over the selected lines; Alt, Ctrl and
    // Shift come from the keys held on OK.
    if (FillLinesAtColumn(core, ColumnAt(core, SelStart()), core.SelectedFileLines(), text, (keys & KEYMOD_ALT) != 0,
                          (keys & KEYMOD_CTRL) != 0, (keys & KEYMOD_SHIFT) != 0,
                          Settings().selAfterPaste != 0))
        AfterColumnCommand();
}

void CNColorEditCtrl::NumberSelectedColumn(int keysAtStart)
{
    std::string text = "0";
    int keys = 0;
    if (!Shell().AskLine("Number block..", "Ctrl = HEX", text, keys))
        return;
    // Ctrl on OK picks hex, Alt comes from the keys at command time; the start is read in that
    // base, so "10" with Ctrl starts at 16, and text that is no number starts at 0.
    const bool hex = (keys & KEYMOD_CTRL) != 0;
    const int start = static_cast<int>(std::strtol(text.c_str(), nullptr, hex ? 16 : 10));
    CColorEditCore& core = Core();
    if (NumberLinesAtColumn(core, ColumnAt(core, SelStart()), core.SelectedFileLines(), hex,
                            (keysAtStart & KEYMOD_ALT) != 0, start, Settings().selAfterPaste != 0))
        AfterColumnCommand();
}

// After a fill or numbers at a column of the lines: recolour and repaint.
void CNColorEditCtrl::AfterColumnCommand()
{
    SendMessage(EDN_RECOLOUR, 0, 0);
    AfterEdit(-1);
}

// ---------------------------------------------------------------------------
// Brace pairs.

int CNColorEditCtrl::HighlightBracePair(char bracket)
{
    // No buffers or a character that is no bracket gives -1 and leaves the selection alone.
    char open, close;
    if (!State().HasBuffers() || !BracketPair(bracket, open, close))
        return -1;
    CColorEditCore& core = Core();
    const bool skip = EditorSettings().supressComments != 0;
    const BraceGotoTarget& state = m_braceState.brace;
    int first = -1, last = -1;
    // The brackets are read in the plain text: the one before an offset
    // behind an opening bracket is the bracket itself, whatever layout
    // stands between.
    const int before = state.offset > 0 ? core.OffsetAt(core.PlainAt(state.offset) - 1) : -1;
    // A target behind an opening bracket pairs from that bracket, a target on a closing one from
    // it; otherwise the enclosing pair is searched from the clamped offset.
    if (state.direction > 0 && before >= 0 && TextCharAt(core, before) == open) {
        first = before;
        last = TextBracketPartner(core, first, skip, &Lex());
    } else if (state.direction < 0 && state.offset >= 0 && state.offset < Len() &&
               TextCharAt(core, state.offset) == close) {
        last = state.offset;
        first = TextBracketPartner(core, last, skip, &Lex());
    } else {
        // The innermost pair around the position.
        first = TextEnclosingBracket(core, std::max(0, std::min(state.offset, Len())), open, skip, &Lex());
        if (first >= 0)
            last = TextBracketPartner(core, first, skip, &Lex());
    }
    if (first < 0 || last < 0)
        return -1;
    // The selection takes both brackets, hence last + 1.
    SetSel(first, last + 1, true, true);
    RecomputeLines();
    return first;
}

// ---------------------------------------------------------------------------
// Set C-comment.

void CNColorEditCtrl::SetCComment()
{
    // The modifiers are read at the moment of the call.
    SetCCommentWithKeys(GetKeyModifiers());
}

void CNColorEditCtrl::SetCCommentWithKeys(int keys)
{
    if (State().readOnly || ColumnMode())
        return;
    // Ctrl and Alt pass two flags to the free function SetCComment; a negative result means no
    // change, so nothing is recoloured.
    const int from = ::SetCComment(Core(), (keys & KEYMOD_CTRL) != 0, (keys & KEYMOD_ALT) != 0);
    if (from < 0)
        return;
    SendMessage(EDN_RECOLOUR, 0, 0);
    AfterEdit(from);
}
