// Find in files: the disk search on its worker threads and on the calling
// thread alone, beside ripgrep and grep doing the same search in the same
// run, taking turns, on two trees side by side: a generated tree of about
// 100 MB of C-like text (nested folders, a few hits per file) and an
// existing tree of real sources (Debian's /usr/include by default), which
// is only read. Three searches: case-blind ("rg -n -i -uu", "grep -rn -i"),
// whole words with case ("-nw") and case-blind whole words ("-nw -i"), the
// tools' output read through a pipe as a user's would be. The hit lines of
// the worker threads are checked to be those of one thread in the same
// order, in every round; on the generated tree (no links in it) the tools'
// line counts are checked against the hits too. ripgrep is left out when
// "rg" is not installed. Then a tree whose lines end with a CR alone
// (the hits' places checked against a plain count of line ends), and
// Escape pressed while the search is inside one file of 2 MB: the time
// from the key to the search's end; and one file of 2 MB searched beside
// grep (--one-file: that alone).
//
//   bench_findfiles [--work FOLDER] [--tree FOLDER] [--mask MASKS] [--word WORD] [--rounds N] [--one-file]
//
// The generated tree goes into a folder of its own made below --work (by
// default the current folder) and is removed when the bench ends; nothing
// else there is touched. --tree names the existing tree ("" leaves it out),
// --mask its file masks (default "*.h"); --word is the text searched for
// (default "needle", which the generated tree holds now and then).
#include "editor/tools/file_finder.h"
#include "editor/editctl/current_folder.h"
#include "editor/tools/find_in_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kFolders = 20;
const int kFilesPerFolder = 50;
const size_t kFileSize = 100 * 1024; // 20 * 50 * 100 KB = about 100 MB

// The lines as a count and a digest that depends on their order, so that
// rounds compare runs without keeping every line.
struct DigestOutput : CNeutralFindInFilesOutput {
    long lines = 0;
    uint64_t digest = 1469598103934665603ull;
    std::vector<std::string>* keep = nullptr; // every line, when given
    void AppendLine(const std::string& line, bool) override
    {
        ++lines;
        for (unsigned char c : line)
            digest = (digest ^ c) * 1099511628211ull;
        digest = (digest ^ '\n') * 1099511628211ull;
        if (keep)
            keep->push_back(line);
    }
};

// Writes the generated tree into root (a folder of the bench's own).
bool MakeTree(const std::string& root, size_t* bytes)
{
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const char* words[] = {"int", "char", "return", "while", "buffer", "count", "value", "static", "void", "if"};
    *bytes = 0;
    for (int d = 0; d < kFolders; ++d) {
        std::string dir = root + "/dir" + std::to_string(d);
        if (mkdir(dir.c_str(), 0777) != 0)
            return false;
        if (d % 2) {
            dir += "/nested";
            if (mkdir(dir.c_str(), 0777) != 0)
                return false;
        }
        for (int f = 0; f < kFilesPerFolder; ++f) {
            std::string text;
            text.reserve(kFileSize + 100);
            while (text.size() < kFileSize) {
                std::string line = "    ";
                for (int w = 0; w < 8; ++w) {
                    line += words[(next() >> 8) % 10];
                    line += ' ';
                }
                if ((next() >> 8) % 97 == 0)
                    line += "needle ";
                text += line + "\n";
            }
            const std::string path = dir + "/file" + std::to_string(f) + ".c";
            FILE* out = std::fopen(path.c_str(), "wb");
            if (!out)
                return false;
            const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
            if (std::fclose(out) != 0 || !written)
                return false;
            *bytes += text.size();
        }
    }
    return true;
}

// The files the finder's walk lists (masks as it takes them) and their bytes.
void TreeSize(const std::string& root, const std::string& masks, int* files, size_t* bytes)
{
    CFileWalk walk;
    *files = 0;
    *bytes = 0;
    if (!walk.Start(root, masks, true))
        return;
    std::string path;
    while (walk.Next(&path) == 1) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            ++*files;
            *bytes += static_cast<size_t>(st.st_size);
        }
    }
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs a command line and reads all it prints, as a user's pipe would
// (GNU grep stops at a file's first hit when its output is /dev/null, so
// that would not be the same work). Returns the lines read, -1 on failure
// (grep and rg exit 1 when they find nothing: that is no failure).
long CommandLines(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[1 << 16];
    long lines = 0;
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        for (size_t i = 0; i < n; ++i)
            lines += buffer[i] == '\n';
    }
    const int rc = pclose(pipe);
    return rc == 0 || (rc != -1 && WIFEXITED(rc) && WEXITSTATUS(rc) == 1) ? lines : -1;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// ripgrep, reading every file of the tree: no ignore files, hidden files
