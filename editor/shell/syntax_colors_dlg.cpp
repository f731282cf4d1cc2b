/*
 * Edits the syntax-coloring templates. Each template has a tab, an owner-drawn list of its
 * keywords with their color values, and a file-associations field. Edits change only the list;
 * RebuildFromList turns the list back into the template's keywords, and StoreList or OnOK write
 * all templates through ini_, keeping each section's "BackColor". Creating or deleting a template
 * writes the profile at once. For that reason OnInitDialog first snapshots the template objects,
 * their contents and the affected profile sections, and Cancel restores them. Tabs carry raw
 * template pointers; keepAlive_ holds the owning shared pointers until the window is destroyed.
 */
#include "editor/shell/syntax_colors_dlg.h"

#include "editor/editctl/color_table.h"
#include "editor/shell/color_select_dlg.h"
#include "editor/shell/template_name_dlg.h"
#include "editor/syntax/settings_sections.h"
#include "winui/gdi.h"
#include "winui/msgbox.h"

#include <algorithm>

namespace {
// The section that lists the templates; when its "number" is 0, OnInitDialog creates no tabs.
const char kListSection[] = "SyntaxTemplates";
const char kCommentText[] = "Comment";
const size_t kMaxTipLength = 80;

// The list shows an empty keyword as "Comment". On rebuild, only these two exact spellings turn
// back into an empty keyword.
bool IsCommentText(const std::string& text) { return text == "Comment" || text == "comment"; }

// Writes one template's section as SaveSyntaxTemplates writes every one.
void SaveTemplateSection(CSyntaxProfile& profile, const CSyntaxTemplate& t)
{
    // The section is emptied first, so "syntaxN" keys left from a longer earlier list do not
    // survive. Keys count down: with 3 keywords, the first is "syntax3" and the last is "syntax1".
    profile.EmptySection(t.name);
    profile.WriteString(t.name, "FileAssoc", t.FileAssoc);
    const int count = static_cast<int>(t.keywords.size());
    profile.WriteInt(t.name, "number", count);
    int key = count;
    for (const SyntaxKeyword& k : t.keywords)
        profile.WriteString(t.name, "syntax" + std::to_string(key--), FormatSyntaxEntry(k));
}

// SaveSyntaxTemplates rewrites each template's section from scratch; the
// section's "BackColor" (the background kept for that syntax) is not part of
// the template record, so it is read before and written back after.
void SaveTemplatesKeepingBackColor(const SyntaxTemplateSet& templates, CSyntaxProfile& profile)
{
    // Only non-empty values are kept, and only for the sections of the templates in the set.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const SyntaxTemplatePtr& t : templates) {
        const std::string back = profile.GetString(t->name, "BackColor", "");
        if (!back.empty())
            kept.emplace_back(t->name, back);
    }
    SaveSyntaxTemplates(templates, profile);
    for (const auto& k : kept)
        profile.WriteString(k.first, "BackColor", k.second);
}

// Profile section names are compared without regard to case.
bool SameSection(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }
} // namespace

// --- CColorListBox ----------------------------------------------------------

const char CColorListBox::kDeletedMark[] = "XXXXX";

// The parent reflects WM_DRAWITEM back to the list box, so the list box draws its own rows.
BEGIN_MESSAGE_MAP(CColorListBox, winui::CListBox)
    ON_MESSAGE(winui::WM_REFLECT_BASE + WM_DRAWITEM, &CColorListBox::OnReflectDrawItem)
END_MESSAGE_MAP()

LRESULT CColorListBox::OnReflectDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
}

