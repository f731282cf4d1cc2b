// An in-memory serial line: two directions of bytes between the tool's end
// and the board's end, with read time-outs like a COM port and a BREAK
// counter.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

struct ByteQueue {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<int> bytes;
    // Whether the reader has taken a byte and not come back for the next
    // (it is working on what it read). Set and cleared under the lock, so
    // that a byte is always either waiting here or being worked on.
    bool reader_working = false;

    void put(int b);
    // A byte, or -1 when none came within timeout_ms.
    int get(int timeout_ms);
    // A byte waiting, or the reader working on one it took.
    bool busy();
    // The reader is idle (waiting on purpose) without asking for a byte.
    void idle();
    void clear();
};

struct BytePipe {
    ByteQueue to_board;
    ByteQueue to_tool;
};
