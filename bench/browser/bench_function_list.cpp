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
// records and the tree's order, and how far the memory rises above what
// was in use while the branch is made (the window's steady state holds the
// text and the copy the worker keeps for the next save; goal: the rise at
// most a tenth of that, beside what the finished branch holds, which stays
// while the bar shows it).
// Last, what a save after a change costs before the bar's list stands
// again: the copy of the text (or of what changed), the branch (parsed
// whole, and walked again only around the change), and the walk that puts it in
// place of the shown one (a tree that counts its changes stands for the
// bar's), beside the goal of 0.3 s from the save's end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <string>
#include <vector>

#include "editor/browser/function_branch.h"
#include "editor/browser/function_memo.h"
#include "editor/browser/function_tree_sync.h"
#include "editor/editctl/text_store.h"
#include "editor/symbols/c_functions.h"
#include "c_document.h"

namespace {

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 where unknown.
long StatusKilobytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(name);
    while (std::getline(status, line))
        if (line.compare(0, n, name) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

// The rise of the memory in use above what was in use before fn, at its
// peak, in kB (-1 where the system cannot tell), and what was in use
// before. The room that earlier work freed goes back to the system first:
// the allocator keeps it in memory otherwise, and fn's allocations would
// fill it without raising the figure (the rise read 0.0). Then the peak
// is reset.
template <class Fn>
long PeakRise(Fn fn, long* inUseBefore = nullptr)
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const long before = StatusKilobytes("VmRSS");
    if (inUseBefore)
        *inUseBefore = before;
    fn();
    const long peak = StatusKilobytes("VmHWM");
    return before < 0 || peak < 0 ? -1 : peak - before;
}

// A tree that only counts what the sync asks of it; its handles are the
// numbers of the items inserted.
class CCountingTree : public IFunctionTreeEdit {
public:
    ShownFunctionItem InsertItem(void*, void*, bool, FunctionBranchItem&) override
    {
        ShownFunctionItem shown;
        shown.handle = reinterpret_cast<void*>(++m_next);
        return shown;
    }
    void DeleteItem(void*) override {}
    void UpdateItem(const ShownFunctionItem&, FunctionBranchItem&) override {}
    void MoveLines(const ShownFunctionItem&, int, int) override {}

private:
    uintptr_t m_next = 0;
};

// The shown list of a branch put in place in an empty tree.
std::vector<ShownFunctionItem> ShowBranch(CCountingTree& tree, FunctionBranch branch)
{
    CFunctionBranchSync sync(nullptr, {}, std::move(branch), true);
    sync.Run(tree, [] { return true; });
    return sync.TakeShown();
}

// The save's end until the list stands, after a change, as the worker
// makes the list: with the text parsed whole, and with the document's last
// parse kept (CFunctionListMemo: the text walked again only around the
// change, the branch telling only what changed), the change found by
// comparing a whole copy with the last, or told by the document's change
// events and handed over alone (the span and its bytes, made to the text
// the worker keeps: no copy of the whole text). The changes: one key typed in the last function's body, a
// function typed in near the text's start, and a function's name changed
// in the middle of the text. Best of three; the text (or what changed) is
// copied each time as the shell copies it.
void SaveAfterChanges(const std::string& doc, size_t megabytes)
{
    const size_t header = std::max(doc.rfind(") {\r"), doc.rfind(")\r{\r") + 1);
    if (header == std::string::npos || header + 1 == 0)
        return;
    const size_t body = doc.find('\r', header) + 1;
    // The line after the first function's end, and a name in the middle:
    // the "(" of the first header after the middle.
    const size_t firstEnd = doc.find("\r}\r") + 3;
    const size_t middle = std::min(doc.find(") {\r", doc.size() / 2), doc.find(")\r{\r", doc.size() / 2));
    const size_t name = doc.rfind('(', middle);
    struct Change {
        const char* what;
        size_t at;
        const char* inserted;
        bool whole; // also timed with the text parsed whole
    } changes[] = {
        {"one key in a body", body, "x", true},
        {"a function typed near the start", firstEnd, "static int added(int a)\r{\r    return a + 1;\r}\r", false},
        {"a name changed in the middle", name, "_b", false},
    };
    for (const Change& change : changes)
        for (int how : {0, 1, 2}) {
            // 0: parsed whole; 1: the last parse kept, the copies compared;
            // 2: the same, the change told.
            const bool memo = how != 0;
            if (!memo && !change.whole)
                continue;
            CCountingTree tree;
            CFunctionListMemo last;
            std::string first = doc;
            std::vector<ShownFunctionItem> shown = ShowBranch(tree, last.Update(first, DocumentId(), "bench.c"));
            std::string edited = doc;
            // The document's lexical model: the whole text classified when
            // it opened (the view coloured it), cut back at each change.
            CLexRuns model(doc.c_str(), static_cast<int>(doc.size()));
            double best = 0;
            CFunctionBranchSync::Counts counts;
            size_t walked = 0;
            for (int run = 0; run < 3; ++run) {
                TextChangeSpan told;
                told.start = change.at;
                told.tail = edited.size() - change.at;
                told.wasLength = edited.size();
                edited.insert(change.at, change.inserted);
                told.nowLength = edited.size();
                const auto start = std::chrono::steady_clock::now();
                FunctionBranch branch;
                if (how == 2) {
                    // The shell copies only what the span holds now, with
                    // the model's classes as far as the walk reads past the
                    // change; the worker makes the change to the text it
                    // keeps and reads the classes.
                    TextPatch patch;
                    patch.span = told;
                    patch.bytes.assign(edited, told.start, told.nowLength - told.tail - told.start);
                    model.Truncate(static_cast<int>(change.at) - 1);
                    model.FeedOn(edited.c_str(), static_cast<int>(edited.size()),
                                 static_cast<int>(told.nowLength - told.tail + CFunctionListMemo::kFirstWindow));
                    CLexRuns classes = model.CopyClasses();
                    branch = *last.Update({patch}, DocumentId(), "bench.c", true, &classes);
                } else {
                    // The shell's copy of the saved text: fresh room, its
                    // pages brought in at once, then the text.
                    std::string copy;
                    copy.reserve(edited.size() + edited.size() / 8);
                    CTextStore::Prefault(reinterpret_cast<uint8_t*>(copy.data()), edited.size());
                    copy.append(edited);
                    // The worker's branch: what changed since the shown one.
                    branch = memo ? last.Update(copy, DocumentId(), "bench.c", true)
                                  : BuildFunctionBranch(FunctionListMode::kC, copy.c_str(), copy.size(), DocumentId(),
                                                        "bench.c");
                }
                CFunctionBranchSync sync(nullptr, std::move(shown), std::move(branch), true);
                sync.Run(tree, [] { return true; });
                shown = sync.TakeShown();
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                best = run == 0 ? s : std::min(best, s);
                counts = sync.Changes();
                walked = memo ? last.Walked() : edited.size();
            }
            std::printf("%zu MB: a save after %s, its end until the list stands, %s: %.3f s (%zu items "
                        "inserted, %zu deleted, %zu relabelled; %.1f KiB walked), goal 0.3 s: %s\n",
                        megabytes, change.what,
                        how == 2   ? "last parse kept, only the change handed over"
                        : how == 1 ? "last parse kept, the copies compared"
                                   : "parsed whole",
                        best,
                        counts.inserted, counts.deleted, counts.relabelled, walked / 1024.0,
                        best <= 0.3 ? "met" : "missed");
        }
}

} // namespace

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
    {
        // The steady state holds the editor's text and the worker's copy.
        const std::string doc = MakeCDocument(texts, megabytes << 20);
        const std::string copy = doc;
        size_t items = 0;
        long before = -1, made = -1;
        FunctionBranch branch;
        const long rise = PeakRise(
            [&] {
                branch = BuildFunctionBranch(FunctionListMode::kC, copy.c_str(), copy.size(), DocumentId(), "bench.c");
                items = CountFunctionItems(branch);
                made = StatusKilobytes("VmRSS");
            },
            &before);
        const double steady = 2.0 * static_cast<double>(doc.size()) / 1048576.0;
        // What the finished branch holds stays while the bar shows it (the
        // window's steady state with the bar); the goal is on the passing
        // rest, which the making alone costs.
        const double held = made < 0 ? 0.0 : (made - before) / 1024.0;
        const double passing = std::max(0.0, rise / 1024.0 - held);
        std::printf("%zu MB: memory while the bar's branch is made: %.1f MiB above the %.1f MiB in use before (%zu "
                    "items; the branch made holds %.1f MiB of it, %.0f bytes an item); the passing rest %.1f MiB, "
                    "%.0f %% of the text and its copy (goal: at most 10 %%): %s\n",
                    megabytes, rise / 1024.0, before / 1024.0, items, held,
                    items ? held * 1048576.0 / static_cast<double>(items) : 0.0, passing, 100.0 * passing / steady,
                    100.0 * passing / steady <= 10.0 ? "met" : "missed");
    }
    SaveAfterChanges(MakeCDocument(texts, megabytes << 20), megabytes);
    return 0;
}
