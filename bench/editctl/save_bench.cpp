// Prints the time of saving a large text beside dd writing the same bytes
// through to the disk:
//   save_bench [megabytes=50] [rounds=9]
// It writes a generated assembler source into the working directory, loads
// it, saves it once with CR LF line ends, and then in every round saves it
// again and has "dd bs=1M conv=fsync" copy the saved file, taking turns
// which goes first. Both replace a file of the same size that is already
// there (the save through its temporary and rename, dd by truncating it),
// so both free as many blocks as they fill. Each round's ratio, and the
// median of the rounds beside the goal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "editor/editctl/edit_core.h"
#include "editor/editctl/text_document.h"

#include "bench_source.h"

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const std::string source = "save_bench_source.asm";
    const std::string saved = "save_bench_saved.asm";
    const std::string copy = "save_bench_dd.asm";
    if (!write_file(source, make_source(megabytes * 1000000)))
        return 1;

    CTextDocument document;
    CColorEditCore core;
    core.AttachDocument(&document);
    bool ok = core.LoadFile(source.c_str()) && core.SaveFile(saved.c_str(), false, false, false);
    const std::string dd = "dd if=" + saved + " of=" + copy + " bs=1M conv=fsync status=none";
    ok = ok && command_once(dd) >= 0;
    if (!ok) {
        std::fprintf(stderr, "save_bench: cannot load, save or copy the text\n");
        return 1;
    }

    std::vector<double> saves, dds, ratios;
    for (int round = 0; round < rounds && ok; ++round) {
        double d = -1, s = -1;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn + round) % 2 == 0) {
                d = command_once(dd);
            } else {
                const auto t0 = std::chrono::steady_clock::now();
                ok = core.SaveFile(nullptr, false, false, false) != 0;
                s = seconds_since(t0);
            }
        }
        if (!ok || d <= 0)
            break;
        saves.push_back(s);
        dds.push_back(d);
        ratios.push_back(s / d);
        std::printf("round %2d  save %.3f s  dd %.3f s  %.2f times\n", round + 1, s, d, s / d);
    }
    if (!ok || saves.empty()) {
        std::fprintf(stderr, "save_bench: a save or dd failed\n");
        return 1;
    }
    const int within = static_cast<int>(std::count_if(ratios.begin(), ratios.end(), [](double r) { return r <= 1.3; }));
    struct stat st;
    const long long bytes = stat(saved.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    std::printf("save      %8.3f s  median of %zu, %lld bytes with CR LF line ends, through a temporary and fsync\n",
                median(saves), saves.size(), bytes);
    std::printf("          dd bs=1M conv=fsync  %8.3f s  median; the save %.2f times its time (median of the rounds; "
                "within 1.3 in %d of %zu)  (goal: within 1.3 times dd's time)\n",
                median(dds), median(ratios), within, ratios.size());
    std::remove(source.c_str());
    std::remove(saved.c_str());
    std::remove(copy.c_str());
    return 0;
}
