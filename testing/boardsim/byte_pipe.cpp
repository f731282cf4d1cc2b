#include "testing/boardsim/byte_pipe.h"

#include <chrono>

void ByteQueue::put(int b)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        bytes.push_back(b & 0xFF);
    }
    ready.notify_all();
}

int ByteQueue::get(int timeout_ms)
{
    std::unique_lock<std::mutex> guard(lock);
    reader_working = false;
    if (!ready.wait_for(guard, std::chrono::milliseconds(timeout_ms), [this] { return !bytes.empty(); }))
        return -1;
    int b = bytes.front();
    bytes.pop_front();
    reader_working = true;
    return b;
}

bool ByteQueue::busy()
{
    std::lock_guard<std::mutex> guard(lock);
    return reader_working || !bytes.empty();
}

void ByteQueue::idle()
{
    std::lock_guard<std::mutex> guard(lock);
    reader_working = false;
}

void ByteQueue::clear()
{
    std::lock_guard<std::mutex> guard(lock);
    bytes.clear();
}
