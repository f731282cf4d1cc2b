// Find in files with "Don't show results in 'C'-comments": the cost of the
// comment test beside the same search without it, on files of 0.5, 1 and
// 2 MB that are full of hits, so that the growth with the file's size and
// the number of hits shows. Each file is lines of "int x; // note", with a
// block comment now and then; the searches look for "note" (every hit in a
// comment) and "x" (every hit in code). The comment test must classify the
// hits of a file in one pass over it: the times with it stay within a small
// factor of those without, and double with the file.
//
//   bench_findfiles_comments [--work FOLDER] [--rounds N] [--threads N]
//
// The files go into a folder of their own made below --work (by default
// the current folder), removed when the bench ends.
#include "editor/tools/find_in_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct CountOutput : CNeutralFindInFilesOutput {
    long lines = 0;
    void AppendLine(const std::string&, bool) override { ++lines; }
};

std::string MakeText(size_t size)
{
    std::string text;
    text.reserve(size + 64);
    int line = 0;
    while (text.size() < size) {
        if (++line % 500 == 0)
            text += "/* a block\r\n   comment with a note */ int x;\r\n";
        else
            text += "int x; // note\r\n";
    }
    return text;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Search(const std::string& folder, const std::string& mask, const char* word, bool comments, unsigned threads,
              long* hits)
{
    SearchRequest request;
    request.scope = kScopeDiskFiles;
    request.flags = kSearchForward | kSearchStandard | kSearchMatchCase | kSearchWholeWords |
                    (comments ? static_cast<uint32_t>(kSearchSkipComments) : 0u);
    request.text = word;
    request.fileFilter = mask.c_str();
    request.directory = folder.c_str();
    CountOutput out;
    const auto start = std::chrono::steady_clock::now();
    *hits = SearchDiskFiles(request, comments, out, threads);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    std::string work = ".";
    int rounds = 5;
    unsigned threads = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--work"))
            work = argv[i + 1];
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--threads"))
            threads = static_cast<unsigned>(std::max(0, std::atoi(argv[i + 1])));
    }
    std::string pattern = (fs::path(work) / "comments-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "cannot make a folder below %s\n", work.c_str());
        return 1;
    }
    const std::string folder = name.data();
    struct Remover {
        std::string path;
        ~Remover()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } remover{folder};

    const size_t sizes[] = {512 * 1024, 1024 * 1024, 2048 * 1024};
    for (size_t size : sizes) {
        const std::string file = "f" + std::to_string(size / 1024) + ".c";
        std::ofstream(fs::path(folder) / file, std::ios::binary) << MakeText(size);
    }
    std::printf("find in files, %d rounds (median), %u thread(s); times in ms\n", rounds, threads);
    std::printf("%-8s %-6s %10s %12s %12s %7s %10s\n", "file", "word", "hits", "plain", "no comments", "ratio",
                "ms per MB");
    for (size_t size : sizes) {
        const std::string mask = "f" + std::to_string(size / 1024) + ".c";
        for (const char* word : {"note", "x"}) {
            std::vector<double> plain, skip;
            long plainHits = 0, skipHits = 0;
            for (int r = 0; r < rounds; ++r) {
                plain.push_back(Search(folder, mask, word, false, threads, &plainHits));
                skip.push_back(Search(folder, mask, word, true, threads, &skipHits));
            }
            const double a = Median(plain) * 1000, b = Median(skip) * 1000;
            char hits[40];
            std::snprintf(hits, sizeof hits, "%ld/%ld", skipHits, plainHits);
            std::printf("%-8s %-6s %10s %12.2f %12.2f %7.2f %10.2f\n", mask.c_str(), word, hits, a, b, b / a,
                        b / (static_cast<double>(size) / (1024 * 1024)));
        }
    }
    return 0;
}
