// The browser's worker and its choice of sources: what a scan over open
// documents and over search paths files, stops (between files, inside a
// long file, before later kinds), start/stop/restart races, and readers
// that use the maps while new scans hand over theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "editor/browser/browse_sources.h"
#include "editor/browser/browse_worker.h"
#include "editor/symbols/variable_scan.h"
#include "editor/browser/keyword_scan.h"
#include "testing/kit/test_kit.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char kSource[] =
    "#define MAX(a,b) ((a)>(b)?(a):(b))\r"
    "enum Color { RED, GREEN = 2 };\r"
    "typedef struct tagP { int x; } P;\r"
    "int helper(int a);\r"
    "int total;\r"
    "int helper(int a)\r"
    "{\r"
    "    return a + 1;\r"
    "}\r";

std::vector<std::string> Keys(const CSymbolMap& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

const unsigned kAllKinds = kBrowseDefines | kBrowseTypes | kBrowseEnums | kBrowseFunctions | kBrowseVariables |
                           kBrowseDeclarations;

using Strings = std::vector<std::string>;

std::string PathSeparatorText()
{
#ifdef _WIN32
    return "\\";
#else
    return "/";
#endif
}

TEST(SearchPath, EntriesTakenApart)
{
    struct Case {
        const char* entry;
        const char* directory;
        const char* masks;
        bool sub;
    } cases[] = {
        {"C:\\src;*.c *.h;X", "C:\\src", "*.c *.h", true},
        {"C:\\src;*.c;", "C:\\src", "*.c", false},
        {"/home/u/src;*.c", "/home/u/src", "*.c", false},
        // Empty masks: the path names one file.
        {"C:\\src\\main.c;;", "C:\\src", "main.c", false},
        {"/home/u/a.c;;X", "/home/u", "a.c", true},
        {"main.c;;", ".", "main.c", false},
    };
    for (const Case& c : cases) {
        SearchPathEntry e = ParseSearchPath(c.entry);
        EXPECT_EQ(e.directory, c.directory) << c.entry;
        EXPECT_EQ(e.masks, c.masks) << c.entry;
        EXPECT_EQ(e.subdirectories, c.sub) << c.entry;
    }
    EXPECT_EQ(FormatSearchPath("C:\\src", "*.c *.h", true), "C:\\src;*.c *.h;X");
    EXPECT_EQ(FormatSearchPath("C:\\src\\a.c", "", false), "C:\\src\\a.c;;");
}

class DiskTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = test_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fresh_dir(root + "/sub");
        write_file(root + "/a.c", "#define A_ONE 1\nint fa(void)\n{\n    return 0;\n}\n");
        write_file(root + "/b.h", "#define B_TWO 2\nint fa(void);\n");
        write_file(root + "/notes.txt", "#define NOT_SOURCE 3\n");
        write_file(root + "/sub/c.c", "#define C_THREE 3\nenum E { E1 };\nint fc(int x) { return x; }\n");
    }
    std::string root;
};

TEST_F(DiskTree, FilesOfAnEntry)
{
    auto names = [&](const char* masks, bool sub) {
        Strings out;
        for (const std::string& f : ListSearchFiles(SearchPathEntry{root, masks, sub}))
            out.push_back(f.substr(root.size() + 1));
        for (std::string& s : out)
            for (char& ch : s)
                if (ch == '\\')
                    ch = '/';
        return out;
    };
    EXPECT_EQ(names("*.c *.h", false), (Strings{"a.c", "b.h"}));
    EXPECT_EQ(names("*.c *.h", true), (Strings{"a.c", "b.h", "sub/c.c"}));
    EXPECT_EQ(names("*.c", true), (Strings{"a.c", "sub/c.c"}));
    EXPECT_TRUE(ListSearchFiles(SearchPathEntry{root + "/missing", "*.c", true}).empty());
}

