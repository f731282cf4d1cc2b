// What the text says in the real ovanta.exe under Wine, whatever the wrap:
// Replace all with "No search results in C-Comments" replaces in code and
// never in a comment whose mark a bare wrap cuts; "Set C-comment" over a
// selection holding a cut comment takes the "#ifdef __DONT_USE_THIS__"
// pair; "Set line end to mouse position" acts only at the end of a line of
// the file and never puts blanks inside a line. Results are read from the
// saved files.
#include "testing/winprog/ovanta_fixture.h"
#include "testing/winprog/wait.h"
#include "testing/winprog/window_search.h"

#include "editor/shell/resource.h"
#include "editor/shell/settings_dialogs_res.h"
#include "editor/syntax/window/command_ids.h"
#include "editor/tools/search_resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

class OvantaPlainText : public OvantaProgramTest {
protected:
    // The answer of "Line wrapping...": on, at the column, on words or bare.
    static std::string WrapAnswer(int column, bool onWords)
    {
        return "dialog ok check " + std::to_string(IDC_WRAP_DISABLE) + " 0 set " + std::to_string(IDC_WRAP_COLUMN) +
               " " + std::to_string(column) + " check " + std::to_string(IDC_WRAP_ON_WORDS) + " " +
               (onWords ? "1" : "0") + "\n";
    }
    // Starts on the file, wraps it as the answer says; its editor.
    HWND StartWrapped(ProgramSession& s, const std::string& name, const std::string& bytes, int column, bool onWords)
    {
        if (!write_file(Work(name), bytes))
            return nullptr;
        Start(s, name, WrapAnswer(column, onWords));
        HWND frame = s.MainWindow();
        HWND child = Child(frame, name);
        if (!child)
            return nullptr;
        HWND editor = Activate(frame, child);
        s.Command(ID_LINE_WRAP);
        return editor;
    }
    static void EditorCommand(HWND editor, UINT id) { SendMessageA(editor, WM_COMMAND, id, 0); }
    // A dialog of the program with a control of that id.
    static HWND DialogWith(const ProgramSession& s, int id)
    {
        const DWORD pid = s.ProcessId();
        HWND found = nullptr;
        WaitUntil(
            [&] {
                found = TopWindowWhere([=](HWND w) {
                    return ProcessOf(w) == pid && ClassOf(w) == "#32770" && GetDlgItem(w, id) != nullptr;
                });
                return found != nullptr;
            },
            10000);
        return found;
    }
    static void Click(HWND dlg, int id)
    {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    }
};

TEST_F(OvantaPlainText, ReplaceAllInCodeOnlyUnderABareWrap)
{
    // LineWrap 8 bare cuts "/* count */" between "/" and "*".
    const std::string before = "x = 1; /* count */\r\ncount = 2;\r\n";
    ProgramSession s;
    HWND editor = StartWrapped(s, "r.c", before, 8, false);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(Log().find("dialog 201"), std::string::npos) << Log();
    s.Command(ID_EDIT_REPLACE);
    HWND replace = DialogWith(s, IDC_REPLACE_ALL);
    ASSERT_NE(replace, nullptr);
    SetDlgItemTextA(replace, IDC_SEARCH_TEXT, "count");
    SetDlgItemTextA(replace, IDC_REPLACE_TEXT, "total");
    SendDlgItemMessageA(replace, IDC_NO_COMMENT_HITS, BM_SETCHECK, BST_CHECKED, 0);
    Click(replace, IDC_NO_COMMENT_HITS);
    SendDlgItemMessageA(replace, IDC_NO_COMMENT_HITS, BM_SETCHECK, BST_CHECKED, 0);
    Click(replace, IDC_REPLACE_ALL);
    const std::string expected = "x = 1; /* count */\r\ntotal = 2;\r\n";
    EXPECT_EQ(SaveUntil(s, "r.c", expected), expected);
    EXPECT_NE(Log().find("box \"Replace all..\" \"1 replaces done\""), std::string::npos) << Log();
    ASSERT_TRUE(s.Close());
}

TEST_F(OvantaPlainText, SetCCommentOverACutCommentTakesTheIfdefPair)
{
    ProgramSession s;
    HWND editor = StartWrapped(s, "c.c", "a = 1; /* old */\r\nb = 2;", 8, false);
    ASSERT_NE(editor, nullptr);
    s.Command(ID_EDIT_SELECT_ALL);
    EditorCommand(editor, ID_EDIT_SETCCOMMENT);
    const std::string expected =
        "\r\n#ifdef __DONT_USE_THIS__\r\na = 1; /* old */\r\nb = 2;\r\n#endif /*__DONT_USE_THIS__*/\r\n";
    EXPECT_EQ(SaveUntil(s, "c.c", expected), expected);
    ASSERT_TRUE(s.Close());
}

TEST_F(OvantaPlainText, SetLineEndToMousePositionOnlyAtAFileLinesEnd)
{
    // LineWrap 12 on words: the first line takes several rows; right of
    // its first row the command must not put blanks into the string.
    const std::string text = "puts(\"alpha beta gamma\");\r\nx;\r\n";
    ProgramSession s;
    HWND editor = StartWrapped(s, "m.c", text, 12, true);
    ASSERT_NE(editor, nullptr);
    RECT client;
    GetClientRect(editor, &client);
    ASSERT_TRUE(OpenAndCloseContextMenu(s, editor, POINT{client.right - 4, 2}));
    EditorCommand(editor, ID_EDIT_LINEENDTOMOUSE);
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("m.c")), text);
    ASSERT_TRUE(s.Close());

    // A line of one row: blanks at its end, and nowhere else.
    ProgramSession t;
    editor = StartWrapped(t, "n.c", "x;\r\n" + text, 12, true);
    ASSERT_NE(editor, nullptr);
    GetClientRect(editor, &client);
    ASSERT_TRUE(OpenAndCloseContextMenu(t, editor, POINT{client.right - 4, 2}));
    EditorCommand(editor, ID_EDIT_LINEENDTOMOUSE);
    t.Command(ID_FILE_SAVE_CMD);
    const std::string saved = read_file(Work("n.c"));
    ASSERT_GT(saved.size(), 4 + text.size());
    EXPECT_EQ(saved.substr(0, 2), "x;");
    const size_t end = saved.find("\r\n");
    EXPECT_EQ(saved.find_first_not_of(' ', 2), end) << "only blanks behind \"x;\"";
    EXPECT_GT(end, 2u);
    EXPECT_EQ(saved.substr(end + 2), text);
    ASSERT_TRUE(t.Close());
}

} // namespace
