// CFileSearchPool: reads files whole and finds every hit of one search text
// in them on worker threads, and hands each file's hits back in the order
// the files were added, whichever worker finished first.
//
// The owner adds files and takes them back on its own thread; workers never
// call out. They stop on a flag and are joined when the pool is destroyed
// (files not yet taken are dropped). Memory stays bounded: once the files
// done and not yet given back hold more than the budget, a worker starts
// the next file only when it is the oldest not taken, so the pool holds at
// most the budget plus the file each thread is reading and its hits.
#pragma once

#include "editor/tools/search_match.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One file's hits as a worker found them. The file's data is not kept:
// each hit carries the text of its line (hits on one line share it).
struct CFileHits {
    struct Hit {
        int line;       // from 1: 1 + the line feeds before the hit
        int column;     // from 1: 1 + the bytes since the last CR or LF before it
        bool inComment; // inside a C comment (looked at only when the pool was asked to)
        size_t text;    // the line's text (HitLineText): offset in texts
        size_t length;  // and length
    };
    std::string path;
    std::vector<Hit> hits; // in the order of the file, each search going on behind the last hit
    std::string texts;
};

class CFileSearchPool {
public:
    // text and flags as CSearchPattern takes them; commentTest: each hit is
    // also tested for lying inside a C comment. threads: workers to start
    // (fewer when the system refuses some). memoryBudget: bytes of hits and
    // their lines' texts that files done and not yet given back may hold.
    CFileSearchPool(const std::string& text, uint32_t flags, bool commentTest, unsigned threads,
                    size_t memoryBudget);
    ~CFileSearchPool();
    CFileSearchPool(const CFileSearchPool&) = delete;
    CFileSearchPool& operator=(const CFileSearchPool&) = delete;

    // The workers that run; 0 when none could be started.
    unsigned Threads() const { return static_cast<unsigned>(workers_.size()); }

    // Adds a file to be read and searched after those added before.
    void Add(std::string path);
    // Files added and not yet taken.
    size_t Waiting() const;
    // The oldest file not yet taken, once its search is done; null when no
    // file waits, or when it is not done yet: the calling thread then read
    // and searched a file not yet started itself, or, with none left to
    // start, waited for timeout.
    std::unique_ptr<CFileHits> TakeOldest(std::chrono::milliseconds timeout);
    // Gives a taken file back: its memory leaves the budget.
    void Recycle(std::unique_ptr<CFileHits> file);

private:
    struct Job {
        std::unique_ptr<CFileHits> file;
        bool done = false;
    };
    void Work();
    // The next file not started may start: within the budget, or the oldest.
    bool CanStart() const;
    // Reads and searches the next file not started, the lock let go meanwhile.
    void RunNext(std::unique_lock<std::mutex>& lock, std::vector<char>& buffer);
    void Search(CFileHits& file, std::vector<char>& buffer) const;
    static size_t Footprint(const CFileHits& file);

    const std::string text_;
    const CSearchPattern pattern_;
    const bool commentTest_;
    const size_t budget_;

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_; // a job added, memory given back, or stop
    std::condition_variable jobDone_;       // the oldest job done while the owner waits for it
    // Added and not yet taken, the oldest first; next_ counts those of them
    // that a worker has started.
    std::deque<Job> jobs_;
    size_t next_ = 0;
    size_t held_ = 0; // bytes held by files done and not yet recycled
    bool stop_ = false;
    unsigned idle_ = 0;         // workers waiting for a job
    bool ownerWaiting_ = false; // the owner waits for the oldest job

    std::vector<char> ownerBuffer_; // the owner's, when it searches while it waits
    std::vector<std::thread> workers_;
};
