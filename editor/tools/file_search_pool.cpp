#include "editor/tools/file_search_pool.h"

#include "editor/syntax/file_mask.h"
#include "editor/syntax/lexer.h"
#include "editor/tools/file_finder.h"
#include "editor/tools/file_walk.h"

#include <new>
#include <system_error>

namespace {

// Room a buffer gets beyond the file that made it grow, so that the next
// slightly larger file fits without another allocation.
const size_t kBufferReserve = 16384;

// The order of an item: its directory's, then its index there.
std::string ChildOrder(const std::string& parent, size_t index)
{
    const uint32_t i = static_cast<uint32_t>(index);
    std::string order = parent;
    order += static_cast<char>((i >> 24) & 0xff);
    order += static_cast<char>((i >> 16) & 0xff);
    order += static_cast<char>((i >> 8) & 0xff);
    order += static_cast<char>(i & 0xff);
    return order;
}

} // namespace

CFileSearchPool::CFileSearchPool(const std::string& text, uint32_t flags, bool commentTest, unsigned threads,
                                 size_t memoryBudget)
    : text_(text), pattern_(text.data(), text.size(), flags), commentTest_(commentTest), budget_(memoryBudget),
      next_(items_.end()), maxThreads_(threads)
{
}

void CFileSearchPool::MoreWorkers(size_t waiting)
{
    // Started as items are listed, as many as there are items for them: a
    // search of one file starts one worker, not every one it may.
    if (stop_ || cancelled_.load(std::memory_order_relaxed))
        return;
    while (workers_.size() < maxThreads_ && idle_ + starting_ < waiting) {
        try {
            workers_.emplace_back(&CFileSearchPool::Work, this);
            ++starting_;
        } catch (const std::system_error&) {
            maxThreads_ = static_cast<unsigned>(workers_.size()); // those that run do the work
        }
    }
}

CFileSearchPool::~CFileSearchPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // A file a worker still searches is left where it is.
        cancelled_.store(true, std::memory_order_relaxed);
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void CFileSearchPool::Start(const std::string& directory, const std::string& masks, bool subdirectories)
{
    Item top;
    top.directory = true;
    top.file = std::make_unique<CFileHits>();
    top.file->path = directory;
    std::lock_guard<std::mutex> lock(mutex_);
    masks_ = masks;
    subdirectories_ = subdirectories;
    items_.push_back(std::move(top));
    next_ = items_.begin();
    MoreWorkers(1);
    if (idle_ > 0)
        workAvailable_.notify_one();
}

void CFileSearchPool::Cancel()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_.store(true, std::memory_order_relaxed);
    }
    workAvailable_.notify_all();
    frontDone_.notify_all();
}

CFileSearchPool::TakeResult CFileSearchPool::TakeNext(std::unique_ptr<CFileHits>* file,
                                                      std::chrono::milliseconds timeout,
                                                      const std::function<bool()>& cancelTest)
{
    // What the calling thread searches itself stops on the pool's flag and
    // on its own test, which then cancels the pool.
    const std::function<bool()> stopped = [this, &cancelTest] {
        if (cancelled_.load(std::memory_order_relaxed))
            return true;
        if (cancelTest && cancelTest()) {
            cancelled_.store(true, std::memory_order_relaxed);
            workAvailable_.notify_all();
            return true;
        }
        return false;
    };
    std::unique_lock<std::mutex> lock(mutex_);
    bool helped = false, waited = false;
    for (;;) {
        if (cancelled_.load(std::memory_order_relaxed))
            return kCancelled;
        if (items_.empty())
            return kWalkOver;
        if (items_.front().done) {
            *file = std::move(items_.front().file);
            items_.pop_front();
            // The next item is now the front, which starts whatever the budget.
            if (held_ > budget_ && idle_ > 0 && next_ == items_.begin())
                workAvailable_.notify_all();
            return kTaken;
        }
        if (!helped && CanStart()) {
            // Rather than sleep until a worker is done with the front, the
            // owner reads or searches an item itself (fewer wake-ups, one
            // more reader), then comes back to look at the Escape key.
            RunNext(lock, ownerBuffer_, stopped);
            helped = true;
            continue;
        }
        if (helped || waited)
            return kNotYet;
        ownerWaiting_ = true;
        const bool ready = frontDone_.wait_for(lock, timeout, [this] {
            return items_.empty() || items_.front().done || !items_.front().started ||
                   cancelled_.load(std::memory_order_relaxed);
        });
        ownerWaiting_ = false;
        if (!ready)
            return kNotYet;
        waited = true;
    }
}

void CFileSearchPool::Recycle(std::unique_ptr<CFileHits> file)
{
    if (!file)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    const bool overBudget = held_ > budget_;
    held_ -= Footprint(*file);
    if (overBudget && idle_ > 0)
        workAvailable_.notify_all();
}

size_t CFileSearchPool::Footprint(const CFileHits& file)
{
    return file.texts.capacity() + file.hits.capacity() * sizeof(CFileHits::Hit) + file.path.capacity();
}

