// Word wrap in the real ovanta.exe under Wine: a column block deleted over
// wrapped rows takes what the rows showed, and typing at the start of a
// wrapped line saved with "SaveLineWrap" writes the lines a whole wrap
// makes, none shorter; undo after that save gives the text back. Keys and
// the block's Alt keys go to the editor as messages; the results are read
// from the saved files.
#include "testing/winprog/ovanta_fixture.h"
#include "program_session.h"
#include "testing/kit/test_kit.h"

#include "editor/shell/ovanta_messages.h"
#include "editor/shell/resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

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
    // The first undo gives back the rows the save made lines of, the next
    // two the typed characters.
    s.Command(ID_EDIT_UNDO);
    s.Command(ID_EDIT_UNDO);
    s.Command(ID_EDIT_UNDO);
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("rows.txt")), "abcde\r\nfghij\r\nklmno\r\n");
    ASSERT_TRUE(s.Close());
}

// "abcdefgh" wrapped at 5, caret before "e", "X" typed: it is its row's
// last character. One Backspace takes it, a second one the "d" before the
// caret, wherever the rows break.
TEST_F(OvantaWrapProgram, BackspaceAtAWrappedRowsStartDeletesTheCharacterBefore)
{
    ProgramSession s;
    HWND editor = Open(s, "back.txt", "abcdefgh\r\n", 5, false);
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 4; ++i)
        Key(editor, VK_RIGHT);
    Type(editor, "X");
    Type(editor, "\b");
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("back.txt")), "abcdefgh\r\n");
    Type(editor, "\b");
    Key(editor, VK_DELETE);
    s.Command(ID_FILE_SAVE_CMD);
    EXPECT_EQ(read_file(Work("back.txt")), "abcfgh\r\n");
    ASSERT_TRUE(s.Close());
}

// After a save with "SaveLineWrap" the editor's lines are the file's: going
// to line 15 (as a diagnostic "wrap.c 15" does) lands on line 15 of the
// file on disk.
TEST_F(OvantaWrapProgram, GoingToALineAfterSavingWrappedRowsLandsOnTheFilesLine)
{
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += "line" + std::to_string(i) + " abcdefghij\r\n";
    ProgramSession s;
    HWND editor = Open(s, "wrap.c", text, 10, true);
    ASSERT_NE(editor, nullptr);
    s.Command(ID_FILE_SAVE_CMD);
    const std::string saved = read_file(Work("wrap.c"));
    std::vector<std::string> lines(1);
    for (char ch : saved) {
        if (ch == '\n')
            lines.emplace_back();
        else if (ch != '\r')
            lines.back().push_back(ch);
    }
    ASSERT_GT(lines.size(), 15u);
    SendMessageA(GetParent(editor), WM_GOTO_LINE, 15, 0);
    Type(editor, "#");
    s.Command(ID_FILE_SAVE_CMD);
    const std::string after = read_file(Work("wrap.c"));
    std::vector<std::string> now(1);
    for (char ch : after) {
        if (ch == '\n')
            now.emplace_back();
        else if (ch != '\r')
            now.back().push_back(ch);
    }
    ASSERT_GT(now.size(), 16u);
    // The typed character went to the start of line 15 (which now wraps
    // once more).
    EXPECT_EQ(now[14] + now[15], "#" + lines[14]) << after;
    ASSERT_TRUE(s.Close());
}

// In one long line wrapped at 40, a key lays out the rows near it and
// leaves the rest of the line for later; the rows the window shows are
// laid out before a key or a paint uses them: going 150 rows down from
// the typed characters and to the row's start lands on the 6,000th
// character, as a wrap of the whole line puts it.
TEST_F(OvantaWrapProgram, RowsFarBehindAKeyInALongLineAreLaidOutBeforeTheyAreUsed)
{
    std::string line;
    for (int i = 0; line.size() < 20000; ++i)
        line.push_back(static_cast<char>('a' + i % 26));
    ProgramSession s;
    HWND editor = Open(s, "long.txt", line + "\r\n", 40, false);
    ASSERT_NE(editor, nullptr);
    Type(editor, "xy");
    for (int i = 0; i < 150; ++i)
        Key(editor, VK_DOWN);
    Key(editor, VK_HOME);
    Type(editor, "Z");
    s.Command(ID_FILE_SAVE_CMD);
    std::string want = "xy" + line;
    want.insert(6000, "Z");
    const std::string saved = read_file(Work("long.txt"));
    EXPECT_EQ(saved.find('Z'), 6000u);
    want += "\r\n";
    size_t differ = 0;
    while (differ < saved.size() && differ < want.size() && saved[differ] == want[differ])
        ++differ;
    EXPECT_TRUE(saved == want) << "nothing else changed: " << saved.size() << " bytes saved, " << want.size()
                               << " meant; first apart at " << differ << ": \""
                               << saved.substr(differ > 20 ? differ - 20 : 0, 60) << "\" against \""
                               << want.substr(differ > 20 ? differ - 20 : 0, 60) << "\"";
    ASSERT_TRUE(s.Close());
}

} // namespace