TEST_F(DiskTree, ScanOverSearchPaths)
{
    BrowseRequest req;
    req.flags = kAllKinds;
    req.searchPaths = {FormatSearchPath(root, "*.c *.h", true), FormatSearchPath(root + "/missing", "*.c", true),
                       FormatSearchPath(root + "/notes.txt", "", false)};
    CBrowserMaps maps;
    std::atomic<bool> stop{false};
    Strings said;
    RunBrowseScan(req, maps, stop, [&](const char* s) { said.push_back(s); });
    EXPECT_EQ(Keys(maps.defines), (Strings{"A_ONE", "B_TWO", "C_THREE", "NOT_SOURCE"}));
    EXPECT_EQ(Keys(maps.enums), (Strings{"E1"}));
    EXPECT_EQ(Keys(maps.functions), (Strings{"fa", "fc"}));
    EXPECT_EQ(Keys(maps.declarations), (Strings{"fa"}));
    EXPECT_EQ(Keys(maps.variables), (Strings{"x"}));
    // The kinds' texts as the one pass starts, then the texts of the
    // variable scanners as they run over the files, each told when it
    // differs from the last.
    const Strings steps{kStatusDefines, kStatusEnums, kStatusTypes, kStatusFunctions, kStatusDeclarations};
    ASSERT_GT(said.size(), steps.size());
    EXPECT_EQ(Strings(said.begin(), said.begin() + 5), steps);
    EXPECT_EQ(said.back(), "");
    for (const char* text : {kStatusGlobalVariables, kStatusVariables, kStatusLocalVariables})
        EXPECT_NE(std::find(said.begin(), said.end(), text), said.end()) << text;
    EXPECT_EQ(std::adjacent_find(said.begin(), said.end()), said.end());
    ASSERT_NE(maps.defines.Lookup("A_ONE"), nullptr);
    EXPECT_EQ((*maps.defines.Lookup("A_ONE"))[0].firstLine, 0);
    EXPECT_EQ(*(*maps.defines.Lookup("A_ONE"))[0].file, ListSearchFiles(SearchPathEntry{root, "a.c", false})[0]);

    // With the open-documents bit the paths are not read.
    req.flags |= kBrowseOpenDocuments;
    req.documents = {{DocumentId(), "doc.c", "#define FROM_DOC 1\r"}};
    RunBrowseScan(req, maps, stop, {});
    EXPECT_EQ(Keys(maps.defines), (Strings{"FROM_DOC"}));
}

