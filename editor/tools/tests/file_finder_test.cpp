/*
 * Tests for CRecursiveFileFind and the current-folder functions it reads relative paths against. A
 * finder is set up with Init (search text or null, start folder, space-separated masks, flags) and
 * then drained with FindNextFile: the first call passes 0 and later calls pass 1. Each file yields
 * 1, the end of the walk or a missing folder yields 0, and a cancel yields -1. While a file is
 * current, GetFileBuffer up to GetDataEnd holds its data, and FindNextHit steps through the hits
 * by line and column. The walk's order is the file system's, so lists are sorted before they are
 * compared.
 */
#include "editor/editctl/current_folder.h"
#include "editor/tools/file_finder.h"
#include "editor/tools/search_request.h"

#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Paths as the finder reports them: host form, the platform's separator.
std::string Host(const std::string& path) { return host_path(path); }

// Drains a finder into a sorted list. The loop stops at the first result other than 1, so both the
// end (0) and a cancel (-1) end it, and sorting makes the result independent of the order the file
// system lists entries in.
std::vector<std::string> ListAll(CRecursiveFileFind& finder)
{
    std::vector<std::string> paths;
    std::string path;
    for (int r = finder.FindNextFile(&path, 0); r == 1; r = finder.FindNextFile(&path, 1))
        paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Takes the vector by value so a braced list can be sorted and returned in one expression.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::string Join(const std::string& a, const std::string& b) { return JoinPath(a, b); }

} // namespace

TEST(FileFinder, ListsMatchingFilesBelowTheStartWithFullPaths)
{
    const std::string root = test_folder("list");
    write_file(root + "/a.c", "one");
    write_file(root + "/b.h", "two");
    write_file(root + "/c.txt", "three");
    write_file(root + "/empty.c", "");
    fresh_dir(root + "/sub");
    write_file(root + "/sub/d.c", "four");
    fresh_dir(root + "/sub/deeper");
    write_file(root + "/sub/deeper/e.h", "five");
    const std::string host = Host(root);

    CRecursiveFileFind flat;
    // With flags 0 only the start folder is read. c.txt matches neither mask, and sub/d.c is left
    // out.
    flat.Init(nullptr, host.c_str(), "*.c *.h", 0);
    // The empty file comes with its own path.
    EXPECT_EQ(ListAll(flat), Sorted({Join(host, "a.c"), Join(host, "b.h"), Join(host, "empty.c")}));

    CRecursiveFileFind deep;
    deep.Init(nullptr, host.c_str(), "*.c *.h", kSearchSubdirectories);
    EXPECT_EQ(ListAll(deep),
              Sorted({Join(host, "a.c"), Join(host, "b.h"), Join(host, "empty.c"), Join(Join(host, "sub"), "d.c"),
                      Join(Join(Join(host, "sub"), "deeper"), "e.h")}));

    CRecursiveFileFind noMasks;
    // With no masks nothing is listed, even with subdirectories asked for.
    noMasks.Init(nullptr, host.c_str(), nullptr, kSearchSubdirectories);
    EXPECT_TRUE(ListAll(noMasks).empty());
}

TEST(FileFinder, EmptyFileIsReportedWithItsOwnPath)
{
    const std::string root = test_folder("empty");
    write_file(root + "/full.c", "text");
    fresh_dir(root + "/z");
    write_file(root + "/z/empty.c", "");
    const std::string host = Host(root);
    CRecursiveFileFind finder;
    // With no search text each matching file is still read, so its buffer can be checked.
    finder.Init(nullptr, host.c_str(), "*.c", kSearchSubdirectories);
    std::string path;
    for (int r = finder.FindNextFile(&path, 0); r == 1; r = finder.FindNextFile(&path, 1)) {
        EXPECT_EQ(path, finder.GetFilePath());
        // The range from buffer start to data end is the file's whole content; for z/empty.c it is
        // empty.
        const std::string content(finder.GetFileBuffer(), finder.GetDataEnd());
        EXPECT_EQ(content, path == Host(root + "/z/empty.c") ? "" : "text") << path;
    }
}

