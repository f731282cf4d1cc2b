// The checks a command-line tool makes of its files before it writes any:
// one file under two names, an output over an input or another output,
// outputs that cannot be written, inputs that are no plain files.
#include "common/regular_file.h"
#include "common/run_files.h"
#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, holding a.obj with "a" and sub/x.obj with "x". TearDown adds
// owner write permission back to every entry, which undoes the read-only test's removal of write
// bits from kept.bin.
class RunFiles : public testing::Test {
protected:
    void SetUp() override
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the running test, so no two tests share files.
        dir_ = host_path(test_folder(std::string("run_files_") + info->name()));
        ASSERT_TRUE(write_file(At("a.obj"), "a"));
        ASSERT_TRUE(make_dirs(At("sub")));
        ASSERT_TRUE(write_file(At("sub/x.obj"), "x"));
    }

    void TearDown() override
    {
        // The error_code overloads never throw, so a failing entry cannot abort teardown.
        std::error_code ignored;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_, ignored))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }

    // Paths are joined with "/" on every system; the tools accept either separator, as the
    // "sub\\X.obj" case shows.
    std::string At(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

TEST_F(RunFiles, NamesOfOneFileAreFoundAsTheToolsFindFiles)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // a.obj and sub/x.obj exist from SetUp. new.obj and new.lst never exist, so for them sameness
    // is judged only by folder and case-blind name.
    const Case cases[] = {
        {"a.obj", "a.obj", true},
        // Case and separator as the tools ignore them when they look for files.
        {"a.obj", "A.OBJ", true},
        {"sub/x.obj", "sub\\X.obj", true},
        // The same file reached through another folder name.
        {"sub/../a.obj", "a.obj", true},
        // Files that do not exist yet: the same name in the same folder.
        {"sub/new.obj", "sub/../sub/NEW.obj", true},
        {"new.lst", "new.LST", true},
        {"a.obj", "b.obj", false},
        {"sub/a.obj", "a.obj", false},
        {"a.obj", "a.obj.tmp", false},
        {"new.lst", "sub/new.lst", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(same_run_file(At(c.a), At(c.b)), c.same) << c.a << " and " << c.b;
}

TEST_F(RunFiles, AFileLinkedUnderAnotherNameIsTheSameFile)
{
    std::error_code ec;
    fs::create_hard_link(At("a.obj"), At("linked.bin"), ec);
    // Some file systems cannot make hard links; the test is then skipped rather than failed.
    if (ec)
        GTEST_SKIP() << "no hard links here: " << ec.message();
    EXPECT_TRUE(same_run_file(At("linked.bin"), At("a.obj")));
    EXPECT_FALSE(same_run_file(At("linked.bin"), At("sub/x.obj")));
}

TEST_F(RunFiles, AnOutputOverAnInputOrAnEarlierOutputIsTheClash)
{
    run_files files;
    run_files_input(&files, "a.obj", At("a.obj"), "object file");
    run_files_output(&files, "q.lst", At("q.lst"), "binary output file");
    run_files_output(&files, "q.mem", At("q.mem"), "memory map");
    // Three different names, none matching the input, give no clash.
    EXPECT_EQ(run_files_clash(files).output, nullptr);

    // Q.LST differs from q.lst only by case, so it clashes with that earlier output. The text
    // names the later file first, then the one it would overwrite.
    run_files_output(&files, "Q.LST", At("Q.LST"), "listing");
    run_clash clash = run_files_clash(files);
    ASSERT_NE(clash.output, nullptr);
    EXPECT_FALSE(clash.other_is_input);
    EXPECT_EQ(run_clash_text(clash), "listing 'Q.LST' would overwrite binary output file 'q.lst'");

    // An input named by an earlier output is the first clash found.
    files.outputs.insert(files.outputs.begin() + 1, run_file{"./a.obj", At("./a.obj"), "definition file"});
    // Inserted at index 1, './a.obj' is checked before q.mem and Q.LST. Its clash with the input
    // a.obj is therefore the one reported, with other_is_input set.
    clash = run_files_clash(files);
    ASSERT_NE(clash.output, nullptr);
    EXPECT_TRUE(clash.other_is_input);
    EXPECT_EQ(run_clash_text(clash), "definition file './a.obj' would overwrite object file 'a.obj'");
}

TEST_F(RunFiles, FoldersAndReadOnlyFilesCannotBeWritten)
{
    ASSERT_TRUE(write_file(At("old.bin"), "old"));
    ASSERT_TRUE(write_file(At("kept.bin"), "kept"));
    // With every write bit removed kept.bin is read-only. old.bin exists but stays writable,
    // new.bin does not exist yet, and sub is a folder.
    fs::permissions(At("kept.bin"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    struct Case {
        const char* name;
        bool writable;
    };
    const Case cases[] = {{"new.bin", true}, {"old.bin", true}, {"sub", false}, {"kept.bin", false}};
    for (const Case& c : cases) {
        // A fresh run_files for each case, so only that case's output is judged.
        run_files files;
        run_files_output(&files, c.name, At(c.name), "output file");
        const run_file* refused = run_files_unwritable(files);
        EXPECT_EQ(refused == nullptr, c.writable) << c.name;
    }
}

TEST_F(RunFiles, OnlyPlainFilesAreOpenedForReading)
{
    FILE* f = open_regular_file(At("a.obj"), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Only a plain file opens: a folder and a missing file both give null.
    EXPECT_EQ(open_regular_file(At("sub"), "rb"), nullptr);
    EXPECT_EQ(open_regular_file(At("missing.obj"), "rb"), nullptr);
    EXPECT_TRUE(is_regular_file(At("a.obj")));
    EXPECT_FALSE(is_regular_file(At("sub")));
}

TEST_F(RunFiles, AStreamThatWritesIntoAnInputIsFound)
{
    run_files files;
    run_files_input(&files, "sub/x.obj", At("sub/x.obj"), "input file");
    // Appending creates other.txt, which is no input, so no input is found.
    FILE* other = std::fopen(At("other.txt").c_str(), "ab");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(run_files_input_written_by(files, other), nullptr);
    std::fclose(other);
    // Opening the input itself for appending must be found through the stream alone. It is closed
    // before the assertion, so a failure cannot leave it open.
    FILE* into = std::fopen(At("sub/x.obj").c_str(), "ab");
    ASSERT_NE(into, nullptr);
    const run_file* found = run_files_input_written_by(files, into);
    std::fclose(into);
    ASSERT_NE(found, nullptr);
    // The result carries the short name it was given, not the full path.
    EXPECT_EQ(found->name, "sub/x.obj");
}

} // namespace
