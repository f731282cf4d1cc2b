/*
 * Keeps the bookmark tool bar's buttons and their records in step. Each button's command id is
 * kFirstBookmarkCommand plus its index, and its data points at a heap record owned by records_;
 * m_nCount counts the records. A record's line lives in a mark in its document's text, so Follow
 * re-reads line and top before each compare, jump, tip or save. Adding checks for a duplicate,
 * then for the size limit, adds the button and then the mark; removing deletes the button, the
 * mark and the record, and BookmarksRemoved renumbers the rest so ids stay tied to indices.
 * Persistence writes values "<path> Line:<n>Name:<name>" under keys BMK0, BMK1, … and reads them
 * back until the first empty key.
 */
#include "editor/shell/bookmark_bar.h"

#include "editor/shell/file_identity.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/template_name_dlg.h"

#include "editor/docking/dockframe.h"

#include "winui/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

static const char bookmark_section[] = "Bookmarks";
// What a title and a renamed name take over at most.
static const size_t title_chars = 48;
// Tool tips are cut to one less than this, 79 characters.
static const size_t tip_chars = 80;

BOOL CBookmarkBar::Create(winui::CFrameWnd* parent, DWORD style, UINT id)
{
    // Without the tool bar window no image is loaded, and AddBookmark later refuses every bookmark
    // because m_hWnd stays null.
    if (!winui::CToolBar::Create(parent, style, id))
        return FALSE;
    // Both images are added; the buttons use the first.
    if (LoadBitmap(kBookmarkBitmap))
        m_nImage = 0;
    LoadBitmap(kBookmarkBitmap2);
    return TRUE;
}

SIZE CBookmarkBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    SetColumn(!horz);
    return winui::CToolBar::CalcFixedLayout(stretch, horz);
}

std::string CBookmarkBar::TitleOfPath(const std::string& path)
{
    // Only the last 35 characters of a long path are kept. A 50-character path becomes "..." plus
    // its last 35, which gives 38 characters, then 44 with " Line ".
    std::string shown = path.size() > 35 ? "..." + path.substr(path.size() - 35) : path;
    return shown + " Line ";
}

void CBookmarkBar::Follow(BookmarkRecord& r) const
{
    // Without a mark, or when the document is not open, the stored line and top stay as they are.
    const CTextState* text = r.mark ? host_.TextOfDocument(r.doc) : nullptr;
    if (!text)
        return;
    r.line = LineOfMark(*text, r.mark);
    // The top is one line above the bookmark so the line shows with context, and it is clamped to
    // the first line.
    r.top = r.line > FileLine(0) ? r.line - 1 : FileLine(0);
}

// Compares document and line after re-reading every record's mark, so a bookmark that edits moved
// still matches its current line. Returns 1 or 0, not an index.
int CBookmarkBar::FindBookmark(const BookmarkRecord& record) const
{
    for (const auto& r : records_) {
        Follow(*r);
        if (r->doc == record.doc && r->line == record.line)
            return 1;
    }
    return 0;
}

int CBookmarkBar::HasBookmark(DocumentId doc, FileLine line) const
{
    BookmarkRecord probe;
    probe.doc = doc;
    probe.line = line;
    return FindBookmark(probe);
}

int CBookmarkBar::AddBookmark(const BookmarkRecord& record)
{
    if (!m_hWnd)
        return -1;
    // A duplicate is not an error: the current count comes back and nothing changes.
    if (FindBookmark(record))
        return m_nCount;
    if (m_nCount >= kMaxBookmarks) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "No further bookmark can be set: %d bookmarks are the most the bar holds.\n"
                      "Delete a bookmark first.",
                      kMaxBookmarks);
        winui::ShowMessageBox(::GetParent(m_hWnd), text, "Bookmarks", MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    // The record lives on the heap so that the pointer stored in the button's dwData stays valid
    // when records_ grows.
    auto copy = std::make_unique<BookmarkRecord>(record);
    if (copy->szTitle.size() > title_chars)
        copy->szTitle.resize(title_chars);
    if (copy->szName.empty())
        copy->szName = copy->szTitle;
    // The id is the new button's index, since m_nCount is the next free index; OnBookmarkCommand
    // relies on this to map an id back to a record.
    copy->nCommandId = static_cast<int>(kFirstBookmarkCommand) + m_nCount;
    if (copy->top < FileLine(0))
        copy->top = FileLine(0);

    TBBUTTON b{};
    b.iBitmap = m_nImage;
    b.idCommand = copy->nCommandId;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_BUTTON;
    b.dwData = reinterpret_cast<DWORD_PTR>(copy.get());
    // On failure the copy is freed and no mark is set, so button and record never get out of step.
    if (!SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b)))
        return -1;
    if (CTextState* text = host_.TextOfDocument(copy->doc))
        copy->mark = AddLineMark(*text, copy->line);
    records_.push_back(std::move(copy));
    ++m_nCount;

    // The first bookmark shows a hidden bar; otherwise only the frame layout is redone for the
    // larger bar.
    if (m_nCount == 1 && !IsVisible())
        ShowBar(TRUE);
    else
        RecalcFrame();
    UpdateButtonStates();
    return m_nCount;
}

