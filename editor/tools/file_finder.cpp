#include "editor/tools/file_finder.h"

#include "editor/editctl/current_folder.h"
#include "editor/tools/search_request.h"

#include <cstdio>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const size_t kInitialCapacity = 0xFFFF;
const size_t kListingReserve = 16384;
const size_t kSearchReserve = 1000;

} // namespace

// The buffer with the file last loaded and the read position in it.
struct CRecursiveFileFind::Loaded {
    std::vector<char> buffer = std::vector<char>(kInitialCapacity);
    size_t size = 0;
    size_t readPos = 0;
    // The walk's test of a file found its first hit already: the first
    // FindNextHit from the start takes it instead of searching the file's
    // head again.
    const char* firstHit = nullptr;
    std::string path;
    CLineCounter lines;
    // The classes of the file's bytes as far as the comment test read them.
    CLexCursor comments;
};

namespace {

// The file's bytes into buffer (grown as LoadWholeFile says), at most as
// many as the file held when it was opened; *size: the bytes read.
bool ReadWholeFile(const std::string& path, size_t reserve, std::vector<char>& buffer, size_t* size)
{
#ifdef _WIN32
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    if (ok) {
        const long end = std::ftell(f);
        ok = end >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
        if (ok && static_cast<size_t>(end) + 1 > buffer.size())
            buffer.resize(static_cast<size_t>(end) + reserve);
        if (ok)
            *size = std::fread(buffer.data(), 1, static_cast<size_t>(end), f);
    }
    std::fclose(f);
    return ok;
#else
    // Straight system calls: a search reads thousands of small files, and
    // a stream's own buffer and seeks would double the calls per file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool ok = fstat(fd, &st) == 0 && st.st_size >= 0;
    if (ok) {
        const size_t end = static_cast<size_t>(st.st_size);
        if (end + 1 > buffer.size())
            buffer.resize(end + reserve);
        size_t got = 0;
        while (got < end) {
            const ssize_t n = read(fd, buffer.data() + got, end - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break; // shrunk or failing since it was opened: what was read
            got += static_cast<size_t>(n);
        }
        *size = got;
    }
    close(fd);
    return ok;
#endif
}

} // namespace

bool LoadWholeFile(const std::string& path, bool textMode, size_t reserve, std::vector<char>& buffer,
                   size_t* loaded)
{
    size_t size = 0;
    if (!ReadWholeFile(path, reserve, buffer, &size))
        return false;
    char* data = buffer.data();
    if (textMode) {
        // As a text-mode read gives it: CR LF pairs become one line feed;
        // then every line feed becomes the editor's carriage return.
        size_t out = 0;
        for (size_t i = 0; i < size; ++i) {
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                continue;
            data[out++] = data[i] == '\n' ? '\r' : data[i];
        }
        size = out;
    }
    data[size] = '\0';
    *loaded = size;
    return true;
}

CRecursiveFileFind::CRecursiveFileFind()
    : loaded_(std::make_unique<Loaded>()), startDirectory_(CurrentFolder())
{
    loaded_->lines.Reset(loaded_->buffer.data());
}

CRecursiveFileFind::~CRecursiveFileFind() = default;

void CRecursiveFileFind::Init(const char* text, const char* startDirectory, const char* masks, uint32_t flags)
{
    text_ = text ? text : "";
    if (startDirectory && *startDirectory)
        startDirectory_ = FullDirectory(startDirectory);
    if (masks)
        masks_ = masks;
    flags_ = flags;
    pattern_ = CSearchPattern(text_.data(), text_.size(), flags_);
}

void CRecursiveFileFind::SetCancelTest(std::function<bool()> cancelled)
{
    walk_.SetCancelTest(std::move(cancelled));
}

void CRecursiveFileFind::SetPassedOver(std::function<void(const std::string&)> told)
{
    walk_.SetPassedOver(std::move(told));
}

int CRecursiveFileFind::FindNextFile(std::string* path, int next, const char** hit)
{
    if (!next && !walk_.Start(startDirectory_, masks_, (flags_ & kSearchSubdirectories) != 0))
        return 0;
    const int result = Walk();
    if (result != 1)
        return result;
    if (path)
        *path = loaded_->path;
    if (hit) {
        int line, column;
        *hit = FindNextHit(&line, &column);
    }
    return 1;
}

int CRecursiveFileFind::Walk()
{
    std::string path;
    int r;
    while ((r = walk_.Next(&path)) == 1) {
        if (!LoadFile(path))
            continue;
        if (text_.empty())
            return 1;
        const char* data = loaded_->buffer.data();
        loaded_->firstHit = pattern_.Find(data, data, data + loaded_->size, &loaded_->comments);
        if (loaded_->firstHit)
            return 1;
    }
    return r;
}

bool CRecursiveFileFind::LoadFile(const std::string& path)
{
    Loaded& s = *loaded_;
    if (!LoadWholeFile(path, (flags_ & kSearchTextMode) != 0, text_.empty() ? kListingReserve : kSearchReserve,
                       s.buffer, &s.size))
        return false;
    s.readPos = 0;
    s.firstHit = nullptr;
    s.path = path;
    s.lines.Reset(s.buffer.data());
    s.comments.Reset(s.buffer.data(), s.buffer.data() + s.size);
    return true;
}

const char* CRecursiveFileFind::FindNextHit(int* line, int* column)
{
    Loaded& s = *loaded_;
    const char* data = s.buffer.data();
    const char* hit = nullptr;
    if (s.firstHit && s.readPos == 0)
        hit = s.firstHit;
    else if (!text_.empty())
        hit = pattern_.Find(data + s.readPos, data, data + s.size, &s.comments);
    s.firstHit = nullptr;
    if (!hit) {
        *line = *column = -1;
        s.readPos = 0;
        return nullptr;
    }
    s.lines.Locate(hit, line, column);
    s.readPos = static_cast<size_t>(hit - data) + text_.size();
    return hit;
}

const std::string& CRecursiveFileFind::GetFilePath() const { return loaded_->path; }
const char* CRecursiveFileFind::GetFileBuffer() const { return loaded_->buffer.data(); }
const char* CRecursiveFileFind::GetDataEnd() const { return loaded_->buffer.data() + loaded_->size; }
size_t CRecursiveFileFind::BufferCapacity() const { return loaded_->buffer.size(); }

const char* CRecursiveFileFind::Advance(ptrdiff_t n)
{
    Loaded& s = *loaded_;
    const char* old = s.buffer.data() + s.readPos;
    const ptrdiff_t pos = static_cast<ptrdiff_t>(s.readPos) + n;
    if (pos >= 0 && static_cast<size_t>(pos) <= s.size)
        s.readPos = static_cast<size_t>(pos);
    return old;
}