TEST(FileFinder, NeverChangesTheCurrentDirectory)
{
    const std::string root = test_folder("cwd");
    fresh_dir(root + "/one");
    fresh_dir(root + "/one/two");
    write_file(root + "/one/two/x.c", "needle");
    write_file(root + "/one/y.c", "needle");
    // Recorded before the walk so the checks during and after it show that descending into one/two
    // never moves the process's current folder.
    const std::string before = CurrentFolder();
    CRecursiveFileFind finder;
    finder.Init("needle", Host(root).c_str(), "*.c", kSearchSubdirectories);
    std::string path;
    int files = 0;
    for (int r = finder.FindNextFile(&path, 0); r == 1; r = finder.FindNextFile(&path, 1)) {
        ++files;
        EXPECT_EQ(CurrentFolder(), before);
    }
    // Both x.c and y.c hold "needle", so both are found.
    EXPECT_EQ(files, 2);
    EXPECT_EQ(CurrentFolder(), before);

    // A relative start directory is taken from the current directory.
    CRecursiveFileFind relative;
    // The relative name resolves against the current folder; since no such folder exists, the
    // first call returns 0.
    relative.Init(nullptr, "no-such-folder-here", "*.*", 0);
    EXPECT_EQ(relative.FindNextFile(&path, 0), 0);
    EXPECT_EQ(CurrentFolder(), before);
}

// The current folder's one owner: each change names its action, a folder
// that cannot be entered changes nothing, and the file walk reads relative
// names against whatever the last action entered.
TEST(CurrentFolder, EachActionLeavesItsFolderAndTheWalkReadsIt)
{
    const std::string before = CurrentFolder();
    const std::string root = test_folder("owner");
    fresh_dir(root + "/doc");
    fresh_dir(root + "/tool");
    write_file(root + "/tool/t.c", "needle");
    // One row per folder change: what is asked, whether EnterFolder succeeds, and what the current
    // folder and the recorded change must be afterwards.
    struct Step {
        FolderChange action;
        std::string folder;    // asked for
        bool entered;
        std::string current;   // the folder current after the step
        FolderChange recorded; // the last change after the step
    };
    // A folder that cannot be entered (gone, or the empty name) leaves both the folder and the
    // recorded change from the tool row. The last row returns to root, so "tool" below resolves to
    // root/tool.
    const Step steps[] = {
        {FolderChange::kDocumentOpened, root + "/doc", true, root + "/doc", FolderChange::kDocumentOpened},
        {FolderChange::kToolStarted, root + "/tool", true, root + "/tool", FolderChange::kToolStarted},
        {FolderChange::kWorkspaceOpened, root + "/gone", false, root + "/tool", FolderChange::kToolStarted},
        {FolderChange::kOptionsLoaded, "", false, root + "/tool", FolderChange::kToolStarted},
        {FolderChange::kLastDocumentClosed, root, true, root, FolderChange::kLastDocumentClosed},
    };
    for (const Step& step : steps) {
        const std::string what = FolderChangeName(step.action);
        EXPECT_EQ(EnterFolder(Host(step.folder), step.action), step.entered) << what;
        EXPECT_EQ(CurrentFolder(), Host(step.current)) << what;
        EXPECT_EQ(LastFolderChange(), step.recorded) << what;
        EXPECT_EQ(LastEnteredFolder(), Host(step.current)) << what;
    }
    EXPECT_EQ(FullDirectory("tool"), JoinPath(Host(root), "tool"));
    CRecursiveFileFind relative;
    relative.Init("needle", "tool", "*.c", 0);
    std::string path;
    EXPECT_EQ(relative.FindNextFile(&path, 0), 1);
    EXPECT_EQ(path, JoinPath(JoinPath(Host(root), "tool"), "t.c"));
    // Restores the folder the test began in, so later tests resolve relative names as before.
    ASSERT_TRUE(EnterFolder(before, FolderChange::kNone));
}

