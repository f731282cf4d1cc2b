/*
 * Tests the file, font, colour and folder dialogs answered through ScriptedCommonDialogs. Each
 * test makes a ScriptedCommonDialogs, queues answers with Answer and runs DoModal. It then checks
 * two things: the dialog's fields, filled as the system would fill OPENFILENAME or LOGFONT, and
 * Calls(), the record of what each dialog was opened with. A dialog with no answer queued ends as
 * a cancel.
 */
#include "winui/commdlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using winui::CommonDialogAnswer;
using winui::CommonDialogKind;

TEST(FileDialog, OpenAnsweredWithOnePathFillsTheStructureAsTheSystemDoes)
{
    winui::ScriptedCommonDialogs script;
    script.Answer(CommonDialogAnswer::Path("C:\\work\\src\\main.c51"));
    winui::CFileDialog dlg(true, "c", "start.c", OFN_HIDEREADONLY,
                           "C files (*.c)|*.c|All Files (*.*)|*.*||");
    dlg.SetTitle("Open");
    // The filter pairs are separated by NULs and end with two.
    EXPECT_EQ(std::memcmp(dlg.m_ofn.lpstrFilter, "C files (*.c)\0*.c\0All Files (*.*)\0*.*\0\0", 40),
              0);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "C:\\work\\src\\main.c51");
    EXPECT_EQ(dlg.GetFileName(), "main.c51");
    EXPECT_EQ(dlg.GetFileExt(), "c51");
    EXPECT_EQ(dlg.GetFileTitle(), "main");
    // The name starts after "C:\work\src\", 12 characters in, and the extension starts after
    // "main.", at 12 + 5 = 17.
    EXPECT_EQ(dlg.m_ofn.nFileOffset, 12);
    EXPECT_EQ(dlg.m_ofn.nFileExtension, 17);
    // Exactly one dialog ran; its kind, title and initial name are checked.
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].kind, CommonDialogKind::Open);
    EXPECT_EQ(script.Calls()[0].title, "Open");
    // The dialog was opened with the default name, start.c, as its initial file.
    EXPECT_EQ(script.Calls()[0].initial, "start.c");
}

// File dialogs are explorer style unless the caller asks for the classic
// dialog; the caller's own flags go through either way.
TEST(FileDialog, ExplorerStyleUnlessTheClassicDialogIsAsked)
{
    winui::ScriptedCommonDialogs script;
    struct Case {
        DWORD flags;
        int style; // -1: left as it is, 0: classic asked, 1: explorer asked
        bool explorer;
    } cases[] = {
        {OFN_FILEMUSTEXIST, -1, true},
        {OFN_FILEMUSTEXIST, 0, false},
        {OFN_FILEMUSTEXIST | OFN_EXPLORER, 0, false},
        {OFN_FILEMUSTEXIST, 1, true},
    };
    for (const Case& c : cases) {
        // No answer is queued, so each DoModal cancels; only the flags it passed are checked.
        winui::CFileDialog dlg(true, nullptr, nullptr, c.flags);
        if (c.style >= 0)
            dlg.SetExplorerStyle(c.style == 1);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_FALSE(script.Calls().empty());
        // The third case shows that asking for the classic dialog clears OFN_EXPLORER even when
        // the caller passed it.
        DWORD passed = script.Calls().back().flags;
        EXPECT_EQ((passed & OFN_EXPLORER) != 0, c.explorer) << c.flags << " " << c.style;
        EXPECT_NE(passed & OFN_FILEMUSTEXIST, 0u);
    }
}

TEST(FileDialog, MultiSelectionGivesEveryPath)
{
    winui::ScriptedCommonDialogs script;
    script.Answer(CommonDialogAnswer::Paths({"C:\\p\\a.c", "C:\\p\\b.h", "C:\\p\\c"}));
    winui::CFileDialog dlg(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathNames(),
              (std::vector<std::string>{"C:\\p\\a.c", "C:\\p\\b.h", "C:\\p\\c"}));
    EXPECT_EQ(dlg.m_ofn.nFileOffset, 5); // the first name after "C:\p" and its NUL
    // GetPathName gives the first of several selected paths.
    EXPECT_EQ(dlg.GetPathName(), "C:\\p\\a.c");
}