// An empty list can send an itemID of -1, which the int cast catches. The row is widened to the
// full client width before it is filled, so the highlight spans the whole list.
void CColorListBox::DrawItem(const DRAWITEMSTRUCT* dis)
{
    if (!dis || static_cast<int>(dis->itemID) < 0)
        return;
    const int item = static_cast<int>(dis->itemID);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    RECT row = dis->rcItem;
    RECT client;
    GetClientRect(&client);
    row.left = client.left;
    row.right = client.right;
    winui::FillSolidRect(dis->hDC, row, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (selected && item != m_nLastHighlighted) {
        // The item highlighted before loses its highlight at once.
        RECT old;
        // LB_GETITEMRECT fails when the old index is no longer in the list, for example after
        // FillList resets it to 0 on an empty list; no repaint is asked for then.
        if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(m_nLastHighlighted), reinterpret_cast<LPARAM>(&old)) !=
            LB_ERR)
            InvalidateRect(&old, TRUE);
        m_nLastHighlighted = item;
    }
    const int32_t value = static_cast<int32_t>(dis->itemData);
    std::string text = GetText(item);
    COLORREF colour;
    // Item data -1 marks an entry deleted in the dialog: it is shown with the "XXXXX" prefix in
    // kDeletedColor until the list is rebuilt.
    if (value == -1) {
        text = kDeletedMark + text;
        colour = kDeletedColor;
    } else {
        // The low 4 bits of the value pick the color, so 0x23 uses entry 3. Without a table the
        // text is drawn black.
        colour = m_pColors ? (*m_pColors)[value & 15] : 0;
    }
    // The transparent mode lets the filled row show through. Both DC settings are restored
    // afterwards.
    const int oldMode = ::SetBkMode(dis->hDC, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dis->hDC, colour);
    RECT textRect = dis->rcItem;
    textRect.left += kTextIndent;
    ::DrawTextA(dis->hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetTextColor(dis->hDC, oldColour);
    ::SetBkMode(dis->hDC, oldMode);
}

// --- CSyntaxColorsDlg -------------------------------------------------------

BEGIN_MESSAGE_MAP(CSyntaxColorsDlg, winui::CDialog)
    ON_BN_CLICKED(IDC_EDIT_ENTRY, &CSyntaxColorsDlg::OnEditEntry)
    ON_BN_CLICKED(IDC_NEW_ENTRY, &CSyntaxColorsDlg::OnNewEntry)
    ON_BN_CLICKED(IDC_DELETE_ENTRY, &CSyntaxColorsDlg::OnDeleteEntry)
    ON_BN_CLICKED(IDC_ENTRY_UP, &CSyntaxColorsDlg::OnEntryUp)
    ON_BN_CLICKED(IDC_ENTRY_DOWN, &CSyntaxColorsDlg::OnEntryDown)
    ON_BN_CLICKED(IDC_NEW_TEMPLATE, &CSyntaxColorsDlg::OnNewTemplate)
    ON_BN_CLICKED(IDC_DELETE_TEMPLATE, &CSyntaxColorsDlg::OnDeleteTemplate)
    ON_NOTIFY(TCN_SELCHANGING, IDC_TEMPLATE_TABS, &CSyntaxColorsDlg::OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TEMPLATE_TABS, &CSyntaxColorsDlg::OnTabChanged)
    ON_WM_SIZE()
    ON_MESSAGE(WM_GETMINMAXINFO, &CSyntaxColorsDlg::OnGetMinMaxInfo)
END_MESSAGE_MAP()

CSyntaxColorsDlg::CSyntaxColorsDlg(SyntaxTemplateSet& templates, ColorTable& colors, const winui::CProfile& profile,
                                   HWND parent)
    : winui::CDialog(IDD_SYNTAX_COLORS, parent), templates_(templates), colors_(colors), profile_(profile),
      ini_(profile)
{
    // The list draws with the same color table the dialog edits.
    m_listEntries.m_pColors = &colors;
    // The tab control and the tips are common controls.
    winui::InitCommonControlClasses();
}

CSyntaxColorsDlg::~CSyntaxColorsDlg()
{
    // The bitmaps are loaded in OnInitDialog; they stay null if loading failed or never ran.
    if (m_bmpDown)
        ::DeleteObject(m_bmpDown);
    if (m_bmpUp)
        ::DeleteObject(m_bmpUp);
}

void CSyntaxColorsDlg::PostNcDestroy()
{
    // Templates deleted in the dialog are freed now; editors that used them
    // see their weak references expire.
    keepAlive_.clear();
    // The snapshot's list also holds shared pointers to the templates, so it must be cleared too
    // before deleted templates are freed.
    savedList_.clear();
}

