// Find in files: MB per second of the disk search over a generated tree of
// about 100 MB of C-like text (nested folders, a few hits per file), on the
// worker threads and on the calling thread alone, beside grep and ripgrep
// doing the same search on the same tree in the same run (case-blind beside
// "grep -rn -i" and "rg -n -i", whole words with case beside "grep -rnw" and
// "rg -nw", case-blind whole words beside "grep -rnw -i" and "rg -nw -i"),
// taking turns, with the tools' output read through a pipe and
// their line counts checked against the finder's hits. ripgrep is left out
// when "rg" is not installed.
//
//   bench_findfiles [folder]   (default: findfiles-tree below the current folder;
//                               the tree is made once and kept)
#include "editor/tools/find_in_files.h"
#include "editor/tools/file_finder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const int kFolders = 20;
const int kFilesPerFolder = 50;
const size_t kFileSize = 100 * 1024; // 20 * 50 * 100 KB = about 100 MB

struct CountingOutput : CNeutralFindInFilesOutput {
    long lines = 0;
    void AppendLine(const std::string&, bool) override { ++lines; }
};

bool MakeTree(const std::string& root, size_t* bytes)
{
    mkdir(root.c_str(), 0777);
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const char* words[] = {"int", "char", "return", "while", "buffer", "count", "value", "static", "void", "if"};
    *bytes = 0;
    for (int d = 0; d < kFolders; ++d) {
        std::string dir = root + "/dir" + std::to_string(d);
        mkdir(dir.c_str(), 0777);
        if (d % 2) {
            dir += "/nested";
            mkdir(dir.c_str(), 0777);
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
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
            *bytes += text.size();
        }
    }
    return true;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs a command line and reads all it prints, as a user's pipe would
// (GNU grep stops at a file's first hit when its output is /dev/null, so
// that would not be the same work). Returns the lines read, -1 on failure.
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
    return rc == 0 ? lines : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One way of searching, beside the grep and ripgrep commands doing the same work.
struct Pairing {
    const char* name;
    uint32_t flags;
    const char* grepOptions;
    const char* rgOptions;
    double goal; // grep's time / the finder's at least this
};

// Every hit line holds the text once, so hits and a tool's lines agree.
struct Timing {
    std::vector<double> times;
    long lines = 0;
};

// ripgrep, reading every file of the tree: no ignore files (the tree may
// lie inside a repository that ignores build folders).
bool HaveRipgrep() { return std::system("rg --version >/dev/null 2>&1") == 0; }

const int kRounds = 7;

} // namespace

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : JoinPath(CurrentDirectory(), "findfiles-tree");
    size_t bytes = 0;
    std::printf("making the tree in %s...\n", root.c_str());
    if (!MakeTree(root, &bytes)) {
        std::fprintf(stderr, "cannot write the tree in %s\n", root.c_str());
        return 1;
    }
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    const bool ripgrep = HaveRipgrep();
    const unsigned threads = FindInFilesThreads();
    std::printf("tree: %.1f MB in %d files; medians of %d rounds, the finder (%u threads, then 1), grep%s taking "
                "turns\n",
                mb, kFolders * kFilesPerFolder, kRounds, threads, ripgrep ? " and ripgrep" : "");
    if (!ripgrep)
        std::printf("(rg is not installed: ripgrep left out)\n");

    const Pairing pairings[] = {
        {"case-blind", 0, "-rn -i", "-n -i", 1.3},
        {"case, whole words", kSearchMatchCase | kSearchWholeWords, "-rnw", "-nw", 1.0},
        {"case-blind, whole words", kSearchWholeWords, "-rnw -i", "-nw -i", 1.0},
    };
    int failures = 0;
    for (const Pairing& p : pairings) {
        SearchRequest request;
        request.scope = kScopeDiskFiles;
        request.flags = kSearchForward | kSearchStandard | kSearchSubdirectories | p.flags;
        request.text = "needle";
        request.fileFilter = "*.c";
        request.directory = root.c_str();
        const std::string quotedRoot = " needle '" + root + "'";
        const std::string grepCommand = std::string("grep ") + p.grepOptions + quotedRoot;
        const std::string rgCommand = std::string("rg --no-ignore ") + p.rgOptions + quotedRoot;
        std::vector<double> finderTimes, oneThreadTimes;
        int hits = 0, oneThreadHits = 0;
        Timing grep, rg;
        // The first round reads the files into the page cache and is not counted.
        for (int round = 0; round <= kRounds; ++round) {
            CountingOutput out, oneThreadOut;
            auto t0 = std::chrono::steady_clock::now();
            hits = SearchDiskFiles(request, false, out, threads);
            const double finder = Seconds(t0);
            t0 = std::chrono::steady_clock::now();
            oneThreadHits = SearchDiskFiles(request, false, oneThreadOut, 1);
            const double oneThread = Seconds(t0);
            t0 = std::chrono::steady_clock::now();
            grep.lines = CommandLines(grepCommand);
            const double grepTime = Seconds(t0);
            double rgTime = 0;
            if (ripgrep) {
                t0 = std::chrono::steady_clock::now();
                rg.lines = CommandLines(rgCommand);
                rgTime = Seconds(t0);
            }
            if (round > 0) {
                finderTimes.push_back(finder);
                oneThreadTimes.push_back(oneThread);
                grep.times.push_back(grepTime);
                rg.times.push_back(rgTime);
            }
        }
        const double finder = Median(finderTimes);
        const double oneThread = Median(oneThreadTimes);
        const double grepTime = Median(grep.times);
        bool same = grep.lines == hits && oneThreadHits == hits;
        std::printf("%s:\n", p.name);
        std::printf("  find in files     %d hits, %.4f s, %.0f MB/s (%u threads)\n", hits, finder, mb / finder,
                    threads);
        std::printf("  on one thread     %d hits, %.4f s, %.0f MB/s\n", oneThreadHits, oneThread, mb / oneThread);
        std::printf("  grep %-12s %ld lines, %.4f s, %.0f MB/s%s\n", p.grepOptions, grep.lines, grepTime,
                    mb / grepTime, grep.lines < 0 ? " (failed)" : "");
        if (ripgrep) {
            const double rgTime = Median(rg.times);
            same = same && rg.lines == hits;
            std::printf("  rg %-14s %ld lines, %.4f s, %.0f MB/s%s\n", p.rgOptions, rg.lines, rgTime, mb / rgTime,
                        rg.lines < 0 ? " (failed)" : "");
            std::printf("  ripgrep's time / the finder's: %.2f (goal at least 1.00)\n", rgTime / finder);
        }
        std::printf("  grep's time / the finder's: %.2f (goal at least %.2f)%s\n", grepTime / finder, p.goal,
                    same ? "" : "  HITS DIFFER");
        if (!same)
            ++failures;
    }
    return failures ? 1 : 0;
}
