// Find in files on several threads writes exactly the lines of the walk on
// one thread, in the same order: over a tree of many small files and a few
// large ones, with an open document searched in place of its disk copy and
// files that vanish while the walk runs. Also built with the thread
// sanitizer (search_walk_tsan_tests).
#include "editor/editctl/edit_core.h"
#include "editor/tools/doc_search.h"
#include "editor/tools/file_search_pool.h"
#include "editor/tools/file_walk.h"
#include "editor/tools/find_in_files.h"

#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kText[] = "needle";

// The pane as the editor's search controller fills it, with one open
// document whose editor text differs from its disk copy.
struct PaneOutput : CFindInFilesOutput {
    const SearchRequest* request = nullptr;
    bool suppressComments = false;
    std::string openPath;
    CColorEditCore* openDocument = nullptr;
    std::function<void()> walkStarted; // run at the first look at the Escape key
    int cancelAfter = -1;              // looks at the Escape key before it reads as down

    std::vector<std::string> lines;
    bool finished = false;

    void AppendLine(const std::string& line, bool) override { lines.push_back(line); }
    bool CancelRequested() override
    {
        if (walkStarted) {
            std::function<void()> run = std::move(walkStarted);
            walkStarted = nullptr;
            run();
        }
        return cancelAfter >= 0 && cancelAfter-- == 0;
    }
    bool SearchOpenDocument(const std::string& path, int* hits, bool* cancelled) override
    {
        if (!openDocument || path != openPath)
            return false;
        *hits = SearchEditorView(SearchView{openDocument, path}, *request, suppressComments, *this, cancelled);
        return true;
    }
    void SearchFinished() override { finished = true; }
};

// Text of C-like lines with the search text now and then (in one word of
// rarity), in every case, inside words, behind an underscore and in
// comments. (Large files get few hits: the comment test of each hit reads
// back through the file.)
std::string MakeText(unsigned seed, size_t bytes, size_t lineLength, unsigned rarity = 64)
{
    const char* words[] = {"int", "needle", "NEEDLE", "Needle", "needles", "_needle", "haystack", "/* needle */",
                           "return", "x = needle;", "// needle", "char"};
    std::string text;
    text.reserve(bytes + lineLength + 20);
    while (text.size() < bytes) {
        std::string line = "  ";
        while (line.size() < lineLength) {
            seed = seed * 1103515245u + 12345u;
            const unsigned r = (seed >> 8) % rarity;
            line += r < 12 ? words[r] : "value";
            line += ' ';
        }
        seed = seed * 1103515245u + 12345u;
        text += line + ((seed >> 9) % 3 == 0 ? "\r\n" : "\n");
    }
    return text;
}

class WalkOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = test_folder("walk");
        host_ = host_path(root_);
        files_.clear();
        // Many small files in nested folders, some without a hit, some of
        // a name no mask takes.
        for (int d = 0; d < 24; ++d) {
            std::string dir = root_ + "/d" + std::to_string(d);
            if (d % 3 == 1)
                dir += "/inner";
            make_dirs(dir);
            for (int f = 0; f < 40; ++f) {
                const unsigned seed = static_cast<unsigned>(d * 100 + f);
                const std::string name = "f" + std::to_string(f) + (f % 7 == 3 ? ".txt" : f % 2 ? ".h" : ".c");
                const std::string text =
                    f % 5 == 4 ? std::string("no hit here\n") : MakeText(seed, 200 + (seed % 13) * 60, 40);
                write_file(dir + "/" + name, text);
                files_.push_back(dir + "/" + name);
            }
        }
        // A few large ones, one of them of long lines.
        write_file(root_ + "/d2/large0.c", MakeText(7, 3 << 20, 60, 3000));
        write_file(root_ + "/d5/inner/large1.h", MakeText(8, 2 << 20, 200, 3000));
        write_file(root_ + "/d9/large2.c", MakeText(9, 1 << 20, 5000, 3000));
        // An open document: its editor text is searched, not this copy.
        openPath_ = JoinPath(JoinPath(host_, "d3"), "f0.c");
        ASSERT_EQ(document_.SetText("needle in the editor\rand a NEEDLE\r"), 1);
    }

    SearchRequest Request(uint32_t flags) const
    {
        SearchRequest r;
        r.scope = kScopeDiskFiles;
        r.flags = kSearchForward | kSearchStandard | kSearchSubdirectories | flags;
        r.text = kText;
        r.fileFilter = "*.c *.h";
        r.directory = host_.c_str();
        return r;
    }

    // Files in the top folder that are gone once the search has first
    // looked at the Escape key: the walk on one thread has listed them by
    // then and finds them gone when it reads them; the walk on several
    // threads has not begun.
    void WriteVanishing()
    {
        for (int i = 0; i < 6; ++i)
            write_file(root_ + "/gone" + std::to_string(i) + ".c", MakeText(500 + i, 400, 30));
    }
    void RemoveVanishing()
    {
        for (int i = 0; i < 6; ++i)
            std::remove((root_ + "/gone" + std::to_string(i) + ".c").c_str());
    }

    // One search; the vanishing files are written before and removed at
    // the first look at the Escape key.
    PaneOutput Run(const SearchRequest& request, bool suppressComments, unsigned threads, int cancelAfter = -1)
    {
        WriteVanishing();
        PaneOutput out;
        out.request = &request;
        out.suppressComments = suppressComments;
        out.openPath = openPath_;
        out.openDocument = &document_;
        out.cancelAfter = cancelAfter;
        out.walkStarted = [this] { RemoveVanishing(); };
        SearchDiskFiles(request, suppressComments, out, threads);
        return out;
    }

    std::string root_, host_, openPath_;
    std::vector<std::string> files_;
    CColorEditCore document_;
};

