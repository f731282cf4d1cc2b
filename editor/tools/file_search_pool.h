// CFileSearchPool: walks a directory as CFileWalk does (the same files in
// the same order) and finds every hit of one search text in its files, on
// worker threads: they read the directories, open, size, read and search
// the files, while the owner takes each file's hits back in the walk's
// order, whichever worker finished first.
//
// The walk is kept as one list in the walk's order of what is still to be
// done: directories not yet read and files. A directory, once read, is
// replaced in the list by its files and subdirectories, in the order the
// file system gave them; so the list's front is always the next file of
// the walk, or the directory that holds it. A worker takes the earliest
// item of the list not yet started, directory or file: files are searched
// about in the order they are handed back, and directories are read as
// soon as the files before them are under way.
//
// The owner starts the walk and takes the files back on its own thread;
// workers start as the walk lists items for them, and never call out. They stop on a flag and are joined when the pool
// is destroyed (files not yet taken are dropped). A cancel (Cancel, the
// owner's cancel test, or the pool's end) is seen inside a file too: a
// search looks at the flag every kStopCheckBytes and before each hit, so
// that no one waits for a large file to be searched to its end. Memory stays bounded:
// once the files done and not yet given back hold more than the budget, a
// worker starts the next item only when it is the list's front, so the pool
// holds at most the budget plus the file each thread is reading and its
// hits (and the names of the files listed).
#pragma once

#include "editor/tools/search_match.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One file's hits as a worker found them. The file's data is not kept:
// each hit carries the text of its line (hits on one line share it).
struct CFileHits {
    struct Hit {
        int line;       // from 1: 1 + the line ends before the hit (CLineCounter)
        int column;     // from 1: 1 + the bytes since the last CR or LF before it
        bool inComment; // inside a C comment (looked at only when the pool was asked to)
        size_t text;    // the line's text (HitLineText): offset in texts
        size_t length;  // and length
    };
    std::string path;
    std::vector<Hit> hits; // in the order of the file, each search going on behind the last hit
    std::string texts;
    // A file or subdirectory of the walk that no name opens (CDirEntry::
    // held): not searched, handed back at its place for the user to be told.
    bool passedOver = false;
};

// Bytes a search looks through between two looks at its stop test.
const size_t kStopCheckBytes = 64 * 1024;

// Every hit of pattern (its text textLength bytes long) in data[0, size),
// which a zero byte follows, into file, each search going on behind the
// last hit; commentTest: each hit is also tested for lying inside a C
// comment. stopped is asked before each piece of kStopCheckBytes and before
// each hit is taken; once it answers true the search ends at once and
// false is returned (file then holds the hits found before).
bool SearchFileData(const CSearchPattern& pattern, size_t textLength, bool commentTest, const char* data,
                    size_t size, const std::function<bool()>& stopped, CFileHits& file);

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

    // The workers started so far (they start as the walk lists items, up
    // to the number asked for; fewer when the system refuses some).
    unsigned Threads() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<unsigned>(workers_.size());
    }

    // Starts the walk of directory (a full path) for the files whose names
    // match masks, with subdirectories or without. Once per pool.
    void Start(const std::string& directory, const std::string& masks, bool subdirectories);

    enum TakeResult { kTaken, kNotYet, kWalkOver, kCancelled };
    // The next file of the walk, once its search is done (kTaken, *file
    // set); kWalkOver when every file was taken; kNotYet when it is not
    // done yet: the calling thread then read a directory or searched a file
    // not yet started itself, or, with none left to start, waited for
    // timeout. cancelTest (may be empty) is asked while the calling thread
    // searches a file itself, as the workers look at the pool's flag; when
    // it answers true the pool is cancelled. kCancelled once the pool is.
    TakeResult TakeNext(std::unique_ptr<CFileHits>* file, std::chrono::milliseconds timeout,
                        const std::function<bool()>& cancelTest = {});
    // Stops the walk: the workers leave the files they search where they
    // are, start nothing more, and TakeNext answers kCancelled.
    void Cancel();
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Gives a taken file back: its memory leaves the budget.
    void Recycle(std::unique_ptr<CFileHits> file);

private:
    // A directory not yet read, or a file: its hits once searched.
    struct Item {
        bool directory = false;
        bool started = false;
        bool done = false;
        std::unique_ptr<CFileHits> file; // the path, and for a file its hits
        // The item's place in the walk: the index of each entry on the way
        // down from the start directory, 4 bytes each, the highest first,
        // so that items compare in the walk's order as texts.
        std::string order;
    };
    using Items = std::list<Item>;

    void Work();
    // Starts workers (under the lock) until those idle or starting cover
    // waiting items.
    void MoreWorkers(size_t waiting);
    // The earliest item not started may start: within the budget, or the front.
    bool CanStart() const;
    // Reads or searches the earliest item not started, the lock let go meanwhile.
    void RunNext(std::unique_lock<std::mutex>& lock, std::vector<char>& buffer,
                 const std::function<bool()>& stopped);
    // next_ moved past items started already.
    void SkipStarted();
    // The items of a directory read: its files (matching the masks) and
    // subdirectories, in the file system's order.
    Items ReadItems(const Item& directory) const;
    void Search(CFileHits& file, std::vector<char>& buffer, const std::function<bool()>& stopped) const;
    static size_t Footprint(const CFileHits& file);

    const std::string text_;
    const CSearchPattern pattern_;
    const bool commentTest_;
    const size_t budget_;
    std::string masks_;
    bool subdirectories_ = false;

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_; // items listed, memory given back, or stop
    std::condition_variable frontDone_;     // the front item done while the owner waits for it
    // What is left of the walk, in its order; next_ is the earliest item
    // not started (end when there is none).
    Items items_;
    Items::iterator next_;
    size_t held_ = 0; // bytes held by files done and not yet recycled
    bool stop_ = false;
    std::atomic<bool> cancelled_{false}; // read by searches without the lock
    unsigned idle_ = 0;         // workers waiting for an item
    unsigned starting_ = 0;     // workers started that have not yet taken the lock
    unsigned maxThreads_;       // workers that may be started
    bool ownerWaiting_ = false; // the owner waits for the front item

    std::vector<char> ownerBuffer_; // the owner's, when it searches while it waits
    std::vector<std::thread> workers_;
};
