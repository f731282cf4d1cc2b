// The simulated board behind a pseudo-terminal:
//   boardsim_pty <link> [--spare link] [--dump file] [--violations file]
//                [--seconds n] [--control file]
//   boardsim_pty --writer-image file
// makes a pseudo-terminal, links its terminal's name at <link> (the test's
// Wine prefix maps a COM port to it) and serves the monitor protocol on it
// until the time is up (60 s by default; 0: until it is ended by a signal,
// for a user who connects the tools by hand). --spare makes a second one that
// nobody answers on, so that the machine has a second port that opens, as
// a machine with two serial ports has.
//
// It runs natively, not under Wine, and holds the line's other end itself:
// the tools wait only 50 ms for a reply, and every process and every
// terminal a byte passes through on its way is one more place where a
// machine busy with other work (or a host that holds its virtual
// processors) can keep it; a board behind a second Wine process and a
// relay between two terminals now and then answered too late.
//
// With --dump, the board's RAM and flash (64 KB each) are written to the
// file after every change (in place, so that a reader never sees it
// shortened). With --violations, every planted byte that the board executed
// is appended to the file as a line (board_sim.h). With --control, the file is looked for every 50 ms; its lines
// script faults ("<fault> <value>", the names of SimFaults), "reset" (an
// unexpected reset) or "unplug" (the board closes its end of the line, as a
// pulled cable), and it is deleted once read. Tests write it through a
// temporary and a rename. The write blocks the block faults name
// ("error_on_block 2") are counted from the last control file on, so that a
// fault does not depend on what earlier tests downloaded.
#include <fcntl.h>
#include <stdlib.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "testing/boardsim/board_sim.h"

namespace {

struct TerminalStream : SimStream {
    int fd;
    unsigned char buffer[4096];
    ssize_t have = 0, next = 0;
    explicit TerminalStream(int f) : fd(f) {}
    int get(int timeout_ms) override
    {
        if (next < have)
            return buffer[next++];
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p = {fd, POLLIN, 0};
            int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
            if (ready > 0 && (p.revents & POLLIN)) {
                ssize_t got = read(fd, buffer, sizeof buffer);
                if (got > 0) {
                    have = got;
                    next = 1;
                    return buffer[0];
                }
            }
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready > 0 && !(p.revents & POLLIN)) {
                // The other end is not open (yet, or any more): a pseudo-
                // terminal then reports a hang-up at once; wait as a quiet
                // line would instead of spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (std::chrono::steady_clock::now() >= until)
                return -1;
        }
    }
    void pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void put(int b) override
    {
        unsigned char byte = static_cast<unsigned char>(b);
        while (write(fd, &byte, 1) < 0 && errno == EINTR) {
        }
        // EAGAIN: the queue to a closed port is full; the byte is lost.
    }
};

BoardSim sim;
std::atomic<bool> unplugged{false};

// A pseudo-terminal in raw mode, its terminal's name linked at link. The
// terminal end stays open here too, so that its settings are never reset
// when the program under test closes it. -1 on failure, with a message.
int make_terminal(const std::string& link, int* terminal)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "boardsim_pty: no pseudo-terminal (%s)\n", std::strerror(errno));
        return -1;
    }
    const char* name = ptsname(master);
    *terminal = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (*terminal < 0) {
        std::fprintf(stderr, "boardsim_pty: cannot open the terminal (%s)\n", std::strerror(errno));
        return -1;
    }
    termios line{};
    if (tcgetattr(*terminal, &line) == 0) {
        cfmakeraw(&line);
        cfsetispeed(&line, B115200);
        cfsetospeed(&line, B115200);
        tcsetattr(*terminal, TCSANOW, &line);
    }
    // A board talks whether anybody listens: what the other end does not
    // take while its port is closed is lost, as on a cable, instead of
    // stopping the board once the terminal's queue is full.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    std::remove(link.c_str());
    if (symlink(name, link.c_str()) != 0) {
        std::fprintf(stderr, "boardsim_pty: cannot link %s (%s)\n", link.c_str(), std::strerror(errno));
        return -1;
    }
    return master;
}