// The path of a hit line (no path in this tree holds a parenthesis).
std::string PathOf(const std::string& line) { return line.substr(0, line.find('(')); }

} // namespace

TEST_F(WalkOrder, SeveralThreadsWriteTheLinesOfOne)
{
    struct {
        uint32_t flags;
        bool suppressComments;
    } cases[] = {
        {0, false},
        {kSearchWholeWords, false},
        {kSearchMatchCase | kSearchWholeWords, true},
        {kSearchSkipComments, false},
    };
    for (const auto& c : cases) {
        const SearchRequest request = Request(c.flags);
        const PaneOutput one = Run(request, c.suppressComments, 1);
        // The reference holds what the comparison is about.
        ASSERT_GT(one.lines.size(), 1000u) << c.flags;
        EXPECT_TRUE(one.finished);
        std::set<std::string> paths;
        for (size_t i = 1; i + 1 < one.lines.size(); ++i)
            paths.insert(PathOf(one.lines[i]));
        EXPECT_TRUE(paths.count(openPath_)) << c.flags;
        EXPECT_TRUE(paths.count(JoinPath(JoinPath(host_, "d2"), "large0.c"))) << c.flags;
        for (const std::string& p : paths)
            EXPECT_EQ(p.find("gone"), std::string::npos) << p;
        EXPECT_EQ(one.lines.back().rfind("Found ", 0), 0u) << one.lines.back();
        EXPECT_NE(std::find(one.lines.begin(), one.lines.end(), openPath_ + "(1,1):needle in the editor"),
                  one.lines.end());

        for (unsigned threads : {2u, 8u}) {
            const PaneOutput many = Run(request, c.suppressComments, threads);
            EXPECT_TRUE(many.lines == one.lines) << "flags " << c.flags << ", " << threads << " threads";
            EXPECT_TRUE(many.finished);
        }
    }
}

TEST_F(WalkOrder, EscapeKeepsTheLinesWrittenSoFar)
{
    const SearchRequest request = Request(0);
    const PaneOutput one = Run(request, false, 1);
    for (int after : {0, 40, 700}) {
        const PaneOutput many = Run(request, false, 4, after);
        ASSERT_GE(many.lines.size(), 2u);
        EXPECT_EQ(many.lines.back(), "Canceled by the operator");
        EXPECT_FALSE(many.finished);
        // What was written is the start of the one-thread walk's lines.
        ASSERT_LT(many.lines.size() - 1, one.lines.size());
        EXPECT_TRUE(std::equal(many.lines.begin(), many.lines.end() - 1, one.lines.begin())) << after;
    }
}