BOOL CSyntaxColorsDlg::OnInitDialog()
{
    // The snapshot comes before any change, so Cancel can return to this state.
    TakeSnapshot();
    m_bModified = 0;
    SetupToolTips();
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    m_bmpUp = static_cast<HBITMAP>(::LoadImageA(inst, MAKEINTRESOURCEA(IDB_ENTRY_UP), IMAGE_BITMAP, 0, 0, 0));
    m_bmpDown = static_cast<HBITMAP>(::LoadImageA(inst, MAKEINTRESOURCEA(IDB_ENTRY_DOWN), IMAGE_BITMAP, 0, 0, 0));
    SendDlgItemMessage(IDC_ENTRY_UP, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bmpUp));
    SendDlgItemMessage(IDC_ENTRY_DOWN, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bmpDown));
    // The controls are subclassed before the tab control or the list is used below.
    m_listEntries.SubclassDlgItem(IDC_ENTRY_LIST, m_hWnd);
    m_tabTemplates.SubclassDlgItem(IDC_TEMPLATE_TABS, m_hWnd);

    // The layout the resizing keeps.
    RECT client, apply, tab;
    GetClientRect(&client);
    ::GetWindowRect(GetDlgItem(IDOK), &apply);
    ::GetWindowRect(m_tabTemplates, &tab);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&apply), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&tab), 2);
    // These gaps are what OnSize keeps. For example, a client 400 wide with OK at x 320 gives an
    // offset of 80, so at width 500 the buttons go to x 420.
    m_nButtonOffset = client.right - apply.left;
    m_nTabBottomGap = client.bottom - tab.bottom;
    ::GetWindowRect(m_hWnd, &m_rectInitial);
    lastCx_ = client.right;
    lastCy_ = client.bottom;
    // Until this is set, OnSize and OnGetMinMaxInfo do nothing of their own.
    m_bLayoutMeasured = true;

    // Templates with empty names get no tab. Each tab stores its template's raw pointer, and the
    // tab of m_pCurrentTemplate is selected, or else the first tab.
    if (profile_.GetInt(kListSection, "number", 0) != 0) {
        int select = 0;
        for (const SyntaxTemplatePtr& t : templates_) {
            if (t->name.empty())
                continue;
            const int index = m_tabTemplates.GetItemCount();
            m_tabTemplates.InsertItem(index, t->name.c_str(), -1, reinterpret_cast<LPARAM>(t.get()));
            if (t.get() == m_pCurrentTemplate)
                select = index;
        }
        m_tabTemplates.SetCurSel(select);
    }
    // With no tab this is null, which empties the list and the associations field.
    FillList(SelectedTemplate());
    return TRUE;
}

