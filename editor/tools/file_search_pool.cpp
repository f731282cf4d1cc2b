#include "editor/tools/file_search_pool.h"

#include "editor/syntax/lexical.h"
#include "editor/tools/file_finder.h"

#include <new>
#include <system_error>

namespace {

// Room a buffer gets beyond the file that made it grow, so that the next
// slightly larger file fits without another allocation.
const size_t kBufferReserve = 16384;

} // namespace

CFileSearchPool::CFileSearchPool(const std::string& text, uint32_t flags, bool commentTest, unsigned threads,
                                 size_t memoryBudget)
    : text_(text), pattern_(text.data(), text.size(), flags), commentTest_(commentTest), budget_(memoryBudget)
{
    for (unsigned i = 0; i < threads; ++i) {
        try {
            workers_.emplace_back(&CFileSearchPool::Work, this);
        } catch (const std::system_error&) {
            break; // the system gives no more threads: those that run do the work
        }
    }
}

CFileSearchPool::~CFileSearchPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void CFileSearchPool::Add(std::string path)
{
    auto file = std::make_unique<CFileHits>();
    file->path = std::move(path);
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{std::move(file), false});
    // Wake-ups cost the most here: only an idle worker is woken.
    if (idle_ > 0)
        workAvailable_.notify_one();
}

size_t CFileSearchPool::Waiting() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

std::unique_ptr<CFileHits> CFileSearchPool::TakeOldest(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_.empty())
        return nullptr;
    if (!jobs_.front().done) {
        if (CanStart()) {
            // Rather than sleep until a worker is done with the oldest, the
            // owner searches a file itself (fewer wake-ups, one more
            // reader), then comes back to add files before it waits.
            RunNext(lock, ownerBuffer_);
            if (!jobs_.front().done)
                return nullptr;
        } else {
            ownerWaiting_ = true;
            const bool done = jobDone_.wait_for(lock, timeout, [this] { return jobs_.front().done; });
            ownerWaiting_ = false;
            if (!done)
                return nullptr;
        }
    }
    std::unique_ptr<CFileHits> file = std::move(jobs_.front().file);
    jobs_.pop_front();
    --next_; // the oldest was started: next_ counted it
    // The next file is now the oldest, which starts whatever the budget.
    if (held_ > budget_ && idle_ > 0)
        workAvailable_.notify_all();
    return file;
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
    return next_ < jobs_.size() && (held_ <= budget_ || next_ == 0);
}

void CFileSearchPool::RunNext(std::unique_lock<std::mutex>& lock, std::vector<char>& buffer)
{
    // References to a deque's elements outlive additions at its end and
    // removals of other elements at its front; this job is removed only
    // once it is done.
    Job& job = jobs_[next_++];
    CFileHits& file = *job.file;
    lock.unlock();
    Search(file, buffer);
    lock.lock();
    held_ += Footprint(file);
    job.done = true;
    if (ownerWaiting_ && &job == &jobs_.front())
        jobDone_.notify_one();
}

void CFileSearchPool::Work()
{
    std::vector<char> buffer;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        workAvailable_.wait(lock, [this] { return stop_ || CanStart(); });
        --idle_;
        if (stop_)
            return;
        RunNext(lock, buffer);
    }
}

void CFileSearchPool::Search(CFileHits& file, std::vector<char>& buffer) const
{
    try {
        // A file that cannot be read (gone since the walk listed it, or
        // locked) has no hits, as in the one-thread walk.
        size_t size = 0;
        if (!LoadWholeFile(file.path, false, kBufferReserve, buffer, &size))
            return;
        const char* data = buffer.data();
        const char* end = data + size;
        CLineCounter lines;
        lines.Reset(data);
        const char* lastText = nullptr;
        size_t lastLength = 0;
        for (const char* p = pattern_.Find(data, data, end); p; p = pattern_.Find(p + text_.size(), data, end)) {
            CFileHits::Hit hit;
            lines.Locate(p, &hit.line, &hit.column);
            hit.inComment = commentTest_ && IsInsideComment(p, data);
            const char* text;
            HitLineText(p, data, end, &text, &hit.length);
            if (text != lastText || hit.length != lastLength) {
                lastText = text;
                lastLength = hit.length;
                file.texts.append(text, hit.length);
            }
            hit.text = file.texts.size() - hit.length;
            file.hits.push_back(hit);
        }
    } catch (const std::bad_alloc&) {
        // Too large to hold: passed over like a file that cannot be read.
        file.hits.clear();
        file.texts.clear();
    }
}