// Files, or whole folders, removed by another thread while the walk runs
// (files being read, folders being read or not yet read): the lines are
// the one-thread walk's with the lines of some removed files left out,
// each such file's all or none.
TEST_F(WalkOrder, FilesRemovedWhileTheWalkRunsLoseWholeFilesOnly)
{
    for (bool folders : {false, true}) {
        SetUp();
        const SearchRequest request = Request(0);
        const PaneOutput one = Run(request, false, 1);
        // Every fifth file, or every file of four folders (one with a
        // folder inside).
        const std::vector<std::string> removedFolders = {"/d6", "/d10", "/d13", "/d20"};
        std::set<std::string> removable;
        for (size_t i = 0; i < files_.size(); ++i) {
            bool removed = i % 5 == 0;
            if (folders) {
                removed = false;
                for (const std::string& f : removedFolders)
                    removed = removed || files_[i].rfind(root_ + f + "/", 0) == 0;
            }
            if (removed)
                removable.insert(host_path(files_[i]));
        }
        ASSERT_GT(removable.size(), 100u);

        std::atomic<bool> go{false};
        std::thread remover([&] {
            while (!go)
                std::this_thread::yield();
            if (folders) {
                for (const std::string& f : removedFolders) {
                    std::error_code ignored; // may fail where an open file cannot go
                    std::filesystem::remove_all(root_ + f, ignored);
                }
            } else {
                for (size_t i = 0; i < files_.size(); i += 5)
                    std::remove(files_[i].c_str()); // may fail where an open file cannot go
            }
        });
        WriteVanishing();
        PaneOutput many;
        many.request = &request;
        many.openPath = openPath_;
        many.openDocument = &document_;
        many.walkStarted = [&] {
            RemoveVanishing();
            go = true;
        };
        SearchDiskFiles(request, false, many, 4);
        remover.join();

        ASSERT_GE(many.lines.size(), 2u);
        std::set<std::string> present, dropped;
        size_t j = 0;
        for (size_t i = 0; i + 1 < one.lines.size(); ++i) {
            if (j + 1 < many.lines.size() && many.lines[j] == one.lines[i]) {
                if (i > 0)
                    present.insert(PathOf(one.lines[i]));
                ++j;
                continue;
            }
            const std::string path = PathOf(one.lines[i]);
            ASSERT_TRUE(removable.count(path)) << "missing: " << one.lines[i];
            dropped.insert(path);
        }
        EXPECT_EQ(j + 1, many.lines.size()) << "more lines than the one-thread walk";
        for (const std::string& p : dropped)
            EXPECT_FALSE(present.count(p)) << "part of a file's lines: " << p;
        const int hits = static_cast<int>(many.lines.size()) - 2;
        EXPECT_EQ(many.lines.back(), "Found " + std::to_string(hits) + " matches in " +
                                         std::to_string(present.size()) + " files.");
    }
}

// What a file's search must find, worked out here: every case-blind
// occurrence of the text, each search going on behind the last hit, with
// its line, column and line text (lines here are far below the length that
// cuts a line's text).
std::string ExpectedHits(const std::string& data)
{
    std::string lower = data;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string result;
    const std::string text = kText;
    size_t counted = 0, lineEnds = 0, lineStart = 0; // up to counted
    for (size_t at = lower.find(text); at != std::string::npos; at = lower.find(text, at + text.size())) {
        for (; counted < at; ++counted) {
            // A CR, or an LF that does not close a CR LF, ends a line.
            if (data[counted] == '\r' || (data[counted] == '\n' && (counted == 0 || data[counted - 1] != '\r')))
                ++lineEnds;
            if (data[counted] == '\n' || data[counted] == '\r')
                lineStart = counted + 1;
        }
        size_t lineEnd = data.find_first_of(std::string("\r\n\0", 3), at);
        if (lineEnd == std::string::npos)
            lineEnd = data.size();
        result += std::to_string(lineEnds + 1) + "," + std::to_string(at - lineStart + 1) + " " +
                  data.substr(lineStart, lineEnd - lineStart) + ";";
    }
    return result;
}

// One file as the pool hands it back: path, then its hits.
std::string Described(const CFileHits& file)
{
    std::string result = file.path + ":";
    for (const CFileHits::Hit& h : file.hits) {
        result += std::to_string(h.line) + "," + std::to_string(h.column) + (h.inComment ? "c" : "") + " " +
                  file.texts.substr(h.text, h.length) + ";";
    }
    return result;
}

// Every file of a pool's walk as Described gives it, in the order taken.
std::vector<std::string> TakeAll(CFileSearchPool& pool)
{
    std::vector<std::string> seen;
    for (;;) {
        std::unique_ptr<CFileHits> file;
        const CFileSearchPool::TakeResult r = pool.TakeNext(&file, std::chrono::milliseconds(1000));
        if (r == CFileSearchPool::kWalkOver)
            return seen;
        if (r == CFileSearchPool::kTaken) {
            seen.push_back(Described(*file));
            pool.Recycle(std::move(file));
        }
    }
}