void CSyntaxColorsDlg::SetupToolTips()
{
    if (!m_toolTip.Create(m_hWnd))
        return;
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    for (int id : {IDC_ENTRY_UP, IDC_ENTRY_DOWN, IDC_EDIT_ENTRY, IDC_NEW_ENTRY, IDC_DELETE_ENTRY, IDC_NEW_TEMPLATE,
                   IDC_DELETE_TEMPLATE}) {
        char text[256] = "";
        // Each control's tip comes from the string resource with the control's id. The tip is the
        // text after the first newline; with no newline it is empty, and it is cut to 80
        // characters.
        if (::LoadStringA(inst, static_cast<UINT>(id), text, sizeof text) <= 0)
            continue;
        std::string tip = text;
        const size_t brk = tip.find('\n');
        tip = brk == std::string::npos ? std::string() : tip.substr(brk + 1);
        if (tip.size() > kMaxTipLength)
            tip.resize(kMaxTipLength);
        m_toolTip.AddTool(GetDlgItem(id), tip.c_str());
    }
    ::SetWindowPos(m_toolTip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_toolTip.Activate(TRUE);
}

CSyntaxTemplate* CSyntaxColorsDlg::SelectedTemplate() const
{
    const int sel = m_tabTemplates.GetCurSel();
    if (sel < 0)
        return nullptr;
    // Turns the tab's item data back into the pointer stored in OnInitDialog or OnNewTemplate.
    return reinterpret_cast<CSyntaxTemplate*>(m_tabTemplates.GetItemData(sel));
}

// Finds the owning shared pointer for a tab's raw pointer; gives null when keepAlive_ does not
// hold it.
SyntaxTemplatePtr CSyntaxColorsDlg::Shared(CSyntaxTemplate* tmpl) const
{
    for (const SyntaxTemplatePtr& t : keepAlive_)
        if (t.get() == tmpl)
            return t;
    return nullptr;
}

void CSyntaxColorsDlg::EnableDeleteTemplate()
{
    // The last template can never be deleted.
    EnableDlgItem(IDC_DELETE_TEMPLATE, m_tabTemplates.GetItemCount() > 1);
}

void CSyntaxColorsDlg::FillList(CSyntaxTemplate* tmpl)
{
    m_listEntries.ResetContent();
    // The list is rebuilt, so no entry is highlighted any more.
    m_listEntries.m_nLastHighlighted = 0;
    if (tmpl) {
        // The newest keyword on top.
        for (const SyntaxKeyword& k : tmpl->keywords) {
            // Inserting at index 0 reverses the order: the template's last keyword ends up on top.
            m_listEntries.InsertString(0, k.text.empty() ? kCommentText : k.text.c_str());
            m_listEntries.SetItemData(0, static_cast<LPARAM>(k.value));
        }
        SetDlgItemText(IDC_ASSOCIATIONS, tmpl->FileAssoc.c_str());
    } else {
        SetDlgItemText(IDC_ASSOCIATIONS, "");
    }
    // The list now matches the template, so there are no changes to store.
    m_bModified = 0;
    EnableDeleteTemplate();
}

// Walks the list from bottom to top to undo FillList's reversal: a list showing C, B, A gives the
// keywords A, B, C. Rows marked -1 are dropped. commentValue is reset before the keywords are
// added again.
void CSyntaxColorsDlg::RebuildFromList(CSyntaxTemplate& tmpl)
{
    tmpl.keywords.clear();
    tmpl.FileAssoc = GetDlgItemText(IDC_ASSOCIATIONS);
    tmpl.commentValue = -1;
    for (int i = m_listEntries.GetCount() - 1; i >= 0; --i) {
        const int32_t value = static_cast<int32_t>(m_listEntries.GetItemData(i));
        if (value == -1)
            continue;
        const std::string text = m_listEntries.GetText(i);
        AddSyntaxKeyword(tmpl, IsCommentText(text) ? std::string() : text, value);
    }
}

void CSyntaxColorsDlg::StoreList(CSyntaxTemplate& tmpl)
{
    // The same rebuild as "&Apply": an entry renamed, moved or deleted in the
    // list is stored as the list shows it.
    RebuildFromList(tmpl);
    // The frame background is written after the templates are saved, so the kept "BackColor" does
    // not overwrite it.
    SaveTemplatesKeepingBackColor(templates_, ini_);
    const std::string active = profile_.GetString(kOptionsSection, "ActiveSyntax", "C/C++");
    ini_.WriteInt(active, "BackColor", static_cast<int>(m_clrFrameBackground));
}

void CSyntaxColorsDlg::OnOK()
{
    // Only the selected template is rebuilt here. Other tabs were stored when they were left, if
    // the user agreed then.
    if (CSyntaxTemplate* t = SelectedTemplate()) {
        RebuildFromList(*t);
        SaveTemplatesKeepingBackColor(templates_, ini_);
    }
    EndDialog(IDOK);
}

void CSyntaxColorsDlg::OnCancel()
{
    // The profile and the template objects are restored before the dialog ends.
    Rollback();
    EndDialog(IDCANCEL);
}

void CSyntaxColorsDlg::OnEditEntry()
{
    if (m_listEntries.GetCount() == 0)
        return;
    // With nothing selected, the first entry is the one edited.
    int sel = m_listEntries.GetCurSel();
    if (sel < 0) {
        sel = 0;
        m_listEntries.SetCurSel(0);
    }
    const int32_t value = static_cast<int32_t>(m_listEntries.GetItemData(sel));
    CColorSelectDlg dlg(colors_, m_clrEditorBackground, m_hWnd);
    dlg.m_strKeyword = m_listEntries.GetText(sel);
    dlg.m_nValue = value;
    dlg.SetFlagsFromValue(value);
    if (dlg.DoModal() != IDOK)
        return;
    // A background chosen in the color dialog is kept for the later entries edited in this dialog.
    if (dlg.m_clrBackground != m_clrEditorBackground) {
        m_clrEditorBackground = dlg.m_clrBackground;
        m_bEditorBackgroundChanged = true;
    }
    const int32_t newValue = dlg.ApplyFlags(dlg.m_nValue);
    // The row is deleted and inserted again at the same index so it shows the edited text; then
    // the selection is cleared.
    m_listEntries.DeleteString(sel);
    m_listEntries.InsertString(sel, dlg.m_strKeyword.c_str());
    m_listEntries.SetItemData(sel, static_cast<LPARAM>(newValue));
    m_listEntries.SetCurSel(-1);
    m_bModified = 1;
}

void CSyntaxColorsDlg::OnNewEntry()
{
    CColorSelectDlg dlg(colors_, m_clrEditorBackground, m_hWnd);
    // A placeholder keyword that the user is expected to overwrite.
    dlg.m_strKeyword = "XXXXXXXXX";
    dlg.m_nValue = 0;
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.m_clrBackground != m_clrEditorBackground) {
        m_clrEditorBackground = dlg.m_clrBackground;
        m_bEditorBackgroundChanged = true;
    }
    const int32_t value = dlg.ApplyFlags(dlg.m_nValue);
    m_bModified = 1;
    const std::string& text = dlg.m_strKeyword;
    // An entry with exactly the same text only gets the new value, so no duplicate appears.
    for (int i = 0; i < m_listEntries.GetCount(); ++i) {
        if (m_listEntries.GetText(i) == text) {
            m_listEntries.SetItemData(i, static_cast<LPARAM>(value));
            m_listEntries.Invalidate();
            return;
        }
    }
    int index;
    // FindString looks for an entry beginning with the text, ignoring case. If none matches, the
    // text is added with AddString; otherwise it is inserted at the top.
    if (m_listEntries.FindString(-1, text.c_str()) == LB_ERR)
        index = m_listEntries.AddString(text.c_str());
    else
        index = m_listEntries.InsertString(0, text.c_str());
    m_listEntries.SetItemData(index, static_cast<LPARAM>(value));
}

