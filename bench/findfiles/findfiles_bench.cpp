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
// "rg" is not installed.
//
//   bench_findfiles [--work FOLDER] [--tree FOLDER] [--mask MASKS] [--word WORD] [--rounds N]
//
// The generated tree goes into a folder of its own made below --work (by
// default the current folder) and is removed when the bench ends; nothing
// else there is touched. --tree names the existing tree ("" leaves it out),
// --mask its file masks (default "*.h"); --word is the text searched for
// (default "needle", which the generated tree holds now and then).
#include "editor/tools/file_finder.h"
#include "editor/tools/find_in_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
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

} // namespace

int main(int argc, char** argv)
{
    std::string work = CurrentDirectory();
    std::string existing = "/usr/include";
    std::string masks = "*.h";
    std::string word = "needle";
    int rounds = 7;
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
        else if (a == "--rounds" && value)
            rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr,
                         "usage: bench_findfiles [--work FOLDER] [--tree FOLDER] [--mask MASKS] [--word WORD] "
                         "[--rounds N]\n");
            return 2;
        }
    }

    FolderRemover own;
    own.path = OwnFolder(work);
    if (own.path.empty()) {
        std::fprintf(stderr, "cannot make a folder of its own in %s\n", work.c_str());
        return 1;
    }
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
                char cell[80];
                std::snprintf(cell, sizeof cell, "%.2f", Median(r.rg) / Median(r.finder));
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
    std::printf("load average: ");
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        char text[128] = "";
        if (std::fgets(text, sizeof text, load))
            std::printf("%s", text);
        std::fclose(load);
    }
    return failures ? 1 : 0;
}