// too (the tree may lie inside a repository that ignores build folders).
bool HaveRipgrep() { return std::system("rg --version >/dev/null 2>&1") == 0; }

struct Tree {
    std::string title;
    std::string root;
    std::string masks;
    bool generated = false; // no links in it: the tools' lines must agree
    int files = 0;
    size_t bytes = 0;
};

// One way of searching, beside the grep and ripgrep options doing the same work.
struct Pairing {
    const char* name;
    uint32_t flags;
    const char* grepOptions;
    const char* rgOptions;
};

// What one search on one tree measured.
struct Result {
    std::vector<double> finder, oneThread, rg, grep;
    long hits = 0, oneThreadHits = 0, rgLines = 0, grepLines = 0;
    bool sameAsOneThread = true;
};

SearchRequest Request(const Tree& tree, const Pairing& p, const std::string& word)
{
    SearchRequest request;
    request.scope = kScopeDiskFiles;
    request.flags = kSearchForward | kSearchStandard | kSearchSubdirectories | p.flags;
    request.text = word.c_str();
    request.fileFilter = tree.masks.c_str();
    request.directory = tree.root.c_str();
    return request;
}

// The grep and rg command lines: each mask of the list as an include pattern.
std::string ToolCommand(const char* tool, const char* options, const Tree& tree, const std::string& word)
{
    std::string command = std::string(tool) + " " + options;
    size_t i = 0;
    const std::string& m = tree.masks;
    while (i < m.size()) {
        while (i < m.size() && m[i] == ' ')
            ++i;
        size_t j = i;
        while (j < m.size() && m[j] != ' ')
            ++j;
        if (j > i)
            command += (std::strcmp(tool, "rg") == 0 ? " -g " : " --include=") + Quoted(m.substr(i, j - i));
        i = j;
    }
    return command + " -e " + Quoted(word) + " " + Quoted(tree.root);
}

Result Measure(const Tree& tree, const Pairing& p, const std::string& word, unsigned threads, int rounds,
               bool ripgrep)
{
    Result r;
    const SearchRequest request = Request(tree, p, word);
    const std::string grepCommand = ToolCommand("grep", p.grepOptions, tree, word);
    const std::string rgCommand = ToolCommand("rg", p.rgOptions, tree, word);
    // The first round reads the files into the page cache and is not
    // counted; its lines are compared whole.
    for (int round = 0; round <= rounds; ++round) {
        std::vector<std::string> many, one;
        DigestOutput out, oneOut;
        if (round == 0) {
            out.keep = &many;
            oneOut.keep = &one;
        }
        auto t0 = std::chrono::steady_clock::now();
        r.hits = SearchDiskFiles(request, false, out, threads);
        const double finder = Seconds(t0);
        double rgTime = 0;
        if (ripgrep) {
            t0 = std::chrono::steady_clock::now();
            r.rgLines = CommandLines(rgCommand);
            rgTime = Seconds(t0);
        }
        t0 = std::chrono::steady_clock::now();
        r.oneThreadHits = SearchDiskFiles(request, false, oneOut, 1);
        const double oneThread = Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        r.grepLines = CommandLines(grepCommand);
        const double grepTime = Seconds(t0);
        if (out.lines != oneOut.lines || out.digest != oneOut.digest || (round == 0 && many != one))
            r.sameAsOneThread = false;
        if (round > 0) {
            r.finder.push_back(finder);
            r.oneThread.push_back(oneThread);
            r.rg.push_back(rgTime);
            r.grep.push_back(grepTime);
        }
    }
    return r;
}

// A tree whose files end their lines with a CR alone, now and then with
// CR LF or LF: the places of the hits (line and column) are checked
// against a plain count of the line ends before each (a CR, or an LF that
// does not close a CR LF, ends a line, as the editor reads the file).
const int kCrFiles = 200;
const size_t kCrFileSize = 100 * 1024;

