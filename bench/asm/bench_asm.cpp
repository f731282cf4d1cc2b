// Lines per second of morrin on a generated 100,000-line source, and of
// as31 on the same program written in its syntax (macros expanded,
// conditionals decided, constants as .equ), the two taking turns: the
// object alone beside as31's bytes, then with the listing and the debug
// lines (morrin -s -g) beside as31's listing (as31 -l); the code is checked
// to be as31's (morrin's object linked by tessel). Then the start time of
// each on a 3-line source, where a build of many small sources spends its
// time. Prints figures; asserts nothing.
#include "common/os.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#ifdef _WIN32
#include <direct.h>
#define chdir _chdir
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

const int BLOCKS = 10000;   // ten lines each
const int RUNS = 9;

// Ten lines per block in each syntax; about 5.5 code bytes per block keeps
// the program within 64K, as as31 requires.
void generate(const fs::path& dir, int* lines_ours, int* lines_theirs)
{
    std::string ours = "\t.segment code,org 0\n.macro bump\n\tinc @1\n\t.endmacro\n";
    std::string theirs = "\t.org 0\n; bump\n; inc\n; end\n";
    char buf[512];
    for (int i = 0; i < BLOCKS; i++) {
        int c = i * 3 + 1;
        std::snprintf(buf, sizeof buf,
                      "; block %d\n"
                      "c%d = %d*3+1\n"
                      "l%d:\tmov a,#(c%d+2)&0FFh\t; load\n"
                      "\tbump r%d\n"
                      "\tsjmp l%d\n"
                      "d%d = c%d<<2|1\n"
                      "\t.if c%d&1\n"
                      "\tnop\n"
                      "\t.endif\n"
                      "\n",
                      i, i, i, i, i, i % 8, i, i, i, i);
        ours += buf;
        std::snprintf(buf, sizeof buf,
                      "; block %d\n"
                      ".equ c%d, %d*3+1\n"
                      "l%d:\tmov a,#(c%d+2)&0FFh\t; load\n"
                      "\tinc r%d\n"
                      "\tsjmp l%d\n"
                      ".equ d%d, c%d<<2|1\n"
                      "; if\n"
                      "%s\n"
                      "; endif\n"
                      "\n",
                      i, i, i, i, i, i % 8, i, i, i, (c & 1) ? "\tnop" : ";");
        theirs += buf;
    }
    std::ofstream(dir / "bench.s51", std::ios::binary) << ours;
    // A name of its own: as31's listing must not replace morrin's.
    std::ofstream(dir / "peer.asm", std::ios::binary) << theirs;
    *lines_ours = 4 + BLOCKS * 10;
    *lines_theirs = 4 + BLOCKS * 10;
}

// One program run: its argv, or a command line run through the shell (to
// silence a chatty program).
struct command {
    const char* name;
    std::vector<std::string> argv;
    std::string shell_line;
};

// Wall time of one run, -1 when the program failed.
double run_time(const command& c)
{
    auto t0 = std::chrono::steady_clock::now();
    int code = -1;
    if (!c.shell_line.empty())
        code = os_system(c.shell_line);
    else if (os_run(c.argv, &code) != OS_RUN_OK)
        return -1;
    if (code != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median_of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct timing {
    double best = -1;
    double median = -1;
};

void report(const char* name, int lines, const timing& t)
{
    if (t.best < 0) {
        std::printf("%-13s failed\n", name);
        return;
    }
    std::printf("%-13s %d lines, best of %d runs: %.3f s, %.0f lines/s (median %.3f s)\n", name, lines, RUNS,
                t.best, lines / t.best, t.median);
}

// ours and theirs (when given) in turns, RUNS times; best and median of each.
void race(const command& ours, int lines_ours, const command* theirs, int lines_theirs)
{
    std::vector<double> a, b;
    bool failed_ours = false, failed_theirs = false;
    for (int r = 0; r < RUNS; r++) {
        const double x = run_time(ours);
        failed_ours = failed_ours || x < 0;
        a.push_back(x);
        if (theirs) {
            const double y = run_time(*theirs);
            failed_theirs = failed_theirs || y < 0;
            b.push_back(y);
        }
    }
    timing ta, tb;
    if (!failed_ours)
        ta = timing{*std::min_element(a.begin(), a.end()), median_of(a)};
    report(ours.name, lines_ours, ta);
    if (!theirs)
        return;
    if (!failed_theirs)
        tb = timing{*std::min_element(b.begin(), b.end()), median_of(b)};
    report(theirs->name, lines_theirs, tb);
    if (ta.best > 0 && tb.best > 0)
        std::printf("  %s / %s: %.2f best, %.2f median (goal at most 1.00)\n", ours.name, theirs->name,
                    ta.best / tb.best, ta.median / tb.median);
}

#ifndef _WIN32
const int START_RUNS = 200; // per program, taking turns

// Wall time of one run of argv with its output sent to /dev/null, -1 when
// it could not start or failed; *cpu gets its user and system time. Started
// directly (no shell between), so the figure is the program's own start.
// On a loaded machine the wall time is mostly waiting for a processor: the
// processor time is the steadier figure.
double run_quietly(const std::vector<std::string>& argv, double* cpu)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    *cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return wall;
}

// The code of morrin's last object (linked by tessel: morrin leaves every
// jump to the linker) beside as31's bytes ("address: byte" lines).
void same_code()
{
    int code = -1;
    if (os_run({TESSEL_PATH, "bench.obj", "-obench.bin"}, &code) != OS_RUN_OK || code != 0) {
        std::printf("code: tessel failed\n");
        return;
    }
    std::ifstream image_file("bench.bin", std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(image_file)), std::istreambuf_iterator<char>());
    if (image.size() >= 4)
        image.resize(image.size() - 4); // the load address
    std::string peer;
    std::ifstream peer_file("peer.out");
    unsigned long address = 0;
    unsigned value = 0;
    std::string line;
    while (std::getline(peer_file, line)) {
        if (std::sscanf(line.c_str(), "%lx: %x", &address, &value) != 2)
            continue;
        if (peer.size() <= address)
            peer.resize(address + 1, '\xff');
        peer[address] = static_cast<char>(value);
    }
    if (image == peer && !image.empty()) {
        std::printf("code: the same %zu bytes as as31's\n", image.size());
        return;
    }
    size_t at = 0;
    while (at < image.size() && at < peer.size() && image[at] == peer[at])
        at++;
    std::printf("CODE DIFFERS from as31's at %zx (%zu bytes against %zu)\n", at, image.size(), peer.size());
}