void CSyntaxColorsDlg::OnDeleteEntry()
{
    // Set even when nothing is selected.
    m_bModified = 1;
    const int sel = m_listEntries.GetCurSel();
    if (sel < 0)
        return;
    // The entry stays in the list, marked -1; DrawItem shows it as deleted and RebuildFromList
    // leaves it out.
    m_listEntries.SetItemData(sel, -1);
    m_listEntries.SetCurSel(-1);
    m_listEntries.Invalidate();
}

void CSyntaxColorsDlg::MoveEntry(int step)
{
    const int sel = m_listEntries.GetCurSel();
    const int other = sel + step;
    // A move that would leave the list does nothing; for example, step -1 on the first row.
    if (sel < 0 || other < 0 || other >= m_listEntries.GetCount())
        return;
    const std::string text = m_listEntries.GetText(sel);
    const LPARAM data = m_listEntries.GetItemData(sel);
    // The row is moved by deleting it and inserting it again at the target index, with its item
    // data carried over.
    m_listEntries.DeleteString(sel);
    m_listEntries.InsertString(other, text.c_str());
    m_listEntries.SetItemData(other, data);
    m_listEntries.SetCurSel(other);
    m_bModified = 1;
}

void CSyntaxColorsDlg::OnNewTemplate()
{
    CSyntaxTemplateDlg dlg(profile_, m_hWnd);
    dlg.m_strName = "new";
    // The new name is checked against the templates and the profile.
    dlg.m_checkName = [this](const std::string& name) { return CheckSyntaxTemplateName(templates_, name, ini_); };
    if (dlg.DoModal() != IDOK)
        return;
    auto tmpl = std::make_shared<CSyntaxTemplate>();
    tmpl->name = dlg.m_strName;
    tmpl->keywords.reserve(10);
    templates_.push_back(tmpl);
    // Kept alive for the tab's raw pointer, and recorded in createdNames_ so Cancel can delete its
    // section.
    keepAlive_.push_back(tmpl);
    createdNames_.push_back(tmpl->name);
    m_tabTemplates.InsertItem(m_tabTemplates.GetItemCount(), tmpl->name.c_str(), -1,
                              reinterpret_cast<LPARAM>(tmpl.get()));

    const std::string& from = dlg.m_strCopyFrom;
    // "leer" and "empty" mean starting with no copy.
    if (!from.empty() && from != "leer" && from != "empty") {
        // The search starts from the new template itself, so a name that matches none copies
        // nothing.
        SyntaxTemplatePtr source = templates_.back();
        for (const SyntaxTemplatePtr& t : templates_) {
            if (t->name == from) {
                source = t;
                break;
            }
        }
        if (source != tmpl) {
            tmpl->commentValue = source->commentValue;
            tmpl->FileAssoc = source->FileAssoc;
            tmpl->keywords = source->keywords;
        }
        // The default, if the source section has none, is the decimal text of 0xFFFFFF.
        const std::string back = ini_.GetString(source->name, "BackColor", std::to_string(0xFFFFFF));
        SaveTemplateSection(ini_, *tmpl);
        ini_.WriteString(tmpl->name, "BackColor", back);
    } else {
        tmpl->commentValue = -1;
        tmpl->FileAssoc = "*.*";
        SaveTemplateSection(ini_, *tmpl);
    }
    // The new template reaches the profile at once, with its section and the list.
    SaveSyntaxTemplateList(templates_, ini_);
    EnableDeleteTemplate();
}

