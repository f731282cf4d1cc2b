// Prints how long the functions list takes to scan one open document:
//   bench_function_list [megabytes=50]
// The document is made of googletest's sources and curl's examples (both
// installed by scripts/setup) put one after another until it has the size,
// with the editor's line ends (CR), and after each larger file a table of
// rows in braces as big C files hold them. The scan is the one the functions bar
// runs over an open C document; it is timed at 1, 4 and 8 MB and at the
// given size, best of three, so that its growth with the size shows beside
// the goal (50 MB in under 2 s).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/symbols/c_functions.h"
#include "real_sources.h"

namespace fs = std::filesystem;

namespace {

// The corpora's files in a fixed order, as the editor holds text.
std::vector<std::string> ReadCorpora()
{
    std::vector<fs::path> paths;
    for (const RealSource& source : RealSources())
        paths.push_back(source.file);
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const fs::path& p : paths) {
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        text.reserve(bytes.size());
        for (char c : bytes)
            if (c == '\n')
                text.push_back('\r');
            else if (c != '\r' && c != 0 && c != 1 && c != 2)
                text.push_back(c);
        if (!text.empty())
            texts.push_back(text + "\r");
    }
    return texts;
}

// A table of the kind big C files hold (an initializer with a brace per
// row) and a function after it.
std::string Table(int number)
{
    std::string t = "static const struct entry table" + std::to_string(number) + "[] = {\r";
    for (int row = 0; row < 500; ++row)
        t += "    { " + std::to_string(row) + ", \"name" + std::to_string(row) + "\", { 1, 2 } },\r";
    t += "};\rint lookup" + std::to_string(number) + "(int key)\r{\r    return table" + std::to_string(number) +
        "[key].id;\r}\r";
    return t;
}

std::string Document(const std::vector<std::string>& texts, size_t bytes)
{
    std::string doc;
    doc.reserve(bytes + (1 << 20));
    int tables = 0;
    while (doc.size() < bytes)
        for (const std::string& t : texts) {
            doc += t;
            if (doc.size() >= bytes)
                break;
            if (t.size() > 20000)
                doc += Table(tables++);
        }
    return doc;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 50;
    const std::vector<std::string> texts = ReadCorpora();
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
        const std::string doc = Document(texts, mb << 20);
        double best = 0;
        int functions = 0;
        for (int run = 0; run < 3; ++run) {
            CSymbolMap found;
            const auto start = std::chrono::steady_clock::now();
            functions = ParseCFunctions(doc.c_str(), doc.size(), found, nullptr, "bench.c", nullptr);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            best = run == 0 ? s : std::min(best, s);
        }
        std::printf("%4zu MB  %8.3f s  %7.1f MB/s  %7d functions\n", mb, best, static_cast<double>(mb) / best,
                    functions);
        last = best;
    }
    std::printf("%zu MB: %.3f s, goal under 2 s: %s\n", megabytes, last, last < 2.0 ? "met" : "missed");
    return 0;
}