// morrin and as31 on a 3-line source each, in turns, medians beside each other.
void start_times()
{
    std::ofstream("start.s51", std::ios::binary) << "\t.segment code,org 0\n\tmov a,#1\n\tnop\n";
    std::ofstream("start.asm", std::ios::binary) << "\t.org 0\n\tmov a,#1\n\tnop\n";
    const std::vector<std::string> ours = {MORRIN_PATH, "start.s51"};
    const std::vector<std::string> theirs = {"/usr/bin/as31", "-Fbyte", "-Ostart.out", "start.asm"};
    const bool peer = fs::exists(theirs[0]);
    std::vector<double> wall_ours, wall_theirs, cpu_ours, cpu_theirs;
    for (int r = 0; r < START_RUNS; r++) {
        double ca = 0, cb = 0;
        const double a = run_quietly(ours, &ca);
        const double b = peer ? run_quietly(theirs, &cb) : 0;
        if (a < 0 || b < 0) {
            std::printf("start time: %s failed\n", a < 0 ? "morrin" : "as31");
            return;
        }
        wall_ours.push_back(a);
        wall_theirs.push_back(b);
        cpu_ours.push_back(ca);
        cpu_theirs.push_back(cb);
    }
    std::printf("start, 3-line source (medians of %d runs, taking turns):\n", START_RUNS);
    std::printf("  %-11s %.3f ms wall, %.3f ms processor\n", "morrin", median_of(wall_ours) * 1e3,
                median_of(cpu_ours) * 1e3);
    if (!peer) {
        std::printf("  %-11s not installed\n", "as31");
        return;
    }
    std::printf("  %-11s %.3f ms wall, %.3f ms processor\n", "as31", median_of(wall_theirs) * 1e3,
                median_of(cpu_theirs) * 1e3);
    std::printf("  morrin/as31 %.2f wall, %.2f processor (goal at most 1.20)\n",
                median_of(wall_ours) / median_of(wall_theirs), median_of(cpu_ours) / median_of(cpu_theirs));
}
#endif

} // namespace

int main()
{
    fs::path dir = BENCH_DIR;
    fs::create_directories(dir);
    int lines_ours = 0, lines_theirs = 0;
    generate(dir, &lines_ours, &lines_theirs);
    if (chdir(dir.string().c_str()) != 0) {
        std::printf("cannot enter %s\n", dir.string().c_str());
        return 1;
    }
#ifdef _WIN32
    const bool peer = false; // as31 is a Linux program
#else
    const bool peer = fs::exists("/usr/bin/as31");
#endif
    const command object = {"morrin", {MORRIN_PATH, "-e", "bench.s51"}, {}};
    const command object_peer = {"as31", {}, "/usr/bin/as31 -Fbyte -Opeer.out peer.asm >/dev/null 2>&1"};
    const command listing = {"morrin -s -g", {MORRIN_PATH, "-e", "-s", "-g", "bench.s51"}, {}};
    const command listing_peer = {"as31 -l", {}, "/usr/bin/as31 -l -Fbyte -Opeer.out peer.asm >/dev/null 2>&1"};
    std::printf("best and median of %d runs each%s\n", RUNS, peer ? ", taking turns with as31" : "");
    race(object, lines_ours, peer ? &object_peer : nullptr, lines_theirs);
    race(listing, lines_ours, peer ? &listing_peer : nullptr, lines_theirs);
    if (!peer) {
        std::printf("%-13s not installed\n", "as31");
        return 0;
    }
#ifndef _WIN32
    same_code();
    start_times();
#endif
    return 0;
}