TEST(FileFinder, BufferGrowsInSubdirectoriesWithoutLosingTheWalk)
{
    // Files larger than the first buffer in nested folders between small
    // ones: every file's data must arrive whole, wherever the buffer grew.
    const std::string root = test_folder("grow");
    std::vector<std::pair<std::string, std::string>> files;
    // Each file ends in "END", so a short read loses the marker. The largest file, c.txt, is
    // 300000 + 3 = 300003 bytes.
    auto add = [&](const std::string& rel, size_t size, char fill) {
        std::string data(size, fill);
        data += "END";
        write_file(root + "/" + rel, data);
        files.emplace_back(rel, data);
    };
    add("a.txt", 10, 'a');
    fresh_dir(root + "/big1");
    add("big1/b.txt", 100000, 'b');
    fresh_dir(root + "/big1/big2");
    add("big1/big2/c.txt", 300000, 'c');
    add("big1/d.txt", 20, 'd');
    add("e.txt", 200000, 'e');
    add("f.txt", 5, 'f');

    CRecursiveFileFind finder;
    finder.Init(nullptr, Host(root).c_str(), "*.txt", kSearchSubdirectories);
    std::string path;
    size_t seen = 0;
    for (int r = finder.FindNextFile(&path, 0); r == 1; r = finder.FindNextFile(&path, 1)) {
        const std::string content(finder.GetFileBuffer(), finder.GetDataEnd());
        // The data is followed by a terminating NUL.
        EXPECT_EQ(*finder.GetDataEnd(), '\0');
        bool matched = false;
        for (const auto& f : files)
            matched |= path == Host(root + "/" + f.first) && content == f.second;
        EXPECT_TRUE(matched) << path;
        ++seen;
    }
    EXPECT_EQ(seen, files.size());
    // 300004 is the largest file, 300003 bytes, plus its terminating NUL.
    EXPECT_GE(finder.BufferCapacity(), 300004u);
}

TEST(FileFinder, SearchModeReturnsOnlyFilesWithHitsAndStepsThroughThem)
{
    const std::string root = test_folder("search");
    write_file(root + "/hit.c", "int a;\nprint(int)\r\n\tint_x int\n");
    write_file(root + "/miss.c", "nothing here");
    write_file(root + "/empty.c", "");
    CRecursiveFileFind finder;
    finder.Init("int", Host(root).c_str(), "*.c", kSearchWholeWords);
    std::string path;
    ASSERT_EQ(finder.FindNextFile(&path, 0), 1);
    EXPECT_EQ(path, Host(root + "/hit.c"));
    struct {
        int line, column;
    } expected[] = {{1, 1}, {2, 7}, {3, 8}};
    // The second round shows that after the null result the next FindNextHit starts over at the
    // first hit.
    for (int round = 0; round < 2; ++round) { // at the end the read position is back at the start
        for (const auto& e : expected) {
            int line = 0, column = 0;
            const char* hit = finder.FindNextHit(&line, &column);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(std::string(hit, 3), "int");
            EXPECT_EQ(line, e.line);
            EXPECT_EQ(column, e.column);
        }
        int line = 0, column = 0;
        EXPECT_EQ(finder.FindNextHit(&line, &column), nullptr);
        // When no hit remains, line and column are set to -1.
        EXPECT_EQ(line, -1);
        EXPECT_EQ(column, -1);
    }
    // miss.c and empty.c have no hits, so the next file call ends the walk.
    EXPECT_EQ(finder.FindNextFile(&path, 1), 0);

    // With a hit asked for, the read position moves past the first one.
    CRecursiveFileFind second;
    second.Init("int", Host(root).c_str(), "*.c", kSearchWholeWords);
    const char* first = nullptr;
    ASSERT_EQ(second.FindNextFile(&path, 0, &first), 1);
    EXPECT_EQ(first, second.GetFileBuffer());
    int line = 0, column = 0;
    second.FindNextHit(&line, &column);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(second.Advance(-1000), second.GetFileBuffer() + 16); // out of the data: stays
    EXPECT_EQ(second.Advance(-16), second.GetFileBuffer() + 16);
    second.FindNextHit(&line, &column);
    EXPECT_EQ(line, 1);
}

TEST(FileFinder, LineCountingIsOnePassOverTheFile)
{
    // 200000 hits, one per line: counting each line from the file start
    // would take hours; one pass takes a moment.
    const int lines = 200000;
    std::string data;
    for (int i = 0; i < lines; ++i)
        data += "x hit\n";
    const std::string root = test_folder("lines");
    write_file(root + "/many.txt", data);
    CRecursiveFileFind finder;
    finder.Init("hit", Host(root).c_str(), "*.txt", kSearchMatchCase);
    std::string path;
    ASSERT_EQ(finder.FindNextFile(&path, 0), 1);
    int line = 0, column = 0;
    int n = 0;
    while (finder.FindNextHit(&line, &column)) {
        ++n;
        // Stops at the first wrong position so a fault is reported once, not for every later hit.
        if (line != n || column != 3) {
            ADD_FAILURE() << "hit " << n << " at " << line << "," << column;
            break;
        }
    }
    EXPECT_EQ(n, lines);
}