bool MakeCrTree(const std::string& root, std::vector<std::string>* texts, size_t* bytes)
{
    unsigned seed = 777;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const char* words[] = {"int", "char", "return", "buffer", "count", "value", "needles", "xneedle"};
    *bytes = 0;
    if (mkdir(root.c_str(), 0777) != 0)
        return false;
    for (int f = 0; f < kCrFiles; ++f) {
        std::string text;
        text.reserve(kCrFileSize + 100);
        while (text.size() < kCrFileSize) {
            std::string line = "  ";
            for (int w = 0; w < 7; ++w) {
                line += words[(next() >> 8) % 8];
                line += ' ';
            }
            if ((next() >> 8) % 13 == 0)
                line += "needle ";
            const unsigned end = (next() >> 8) % 20;
            text += line + (end == 0 ? "\r\n" : end == 1 ? "\n" : "\r");
        }
        const std::string path = root + "/cr" + std::to_string(f) + ".c";
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            return false;
        const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if (std::fclose(out) != 0 || !ok)
            return false;
        *bytes += text.size();
        texts->push_back(text);
    }
    return true;
}

// The places of every whole-word "needle" (by case) in a text, worked out
// byte by byte: "line,column" each.
std::vector<std::string> ModelPlaces(const std::string& text)
{
    std::vector<std::string> places;
    const std::string word = "needle";
    auto wordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    int line = 1;
    size_t lineStart = 0, counted = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        if ((at > 0 && wordByte(text[at - 1])) ||
            (at + word.size() < text.size() && wordByte(text[at + word.size()])))
            continue;
        for (; counted < at; ++counted) {
            const char c = text[counted];
            if (c == '\r' || (c == '\n' && (counted == 0 || text[counted - 1] != '\r')))
                ++line;
            if (c == '\r' || c == '\n')
                lineStart = counted + 1;
        }
        places.push_back(std::to_string(line) + "," + std::to_string(at - lineStart + 1));
    }
    return places;
}

// The hit lines of a search, each file's places: "path" -> "line,column"s.
struct PlacesOutput : CNeutralFindInFilesOutput {
    std::vector<std::pair<std::string, std::string>> hits;
    void AppendLine(const std::string& line, bool) override
    {
        const size_t open = line.rfind(".c(");
        const size_t close = open == std::string::npos ? std::string::npos : line.find(')', open);
        if (close != std::string::npos)
            hits.emplace_back(line.substr(0, open + 2), line.substr(open + 3, close - open - 3));
    }
};

// Escape while the search is inside one large file: an output whose key
// reads as down from a moment on, set by another thread.
struct EscapeOutput : CNeutralFindInFilesOutput {
    std::atomic<bool> escape{false};
    void AppendLine(const std::string&, bool) override {}
    bool CancelRequested() override { return escape.load(); }
};