TEST(FileSearchPool, HandsFilesBackInWalkOrderWithinAnyBudget)
{
    // Nested folders (empty ones, one only of other names, one of many
    // files), a few large files among many small ones.
    const std::string root = test_folder("pool");
    int n = 0;
    for (const char* dir : {"", "/a", "/a/b", "/a/b/c", "/a/empty", "/d", "/d/e", "/f", "/f/g/h", "/many"}) {
        make_dirs(root + dir);
        const int files = std::string(dir) == "/many" ? 150 : 12;
        for (int i = 0; i < files; ++i, ++n) {
            const std::string name = "p" + std::to_string(i) + (i % 6 == 5 ? ".txt" : ".c");
            write_file(root + dir + "/" + name, n % 50 == 7 ? MakeText(static_cast<unsigned>(n), 200000, 50, 3000)
                                                             : MakeText(static_cast<unsigned>(n), 300, 50));
        }
    }
    write_file(root + "/f/g/h/other.txt", "needle\n");
    const std::string top = host_path(root);

    for (bool subdirectories : {true, false}) {
        // The order is the one-thread walk's; the hits are worked out here.
        std::vector<std::string> expected;
        CFileWalk walk;
        ASSERT_TRUE(walk.Start(top, "*.c", subdirectories));
        std::string path;
        while (walk.Next(&path) == 1)
            expected.push_back(path + ":" + ExpectedHits(read_file(path)));
        ASSERT_EQ(expected.size(), subdirectories ? 9u * 10 + 125u : 10u);

        for (const auto& run : {std::make_pair(size_t{64} << 20, 3u), std::make_pair(size_t{0}, 4u),
                                std::make_pair(size_t{0}, 1u), std::make_pair(size_t{64} << 20, 8u)}) {
            CFileSearchPool pool(kText, 0, false, run.second, run.first);
            pool.Start(top, "*.c", subdirectories);
            const std::vector<std::string> seen = TakeAll(pool);
            EXPECT_TRUE(seen == expected) << "budget " << run.first << ", " << run.second << " threads, "
                                          << (subdirectories ? "subdirectories" : "top only");
        }
    }

    // A start folder that cannot be read: the walk is over at once.
    CFileSearchPool missing(kText, 0, false, 2, 0);
    missing.Start(top + "/none", "*.c", true);
    std::unique_ptr<CFileHits> none;
    CFileSearchPool::TakeResult r;
    while ((r = missing.TakeNext(&none, std::chrono::milliseconds(1000))) == CFileSearchPool::kNotYet) {
    }
    EXPECT_EQ(r, CFileSearchPool::kWalkOver);

    // Destroyed with files not taken (the search was stopped): the workers
    // stop and are joined.
    CFileSearchPool stopped(kText, 0, false, 4, 0);
    stopped.Start(top, "*.c", true);
    std::unique_ptr<CFileHits> first;
    for (int tries = 0; !first && tries < 1000; ++tries)
        stopped.TakeNext(&first, std::chrono::milliseconds(1000));
    ASSERT_NE(first, nullptr);
}

// Workers start as the walk lists items for them: a search of one file
// starts one or two (the one that reads the folder may still be busy when
// the file is listed), not every one it may; a folder of many files starts
// them all. The hits are those of the file either way.
TEST(FileSearchPool, WorkersStartAsItemsAreListed)
{
    const struct {
        const char* name;
        int files;
        unsigned most, least;
    } kCases[] = {{"one", 1, 2, 1}, {"many", 40, 8, 8}};
    for (const auto& c : kCases) {
        const std::string root = test_folder(std::string("start_") + c.name);
        std::vector<std::string> expected;
        for (int i = 0; i < c.files; ++i) {
            const std::string text = MakeText(static_cast<unsigned>(i + 5), 20000, 50, 300);
            const std::string name = "w" + std::to_string(100 + i) + ".c";
            write_file(root + "/" + name, text);
        }
        CFileWalk walk;
        ASSERT_TRUE(walk.Start(host_path(root), "*.c", false));
        std::string path;
        while (walk.Next(&path) == 1)
            expected.push_back(path + ":" + ExpectedHits(read_file(path)));
        CFileSearchPool pool(kText, 0, false, 8, size_t{64} << 20);
        EXPECT_EQ(pool.Threads(), 0u) << c.name;
        pool.Start(host_path(root), "*.c", false);
        const std::vector<std::string> seen = TakeAll(pool);
        EXPECT_TRUE(seen == expected) << c.name;
        EXPECT_LE(pool.Threads(), c.most) << c.name;
        EXPECT_GE(pool.Threads(), c.least) << c.name;
    }
}