void CBookmarkBar::RemoveAt(int index)
{
    // Deletes the button before erasing the record its dwData points to.
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
    const BookmarkRecord& r = *records_[static_cast<size_t>(index)];
    if (CTextState* text = r.mark ? host_.TextOfDocument(r.doc) : nullptr)
        text->anchors.Remove(r.mark);
    records_.erase(records_.begin() + index);
    --m_nCount;
}

// Gives each button the id kFirstBookmarkCommand plus its index again. With ids 0xB000, 0xB001 and
// 0xB002, removing index 1 moves the last button to index 1 and sets its id to 0xB001.
void CBookmarkBar::Renumber()
{
    for (int i = 0; i < m_nCount; ++i) {
        BookmarkRecord& r = *records_[static_cast<size_t>(i)];
        const int id = static_cast<int>(kFirstBookmarkCommand) + i;
        if (r.nCommandId != id)
            SendMessage(TB_SETCMDID, static_cast<WPARAM>(i), static_cast<LPARAM>(id));
        r.nCommandId = id;
    }
}

void CBookmarkBar::RemoveBookmark(const BookmarkRecord& record)
{
    bool removed = false;
    // Runs backwards so that erasing at i does not shift the records still to be visited.
    for (int i = m_nCount - 1; i >= 0; --i) {
        BookmarkRecord& r = *records_[static_cast<size_t>(i)];
        Follow(r);
        if (r.doc == record.doc && r.line == record.line) {
            RemoveAt(i);
            removed = true;
        }
    }
    if (!removed)
        return;
    BookmarksRemoved();
}

void CBookmarkBar::BookmarksRemoved()
{
    // An index equal to the count is left alone, because GotoNextBookmark wraps it to 0.
    if (m_nNext > m_nCount)
        m_nNext = 0;
    if (m_nCount == 0) {
        ShowBar(FALSE);
        return;
    }
    Renumber();
    RecalcFrame();
    Invalidate();
}

void CBookmarkBar::RemoveBookmarksOf(DocumentId doc)
{
    bool removed = false;
    for (int i = m_nCount - 1; i >= 0; --i)
        if (records_[static_cast<size_t>(i)]->doc == doc) {
            RemoveAt(i);
            removed = true;
        }
    // Without a window the bar is neither hidden nor laid out again; the records are still gone.
    if (!removed || !m_hWnd)
        return;
    BookmarksRemoved();
}

void CBookmarkBar::UpdateButtonStates()
{
    if (!m_hWnd)
        return;
    const DocumentId active = host_.ActiveDocument();
    for (const auto& r : records_)
        CheckButton(static_cast<UINT>(r->nCommandId), active && r->doc == active);
}

int CBookmarkBar::GotoNextBookmark()
{
    if (!m_hWnd || m_nCount == 0)
        return 0;
    // Wraps to the first bookmark after the last, so repeated calls cycle through all of them in
    // bar order.
    if (m_nNext >= m_nCount)
        m_nNext = 0;
    BookmarkRecord* r = records_[static_cast<size_t>(m_nNext)].get();
    Follow(*r);
    // Unlike a button click, a failed jump here leaves the bookmark in place.
    host_.JumpToBookmark(r);
    ++m_nNext;
    return 1;
}

void CBookmarkBar::OnBookmarkCommand(UINT id)
{
    // For example, id 0xB002 gives index 2. Ids outside the bar's range are ignored.
    const int index = static_cast<int>(id) - static_cast<int>(kFirstBookmarkCommand);
    if (index < 0 || index >= m_nCount)
        return;
    BookmarkRecord* r = records_[static_cast<size_t>(index)].get();
    Follow(*r);
    if (host_.JumpToBookmark(r) == -1) {
        // The record may be gone by now if the jump closed its document;
        // remove by value.
        BookmarkRecord gone = *r;
        RemoveBookmark(gone);
    }
}

