// "Properties" and "Project files" shown for real and driven through the
// dialog hook: what "Properties" shows of a file on disk and what "Close"
// does with edited times; how "Project files" changes the workspace's
// lists with each button, and what Cancel leaves.
#include "editor/shell/file_dialogs_res.h"
#include "editor/shell/file_properties_dlg.h"
#include "editor/shell/project_files_dlg.h"

#include "testing/kit/test_kit.h"

#include "winui/commdlg.h"
#include "winui/dialog_script.h"
#include "winui/msgbox.h"

#include "editor/shell/tests/dialog_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace dialog_steps;

// Shows the dialog; step looks at it, acts on it and names the button to press.
INT_PTR RunWith(winui::CDialog& dlg, std::function<int(HWND)> step)
{
    // Only round 0 of the hook runs the step. Every later round is answered with IDCANCEL instead
    // of running the step again. The lambda holds step by reference, which is why the hook must
    // not outlive this call.
    winui::SetDialogHook([&step](const winui::DialogCall& call) { return call.round == 0 ? step(call.dialog) : IDCANCEL; });
    INT_PTR result = dlg.DoModal();
    // Clearing the hook before returning matters: the installed lambda refers to step, a parameter
    // that ends with this call, so a later DoModal would otherwise reach a dead reference.
    winui::SetDialogHook(nullptr);
    return result;
}

