// The recent-makefile list in the settings file: read with its skip rules,
// written back without losing the file's other contents.
#include "cobrel_test_util.h"

#include "make/cobrel/wiz_history.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

typedef std::vector<std::string> lines;

// Entries come only from the [Settings] section, whose name matches without case, so [settings]
// counts and [other] is ignored. HIST_CNT limits how many FILEn keys are looked at, and an empty
// entry or a repeat differing only in case is skipped.
TEST(History, ReadSkipsEmptyAndRepeatedEntriesAndStopsAtItsCount)
{
    struct row {
        const char* label;
        lines file;
        lines expected;
    } rows[] = {
        {"no file", {}, {}},
        {"plain",
         {"[Settings]", "HIST_CNT=2", "FILE0=C:\\p\\a.mak", "FILE1=C:\\p\\b.mak", "FILE2=C:\\x.mak"},
         {"C:\\p\\a.mak", "C:\\p\\b.mak"}},
        {"skips",
         {"[other]", "FILE0=elsewhere", "[settings]", "HIST_CNT=4", "FILE0=C:\\a.mak", "FILE1=",
          "FILE2=c:\\A.MAK", "FILE3=C:\\Projekt M\xfcller\\m.mak"},
         {"C:\\a.mak", "C:\\Projekt M\xfcller\\m.mak"}},
        {"sixteen at most", {"[Settings]", "HIST_CNT=20"}, {}},
    };
    // Twenty entries with HIST_CNT=20 still read as sixteen, the list's upper bound.
    for (int i = 0; i < 20; ++i)
        rows[3].file.push_back("FILE" + std::to_string(i) + "=f" + std::to_string(i) + ".mak");
    for (int i = 0; i < 16; ++i)
        rows[3].expected.push_back("f" + std::to_string(i) + ".mak");
    for (const row& r : rows)
        EXPECT_EQ(history_from_lines(r.file), r.expected) << r.label;
}

TEST(History, WritingKeepsOtherKeysAndTheRestOfALongerList)
{
    lines before = {"; settings", "[Window]", "X=5", "[Settings]", "HIST_CNT=3", "FILE0=old0",
                    "FILE1=old1", "FILE2=old2", "Other=1", "[Tail]", "Y=2"};
    // A shorter list rewrites HIST_CNT and the first FILEn keys but leaves FILE1 and FILE2 in
    // place. The count then hides them, so the list reads back as one entry.
    lines after = history_into_lines(before, {"new0"});
    EXPECT_EQ(after, (lines{"; settings", "[Window]", "X=5", "[Settings]", "HIST_CNT=1",
                            "FILE0=new0", "FILE1=old1", "FILE2=old2", "Other=1", "[Tail]",
                            "Y=2"}));
    EXPECT_EQ(history_from_lines(after), lines{"new0"});
    // Without a [Settings] section, one is appended at the end of the lines.
    EXPECT_EQ(history_into_lines({"[Window]", "X=5"}, {"a", "b"}),
              (lines{"[Window]", "X=5", "[Settings]", "HIST_CNT=2", "FILE0=a", "FILE1=b"}));
    // New keys go right after HIST_CNT, before the next section header.
    EXPECT_EQ(history_into_lines({"[Settings]", "HIST_CNT=0", "[Tail]"}, {"a"}),
              (lines{"[Settings]", "HIST_CNT=1", "FILE0=a", "[Tail]"}));
}

TEST(History, SavedThroughTheFileAndReadBack)
{
    const std::string path = join_path(test_dir(), "cobrel.ini");
    write_file(path, "[Window]\nX=5\n");
    // Saving keeps the [Window] lines that were already in the file.
    ASSERT_TRUE(save_history(path, {"C:\\p\\a.mak", "C:\\q\\b.mak"}));
    lines read;
    EXPECT_TRUE(load_history(path, &read));
    EXPECT_EQ(read, (lines{"C:\\p\\a.mak", "C:\\q\\b.mak"}));
    EXPECT_NE(read_file(path).find("X=5"), std::string::npos);
    // A folder that does not exist makes the save return false.
    EXPECT_FALSE(save_history(join_path(test_dir(), "missing/dir/cobrel.ini"), {"a"}));
}

#ifdef _WIN32
// A settings file another program holds without sharing: its list is not
// known, so it is neither read as empty nor written over; let go, it reads
// as it was.
TEST(History, AFileThatCannotBeReadIsNotWrittenOver)
{
    const std::string path = join_path(test_dir(), "held.ini");
    const std::string text = "[Settings]\r\nHIST_CNT=1\r\nFILE0=C:\\p\\a.mak\r\n[Window]\r\nX=5\r\n";
    write_file(path, text);
    // Share mode 0 holds the file exclusively, so load_history and save_history cannot open it
    // while held is open.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    lines read{"stale"};
    // A failed load empties the output list instead of keeping "stale".
    EXPECT_FALSE(load_history(path, &read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(save_history(path, {}));
    CloseHandle(held);
    // The failed save left every byte untouched, CRLF line ends included.
    EXPECT_EQ(read_file(path), text);
    EXPECT_TRUE(load_history(path, &read));
    EXPECT_EQ(read, lines{"C:\\p\\a.mak"});
    // No file at all: an empty list, and one is written.
    const std::string none = join_path(test_dir(), "none.ini");
    DeleteFileA(none.c_str());
    // A missing file loads as success with an empty list, unlike a held one.
    EXPECT_TRUE(load_history(none, &read));
    EXPECT_TRUE(read.empty());
}
#endif

} // namespace