// Names outside ASCII in the search paths. Each file defines a macro of
// its own; a name the code page holds gives its symbols under the name the
// program opens, one it cannot hold (a name the system would give a
// look-alike for, "\u0101.c" for "a.c", as well) is read by the short name
// the disk gives it, which opens that file and never another.
TEST(BrowseScan, NamesOutsideAscii)
{
    const std::string root = test_folder("NamesOutsideAscii");
    const std::string project = root + "/Proj\u00e9kt"; // "Projékt"
    ASSERT_TRUE(make_dir_utf8(project));
    ASSERT_TRUE(make_dir_utf8(project + "/\u65e5\u672c"));
    const struct {
        const char* name; // UTF-8, below the project folder
        const char* symbol;
    } files[] = {
        {"a.c", "PLAIN_A"},
        {"\u00e9.c", "E_ACUTE"},             // é
        {"\u00fc.h", "U_UMLAUT"},            // ü
        {"\u65e5\u672c.c", "NIHON"},         // 日本
        {"\u0101.c", "A_MACRON"},            // ā: a look-alike of "a.c" in most code pages
        {"\u65e5\u672c/b.c", "IN_NIHON"},     // a folder the code page may not hold
    };
    for (const auto& f : files)
        ASSERT_TRUE(write_file_utf8(project + "/" + f.name, std::string("#define ") + f.symbol + " 1\n")) << f.name;

    const std::string dir = host_path(root) + PathSeparatorText() + narrow_name("Proj\u00e9kt");
    ASSERT_FALSE(dir.empty());
    BrowseRequest req;
    req.flags = kBrowseDefines;
    req.searchPaths = {FormatSearchPath(dir, "*.c *.h", true)};
    CBrowserMaps maps;
    std::atomic<bool> stop{false};
    RunBrowseScan(req, maps, stop, {});

    for (const auto& f : files) {
        std::string name = f.name;
        std::string folder;
        bool folderHeld = true;
        if (size_t slash = name.find('/'); slash != std::string::npos) {
            folder = narrow_name(name.substr(0, slash));
            folderHeld = !folder.empty();
            name = name.substr(slash + 1);
        }
        const std::string narrow = narrow_name(name);
        const auto* hits = maps.defines.Lookup(f.symbol);
        ASSERT_NE(hits, nullptr) << f.name;
        ASSERT_EQ(hits->size(), 1u) << f.name;
        const std::string& listed = *(*hits)[0].file;
        if (!narrow.empty() && folderHeld) {
            const std::string expected =
                dir + PathSeparatorText() + (folder.empty() ? "" : folder + PathSeparatorText()) + narrow;
            EXPECT_EQ(listed, expected) << f.name;
        } else {
            // Listed under a name that opens the file itself.
            EXPECT_EQ(listed.compare(0, dir.size(), dir), 0) << listed;
            EXPECT_EQ(read_file(listed), std::string("#define ") + f.symbol + " 1\n") << f.name << " as " << listed;
        }
    }
    // Every file was read: nothing is told as not read.
    EXPECT_TRUE(maps.unreadFiles.empty()) << (maps.unreadFiles.empty() ? "" : maps.unreadFiles[0]);
}

// A file listed but not readable is told, not passed over.
TEST(BrowseScan, FileThatCannotBeReadIsTold)
{
    const std::string root = test_folder("FileThatCannotBeReadIsTold");
    write_file(root + "/ok.c", "#define OK_ONE 1\n");
    write_file(root + "/held.c", "#define HELD 1\n");
    const std::string held = host_path(root) + PathSeparatorText() + "held.c";
#ifdef _WIN32
    HANDLE lock = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
#else
    ASSERT_EQ(chmod(held.c_str(), 0), 0);
    if (access(held.c_str(), R_OK) == 0)
        GTEST_SKIP() << "the user reads every file";
#endif
    BrowseRequest req;
    req.flags = kBrowseDefines;
    req.searchPaths = {FormatSearchPath(host_path(root), "*.c", false)};
    CBrowserMaps maps;
    std::atomic<bool> stop{false};
    RunBrowseScan(req, maps, stop, {});
#ifdef _WIN32
    CloseHandle(lock);
#else
    chmod(held.c_str(), 0644);
#endif
    EXPECT_NE(maps.defines.Lookup("OK_ONE"), nullptr);
    EXPECT_EQ(maps.defines.Lookup("HELD"), nullptr);
    EXPECT_EQ(maps.unreadFiles, Strings{held});
}

// A search-path folder that is not there, or cannot be read, is told as
// not read; the other paths are scanned as ever.
TEST(BrowseScan, SearchPathFolderThatCannotBeReadIsTold)
{
    const std::string root = test_folder("SearchPathFolderThatCannotBeReadIsTold");
    write_file(root + "/ok.c", "#define OK_TWO 2\n");
    const std::string missing = host_path(root) + PathSeparatorText() + "missing";
    BrowseRequest req;
    req.flags = kBrowseDefines;
    req.searchPaths = {FormatSearchPath(missing, "*.c", true), FormatSearchPath(host_path(root), "*.c", false)};
    CBrowserMaps maps;
    std::atomic<bool> stop{false};
    RunBrowseScan(req, maps, stop, {});
    EXPECT_NE(maps.defines.Lookup("OK_TWO"), nullptr);
    EXPECT_EQ(maps.unreadFiles, Strings{missing});
}