struct FaultName {
    const char* name;
    std::atomic<int> SimFaults::*field;
};
const FaultName fault_names[] = {
    {"silent", &SimFaults::silent},
    {"bad_sums", &SimFaults::bad_sums},
    {"error_on_block", &SimFaults::error_on_block},
    {"junk_on_block", &SimFaults::junk_on_block},
    {"reset_on_block", &SimFaults::reset_on_block},
    {"error_on_break", &SimFaults::error_on_break},
    {"late_ms", &SimFaults::late_ms},
    {"late_block_ms", &SimFaults::late_block_ms},
    {"late_on_block", &SimFaults::late_on_block},
    {"no_reset_marker", &SimFaults::no_reset_marker},
    {"flash_bad_sum", &SimFaults::flash_bad_sum},
};

// Applies the control file's lines; true when the board is to be unplugged.
bool apply_control(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    bool unplug = false;
    char line[128];
    while (std::fgets(line, sizeof line, f)) {
        char name[64] = "";
        int value = 1;
        if (std::sscanf(line, "%63s %d", name, &value) < 1)
            continue;
        if (std::strcmp(name, "unplug") == 0)
            unplug = true;
        else if (std::strcmp(name, "reset") == 0)
            sim.reset_request = 1;
        for (const FaultName& fault : fault_names)
            if (std::strcmp(name, fault.name) == 0)
                (sim.faults.*fault.field) = value;
    }
    std::fclose(f);
    std::remove(path.c_str());
    sim.write_blocks = 0;
    return unplug;
}

} // namespace

// The simulated board's flash writer as Drenna finds it beside itself
// ("drenna.BIX"): an image whose program begins with "FLWR", which the
// board runs as its flash writer, loaded at $9000 (the image's last four
// bytes, big-endian).
static int write_writer_image(const char* path)
{
    unsigned char image[64 + 4] = {'F', 'L', 'W', 'R'};
    image[64 + 2] = 0x90;
    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(image, 1, sizeof image, f) != sizeof image || std::fclose(f) != 0) {
        std::fprintf(stderr, "boardsim_pty: cannot write '%s'\n", path);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--writer-image") == 0)
        return write_writer_image(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: boardsim_pty <link> [--spare link] [--dump file] [--violations file]"
                             " [--seconds n] [--control file]\n"
                             "       boardsim_pty --writer-image file\n");
        return 2;
    }
    int seconds = 60;
    std::string control, spare;
    board_sim_init(&sim);
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--dump") == 0)
            sim.dump_path = argv[i + 1];
        else if (std::strcmp(argv[i], "--violations") == 0)
            sim.violations_path = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--control") == 0)
            control = argv[i + 1];
        else if (std::strcmp(argv[i], "--spare") == 0)
            spare = argv[i + 1];
    }
    int terminal = -1, spareTerminal = -1;
    int fd = make_terminal(argv[1], &terminal);
    if (fd < 0)
        return 1;
    if (!spare.empty() && make_terminal(spare, &spareTerminal) < 0)
        return 1;
    // The dump exists from the start, so that a test reads the power-on
    // state rather than no file.
    board_sim_dump(&sim);

    TerminalStream stream(fd);
    if (seconds > 0) {
        std::thread timer([seconds] {
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            sim.stop = 1;
        });
        timer.detach();
    }

    if (!control.empty()) {
        std::thread watcher([control] {
            while (!sim.stop) {
                if (apply_control(control)) {
                    unplugged = true;
                    sim.stop = 1;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        watcher.detach();
    }
    std::printf("boardsim_pty: serving %s\n", argv[1]);
    std::fflush(stdout);
    board_sim_serve(&sim, &stream);
    // The line goes dead for the program under test as a pulled cable.
    close(fd);
    close(terminal);
    if (unplugged)
        std::printf("boardsim_pty: unplugged\n");
    return 0;
}