void CSyntaxColorsDlg::OnDeleteTemplate()
{
    if (m_tabTemplates.GetItemCount() <= 1)
        return;
    if (winui::ShowMessageBox(m_hWnd, "Really delete this template?", "Delete template", MB_YESNO) != IDYES)
        return;
    m_listEntries.ResetContent();
    const int sel = m_tabTemplates.GetCurSel();
    // The template's raw pointer stays valid after DeleteSyntaxTemplate, because keepAlive_ still
    // holds it until PostNcDestroy.
    CSyntaxTemplate* tmpl = SelectedTemplate();
    if (!tmpl)
        return;
    ini_.EmptySection(tmpl->name);
    m_tabTemplates.DeleteItem(sel);
    DeleteSyntaxTemplate(templates_, Shared(tmpl));
    if (m_pCurrentTemplate == tmpl)
        m_pCurrentTemplate = nullptr;
    // The list section is emptied before it is rewritten, so no entry for the deleted name is left
    // behind.
    ini_.EmptySection(kListSection);
    SaveSyntaxTemplateList(templates_, ini_);
    m_tabTemplates.SetCurSel(0);
    FillList(SelectedTemplate());
}

void CSyntaxColorsDlg::OnTabChanging(NMHDR*, LRESULT* result)
{
    *result = FALSE; // the change is never refused
    CSyntaxTemplate* old = SelectedTemplate();
    if (!old)
        return;
    // The user is asked only when the list changed or the association text differs from the
    // template's. Answering No loses those edits, because FillList then replaces the list for the
    // new tab.
    if (!m_bModified && GetDlgItemText(IDC_ASSOCIATIONS) == old->FileAssoc)
        return;
    if (winui::ShowMessageBox(m_hWnd, "Store the settings for syntax coloring?", "Syntax colors",
                              MB_YESNO | MB_ICONQUESTION) == IDYES)
        StoreList(*old);
}

void CSyntaxColorsDlg::OnTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Shows the newly selected template and clears the modified flag.
    FillList(SelectedTemplate());
}