// Reads the project list box's entries in the order the list box holds them, each through a
// 512-character buffer.
std::vector<std::string> ListItems(HWND dlg)
{
    std::vector<std::string> items;
    // LB_GETCOUNT yields LB_ERR (-1) on failure, which makes the loop run zero times and gives an
    // empty vector.
    const int count = static_cast<int>(SendDlgItemMessageA(dlg, IDC_PROJECT_FILE_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = "";
        SendDlgItemMessageA(dlg, IDC_PROJECT_FILE_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

void Select(HWND dlg, const std::string& item)
{
    // A start index of -1 makes LB_FINDSTRINGEXACT search the whole list from its top. The Win32
    // match ignores case.
    LRESULT index = SendDlgItemMessageA(dlg, IDC_PROJECT_FILE_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(item.c_str()));
    // A fatal assertion in a void helper returns from Select only. The calling test goes on, with
    // no item selected for this name.
    ASSERT_NE(index, LB_ERR) << item;
    // LB_SETSEL adds the item to the selection of a multiple-selection list box, so successive
    // calls build up one selection for Remove file.
    SendDlgItemMessageA(dlg, IDC_PROJECT_FILE_LIST, LB_SETSEL, TRUE, index);
}

// The result of GetFileAttributesExA is not checked. If it fails, data keeps its zero
// initialisation and a zero FILETIME is returned.
FILETIME LastWrite(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// FILETIME has no equality operator, so both 32-bit halves are compared.
bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// --- the texts ------------------------------------------------------------------

TEST(FilePropertiesTexts, NameFolderSizeAndAttributes)
{
    // A trailing '*' is dropped from the name. A path with no backslash, such as "unknown1", and
    // the empty path both give an empty name and folder.
    struct PathCase {
        const char* path;
        const char* name;
        const char* folder;
    } paths[] = {{"C:\\src\\main.c", "main.c", "C:\\src\\"},
                 {"C:\\src\\main.c*", "main.c", "C:\\src\\"},
                 {"C:\\top.c", "top.c", "C:\\"},
                 {"unknown1", "", ""},
                 {"", "", ""}};
    for (const PathCase& c : paths) {
        // Both outputs start as "x", so the cases expecting "" prove that SplitPropertiesPath
        // clears them rather than leaving them as they were.
        std::string name = "x", folder = "x";
        SplitPropertiesPath(c.path, name, folder);
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
    }

    // In DOS format, one byte is added per line break, which is lines minus one: length 10 with 3
    // lines gives 10 + 2 = 12, and 1 line adds nothing. A zero length reads "Size:  0 Bytes" with
    // no format in either setting.
    struct SizeCase {
        int length, lines;
        bool unix;
        const char* text;
    } sizes[] = {{10, 3, true, "size:  10 Bytes (UNIX)"},
                 {10, 3, false, "size:  12 Bytes (DOS)"},
                 {5, 1, false, "size:  5 Bytes (DOS)"},
                 {0, 1, false, "Size:  0 Bytes"},
                 {0, 1, true, "Size:  0 Bytes"}};
    for (const SizeCase& c : sizes)
        EXPECT_EQ(FileSizeText(c.length, c.lines, c.unix), c.text) << c.length << " " << c.unix;

    // 0x21 is FILE_ATTRIBUTE_READONLY (0x1) with ARCHIVE (0x20), and 0x27 adds HIDDEN (0x2) and
    // SYSTEM (0x4). 0x80 is FILE_ATTRIBUTE_NORMAL, which names nothing.
    EXPECT_EQ(FileAttributesText(0x21), "File attributes:\n/readonly/archive");
    EXPECT_EQ(FileAttributesText(0x27), "File attributes:\n/readonly/hidden/system/archive");
    EXPECT_EQ(FileAttributesText(0x80), "File attributes:\n");
    // A file whose status cannot be read shows no attribute at all.
    EXPECT_EQ(FileAttributesText(INVALID_FILE_ATTRIBUTES), "File attributes:\n");
}

TEST(FilePropertiesTexts, TimesReadBackAsTheyAreShownAndNothingElseReadsAsATime)
{
    // Every output starts as this value, so a failed parse can be shown to leave its output
    // untouched.
    const FILETIME untouched{0x12345678, 0x01D00000};
    FILETIME time = untouched;
    // The text is month/day/year followed by hour:minute:second. The shown form uses two digits
    // for each field except the four-digit year.
    ASSERT_TRUE(ParseFileTimeText("01/02/2020 , 03:04:05", time));
    EXPECT_EQ(FileTimeText(time), "01/02/2020 , 03:04:05");
    // Blanks around the comma are optional, as for the format's reader.
    FILETIME tight = untouched;
    ASSERT_TRUE(ParseFileTimeText("1/2/2020,3:4:5", tight));
    EXPECT_TRUE(SameTime(tight, time));
    FILETIME leap = untouched;
    // 2024 is a leap year, so 29 February parses, while the same day in 2023 is refused below.
    EXPECT_TRUE(ParseFileTimeText("02/29/2024 , 23:59:59", leap));

    for (const char* text : {"", "hello", "01/02/2020", "01/02/2020 , 03:04", "13/01/2020 , 10:00:00",
                             "02/30/2021 , 10:00:00", "02/29/2023 , 10:00:00", "01/01/2020 , 24:00:00",
                             "01/01/2020 , 10:60:00", "00/10/2020 , 10:00:00", "01/01/99 , 10:00:00"}) {
        FILETIME t = untouched;
        EXPECT_FALSE(ParseFileTimeText(text, t)) << text;
        EXPECT_TRUE(SameTime(t, untouched)) << text;
    }
}

// --- "Properties" -----------------------------------------------------------------

class PropertiesDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own folder and a four-line file written with CRLF breaks.
        dir_ = host_path(test_folder("props"));
        path_ = dir_ + "\\small.c";
        write_file(path_, "int a;\r\n// note\r\n\r\nint b;\r\n");
    }
    // The tests make the file read-only, and clearing that here lets the file be written again.
    void TearDown() override { SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL); }

    FilePropertiesSource Source(const std::string& path, bool unix = false)
    {
        FilePropertiesSource s;
        s.path = path;
        // The editor holds the four lines with one byte per line break.
        s.textLength = 26;
        s.lineCount = 5;
        s.unixFormat = unix;
        // Each call is counted in counted_ and returns 2, so a test can see whether, and how
        // often, the dialog asks for the count.
        s.countLinesOfCode = [this] {
            ++counted_;
            return 2;
        };
        return s;
    }

    std::string dir_, path_;
    int counted_ = 0;
};

TEST_F(PropertiesDialog, ShowsTheFileAndCountsItsCodeLinesOnRequest)
{
    // The attributes are set before they are read back, so the times the dialog shows are compared
    // with values taken after that change.
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data));
    for (bool unix : {false, true}) {
        SCOPED_TRACE(unix ? "UNIX" : "DOS");
        // A fresh box script per pass means Calls() holds only this dialog's boxes.
        winui::ScriptedMessageBoxes boxes;
        CFilePropertiesDlg dlg(Source(path_, unix), nullptr);
        // The counting lambda captures this, so counted_ is shared across passes and has to be
        // reset for each dialog.
        counted_ = 0;
        INT_PTR result = RunWith(dlg, [&](HWND h) {
            char caption[64] = "";
            GetWindowTextA(h, caption, sizeof caption);
            EXPECT_STREQ(caption, "Properties");
            EXPECT_EQ(Text(h, IDC_PROPERTIES_NAME), "small.c");
            EXPECT_EQ(Text(h, IDC_PROPERTIES_PATH), dir_ + "\\");
            EXPECT_EQ(Text(h, IDC_PROPERTIES_SIZE), unix ? "size:  26 Bytes (UNIX)" : "size:  30 Bytes (DOS)");
            EXPECT_EQ(Text(h, IDC_PROPERTIES_LINES), "Lines:  5");
            EXPECT_EQ(Text(h, IDC_PROPERTIES_CREATED), FileTimeText(data.ftCreationTime));
            EXPECT_EQ(Text(h, IDC_PROPERTIES_CHANGED), FileTimeText(data.ftLastWriteTime));
            EXPECT_FALSE(Text(h, IDC_PROPERTIES_CHANGED).empty());
            EXPECT_TRUE(Enabled(h, IDC_PROPERTIES_CHANGED));
            // rfind at position 0 is a prefix test, because attributes such as archive may follow
            // readonly.
            EXPECT_EQ(Text(h, IDC_PROPERTIES_ATTRIBUTES).rfind("File attributes:\n/readonly", 0), 0u)
                << Text(h, IDC_PROPERTIES_ATTRIBUTES);
            // Counting takes a pass over the text: only on request.
            EXPECT_EQ(Text(h, IDC_PROPERTIES_CODE_LINES), "Lines of code:  ");
            EXPECT_EQ(counted_, 0);
            Click(h, IDC_PROPERTIES_COUNT);
            EXPECT_EQ(Text(h, IDC_PROPERTIES_CODE_LINES), "Lines of code:  2");
            EXPECT_EQ(counted_, 1);
            return IDOK;
        });
        EXPECT_EQ(result, IDOK);
        // Nothing edited: "Close" asks nothing.
        EXPECT_TRUE(boxes.Calls().empty());
    }
}

