// The syntax colour dialogs run modally and driven as a user would drive
// them: each shown dialog is handed to the next step of a script, which
// fills controls, clicks buttons (opening the nested dialogs, which take the
// following steps) and names the button that closes it.
#include "editor/editctl/color_table.h"
#include "editor/shell/color_select_dlg.h"
#include "editor/shell/ini_syntax_profile.h"
#include "editor/shell/syntax_colors_dlg.h"
#include "editor/shell/template_name_dlg.h"
#include "editor/syntax/syntax_template.h"
#include "testing/kit/test_kit.h"
#include "winui/commdlg.h"
#include "winui/dialog_script.h"
#include "winui/msgbox.h"
#include "winui/picture.h"

#include "editor/shell/tests/dialog_steps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace dialog_steps;

// The steps of a test, one per dialog shown (nested dialogs included), in
// the order the dialogs come up.
class DialogSteps {
public:
    using Step = std::function<int(HWND dialog, UINT templateId)>;
    // Installs a dialog hook that every modal dialog shown while this object lives goes through.
    // It records the dialog's template id in seen, then hands the dialog to the front step. With
    // no step left the dialog gets IDCANCEL, so a script with too few steps closes the extra
    // dialogs instead of leaving them open.
    DialogSteps()
    {
        winui::SetDialogHook([this](const winui::DialogCall& call) {
            seen.push_back(call.templateId);
            if (steps_.empty())
                return IDCANCEL;
            // The step is taken off the queue before it runs. A step that clicks a button opening
            // a nested dialog re-enters this hook, and that nested dialog must get the following
            // step, not this one again.
            Step step = std::move(steps_.front());
            steps_.pop_front();
            return step(call.dialog, call.templateId);
        });
    }
    // Removes the hook, because the queued lambdas capture the test's locals by reference and must
    // not drive dialogs shown after this object is gone.
    ~DialogSteps() { winui::SetDialogHook(nullptr); }
    // Steps run first in, first out, so Then must be called in the order the dialogs come up, with
    // each nested dialog placed after the step whose click opens it.
    void Then(Step step) { steps_.push_back(std::move(step)); }
    // Steps not yet taken. A test can check for 0 to prove that every scripted dialog really
    // appeared.
    size_t Left() const { return steps_.size(); }
    // Template id of each dialog shown, in order, including dialogs closed with IDCANCEL for want
    // of a step.
    std::vector<UINT> seen;

private:
    std::deque<Step> steps_;
};

HWND List(HWND dlg) { return GetDlgItem(dlg, IDC_ENTRY_LIST); }