// The dialog writes the chosen path and one NUL over the start of its
// buffer; the rest of a longer initial name stays behind it and is never
// read, with or without a multiple selection.
TEST(FileDialog, AChosenPathShorterThanTheInitialNameIsReadWhole)
{
    const struct Case {
        DWORD flags;
        const char* initial;
        std::vector<std::string> answer;
    } cases[] = {
        {OFN_HIDEREADONLY, "C:\\work\\longname_document.c", {"C:\\work\\q.c"}},
        {OFN_HIDEREADONLY, "C:\\work\\ws\\longname.wsp", {"C:\\q.wsp"}},
        {OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "C:\\work\\longname_document.c", {"C:\\work\\q.c"}},
        {OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "C:\\work\\longname_document.c",
         {"C:\\w\\a.c", "C:\\w\\b.c"}},
        {OFN_HIDEREADONLY, "C:\\a.c", {"C:\\work\\a_much_longer_name.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        winui::ScriptedCommonDialogs script;
        script.Answer(CommonDialogAnswer::Paths(c.answer));
        // A save dialog whose initial name sits in the buffer before the answer is written over
        // it.
        winui::CFileDialog dlg(false, nullptr, c.initial, c.flags);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathNames(), c.answer);
        EXPECT_EQ(dlg.GetPathName(), c.answer.front());
        // What the system leaves: one NUL behind a single path (two in a
        // dialog that allows several), the old name's tail after it.
        if (c.answer.size() == 1 && !(c.flags & OFN_ALLOWMULTISELECT)) {
            const size_t end = c.answer.front().size();
            const std::string initial = c.initial;
            EXPECT_EQ(dlg.m_ofn.lpstrFile[end], '\0');
            // In the first case the answer C:\work\q.c is 11 characters long, so lpstrFile[11] is
            // the NUL and lpstrFile[12] still holds initial[12]; the last case, whose answer is
            // longer than its initial name, checks only the NUL.
            if (initial.size() > end + 1)
                EXPECT_EQ(dlg.m_ofn.lpstrFile[end + 1], initial[end + 1]);
        }
    }
}

TEST(FileDialog, CancelAndAnUnansweredDialogLeaveTheNameAsItWas)
{
    winui::ScriptedCommonDialogs script;
    script.Answer(CommonDialogAnswer::Cancel());
    // One cancel is queued; the second DoModal finds the queue empty and cancels as well, and both
    // calls are recorded.
    winui::CFileDialog save(false, "htm", "C:\\doc\\page");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(save.GetPathName(), "C:\\doc\\page");
    ASSERT_EQ(script.Calls().size(), 2u);
    EXPECT_EQ(script.Calls()[1].kind, CommonDialogKind::Save);
}

TEST(FileDialog, AnAnswerLongerThanTheBufferFails)
{
    winui::ScriptedCommonDialogs script;
    script.Answer(CommonDialogAnswer::Path("C:\\" + std::string(40000, 'x')));
    winui::CFileDialog dlg(true);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(FontDialog, AnsweredFontBecomesTheLogicalFontAndPointSize)
{
    winui::ScriptedCommonDialogs script;
    script.Answer(CommonDialogAnswer::Font("Courier New", 12, true, true));
    LOGFONTA start{};
    lstrcpyA(start.lfFaceName, "Arial");
    start.lfHeight = -10;
    winui::CFontDialog dlg(&start);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    HDC screen = GetDC(nullptr);
    // The height of 12 points on the screen, negated as LOGFONT's character height: at 96 dots per
    // inch MulDiv(12, 96, 72) is 16, so the value is -16.
    int expected = -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(dlg.m_lf.lfFaceName, "Courier New");
    EXPECT_EQ(dlg.m_lf.lfHeight, expected);
    EXPECT_EQ(dlg.m_lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(dlg.m_lf.lfItalic);
    // The size is in tenths of a point, so 12 points give 120.
    EXPECT_EQ(dlg.GetSize(), 120);
    // m_cf's font pointer is the dialog's own m_lf.
    EXPECT_EQ(dlg.m_cf.lpLogFont, &dlg.m_lf);
    EXPECT_EQ(script.Calls()[0].initial, "Arial");
    // Cancel keeps the font.
    script.Answer(CommonDialogAnswer::Cancel());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_lf.lfFaceName, "Courier New");
}

TEST(ColourAndFolderDialogs, AnswersAreTaken)
{
    winui::ScriptedCommonDialogs script;
    // The three answers are taken in order: first by the colour dialog, then by the folder dialog,
    // then by the folder dialog's second DoModal.
    script.Answer(CommonDialogAnswer::Colour(RGB(10, 20, 30)));
    script.Answer(CommonDialogAnswer::Path("C:\\projects\\board"));
    script.Answer(CommonDialogAnswer::Cancel());
    winui::CColorDialog colour(RGB(1, 2, 3));
    // Before DoModal the colour is the one given to the constructor.
    EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));
    winui::CFolderDialog folder("Choose a folder");
    folder.SetInitialFolder("C:\\projects");
    ASSERT_EQ(folder.DoModal(), IDOK);
    EXPECT_EQ(folder.GetPath(), "C:\\projects\\board");
    EXPECT_EQ(folder.DoModal(), IDCANCEL);
    // The cancel leaves the path chosen before.
    EXPECT_EQ(folder.GetPath(), "C:\\projects\\board");
    ASSERT_EQ(script.Calls().size(), 3u);
    EXPECT_EQ(script.Calls()[1].kind, CommonDialogKind::Folder);
    EXPECT_EQ(script.Calls()[1].title, "Choose a folder");
    // The folder given to SetInitialFolder is what the dialog was opened with.
    EXPECT_EQ(script.Calls()[1].initial, "C:\\projects");
}

} // namespace