std::string CBookmarkBar::TipText(int index) const
{
    const BookmarkRecord* r = Record(index);
    if (!r)
        return "";
    Follow(*records_[static_cast<size_t>(index)]);
    std::string tip = r->szName.empty() ? r->szTitle + std::to_string(r->line.Value() + 1) : r->szName;
    if (tip.size() > tip_chars - 1)
        tip.resize(tip_chars - 1);
    return tip;
}

bool CBookmarkBar::OnToolTip(LPARAM lParam)
{
    // Notifications whose id is outside the bar's buttons return false and go on to the tool bar's
    // own handling.
    const int index = winui::ToolTipRequestId(lParam) - static_cast<int>(kFirstBookmarkCommand);
    if (index < 0 || index >= m_nCount)
        return false;
    return winui::AnswerToolTipText(lParam, TipText(index));
}

int CBookmarkBar::ButtonAt(POINT point) const
{
    RECT r;
    // Hit-tests each button's rectangle in client coordinates; -1 when the point is on no button.
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemRect(i, &r) && PtInRect(&r, point))
            return i;
    return -1;
}

void CBookmarkBar::Rename(POINT point)
{
    const int index = ButtonAt(point);
    if (index < 0 || index >= m_nCount)
        return;
    // The dialog is placed at the click, so the client point is turned into screen coordinates.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    CTemplateNameDlg dlg(::GetParent(m_hWnd));
    dlg.m_strTitle = "Name for this Bookmark";
    dlg.m_strName = records_[static_cast<size_t>(index)]->szName;
    dlg.m_nMaxLength = static_cast<int>(title_chars);
    dlg.m_x = screen.x;
    dlg.m_y = screen.y;
    // The command id is kept rather than the record pointer, which may be freed while the modal
    // dialog runs.
    const int id = records_[static_cast<size_t>(index)]->nCommandId;
    if (dlg.DoModal() != IDOK)
        return;
    // The dialog may have run while the bookmark went away.
    for (auto& r : records_)
        if (r->nCommandId == id) {
            std::string name = dlg.m_strName;
            if (name.size() > title_chars)
                name.resize(title_chars);
            r->szName = name;
        }
}

void CBookmarkBar::FreeAll()
{
    records_.clear();
    m_nCount = 0;
    m_nNext = 0;
}

LRESULT CBookmarkBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        FreeAll();
        break;
    case WM_RBUTTONDOWN: {
        // The coordinates are cast to short so that negative positions keep their sign.
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // A right click on a button is taken here and does not reach the tool bar; elsewhere it
        // goes on as usual.
        if (ButtonAt(point) >= 0) {
            Rename(point);
            return 0;
        }
        break;
    }
    case WM_NOTIFY:
        if (OnToolTip(lParam))
            return 0;
        break;
    }
    return winui::CToolBar::WindowProc(message, wParam, lParam);
}

void CBookmarkBar::ShowBar(BOOL show)
{
    CDockSite::ShowBarWhereItStands(this, show);
}

void CBookmarkBar::RecalcFrame() const
{
    CDockSite::RecalcFrameOf(this);
}

// --- persistence ----------------------------------------------------------

std::string CBookmarkBar::PathOf(const BookmarkRecord& r) const
{
    return host_.PathOfDocument(r.doc);
}

std::string CBookmarkBar::ValueOf(const BookmarkRecord& r) const
{
    // Follow only updates the cached line from the mark, so the value written holds the current
    // line.
    Follow(const_cast<BookmarkRecord&>(r));
    return PathOf(r) + " Line:" + std::to_string(r.line.Value()) + "Name:" + r.szName;
}

static void write_values(const winui::CProfile& target, const std::vector<std::string>& values)
{
    // The section is cleared first so the keys stay dense from BMK0, which ReadValues needs
    // because it stops at the first missing key.
    target.DeleteSection(bookmark_section);
    for (size_t i = 0; i < values.size(); ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "BMK%d", static_cast<int>(i));
        target.WriteString(bookmark_section, key, values[i].c_str());
    }
}

