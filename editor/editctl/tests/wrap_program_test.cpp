// Word wrap in the real ovanta.exe under Wine: a column block deleted over
// wrapped rows takes what the rows showed, and typing at the start of a
// wrapped line saved with "SaveLineWrap" writes the lines a whole wrap
// makes, none shorter; undo after that save gives the text back. Keys and
// the block's Alt keys go to the editor as messages; the results are read
// from the saved files.
#include "testing/winprog/ovanta_fixture.h"
#include "program_session.h"
#include "testing/kit/test_kit.h"

#include "editor/shell/resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

class OvantaWrapProgram : public OvantaProgramTest {
protected:
    // Alt with an arrow key, as the system sends it to the window with the
    // focus.
    static void AltKey(HWND editor, UINT vk)
    {
        SendMessageA(editor, WM_SYSKEYDOWN, vk, 0x20000001);
        SendMessageA(editor, WM_SYSKEYUP, vk, 0xE0000001);
    }
    // Whether a line of the text is longer than the column.
    static bool wraps(const std::string& text, int column)
    {
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find_first_of("\r\n", from);
            if (end == std::string::npos)
                end = text.size();
            if (static_cast<int>(end - from) > column)
                return true;
            from = end + 1;
        }
        return false;
    }
    // Starts the program on a file of the working folder with that text,
    // tab width 4 and the wrap column; the file's editor.
    HWND Open(ProgramSession& s, const std::string& name, const std::string& text, int column,
              bool saveLineWrap)
    {
        EXPECT_TRUE(write_file(Work(name), text));
        Setting("DefaultSettings", "TabWidth", "4");
        Setting("DefaultSettings", "LineWrap", std::to_string(column));
        Setting("DefaultSettings", "WrapOnWords", "0");
        Setting("DefaultSettings", "SaveLineWrap", saveLineWrap ? "1" : "0");
        Start(s, name, "");
        // A text whose saved breaks would change the file is changed from
        // the start: its title says so.
        return EditorOf(Child(s.MainWindow(), saveLineWrap && wraps(text, column) ? name + " *" : name));
    }
};

// "abcdefgh<tab>ijklmnopqrs" wrapped at 7 shows the rows "abcdefg",
// "h<tab>ijk" (the tab takes columns 1 to 3) and "lmnopqr": the block at
// column 6 over the three rows holds g, k and r, and Delete takes exactly
// these.
TEST_F(OvantaWrapProgram, DeletingAColumnBlockOverWrappedRowsTakesWhatTheyShowed)
{
    ProgramSession s;
    HWND editor = Open(s, "block.txt", "abcdefgh\tijklmnopqrs\r\n", 7, false);
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 6; ++i)
        Key(editor, VK_RIGHT);
    AltKey(editor, VK_RIGHT);
    AltKey(editor, VK_DOWN);
    AltKey(editor, VK_DOWN);
    Key(editor, VK_DELETE);
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("block.txt")), "abcdefh\tijlmnopqs\r\n");
    // One undo gives the three characters back.
    s.Command(ID_EDIT_UNDO);
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("block.txt")), "abcdefgh\tijklmnopqrs\r\n");
    ASSERT_TRUE(s.Close());
}

// Typing at the start of a line wrapped at 5 moves every row: saved with
// "SaveLineWrap" the file gets rows of 5, none of one character; undo after
// the save takes back exactly what was typed.
TEST_F(OvantaWrapProgram, TypingAtTheStartOfAWrappedLineSavesFullRows)
{
    ProgramSession s;
    HWND editor = Open(s, "rows.txt", "abcdefghijklmno\r\n", 5, true);
    ASSERT_NE(editor, nullptr);
    Type(editor, "xy");
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("rows.txt")), "xyabc\r\ndefgh\r\nijklm\r\nno\r\n");
    s.Command(ID_EDIT_UNDO);
    s.Command(ID_EDIT_UNDO);
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("rows.txt")), "abcde\r\nfghij\r\nklmno\r\n");
    ASSERT_TRUE(s.Close());
}

} // namespace
