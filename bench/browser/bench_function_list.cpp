// Prints how long the functions list takes to scan one open document:
//   bench_function_list [megabytes=50]
// The document is made of googletest's sources and curl's examples (both
// installed by scripts/setup) put one after another until it has the size,
// with the editor's line ends (CR), and after each larger file a table of
// rows in braces as big C files hold them. The scan is the one the functions bar
// runs over an open C document; it is timed at 1, 4 and 8 MB and at the
// given size, best of three, so that its growth with the size shows beside
// the goal (50 MB in under 2 s). Beside it, the bar's branch of the
// document as its worker makes it after each save: the scan, the items'
// records and the tree's order.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/browser/function_branch.h"
#include "editor/symbols/c_functions.h"
#include "c_document.h"

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 50;
    const std::vector<std::string> texts = ReadCorpusTexts();
    if (texts.empty()) {
        std::fprintf(stderr, "bench_function_list: no real sources found (run scripts/setup)\n");
        return 1;
    }
    std::vector<size_t> sizes = {1, 4, 8};
    if (std::find(sizes.begin(), sizes.end(), megabytes) == sizes.end())
        sizes.push_back(megabytes);
    std::printf("functions list of one open document (googletest's sources and curl's examples in a row, with tables)\n");
    double last = 0;
    for (size_t mb : sizes) {
        const std::string doc = MakeCDocument(texts, mb << 20);
        double best = 0, branchBest = 0;
        int functions = 0;
        size_t items = 0;
        for (int run = 0; run < 3; ++run) {
            CSymbolMap found;
            auto start = std::chrono::steady_clock::now();
            functions = ParseCFunctions(doc.c_str(), doc.size(), found, DocumentId(), "bench.c", nullptr);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            best = run == 0 ? s : std::min(best, s);
            start = std::chrono::steady_clock::now();
            FunctionBranch branch = BuildFunctionBranch(FunctionListMode::kC, doc.c_str(), doc.size(), DocumentId(), "bench.c");
            const double b = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            branchBest = run == 0 ? b : std::min(branchBest, b);
            items = CountFunctionItems(branch);
        }
        std::printf("%4zu MB  %8.3f s  %7.1f MB/s  %7d functions;  the bar's branch %7.3f s, %zu items\n", mb, best,
                    static_cast<double>(mb) / best, functions, branchBest, items);
        last = best;
    }
    std::printf("%zu MB: %.3f s, goal under 2 s: %s\n", megabytes, last, last < 2.0 ? "met" : "missed");
    return 0;
}
