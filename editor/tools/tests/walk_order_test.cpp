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
#include <cstdio>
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
    bool SearchOpenDocument(const std::string& path, int* hits) override
    {
        if (!openDocument || path != openPath)
            return false;
        *hits = SearchEditorView(SearchView{openDocument, path}, *request, suppressComments, *this);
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

    // Files in the top folder that the walk lists and that are gone by
    // the time any file is read.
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

    // One search; the vanishing files are written before and removed once
    // the walk has listed the top folder.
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

TEST_F(WalkOrder, FilesRemovedWhileTheWalkRunsLoseWholeFilesOnly)
{
    const SearchRequest request = Request(0);
    const PaneOutput one = Run(request, false, 1);
    std::set<std::string> removable;
    for (size_t i = 0; i < files_.size(); i += 5)
        removable.insert(host_path(files_[i]));

    // Another thread removes every fifth file while the walk reads them.
    std::atomic<bool> go{false};
    std::thread remover([&] {
        while (!go)
            std::this_thread::yield();
        for (size_t i = 0; i < files_.size(); i += 5)
            std::remove(files_[i].c_str()); // may fail where an open file cannot go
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

    // The lines are the one-thread walk's with the lines of some removed
    // files left out, each such file's all or none.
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

TEST(FileSearchPool, HandsFilesBackInOrderWithinAnyBudget)
{
    const std::string root = test_folder("pool");
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i) {
        const std::string file = root + "/p" + std::to_string(i) + ".c";
        write_file(file, MakeText(static_cast<unsigned>(i), i % 50 == 0 ? 200000 : 300, 50));
        paths.push_back(host_path(file));
    }
    paths.push_back(host_path(root + "/missing.c"));

    auto run = [&](size_t budget, unsigned threads) {
        CFileSearchPool pool(kText, 0, true, threads, budget);
        std::vector<std::string> seen;
        for (const std::string& p : paths)
            pool.Add(p);
        while (pool.Waiting() > 0) {
            std::unique_ptr<CFileHits> file = pool.TakeOldest(std::chrono::milliseconds(1000));
            if (!file)
                continue;
            std::string result = file->path + ":";
            for (const CFileHits::Hit& h : file->hits) {
                result += std::to_string(h.line) + "," + std::to_string(h.column) + (h.inComment ? "c" : "") + " " +
                          file->texts.substr(h.text, h.length) + ";";
            }
            seen.push_back(result);
            pool.Recycle(std::move(file));
        }
        return seen;
    };
    const std::vector<std::string> plenty = run(64u << 20, 3);
    ASSERT_EQ(plenty.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(plenty[i].substr(0, paths[i].size() + 1), paths[i] + ":");
    EXPECT_EQ(plenty.back(), paths.back() + ":"); // a file that cannot be read has no hits
    // With no budget at all only the oldest file may start: same result.
    EXPECT_TRUE(run(0, 4) == plenty);

    // Destroyed with files not taken (the search was stopped): the workers
    // stop and are joined.
    CFileSearchPool stopped(kText, 0, false, 4, 0);
    for (const std::string& p : paths)
        stopped.Add(p);
    std::unique_ptr<CFileHits> first;
    for (int tries = 0; !first && tries < 1000; ++tries)
        first = stopped.TakeOldest(std::chrono::milliseconds(1000));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path, paths.front());
}