// Makes a folder of the bench's own below parent; empty on failure.
std::string OwnFolder(const std::string& parent)
{
    std::string pattern = JoinPath(parent, "findfiles-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

// Removes the bench's own folder whatever way main ends.
struct FolderRemover {
    std::string path;
    ~FolderRemover()
    {
        if (path.empty())
            return;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Makes the folder with one file of the text in it; false (told) when it
// cannot.
bool FolderWithFile(const std::string& folder, const char* name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    bool made = mkdir(folder.c_str(), 0777) == 0;
    if (made) {
        FILE* out = std::fopen(path.c_str(), "wb");
        made = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if (out && std::fclose(out) != 0)
            made = false;
    }
    if (!made)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return made;
}

// One file of 2 MB of source lines, "needle" on about one line in 13,
// beside grep on the same file, taking turns as the trees do; 1 when the
// file cannot be written.
int OneFile(const std::string& folder, unsigned threads, int rounds)
{
    // One file of 2 MB of source lines, "needle" on about one line in 13,
    // beside grep on the same file, taking turns as above.
    {
        const std::string oneRoot = folder + "/onefile";
        std::string text;
        unsigned seed = 2026;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        const char* words[] = {"int", "char", "return", "buffer", "count", "value", "index", "length"};
        while (text.size() < 2 * 1048576) {
            text += "  ";
            for (int w = 0; w < 7; ++w) {
                text += words[(next() >> 8) % 8];
                text += ' ';
            }
            if ((next() >> 8) % 13 == 0)
                text += "needle ";
            text += ";\n";
        }
        if (!FolderWithFile(oneRoot, "one.c", text))
            return 1;
        Tree oneTree;
        oneTree.root = oneRoot;
        oneTree.masks = "*.c";
        oneTree.generated = true;
        const Result r = Measure(oneTree, Pairing{"case-blind", 0, "-rn -i", "-n -i -uu"}, "needle", threads, std::max(rounds, 9), false);
        const double ours = Median(r.finder), grep = Median(r.grep);
        std::printf("One file of %.1f MB, \"needle\" case-blind: find in files %.1f ms (%u threads), on one thread "
                    "%.1f ms, grep -rn -i %.1f ms: %.2f times grep's time (goal: at most 1.00); %ld hits, grep %ld "
                    "lines%s\n",
                    text.size() / 1048576.0, ours * 1e3, threads, Median(r.oneThread) * 1e3, grep * 1e3,
                    grep > 0 ? ours / grep : 0.0, r.hits, r.grepLines, r.sameAsOneThread ? "" : " (THREADS DIFFER)");
    }

    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string work = CurrentFolder();
    std::string existing = "/usr/include";
    std::string masks = "*.h";
    std::string word = "needle";
    int rounds = 7;
    bool oneFileOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--work" && value)
            work = FullDirectory(argv[++i]);
        else if (a == "--tree" && value)
            existing = argv[++i];
        else if (a == "--mask" && value)
            masks = argv[++i];
        else if (a == "--word" && value)
            word = argv[++i];
        else if (a == "--one-file")
            oneFileOnly = true;
        else if (a == "--rounds" && value)
            rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr,
                         "usage: bench_findfiles [--work FOLDER] [--tree FOLDER] [--mask MASKS] [--word WORD] "
                         "[--rounds N] [--one-file]\n");
            return 2;
        }
    }

    FolderRemover own;
    own.path = OwnFolder(work);
    if (own.path.empty()) {
        std::fprintf(stderr, "cannot make a folder of its own in %s\n", work.c_str());
        return 1;
    }
    if (oneFileOnly)
        return OneFile(own.path, FindInFilesThreads(), rounds);
    std::vector<Tree> trees;
    Tree generated;
    generated.title = "generated tree";
    generated.root = own.path;
    generated.masks = "*.c";
    generated.generated = true;
    std::printf("making the tree in %s (removed at the end)...\n", own.path.c_str());
    if (!MakeTree(own.path, &generated.bytes)) {
        std::fprintf(stderr, "cannot write the tree in %s\n", own.path.c_str());
        return 1;
    }
    generated.files = kFolders * kFilesPerFolder;
    trees.push_back(generated);
    if (!existing.empty()) {
        Tree tree;
        tree.root = FullDirectory(existing.c_str());
        tree.title = tree.root;
        tree.masks = masks;
        TreeSize(tree.root, masks, &tree.files, &tree.bytes);
        if (tree.files > 0)
            trees.push_back(tree);
        else
            std::printf("%s: no file of \"%s\" to search, left out\n", tree.root.c_str(), masks.c_str());
    }

    const bool ripgrep = HaveRipgrep();
    const unsigned threads = FindInFilesThreads();
    std::printf("searching \"%s\"; medians of %d rounds, the finder (%u threads), %sthe finder on one thread "
                "and grep taking turns\n",
                word.c_str(), rounds, threads, ripgrep ? "ripgrep, " : "");
    if (!ripgrep)
        std::printf("(rg is not installed: ripgrep left out)\n");
    std::printf("%-32s", "");
    for (const Tree& t : trees)
        std::printf(" | %-38.38s", t.title.c_str());
    std::printf("\n%-32s", "");
    for (const Tree& t : trees) {
        char size[80];
        std::snprintf(size, sizeof size, "%s, %.1f MB in %d files", t.masks.c_str(), t.bytes / 1048576.0, t.files);
        std::printf(" | %-38.38s", size);
    }
    std::printf("\n");

    const Pairing pairings[] = {
        {"case-blind", 0, "-rn -i", "-n -i -uu"},
        {"case, whole words", kSearchMatchCase | kSearchWholeWords, "-rnw", "-nw -uu"},
        {"case-blind, whole words", kSearchWholeWords, "-rnw -i", "-nw -i -uu"},
    };
    int failures = 0;
    for (const Pairing& p : pairings) {
        std::vector<Result> results;
        for (const Tree& t : trees)
            results.push_back(Measure(t, p, word, threads, rounds, ripgrep));
        std::printf("%s:\n", p.name);
        auto row = [&](const char* label, auto cell) {
            std::printf("  %-30s", label);
            for (size_t i = 0; i < trees.size(); ++i)
                std::printf(" | %-38s", cell(trees[i], results[i]).c_str());
            std::printf("\n");
        };
        auto timeCell = [](double s, const Tree& t) {
            char cell[80];
            std::snprintf(cell, sizeof cell, "%.4f s, %5.0f MB/s", s, t.bytes / 1048576.0 / s);
            return std::string(cell);
        };
        char label[80];
        std::snprintf(label, sizeof label, "find in files, %u threads", threads);
        row(label, [&](const Tree& t, const Result& r) {
            return timeCell(Median(r.finder), t) + ", " + std::to_string(r.hits) + " hits";
        });
        row("on one thread", [&](const Tree& t, const Result& r) {
            return timeCell(Median(r.oneThread), t) + ", " + std::to_string(r.oneThreadHits) + " hits";
        });
        if (ripgrep) {
            std::snprintf(label, sizeof label, "rg %s", p.rgOptions);
            row(label, [&](const Tree& t, const Result& r) {
                return r.rgLines < 0 ? std::string("failed")
                                     : timeCell(Median(r.rg), t) + ", " + std::to_string(r.rgLines) + " lines";
            });
        }
        std::snprintf(label, sizeof label, "grep %s", p.grepOptions);
        row(label, [&](const Tree& t, const Result& r) {
            return r.grepLines < 0 ? std::string("failed")
                                   : timeCell(Median(r.grep), t) + ", " + std::to_string(r.grepLines) + " lines";
        });
        if (ripgrep) {
            row("rg's time / ours (goal >= 1)", [&](const Tree&, const Result& r) {
                // And in how many rounds the search was ahead of rg's run
                // right after it (goal: in every one).
                size_t ahead = 0;
                for (size_t k = 0; k < r.finder.size() && k < r.rg.size(); ++k)
                    ahead += r.finder[k] < r.rg[k] ? 1 : 0;
                char cell[80];
                std::snprintf(cell, sizeof cell, "%.2f, ahead in %zu of %zu rounds", Median(r.rg) / Median(r.finder),
                              ahead, r.finder.size());
                return std::string(cell);
            });
        }
        row("lines checked", [&](const Tree& t, const Result& r) {
            std::string cell = r.sameAsOneThread ? "those of one thread" : "DIFFER FROM ONE THREAD'S";
            // Every hit line of the generated tree holds the word once, and
            // it has no links (which rg passes over and the finder reads).
            const bool toolsAgree =
                r.grepLines == r.hits && (!ripgrep || r.rgLines == r.hits) && r.oneThreadHits == r.hits;
            if (t.generated)
                cell += toolsAgree ? ", the tools' too" : ", TOOLS' LINES DIFFER";
            if (!r.sameAsOneThread || (t.generated && !toolsAgree))
                ++failures;
            return cell;
        });
    }
    // The CR tree: the hits' places against the plain model.
    {
        const std::string crRoot = own.path + "/crtree";
        std::vector<std::string> texts;
        size_t crBytes = 0;
        if (!MakeCrTree(crRoot, &texts, &crBytes)) {
            std::fprintf(stderr, "cannot write the CR tree in %s\n", crRoot.c_str());
            return 1;
        }
        Tree crTree;
        crTree.root = crRoot;
        crTree.masks = "*.c";
        const Pairing words = {"case, whole words", kSearchMatchCase | kSearchWholeWords, "", ""};
        const std::string needle = "needle";
        const SearchRequest request = Request(crTree, words, needle);
        std::vector<double> many, one;
        size_t wrong = 0, checked = 0;
        for (int round = 0; round <= rounds; ++round) {
            for (unsigned t : {threads, 1u}) {
                PlacesOutput out;
                auto t0 = std::chrono::steady_clock::now();
                SearchDiskFiles(request, false, out, t);
                const double seconds = Seconds(t0);
                if (round > 0)
                    (t == 1 ? one : many).push_back(seconds);
                if (round > 0)
                    continue;
                // Every file's places in the order of the file.
                std::vector<std::string> expected, found;
                for (int f = 0; f < kCrFiles; ++f) {
                    const std::string path = JoinPath(crRoot, "cr" + std::to_string(f) + ".c");
                    for (const std::string& place : ModelPlaces(texts[static_cast<size_t>(f)]))
                        expected.push_back(path + " " + place);
                }
                for (const auto& h : out.hits)
                    found.push_back(h.first + " " + h.second);
                std::sort(expected.begin(), expected.end());
                std::sort(found.begin(), found.end());
                checked = expected.size();
                if (found != expected) {
                    std::vector<std::string> diff;
                    std::set_symmetric_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                                                  std::back_inserter(diff));
                    wrong += std::max<size_t>(diff.size(), 1);
                }
            }
        }
        std::printf("CR tree (lines end with a CR alone, now and then CR LF or LF), %.1f MB in %d files, "
                    "\"needle\" by case and whole words:\n",
                    crBytes / 1048576.0, kCrFiles);
        std::printf("  find in files, %u threads %.4f s, on one thread %.4f s; %zu places %s\n", threads,
                    Median(many), Median(one), checked,
                    wrong == 0 ? "agree with the plain count of line ends" : "DIFFER FROM THE PLAIN COUNT");
        if (wrong)
            ++failures;
    }

    // Escape while the search is inside one file of 2 MB, with the comment
    // option (each hit is tested for lying in a comment): the time from the
    // key to the search's end.
    {
        const std::string escRoot = own.path + "/escape";
        std::string text;
        text.reserve(2 * 1048576 + 100);
        while (text.size() < 2 * 1048576)
            text += "    x = needle + needle; /* needle */ y = 1;\n";
        if (!FolderWithFile(escRoot, "big.c", text))
            return 1;
        Tree escTree;
        escTree.root = escRoot;
        escTree.masks = "*.c";
        const Pairing any = {"case-blind", 0, "", ""};
        const std::string needle = "needle";
        const SearchRequest request = Request(escTree, any, needle);
        std::printf("Escape half way through a search of one 2 MB file with the comment option (%zu hits of "
                    "\"needle\"):\n",
                    text.size() / 46 * 3);
        for (unsigned t : {threads, 1u}) {
            // The whole search first, to know where half way is.
            EscapeOutput whole;
            auto t0 = std::chrono::steady_clock::now();
            SearchDiskFiles(request, true, whole, t);
            const double full = Seconds(t0);
            std::vector<double> after;
            int endedFirst = 0;
            for (int round = 0; round < std::max(3, rounds / 2); ++round) {
                EscapeOutput out;
                std::chrono::steady_clock::time_point pressed;
                std::atomic<bool> done{false};
                std::thread key([&] {
                    const auto until = std::chrono::steady_clock::now() +
                                       std::chrono::microseconds(static_cast<long long>(full * 0.5e6));
                    while (!done && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    pressed = std::chrono::steady_clock::now();
                    out.escape = true;
                });
                SearchDiskFiles(request, true, out, t);
                const auto end = std::chrono::steady_clock::now();
                done = true;
                key.join();
                if (end < pressed)
                    ++endedFirst;
                else
                    after.push_back(std::chrono::duration<double>(end - pressed).count());
            }
            std::printf("  %u thread%s: the whole search %8.1f ms; Escape to the search's end %7.2f ms median, %7.2f ms "
                        "at most (goal 100 ms)%s\n",
                        t, t == 1 ? " " : "s", full * 1e3, Median(after) * 1e3,
                        after.empty() ? 0.0 : *std::max_element(after.begin(), after.end()) * 1e3,
                        endedFirst ? " (some searches ended before the key)" : "");
        }
    }

    if (OneFile(own.path, threads, rounds) != 0)
        return 1;

    std::printf("load average: ");
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        char text[128] = "";
        if (std::fgets(text, sizeof text, load))
            std::printf("%s", text);
        std::fclose(load);
    }
    return failures ? 1 : 0;
}