TEST(FileFinder, TextModeGivesOneCarriageReturnPerLine)
{
    const std::string root = test_folder("textmode");
    // In text mode CRLF and a lone LF both become one CR, a lone CR stays, and the final "d" has
    // no line end added.
    write_file(root + "/t.c", "a\r\nb\nc\rd");
    CRecursiveFileFind finder;
    finder.Init(nullptr, Host(root).c_str(), "*.c", kSearchTextMode);
    std::string path;
    ASSERT_EQ(finder.FindNextFile(&path, 0), 1);
    EXPECT_EQ(std::string(finder.GetFileBuffer(), finder.GetDataEnd()), "a\rb\rc\rd");
}

TEST(FileFinder, CancelEndsTheWalkAndMissingFolderEndsItAtOnce)
{
    const std::string root = test_folder("cancel");
    for (int i = 0; i < 5; ++i)
        write_file(root + "/f" + std::to_string(i) + ".c", "x");
    CRecursiveFileFind finder;
    finder.Init(nullptr, Host(root).c_str(), "*.c", 0);
    int steps = 0;
    // The cancel test answers true from its second call on, so the walk ends with -1 before all
    // five files are listed.
    finder.SetCancelTest([&steps] { return ++steps >= 2; });
    std::string path;
    int r = finder.FindNextFile(&path, 0);
    int found = 0;
    while (r == 1) {
        ++found;
        r = finder.FindNextFile(&path, 1);
    }
    EXPECT_EQ(r, -1);
    EXPECT_LT(found, 5);

    CRecursiveFileFind missing;
    // A missing start folder ends the walk at once with 0, not -1.
    missing.Init(nullptr, Host(root + "/missing").c_str(), "*.c", kSearchSubdirectories);
    EXPECT_EQ(missing.FindNextFile(&path, 0), 0);
}

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

// Runs only where POSIX symlinks and FIFOs exist.
TEST(FileFinder, LinkedFilesAreReadLinkedFoldersAndOtherEntriesPassedOver)
{
    // The kinds of entries a folder lists: the finder reads regular files
    // and linked ones, enters real folders only (a linked folder could lead
    // back up the tree), and passes over dangling links and pipes.
    const std::string root = test_folder("kinds");
    write_file(root + "/plain.c", "int plain;");
    fresh_dir(root + "/sub");
    write_file(root + "/sub/inner.c", "int inner;");
    // Link targets are relative to the link's folder, so linked.c reads plain.c's content.
    ASSERT_EQ(symlink("plain.c", (root + "/linked.c").c_str()), 0);
    // If the linked folder were entered, sub/inner.c would be listed a second time under
    // linkedsub.
    ASSERT_EQ(symlink("sub", (root + "/linkedsub").c_str()), 0);
    ASSERT_EQ(symlink("gone.c", (root + "/dangling.c").c_str()), 0);
    // The pipe has no writer, so opening it for reading would block; the expected list leaves it
    // out.
    ASSERT_EQ(mkfifo((root + "/pipe.c").c_str(), 0600), 0);
    const std::string host = Host(root);

    CRecursiveFileFind finder;
    finder.Init("int", host.c_str(), "*.c", kSearchSubdirectories);
    std::vector<std::string> paths;
    std::string path;
    for (int r = finder.FindNextFile(&path, 0); r == 1; r = finder.FindNextFile(&path, 1)) {
        int line = 0, column = 0;
        // Every file read begins with "int", so each one's first hit is at 1,1.
        ASSERT_NE(finder.FindNextHit(&line, &column), nullptr) << path;
        EXPECT_EQ(line, 1);
        EXPECT_EQ(column, 1);
        paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, Sorted({Join(host, "linked.c"), Join(host, "plain.c"), Join(Join(host, "sub"), "inner.c")}));
}
#endif