// Reads every row of the entry list, top row first, so the vector's order is the order the user
// sees.
std::vector<std::string> ListTexts(HWND dlg)
{
    std::vector<std::string> out;
    const int n = static_cast<int>(SendMessageA(List(dlg), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[512] = "";
        SendMessageA(List(dlg), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The 32-bit value stored with a row. For a live entry it is the keyword's value; for a row marked
// deleted the tests expect -1.
int32_t ItemData(HWND dlg, int index)
{
    return static_cast<int32_t>(SendMessageA(List(dlg), LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// LB_SETCURSEL changes the selection without notifying the dialog, so the buttons clicked
// afterwards act on whatever selection they read at click time.
void SelectItem(HWND dlg, int index) { SendMessageA(List(dlg), LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

// A click on a tab, as the mouse gives it: the tab control asks before and
// tells after the change.
void ClickTab(HWND dlg, int index)
{
    // Sends the press and release to the tab control itself rather than using TCM_SETCURSEL, which
    // notifies no one. The dialog's "store?" question only comes up through the control's own
    // notifications.
    HWND tab = GetDlgItem(dlg, IDC_TEMPLATE_TABS);
    RECT r;
    SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    // Centre of the tab's rectangle in the tab control's client coordinates. For example, left 2,
    // right 62, top 2, bottom 22 gives the point (32, 12).
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tab, WM_LBUTTONUP, 0, at);
}

int CurrentTab(HWND dlg)
{
    return static_cast<int>(SendDlgItemMessageA(dlg, IDC_TEMPLATE_TABS, TCM_GETCURSEL, 0, 0));
}

int TabCount(HWND dlg)
{
    return static_cast<int>(SendDlgItemMessageA(dlg, IDC_TEMPLATE_TABS, TCM_GETITEMCOUNT, 0, 0));
}

// Pairs in stored order, which is the reverse of the list: keywords added a, b, c are stored a, b,
// c but shown c, b, a.
std::vector<std::pair<std::string, int32_t>> Keywords(const CSyntaxTemplate& t)
{
    std::vector<std::pair<std::string, int32_t>> out;
    for (const SyntaxKeyword& k : t.keywords)
        out.emplace_back(k.text, k.value);
    return out;
}

using Words = std::vector<std::pair<std::string, int32_t>>;

// Every section of a profile with its keys, for comparing whole profiles.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> WholeProfile(const winui::CProfile& p)
{
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> out;
    for (const std::string& s : p.GetSectionNames()) {
        auto keys = p.GetSection(s.c_str());
        // Sections without keys are left out, so a section emptied during a test compares equal to
        // one that was never written.
        if (!keys.empty())
            out[s] = keys;
    }
    return out;
}

// Each test gets its own profile file, the default colour table, and two templates, "C/C++" with
// three keywords at index 0 and "asm" with one at index 1. Both are saved to the profile first, so
// Reload and the Cancel checks start from a stored state.
class SyntaxDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test name keeps the tests' profile files apart.
        const std::string dir = test_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        profile.SetPath(host_path(dir + "/ovanta.ini"));
        // Copies the whole default table, so each test that changes colours starts from the same
        // entries.
        std::memcpy(colors.entries, kDefaultColorTable, sizeof colors.entries);
        c = Add("C/C++", "*.c *.h", {{"a", 1}, {"b", 2}, {"c", 0x1000003}});
        asmT = Add("asm", "*.a51", {{"mov", 5}});
        CIniSyntaxProfile ini(profile);
        // The templates are written before the list naming them; the list section is
        // "SyntaxTemplates" with the keys number and templateN that later tests read back.
        SaveSyntaxTemplates(templates, ini);
        SaveSyntaxTemplateList(templates, ini);
    }

    // Appends to templates, so the order of the Add calls fixes the tab order and the indexes the
    // tests use.
    SyntaxTemplatePtr Add(const std::string& name, const std::string& assoc, const Words& words)
    {
        auto t = std::make_shared<CSyntaxTemplate>();
        t->name = name;
        t->FileAssoc = assoc;
        for (const auto& w : words)
            AddSyntaxKeyword(*t, w.first, w.second);
        templates.push_back(t);
        return t;
    }

    // The templates as the next start of the program reads them.
    std::vector<SyntaxTemplatePtr> Reload()
    {
        // Reads into a fresh set from the profile file alone, so a test sees what was actually
        // written and not the objects in memory.
        SyntaxTemplateSet loaded;
        CIniSyntaxProfile ini(profile);
        LoadSyntaxTemplates(loaded, ini);
        return loaded;
    }

    // Builds the dialog over the fixture's templates, colours and profile. The current template
    // picks the tab it opens on and defaults to "C/C++". The dialog is kept in dlg after DoModal
    // returns, so a test can decide when it is destroyed.
    INT_PTR Run(CSyntaxTemplate* current = nullptr)
    {
        dlg = std::make_unique<CSyntaxColorsDlg>(templates, colors, profile);
        dlg->m_pCurrentTemplate = current ? current : c.get();
        return dlg->DoModal();
    }

    // The program's colours and templates the dialogs edit.
    ColorTable colors;
    SyntaxTemplateSet templates;
    winui::CProfile profile;
    SyntaxTemplatePtr c, asmT;
    std::unique_ptr<CSyntaxColorsDlg> dlg;
};

TEST_F(SyntaxDialogs, ListsTheKeywordsNewestFirstAndApplyWithoutChangeStoresThemAgain)
{
    DialogSteps steps;
    std::vector<std::string> shown;
    std::vector<int32_t> data;
    std::string assoc;
    int tab = -1;
    steps.Then([&](HWND d, UINT) {
        shown = ListTexts(d);
        for (int i = 0; i < 3; ++i)
            data.push_back(ItemData(d, i));
        assoc = Text(d, IDC_ASSOCIATIONS);
        tab = CurrentTab(d);
        return IDOK;
    });
    const Words before = Keywords(*c);
    // IDOK is Apply, here pressed with nothing changed.
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(data, (std::vector<int32_t>{0x1000003, 2, 1}));
    EXPECT_EQ(assoc, "*.c *.h");
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(Keywords(*c), before);
    // loaded[0] is "C/C++" because the list section keeps the saved order.
    auto loaded = Reload();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(Keywords(*loaded[0]), before);
}

TEST_F(SyntaxDialogs, OpensOnTheTabOfTheCurrentTemplateWithToolTipsAndTheCommentEntry)
{
    // An entry with empty text, added last to "asm", so the newest and shown on top. The list
    // names it "Comment".
    AddSyntaxKeyword(*asmT, "", 4);
    DialogSteps steps;
    std::vector<std::string> shown;
    std::map<int, std::string> tips;
    bool deleteEnabled = false;
    steps.Then([&](HWND d, UINT) {
        shown = ListTexts(d);
        for (int id : {IDC_ENTRY_UP, IDC_ENTRY_DOWN, IDC_EDIT_ENTRY, IDC_NEW_ENTRY, IDC_DELETE_ENTRY,
                       IDC_NEW_TEMPLATE, IDC_DELETE_TEMPLATE})
            tips[id] = dlg->m_toolTip.GetText(GetDlgItem(d, id));
        deleteEnabled = IsWindowEnabled(GetDlgItem(d, IDC_DELETE_TEMPLATE)) != FALSE;
        return IDOK;
    });
    // Starting on "asm" must select its tab and show its entries, not those of the first template.
    EXPECT_EQ(Run(asmT.get()), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"Comment", "mov"}));
    // With two templates, deleting one is allowed.
    EXPECT_TRUE(deleteEnabled);
    EXPECT_EQ(tips[IDC_ENTRY_UP], "Moves the entry one line up");
    EXPECT_EQ(tips[IDC_ENTRY_DOWN], "Moves the entry one line down");
    EXPECT_EQ(tips[IDC_EDIT_ENTRY], "Changes the settings for this Keyword");
    EXPECT_EQ(tips[IDC_NEW_ENTRY], "new keyword entry");
    EXPECT_EQ(tips[IDC_DELETE_ENTRY], "Delete this keyword");
    EXPECT_EQ(tips[IDC_NEW_TEMPLATE], "Creats a new syntax template");
    EXPECT_EQ(tips[IDC_DELETE_TEMPLATE], "Delete the current template");
    // Apply keeps the comment entry as the comment value.
    EXPECT_EQ(asmT->commentValue, 4);
    EXPECT_EQ(Keywords(*asmT), (Words{{"mov", 5}, {"", 4}}));
}

TEST_F(SyntaxDialogs, ADeletedEntryIsDrawnCrossedOutInLightGreyUntilApplyDropsIt)
{
    DialogSteps steps;
    std::vector<std::string> shown;
    int32_t data = 0;
    int inkRight = -1, ink = 0, darkInk = 0, greyInk = 0;
    int markWidth = 0;
    steps.Then([&](HWND d, UINT) {
        SelectItem(d, 1); // "b"
        Click(d, IDC_DELETE_ENTRY);
        shown = ListTexts(d);
        // The deleted row keeps its text in the list; only its data becomes -1 until Apply.
        data = ItemData(d, 1);
        HWND list = List(d);
        // Forces the paint to happen now so the capture sees the deleted drawing rather than a
        // stale image.
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        winui::CWindowPicture pic;
        // If capture fails, the step ends without measuring; ink stays 0 and the check that ink is
        // above 20 then fails the test.
        if (!pic.Capture(list))
            return IDOK;
        // The picture is kept under TEST_TMP_DIR for a look by eye when the pixel checks fail.
        pic.SaveBmp(std::string(TEST_TMP_DIR) + "/deleted_entry.bmp");
        RECT item;
        SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        const COLORREF paper = GetSysColor(COLOR_WINDOW);
        // The ink of the deleted entry's row: light grey only, and it
        // reaches beyond the "XXXXX" mark to the entry's own text.
        for (int y = item.top; y < item.bottom; ++y)
            for (int x = 0; x < pic.Width(); ++x) {
                const COLORREF px = pic.Pixel(x, y);
                if (px == paper)
                    continue;
                ++ink;
                inkRight = std::max(inkRight, x);
                // Exact light grey, counted to prove the row uses that colour.
                if (px == RGB(0xE0, 0xE0, 0xE0))
                    ++greyInk;
                // A pixel counts as dark if any channel is below 0xC0. Black text (0, 0, 0)
                // counts, while edge pixels blending the grey into a light paper stay above the
                // threshold. darkInk == 0 therefore means nothing in the row is drawn in ordinary
                // text colour.
                if (GetRValue(px) < 0xC0 || GetGValue(px) < 0xC0 || GetBValue(px) < 0xC0)
                    ++darkInk;
            }
        HDC dc = GetDC(list);
        // Measures with the list's own font so the width matches what the list draws. The old font
        // is put back before the DC is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
        SIZE size;
        GetTextExtentPoint32A(dc, "XXXXX", 5, &size);
        markWidth = size.cx;
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        return IDOK;
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(data, -1);
    EXPECT_GT(ink, 20);
    EXPECT_GT(greyInk, 0);
    EXPECT_EQ(darkInk, 0);
    // Ink further right than the indent plus the width of "XXXXX" shows the entry's text is drawn
    // after the mark, not replaced by it.
    EXPECT_GT(inkRight, CColorListBox::kTextIndent + markWidth);
    // Apply removes "b" from the template and the profile alike.
    EXPECT_EQ(Keywords(*c), (Words{{"a", 1}, {"c", 0x1000003}}));
    EXPECT_EQ(Keywords(*Reload()[0]), (Words{{"a", 1}, {"c", 0x1000003}}));
}

TEST_F(SyntaxDialogs, EditingABetweenStringsEntryShowsTheOtherOptionsOffAndKeepsOnlyThatBit)
{
    // Between strings combined with two other options, to see which one the edit dialog keeps.
    const int32_t between = static_cast<int32_t>(SYNTAX_BETWEEN_STRINGS | SYNTAX_WHOLE_WORD | SYNTAX_TO_LINE_END);
    // 6 sits in the low byte, the part the tests compare as the colour index.
    AddSyntaxKeyword(*c, "\";\"", between | 6);
    DialogSteps steps;
    std::map<int, UINT> checks;
    std::string keyword;
    std::vector<int32_t> values;
    steps.Then([&](HWND d, UINT) {
        SelectItem(d, 0); // the new entry is on top
        Click(d, IDC_EDIT_ENTRY);
        values.push_back(ItemData(d, 0));
        // Again, now checking "whole word": between strings goes off.
        SelectItem(d, 0);
        Click(d, IDC_EDIT_ENTRY);
        values.push_back(ItemData(d, 0));
        return IDOK;
    });
    steps.Then([&](HWND e, UINT id) {
        // Editing opens the colour select dialog, not a separate keyword dialog.
        EXPECT_EQ(id, static_cast<UINT>(IDD_COLOR_SELECT));
        for (int c : {IDC_BETWEEN_STRINGS, IDC_TO_LINE_END, IDC_WHOLE_WORD, IDC_CASE_SENSITIVE, IDC_TO_WORD_END})
            checks[c] = IsDlgButtonChecked(e, c);
        keyword = Text(e, IDC_KEYWORD);
        return IDC_COLOR_OK;
    });
    steps.Then([&](HWND e, UINT) {
        // Checking whole word clears between strings at once, while the dialog is still open.
        winui::DialogAnswer().Check(IDC_WHOLE_WORD, BST_CHECKED).ApplyTo(e);
        EXPECT_EQ(IsDlgButtonChecked(e, IDC_BETWEEN_STRINGS), static_cast<UINT>(BST_UNCHECKED));
        return IDC_COLOR_OK;
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(keyword, "\";\"");
    // Only between strings shows as checked, although the value also held whole word and to line
    // end.
    EXPECT_EQ(checks[IDC_BETWEEN_STRINGS], static_cast<UINT>(BST_CHECKED));
    for (int c : {IDC_TO_LINE_END, IDC_WHOLE_WORD, IDC_CASE_SENSITIVE, IDC_TO_WORD_END})
        EXPECT_EQ(checks[c], static_cast<UINT>(BST_UNCHECKED)) << c;
    ASSERT_EQ(values.size(), 2u);
    // "case sensitive" off is the ignore-case bit.
    EXPECT_EQ(values[0], static_cast<int32_t>(6 | SYNTAX_BETWEEN_STRINGS | SYNTAX_IGNORE_CASE));
    EXPECT_EQ(values[1], static_cast<int32_t>(6 | SYNTAX_WHOLE_WORD | SYNTAX_IGNORE_CASE));
    // The edited entry stays last in stored order, being the newest and shown on top.
    EXPECT_EQ(c->keywords.back().value, values[1]);
}

TEST_F(SyntaxDialogs, EditingAnEntryReplacesItInPlaceAndABadKeywordIsRefused)
{
    DialogSteps steps;
    // Records every message box shown and answers it, so the refusal can be checked by its text.
    winui::ScriptedMessageBoxes boxes;
    std::vector<std::string> shown;
    int rounds = 0;
    steps.Then([&](HWND d, UINT) {
        SelectItem(d, 1); // "b"
        Click(d, IDC_EDIT_ENTRY);
        shown = ListTexts(d);
        return IDOK;
    });
    // The first round types a keyword the dialog refuses. After the message box, the next step
    // drives the edit dialog again, which is why rounds ends at 2.
    steps.Then([&](HWND e, UINT) {
        ++rounds;
        // A LF-free text holding backslash n would read back as a line break.
        SetDlgItemTextA(e, IDC_KEYWORD, "x\\ny");
        return IDC_COLOR_OK;
    });
    steps.Then([&](HWND e, UINT) {
        ++rounds;
        SetDlgItemTextA(e, IDC_KEYWORD, "beta");
        // The colour index typed into the dialog, later found in the value's low byte.
        SetDlgItemTextA(e, IDC_TEXT_INDEX, "7");
        return IDC_COLOR_OK;
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(rounds, 2);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("backslash"), std::string::npos);
    // The edited row stays at index 1, between "c" and "a".
    EXPECT_EQ(shown, (std::vector<std::string>{"c", "beta", "a"}));
    // The entry's colour index is the one typed; "b" is gone, not kept beside it.
    ASSERT_EQ(c->keywords.size(), 3u);
    EXPECT_EQ(c->keywords[1].text, "beta");
    EXPECT_EQ(c->keywords[1].value & 0xFF, 7);
}

TEST_F(SyntaxDialogs, NewEntryUpdatesAnExactMatchAppendsANewWordAndPutsAPrefixMatchOnTop)
{
    DialogSteps steps;
    std::vector<std::string> shown;
    std::vector<int32_t> data;
    std::string offered;
    steps.Then([&](HWND d, UINT) {
        // Each click opens the colour select dialog, taken in turn by the next three steps.
        for (int i = 0; i < 3; ++i)
            Click(d, IDC_NEW_ENTRY);
        shown = ListTexts(d);
        for (int i = 0; i < static_cast<int>(shown.size()); ++i)
            data.push_back(ItemData(d, i));
        return IDOK;
    });
    steps.Then([&](HWND e, UINT) {
        offered = Text(e, IDC_KEYWORD);
        // Exactly "b": the existing "b" is updated and its whole value replaced, going from 2 to
        // 9.
        SetDlgItemTextA(e, IDC_KEYWORD, "b");
        SetDlgItemTextA(e, IDC_TEXT_INDEX, "9");
        return IDC_COLOR_OK;
    });
    steps.Then([&](HWND e, UINT) {
        // A word no entry matches is added at the bottom of the list, which is the front of stored
        // order.
        SetDlgItemTextA(e, IDC_KEYWORD, "zz");
        return IDC_COLOR_OK;
    });
    steps.Then([&](HWND e, UINT) {
        SetDlgItemTextA(e, IDC_KEYWORD, "A"); // "a" starts with it, ignoring case
        return IDC_COLOR_OK;
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(offered, "XXXXXXXXX");
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "c", "b", "a", "zz"}));
    // Row 2 is "b"; its value is just the index 9, with no ignore-case bit.
    EXPECT_EQ(data[2], 9);
    // The new entries are case sensitive unless the box is cleared.
    EXPECT_EQ(data[4], 0);
    // Stored order is the list reversed, so "zz", at the bottom of the list, comes first.
    EXPECT_EQ(Keywords(*c), (Words{{"zz", 0}, {"a", 1}, {"b", 9}, {"c", 0x1000003}, {"A", 0}}));
}

TEST_F(SyntaxDialogs, UpAndDownMoveTheSelectedEntryAndApplyStoresTheNewOrder)
{
    DialogSteps steps;
    std::vector<std::string> afterDown, afterUp;
    int sel = -1;
    steps.Then([&](HWND d, UINT) {
        SelectItem(d, 0); // "c"
        // "c" moves from row 0 to row 1 and the selection follows it, so the next click moves it
        // again.
        Click(d, IDC_ENTRY_DOWN);
        afterDown = ListTexts(d);
        sel = static_cast<int>(SendMessageA(List(d), LB_GETCURSEL, 0, 0));
        Click(d, IDC_ENTRY_DOWN);
        Click(d, IDC_ENTRY_DOWN); // the last one stays
        SelectItem(d, 0);
        Click(d, IDC_ENTRY_UP); // the first one stays
        afterUp = ListTexts(d);
        return IDOK;
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(afterDown, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(afterUp, (std::vector<std::string>{"b", "a", "c"}));
    // The stored order is the final list reversed: list b, a, c gives c, a, b.
    EXPECT_EQ(Keywords(*c), (Words{{"c", 0x1000003}, {"a", 1}, {"b", 2}}));
}

TEST_F(SyntaxDialogs, ColourSelectClampsTypedIndexesPicksFromThePaletteAndUndoesColoursOnCancel)
{
    DialogSteps steps;
    // Answers the colour chooser opened by the Change button with RGB(1, 2, 3).
    winui::ScriptedCommonDialogs colours;
    colours.Answer(winui::CommonDialogAnswer::Colour(RGB(1, 2, 3)));
    std::string typed;
    int clicked = -1;
    uint32_t during = 0;
    CColorSelectDlg* sel = nullptr;
    steps.Then([&](HWND e, UINT) {
        // 300 is clamped to 255 while typing, before any button is pressed.
        SetDlgItemTextA(e, IDC_TEXT_INDEX, "300");
        typed = Text(e, IDC_TEXT_INDEX);
        // Rectangle of palette cell 5. The click is sent to the dialog at its centre and should
        // select index 5.
        RECT cell = sel->PaletteCell(IDC_TEXT_PALETTE, 5);
        SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        clicked = static_cast<int>(GetDlgItemInt(e, IDC_TEXT_INDEX, nullptr, FALSE));
        Click(e, IDC_CHANGE_TEXT);
        // The chosen colour is already in the shared table while the dialog is open.
        during = colors[5];
        return IDCANCEL;
    });
    CColorSelectDlg dlg(colors, 0xFFFFFF);
    sel = &dlg;
    dlg.m_strKeyword = "kw";
    dlg.m_nValue = 0x1000002;
    // Kept so the check after Cancel can show that the colour change was undone.
    const uint32_t before = colors[5];
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(typed, "255");
    EXPECT_EQ(clicked, 5);
    EXPECT_EQ(during, static_cast<uint32_t>(RGB(1, 2, 3)));
    EXPECT_EQ(colors[5], before);

    // Typed and confirmed: 300 comes back as 255.
    steps.Then([&](HWND e, UINT) {
        SetDlgItemTextA(e, IDC_TEXT_INDEX, "300");
        return IDC_COLOR_OK;
    });
    // A second dialog, reusing the same DialogSteps with one new step.
    CColorSelectDlg again(colors, 0xFFFFFF);
    again.m_strKeyword = "kw";
    EXPECT_EQ(again.DoModal(), IDOK);
    // The confirmed value is 255, the clamped index with no option bits set.
    EXPECT_EQ(again.m_nValue, 255);
}

TEST_F(SyntaxDialogs, ColourTableModeHidesTheEntryControlsAndSetsTheDefaultBackground)
{
    DialogSteps steps;
    winui::ScriptedCommonDialogs colours;
    colours.Answer(winui::CommonDialogAnswer::Colour(RGB(0x10, 0x20, 0x30)));
    colours.Answer(winui::CommonDialogAnswer::Colour(RGB(0x40, 0x50, 0x60)));
    std::map<int, bool> visible;
    bool cut = false;
    std::string backIndex;
    CColorSelectDlg* sel = nullptr;
    steps.Then([&](HWND e, UINT) {
        for (int id : {IDC_KEYWORD, IDC_WHOLE_WORD, IDC_TO_LINE_END, IDC_CASE_SENSITIVE, IDC_TO_WORD_END,
                       IDC_BETWEEN_STRINGS})
            visible[id] = IsWindowVisible(GetDlgItem(e, id)) != FALSE;
        RECT wnd, line;
        GetWindowRect(e, &wnd);
        GetWindowRect(GetDlgItem(e, IDC_TO_LINE_END), &line);
        // The dialog's bottom edge at or above the top of the to-line-end row (with 1 pixel of
        // slack) shows it was shortened to cut off the option rows.
        cut = wnd.bottom <= line.top + 1;
        RECT cell = sel->PaletteCell(IDC_BACK_PALETTE, 3);
        SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        backIndex = Text(e, IDC_BACK_INDEX);
        // The first chooser answer goes into the background entry for palette cell 3, which sits
        // at table entry 16 + 3.
        Click(e, IDC_CHANGE_BACK);
        // The second chooser answer becomes the default background, stored in m_clrBackground and
        // in table entry 16.
        Click(e, IDC_DEFAULT_BACK);
        return IDC_COLOR_OK;
    });
    CColorSelectDlg dlg(colors, 0xFFFFFF);
    sel = &dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(visible[IDC_KEYWORD]);
    EXPECT_FALSE(visible[IDC_WHOLE_WORD]);
    EXPECT_FALSE(visible[IDC_TO_LINE_END]);
    EXPECT_FALSE(visible[IDC_CASE_SENSITIVE]);
    // To word end stays visible in this mode, unlike the other keyword options.
    EXPECT_TRUE(visible[IDC_TO_WORD_END]);
    EXPECT_TRUE(cut);
    EXPECT_EQ(backIndex, "3");
    EXPECT_EQ(colors[16 + 3], static_cast<uint32_t>(RGB(0x10, 0x20, 0x30)));
    EXPECT_EQ(dlg.m_clrBackground, static_cast<COLORREF>(RGB(0x40, 0x50, 0x60)));
    EXPECT_EQ(colors[16], static_cast<uint32_t>(RGB(0x40, 0x50, 0x60)));
}

TEST_F(SyntaxDialogs, NewTemplateFromEmptyOrCopiedAndABadNameIsRefused)
{
    // A background stored for "C/C++" before the dialog runs, to see that it is copied to "copy"
    // and kept on Apply.
    profile.WriteInt("C/C++", "BackColor", 0x123456);
    DialogSteps steps;
    winui::ScriptedMessageBoxes boxes;
    int tabs = 0, tab = -1;
    bool deleteEnabled = false;
    std::vector<std::string> offered;
    steps.Then([&](HWND d, UINT) {
        // Two clicks but three name steps follow, because the refused name "asm" makes the next
        // step drive the name dialog again.
        Click(d, IDC_NEW_TEMPLATE);
        Click(d, IDC_NEW_TEMPLATE);
        tabs = TabCount(d);
        tab = CurrentTab(d);
        deleteEnabled = IsWindowEnabled(GetDlgItem(d, IDC_DELETE_TEMPLATE)) != FALSE;
        return IDOK;
    });
    steps.Then([&](HWND t, UINT id) {
        EXPECT_EQ(id, static_cast<UINT>(IDD_SYNTAX_TEMPLATE));
        // The name dialog offers "new" as the starting name.
        EXPECT_EQ(Text(t, IDC_TEMPLATE_NAME), "new");
        HWND combo = GetDlgItem(t, IDC_COPY_FROM);
        const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            offered.push_back(text);
        }
        SetDlgItemTextA(t, IDC_TEMPLATE_NAME, "asm"); // taken
        return IDOK;
    });
    steps.Then([&](HWND t, UINT) {
        winui::DialogAnswer().SetText(IDC_TEMPLATE_NAME, "plain").Select(IDC_COPY_FROM, "empty").ApplyTo(t);
        return IDOK;
    });
    steps.Then([&](HWND t, UINT) {
        winui::DialogAnswer().SetText(IDC_TEMPLATE_NAME, "copy").Select(IDC_COPY_FROM, "C/C++").ApplyTo(t);
        return IDOK;
    });
    EXPECT_EQ(Run(), IDOK);
    // The copy list offers the existing templates in tab order, then "empty".
    EXPECT_EQ(offered, (std::vector<std::string>{"C/C++", "asm", "empty"}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("exists already"), std::string::npos);
    EXPECT_EQ(tabs, 4);
    // Adding templates leaves the current tab on the first one.
    EXPECT_EQ(tab, 0);
    EXPECT_TRUE(deleteEnabled);
    ASSERT_EQ(templates.size(), 4u);
    // New templates are appended after the existing two, in the order they were made.
    const CSyntaxTemplate& plain = *templates[2];
    EXPECT_EQ(plain.name, "plain");
    EXPECT_TRUE(plain.keywords.empty());
    // A template started empty has no comment entry, shown as commentValue -1, and associates with
    // "*.*".
    EXPECT_EQ(plain.commentValue, -1);
    EXPECT_EQ(plain.FileAssoc, "*.*");
    const CSyntaxTemplate& copy = *templates[3];
    EXPECT_EQ(Keywords(copy), Keywords(*c));
    EXPECT_EQ(copy.FileAssoc, "*.c *.h");
    // Copying a template also copies its background from the source's profile section.
    EXPECT_EQ(profile.GetInt("copy", "BackColor", 0), 0x123456);
    // Saving the templates on Apply keeps each syntax's background.
    EXPECT_EQ(profile.GetInt("C/C++", "BackColor", 0), 0x123456);
    // The list section now counts 4, with the new names under template2 and template3.
    EXPECT_EQ(profile.GetInt("SyntaxTemplates", "number", 0), 4);
    EXPECT_EQ(profile.GetString("SyntaxTemplates", "template2"), "plain");
    EXPECT_EQ(profile.GetString("SyntaxTemplates", "template3"), "copy");
    auto loaded = Reload();
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded[2]->FileAssoc, "*.*");
    EXPECT_TRUE(loaded[2]->keywords.empty());
    EXPECT_EQ(Keywords(*loaded[3]), Keywords(*c));
}

TEST_F(SyntaxDialogs, DeleteTemplateAsksUnlinksItAndAnEditorsReferenceExpiresAfterApply)
{
    // SyntaxTemplateRef behaves as a weak reference, so it shows when the last owner lets go. asmT
    // is reset so that only the template list and the dialog can still hold "asm".
    SyntaxTemplateRef editor = asmT; // an open editor colouring with "asm"
    CSyntaxTemplate* asmRaw = asmT.get();
    asmT.reset();
    DialogSteps steps;
    winui::ScriptedMessageBoxes boxes;
    // The first delete is answered No and must change nothing; the second is answered Yes.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    int tabsAfterNo = 0, tabsAfterYes = 0, tab = -1;
    bool deleteEnabled = true, aliveDuring = false;
    std::vector<std::string> shown;
    steps.Then([&](HWND d, UINT) {
        Click(d, IDC_DELETE_TEMPLATE);
        tabsAfterNo = TabCount(d);
        Click(d, IDC_DELETE_TEMPLATE);
        tabsAfterYes = TabCount(d);
        // After the delete the remaining template's tab is selected and its entries are listed.
        tab = CurrentTab(d);
        shown = ListTexts(d);
        // With one template left, deleting is disabled.
        deleteEnabled = IsWindowEnabled(GetDlgItem(d, IDC_DELETE_TEMPLATE)) != FALSE;
        // The open dialog still holds the removed template, so the editor's reference stays valid
        // until the dialog goes away.
        aliveDuring = !editor.expired();
        Click(d, IDC_DELETE_TEMPLATE); // disabled, and nothing happens when reached
        return IDOK;
    });
    EXPECT_EQ(Run(asmRaw), IDOK);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Really delete this template?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Delete template");
    EXPECT_EQ(tabsAfterNo, 2);
    EXPECT_EQ(tabsAfterYes, 1);
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_FALSE(deleteEnabled);
    EXPECT_TRUE(aliveDuring);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0], c);
    // Destroying the dialog drops its hold, and only then does the editor's reference expire.
    dlg.reset();
    EXPECT_TRUE(editor.expired());
    EXPECT_EQ(profile.GetInt("SyntaxTemplates", "number", 0), 1);
    // The list keeps only template0; the template1 key and the whole "asm" section are gone.
    EXPECT_EQ(profile.GetString("SyntaxTemplates", "template1", "none"), "none");
    EXPECT_TRUE(profile.GetSection("asm").empty());
    EXPECT_EQ(Reload().size(), 1u);
}

TEST_F(SyntaxDialogs, ChangingTabsAsksWhetherToStoreTheChangedList)
{
    profile.WriteString("DefaultSettings", "ActiveSyntax", "asm");
    DialogSteps steps;
    winui::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    std::vector<std::string> onAsm, backOnC;
    int32_t afterNo = 0;
    Words stored, storedInProfile;
    std::string storedAssoc;
    int back = 0;
    steps.Then([&](HWND d, UINT) {
        ClickTab(d, 1); // unchanged: no question
        onAsm = ListTexts(d);
        ClickTab(d, 0);
        SelectItem(d, 0);
        Click(d, IDC_DELETE_ENTRY); // "c"
        // Answering No throws away the deletion of "c", so on return to this tab row 0 holds "c"
        // with its value again.
        ClickTab(d, 1);             // No: forgotten
        ClickTab(d, 0);
        afterNo = ItemData(d, 0);
        SelectItem(d, 1);
        Click(d, IDC_ENTRY_DOWN); // b below a
        SetDlgItemTextA(d, IDC_ASSOCIATIONS, "*.c");
        ClickTab(d, 1); // Yes: stored as the list shows it
        // Read right after the Yes, while the dialog is still open, to show the store happens at
        // the tab change.
        stored = Keywords(*c);
        storedAssoc = c->FileAssoc;
        storedInProfile = Keywords(*Reload()[0]);
        // The frame background set before DoModal is what ends up in the "asm" section's
        // BackColor.
        back = profile.GetInt("asm", "BackColor", 0);
        ClickTab(d, 0);
        backOnC = ListTexts(d);
        return IDOK;
    });
    // Built by hand instead of through Run so the frame background can be set before DoModal.
    dlg = std::make_unique<CSyntaxColorsDlg>(templates, colors, profile);
    dlg->m_pCurrentTemplate = c.get();
    dlg->m_clrFrameBackground = 0xABCDEF;
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(onAsm, (std::vector<std::string>{"mov"}));
    EXPECT_EQ(afterNo, 0x1000003);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Store the settings for syntax coloring?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Syntax colors");
    // The store question is shown with the question icon.
    EXPECT_EQ(boxes.Calls()[0].type & MB_ICONQUESTION, static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_EQ(stored, (Words{{"b", 2}, {"a", 1}, {"c", 0x1000003}}));
    EXPECT_EQ(storedInProfile, stored);
    EXPECT_EQ(storedAssoc, "*.c");
    EXPECT_EQ(back, 0xABCDEF);
    EXPECT_EQ(backOnC, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(SyntaxDialogs, CancelPutsTemplatesListAndProfileBackAfterStoreNewAndDelete)
{
    SyntaxTemplateRef editorOnAsm = asmT;
    SyntaxTemplateRef editorOnC = c;
    // A copy of the shared pointers, so Cancel can be checked to restore the very same objects in
    // the same order.
    const auto listBefore = templates;
    const Words cBefore = Keywords(*c), asmBefore = Keywords(*asmT);
    // A snapshot of the profile on disk as it was after SetUp.
    const auto profileBefore = WholeProfile(profile);
    DialogSteps steps;
    winui::ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES); // store "C/C++"
    boxes.Answer(IDYES); // delete "asm"
    size_t during = 0;
    steps.Then([&](HWND d, UINT) {
        SelectItem(d, 0);
        Click(d, IDC_DELETE_ENTRY);
        SetDlgItemTextA(d, IDC_ASSOCIATIONS, "*.x");
        // Changing the tab after a deletion and an association edit asks to store, and the first
        // Yes writes "C/C++".
        ClickTab(d, 1);
        // Opens the name dialog; the second step names the template "fresh".
        Click(d, IDC_NEW_TEMPLATE);
        Click(d, IDC_DELETE_TEMPLATE); // "asm", the selected tab
        ClickTab(d, 1);                // the new one
        // Opens the colour select dialog; the third step adds "kw".
        Click(d, IDC_NEW_ENTRY);
        // 2 while open: "asm" deleted and "fresh" added.
        during = templates.size();
        return IDCANCEL;
    });
    steps.Then([&](HWND t, UINT) {
        SetDlgItemTextA(t, IDC_TEMPLATE_NAME, "fresh");
        return IDOK;
    });
    steps.Then([&](HWND e, UINT) {
        SetDlgItemTextA(e, IDC_KEYWORD, "kw");
        return IDC_COLOR_OK;
    });
    EXPECT_EQ(Run(), IDCANCEL);
    // All three steps were used, so every nested dialog really came up.
    EXPECT_EQ(steps.Left(), 0u);
    EXPECT_EQ(during, 2u);
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(templates, listBefore);
    EXPECT_EQ(Keywords(*c), cBefore);
    EXPECT_EQ(c->FileAssoc, "*.c *.h");
    EXPECT_EQ(Keywords(*templates[1]), asmBefore);
    // The profile is restored as well, undoing both the stored "C/C++" and the removed "asm"
    // section.
    EXPECT_EQ(WholeProfile(profile), profileBefore);
    dlg.reset();
    // The editors still point at live templates, the same as before.
    EXPECT_EQ(editorOnAsm.lock(), listBefore[1]);
    EXPECT_EQ(editorOnC.lock(), c);
}

TEST_F(SyntaxDialogs, TheWindowGrowsWithItsControlsAndDoesNotShrinkBelowItsFirstSize)
{
    DialogSteps steps;
    RECT first{}, shrunk{}, applyBefore{}, applyAfter{}, listBefore{}, listAfter{}, assocBefore{}, assocAfter{};
    // A control's rectangle in the dialog's client coordinates. MapWindowPoints converts the RECT
    // as two points from screen coordinates.
    auto at = [](HWND d, int id) {
        RECT r;
        GetWindowRect(GetDlgItem(d, id), &r);
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    steps.Then([&](HWND d, UINT) {
        GetWindowRect(d, &first);
        applyBefore = at(d, IDOK);
        listBefore = at(d, IDC_ENTRY_LIST);
        assocBefore = at(d, IDC_ASSOCIATIONS);
        // Grows the window by 40 across and 30 down while keeping its position.
        SetWindowPos(d, nullptr, 0, 0, first.right - first.left + 40, first.bottom - first.top + 30,
                     SWP_NOMOVE | SWP_NOZORDER);
        applyAfter = at(d, IDOK);
        listAfter = at(d, IDC_ENTRY_LIST);
        assocAfter = at(d, IDC_ASSOCIATIONS);
        // Asks for a size far below the first one; the checks expect the first size as the
        // minimum.
        SetWindowPos(d, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(d, &shrunk);
        return IDOK;
    });
    EXPECT_EQ(Run(), IDOK);
    // Apply moves 40 to the right but not down, so it keeps to the top-right corner.
    EXPECT_EQ(applyAfter.left - applyBefore.left, 40);
    EXPECT_EQ(applyAfter.top, applyBefore.top);
    EXPECT_EQ(listAfter.right - listBefore.right, 40);
    EXPECT_EQ(listAfter.bottom - listBefore.bottom, 30);
    // The association field moves both right and down, so it keeps to the bottom-right corner.
    EXPECT_EQ(assocAfter.top - assocBefore.top, 30);
    EXPECT_EQ(assocAfter.left - assocBefore.left, 40);
    EXPECT_GE(shrunk.right - shrunk.left, first.right - first.left);
    EXPECT_GE(shrunk.bottom - shrunk.top, first.bottom - first.top);
}

// The name dialog on its own: title and length limit come from its members, and the prompt line
// stays hidden.
TEST(TemplateNameDlg, TakesTheNameWithTitleLimitAndWithoutPrompt)
{
    DialogSteps steps;
    std::string title;
    bool promptShown = true;
    UINT limit = 0;
    steps.Then([&](HWND d, UINT id) {
        EXPECT_EQ(id, static_cast<UINT>(IDD_TEMPLATE_NAME));
        title = [&] {
            char t[128] = "";
            GetWindowTextA(d, t, sizeof t);
            return std::string(t);
        }();
        promptShown = IsWindowVisible(GetDlgItem(d, IDC_NAME_PROMPT)) != FALSE;
        // EM_GETLIMITTEXT returns the limit the dialog applied from m_nMaxLength.
        limit = static_cast<UINT>(SendDlgItemMessageA(d, IDC_TEMPLATE_NAME, EM_GETLIMITTEXT, 0, 0));
        SetDlgItemTextA(d, IDC_TEMPLATE_NAME, "mark");
        return IDOK;
    });
    CTemplateNameDlg dlg;
    dlg.m_strTitle = "Bookmark name";
    dlg.m_nMaxLength = 20;
    dlg.m_strName = "old";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title, "Bookmark name");
    EXPECT_FALSE(promptShown);
    EXPECT_EQ(limit, 20u);
    // The typed name replaces the starting "old" on OK.
    EXPECT_EQ(dlg.m_strName, "mark");
}

} // namespace