// A file's search in pieces, with a look at the stop test before each,
// finds what one search over the whole file finds: hits across the pieces'
// edges, and a word the whole-word test rejects across an edge passed over
// whole, as one search passes it.
TEST(FileSearchPool, SearchInPiecesFindsWhatOneSearchFinds)
{
    std::string data = MakeText(11, 5 * kStopCheckBytes, 70, 40);
    // "needle" across the first pieces' edges at every offset of its bytes.
    for (size_t k = 1; k <= 5; ++k)
        data.replace(k * kStopCheckBytes - k, 6, "needle");
    CFileHits file;
    int looks = 0;
    EXPECT_TRUE(SearchFileData(CSearchPattern(kText, 6, 0), 6, false, data.c_str(), data.size(),
                               [&] { return ++looks, false; }, file));
    file.path = "f";
    EXPECT_EQ(Described(file), "f:" + ExpectedHits(data));
    EXPECT_GT(looks, 5);

    // "a a" by whole words: the candidate at the 'a' before the edge is no
    // word ("xa"); the one behind it overlaps it and is not tried.
    std::string dots(3 * kStopCheckBytes, '.');
    dots.replace(kStopCheckBytes - 2, 6, "xa a a");
    CFileHits words;
    EXPECT_TRUE(SearchFileData(CSearchPattern("a a", 3, kSearchWholeWords), 3, false, dots.c_str(), dots.size(),
                               [] { return false; }, words));
    EXPECT_TRUE(words.hits.empty());
}

// A search told to stop in the middle of a file stops there: it does not
// look at its stop test again nor find the hits behind.
TEST(FileSearchPool, ASearchStoppedInTheMiddleOfAFileLeavesItUnfinished)
{
    const std::string data = MakeText(12, 16 * kStopCheckBytes, 70, 30);
    CFileHits all;
    ASSERT_TRUE(SearchFileData(CSearchPattern(kText, 6, 0), 6, false, data.c_str(), data.size(),
                               [] { return false; }, all));
    ASSERT_GT(all.hits.size(), 100u);
    for (int after : {1, 4, 60}) {
        CFileHits part;
        int looks = 0;
        EXPECT_FALSE(SearchFileData(CSearchPattern(kText, 6, 0), 6, false, data.c_str(), data.size(),
                                    [&] { return ++looks > after; }, part));
        EXPECT_EQ(looks, after + 1);
        ASSERT_LT(part.hits.size(), all.hits.size());
        for (size_t i = 0; i < part.hits.size(); ++i)
            EXPECT_EQ(part.hits[i].line * 100000 + part.hits[i].column, all.hits[i].line * 100000 + all.hits[i].column);
    }
    // No hit at all: the pieces alone bring the looks.
    const std::string empty(16 * kStopCheckBytes, 'x');
    CFileHits none;
    int looks = 0;
    EXPECT_FALSE(SearchFileData(CSearchPattern(kText, 6, 0), 6, false, empty.c_str(), empty.size(),
                                [&] { return ++looks > 3; }, none));
    EXPECT_EQ(looks, 4);
}

// The calling thread searching a large file itself sees its cancel test
// inside the file; the pool then answers kCancelled, and its workers start
// nothing more.
TEST(FileSearchPool, TheOwnersCancelStopsItsSearchInsideAFile)
{
    const std::string root = test_folder("cancel");
    write_file(root + "/big.c", MakeText(13, 32 * kStopCheckBytes, 70, 3000));
    write_file(root + "/next.c", "needle\n");
    const std::string top = host_path(root);
    for (unsigned workers : {0u, 2u}) {
        CFileSearchPool pool(kText, 0, false, workers, 0);
        pool.Start(top, "*.c", false);
        int looks = 0;
        std::unique_ptr<CFileHits> file;
        CFileSearchPool::TakeResult r = CFileSearchPool::kNotYet;
        for (int tries = 0; r == CFileSearchPool::kNotYet && tries < 100000; ++tries)
            r = pool.TakeNext(&file, std::chrono::milliseconds(1), [&] { return ++looks >= 3; });
        if (workers == 0) {
            // Nobody else reads: the owner read the folder, then stopped
            // three looks into the large file.
            EXPECT_EQ(r, CFileSearchPool::kCancelled);
            EXPECT_EQ(looks, 3);
            EXPECT_EQ(file, nullptr);
        } else {
            EXPECT_TRUE(r == CFileSearchPool::kCancelled || r == CFileSearchPool::kTaken) << r;
            pool.Cancel();
        }
        EXPECT_TRUE(pool.Cancelled());
        EXPECT_EQ(pool.TakeNext(&file, std::chrono::milliseconds(1)), CFileSearchPool::kCancelled);
    }
}
