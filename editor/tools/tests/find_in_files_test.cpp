#ifdef _WIN32
#include <windows.h>
#endif

#include "editor/editctl/current_folder.h"
#include "editor/tools/find_in_files.h"
#include "editor/tools/file_finder.h"

#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct RecordingOutput : CNeutralFindInFilesOutput {
    std::vector<std::string> lines;
    int cancelAfter = -1; // CancelRequested calls before it answers true
    std::string openPath;
    int openHits = 0;
    bool openCancelled = false; // the user stops the search of the open document
    bool finished = false;

    void AppendLine(const std::string& line, bool) override { lines.push_back(line); }
    bool CancelRequested() override { return cancelAfter >= 0 && cancelAfter-- == 0; }
    bool SearchOpenDocument(const std::string& path, int* hits, bool* cancelled) override
    {
        if (path != openPath)
            return false;
        for (int i = 0; i < openHits; ++i)
            lines.push_back(path + "(9,9):from the editor");
        *hits = openHits;
        *cancelled = openCancelled;
        return true;
    }
    void SearchFinished() override { finished = true; }

    // Header, sorted hit lines, last line: the walk's order is the file system's.
    std::vector<std::string> Normalised() const
    {
        std::vector<std::string> v = lines;
        if (v.size() > 2)
            std::sort(v.begin() + 1, v.end() - 1);
        return v;
    }
};

// A disk search for "int" in the C sources below dir (which outlives it).
SearchRequest IntSearch(const std::string& dir, uint32_t flags)
{
    SearchRequest r;
    r.scope = kScopeDiskFiles;
    r.flags = flags | kSearchForward | kSearchStandard;
    r.text = "int";
    r.fileFilter = "*.c *.h";
    r.directory = dir.c_str();
    return r;
}

class FindInFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = test_folder("tree");
        write_file(root_ + "/a.c", "int main()\n{\n  int x; // int\n}\n");  // LF only
        write_file(root_ + "/cr.c", "int a;\rint b;\r");                       // CR only
        write_file(root_ + "/crlf.h", "x\r\nint\r\n");
        write_file(root_ + "/bin.c", std::string("\x01\x02\0int\0\xff", 9));
        write_file(root_ + "/empty.c", "");
        write_file(root_ + "/notes.txt", "int");                                // no mask matches
        fresh_dir(root_ + "/sub");
        write_file(root_ + "/sub/long.c", std::string(20000, 'a') + " int " + std::string(20000, 'b') + "\n");
        fresh_dir(root_ + "/sub/deep");
        write_file(root_ + "/sub/deep/d.h", "printf int\n");
        host_ = host_path(root_);
    }

    std::string P(const std::string& rel) const
    {
        std::string p = host_;
        size_t start = 0;
        for (size_t slash; (slash = rel.find('/', start)) != std::string::npos; start = slash + 1)
            p = JoinPath(p, rel.substr(start, slash - start));
        return JoinPath(p, rel.substr(start));
    }

    SearchRequest Request(uint32_t flags) { return IntSearch(host_, flags); }

    std::string root_, host_;
};

} // namespace

