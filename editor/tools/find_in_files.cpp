#include "editor/tools/find_in_files.h"

#include "editor/syntax/lexer.h"
#include "editor/tools/file_finder.h"
#include "editor/tools/file_search_pool.h"
#include "editor/tools/file_walk.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

std::string SearchHeaderLine(const char* text)
{
    return std::string("Search for \"") + (text ? text : "") + "\"...";
}

std::string DiskHitLine(const std::string& path, int line, int column, const char* text, size_t length)
{
    char numbers[40];
    std::snprintf(numbers, sizeof numbers, "(%d,%d):", line, column);
    std::string result;
    result.reserve(path.size() + std::strlen(numbers) + length);
    result += path;
    result += numbers;
    result.append(text, length);
    return result;
}

std::string PassedOverLine(const std::string& path)
{
    return "Not searched, the code page cannot hold its name: " + path;
}

std::string DocumentSummaryLine(int hits)
{
    if (hits == 0)
        return "Not any matches found!";
    return "Found " + std::to_string(hits) + " matches.";
}

namespace {

// What both walks write for the files they found: hit lines and the files
// and hits counted, open documents searched in place of their disk copies,
// the Escape key looked at before each hit.
class CDiskHitWriter {
public:
    CDiskHitWriter(CFindInFilesOutput& output, bool suppressComments)
        : output_(output), suppressComments_(suppressComments)
    {
    }

    enum OpenDocument { kNotOpen, kWritten, kStopped };
    // When a document with this path is open: its views' hits are written
    // instead of the disk copy's (kStopped when the user cancelled there).
    OpenDocument WriteOpenDocument(const std::string& path)
    {
        int documentHits = 0;
        bool cancelled = false;
        if (!output_.SearchOpenDocument(path, &documentHits, &cancelled))
            return kNotOpen;
        hits_ += documentHits;
        if (documentHits > 0)
            ++files_;
        return cancelled ? kStopped : kWritten;
    }

    // One hit of a disk file; false when the user asked to stop first.
    // inComment is looked at only when hits in comments are left out.
    bool WriteHit(const std::string& path, int line, int column, const char* text, size_t length, bool inComment)
    {
        if (output_.CancelRequested())
            return false;
        if (path != lastPath_) {
            lastPath_ = path;
            ++files_;
        }
        if (suppressComments_ && inComment)
            return true;
        output_.AppendLine(DiskHitLine(path, line, column, text, length), false);
        ++hits_;
        return true;
    }

    // A file (or a folder of the walk) that no name opens: told, since it
    // was not searched.
    void PassedOver(const std::string& path) { output_.AppendLine(PassedOverLine(path), false); }

    bool SuppressComments() const { return suppressComments_; }

    int Cancelled()
    {
        output_.AppendLine("Canceled by the operator", true);
        return hits_;
    }