void CSyntaxColorsDlg::OnSize(UINT, int cx, int cy)
{
    // The size is 0 when the dialog is minimized, and nothing is laid out before OnInitDialog has
    // measured it.
    if (!m_bLayoutMeasured || cx == 0 || cy == 0)
        return;
    // Changes since the last call; for example, a width going from 400 to 450 gives dx 50.
    const int dx = cx - lastCx_;
    const int dy = cy - lastCy_;
    lastCx_ = cx;
    lastCy_ = cy;
    auto place = [this](int id) {
        RECT r;
        HWND w = GetDlgItem(id);
        ::GetWindowRect(w, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    // These buttons stay at a fixed distance from the right edge.
    for (int id : {IDOK, IDC_NEW_ENTRY, IDC_EDIT_ENTRY, IDC_DELETE_ENTRY, IDCANCEL, IDC_NEW_TEMPLATE,
                   IDC_DELETE_TEMPLATE}) {
        RECT r = place(id);
        ::SetWindowPos(GetDlgItem(id), nullptr, cx - m_nButtonOffset, r.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
    }
    // The arrow buttons move sideways with the width only.
    for (int id : {IDC_ENTRY_UP, IDC_ENTRY_DOWN}) {
        RECT r = place(id);
        ::SetWindowPos(GetDlgItem(id), nullptr, r.left + dx, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    {
        // The associations field follows both edges, while its label moves only down.
        RECT r = place(IDC_ASSOCIATIONS);
        ::SetWindowPos(GetDlgItem(IDC_ASSOCIATIONS), nullptr, r.left + dx, r.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
        r = place(IDC_ASSOC_LABEL);
        ::SetWindowPos(GetDlgItem(IDC_ASSOC_LABEL), nullptr, r.left, r.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
    }
    // The tab control and the list grow by the change in size.
    for (int id : {IDC_TEMPLATE_TABS, IDC_ENTRY_LIST}) {
        RECT r = place(id);
        ::SetWindowPos(GetDlgItem(id), nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy,
                       SWP_NOMOVE | SWP_NOZORDER);
    }
    ::InvalidateRect(GetDlgItem(IDC_ENTRY_UP), nullptr, TRUE);
    ::InvalidateRect(GetDlgItem(IDC_ENTRY_DOWN), nullptr, TRUE);
    Invalidate();
}

// The dialog cannot be made smaller than its size at opening.
LRESULT CSyntaxColorsDlg::OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam)
{
    if (m_bLayoutMeasured) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = m_rectInitial.right - m_rectInitial.left;
        info->ptMinTrackSize.y = m_rectInitial.bottom - m_rectInitial.top;
        return 0;
    }
    return DefWindowProc(WM_GETMINMAXINFO, wParam, lParam);
}

// --- Cancel -----------------------------------------------------------------

void CSyntaxColorsDlg::TakeSnapshot()
{
    // savedList_ keeps the same objects, while savedContents_ holds copies of their values, in the
    // same order.
    savedList_ = templates_;
    keepAlive_ = templates_;
    savedContents_.clear();
    for (const SyntaxTemplatePtr& t : templates_)
        savedContents_.push_back(*t);
    // The sections saved are the list section, the active syntax's section and each template's
    // section. Duplicates, compared without regard to case, and empty names are skipped.
    std::vector<std::string> names{kListSection, profile_.GetString(kOptionsSection, "ActiveSyntax", "C/C++")};
    for (const SyntaxTemplatePtr& t : templates_)
        names.push_back(t->name);
    savedSections_.clear();
    for (const std::string& name : names) {
        bool known = false;
        for (const SavedSection& s : savedSections_)
            known = known || SameSection(s.name, name);
        if (known || name.empty())
            continue;
        // The snapshot records whether each section exists and all of its keys.
        savedSections_.push_back(SavedSection{name, ini_.HasSection(name), profile_.GetSection(name.c_str())});
    }
    createdNames_.clear();
}

void CSyntaxColorsDlg::Rollback()
{
    // Sections created by new templates are deleted, unless a section of that name was in the
    // snapshot.
    for (const std::string& name : createdNames_) {
        bool original = false;
        for (const SavedSection& s : savedSections_)
            original = original || SameSection(s.name, name);
        if (!original)
            profile_.DeleteSection(name.c_str());
    }
    // Each saved section is cleared, and its keys are written back only if it existed before.
    for (const SavedSection& s : savedSections_) {
        profile_.DeleteSection(s.name.c_str());
        if (s.existed)
            for (const auto& kv : s.keys)
                profile_.WriteString(s.name.c_str(), kv.first.c_str(), kv.second.c_str());
    }
    // The original objects get their old values back, so any editor still holding them sees them
    // again.
    for (size_t i = 0; i < savedList_.size(); ++i)
        *savedList_[i] = savedContents_[i];
    // The set goes back to its original list, which drops the new templates and brings back the
    // deleted ones.
    templates_.assign(savedList_.begin(), savedList_.end());
    createdNames_.clear();
}
