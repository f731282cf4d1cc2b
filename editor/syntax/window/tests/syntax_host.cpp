/*
 * Builds the test host of the syntax control and the fake shell's lookups and bookmarks. The host
 * constructor registers a logging view pane inside the shared test frame, creates the control on
 * the host's own document storage with the test colour table, and sizes it to the wanted rows and
 * columns of character cells plus scroll-bar room. Input helpers send keyboard and mouse messages
 * straight to the control, and the readers repaint before they sample attribute bytes. The shell's
 * symbol maps are touched only under mapsLock, both when a test files a symbol and when the
 * control looks one up.
 */
#include "syntax_host.h"

#include "editor/editctl/window/tests/test_host.h"
#include "editor/symbols/tests/symbol_fixture.h"

#include <algorithm>

int CFakeShell::LookupSymbols(const std::string& name, CSymbolHitLists& hits)
{
    // Every name is recorded, even one that finds nothing; a leading '.' limits the search to the
    // variables map with the dot stripped, so ".count" looks up "count" there alone.
    lookups.push_back(name);
    std::lock_guard<std::mutex> hold(mapsLock);
    if (!name.empty() && name[0] == '.')
        return AppendSymbolHits(maps.variables, name.substr(1), hits);
    // Otherwise the count sums what each of the six maps returns, so a name filed in two maps
    // counts in both.
    int n = 0;
    for (const CSymbolMap* map : {&maps.functions, &maps.variables, &maps.defines, &maps.types, &maps.enums,
                                  &maps.declarations})
        n += AppendSymbolHits(*map, name, hits);
    return n;
}

bool CFakeShell::HasBookmark(FileLine line)
{
    // Bookmarks match on the file line alone; the name plays no part.
    return std::any_of(bookmarks.begin(), bookmarks.end(),
                       [line](const auto& b) { return b.first == line.Value(); });
}

void CFakeShell::RemoveBookmark(FileLine line)
{
    // Every bookmark on that line goes, duplicates included.
    bookmarks.erase(std::remove_if(bookmarks.begin(), bookmarks.end(),
                                   [line](const auto& b) { return b.first == line.Value(); }),
                    bookmarks.end());
}

bool CFakeShell::GetTextMacro(int index, std::string& name, std::string& text)
{
    // An index out of range returns false and leaves name and text untouched.
    if (index < 0 || index >= static_cast<int>(textMacros.size()))
        return false;
    name = textMacros[static_cast<size_t>(index)].first;
    text = textMacros[static_cast<size_t>(index)].second;
    return true;
}

CSymbolInfo* CFakeShell::Add(CSymbolMap& map, const std::string& key, int kind, int firstLine, int lastLine,
                             const char* name, const char* file, const CSymbolInfo* owner, const char* className)
{
    // The same lock as LookupSymbols, so filing and looking up never overlap.
    std::lock_guard<std::mutex> hold(mapsLock);
    return AddTestSymbol(map, key, kind, firstLine, lastLine, name, file, owner, className);
}

namespace {

const char view_class[] = "SyntaxTestView";

class CLogView : public winui::CWnd {
public:
    explicit CLogView(ViewLog* log) : log_(log) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            // Only the command id in the low word is kept; the notification code is dropped.
            log_->commands.push_back(LOWORD(wParam));
            return 0;
        }
        if (message == EDN_CARETMOVED) {
            ++log_->caretMoved;
            return 0;
        }
        // The other notifications of the control are answered here and never reach the default
        // handling.
        if (message >= EDN_MOUSESELECT && message <= EDN_RECOLOUR)
            return 0;
        return winui::CWnd::WindowProc(message, wParam, lParam);
    }

private:
    ViewLog* log_;
};

} // namespace