void CBookmarkBar::SaveBookmarks(const winui::CProfile& target, const std::vector<std::string>& others) const
{
    std::vector<std::string> values;
    for (const auto& r : records_)
        values.push_back(ValueOf(*r));
    // The bar's own bookmarks come first, then the values passed in.
    values.insert(values.end(), others.begin(), others.end());
    write_values(target, values);
}

static std::string trimmed(const std::string& s)
{
    // Cuts spaces and tabs at both ends; a value of only blanks gives an empty string.
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

void CBookmarkBar::ParseValue(const std::string& value, std::string& path, int& line, std::string& name)
{
    path.clear();
    name.clear();
    line = 0;
    const size_t at = value.find("Line:");
    // A value without "Line:" leaves the path empty, and ValueOfPath then matches no file.
    if (at == std::string::npos)
        return;
    path = trimmed(value.substr(0, at));
    // Skips the five characters of "Line:". Trailing characters of the number, such as a space
    // before "Name:", are ignored by atoi.
    const size_t number = at + 5;
    const size_t named = value.find("Name:", number);
    std::string digits = named == std::string::npos ? value.substr(number) : value.substr(number, named - number);
    line = std::atoi(digits.c_str());
    if (line < 0)
        line = 0;
    if (named != std::string::npos)
        name = value.substr(named + 5);
}

bool CBookmarkBar::ValueOfPath(const std::string& value, const std::string& path)
{
    std::string stored, name;
    int line = 0;
    ParseValue(value, stored, line, name);
    // A stored name may spell the file another way (a short folder name,
    // other capitals): the file is what counts.
    return !stored.empty() && SameFile(stored, path);
}

std::vector<std::string> CBookmarkBar::ReadValues(const winui::CProfile& source)
{
    std::vector<std::string> values;
    for (int i = 0;; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "BMK%d", i);
        // An empty value ends the list, so a gap in the keys hides every later value.
        std::string value = source.GetString(bookmark_section, key, "");
        if (value.empty())
            break;
        values.push_back(value);
    }
    return values;
}

bool CBookmarkBar::OfDocument(const BookmarkRecord& r, COvantaDoc* doc) const
{
    return r.doc == doc->Id();
}

std::vector<std::string> CBookmarkBar::ValuesOf(COvantaDoc* doc) const
{
    std::vector<std::string> values;
    if (!doc)
        return values;
    for (const auto& r : records_)
        if (OfDocument(*r, doc))
            values.push_back(ValueOf(*r));
    return values;
}

void CBookmarkBar::SaveBookmarksOf(const winui::CProfile& target, COvantaDoc* doc) const
{
    // A document without a file has nothing to key its values by, so nothing is written.
    if (!doc || doc->GetPathName().empty())
        return;
    std::vector<std::string> values;
    // Reads the section, drops this file's old values, appends its current ones and writes
    // everything back, so other files' bookmarks survive.
    for (const std::string& value : ReadValues(target))
        if (!ValueOfPath(value, doc->GetPathName()))
            values.push_back(value);
    for (const std::string& value : ValuesOf(doc))
        values.push_back(value);
    write_values(target, values);
}

void CBookmarkBar::AddBookmarksOf(const std::vector<std::string>& values, COvantaDoc* doc)
{
    if (!doc || !m_hWnd)
        return;
    if (doc->GetPathName().empty())
        return;
    for (const std::string& value : values) {
        std::string path, name;
        int line = 0;
        ParseValue(value, path, line, name);
        // Values of other files are skipped, so one list can serve every open document.
        if (!ValueOfPath(value, doc->GetPathName()))
            continue;
        BookmarkRecord r;
        r.doc = doc->Id();
        r.line = FileLine(line);
        // The top is derived as in Follow, one line above and at least 0.
        r.top = FileLine(line > 0 ? line - 1 : 0);
        r.szTitle = TitleOfPath(doc->GetPathName());
        r.szName = name;
        // Stops at the first refusal (a full bar, or no window) so the full-bar message is not
        // shown once for each remaining value.
        if (AddBookmark(r) < 0)
            break;
    }
}

void CBookmarkBar::LoadBookmarks(const winui::CProfile& source, COvantaDoc* doc)
{
    AddBookmarksOf(ReadValues(source), doc);
}

void CBookmarkBar::LoadBookmarks(const char* workspaceFile, COvantaDoc* doc)
{
    if (workspaceFile && *workspaceFile)
        LoadBookmarks(winui::CProfile(workspaceFile), doc);
}