TEST_F(FindInFiles, EveryHitLineAndTheTotals)
{
    const std::string before = CurrentFolder();
    RecordingOutput out;
    EXPECT_EQ(SearchDiskFiles(Request(kSearchSubdirectories), false, out), 10);
    std::vector<std::string> expected = {
        "Search for \"int\"...",
        P("a.c") + "(1,1):int main()",
        P("a.c") + "(3,3):  int x; // int",
        P("a.c") + "(3,13):  int x; // int",
        P("cr.c") + "(1,1):int a;", // a CR alone ends a line, as in the editor
        P("cr.c") + "(2,1):int b;",
        P("crlf.h") + "(2,1):int",
        P("bin.c") + "(1,4):int",
        P("sub/long.c") + "(1,20002):" + std::string(40, 'a'),
        P("sub/deep/d.h") + "(1,3):printf int",
        P("sub/deep/d.h") + "(1,8):printf int",
        "Found 10 matches in 6 files.",
    };
    std::sort(expected.begin() + 1, expected.end() - 1);
    EXPECT_EQ(out.Normalised(), expected);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(FindInFiles, FlagsNarrowTheHits)
{
    struct {
        uint32_t flags;
        bool suppressComments;
        std::string summary;
    } cases[] = {
        {0, false, "Found 7 matches in 4 files."},                        // top folder only
        {kSearchSubdirectories | kSearchWholeWords, false, "Found 9 matches in 6 files."}, // not in printf
        {kSearchSubdirectories, true, "Found 9 matches in 6 files."},     // the comment's hit left out
        {kSearchSubdirectories | kSearchSkipComments, false, "Found 9 matches in 6 files."},
        {kSearchSubdirectories | kSearchMatchCase, false, "Found 10 matches in 6 files."},
    };
    for (const auto& c : cases) {
        RecordingOutput out;
        SearchDiskFiles(Request(c.flags), c.suppressComments, out);
        EXPECT_EQ(out.lines.back(), c.summary) << c.flags;
    }
    SearchRequest upper = Request(kSearchSubdirectories | kSearchMatchCase);
    upper.text = "INT";
    RecordingOutput none;
    EXPECT_EQ(SearchDiskFiles(upper, false, none), 0);
    EXPECT_EQ(none.lines, (std::vector<std::string>{"Search for \"INT\"...", "Not any matches found!"}));
}

TEST_F(FindInFiles, OpenDocumentIsSearchedInsteadOfItsDiskCopy)
{
    RecordingOutput out;
    out.openPath = P("a.c");
    out.openHits = 2;
    EXPECT_EQ(SearchDiskFiles(Request(kSearchSubdirectories), false, out), 9);
    EXPECT_EQ(std::count(out.lines.begin(), out.lines.end(), P("a.c") + "(9,9):from the editor"), 2);
    EXPECT_EQ(out.lines.back(), "Found 9 matches in 6 files.");
}

// Escape read while the open document is searched stops the whole walk,
// on one thread as on several.
TEST_F(FindInFiles, CancelInAnOpenDocumentStopsTheWalk)
{
    for (unsigned threads : {1u, 4u}) {
        RecordingOutput out;
        out.openPath = P("a.c");
        out.openHits = 1;
        out.openCancelled = true;
        const int hits = SearchDiskFiles(Request(kSearchSubdirectories), false, out, threads);
        EXPECT_EQ(out.lines.back(), "Canceled by the operator") << threads;
        EXPECT_FALSE(out.finished);
        EXPECT_EQ(static_cast<int>(out.lines.size()), hits + 2);
        EXPECT_EQ(out.lines[out.lines.size() - 2], P("a.c") + "(9,9):from the editor") << threads;
    }
}

// Escape is looked at before each hit of a file, not only between files:
// a search stopped once two hits are listed lists those two, on one thread
// as on several, a hit passed over in a comment asked for too.
TEST_F(FindInFiles, CancelIsAskedBeforeEachHitOfAFile)
{
    struct Cancelling : RecordingOutput {
        bool CancelRequested() override { return lines.size() >= 3; } // the header and two hits
    };
    const std::string root = test_folder("hits");
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "int x; // int\n";
    write_file(root + "/many.c", text);
    const std::string dir = host_path(root);
    const std::string many = JoinPath(dir, "many.c");
    for (const unsigned threads : {1u, 4u}) {
        for (const bool comments : {false, true}) {
            Cancelling out;
            EXPECT_EQ(SearchDiskFiles(IntSearch(dir, 0), comments, out, threads), 2);
            const std::vector<std::string> expected = {
                "Search for \"int\"...",
                many + "(1,1):int x; // int",
                many + (comments ? "(2,1)" : "(1,11)") + ":int x; // int",
                "Canceled by the operator",
            };
            EXPECT_EQ(out.lines, expected) << threads << " threads, comments " << comments;
            EXPECT_FALSE(out.finished);
        }
    }
}

TEST_F(FindInFiles, CancelStopsWithoutSummaryAndMissingFolderFindsNothing)
{
    RecordingOutput out;
    out.cancelAfter = 3;
    const int hits = SearchDiskFiles(Request(kSearchSubdirectories), false, out);
    EXPECT_EQ(out.lines.back(), "Canceled by the operator");
    EXPECT_FALSE(out.finished);
    EXPECT_EQ(static_cast<int>(out.lines.size()), hits + 2);

    SearchRequest missing = Request(kSearchSubdirectories);
    const std::string nowhere = host_path(root_ + "/nowhere");
    missing.directory = nowhere.c_str();
    RecordingOutput empty;
    EXPECT_EQ(SearchDiskFiles(missing, false, empty), 0);
    EXPECT_EQ(empty.lines.back(), "Not any matches found!");
}

// The name as the walk spells one the code page cannot hold: each
// character it lacks a "?".
std::string SpeltWithQuestionMarks(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        const std::string one = narrow_name(utf8.substr(i, n));
        out += one.empty() ? "?" : one;
        i += n;
    }
    return out;
}