TEST(BrowseScan, OpenDocumentsAndTheFileFilter)
{
    const DocumentId doc1(1);
    const DocumentId doc2(2);
    BrowseRequest req;
    req.flags = kAllKinds;
    req.fileFilter = "*.c";
    req.documents = {{doc1, "C:\\p\\main.c", kSource}, {doc2, "C:\\p\\notes.txt", "#define TXT 1\rint g(void) { }\r"}};
    CBrowserMaps maps;
    std::atomic<bool> stop{false};
    RunBrowseScan(req, maps, stop, {});
    // Keyword scans read every document; function and declaration scans only
    // those the filter matches.
    EXPECT_EQ(Keys(maps.defines), (Strings{"MAX(a,b)", "TXT"}));
    EXPECT_EQ(Keys(maps.enums), (Strings{"GREEN", "RED"}));
    EXPECT_EQ(Keys(maps.types), (Strings{"P", "tagP", "x"}));
    EXPECT_EQ(Keys(maps.functions), (Strings{"helper"}));
    EXPECT_EQ(Keys(maps.declarations), (Strings{"helper"}));
    const CSymbolList* h = maps.functions.Lookup("helper");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ((*h)[0].document, doc1);
    EXPECT_EQ((*h)[0].firstLine, 5);
    EXPECT_EQ((*h)[0].lastLine, 8);
    EXPECT_NE(maps.variables.Lookup("total"), nullptr);

    // The variable scanners tell their texts while the open documents'
    // functions are scanned; without variables they say nothing.
    Strings said;
    RunBrowseScan(req, maps, stop, [&](const char* t) { said.push_back(t); });
    for (const char* text : {kStatusLocalVariables, kStatusGlobalVariables, kStatusVariables})
        EXPECT_NE(std::find(said.begin(), said.end(), text), said.end()) << text;
    said.clear();
    req.flags &= ~kBrowseVariables;
    RunBrowseScan(req, maps, stop, [&](const char* t) { said.push_back(t); });
    for (const char* text : {kStatusLocalVariables, kStatusGlobalVariables, kStatusVariables})
        EXPECT_EQ(std::find(said.begin(), said.end(), text), said.end()) << text;

    // Only the kinds of the flag word; the others are emptied.
    req.flags = kBrowseDefines;
    RunBrowseScan(req, maps, stop, {});
    EXPECT_EQ(Keys(maps.defines), (Strings{"MAX(a,b)", "TXT"}));
    EXPECT_TRUE(maps.enums.IsEmpty());
    EXPECT_TRUE(maps.functions.IsEmpty());
    EXPECT_TRUE(maps.variables.IsEmpty());
}

// An open document's scans read the classes its lexical model handed over
// with the copy: classes that end inside a block comment opened in front of
// the second half of the text (the pass goes on from their state) hide the
// define and the function there; without them both are found. (The
// prototype scan steps over comments and literals by its own forward walk,
// as a compiler reads them, and asks the classes only about what lies
// before a prototype.)
TEST(BrowseScan, AnOpenDocumentsScansReadTheClassesHandedOver)
{
    const std::string first = "#define ONE 1\rint one(void)\r{\r}\r";
    const std::string second = "#define TWO 2\rint two(void)\r{\r}\rint proto(int);\r";
    const std::string text = first + second;
    BrowseRequest req;
    req.flags = kAllKinds;
    req.documents = {{DocumentId(1), "C:\\p\\main.c", text, CLexRuns()}};
    CBrowserMaps maps;
    std::atomic<bool> stop{false};
    RunBrowseScan(req, maps, stop, {});
    EXPECT_EQ(Keys(maps.defines), (Strings{"ONE", "TWO"}));
    EXPECT_EQ(Keys(maps.functions), (Strings{"one", "two"}));
    EXPECT_EQ(Keys(maps.declarations), (Strings{"proto"}));

    const std::string opened = first + "/*";
    req.documents[0].classes = CLexRuns(opened.c_str(), static_cast<int>(opened.size()));
    RunBrowseScan(req, maps, stop, {});
    EXPECT_EQ(Keys(maps.defines), (Strings{"ONE"}));
    EXPECT_EQ(Keys(maps.functions), (Strings{"one"}));
}

