/*
 * One direction of the in-memory serial line: put queues a byte and wakes the waiting reader, and
 * get takes the oldest byte or gives -1 after its time-out. get and reader_pause set the working
 * and pausing flags under the same mutex as the queue, so reader_state returns the queue and both
 * flags read together.
 */
#include "testing/boardsim/byte_pipe.h"

#include <chrono>
#include <thread>

void ByteQueue::put(int b)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // Only the low 8 bits are kept, so put(0x1FF) queues 0xFF.
        bytes.push_back(b & 0xFF);
    }
    ready.notify_all();
}

int ByteQueue::get(int timeout_ms)
{
    std::unique_lock<std::mutex> guard(lock);
    // Entering get means the previous byte is finished, so the reader counts as idle while it
    // waits; on a time-out both flags stay false.
    reader_working = false;
    reader_pausing = false;
    if (!ready.wait_for(guard, std::chrono::milliseconds(timeout_ms), [this] { return !bytes.empty(); }))
        return -1;
    int b = bytes.front();
    bytes.pop_front();
    reader_working = true;
    return b;
}

ByteQueue::ReaderState ByteQueue::reader_state()
{
    std::lock_guard<std::mutex> guard(lock);
    return ReaderState{reader_working || !bytes.empty(), reader_pausing, pause_until};
}

void ByteQueue::reader_pause(int ms)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    {
        std::lock_guard<std::mutex> guard(lock);
        reader_working = false;
        reader_pausing = true;
        pause_until = until;
    }
    std::this_thread::sleep_until(until);
    std::lock_guard<std::mutex> guard(lock);
    reader_pausing = false;
    reader_working = true;
}

void ByteQueue::clear()
{
    std::lock_guard<std::mutex> guard(lock);
    bytes.clear();
}