bool CFileSearchPool::CanStart() const
{
    if (cancelled_.load(std::memory_order_relaxed))
        return false;
    return next_ != items_.end() && (held_ <= budget_ || next_ == items_.begin());
}

void CFileSearchPool::SkipStarted()
{
    while (next_ != items_.end() && next_->started)
        ++next_;
}

void CFileSearchPool::RunNext(std::unique_lock<std::mutex>& lock, std::vector<char>& buffer,
                              const std::function<bool()>& stopped)
{
    // The list's iterators outlive insertions and removals of other items;
    // this item is removed only once it is done (a directory by this
    // thread, below).
    const Items::iterator item = next_;
    item->started = true;
    SkipStarted();
    if (item->directory) {
        lock.unlock();
        Items found = ReadItems(*item);
        lock.lock();
        const bool front = item == items_.begin();
        const size_t count = found.size();
        if (count > 0) {
            const Items::iterator first = found.begin();
            items_.splice(item, found);
            // What the directory held comes where it stood: before any item
            // not started yet that lies behind it.
            if (next_ == items_.end() || first->order < next_->order)
                next_ = first;
        }
        items_.erase(item);
        MoreWorkers(count);
        if (count > 0 && idle_ > 0) {
            if (count > 1)
                workAvailable_.notify_all();
            else
                workAvailable_.notify_one();
        }
        if (front && ownerWaiting_)
            frontDone_.notify_one();
        return;
    }
    lock.unlock();
    Search(*item->file, buffer, stopped);
    lock.lock();
    held_ += Footprint(*item->file);
    item->done = true;
    if (ownerWaiting_ && item == items_.begin())
        frontDone_.notify_one();
}

void CFileSearchPool::Work()
{
    std::vector<char> buffer;
    const std::function<bool()> stopped = [this] { return cancelled_.load(std::memory_order_relaxed); };
    std::unique_lock<std::mutex> lock(mutex_);
    --starting_;
    for (;;) {
        ++idle_;
        workAvailable_.wait(lock, [this] { return stop_ || CanStart(); });
        --idle_;
        if (stop_)
            return;
        RunNext(lock, buffer, stopped);
    }
}

CFileSearchPool::Items CFileSearchPool::ReadItems(const Item& directory) const
{
    Items items;
    std::vector<CDirEntry> entries;
    // A directory that cannot be read (gone since it was listed) holds
    // nothing, as in the one-thread walk.
    if (!ReadDirectory(directory.file->path, &entries))
        return items;
    for (const CDirEntry& entry : entries) {
        if (entry.directory ? !subdirectories_ : !MatchFileMask(entry.maskName.c_str(), masks_.c_str()))
            continue;
        Item item;
        item.directory = entry.directory && entry.held;
        item.file = std::make_unique<CFileHits>();
        item.file->path = JoinPath(directory.file->path, entry.name);
        item.file->passedOver = !entry.held;
        item.order = ChildOrder(directory.order, items.size());
        items.push_back(std::move(item));
    }
    return items;
}

bool SearchFileData(const CSearchPattern& pattern, size_t textLength, bool commentTest, const char* data,
                    size_t size, const std::function<bool()>& stopped, CFileHits& file)
{
    const char* end = data + size;
    CLineCounter lines;
    lines.Reset(data);
    const char* lastText = nullptr;
    size_t lastLength = 0;
    const char* from = data;
    // The comment test classifies the file in one pass, however many hits.
    CLexCursor comments(data, end);
    // A piece at a time, or a hit at a time, with a look at the stop test
    // before each: a cancel is seen within a large file.
    for (;;) {
        if (stopped())
            return false;
        const char* limit = static_cast<size_t>(end - from) > kStopCheckBytes ? from + kStopCheckBytes : end;
        const char* next = limit;
        const char* p = pattern.Find(from, data, end, limit, &next, &comments);
        if (!p) {
            if (limit == end)
                return true;
            from = next;
            continue;
        }
        CFileHits::Hit hit;
        lines.Locate(p, &hit.line, &hit.column);
        hit.inComment = commentTest && comments.InsideComment(p);
        const char* text;
        HitLineText(p, data, end, &text, &hit.length);
        if (text != lastText || hit.length != lastLength) {
            lastText = text;
            lastLength = hit.length;
            file.texts.append(text, hit.length);
        }
        hit.text = file.texts.size() - hit.length;
        file.hits.push_back(hit);
        from = p + textLength;
    }
}

void CFileSearchPool::Search(CFileHits& file, std::vector<char>& buffer, const std::function<bool()>& stopped) const
{
    try {
        // A file that cannot be read (gone since the walk listed it, or
        // locked) has no hits, as in the one-thread walk.
        size_t size = 0;
        if (file.passedOver || stopped() || !LoadWholeFile(file.path, false, kBufferReserve, buffer, &size))
            return;
        // A search stopped half way leaves its hits: the pool is cancelled
        // and nobody takes them.
        SearchFileData(pattern_, text_.size(), commentTest_, buffer.data(), size, stopped, file);
    } catch (const std::bad_alloc&) {
        // Too large to hold: passed over like a file that cannot be read.
        file.hits.clear();
        file.texts.clear();
    }
}