// A parser that asks for a stop at its third hit: the scan must not hand it
// a fourth, so the flag is checked inside one text, not only between files.
std::atomic<bool> g_stop{false};
std::atomic<int> g_hits{0};
void StoppingParser(const char* hit, const char* text, const char* end, const CLexMap& lex, KeywordSymbols& out)
{
    ParseDefine(hit, text, end, lex, out);
    if (++g_hits == 3)
        g_stop = true;
}

TEST(BrowseScan, StopChecksInsideALongText)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "#define D" + std::to_string(i) + " " + std::to_string(i) + "\r";
    for (bool document : {false, true}) {
        g_stop = false;
        g_hits = 0;
        CSymbolMap map(kKindDefine);
        if (document)
            ScanKeywordHits("#define", StoppingParser, text.c_str(), text.size(), map, DocumentId(), "x.c", &g_stop);
        else
            ScanTextForKeyword("#define", StoppingParser, text.c_str(), text.size(), map, "x.c", &g_stop);
        EXPECT_EQ(g_hits.load(), 3);
        EXPECT_EQ(map.GetSymbolCount(), 3u);
    }
}

BrowseRequest Request(unsigned flags, std::vector<BrowseDocument> docs)
{
    BrowseRequest req;
    req.flags = flags | kBrowseAutomatic;
    req.documents = std::move(docs);
    return req;
}

TEST(BrowseWorker, ScansAndHandsOver)
{
    std::atomic<int> finished{0};
    CBrowseWorker worker({}, [&] { ++finished; });
    EXPECT_TRUE(worker.IsIdle());
    EXPECT_TRUE(worker.Maps()->IsEmpty());
    // Without automatic browsing nothing starts.
    BrowseRequest off = Request(kAllKinds, {{DocumentId(), "a.c", kSource}});
    off.flags &= ~kBrowseAutomatic;
    EXPECT_FALSE(worker.Start(off));
    EXPECT_TRUE(worker.IsIdle());

    std::shared_ptr<CBrowserMaps> before = worker.Maps();
    ASSERT_TRUE(worker.Start(Request(kAllKinds, {{DocumentId(), "a.c", kSource}})));
    worker.Stop(); // joins, whether or not the scan got far
    worker.Stop(); // twice is harmless
    EXPECT_TRUE(worker.IsIdle());
    ASSERT_TRUE(worker.Start(Request(kAllKinds, {{DocumentId(), "a.c", kSource}})));
    while (!worker.IsIdle())
        std::this_thread::yield();
    while (finished.load() < 2)
        std::this_thread::yield();
    EXPECT_EQ(worker.Generation(), 2u);
    std::shared_ptr<CBrowserMaps> maps = worker.Maps();
    EXPECT_NE(maps, before);
    EXPECT_TRUE(before->IsEmpty()); // maps handed over are never changed again
    EXPECT_EQ(Keys(maps->functions), (Strings{"helper"}));
    EXPECT_EQ(Keys(maps->defines), (Strings{"MAX(a,b)"}));
    // Emptied maps take their place; the reader's maps stay as they were.
    worker.ClearSymbols();
    EXPECT_TRUE(worker.Maps()->IsEmpty());
    EXPECT_EQ(worker.Generation(), 3u);
    EXPECT_EQ(Keys(maps->functions), (Strings{"helper"}));
}