TEST_F(PropertiesDialog, CloseSetsAnEditedTimeOnlyOnYesAndOnlyWhenItReadsAsATime)
{
    struct Case {
        const char* name;
        bool readOnly;
        const char* typed;
        int answer;
        bool changes;
    } cases[] = {
        {"yes", false, "01/02/2020 , 03:04:05", IDYES, true},
        {"no", false, "01/02/2020 , 03:04:05", IDNO, false},
        // Only the file's attributes are written: a read-only file takes them.
        {"read-only", true, "06/15/2019 , 12:30:00", IDYES, true},
        {"unparsable", false, "next tuesday", IDYES, false},
        {"no such date", false, "02/30/2021 , 10:00:00", IDYES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewriting the file gives each case a known content. The file is written before it is
        // made read-only, because a read-only file refuses the write.
        write_file(path_, "int a;\r\n");
        ASSERT_TRUE(SetFileAttributesA(path_.c_str(), c.readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
        const FILETIME before = LastWrite(path_);
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        CFilePropertiesDlg dlg(Source(path_), nullptr);
        RunWith(dlg, [&](HWND h) {
            // Typing into the changed-time field is what makes Close ask. The question comes
            // before the text is parsed: even unparsable text gets it.
            SetDlgItemTextA(h, IDC_PROPERTIES_CHANGED, c.typed);
            return IDOK;
        });
        ASSERT_GE(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Set the changed file times?");
        EXPECT_EQ(boxes.Calls()[0].caption, "File time has been changed");
        // Masking with 0xF keeps the button group of the box type, and masking with 0xF0 keeps the
        // icon group.
        EXPECT_EQ(boxes.Calls()[0].type & 0xF, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(boxes.Calls()[0].type & 0xF0, static_cast<UINT>(MB_ICONQUESTION));
        // An answer of Yes to text that does not parse sets nothing and shows no second box.
        EXPECT_EQ(boxes.Calls().size(), 1u) << "no failure to report";
        EXPECT_EQ(dlg.TimesSet(), c.changes);
        const FILETIME after = LastWrite(path_);
        // The time read back from disk must print exactly as typed, including the leading zeros
        // and the blanks around the comma.
        if (c.changes)
            EXPECT_EQ(FileTimeText(after), c.typed);
        else
            EXPECT_TRUE(SameTime(after, before)) << FileTimeText(after);
        // Clearing read-only here lets the next case's write_file succeed.
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(PropertiesDialog, AFileThatCannotBeReadLeavesTheTimesEmptyAndAsksNothing)
{
    // Both a missing file in an existing folder and a bare name with no folder at all are covered.
    for (const std::string& path : {dir_ + "\\gone.c", std::string("unknown1")}) {
        SCOPED_TRACE(path);
        winui::ScriptedMessageBoxes boxes;
        CFilePropertiesDlg dlg(Source(path), nullptr);
        RunWith(dlg, [&](HWND h) {
            EXPECT_EQ(Text(h, IDC_PROPERTIES_CREATED), "");
            EXPECT_EQ(Text(h, IDC_PROPERTIES_CHANGED), "");
            // The disabled time fields cannot be edited, which is why Close has nothing to ask.
            EXPECT_FALSE(Enabled(h, IDC_PROPERTIES_CREATED));
            EXPECT_FALSE(Enabled(h, IDC_PROPERTIES_CHANGED));
            EXPECT_EQ(Text(h, IDC_PROPERTIES_ATTRIBUTES), "File attributes:\n");
            return IDOK;
        });
        EXPECT_TRUE(boxes.Calls().empty());
    }
}

// --- "Project files" --------------------------------------------------------------

class ProjectFilesDialog : public ::testing::Test {
protected:
    // The workspace C:\Proj\app.wsp with one file inside its folder and one
    // outside, the second of them not open.
    std::vector<std::string> files_{".\\main.c", "D:\\lib\\util.c"};
    // Files inside the workspace's folder are stored relative to it as ".\\…". Files outside it
    // keep their full path. closed_ lists the files that are not open.
    std::vector<std::string> closed_{"D:\\lib\\util.c"};
    const std::string workspace_ = "C:\\Proj\\app.wsp";
    // Records, in call order, every stored name passed to m_onClosedFileAdded.
    std::vector<std::string> treeAdded_;

    void Prepare(CProjectFilesDlg& dlg)
    {
        // main.c is open and already listed. open.c is open under another case of the folder but
        // still lies inside it. The empty path is the untitled document.
        dlg.m_openPaths = {"C:\\Proj\\main.c", "C:\\PROJ\\src\\open.c", ""};
        dlg.m_strInitialDir = "C:\\Proj";
        dlg.m_onClosedFileAdded = [this](const std::string& stored) { treeAdded_.push_back(stored); };
    }
};

TEST_F(ProjectFilesDialog, AddFileAddsEachFileOnceInItsStoredForm)
{
    winui::ScriptedCommonDialogs files;
    // The dialog takes the queued answers one per Add file click, in order.
    files.Answer(winui::CommonDialogAnswer::Paths({"C:\\Proj\\src\\a.c", "C:\\Proj\\src\\open.c"}));
    // The same file again (other case), one already listed, one outside
    // the workspace's folder, then the dialog cancelled.
    files.Answer(winui::CommonDialogAnswer::Paths({"c:\\PROJ\\SRC\\A.C"}));
    files.Answer(winui::CommonDialogAnswer::Paths({"C:\\proj\\Main.c"}));
    files.Answer(winui::CommonDialogAnswer::Paths({"E:\\other\\b.c"}));
    files.Answer(winui::CommonDialogAnswer::Cancel());
    CProjectFilesDlg dlg(files_, closed_, workspace_, nullptr);
    Prepare(dlg);
    INT_PTR result = RunWith(dlg, [&](HWND h) {
        EXPECT_EQ(ListItems(h), (std::vector<std::string>{".\\main.c", "D:\\lib\\util.c"}));
        // Five clicks use up the five queued answers, and the last of them is the cancelled
        // dialog, which adds nothing.
        for (int i = 0; i < 5; ++i)
            Click(h, IDC_PROJECT_ADD_FILE);
        // The list box shows its entries sorted, while files_ keeps the order of adding. Names are
        // compared ignoring case, so A.C and Main.c add nothing.
        EXPECT_EQ(ListItems(h), (std::vector<std::string>{".\\main.c", ".\\src\\a.c", ".\\src\\open.c",
                                                          "D:\\lib\\util.c", "E:\\other\\b.c"}));
        return IDOK;
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(files.Calls().size(), 5u);
    EXPECT_EQ(files.Calls()[0].kind, winui::CommonDialogKind::Open);
    EXPECT_EQ(files_, (std::vector<std::string>{".\\main.c", "D:\\lib\\util.c", ".\\src\\a.c", ".\\src\\open.c",
                                                "E:\\other\\b.c"}));
    // The open file is not among the closed ones (nor a file item of the tree).
    EXPECT_EQ(closed_, (std::vector<std::string>{"D:\\lib\\util.c", ".\\src\\a.c", "E:\\other\\b.c"}));
    // Only the added files that are not open reach the hook, in the same order as they reach
    // closed_.
    EXPECT_EQ(treeAdded_, (std::vector<std::string>{".\\src\\a.c", "E:\\other\\b.c"}));
}

TEST_F(ProjectFilesDialog, TooManyFilesForTheNameBufferAreReportedAndNoneIsAdded)
{
    // Each name has 105 to 107 characters, so the 400 of them come to more than 40,000 characters
    // in one answer.
    std::vector<std::string> many;
    for (int i = 0; i < 400; ++i)
        many.push_back("C:\\Proj\\src\\" + std::string(90, 'n') + std::to_string(i) + ".c");
    winui::ScriptedCommonDialogs files;
    files.Answer(winui::CommonDialogAnswer::Paths(many));
    winui::ScriptedMessageBoxes boxes;
    CProjectFilesDlg dlg(files_, closed_, workspace_, nullptr);
    Prepare(dlg);
    RunWith(dlg, [&](HWND h) {
        Click(h, IDC_PROJECT_ADD_FILE);
        // The add is all or nothing: not one of the chosen files reaches the list.
        EXPECT_EQ(ListItems(h).size(), 2u);
        return IDOK;
    });
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Too many files were chosen at once; no file was added.");
    EXPECT_EQ(files_.size(), 2u);
    EXPECT_EQ(closed_.size(), 1u);
}

TEST_F(ProjectFilesDialog, RemoveFileTakesTheSelectedFilesOutOfBothLists)
{
    // x.c is added as closed and y.c as open, the latter by leaving it out of closed_.
    files_.push_back(".\\src\\x.c");
    files_.push_back(".\\src\\y.c");
    closed_.push_back(".\\src\\x.c");
    CProjectFilesDlg dlg(files_, closed_, workspace_, nullptr);
    Prepare(dlg);
    RunWith(dlg, [&](HWND h) {
        Select(h, ".\\main.c");
        Select(h, ".\\src\\x.c");
        Select(h, "D:\\lib\\util.c");
        Click(h, IDC_PROJECT_REMOVE_FILE);
        // main.c leaves files_ only, while x.c and util.c leave both lists.
        EXPECT_EQ(ListItems(h), (std::vector<std::string>{".\\src\\y.c"}));
        // Nothing selected any more: a second click removes nothing.
        Click(h, IDC_PROJECT_REMOVE_FILE);
        EXPECT_EQ(ListItems(h).size(), 1u);
        return IDOK;
    });
    EXPECT_EQ(files_, (std::vector<std::string>{".\\src\\y.c"}));
    // Both entries of closed_ were among the selected files.
    EXPECT_TRUE(closed_.empty());
}

TEST_F(ProjectFilesDialog, AddAllOpenFilesAddsThoseNotListedAndCancelKeepsTheChanges)
{
    CProjectFilesDlg dlg(files_, closed_, workspace_, nullptr);
    Prepare(dlg);
    INT_PTR result = RunWith(dlg, [&](HWND h) {
        // The second click adds nothing, because open.c is listed after the first.
        Click(h, IDC_PROJECT_ADD_OPEN);
        Click(h, IDC_PROJECT_ADD_OPEN);
        EXPECT_EQ(ListItems(h), (std::vector<std::string>{".\\main.c", ".\\src\\open.c", "D:\\lib\\util.c"}));
        // The buttons write straight into files_ and closed_, so pressing Cancel undoes none of
        // the additions.
        return IDCANCEL;
    });
    EXPECT_EQ(result, IDCANCEL);
    // The untitled document (no path) is left out; main.c was listed already.
    EXPECT_EQ(files_, (std::vector<std::string>{".\\main.c", "D:\\lib\\util.c", ".\\src\\open.c"}));
    // An open file is never entered as closed.
    EXPECT_EQ(closed_, (std::vector<std::string>{"D:\\lib\\util.c"}));
}

// The dialog asks the workspace's rule whether two names are one file: a
// file reached by another name (a linked folder) is not listed twice, by
// "Add file" nor by "Add open files".
TEST_F(ProjectFilesDialog, AFileListedUnderAnotherNameIsNotAddedAgain)
{
    // ".\\link" is ".\\src" reached through a linked folder.
    struct LinkRule : StoredPathRule {
        // Both names are mapped through Through, and the workspace's own rule then decides on the
        // results.
        bool Same(const std::string& a, const std::string& b) const override
        {
            return StoredPathRule::Same(Through(a), Through(b));
        }
        // The seven characters of ".\\link\\" become ".\\src\\", so ".\\link\\x.c" is compared as
        // ".\\src\\x.c".
        static std::string Through(std::string name)
        {
            if (name.rfind(".\\link\\", 0) == 0)
                name.replace(0, 7, ".\\src\\");
            return name;
        }
    } rule;
    // With x.c listed under src, "C:\\Proj\\link\\x.c" names a file that is already listed.
    files_.push_back(".\\src\\x.c");
    winui::ScriptedCommonDialogs files;
    files.Answer(winui::CommonDialogAnswer::Paths({"C:\\Proj\\link\\x.c", "C:\\Proj\\link\\y.c"}));
    CProjectFilesDlg dlg(files_, closed_, workspace_, nullptr, rule);
    Prepare(dlg);
    // The same file is open through the link, so Add open files must skip it too.
    dlg.m_openPaths.push_back("C:\\Proj\\link\\x.c");
    RunWith(dlg, [&](HWND h) {
        Click(h, IDC_PROJECT_ADD_FILE);
        Click(h, IDC_PROJECT_ADD_OPEN);
        // y.c is kept in its link form, since no listed name matches it. x.c appears once, under
        // src.
        EXPECT_EQ(ListItems(h), (std::vector<std::string>{".\\link\\y.c", ".\\main.c", ".\\src\\open.c",
                                                          ".\\src\\x.c", "D:\\lib\\util.c"}));
        return IDOK;
    });
    EXPECT_EQ(files_, (std::vector<std::string>{".\\main.c", "D:\\lib\\util.c", ".\\src\\x.c", ".\\link\\y.c",
                                                ".\\src\\open.c"}));
    // y.c is not open, so it joins closed_. open.c is open and does not.
    EXPECT_EQ(closed_, (std::vector<std::string>{"D:\\lib\\util.c", ".\\link\\y.c"}));
}

} // namespace
