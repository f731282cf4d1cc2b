#include "testing/boardsim/sim_line.h"

#include <chrono>

static SimLine* current = nullptr;
static const int read_timeout_ms = 50;

namespace {

struct BoardEnd : SimStream {
    BytePipe* pipe;
    explicit BoardEnd(BytePipe* p) : pipe(p) {}
    int get(int timeout_ms) override { return pipe->to_board.get(timeout_ms); }
    void put(int b) override { pipe->to_tool.put(b); }
    void pause(int ms) override { pipe->to_board.reader_pause(ms); }
};

void tool_put(int b)
{
    if (void (*watch)(int) = current->tool_put_watch.load())
        watch(b);
    current->pipe.to_board.put(b);
}

// A read times out after 50 ms in which the board had nothing to say: it
// waited for bytes, or was slow on purpose past the time-out. While the
// board has bytes to work on, works on what it read, or is in a scripted
// wait that ends within the time-out, the tool waits on: the threads of a
// loaded (or virtual) machine are now and then held for longer than the
// time-out, and a reply that is due in time must not turn into a time-out
// because the board's thread was held.
int tool_get(void)
{
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(read_timeout_ms);
    for (;;) {
        int b = current->pipe.to_tool.get(read_timeout_ms);
        if (b >= 0 || current->sim.stop)
            return b;
        ByteQueue::ReaderState board = current->pipe.to_board.reader_state();
        if (board.busy || (board.pausing && board.pause_until < due))
            continue;
        return -1;
    }
}

void tool_break(int ms)
{
    current->breaks_held++;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void tool_reset_pulse(void)
{
    current->reset_pulses++;
}

const ComDevice device = {tool_put, tool_get, tool_break, tool_reset_pulse};

} // namespace

void sim_line_open(SimLine* line, ComSink sink)
{
    current = line;
    line->sim.stop = 0;
    line->board = std::thread([line] {
        BoardEnd end(&line->pipe);
        board_sim_serve(&line->sim, &end);
    });
    com_attach(&device, sink);
    com_start_reader();
    line->reader = std::thread(com_reader_loop);
    line->open = true;
}

void sim_line_close(SimLine* line)
{
    if (!line->open)
        return;
    com_stop_reader();
    line->reader.join();
    com_attach(nullptr, nullptr);
    line->sim.stop = 1;
    line->board.join();
    line->open = false;
    current = nullptr;
}