TEST(BrowseWorker, StopBeforeLaterKindsLeavesThemEmpty)
{
    std::mutex m;
    std::condition_variable cv;
    bool inDefines = false, stopAsked = false;
    CBrowseWorker worker([&](const char* status) {
        if (std::string(status) != kStatusDefines)
            return;
        std::unique_lock<std::mutex> lock(m);
        inDefines = true;
        cv.notify_all();
        cv.wait(lock, [&] { return stopAsked; });
    });
    std::string big;
    for (int i = 0; i < 2000; ++i)
        big += "#define D" + std::to_string(i) + " 1\renum E" + std::to_string(i) + " { V" + std::to_string(i) +
               " };\rint f" + std::to_string(i) + "(void) { return 0; }\r";
    ASSERT_TRUE(worker.Start(Request(kAllKinds, {{DocumentId(), "a.c", big}, {DocumentId(), "b.c", big}})));
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return inDefines; });
        worker.RequestStop();
        stopAsked = true;
        cv.notify_all();
    }
    worker.Stop();
    EXPECT_TRUE(worker.IsIdle());
    std::shared_ptr<CBrowserMaps> maps = worker.Maps();
    EXPECT_EQ(worker.Generation(), 1u);
    EXPECT_TRUE(maps->IsEmpty());
}

TEST(BrowseWorker, StartStopRestartRaces)
{
    std::string doc(kSource);
    for (int i = 0; i < 200; ++i)
        doc += "int f" + std::to_string(i) + "(int a) { return helper(a); }\r";
    CBrowseWorker worker;
    std::atomic<bool> done{false};
    // A second thread keeps asking for stops while the first starts, stops
    // and restarts; every stop must be a join and nothing may be lost.
    std::thread stopper([&] {
        while (!done) {
            worker.RequestStop();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 200; ++i) {
        switch (i % 4) {
        case 0: worker.Start(Request(kAllKinds, {{DocumentId(), "a.c", doc}})); break;
        case 1: worker.Restart(Request(kAllKinds, {{DocumentId(), "a.c", doc}})); break;
        case 2: worker.Stop(); EXPECT_TRUE(worker.IsIdle()); break;
        default: worker.Start(Request(kBrowseDefines, {{DocumentId(), "a.c", doc}})); break;
        }
    }
    done = true;
    stopper.join();
    worker.Stop();
    EXPECT_TRUE(worker.IsIdle());
    // After a full, undisturbed scan the maps hold everything.
    ASSERT_TRUE(worker.Start(Request(kAllKinds, {{DocumentId(), "a.c", doc}})));
    while (!worker.IsIdle())
        std::this_thread::yield();
    EXPECT_EQ(worker.Maps()->functions.GetKeyCount(), 201u);
}

TEST(BrowseWorker, ReadersAndEditsDuringScans)
{
    CBrowseWorker worker;
    std::atomic<bool> done{false};
    std::atomic<size_t> seen{0};
    // Readers as the functions bar and the tips use the maps: take the
    // current maps and walk every record while scans hand over new ones.
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!done) {
                std::shared_ptr<CBrowserMaps> maps = worker.Maps();
                size_t n = 0;
                for (const CSymbolMap* map : {&maps->defines, &maps->functions, &maps->variables, &maps->types})
                    for (const auto& entry : *map)
                        for (const auto& rec : entry.second)
                            n += rec->name ? rec->name->size() : 0;
                seen += n;
            }
        });
    // The user keeps typing: the live buffer grows and moves while scans of
    // its earlier copies run.
    std::string live(kSource);
    for (int i = 0; i < 300; ++i) {
        live += "int g" + std::to_string(i) + "(void) { return " + std::to_string(i) + "; }\r";
        live.shrink_to_fit();
        worker.Restart(Request(kAllKinds, {{DocumentId(), "live.c", live}}));
    }
    worker.Stop();
    ASSERT_TRUE(worker.Start(Request(kAllKinds, {{DocumentId(), "live.c", live}})));
    while (!worker.IsIdle())
        std::this_thread::yield();
    done = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(worker.Maps()->functions.GetKeyCount(), 301u);
}

} // namespace