    int Finished()
    {
        if (hits_ == 0) {
            output_.AppendLine("Not any matches found!", true);
        } else {
            output_.AppendLine("Found " + std::to_string(hits_) + " matches in " + std::to_string(files_) +
                                   " files.",
                               true);
        }
        output_.SearchFinished();
        return hits_;
    }

private:
    CFindInFilesOutput& output_;
    bool suppressComments_;
    int hits_ = 0;
    int files_ = 0;
    std::string lastPath_;
};

// Only the bits the finder knows; never text mode, so offsets are the file's.
uint32_t FinderFlags(const SearchRequest& request)
{
    return request.flags & (kSearchWholeWords | kSearchMatchCase | kSearchSubdirectories | kSearchSkipComments);
}

// The walk on the calling thread alone: each file read and searched as the
// finder meets it.
int SearchOnOneThread(const SearchRequest& request, const std::string& text, CFindInFilesOutput& output,
                      CDiskHitWriter& writer)
{
    CRecursiveFileFind finder;
    finder.Init(text.c_str(), request.directory, request.fileFilter, FinderFlags(request));
    finder.SetCancelTest([&output] { return output.CancelRequested(); });
    finder.SetPassedOver([&writer](const std::string& path) { writer.PassedOver(path); });
    std::string path;
    int r = finder.FindNextFile(&path, 0);
    while (r == 1) {
        const CDiskHitWriter::OpenDocument open = writer.WriteOpenDocument(path);
        if (open == CDiskHitWriter::kStopped)
            return writer.Cancelled();
        if (open == CDiskHitWriter::kNotOpen) {
            int line, column;
            // The hits come in order: one pass classifies them all. A
            // finder that passes over comments itself hands none.
            CLexCursor comments(finder.GetFileBuffer(), finder.GetDataEnd());
            const bool test = writer.SuppressComments() && !(FinderFlags(request) & kSearchSkipComments);
            while (const char* hit = finder.FindNextHit(&line, &column)) {
                const char* data = finder.GetFileBuffer();
                const char* text;
                size_t length;
                HitLineText(hit, data, finder.GetDataEnd(), &text, &length);
                if (!writer.WriteHit(path, line, column, text, length,
                                     test && comments.InsideComment(hit)))
                    return writer.Cancelled();
            }
        }
        r = finder.FindNextFile(&path, 1);
    }
    return r < 0 ? writer.Cancelled() : writer.Finished();
}

// Bytes of hits the files searched ahead may hold until they are written.
const size_t kMemoryBudget = 64u << 20;
// How long the calling thread waits for a file before it looks at the
// Escape key again.
const std::chrono::milliseconds kCancelPoll(50);

// The walk and the search on the pool's workers, the lines written here in
// the walk's order.
int SearchOnWorkers(CFileSearchPool& pool, const SearchRequest& request, CFindInFilesOutput& output,
                    CDiskHitWriter& writer)
{
    // Escape already down: nothing is read.
    if (output.CancelRequested())
        return writer.Cancelled();
    pool.Start(FullDirectory(request.directory), request.fileFilter ? request.fileFilter : "",
               (request.flags & kSearchSubdirectories) != 0);
    // Looked at while this thread searches a file itself, inside the file.
    const std::function<bool()> cancelTest = [&output] { return output.CancelRequested(); };
    for (;;) {
        std::unique_ptr<CFileHits> file;
        const CFileSearchPool::TakeResult r = pool.TakeNext(&file, kCancelPoll, cancelTest);
        if (r == CFileSearchPool::kWalkOver)
            return writer.Finished();
        if (r == CFileSearchPool::kCancelled)
            return writer.Cancelled();
        if (r == CFileSearchPool::kTaken) {
            if (file->passedOver)
                writer.PassedOver(file->path);
            const CDiskHitWriter::OpenDocument open =
                file->hits.empty() ? CDiskHitWriter::kWritten : writer.WriteOpenDocument(file->path);
            if (open == CDiskHitWriter::kStopped) {
                pool.Cancel();
                return writer.Cancelled();
            }
            if (open == CDiskHitWriter::kNotOpen) {
                for (const CFileHits::Hit& hit : file->hits) {
                    if (!writer.WriteHit(file->path, hit.line, hit.column, file->texts.data() + hit.text,
                                         hit.length, hit.inComment)) {
                        // The workers leave their files at once; the pool's
                        // end joins them.
                        pool.Cancel();
                        return writer.Cancelled();
                    }
                }
            }
            pool.Recycle(std::move(file));
        }
        // Between files as the one-thread walk looks between entries.
        if (output.CancelRequested()) {
            pool.Cancel();
            return writer.Cancelled();
        }
    }
}

} // namespace

unsigned FindInFilesThreads()
{
    const unsigned processors = std::thread::hardware_concurrency();
    return processors > 0 ? processors : 1;
}

int SearchDiskFiles(const SearchRequest& request, bool suppressComments, CFindInFilesOutput& output,
                    unsigned threads)
{
    output.AppendLine(SearchHeaderLine(request.text), true);
    const std::string text = request.text ? request.text : "";
    CDiskHitWriter writer(output, suppressComments);
    if (text.empty())
        return writer.Finished();
    if (threads == 0)
        threads = FindInFilesThreads();
    if (threads > 1) {
        // The calling thread reads and searches too while it waits, so
        // that the walk goes on should the system start no worker (they
        // start only once the walk lists items for them).
        CFileSearchPool pool(text, FinderFlags(request), suppressComments, threads - 1, kMemoryBudget);
        return SearchOnWorkers(pool, request, output, writer);
    }
    return SearchOnOneThread(request, text, output, writer);
}