CSyntaxHost::CSyntaxHost(std::unique_ptr<CNColorEditCtrl> control, int lines, int columns)
{
    winui::CWnd& frame = CTestHost::Frame();
    winui::CWnd::RegisterClass(view_class, 0);
    view = new CLogView(&viewLog);
    view->CreateEx(0, view_class, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 580, 460, frame.m_hWnd,
                   nullptr);
    // A test may hand in its own control; null gives a plain one.
    edit = control ? std::move(control) : std::make_unique<CNColorEditCtrl>();
    edit->SetShell(&shell);
    SetTestColorTable(edit->Core());
    edit->Core().AttachDocument(&text);
    edit->Core().AllocBuffers(kCapacityStep);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    RECT rc{0, 0, 400, 300};
    edit->Create(style, rc, view->m_hWnd, 100);
    // E.g. 40 columns at a character width of 8 give 320 pixels, plus twice the vertical scroll
    // bar's width.
    const int width = columns * edit->m_nCharWidth + 2 * GetSystemMetrics(SM_CXVSCROLL);
    const int height = lines * edit->m_nCharHeight + 2 * GetSystemMetrics(SM_CYHSCROLL);
    SetWindowPos(edit->m_hWnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetForegroundWindow(frame.m_hWnd);
    edit->SetFocus();
    edit->UpdateWindow();
}

CSyntaxHost::~CSyntaxHost()
{
    // The control goes first, while its parent view still exists; the view object is deleted last.
    edit->DestroyWindow();
    edit.reset();
    view->DestroyWindow();
    delete view;
}

void CSyntaxHost::SetText(const char* text, int selStart, int selEnd)
{
    edit->Core().SetText(text);
    // selEnd -2 means a bare caret at selStart; any other value, -1 included, is passed on as it
    // stands.
    edit->SetSel(selStart, selEnd == -2 ? selStart : selEnd, TRUE, TRUE);
    Paint();
}

void CSyntaxHost::Wrap(int column)
{
    // Wrapping on words, then the text is invalidated and repainted so the new layout is drawn
    // before a test reads it.
    edit->SetWordWrap(column, true);
    edit->InvalidateText(1);
    Paint();
}

std::string CSyntaxHost::Plain() const
{
    const CPlainText plain = edit->Core().Plain();
    return plain.Slice(PlainPos(0), plain.End());
}

int CSyntaxHost::OffsetOfPlain(int plain) const { return edit->Core().OffsetAt(PlainPos(plain)); }

void Click(CSyntaxHost& host, UINT message, int column, int row)
{
    POINT pt = host.Cell(column, row);
    // Button-up carries no key flags; down and move carry MK_LBUTTON, so a move between them reads
    // as a drag.
    host.edit->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

std::string CSyntaxHost::Text() const { return Plain(); }

void CSyntaxHost::Paint()
{
    edit->UpdateWindow();
}

std::string CSyntaxHost::Attributes()
{
    Paint();
    const CTextState& s = edit->Core().State();
    std::string out;
    // Each attribute byte becomes '0' plus its value: 3 gives '3', while 0x12 gives 'B'.
    for (int i = 0; i < s.length; ++i)
        out += static_cast<char>('0' + s.Attr()[i]);
    return out;
}

void CSyntaxHost::Key(UINT vk, int modifiers)
{
    // The held modifiers last for both messages and are let go when this scope ends.
    CHeldModifiers held(modifiers);
    edit->SendMessage(WM_KEYDOWN, vk, 1);
    // Bits 30 and 31 mark the key as previously down and now released, with a repeat count of 1.
    edit->SendMessage(WM_KEYUP, vk, 1 | (3u << 30));
}

void CSyntaxHost::Char(char c)
{
    edit->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
    edit->SendMessage(WM_KEYUP, 0, 1 | (3u << 30));
}

void CSyntaxHost::Type(const char* text)
{
    for (const char* p = text; *p; ++p)
        Char(*p);
}

POINT CSyntaxHost::Cell(int column, int row) const
{
    // One pixel into the cell and half a row down, so column 2, row 1 at 8 by 16 pixels lands on
    // (17, 24).
    return POINT{column * edit->m_nCharWidth + 1, row * edit->m_nCharHeight + edit->m_nCharHeight / 2};
}

SyntaxTemplatePtr MakeCTemplate()
{
    auto tmpl = std::make_shared<CSyntaxTemplate>();
    tmpl->name = "C/C++";
    tmpl->FileAssoc = "*.c *.h";
    // The empty keyword carries the comment colour, 3.
    AddSyntaxKeyword(*tmpl, "", 3);
    AddSyntaxKeyword(*tmpl, "int", 2 | static_cast<int32_t>(SYNTAX_WHOLE_WORD));
    AddSyntaxKeyword(*tmpl, "return", 2 | static_cast<int32_t>(SYNTAX_WHOLE_WORD));
    AddSyntaxKeyword(*tmpl, "#if", 1 | static_cast<int32_t>(SYNTAX_TO_WORD_END));
    return tmpl;
}