// On a volume that keeps no short names, a file or folder whose name the
// code page cannot hold has no name that opens it: each one the search
// would have read is told by a line at its place in the walk, and the
// others are searched as ever; a name the masks leave out is not told. On
// one thread and on several alike.
TEST(FindInFilesNames, FilesWithoutANameThatOpensThemAreTold)
{
    const std::string root = test_folder("unheld");
    const struct {
        const char* name; // UTF-8
        int hits;         // "int" in the file
    } files[] = {{"a.c", 1}, {"\u00e9.c", 2}, {"\u65e5\u672c.c", 4}, {"\u0101.c", 5},
                 {"\u65e5.txt", 6}, {"\u65e5\u672c/x.c", 7}, {"Proj\u00e9kt/p.c", 8}};
    ASSERT_TRUE(make_dir_utf8(root + "/\u65e5\u672c"));
    ASSERT_TRUE(make_dir_utf8(root + "/Proj\u00e9kt"));
    for (const auto& f : files) {
        std::string text;
        for (int i = 0; i < f.hits; ++i)
            text += "int\n";
        ASSERT_TRUE(write_file_utf8(root + "/" + f.name, text)) << f.name;
    }
    const std::string host = host_path(root);
    // What must be searched and what told: a name held is searched; one
    // not held is told where the masks take it (a folder is told whole).
    int searched = 0;
    std::vector<std::string> told;
    for (const auto& f : files) {
        const std::string name = f.name;
        const size_t slash = name.find('/');
        const std::string first = name.substr(0, slash);
        if (narrow_name(first).empty()) {
            const bool taken = slash != std::string::npos || first.find(".txt") == std::string::npos;
            const std::string line = PassedOverLine(JoinPath(host, SpeltWithQuestionMarks(first)));
            if (taken && std::find(told.begin(), told.end(), line) == told.end())
                told.push_back(line);
        } else if (name.find(".txt") == std::string::npos) {
            searched += f.hits;
        }
    }
    std::sort(told.begin(), told.end());
#ifdef _WIN32
    if (GetACP() == 1252) {
        EXPECT_EQ(told.size(), 3u); // 日本.c, ā.c and the folder 日本
    }
#endif
    WithoutShortNames(true);
    struct ShortNamesBack {
        ~ShortNamesBack() { WithoutShortNames(false); }
    } back;
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        RecordingOutput out;
        EXPECT_EQ(SearchDiskFiles(IntSearch(host, kSearchSubdirectories), false, out, threads), searched);
        std::vector<std::string> passed;
        int hitLines = 0;
        for (size_t i = 1; i + 1 < out.lines.size(); ++i) {
            if (out.lines[i].rfind("Not searched", 0) == 0)
                passed.push_back(out.lines[i]);
            else
                ++hitLines;
        }
        std::sort(passed.begin(), passed.end());
        EXPECT_EQ(passed, told);
        EXPECT_EQ(hitLines, searched);
    }
}

// Names outside ASCII: a file whose name the code page holds is searched
// and listed under the name the editor opens; one it cannot hold (日本, or
// ā, which the system's narrow listing turns into "a") is searched under
// its short name, which opens it, and never under another file's name, so
// that a.c is listed once, with its own hits. On one thread and on several
// alike.
TEST(FindInFilesNames, OutsideAscii)
{
    const std::string root = test_folder("names");
    const struct {
        const char* name; // UTF-8
        int hits;         // "int" in the file
    } files[] = {{"a.c", 1}, {"\u00e9.c", 2}, {"\u00fc.h", 3}, {"\u65e5\u672c.c", 4}, {"\u0101.c", 5}};
    int all = 0;
    for (const auto& f : files) {
        std::string text;
        for (int i = 0; i < f.hits; ++i)
            text += "int\n";
        ASSERT_TRUE(write_file_utf8(root + "/" + f.name, text)) << f.name;
        all += f.hits;
    }
    const std::string host = host_path(root);
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        RecordingOutput out;
        const int hits = SearchDiskFiles(IntSearch(host, 0), false, out, threads);
        EXPECT_EQ(hits, all);
        ASSERT_EQ(static_cast<int>(out.lines.size()), all + 2);
        // Each file listed opens to the file whose hits it lists.
        std::map<std::string, int> listed;
        for (size_t i = 1; i + 1 < out.lines.size(); ++i)
            ++listed[out.lines[i].substr(0, out.lines[i].rfind('('))];
        EXPECT_EQ(listed.size(), std::size(files));
        for (const auto& l : listed) {
            SCOPED_TRACE(l.first);
            EXPECT_EQ(static_cast<int>(read_file(l.first).size()), 4 * l.second);
        }
        for (const auto& f : files) {
            const std::string narrow = narrow_name(f.name);
            if (!narrow.empty()) {
                EXPECT_EQ(listed[JoinPath(host, narrow)], f.hits) << f.name;
            }
        }
    }
}
