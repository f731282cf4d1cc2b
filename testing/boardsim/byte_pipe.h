// An in-memory serial line: two directions of bytes between the tool's end
// and the board's end, with read time-outs like a COM port and a BREAK
// counter.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

struct ByteQueue {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<int> bytes;
    // What the reader does: it has taken a byte and not come back for the
    // next (it works on what it read), or it waits on purpose until a
    // time. Set under the lock, so that a byte is always either waiting
    // here or being worked on.
    bool reader_working = false;
    bool reader_pausing = false;
    std::chrono::steady_clock::time_point pause_until;

    struct ReaderState {
        bool busy; // a byte waiting, or the reader working on one it took
        bool pausing;
        std::chrono::steady_clock::time_point pause_until;
    };

    void put(int b);
    // A byte, or -1 when none came within timeout_ms.
    int get(int timeout_ms);
    ReaderState reader_state();
    // The reader waits on purpose for ms, then works on.
    void reader_pause(int ms);
    void clear();
};

struct BytePipe {
    ByteQueue to_board;
    ByteQueue to_tool;
};
